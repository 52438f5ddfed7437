/*
 * Finds the MD5 code listed for a resource path and inflates length-prefixed zlib text; the path
 * table is shared and has to be filled from the update list before a lookup can succeed.
 */
#include "interface/login/VersionUpdateCodes.h"

#include <cstring>

#include <zlib.h>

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

bool UnpackText(const char* pData, size_t nLength, std::string* pOut)
{
    pOut->clear();
    if (!pData || nLength < 8) {
        return false;
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pData);
    const uint32_t dwText = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
    const uint32_t dwZip = p[4] | p[5] << 8 | p[6] << 16 | static_cast<uint32_t>(p[7]) << 24;
    // nLength is at least 8 here, so the subtraction cannot wrap.
    if (dwText > kMaxPackedText || dwZip > nLength - 8) {
        return false;
    }
    pOut->resize(dwText);
    Bytef scratch = 0;
    // An announced length of 0 still needs a place to write; with one scratch byte, a stream that
    // yields data shows up as a length mismatch.
    Bytef* pDest = dwText ? reinterpret_cast<Bytef*>(&(*pOut)[0]) : &scratch;
    uLongf nCap = dwText ? dwText : 1;
    const int rc = uncompress(pDest, &nCap, p + 8, dwZip);
    if (rc != Z_OK || nCap != dwText) {
        pOut->clear();
        return false;
    }
    return true;
}

}  // namespace versionupdate
