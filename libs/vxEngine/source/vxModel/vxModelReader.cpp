/*
 * Decodes numbers, packed floats, matrices, vectors and counted strings from a block of bytes that
 * the caller keeps alive. Every byte copied out goes through Take, which checks the bounds and
 * advances the position; Skip advances without copying. The first failure is latched, so callers
 * can run a series of reads and test once at the end.
 */
#include "vxModel/vxModelReader.h"

#include <cstring>

#include "km/mat4.h"
#include "km/vec3.h"

namespace vx {
namespace model {

float HalfToFloat(uint16_t h) {
    uint32_t sign = static_cast<uint32_t>(h & 0x8000u) << 16;
    uint32_t bits;
    if ((h & 0x7C00u) == 0) {
        bits = sign;
    } else {
        // The constant is 112 << 23, the step from exponent bias 15 to 127. For 1.0, 0x3C00 << 13
        // is 0x07800000, and the sum is 0x3F800000.
        bits = sign + (static_cast<uint32_t>(h & 0x7FFFu) << 13) + 0x38000000u;
    }
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

// Byte 0 gives -1 and 255 gives 1; no byte gives exactly 0, as 127 and 128 fall on either side.
float UnitByteToFloat(uint8_t b) { return 2.0f * static_cast<float>(b) / 255.0f - 1.0f; }

// Null data counts as length 0, so reads fail instead of touching the pointer.
ModelReader::ModelReader(const void* data, size_t length)
    : m_pData(static_cast<const uint8_t*>(data)),
      m_nLength(data ? length : 0),
      m_nPos(0),
      m_bFailed(false),
      m_szReason(""),
      m_nFailPos(0) {
    m_szScratch[0] = '\0';
}

void ModelReader::Fail(const char* reason) {
    if (m_bFailed) return;
    m_bFailed = true;
    m_szReason = reason ? reason : "";
    m_nFailPos = m_nPos;
}

bool ModelReader::CheckCount(uint64_t count, size_t recordSize) {
    if (m_bFailed) return false;
    // Dividing avoids the overflow that count * recordSize could have. With 10 bytes left and
    // 4-byte records, 2 fit and 3 fails.
    if (recordSize != 0 && count > Remaining() / recordSize) {
        Fail("count runs past the end of the data");
        return false;
    }
    return true;
}

bool ModelReader::Take(void* out, size_t n) {
    if (m_bFailed) return false;
    // Compared with what is left, because m_nPos + n could wrap around.
    if (n > Remaining()) {
        Fail("read past the end of the data");
        return false;
    }
    if (n) std::memcpy(out, m_pData + m_nPos, n);
    m_nPos += n;
    return true;
}

uint8_t ModelReader::ReadU8() {
    uint8_t v = 0;
    Take(&v, 1);
    return v;
}

uint16_t ModelReader::ReadU16() {
    uint8_t b[2] = {0, 0};
    if (!Take(b, 2)) return 0;
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

int16_t ModelReader::ReadS16() { return static_cast<int16_t>(ReadU16()); }

uint32_t ModelReader::ReadU32() {
    uint8_t b[4] = {0, 0, 0, 0};
    if (!Take(b, 4)) return 0;
    // Each byte is widened before shifting, so the top one never shifts into an int's sign bit.
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}

int32_t ModelReader::ReadS32() { return static_cast<int32_t>(ReadU32()); }

float ModelReader::ReadFloat() {
    uint32_t bits = ReadU32();
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

float ModelReader::ReadHalf() { return HalfToFloat(ReadU16()); }

float ModelReader::ReadUnitByte() {
    uint8_t b = 0;
    // Needed because converting the zero byte would return -1 rather than zero.
    if (!Take(&b, 1)) return 0.0f;
    return UnitByteToFloat(b);
}

bool ModelReader::ReadBytes(void* out, size_t n) { return Take(out, n); }

bool ModelReader::Skip(size_t n) {
    if (m_bFailed) return false;
    if (n > Remaining()) {
        Fail("skip past the end of the data");
        return false;
    }
    m_nPos += n;
    return true;
}

bool ModelReader::ReadMat4(kmMat4* out) {
    // Checking all 64 bytes first means out is filled completely or left untouched.
    if (!CheckCount(16, 4)) return false;
    for (int i = 0; i < 16; ++i) out->mat[i] = ReadFloat();
    return true;
}

bool ModelReader::ReadVec3(kmVec3* out) {
    if (!CheckCount(3, 4)) return false;
    out->x = ReadFloat();
    out->y = ReadFloat();
    out->z = ReadFloat();
    return true;
}

const char* ModelReader::ReadStringBody(uint64_t n, size_t maxLen) {
    m_szScratch[0] = '\0';
    if (m_bFailed) return m_szScratch;
    // The clamp keeps n at 511 or less, so the terminator lands inside the 512-byte scratch.
    if (maxLen > kMaxString) maxLen = kMaxString;
    if (n > maxLen) {
        Fail("string longer than its field");
        return m_szScratch;
    }
    if (!Take(m_szScratch, static_cast<size_t>(n))) {
        m_szScratch[0] = '\0';
        return m_szScratch;
    }
    m_szScratch[n] = '\0';
    return m_szScratch;
}

const char* ModelReader::ReadShortString(size_t maxLen) {
    int16_t n = ReadS16();
    if (m_bFailed) {
        m_szScratch[0] = '\0';
        return m_szScratch;
    }
    return ReadStringBody(n < 0 ? 0 : static_cast<uint64_t>(n), maxLen);
}

const char* ModelReader::ReadLongString(size_t maxLen) {
    uint32_t n = ReadU32();
    if (m_bFailed) {
        m_szScratch[0] = '\0';
        return m_szScratch;
    }
    return ReadStringBody(n, maxLen);
}

}  // namespace model
}  // namespace vx
