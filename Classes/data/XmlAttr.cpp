/*
 * Reads typed XML attributes with a fallback and parses documents from bytes. The required readers
 * test for presence and log an absence; the numeric ones then hand over to the preset readers with
 * 0.
 */
#include "data/XmlAttr.h"

#include "vxConsole.h"

namespace xmlattr {

namespace {

void Missing(const char* file, const tinyxml2::XMLElement* e, const char* name, const char* reading)
{
    vx::console::OutputEx(12, "%s: <%s> has no \"%s\", read as %s\n", file ? file : "", e->Name(), name, reading);
}

}  // namespace

int Int(const tinyxml2::XMLElement* e, const char* name, int preset)
{
    // tinyxml2 writes to its argument only on success, so the local copy in preset survives an
    // absent or non-numeric attribute.
    e->QueryIntAttribute(name, &preset);
    return preset;
}

unsigned Uint(const tinyxml2::XMLElement* e, const char* name, unsigned preset)
{
    e->QueryUnsignedAttribute(name, &preset);
    return preset;
}

float Float(const tinyxml2::XMLElement* e, const char* name, float preset)
{
    e->QueryFloatAttribute(name, &preset);
    return preset;
}

bool Bool(const tinyxml2::XMLElement* e, const char* name, bool preset)
{
    e->QueryBoolAttribute(name, &preset);
    return preset;
}

const char* Text(const tinyxml2::XMLElement* e, const char* name, const char* preset)
{
    // Text found here belongs to the document and must not be used after it is gone.
    const char* v = e->Attribute(name);
    return v ? v : preset;
}

int RequiredInt(const char* file, const tinyxml2::XMLElement* e, const char* name)
{
    // Only absence is logged: "abc" is present, fails to convert and reads as 0 without a console
    // line.
    if (!e->Attribute(name)) {
        Missing(file, e, name, "0");
    }
    return Int(e, name, 0);
}

float RequiredFloat(const char* file, const tinyxml2::XMLElement* e, const char* name)
{
    if (!e->Attribute(name)) {
        Missing(file, e, name, "0");
    }
    return Float(e, name, 0.0f);
}

const char* RequiredText(const char* file, const tinyxml2::XMLElement* e, const char* name)
{
    const char* v = e->Attribute(name);
    if (!v) {
        Missing(file, e, name, "empty");
        return "";
    }
    return v;
}

bool Parse(tinyxml2::XMLDocument& doc, const char* data, size_t length)
{
    // Refused before doc is touched, so it keeps its earlier content.
    if (!data || length == 0) {
        return false;
    }
    return doc.Parse(data, length) == tinyxml2::XML_SUCCESS;
}

}  // namespace xmlattr
