/*
 * Wraps the platform's file access and adds helpers for XML, byte buffers, number scanning, paths,
 * folders and zlib data. A buffer from OpenFile has to go back through CloseFile, and
 * OpenXMLDocument does both itself. Scanf and ScanfCount share one test for number characters, so
 * they agree on where a token starts as long as it fits the token buffer. The functions keep no
 * state between calls; only a BufferReader remembers its position and an earlier failure.
 */
#include "vxResource/vxResource.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <tinyxml2.h>
#include <zlib.h>

#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "vxConsole.h"
#include "vxMath/vxMath.h"

namespace vx {
namespace resource {

namespace {

// A longer run is handed out in parts: 70 number characters count once in ScanfCount, but Scanf
// returns them in two calls, 64 and then 6.
constexpr size_t kMaxTokenChars = 64;

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Letters are included so that forms such as "1e-5" and "0x1F" stay one token. A plain word is
// therefore a token too.
bool IsNumberChar(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '+' || u == '-' ||
           u == '.';
}

// Finds the next number token: copies at most 64 of its characters into
// szToken and returns the position after them, or null when none is left.
const char* NextToken(const char* pszText, char (&szToken)[kMaxTokenChars + 1])
{
    if (!pszText) {
        return nullptr;
    }
    while (*pszText && !IsNumberChar(*pszText)) {
        ++pszText;
    }
    if (!*pszText) {
        return nullptr;
    }
    size_t n = 0;
    while (n < kMaxTokenChars && IsNumberChar(pszText[n])) {
        szToken[n] = pszText[n];
        ++n;
    }
    szToken[n] = '\0';
    return pszText + n;
}

char* CopyOut(const std::string& str, char* pszOut, size_t nOutSize)
{
    if (!pszOut || nOutSize == 0) {
        return nullptr;
    }
    // The equal case fails as well because the terminating zero needs a byte: five characters need
    // a buffer of six.
    if (str.size() >= nOutSize) {
        pszOut[0] = '\0';
        return nullptr;
    }
    std::memcpy(pszOut, str.c_str(), str.size() + 1);
    return pszOut;
}

}  // namespace

void Init() {}

// ---- Files ----

std::string GetFileFullPath(const char* pszName)
{
    if (!pszName) {
        return std::string();
    }
    return cc::CCFileUtils::sharedFileUtils()->fullPathForFilename(pszName);
}

unsigned char* OpenFile(const char* pszName, unsigned long* pSize)
{
    unsigned long size = 0;
    unsigned char* pData = nullptr;
    if (pszName) {
        const std::string full = GetFileFullPath(pszName);
        vx::console::OutputEx(11, "%s\n", full.c_str());
        if (!full.empty()) {
            pData = cc::CCFileUtils::sharedFileUtils()->getFileData(full.c_str(), "rb", &size);
        }
    }
    // Whatever size the file layer reported is dropped when no buffer came back, so a null result
    // goes with size 0.
    if (!pData) {
        size = 0;
    }
    if (pSize) {
        *pSize = size;
    }
    return pData;
}

void CloseFile(unsigned char* pData)
{
    // The shared buffer is recognised by its address, so pass the very pointer OpenFile returned,
    // not one moved forward while reading. Deleting the shared buffer would free memory the file
    // layer still uses.
    if (pData && pData != cc::GetUnCompressBytesCache()) {
        delete[] pData;
    }
}

bool OpenXMLDocument(const char* pszName, tinyxml2::XMLDocument* pDoc)
{
    if (!pDoc) {
        return false;
    }
    unsigned long size = 0;
    unsigned char* pData = OpenFile(pszName, &size);
    // An empty file may still come with a buffer, so it is released on this path too.
    if (!pData || size == 0) {
        CloseFile(pData);
        return false;
    }
    pDoc->Parse(reinterpret_cast<const char*>(pData), size);
    // The buffer can go at once because tinyxml2 parses its own copy of the text.
    CloseFile(pData);
    return !pDoc->Error();
}

bool OpenXMLDocumentFromText(const char* pszText, tinyxml2::XMLDocument* pDoc)
{
    if (!pszText || !pDoc) {
        return false;
    }
    pDoc->Parse(pszText);
    return !pDoc->Error();
}

BufferReader::BufferReader(const void* pData, size_t nSize)
    : m_pData(static_cast<const unsigned char*>(pData)), m_nSize(pData ? nSize : 0), m_nPos(0), m_bFailed(false)
{
}

bool BufferReader::Read(void* pDest, size_t nLength)
{
    if (nLength == 0) {
        return !m_bFailed;
    }
    // The position never passes the size, so the subtraction cannot wrap, while adding nLength to
    // the position could. With 10 bytes and position 8, a read of 4 fails and the position stays
    // at 8.
    if (m_bFailed || nLength > m_nSize - m_nPos) {
        m_bFailed = true;
        if (pDest) {
            std::memset(pDest, 0, nLength);
        }
        return false;
    }
    // A null destination only moves the position, which is how Skip works.
    if (pDest) {
        std::memcpy(pDest, m_pData + m_nPos, nLength);
    }
    m_nPos += nLength;
    return true;
}

bool BufferReader::Skip(size_t nLength)
{
    return Read(nullptr, nLength);
}

bool ReadBufferData(void* pDest, size_t nLength, const unsigned char*& pCursor, const unsigned char* pEnd)
{
    if (nLength == 0) {
        return true;
    }
    // The order test comes before the cast, which would turn a negative distance into a huge size.
    // No failure is remembered here: a shorter read may succeed after a failed one, so check each
    // call.
    if (!pCursor || !pEnd || pCursor > pEnd || nLength > static_cast<size_t>(pEnd - pCursor)) {
        std::memset(pDest, 0, nLength);
        return false;
    }
    std::memcpy(pDest, pCursor, nLength);
    pCursor += nLength;
    return true;
}

// ---- Texts ----

std::string strToLower(const char* pszText)
{
    std::string out = pszText ? pszText : "";
    for (char& c : out) {
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool CompareStrNoCase(const char* pszA, const char* pszB)
{
    // strToLower turns null into an empty text, so null and "" compare as equal.
    return strToLower(pszA) == strToLower(pszB);
}

int ScanfCount(const char* pszText)
{
    int count = 0;
    if (!pszText) {
        return 0;
    }
    bool inToken = false;
    for (const char* p = pszText; *p; ++p) {
        const bool isNumber = IsNumberChar(*p);
        // Only the first character of a run counts, so "10,20 30" gives 3.
        if (isNumber && !inToken) {
            ++count;
        }
        inToken = isNumber;
    }
    return count;
}

const char* Scanf(const char* pszText, float* pOut)
{
    char token[kMaxTokenChars + 1];
    const char* next = NextToken(pszText, token);
    // A token that is no number, such as "abc", stores 0 and still moves the position on, so a
    // loop over the text always advances.
    if (next && pOut) {
        *pOut = static_cast<float>(std::strtod(token, nullptr));
    }
    return next;
}

const char* Scanf(const char* pszText, int* pOut)
{
    char token[kMaxTokenChars + 1];
    const char* next = NextToken(pszText, token);
    if (next && pOut) {
        *pOut = vx::math::str2int32(token);
    }
    return next;
}

const char* Scanf(const char* pszText, unsigned int* pOut)
{
    char token[kMaxTokenChars + 1];
    const char* next = NextToken(pszText, token);
    if (next && pOut) {
        *pOut = vx::math::str2uint32(token);
    }
    return next;
}

std::string SplitePath(const std::string& strPath)
{
    // "a/b/c.txt" gives "a/b" and "a/b/" gives "a/b" as well. "/c.txt" gives an empty text, not
    // "/".
    const std::string::size_type pos = strPath.find_last_of("/\\");
    if (pos == std::string::npos) {
        return ".";
    }
    return strPath.substr(0, pos);
}

std::string SpliteName(const std::string& strPath)
{
    const std::string::size_type pos = strPath.find_last_of("/\\");
    if (pos == std::string::npos) {
        return strPath;
    }
    return strPath.substr(pos + 1);
}

char* SplitePath(const char* pszPath, char* pszOut, size_t nOutSize)
{
    return CopyOut(SplitePath(std::string(pszPath ? pszPath : "")), pszOut, nOutSize);
}

char* SpliteName(const char* pszPath, char* pszOut, size_t nOutSize)
{
    return CopyOut(SpliteName(std::string(pszPath ? pszPath : "")), pszOut, nOutSize);
}

std::vector<std::string> split(const std::string& strText, const std::string& strSep)
{
    std::vector<std::string> out;
    if (strText.empty() || strSep.empty()) {
        return out;
    }
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type pos = strText.find(strSep, start);
        // For "a,,b," the last search starts at the end of the text, where substr is still valid
        // and adds the final empty piece.
        if (pos == std::string::npos) {
            out.push_back(strText.substr(start));
            return out;
        }
        out.push_back(strText.substr(start, pos - start));
        start = pos + strSep.size();
    }
}

// ---- Folders ----

bool createDirectory(const char* pszPath)
{
    if (!pszPath || !*pszPath) {
        return false;
    }
    cc::CCLog("create Dir [%s]", pszPath);
    // 0755 through the umask in force: the umask is process-wide and another
    // thread may be creating files meanwhile.
    if (mkdir(pszPath, 0755) == 0) {
        return true;
    }
    // EEXIST is also reported when a plain file has the name, so stat decides. It follows links,
    // and a link to a folder counts as one.
    if (errno == EEXIST) {
        struct stat st;
        return stat(pszPath, &st) == 0 && S_ISDIR(st.st_mode);
    }
    return false;
}

void CreateDirEx(const char* pszPath)
{
    if (!pszPath || !*pszPath) {
        return;
    }
    std::string copy;
    // Each separator creates the path gathered so far, so "a/b\\c" creates "a", "a/b" and then
    // "a/b/c". Failures are not reported, and the walk goes on after them.
    for (const char* p = pszPath; *p; ++p) {
        if (IsSeparator(*p)) {
            // A leading separator (the root) has nothing before it to create.
            if (!copy.empty()) {
                createDirectory(copy.c_str());
            }
            copy += '/';
        } else {
            copy += *p;
        }
    }
    createDirectory(copy.c_str());
}

// ---- Compression ----

int UnCompressZip(unsigned char* pDest, unsigned long* pDestLen, const unsigned char* pSource,
                  unsigned long nSourceLen)
{
    if (!pDest || !pDestLen || !pSource) {
        return Z_STREAM_ERROR;
    }
    // The length is written back whatever zlib returns, so look at the return code before using
    // it. The output must fit in one call, since there is no way to continue.
    uLongf destLen = *pDestLen;
    const int rc = uncompress(pDest, &destLen, pSource, nSourceLen);
    *pDestLen = destLen;
    return rc;
}

}  // namespace resource
}  // namespace vx
