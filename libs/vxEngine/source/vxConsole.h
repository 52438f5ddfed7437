#pragma once

namespace vx {
namespace console {

// The engine's log: printf-style lines handed to cc::CCLog while console
// output is on. Every level is written; the level is a channel number only.
void EnableConsole(bool bOn);

// Formats into a 1,024-byte buffer of the call (longer output is cut to
// 1,023 bytes); the result is logged as text, so a "%" in it stays literal.
void Output(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
void OutputEx(unsigned int nLevel, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));

void Destroy();

}  // namespace console
}  // namespace vx
