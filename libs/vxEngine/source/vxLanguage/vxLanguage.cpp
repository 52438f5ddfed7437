/*
 * Keeps texts by numeric id in one fixed character pool with an offset per id, and converts
 * between UTF-8, UTF-16 and the sets iconv knows. Init empties the table and sends each range file
 * through LoadStringFromFile, which cuts it into lines for StoreLine; ParseLineString feeds single
 * lines to the same function. GetStringByID then looks up the offset. The pool fills from front to
 * back and is reclaimed by Init or Destroy, not by replacing a text. DecodeUtf8 judges well-formed
 * UTF-8 both for stored texts and for utf8_to_ucs2.
 */
#include "vxLanguage/vxLanguage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vxConsole.h"
#include "vxResource/vxResource.h"

namespace vx {
namespace language {

namespace {

// All texts back to back, zero-terminated; offset 0 is the empty text.
char* g_allString = nullptr;
// Pool offset of each id's text; 0 for none.
uint32_t* g_mapID2Offset = nullptr;
// Next free byte of the pool. It starts at 1 once the buffers exist, because byte 0 is the empty
// text.
uint32_t g_curTextOffset = 0;

// Includes the terminator, so at most 4095 bytes of a line are kept.
constexpr size_t kLineBuffer = 4096;
constexpr int kFirstFile = 0;
constexpr int kLastFile = 200000;
constexpr int kFileStep = 10000;

enum class LineResult { kStored, kMalformed, kPoolFull };

void EnsureBuffers()
{
    // One test covers both arrays, since they are created and deleted together.
    if (!g_allString) {
        g_allString = new char[kPoolSize];
        g_mapID2Offset = new uint32_t[kMaxStringID];
        g_allString[0] = '\0';
        std::memset(g_mapID2Offset, 0, sizeof(uint32_t) * kMaxStringID);
        g_curTextOffset = 1;
    }
}

// Length of the UTF-8 sequence at p (at most n bytes left) and its value; 0
// for a malformed, overlong, surrogate or out-of-range sequence.
int DecodeUtf8(const unsigned char* p, int n, uint32_t* pValue)
{
    const unsigned char lead = p[0];
    int len;
    uint32_t v;
    uint32_t minValue;
    if (lead < 0x80) {
        *pValue = lead;
        return 1;
    } else if (lead < 0xC0) {
        return 0;
    } else if (lead < 0xE0) {
        len = 2;
        v = lead & 0x1F;
        // The smallest value that needs this length; C0 80 decodes to 0, falls below 0x80 and is
        // refused as overlong.
        minValue = 0x80;
    } else if (lead < 0xF0) {
        len = 3;
        v = lead & 0x0F;
        minValue = 0x800;
    } else if (lead < 0xF8) {
        len = 4;
        v = lead & 0x07;
        minValue = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop so that a sequence cut at the end of the input is not read past it.
    if (len > n) {
        return 0;
    }
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
        v = (v << 6) | (p[i] & 0x3F);
    }
    if (v < minValue || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
        return 0;
    }
    *pValue = v;
    return len;
}

bool IsValidUtf8(const char* pText, size_t nLength)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pText);
    size_t i = 0;
    while (i < nLength) {
        uint32_t v;
        const size_t left = nLength - i;
        // Four bytes are the longest sequence, so the cap loses nothing and lets the count fit an
        // int.
        const int len = DecodeUtf8(p + i, left > 4 ? 4 : static_cast<int>(left), &v);
        if (len == 0) {
            return false;
        }
        i += static_cast<size_t>(len);
    }
    return true;
}

// The checks come before the text is copied, so a refused line leaves earlier texts alone. In a
// fresh pool "12,Hello" puts its text at offset 1, and the next one starts at 7.
LineResult StoreLine(const char* pszLine)
{
    if (!pszLine) {
        return LineResult::kMalformed;
    }
    const char* comma = std::strchr(pszLine, ',');
    if (!comma || comma == pszLine) {
        return LineResult::kMalformed;
    }
    // The id: optional blanks and sign, then at least one digit.
    const char* p = pszLine;
    while (p < comma && (*p == ' ' || *p == '\t')) {
        ++p;
    }
    const char* digits = (p < comma && (*p == '+' || *p == '-')) ? p + 1 : p;
    // strtol would turn a missing number into 0 and file the text under id 0.
    if (digits >= comma || *digits < '0' || *digits > '9') {
        return LineResult::kMalformed;
    }
    // Parsing stops at the first non-digit, so "12 ,x" also means id 12; a number too large for
    // long saturates and fails the range test.
    const long id = std::strtol(p, nullptr, 10);
    if (id < 0 || id >= kMaxStringID) {
        return LineResult::kMalformed;
    }
    // The first comma separates; later ones belong to the text.
    const char* text = comma + 1;
    const size_t len = std::strlen(text);
    if (len == 0 || !IsValidUtf8(text, len)) {
        return LineResult::kMalformed;
    }
    EnsureBuffers();
    // With >= the terminator still has its byte: offset plus length may reach kPoolSize - 1 at
    // most.
    if (g_curTextOffset + len >= kPoolSize) {
        return LineResult::kPoolFull;
    }
    std::memcpy(g_allString + g_curTextOffset, text, len + 1);
    // A repeated id just gets a new offset. Its old text stays in the pool, uses up room and
    // remains readable through pointers handed out before.
    g_mapID2Offset[id] = g_curTextOffset;
    g_curTextOffset += static_cast<uint32_t>(len + 1);
    return LineResult::kStored;
}

// Drops a multi-byte sequence cut by the line limit.
size_t TrimPartialSequence(const char* pLine, size_t nLength)
{
    size_t start = nLength;
    int back = 0;
    while (start > 0 && back < 4 && (static_cast<unsigned char>(pLine[start - 1]) & 0xC0) == 0x80) {
        --start;
        ++back;
    }
    if (start == 0) {
        return nLength;
    }
    const unsigned char lead = static_cast<unsigned char>(pLine[start - 1]);
    if (lead < 0xC0) {
        return nLength;
    }
    const int need = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A line ending in E4 B8 has back = 1 and need = 3, so both bytes go; a complete sequence
    // keeps the full length.
    return (back + 1 < need) ? start - 1 : nLength;
}

}  // namespace

void Init(const char* pszFolder)
{
    EnsureBuffers();
    // Needed when the buffers already exist, as EnsureBuffers then changes nothing. A null folder
    // therefore still leaves an empty table.
    g_allString[0] = '\0';
    std::memset(g_mapID2Offset, 0, sizeof(uint32_t) * kMaxStringID);
    g_curTextOffset = 1;
    if (!pszFolder) {
        return;
    }
    for (int a = kFirstFile; a <= kLastFile; a += kFileStep) {
        const std::string path = std::string(pszFolder) + "/language_" + std::to_string(a) + "_" +
                                 std::to_string(a + kFileStep) + ".txt";
        // The result is ignored so that one missing range does not stop the later ones.
        LoadStringFromFile(path.c_str());
    }
}

bool LoadStringFromFile(const char* pszPath)
{
    unsigned long size = 0;
    unsigned char* pData = vx::resource::OpenFile(pszPath, &size);
    if (!pData || size == 0) {
        vx::resource::CloseFile(pData);
        return false;
    }
    EnsureBuffers();
    const char* p = reinterpret_cast<const char*>(pData);
    const char* end = p + size;
    // Left in place, the mark would stand before the first id and make that line malformed.
    if (size >= 3 && static_cast<unsigned char>(p[0]) == 0xEF && static_cast<unsigned char>(p[1]) == 0xBB &&
        static_cast<unsigned char>(p[2]) == 0xBF) {
        p += 3;
    }

    char line[kLineBuffer];
    size_t len = 0;
    bool cut = false;
    int damaged = 0;
    bool full = false;
    auto flush = [&]() {
        // A \r\n pair flushes twice; the second call finds no bytes and counts no damage.
        if (len > 0) {
            if (cut) {
                len = TrimPartialSequence(line, len);
            }
            line[len] = '\0';
            const LineResult r = StoreLine(line);
            if (r == LineResult::kMalformed) {
                ++damaged;
            } else if (r == LineResult::kPoolFull) {
                // Reading goes on, since a shorter text further down may still fit.
                full = true;
            }
        }
        len = 0;
        cut = false;
    };
    for (; p < end; ++p) {
        const char c = *p;
        if (c == '\n' || c == '\r') {
            flush();
        } else if (len < kLineBuffer - 1) {
            line[len++] = c;
        } else {
            // The excess is dropped up to the line end, so it cannot be taken for a line of its
            // own.
            cut = true;
        }
    }
    // Stores a last line that has no line break after it.
    flush();
    vx::resource::CloseFile(pData);

    if (damaged > 0) {
        vx::console::OutputEx(12, "language file %s: %d damaged lines skipped\n", pszPath, damaged);
    }
    if (full) {
        vx::console::OutputEx(12, "language file %s: text pool full, texts dropped\n", pszPath);
    }
    return true;
}

bool ParseLineString(const char* pszLine)
{
    return StoreLine(pszLine) == LineResult::kStored;
}

const char* GetStringByID(int nID)
{
    if (!g_allString || nID < 0 || nID >= kMaxStringID) {
        return "";
    }
    // Ids without a text have offset 0 and so land on the empty text without a test of their own.
    return g_allString + g_mapID2Offset[nID];
}

void Destroy()
{
    delete[] g_allString;
    delete[] g_mapID2Offset;
    // Null pointers let EnsureBuffers allocate again later and make a second Destroy harmless.
    g_allString = nullptr;
    g_mapID2Offset = nullptr;
    g_curTextOffset = 0;
}

int utf8_to_ucs2(const char* pIn, int* pInBytes, unsigned short* pOut, int* pOutUnits)
{
    if (!pIn || !pInBytes || !pOut || !pOutUnits || *pInBytes < 0 || *pOutUnits < 0) {
        return 0;
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pIn);
    int left = *pInBytes;
    const int room = *pOutUnits;
    int written = 0;
    while (left > 0 && written < room) {
        uint32_t v;
        const int len = DecodeUtf8(p, left, &v);
        if (len == 0) {
            return 0;
        }
        if (v > 0xFFFF) {
            // A pair is written whole or not at all; the unread sequence then stays counted in
            // *pInBytes.
            if (room - written < 2) {
                break;
            }
            // U+1F600 leaves 0xF600, which splits into 0x3D and 0x200 and gives D83D DE00.
            v -= 0x10000;
            pOut[written++] = static_cast<unsigned short>(0xD800 + (v >> 10));
            pOut[written++] = static_cast<unsigned short>(0xDC00 + (v & 0x3FF));
        } else {
            pOut[written++] = static_cast<unsigned short>(v);
        }
        p += len;
        left -= len;
    }
    *pOutUnits = written;
    *pInBytes = left;
    return 1;
}

int ucs2_to_utf8(const unsigned short* pIn, int* pInUnits, char* pOut, int* pOutBytes)
{
    if (!pIn || !pInUnits || !pOut || !pOutBytes || *pInUnits < 0 || *pOutBytes < 0) {
        return 0;
    }
    const int units = *pInUnits;
    const int room = *pOutBytes;
    int i = 0;
    int written = 0;
    while (i < units) {
        uint32_t v = pIn[i];
        int take = 1;
        if (v >= 0xDC00 && v <= 0xDFFF) {
            return 0;
        }
        if (v >= 0xD800 && v <= 0xDBFF) {
            // The bounds test comes first, so a high surrogate at the very end is refused without
            // reading beyond the input.
            if (i + 1 >= units || pIn[i + 1] < 0xDC00 || pIn[i + 1] > 0xDFFF) {
                return 0;
            }
            v = 0x10000 + ((v - 0xD800) << 10) + (pIn[i + 1] - 0xDC00u);
            take = 2;
        }
        unsigned char bytes[4];
        int n;
        if (v < 0x80) {
            bytes[0] = static_cast<unsigned char>(v);
            n = 1;
        } else if (v < 0x800) {
            bytes[0] = static_cast<unsigned char>(0xC0 | (v >> 6));
            bytes[1] = static_cast<unsigned char>(0x80 | (v & 0x3F));
            n = 2;
        } else if (v < 0x10000) {
            bytes[0] = static_cast<unsigned char>(0xE0 | (v >> 12));
            bytes[1] = static_cast<unsigned char>(0x80 | ((v >> 6) & 0x3F));
            bytes[2] = static_cast<unsigned char>(0x80 | (v & 0x3F));
            n = 3;
        } else {
            bytes[0] = static_cast<unsigned char>(0xF0 | (v >> 18));
            bytes[1] = static_cast<unsigned char>(0x80 | ((v >> 12) & 0x3F));
            bytes[2] = static_cast<unsigned char>(0x80 | ((v >> 6) & 0x3F));
            bytes[3] = static_cast<unsigned char>(0x80 | (v & 0x3F));
            n = 4;
        }
        // The encoded length is known here, so no character is split. Breaking before i moves
        // leaves it counted as unread.
        if (room - written < n) {
            break;
        }
        std::memcpy(pOut + written, bytes, static_cast<size_t>(n));
        written += n;
        i += take;
    }
    *pOutBytes = written;
    *pInUnits = units - i;
    return 1;
}

int ucs2_to_utf8(const wchar_t* pIn, char* pOut, int* pOutBytes)
{
    if (!pIn) {
        return 0;
    }
    constexpr int kMaxChars = 255;
    // Sized for the worst case, 255 characters that each need a surrogate pair.
    unsigned short units[kMaxChars * 2];
    int n = 0;
    for (int i = 0; i < kMaxChars && pIn[i] != 0; ++i) {
        const uint32_t c = static_cast<uint32_t>(pIn[i]);
        if (c > 0x10FFFF) {
            return 0;
        }
        if (c > 0xFFFF) {
            units[n++] = static_cast<unsigned short>(0xD800 + ((c - 0x10000) >> 10));
            units[n++] = static_cast<unsigned short>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units[n++] = static_cast<unsigned short>(c);
        }
    }
    return ucs2_to_utf8(units, &n, pOut, pOutBytes);
}

bool code_convert(const char* pszFrom, const char* pszTo, const char* pIn, unsigned long nInBytes, char* pOut,
                  unsigned long* pOutBytes)
{
    if (!pszFrom || !pszTo || !pIn || !pOut || !pOutBytes || *pOutBytes == 0) {
        return false;
    }
    // iconv_open takes the target set first, the reverse of this function's parameter order.
    iconv_t cd = iconv_open(pszTo, pszFrom);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    // Zeroing the whole buffer is what terminates the output, wherever the conversion ends.
    std::memset(pOut, 0, *pOutBytes);
    // The last byte stays zero as the terminator.
    size_t room = *pOutBytes - 1;
    char* in = const_cast<char*>(pIn);
    size_t inLeft = nInBytes;
    char* out = pOut;
    bool ok = iconv(cd, &in, &inLeft, &out, &room) != static_cast<size_t>(-1);
    if (ok) {
        // A call without input writes out any closing shift sequence a stateful target set needs.
        ok = iconv(cd, nullptr, nullptr, &out, &room) != static_cast<size_t>(-1);
    }
    // Room left includes the terminator byte: 5 bytes written into a buffer of 16 report 11, so
    // size minus room gives the length.
    iconv_close(cd);
    *pOutBytes = room + 1;
    return ok;
}

bool gbk_to_utf8(const char* pIn, char* pOut, unsigned long* pOutBytes)
{
    if (!pIn) {
        return false;
    }
    return code_convert("GBK", "UTF-8", pIn, std::strlen(pIn), pOut, pOutBytes);
}

bool utf8_to_gbk(const char* pIn, char* pOut, unsigned long* pOutBytes)
{
    if (!pIn) {
        return false;
    }
    return code_convert("UTF-8", "GBK", pIn, std::strlen(pIn), pOut, pOutBytes);
}

}  // namespace language
}  // namespace vx
