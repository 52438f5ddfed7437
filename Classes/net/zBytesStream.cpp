/*
 * Holds a zero-filled heap buffer in which writePos ends the valid data and readPos walks through
 * it. Write appends after CheckLen has made room; GetInt and GetString consume from the cursor and
 * hold back when too few bytes remain.
 */
#include "net/zBytesStream.h"

#include <cstdlib>
#include <cstring>

namespace {
// Also the step by which CheckLen rounds a new size.
const uint32_t kInitialCapacity = 1024;
}

zBytesStream::zBytesStream()
    : readPos(0),
      writePos(0),
      capacity(kInitialCapacity),
      buffer(static_cast<unsigned char*>(std::calloc(kInitialCapacity, 1))),
      // calloc leaves the pages untouched until a string uses them.
      stringBuffer(static_cast<unsigned char*>(std::calloc(kStringBufferSize, 1))) {}

zBytesStream::~zBytesStream() {
    std::free(buffer);
    std::free(stringBuffer);
}

// The positions are cleared before CheckLen so that size is measured from 0 and growth copies no
// old bytes. A refusal therefore still leaves the stream empty.
int zBytesStream::zReAlloc(uint32_t size) {
    readPos = 0;
    writePos = 0;
    if (!CheckLen(size)) {
        return 0;
    }
    std::memset(buffer, 0, capacity);
    return 1;
}

unsigned char* zBytesStream::GetInternalBuffer() { return buffer; }

void zBytesStream::SeekForRead(uint32_t pos) { readPos = pos; }

unsigned char* zBytesStream::GetCurrentReadAt() { return buffer + (readPos <= writePos ? readPos : writePos); }

unsigned char* zBytesStream::GetCurrentWriteAt() { return buffer + writePos; }

bool zBytesStream::CheckLen(uint32_t extra) {
    // Subtracting from the limit, not adding to writePos, keeps a huge extra from wrapping round.
    if (writePos > capacity || extra > kMaxCapacity - writePos) {
        return false;
    }
    if (capacity >= writePos + extra) {
        return true;
    }
    // With writePos 1000 and extra 100 this gives 2124 / 1024 = 2 steps, or 2048 bytes; an exact
    // multiple gains one more step.
    const uint32_t size = ((writePos + extra + kInitialCapacity) / kInitialCapacity) * kInitialCapacity;
    unsigned char* grown = static_cast<unsigned char*>(std::calloc(size, 1));
    if (!grown) {
        return false;
    }
    std::memcpy(grown, buffer, writePos);
    std::free(buffer);
    // Pointers handed out earlier by the buffer getters are stale from here on.
    buffer = grown;
    capacity = size;
    return true;
}

bool zBytesStream::Write(const void* data, uint32_t len) {
    if (!CheckLen(len)) {
        return false;
    }
    if (len > 0) {
        std::memcpy(buffer + writePos, data, len);
    }
    writePos += len;
    return true;
}

uint32_t zBytesStream::GetInt() {
    // A short read leaves the cursor where it was.
    if (remaining() < 4) {
        return 0;
    }
    const unsigned char* p = buffer + readPos;
    readPos += 4;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

std::string zBytesStream::GetString() {
    const uint32_t n = GetInt();
    // On a refusal after a whole count, those 4 bytes are consumed and the cursor stands at the
    // first text byte.
    if (n == 0 || n >= kStringBufferSize || remaining() < n || !stringBuffer) {
        return std::string();
    }
    // Through the scratch area, which is left all zero again.
    std::memcpy(stringBuffer, buffer + readPos, n);
    std::string text(reinterpret_cast<const char*>(stringBuffer), n);
    std::memset(stringBuffer, 0, n);
    readPos += n;
    return text;
}
