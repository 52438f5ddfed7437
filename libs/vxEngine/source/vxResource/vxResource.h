#pragma once
// The engine's layer over file access and text handling: opening files and XML
// documents through the file layer, scanning numbers out of attribute texts,
// splitting texts and paths, creating folders, inflating buffers, unpacking
// zip archives and MD5 digests. Stateless; see each function for its thread.

#include <cstddef>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
}

namespace vx {
namespace resource {

// Does nothing; called once at start-up.
void Init();

// ---- Files (main thread only: the file layer has no lock) ----

// The full path the file layer resolves the name to.
std::string GetFileFullPath(const char* pszName);
// The whole file (packed files inflated) and its size; null with size 0 when
// missing. The buffer may be the file layer's shared buffer: release it with
// CloseFile, which frees only buffers the caller owns.
unsigned char* OpenFile(const char* pszName, unsigned long* pSize);
// Frees a buffer of OpenFile unless it is the file layer's shared buffer; null is fine.
void CloseFile(unsigned char* pData);
// False for a missing, empty or malformed file.
bool OpenXMLDocument(const char* pszName, tinyxml2::XMLDocument* pDoc);
// False for a null text or one that does not parse.
bool OpenXMLDocumentFromText(const char* pszText, tinyxml2::XMLDocument* pDoc);

// Bounds-checked cursor over a byte buffer of outside data. A read that runs
// past the end copies nothing, zero-fills the destination and sets the failed
// flag; every later read fails too, so a reader may check once at the end.
class BufferReader {
public:
    BufferReader(const void* pData, size_t nSize);

    bool Read(void* pDest, size_t nLength);
    // A plain value in file byte order (little-endian, as the machine).
    template <class T>
    bool Read(T* pValue) { return Read(pValue, sizeof(T)); }
    bool Skip(size_t nLength);

    const unsigned char* Current() const { return m_pData + m_nPos; }
    size_t Position() const { return m_nPos; }
    size_t Remaining() const { return m_nSize - m_nPos; }
    bool Failed() const { return m_bFailed; }

private:
    const unsigned char* m_pData;
    size_t m_nSize;
    size_t m_nPos;
    bool m_bFailed;
};

// Copies nLength bytes from the cursor and advances it. False (destination
// zero-filled, cursor unchanged) when fewer than nLength bytes remain before pEnd.
bool ReadBufferData(void* pDest, size_t nLength, const unsigned char*& pCursor, const unsigned char* pEnd);

// ---- Texts (any thread) ----

// Every byte through tolower (C locale); empty for null.
std::string strToLower(const char* pszText);
bool CompareStrNoCase(const char* pszA, const char* pszB);

// Number tokens are maximal runs of ASCII letters, digits and "+-."; every
// other byte separates them.
int ScanfCount(const char* pszText);
// Reads the next number token (at most 64 characters a call) and returns the
// position after it, or null with the output unchanged when none is left.
const char* Scanf(const char* pszText, float* pOut);
const char* Scanf(const char* pszText, int* pOut);  // "0x" hexadecimal, else decimal
const char* Scanf(const char* pszText, unsigned int* pOut);

// Folder part of a path: without its last "/" or "\\" and what follows; "."
// when there is no separator.
std::string SplitePath(const std::string& strPath);
// File part: what follows the last "/" or "\\"; the whole path when none.
std::string SpliteName(const std::string& strPath);
// The same into a caller's buffer; returns pszOut, or null (pszOut empty when
// nOutSize > 0) when the result does not fit.
char* SplitePath(const char* pszPath, char* pszOut, size_t nOutSize);
char* SpliteName(const char* pszPath, char* pszOut, size_t nOutSize);

// Pieces between separators, empty pieces and the last piece kept; an empty
// text or separator gives an empty list.
std::vector<std::string> split(const std::string& strText, const std::string& strSep);

// Appends the tokens of the text separated by any of the delimiter characters
// (runs of delimiters give no empty tokens). With limit n > 0 at most n + 1
// pieces are added, the last holding the unsplit rest. The container is not cleared.
template <class Container>
void stringtok(Container& container, const std::string& strText, const char* pszDelimiters = " \t\n",
               int nLimit = 0)
{
    const std::string::size_type len = strText.length();
    if (len == 0 || !pszDelimiters) {
        return;
    }
    std::string::size_type i = 0;
    int k = 1;
    while (i < len) {
        const std::string::size_type start = strText.find_first_not_of(pszDelimiters, i);
        if (start == std::string::npos) {
            return;
        }
        const std::string::size_type end = strText.find_first_of(pszDelimiters, start);
        if (end == std::string::npos || (nLimit > 0 && k > nLimit)) {
            container.push_back(strText.substr(start));
            return;
        }
        container.push_back(strText.substr(start, end - start));
        ++k;
        i = end + 1;
    }
}

// ---- Folders (any thread) ----

// Creates one folder (mode 0755 under the process umask). True when it was
// created or already exists.
bool createDirectory(const char* pszPath);
// Creates every folder along the path; the last component is created as a folder too.
void CreateDirEx(const char* pszPath);

// ---- Compression ----

// One zlib uncompress; *pDestLen is the capacity in and the bytes written out.
// Returns zlib's code (0 success).
int UnCompressZip(unsigned char* pDest, unsigned long* pDestLen, const unsigned char* pSource,
                  unsigned long nSourceLen);
// Extracts every entry of a zip archive into the folder, creating sub-folders.
// Entries whose names are absolute, carry a drive letter or a ".." segment are
// refused, as is an archive whose entries add up to more than kMaxZipTotal
// bytes. A written language table file is loaded again. False on any failure
// (with a console line); entries written before it stay on disk.
bool UnCompressZip(const char* pszZipFile, const char* pszDestFolder);
constexpr unsigned long long kMaxZipTotal = 1024ULL * 1024 * 1024;

// ---- Digest ----

class CMd5 {
public:
    virtual ~CMd5() {}

    // The MD5 of the text's bytes up to its terminating zero as 32 lower-case
    // hexadecimal digits; empty for null.
    static std::string MD5String(const char* pszText);
    // The same over a byte range.
    static std::string MD5String(const void* pData, size_t nLength);
};

}  // namespace resource
}  // namespace vx
