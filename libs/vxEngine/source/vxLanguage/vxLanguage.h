#pragma once
// Player-facing texts by numeric id, loaded from the language files of a
// folder, and the character-set conversions of fonts, names and chat.
// Main thread only. A text is used as a format only through vx::format.

#include <cstddef>

namespace vx {
namespace language {

// Highest id + 1 and the size of the text pool.
constexpr int kMaxStringID = 200000;
constexpr unsigned int kPoolSize = 1048576;

// Empties the table and loads "<folder>/language_<a>_<a+10000>.txt" for
// a = 0, 10000, ..., 200000; missing files are skipped.
void Init(const char* pszFolder);
// Loads one file: UTF-8 lines "id,text" after an optional byte-order mark.
// False when the file is missing or empty; damaged lines are skipped with one
// console line per file.
bool LoadStringFromFile(const char* pszPath);
// Stores one "id,text" line; a later line replaces an earlier text of the same
// id. False when the line is malformed, the id out of range, the text not
// UTF-8, or the pool full.
bool ParseLineString(const char* pszLine);
// The text of the id; the empty text for ids without one. Valid until the next
// Init or Destroy.
const char* GetStringByID(int nID);
void Destroy();

// UTF-8 to UTF-16. *pInBytes: bytes to read in, bytes left unread out;
// *pOutUnits: room in, units written out. Returns 1, or 0 for malformed input
// (the output then partly written). Stops early when the room is used up.
int utf8_to_ucs2(const char* pIn, int* pInBytes, unsigned short* pOut, int* pOutUnits);
// UTF-16 to UTF-8, no terminator added. *pInUnits: units in, units left out;
// *pOutBytes: room in, bytes written out. 1, or 0 for a broken surrogate pair.
int ucs2_to_utf8(const unsigned short* pIn, int* pInUnits, char* pOut, int* pOutBytes);
// Wide text (one code point per element) to UTF-8, at most 255 characters.
int ucs2_to_utf8(const wchar_t* pIn, char* pOut, int* pOutBytes);

// GBK and UTF-8 through iconv. *pOutBytes is the buffer size in and the room
// left out; the output is always zero-terminated (the last byte is kept for
// it). False when the input does not convert or does not fit.
bool gbk_to_utf8(const char* pIn, char* pOut, unsigned long* pOutBytes);
bool utf8_to_gbk(const char* pIn, char* pOut, unsigned long* pOutBytes);
bool code_convert(const char* pszFrom, const char* pszTo, const char* pIn, unsigned long nInBytes, char* pOut,
                  unsigned long* pOutBytes);

}  // namespace language
}  // namespace vx
