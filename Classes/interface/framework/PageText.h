#pragma once
// Bounded text copies of the pages: every cut falls on a UTF-8 character
// boundary, so a cut text never ends inside a character.

#include <cstddef>
#include <string>

// The longest prefix of the nLength bytes that is at most nMax bytes and does
// not end inside a UTF-8 sequence.
size_t Utf8CutLength(const char* pszText, size_t nLength, size_t nMax);

// Writes a followed by b into the buffer, cut at a character boundary to fit
// nSize - 1 bytes, zero-terminated. Null texts count as empty.
void CopyTextCut(char* pszOut, size_t nSize, const char* a, const char* b = nullptr);

// UTF-8 to UCS-2 (characters outside the basic plane and broken sequences are
// skipped), at most nMax units.
std::u16string Utf8ToUcs2(const std::string& strText, size_t nMax);
// UCS-2 to UTF-8, cut at a character boundary to at most nMax bytes.
std::string Ucs2ToUtf8(const std::u16string& strText, size_t nMax);
