#pragma once

namespace cc {

// Engine log line: formats into a 16,384-byte stack buffer (longer output is
// cut) and writes "CC: ", the text and a new line to standard output.
// The format must be a literal of the caller; outside text goes in as "%s".
void CCLog(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

}  // namespace cc
