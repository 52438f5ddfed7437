// Base64 of the stored account data and its alphabet test.


#include "game/GameManager.h"

namespace {

// Converts between bytes and Base64 text, three bytes to four characters. The encoder pads with
// '=', and the decoder stops there.
const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of the alphabet above: 'a' gives 26, '0' gives 52.
int Base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

bool GameManager::baseData(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

std::string GameManager::encodeData(const unsigned char* pData, unsigned int nLength)
{
    std::string out;
    if (!pData || nLength == 0) {
        return out;
    }
    out.reserve((nLength + 2) / 3 * 4);
    unsigned int i = 0;
    for (; i + 3 <= nLength; i += 3) {
        const uint32_t v = (pData[i] << 16) | (pData[i + 1] << 8) | pData[i + 2];
        out += kBase64Alphabet[(v >> 18) & 63];
        out += kBase64Alphabet[(v >> 12) & 63];
        out += kBase64Alphabet[(v >> 6) & 63];
        out += kBase64Alphabet[v & 63];
    }
    const unsigned int nRest = nLength - i;
    if (nRest > 0) {
        // Missing bytes count as zero bits. The single byte 0x4D gives indices 19 and 16, so
        // "TQ==".
        const uint32_t v = (pData[i] << 16) | (nRest == 2 ? pData[i + 1] << 8 : 0);
        out += kBase64Alphabet[(v >> 18) & 63];
        out += kBase64Alphabet[(v >> 12) & 63];
        out += nRest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string GameManager::decodeData(const std::string& strText)
{
    std::string out;
    out.reserve(strText.size() / 4 * 3 + 2);
    uint32_t v = 0;
    int nBits = 0;
    for (unsigned char c : strText) {
        // Padding or a foreign character ends the decoding; the bytes found so far are returned,
        // with no sign of an error.
        if (c == '=' || !baseData(c)) {
            break;
        }
        v = (v << 6) | static_cast<uint32_t>(Base64Value(c));
        nBits += 6;
        // A byte is taken once 8 bits are waiting. For "TQ==" 12 bits yield 0x4D, and the 4 left
        // over are dropped.
        if (nBits >= 8) {
            nBits -= 8;
            out += static_cast<char>((v >> nBits) & 0xFF);
        }
    }
    return out;
}
