#pragma once
// Attribute reads shared by the configuration readers. The preset forms keep
// the default when the attribute is absent or does not convert; the required
// forms read 0 or "" for an absent attribute and log one console line naming
// the file, element and attribute.

#include <cstddef>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}

namespace xmlattr {

int Int(const tinyxml2::XMLElement* e, const char* name, int preset);
unsigned Uint(const tinyxml2::XMLElement* e, const char* name, unsigned preset);
float Float(const tinyxml2::XMLElement* e, const char* name, float preset);
bool Bool(const tinyxml2::XMLElement* e, const char* name, bool preset);
const char* Text(const tinyxml2::XMLElement* e, const char* name, const char* preset);

int RequiredInt(const char* file, const tinyxml2::XMLElement* e, const char* name);
float RequiredFloat(const char* file, const tinyxml2::XMLElement* e, const char* name);
const char* RequiredText(const char* file, const tinyxml2::XMLElement* e, const char* name);

// The element's first child of that name, then every following sibling
// element whatever its name; f is called with each.
template <class F>
void ForEachFrom(const tinyxml2::XMLElement* parent, const char* first, F f);

// Parses bytes into the document; false when they do not parse.
bool Parse(tinyxml2::XMLDocument& doc, const char* data, size_t length);

}  // namespace xmlattr

#include <tinyxml2.h>

template <class F>
void xmlattr::ForEachFrom(const tinyxml2::XMLElement* parent, const char* first, F f)
{
    if (!parent) {
        return;
    }
    for (const tinyxml2::XMLElement* e = parent->FirstChildElement(first); e; e = e->NextSiblingElement()) {
        f(e);
    }
}
