#pragma once
// Growable byte buffer with a read cursor, through which handlers walk a
// message body of little-endian 32-bit values and length-prefixed strings
// (a u32 byte count, then that many bytes, no terminator). No read passes
// writePos: a missing value reads as 0, a short or oversized string as "".

#include <cstdint>
#include <string>

class zBytesStream {
public:
    // Largest string GetString hands out, and the size of its scratch area.
    static const uint32_t kStringBufferSize = 4096000;
    // Largest buffer CheckLen grows to.
    static const uint32_t kMaxCapacity = 64u * 1024u * 1024u;

    zBytesStream();
    virtual ~zBytesStream();
    zBytesStream(const zBytesStream&) = delete;
    zBytesStream& operator=(const zBytesStream&) = delete;

    // Empties the stream, makes room for size bytes and zero-fills the buffer.
    // 1, or 0 when size is beyond kMaxCapacity.
    virtual int zReAlloc(uint32_t size);
    virtual unsigned char* GetInternalBuffer();
    // Sets the cursor; reads clamp it to writePos.
    virtual void SeekForRead(uint32_t pos);
    virtual unsigned char* GetCurrentReadAt();
    virtual unsigned char* GetCurrentWriteAt();

    // Room for extra more bytes after writePos, keeping what is written.
    // False (nothing changes) when that would pass kMaxCapacity.
    bool CheckLen(uint32_t extra);
    // CheckLen, copy and advance writePos; false when there is no room.
    bool Write(const void* data, uint32_t len);

    uint32_t GetInt();
    std::string GetString();

    uint32_t readPos;
    uint32_t writePos;
    uint32_t capacity;
    unsigned char* buffer;
    unsigned char* stringBuffer;

private:
    uint32_t remaining() const { return readPos <= writePos ? writePos - readPos : 0; }
};
