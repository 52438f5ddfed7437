/*
 * Looks up a file's code in a shared map after turning the path into the map's key form: "a/b.lua"
 * is sought as "a\b.lua.vxzpk". A null name gives "" like an unlisted one.
 */
#include "interface/VersionUpdateCodes.h"

#include <cstring>

namespace versionupdate {

std::map<std::string, std::string> g_fileName2Code;

std::string GetMd5CodeByFileName(const char* pszName)
{
    if (!pszName) {
        return std::string();
    }
    const size_t n = strlen(pszName);
    if (n > 249) {
        return std::string();
    }
    std::string key(pszName, n);
    for (char& c : key) {
        if (c == '/') {
            c = '\\';
        }
    }
    key += ".vxzpk";
    auto it = g_fileName2Code.find(key);
    return it != g_fileName2Code.end() ? it->second : std::string();
}

}  // namespace versionupdate
