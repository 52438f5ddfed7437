#pragma once

namespace cc {

// Decodes standard Base64 ("+" and "/"). Characters outside the alphabet are
// skipped, decoding stops at the first "=", and an incomplete last group without
// "=" is dropped. Returns the number of bytes written to *out, a new[] buffer of
// at least inLength * 3 / 4 + 1 bytes that the caller deletes with delete[].
// A malformed text (one character before "=") or null input gives 0 and *out null.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

} // namespace cc
