/*
 * Finds files on disk for the engine and turns XML property lists into engine containers. A
 * relative name must pass isSafeRelativeName and is then searched for in the shipped folders,
 * while an absolute path is only tested for being a regular file. A property list is read as
 * bytes, parsed by tinyxml2 and converted recursively, with every scalar stored as a CCString. One
 * malformed value rejects the whole list, and the two create methods then return an empty
 * container.
 */
#include "platform/linux/CCFileUtilsLinux.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <tinyxml2.h>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "platform/linux/LinuxPaths.h"

namespace cc {

namespace {

bool IsRegularFile(const std::string& path)
{
    // stat follows symbolic links, so a link to a regular file counts, while a folder or a missing
    // path does not.
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A relative name is looked up in the resource folder, then among the build's generated files.
std::string ShippedFile(const std::string& relative)
{
    // Names are appended without a separator, so the folder strings have to end in "/" themselves.
    const std::string root = platform::ResourceFolder();
    std::string path = root + relative;
    if (IsRegularFile(path)) {
        return path;
    }
    const std::string generated = platform::GeneratedFolder();
    // An empty folder would turn the lookup into one relative to the working directory, and a
    // folder equal to the root would only repeat the first test.
    if (!generated.empty() && generated != root) {
        path = generated + relative;
        if (IsRegularFile(path)) {
            return path;
        }
    }
    return std::string();
}

// ---- property lists ---------------------------------------------------------

const char* Trimmed(const char* text, std::string& storage)
{
    // The returned pointer points into storage and holds only while the caller keeps that string
    // unchanged. Null and all-blank text both become "", so callers need to test only the first
    // character.
    storage = text ? text : "";
    size_t first = storage.find_first_not_of(" \t\r\n");
    size_t last = storage.find_last_not_of(" \t\r\n");
    storage = first == std::string::npos ? std::string() : storage.substr(first, last - first + 1);
    return storage.c_str();
}

// Integer text as a decimal; false when it is not a whole number that fits 64 bits.
bool IntegerText(const char* text, std::string& out)
{
    std::string trimmed;
    const char* s = Trimmed(text, trimmed);
    if (!*s) {
        return false;
    }
    char* end = nullptr;
    char buf[32];
    // strtoll sets errno only on failure, so an old value must be cleared first. " 007 " gives
    // "7", while "12a" stops at the "a" and is refused.
    errno = 0;
    long long v = strtoll(s, &end, 10);
    if (errno == 0 && *end == '\0') {
        snprintf(buf, sizeof(buf), "%lld", v);
        out = buf;
        return true;
    }
    // Values above the signed range get a second try as unsigned: 18446744073709551615 overflows
    // strtoll but fits here. Negative text is kept out because strtoull accepts a minus sign and
    // wraps the value round.
    if (errno == ERANGE && s[0] != '-') {
        errno = 0;
        unsigned long long u = strtoull(s, &end, 10);
        if (errno == 0 && *end == '\0') {
            snprintf(buf, sizeof(buf), "%llu", u);
            out = buf;
            return true;
        }
    }
    return false;
}

// Real text in its shortest form that reads back to the same value.
bool RealText(const char* text, std::string& out)
{
    std::string trimmed;
    const char* s = Trimmed(text, trimmed);
    if (!*s) {
        return false;
    }
    char* end = nullptr;
    double v = strtod(s, &end);
    if (*end != '\0') {
        return false;
    }
    char buf[40];
    // Tries one significant digit more each time until the text reads back equal; 17 digits are
    // enough for any double. "0.10" stops at once with "0.1", 1234.5 needs five digits, and 100
    // becomes "1e+02". NaN never equals itself, so it needs its own way out.
    for (int precision = 1; precision <= 17; ++precision) {
        snprintf(buf, sizeof(buf), "%.*g", precision, v);
        if (strtod(buf, nullptr) == v || std::isnan(v)) {
            break;
        }
    }
    out = buf;
    return true;
}

// Declared ahead because containers and values convert each other recursively.
bool ConvertValue(const tinyxml2::XMLElement* e, CCObject** out);

// Keys and values alternate: <key>name</key><value/>.
bool ConvertDictionary(const tinyxml2::XMLElement* e, CCDictionary* dict)
{
    for (const tinyxml2::XMLElement* key = e->FirstChildElement(); key; key = key->NextSiblingElement()) {
        if (strcmp(key->Name(), "key") != 0) {
            return false;
        }
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (!value) {
            return false;
        }
        CCObject* child = nullptr;
        if (!ConvertValue(value, &child)) {
            return false;
        }
        // A null child is a left-out kind, so its key is dropped too. Otherwise the dictionary
        // takes its own reference and the one from ConvertValue is given back.
        if (child) {
            dict->setObject(child, std::string(key->GetText() ? key->GetText() : ""));
            child->release();
        }
        // Steps onto the value, so that the loop's own advance lands on the next key.
        key = value;
    }
    return true;
}

bool ConvertArray(const tinyxml2::XMLElement* e, CCArray* array)
{
    for (const tinyxml2::XMLElement* item = e->FirstChildElement(); item; item = item->NextSiblingElement()) {
        CCObject* child = nullptr;
        if (!ConvertValue(item, &child)) {
            return false;
        }
        // Left-out items leave no gap: in an array of a data item and then a string, the string
        // gets index 0.
        if (child) {
            array->addObject(child);
            child->release();
        }
    }
    return true;
}

// One value into a new object holding one reference (null for kinds that are
// left out: data, date). False when the value is malformed. The recursion is
// bounded by the parser, which refuses documents nested deeper than 100 elements.
bool ConvertValue(const tinyxml2::XMLElement* e, CCObject** out)
{
    *out = nullptr;
    const char* name = e->Name();
    if (strcmp(name, "dict") == 0) {
        CCDictionary* dict = new CCDictionary();
        if (!ConvertDictionary(e, dict)) {
            // Releasing the half-filled container also lets go of the children already added.
            dict->release();
            return false;
        }
        *out = dict;
        return true;
    }
    if (strcmp(name, "array") == 0) {
        CCArray* array = new CCArray();
        if (!ConvertArray(e, array)) {
            array->release();
            return false;
        }
        *out = array;
        return true;
    }
    std::string text;
    if (strcmp(name, "string") == 0) {
        // An empty element has no text node and GetText returns null; that is a valid empty string
        // here, whereas an empty integer or real is malformed.
        text = e->GetText() ? e->GetText() : "";
    } else if (strcmp(name, "integer") == 0) {
        if (!IntegerText(e->GetText(), text)) {
            return false;
        }
    } else if (strcmp(name, "real") == 0) {
        if (!RealText(e->GetText(), text)) {
            return false;
        }
    } else if (strcmp(name, "true") == 0) {
        text = "1";
    } else if (strcmp(name, "false") == 0) {
        text = "0";
    } else if (strcmp(name, "data") == 0 || strcmp(name, "date") == 0) {
        // Success with *out still null tells the caller to skip this value, unlike false, which
        // fails the whole list.
        return true;
    } else {
        return false;
    }
    *out = new CCString(text);
    return true;
}

// The root value of a property-list file (one reference) or null when the file
// is missing or not a well-formed XML property list.
CCObject* ReadPlistRoot(CCFileUtils* utils, const std::string& filename)
{
    std::string fullPath = utils->fullPathForFilename(filename.c_str());
    unsigned long size = 0;
    unsigned char* data = utils->getFileData(fullPath.c_str(), "rb", &size);
    if (!data) {
        return nullptr;
    }
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLError rc = doc.Parse(reinterpret_cast<const char*>(data), size);
    // getFileData may return the shared buffer, which must not be deleted here. Freeing the data
    // before the tree is read is fine because Parse works on its own copy.
    if (data != GetUnCompressBytesCache()) {
        delete[] data;
    }
    if (rc != tinyxml2::XML_SUCCESS) {
        CCLog("property list %s is not valid XML (%s)", filename.c_str(), tinyxml2::XMLDocument::ErrorIDToName(rc));
        return nullptr;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    // The plist wrapper is optional, and only its first child element is converted. An empty
    // wrapper leaves root null and is reported as damaged.
    if (root && strcmp(root->Name(), "plist") == 0) {
        root = root->FirstChildElement();
    }
    CCObject* value = nullptr;
    if (!root || !ConvertValue(root, &value)) {
        CCLog("property list %s is damaged", filename.c_str());
        return nullptr;
    }
    return value;
}

}  // namespace

CCFileUtils* CCFileUtils::sharedFileUtils()
{
    if (!s_sharedFileUtils) {
        s_sharedFileUtils = new CCFileUtilsLinux();
        s_sharedFileUtils->init();
    }
    return s_sharedFileUtils;
}

std::string CCFileUtilsLinux::getWritablePath()
{
    std::string path = platform::WritableFolder();
    // Callers append file names directly, hence the closing slash. The empty test comes first
    // because back() needs at least one character.
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}

bool CCFileUtilsLinux::isFileExist(const std::string& strFilePath)
{
    if (strFilePath.empty()) {
        return false;
    }
    if (strFilePath[0] == '/') {
        return IsRegularFile(strFilePath);
    }
    // A relative name without a folder part is reported as not existing, even if such a file is
    // shipped: "a.png" fails, while "ui/a.png" is searched for.
    if (strFilePath.find('/') == std::string::npos || !isSafeRelativeName(strFilePath)) {
        return false;
    }
    return !ShippedFile(strFilePath).empty();
}

std::string CCFileUtilsLinux::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                                 const std::string& strFilename)
{
    if (!strDirectory.empty() && strDirectory[0] == '/') {
        std::string path = strDirectory + strFilename;
        return IsRegularFile(path) ? path : std::string();
    }
    // The parts are joined as they are, so the directory needs its own final slash: "ui/" and
    // "a.png" give "ui/a.png". The name check sees the joined text and so covers both parts. An
    // empty result means not found.
    std::string relative = strDirectory + strFilename;
    if (!isSafeRelativeName(relative)) {
        return std::string();
    }
    return ShippedFile(relative);
}

CCDictionary* CCFileUtilsLinux::createCCDictionaryWithContentsOfFile(const std::string& filename)
{
    CCObject* root = ReadPlistRoot(this, filename);
    // The cast also fails for a null root or a list whose root is another kind; that object is
    // released and an empty dictionary returned. The caller thus never gets null and owns one
    // reference either way.
    if (CCDictionary* dict = dynamic_cast<CCDictionary*>(root)) {
        return dict;
    }
    CC_SAFE_RELEASE(root);
    return new CCDictionary();
}

CCArray* CCFileUtilsLinux::createCCArrayWithContentsOfFile(const std::string& filename)
{
    CCObject* root = ReadPlistRoot(this, filename);
    if (CCArray* array = dynamic_cast<CCArray*>(root)) {
        return array;
    }
    CC_SAFE_RELEASE(root);
    return new CCArray();
}

}  // namespace cc
