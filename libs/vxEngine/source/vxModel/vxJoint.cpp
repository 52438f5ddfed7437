/*
 * Turns the stored keys of a joint into a pose matrix. Calculate checks the entry, lets Sample
 * interpolate the two keys around the time and hands position, rotation and scale to Compose;
 * CalculateBlending samples two animations and mixes them before the same last step. Compose
 * writes the joint's own matrices as well as out, so a later call on the joint replaces them.
 * CreateFromBIN makes the entries, and SetAnimationKeys must fill them before sampling gives a
 * result.
 */
#include "vxModel/vxJoint.h"

#include "vxMath/vxMath.h"
#include "vxModel/vxModelReader.h"

namespace vx {
namespace model {

namespace {

// Key times are s16 and compared with the animation time as unsigned 32-bit
// values after sign extension.
inline uint32_t KeyTime(const tagJointKey& k) { return static_cast<uint32_t>(static_cast<int32_t>(k.time)); }

void KeyValues(const tagJointKey& k, kmVec3& pos, kmQuaternion& rot, kmVec3& scale) {
    pos.x = HalfToFloat(k.pos[0]);
    pos.y = HalfToFloat(k.pos[1]);
    pos.z = HalfToFloat(k.pos[2]);
    rot.x = HalfToFloat(k.rot[0]);
    rot.y = HalfToFloat(k.rot[1]);
    rot.z = HalfToFloat(k.rot[2]);
    rot.w = HalfToFloat(k.rot[3]);
    scale.x = HalfToFloat(k.scale[0]);
    scale.y = HalfToFloat(k.scale[1]);
    scale.z = HalfToFloat(k.scale[2]);
}

// Within this band an axis counts as unscaled: 0.9995 is left alone, 1.002 is multiplied in.
inline bool NearOne(float s) { return s >= 0.999f && s <= 1.001f; }

}  // namespace

AnimJoint::AnimJoint() : m_nValue(0), m_nModelVersion(0) {
    kmMat4Identity(&m_matBind);
    kmMat4Identity(&m_matInverseBind);
    kmMat4Identity(&m_matPose);
    kmMat4Identity(&m_matRotation);
}

AnimJoint::~AnimJoint() { Destroy(); }

void AnimJoint::Destroy() {
    for (tagAnimation* a : m_vecAnimations) {
        if (a) delete[] a->m_pKeys;
        delete a;
    }
    m_vecAnimations.clear();
}

int AnimJoint::CreateFromBIN(ModelReader& cursor) {
    m_strName = cursor.ReadShortString();
    m_nValue = cursor.ReadS16();
    cursor.ReadMat4(&m_matBind);
    if (cursor.Failed()) return 0;
    kmMat4Identity(&m_matInverseBind);
    kmMat4Inverse(&m_matInverseBind, &m_matBind);  // singular: stays identity

    int16_t count = cursor.ReadS16();
    // Each name takes at least its two-byte length.
    if (count > 0 && !cursor.CheckCount(static_cast<uint64_t>(count), 2)) return 0;
    // The position in the list is the animation index, so file order is kept. On a failure the
    // entries made so far stay in the list and are freed with the joint.
    for (int16_t i = 0; i < count; ++i) {
        const char* name = cursor.ReadShortString();
        if (cursor.Failed()) return 0;
        tagAnimation* a = new tagAnimation;
        a->m_strName = name;
        m_vecAnimations.push_back(a);
    }
    return cursor.Failed() ? 0 : 1;
}

// On false the caller still owns keys. The held array is freed first, so keys must not be that
// same array.
bool AnimJoint::SetAnimationKeys(size_t anim, tagJointKey* keys, int16_t count) {
    tagAnimation* a = GetAnimation(anim);
    if (!a) return false;
    delete[] a->m_pKeys;
    a->m_pKeys = keys;
    a->m_nKeyCount = keys ? count : 0;
    return true;
}

const AnimJoint::tagAnimation* AnimJoint::UsableAnimation(uint32_t anim) const {
    if (anim >= m_vecAnimations.size()) return nullptr;
    const tagAnimation* a = m_vecAnimations[anim];
    if (!a || !a->m_pKeys || a->m_nKeyCount < 1) return nullptr;
    return a;
}

bool AnimJoint::Sample(const tagAnimation& a, uint32_t time, tagSample& out) const {
    const tagJointKey* keys = a.m_pKeys;
    const int n = a.m_nKeyCount;
    uint32_t last = KeyTime(keys[n - 1]);
    // A time past the end holds the last key: with keys at 0, 100 and 300, time 500 becomes 300.
    if (last < time) time = last;

    if (n == 1) {
        KeyValues(keys[0], out.pos, out.rot, out.scale);
        out.fromSeveralKeys = false;
        return true;
    }
    for (int i = 0; i + 1 < n; ++i) {
        uint32_t t0 = KeyTime(keys[i]);
        uint32_t t1 = KeyTime(keys[i + 1]);
        // Both ends count, so a time exactly on an inner key is met as the end of the earlier
        // pair. With keys at 0, 100 and 300, time 150 falls in the second pair and f is 50 / 200 =
        // 0.25.
        if (t0 <= time && time <= t1) {
            // Two keys at the same time give the first of them (no 0/0).
            float f = (t1 == t0) ? 0.0f : static_cast<float>(time - t0) / static_cast<float>(t1 - t0);
            kmVec3 p0, p1, s0, s1;
            kmQuaternion q0, q1;
            KeyValues(keys[i], p0, q0, s0);
            KeyValues(keys[i + 1], p1, q1, s1);
            vx::math::MathQuaternionSlerp(&out.rot, &q0, &q1, f);
            // The component-wise mix shortens the quaternion, to about 0.92 halfway through a 90
            // degree turn, and the matrix builder does not normalise, so without this step the
            // pose would be distorted.
            vx::math::MathQuaternionNormalize(&out.rot, &out.rot);
            KmVec3Lerp(&out.pos, &p0, &p1, f);
            KmVec3Lerp(&out.scale, &s0, &s1, f);
            out.fromSeveralKeys = true;
            return true;
        }
    }
    return false;  // time before the first key
}

void AnimJoint::Compose(const kmVec3& pos, const kmQuaternion& rot, const kmVec3& scale, bool skipNearOne,
                        kmMat4& out) {
    vx::math::MathMatrixRotationQuaternion(&m_matRotation, &rot);
    m_matPose = m_matRotation;
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (skipNearOne && NearOne(s[axis])) continue;
        // Scaling whole rows applies the scale before the rotation for row vectors; the
        // translation is added afterwards and stays unscaled.
        for (int k = 0; k < 4; ++k) m_matPose.mat[axis * 4 + k] *= s[axis];
    }
    m_matPose.mat[12] += pos.x;
    m_matPose.mat[13] += pos.y;
    m_matPose.mat[14] += pos.z;
    out = m_matPose;
}

int AnimJoint::Calculate(uint32_t anim, uint32_t time, kmMat4& out) {
    const tagAnimation* a = UsableAnimation(anim);
    if (!a) return 0;
    tagSample s;
    if (!Sample(*a, time, s)) return 0;
    Compose(s.pos, s.rot, s.scale, s.fromSeveralKeys, out);
    return 1;
}

int AnimJoint::CalculateBlending(uint32_t fromAnim, uint32_t fromTime, uint32_t toAnim, uint32_t toTime, float weight,
                                 kmMat4& out) {
    const tagAnimation* from = UsableAnimation(fromAnim);
    const tagAnimation* to = UsableAnimation(toAnim);
    if (!from || !to) return 0;
    tagSample a, b;
    // Both samples must succeed before Compose touches the joint's matrices, so a failed blend
    // leaves the previous pose in place.
    if (!Sample(*from, fromTime, a) || !Sample(*to, toTime, b)) return 0;
    kmVec3 pos, scale;
    kmQuaternion rot;
    KmVec3Lerp(&pos, &a.pos, &b.pos, weight);
    KmVec3Lerp(&scale, &a.scale, &b.scale, weight);
    vx::math::MathQuaternionSlerp(&rot, &a.rot, &b.rot, weight);
    vx::math::MathQuaternionNormalize(&rot, &rot);
    Compose(pos, rot, scale, true, out);
    return 1;
}

}  // namespace model
}  // namespace vx
