#pragma once
// Bounds-checked little-endian cursor over one file image in memory. Every
// reader of model, mesh, animation and effect data walks its buffer with it.
//
// A read that would run past the end, or a check that fails, puts the cursor
// into the failed state: it then returns zero values, empty strings and false
// for every later read, and keeps the first reason and the offset at which it
// failed. Readers test Failed() after a block (or after a count) and give up;
// no read ever touches memory outside (data, length). Nothing allocates.

#include <cstddef>
#include <cstdint>

struct kmMat4;
struct kmVec3;

namespace vx {
namespace model {

// IEEE half to float: a zero exponent gives a zero of the half's sign
// (subnormals flush); otherwise sign to bit 31, low 15 bits << 13, + 0x38000000.
float HalfToFloat(uint16_t h);
// Unit byte b (0-255) to 2·b/255 − 1.
float UnitByteToFloat(uint8_t b);

class ModelReader {
public:
    // Longest text a short or long string may hold (the 512-byte scratch less
    // its terminator).
    static const size_t kMaxString = 511;

    ModelReader(const void* data, size_t length);

    bool Failed() const { return m_bFailed; }
    // Offset of the next byte, and bytes left after it.
    size_t Position() const { return m_nPos; }
    size_t Remaining() const { return m_nLength - m_nPos; }
    size_t Length() const { return m_nLength; }
    // Why and where the cursor failed; "" and 0 while it has not.
    const char* FailReason() const { return m_szReason; }
    size_t FailOffset() const { return m_nFailPos; }

    // Puts the cursor into the failed state (a reader's own check did not
    // hold: bad index, lying count, ...). The first reason is kept; the text
    // must outlive the cursor (a literal).
    void Fail(const char* reason);

    // Fails unless count records of recordSize bytes fit in what is left.
    // Readers call it before allocating for a count taken from the file.
    bool CheckCount(uint64_t count, size_t recordSize);

    uint8_t ReadU8();
    int16_t ReadS16();
    uint16_t ReadU16();
    int32_t ReadS32();
    uint32_t ReadU32();
    float ReadFloat();
    // A half-precision value widened by HalfToFloat.
    float ReadHalf();
    // A unit byte widened by UnitByteToFloat.
    float ReadUnitByte();

    // Copies n bytes to out and advances; false (out untouched) when they are
    // not all there.
    bool ReadBytes(void* out, size_t n);
    bool Skip(size_t n);
    // 16 floats, element 0 first.
    bool ReadMat4(kmMat4* out);
    bool ReadVec3(kmVec3* out);

    // Short string: s16 byte count, then the bytes. Long string: u32 count.
    // The text is copied into the cursor's 512-byte scratch and terminated, so
    // it ends at the first zero byte. A negative count reads as empty. A count
    // above maxLen (at most kMaxString) or past the end fails the cursor.
    // Returns the scratch ("" on failure); valid until the next string read.
    const char* ReadShortString(size_t maxLen = kMaxString);
    const char* ReadLongString(size_t maxLen = kMaxString);

private:
    bool Take(void* out, size_t n);
    const char* ReadStringBody(uint64_t n, size_t maxLen);

    const uint8_t* m_pData;
    size_t m_nLength;
    size_t m_nPos;
    bool m_bFailed;
    const char* m_szReason;
    size_t m_nFailPos;
    char m_szScratch[kMaxString + 1];
};

}  // namespace model
}  // namespace vx
