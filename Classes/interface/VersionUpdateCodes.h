#pragma once
// The resource update list's MD5 codes by file path, kept for the whole run;
// the script loader checks script texts against them when resource update is on.

#include <map>
#include <string>

namespace versionupdate {

extern std::map<std::string, std::string> g_fileName2Code;

// The code listed for a path ("/" read as "\", ".vxzpk" appended); "" when the
// list has none. Paths over 249 characters have no code.
std::string GetMd5CodeByFileName(const char* pszName);

}  // namespace versionupdate
