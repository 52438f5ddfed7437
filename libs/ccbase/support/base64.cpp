/*
 * Turns Base64 text into bytes in one pass. Each alphabet character adds 6 bits to a group; four
 * characters make 24 bits, written as three bytes, and "=" ends the text by writing what a partial
 * group holds. The buffer is sized for the worst case up front, so the loop writes without
 * checking.
 */
#include "support/base64.h"

#include "platform/CCCommon.h"

#include <climits>
#include <new>

namespace cc {

namespace {

// Value of a Base64 character, or -1 outside the alphabet.
int base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

} // namespace

int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out)
{
    if (!out) {
        return 0;
    }
    *out = nullptr;
    if (!in && inLength > 0) {
        return 0;
    }
    // Sized in integers: every 4 characters give at most 3 bytes.
    const unsigned long long capacity = static_cast<unsigned long long>(inLength) * 3 / 4 + 1;
    // The byte count is returned as an int, so the capacity has to stay within its range.
    if (capacity > static_cast<unsigned long long>(INT_MAX)) {
        CCLog("base64Decode: text of %u characters too long", inLength);
        return 0;
    }
    // Empty input still gets a one-byte buffer, so a result of 0 with *out set must be deleted
    // too.
    unsigned char* buffer = new (std::nothrow) unsigned char[capacity];
    if (!buffer) {
        return 0;
    }

    unsigned long written = 0;
    unsigned long group = 0;
    int pending = 0;
    for (unsigned int i = 0; i < inLength; ++i) {
        const unsigned char c = in[i];
        if (c == '=') {
            // One character carries only 6 bits, too few for a byte.
            if (pending == 1) {
                CCLog("base64Decode: malformed text");
                delete[] buffer;
                return 0;
            }
            // Two characters hold 12 bits, of which the low 4 are padding: "QQ==" gives 16 and 16,
            // group 1040, and 1040 >> 4 is 65, "A".
            if (pending == 2) {
                buffer[written++] = static_cast<unsigned char>(group >> 4);
            } else if (pending == 3) {
                buffer[written++] = static_cast<unsigned char>(group >> 10);
                buffer[written++] = static_cast<unsigned char>(group >> 2);
            }
            break;
        }
        const int value = base64Value(c);
        if (value < 0) {
            // Skipped characters do not count towards the group, so a line break may fall inside
            // one.
            continue;
        }
        group = (group << 6) | static_cast<unsigned long>(value);
        if (++pending == 4) {
            buffer[written++] = static_cast<unsigned char>(group >> 16);
            buffer[written++] = static_cast<unsigned char>(group >> 8);
            buffer[written++] = static_cast<unsigned char>(group);
            group = 0;
            pending = 0;
        }
    }
    *out = buffer;
    return static_cast<int>(written);
}

} // namespace cc
