#include "vxModel/vxModelEffect.h"

#include "vxConsole.h"
#include "vxModel/vxModelReader.h"

namespace vx {
namespace model {

namespace {

int BlockFailed(const char* kind, const ModelReader& cursor) {
    vx::console::OutputEx(12, "%s block damaged: %s at %zu\n", kind, cursor.FailReason(), cursor.FailOffset());
    return 0;
}

// First i with time(i) <= t < time(i+1), or -1.
template <typename Key>
int FindSegment(const std::vector<Key>& keys, uint32_t t) {
    const size_t count = keys.size();
    for (size_t i = 0; i + 1 < count; ++i) {
        if (keys[i].time <= t && t < keys[i + 1].time) return static_cast<int>(i);
    }
    return -1;
}

// Segment of the keys at time, repeating with the last key's time as the
// period, and the fraction f of the way through it; -1 when there is none.
template <typename Key>
int SegmentAt(const std::vector<Key>& keys, uint32_t time, float& f) {
    if (keys.size() < 2) return -1;
    const uint32_t period = keys.back().time;
    if (period == 0) return -1;
    const uint32_t t = time % period;
    const int i = FindSegment(keys, t);
    if (i < 0) return -1;
    f = static_cast<float>(t - keys[i].time) / static_cast<float>(keys[i + 1].time - keys[i].time);
    return i;
}

// Key count of a block: below 1 means none; fails the cursor when the keys
// cannot all be in what is left.
uint32_t ReadKeyCount(ModelReader& cursor, size_t keySize) {
    const int32_t n = cursor.ReadS32();
    if (cursor.Failed() || n < 1) return 0;
    if (!cursor.CheckCount(static_cast<uint64_t>(n), keySize)) return 0;
    return static_cast<uint32_t>(n);
}

// Reads the key count and the keys (each by readKey, keySize bytes in the
// file) into keys. 0 with a console line when the block is damaged, which
// leaves no keys; 1 otherwise.
template <typename Key, typename ReadKey>
int ReadKeys(ModelReader& cursor, size_t keySize, const char* kind, std::vector<Key>& keys, ReadKey readKey) {
    const uint32_t count = ReadKeyCount(cursor, keySize);
    if (cursor.Failed()) return BlockFailed(kind, cursor);
    keys.reserve(count);
    for (uint32_t i = 0; i < count; ++i) keys.push_back(readKey());
    if (cursor.Failed()) {
        keys.clear();
        return BlockFailed(kind, cursor);
    }
    return 1;
}

}  // namespace

// ---------------------------------------------------------------- colour

FxColor::FxColor() : m_nTimeSource(0), m_nCurColor(0xFFFFFFFFu) {}

int FxColor::CreateFromBIN(ModelReader& cursor) {
    m_keys.clear();
    m_strName = cursor.ReadLongString();
    m_nTimeSource = cursor.ReadU32();
    return ReadKeys(cursor, 8, "FxColor", m_keys, [&cursor] {
        tagKeyframe key;
        key.time = cursor.ReadU32();
        key.color = cursor.ReadU32();
        return key;
    });
}

void FxColor::Calculate(uint32_t time) {
    float f = 0.0f;
    const int i = SegmentAt(m_keys, time, f);
    if (i < 0) return;

    const tagKeyframe& a = m_keys[i];
    const tagKeyframe& b = m_keys[i + 1];
    int32_t w = static_cast<int32_t>(f * 256.0f);
    if (w > 255) w = 255;  // a float fraction can round up to 1 for huge key times

    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int32_t ca = static_cast<int32_t>((a.color >> shift) & 0xFFu);
        const int32_t cb = static_cast<int32_t>((b.color >> shift) & 0xFFu);
        const int32_t c = (ca * 256 + (cb - ca) * w) >> 8;
        out |= static_cast<uint32_t>(c) << shift;
    }
    m_nCurColor = out;
}

// ---------------------------------------------------------------- texture coordinates

FxTexcoord::FxTexcoord() : m_nTimeSource(0), m_nInterpolate(0), m_vCurOffset(0.0f, 0.0f), m_vCurScale(1.0f, 1.0f) {}

int FxTexcoord::CreateFromBIN(ModelReader& cursor) {
    m_keys.clear();
    m_strName = cursor.ReadLongString();
    m_nInterpolate = cursor.ReadU32();
    m_nTimeSource = cursor.ReadU32();
    return ReadKeys(cursor, 20, "FxTexcoord", m_keys, [&cursor] {
        tagKeyframe key;
        key.time = cursor.ReadU32();
        key.offset.x = cursor.ReadFloat();
        key.offset.y = cursor.ReadFloat();
        key.scale.x = cursor.ReadFloat();
        key.scale.y = cursor.ReadFloat();
        return key;
    });
}

void FxTexcoord::Calculate(uint32_t time) {
    float f = 0.0f;
    const int i = SegmentAt(m_keys, time, f);
    if (i < 0) return;

    const tagKeyframe& a = m_keys[i];
    const tagKeyframe& b = m_keys[i + 1];
    if (m_nInterpolate) {
        KmVec2Lerp(&m_vCurOffset, &a.offset, &b.offset, f);
        KmVec2Lerp(&m_vCurScale, &a.scale, &b.scale, f);
    } else {
        const tagKeyframe& k = (f == 1.0f) ? b : a;
        m_vCurOffset = k.offset;
        m_vCurScale = k.scale;
    }
}

// ---------------------------------------------------------------- material animation

FxMaterialAnim::FxMaterialAnim() : m_nCurMaterial(0), m_nFirstMaterial(0), m_nLastMaterial(0), m_nFrameTime(0) {}

int FxMaterialAnim::CreateFromBIN(ModelReader& cursor) {
    m_nFrameTime = cursor.ReadU32();
    m_nFirstMaterial = cursor.ReadU32();
    m_nLastMaterial = cursor.ReadU32();
    if (cursor.Failed()) return BlockFailed("FxMaterialAnim", cursor);
    m_nCurMaterial = m_nFirstMaterial;
    return 1;
}

void FxMaterialAnim::Calculate(uint32_t animTime) {
    // Both factors wrap like the 32-bit product they form; zero only when a
    // factor is zero or the product wraps to it, and then nothing steps.
    const uint32_t cycle = (m_nLastMaterial + 1u - m_nFirstMaterial) * m_nFrameTime;
    if (cycle == 0) {
        m_nCurMaterial = m_nFirstMaterial;
        return;
    }
    m_nCurMaterial = m_nFirstMaterial + (animTime % cycle) / m_nFrameTime;
}

// ---------------------------------------------------------------- link

FxLink::FxLink() : m_values() {}

int FxLink::CreateFromBIN(ModelReader& cursor) {
    m_strName = cursor.ReadLongString();
    for (int i = 0; i < kValueCount; ++i) m_values[i] = cursor.ReadU32();
    if (cursor.Failed()) return BlockFailed("FxLink", cursor);
    return 1;
}

}  // namespace model
}  // namespace vx
