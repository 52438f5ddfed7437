#pragma once
// The resource update list's MD5 codes by file path, kept for the whole run;
// the script loader checks script texts against them when resource update is on.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace versionupdate {

extern std::map<std::string, std::string> g_fileName2Code;

// The code listed for a path ("/" read as "\", ".vxzpk" appended); "" when the
// list has none. Paths over 249 characters have no code.
std::string GetMd5CodeByFileName(const char* pszName);

}  // namespace versionupdate

namespace versionupdate {

// Packed data: text length and compressed length (u32 little-endian), then one
// zlib stream. The text must inflate to exactly the announced length, at most
// kMaxPackedText bytes. False (out emptied) on any fault.
constexpr uint32_t kMaxPackedText = 16u * 1024u * 1024u;
bool UnpackText(const char* pData, size_t nLength, std::string* pOut);

}  // namespace versionupdate
