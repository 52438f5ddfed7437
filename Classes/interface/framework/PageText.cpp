/*
 * Cuts and converts text within byte or unit limits. CopyTextCut joins its two parts and lets
 * Utf8CutLength choose the cut, while the two converters go between UTF-8 and 16-bit units and
 * stop at their limit with whole characters only.
 */
#include "interface/framework/PageText.h"

#include <cstring>

size_t Utf8CutLength(const char* pszText, size_t nLength, size_t nMax)
{
    if (nLength <= nMax) {
        return nLength;
    }
    // pszText[nMax] is the first byte left out. For a three-byte character at bytes 2 to 4 and
    // nMax 4, n goes 4, 3, 2 and the whole character is dropped.
    size_t n = nMax;
    // Step back over continuation bytes to the start of the cut character.
    while (n > 0 && (static_cast<unsigned char>(pszText[n]) & 0xC0) == 0x80) {
        --n;
    }
    return n;
}

void CopyTextCut(char* pszOut, size_t nSize, const char* a, const char* b)
{
    if (!pszOut || nSize == 0) {
        return;
    }
    // The parts are joined in a separate string first, so a or b may point into pszOut.
    std::string strAll = a ? a : "";
    strAll += b ? b : "";
    const size_t n = Utf8CutLength(strAll.data(), strAll.size(), nSize - 1);
    std::memcpy(pszOut, strAll.data(), n);
    pszOut[n] = '\0';
}

std::u16string Utf8ToUcs2(const std::string& strText, size_t nMax)
{
    std::u16string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(strText.data());
    const unsigned char* end = p + strText.size();
    while (p < end && out.size() < nMax) {
        unsigned int c = *p;
        size_t nExtra = 0;
        if (c < 0x80) {
            nExtra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            nExtra = 1;
            c &= 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            nExtra = 2;
            c &= 0x0F;
        } else {
            // Four-byte sequences and stray bytes: skip the lead and its tail.
            ++p;
            while (p < end && (*p & 0xC0) == 0x80) {
                ++p;
            }
            continue;
        }
        // A sequence cut off by the end of the text ends the conversion.
        if (static_cast<size_t>(end - p) <= nExtra) {
            break;
        }
        bool bValid = true;
        for (size_t i = 1; i <= nExtra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                bValid = false;
                break;
            }
            // Each tail byte adds six bits: E4 BD A0 gives 0x4, 0x13D, then 0x4F60.
            c = (c << 6) | (p[i] & 0x3F);
        }
        // Only the lead byte is skipped, since the byte that broke the sequence may start a valid
        // character.
        if (!bValid) {
            ++p;
            continue;
        }
        p += nExtra + 1;
        out.push_back(static_cast<char16_t>(c));
    }
    return out;
}

std::string Ucs2ToUtf8(const std::u16string& strText, size_t nMax)
{
    std::string out;
    for (char16_t u : strText) {
        char buf[3];
        size_t n;
        if (u < 0x80) {
            buf[0] = static_cast<char>(u);
            n = 1;
        } else if (u < 0x800) {
            buf[0] = static_cast<char>(0xC0 | (u >> 6));
            buf[1] = static_cast<char>(0x80 | (u & 0x3F));
            n = 2;
        } else {
            buf[0] = static_cast<char>(0xE0 | (u >> 12));
            buf[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            buf[2] = static_cast<char>(0x80 | (u & 0x3F));
            n = 3;
        }
        if (out.size() + n > nMax) {
            break;
        }
        out.append(buf, n);
    }
    return out;
}
