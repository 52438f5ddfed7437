// MD5 digests through OpenSSL.

#include <openssl/evp.h>

#include <cstring>

#include "vxResource/vxResource.h"

namespace vx {
namespace resource {

std::string CMd5::MD5String(const char* pszText)
{
    if (!pszText) {
        return std::string();
    }
    return MD5String(pszText, std::strlen(pszText));
}

std::string CMd5::MD5String(const void* pData, size_t nLength)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLen = 0;
    static const unsigned char kEmpty = 0;
    // A null range is digested as zero bytes whatever nLength says, while the text overload
    // returns an empty string for null.
    if (!EVP_Digest(pData ? pData : &kEmpty, pData ? nLength : 0, digest, &digestLen, EVP_md5(), nullptr) ||
        digestLen != 16) {
        return std::string();
    }
    static const char kHex[] = "0123456789abcdef";
    std::string out(32, '0');
    for (unsigned int i = 0; i < 16; ++i) {
        // Each byte gives two digits, the high half first, so 0x3A becomes "3a" and the 16 bytes
        // fill all 32 characters.
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 0x0F];
    }
    return out;
}

}  // namespace resource
}  // namespace vx
