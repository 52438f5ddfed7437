#pragma once
// One joint of a model: its bind matrix and, per animation of the model, the
// keys that give its position, rotation and scale over time. Joints are posed
// in model space (no hierarchy). Sampling converts only the two keys around
// the time asked for and allocates nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "km/mat4.h"
#include "km/vec3.h"
#include "km/vec4.h"

namespace vx {
namespace model {

class ModelReader;

// One key as stored in the animation file and in memory: 22 bytes, the time
// in ms of animation time, then ten halves.
struct tagJointKey {
    int16_t time;
    uint16_t pos[3];    // position x, y, z
    uint16_t rot[4];    // rotation quaternion x, y, z, w
    uint16_t scale[3];  // scale x, y, z
};
static_assert(sizeof(tagJointKey) == 22, "tagJointKey is the 22-byte file record");

class AnimJoint {
public:
    // One animation of this joint, indexed by the animation file index.
    struct tagAnimation {
        std::string m_strName;
        tagJointKey* m_pKeys;  // null until the animation file is read
        int16_t m_nKeyCount;
        int16_t m_nValue;  // kept from the animation file; not read

        tagAnimation() : m_pKeys(nullptr), m_nKeyCount(0), m_nValue(0) {}
    };

    AnimJoint();
    ~AnimJoint();
    AnimJoint(const AnimJoint&) = delete;
    AnimJoint& operator=(const AnimJoint&) = delete;

    // Reads one joint block at the cursor: name, value, bind matrix, names of
    // the animations (entries without keys). Computes the inverse bind matrix
    // (identity when the bind matrix is singular). 1, or 0 when the block is
    // damaged (the cursor is failed).
    int CreateFromBIN(ModelReader& cursor);

    // Pose of one animation at a time in ms. 1: written to the joint's pose
    // and rotation matrices and to out. 0: nothing sampled (index out of
    // range, no keys, time before the first key of several); nothing written.
    int Calculate(uint32_t anim, uint32_t time, kmMat4& out);
    // Blend from one animation's pose to another's; weight 0 gives the from
    // pose, 1 the to pose (not clamped). 1 or 0 as Calculate.
    int CalculateBlending(uint32_t fromAnim, uint32_t fromTime, uint32_t toAnim, uint32_t toTime, float weight,
                          kmMat4& out);

    // Deletes every animation entry with its keys; the list becomes empty.
    void Destroy();

    // Replaces the keys of an animation entry (the old array is freed); the
    // joint takes ownership of keys. false when the entry does not exist.
    bool SetAnimationKeys(size_t anim, tagJointKey* keys, int16_t count);

    const std::string& GetName() const { return m_strName; }
    int16_t GetValue() const { return m_nValue; }
    const kmMat4& GetBindMatrix() const { return m_matBind; }
    const kmMat4& GetInverseBindMatrix() const { return m_matInverseBind; }
    // Result of the last successful Calculate / CalculateBlending by any caller.
    const kmMat4& GetPoseMatrix() const { return m_matPose; }
    const kmMat4& GetRotationMatrix() const { return m_matRotation; }
    void SetModelVersion(int16_t version) { m_nModelVersion = version; }
    int16_t GetModelVersion() const { return m_nModelVersion; }

    size_t GetAnimationCount() const { return m_vecAnimations.size(); }
    // Null when the index is out of range.
    tagAnimation* GetAnimation(size_t anim) const {
        return anim < m_vecAnimations.size() ? m_vecAnimations[anim] : nullptr;
    }

private:
    struct tagSample {
        kmVec3 pos;
        kmQuaternion rot;
        kmVec3 scale;
        bool fromSeveralKeys;
    };

    // Entry usable for sampling (exists, has keys); null otherwise.
    const tagAnimation* UsableAnimation(uint32_t anim) const;
    bool Sample(const tagAnimation& a, uint32_t time, tagSample& out) const;
    void Compose(const kmVec3& pos, const kmQuaternion& rot, const kmVec3& scale, bool skipNearOne, kmMat4& out);

    std::string m_strName;
    int16_t m_nValue;
    kmMat4 m_matBind;
    kmMat4 m_matInverseBind;
    kmMat4 m_matPose;
    kmMat4 m_matRotation;
    int16_t m_nModelVersion;
    std::vector<tagAnimation*> m_vecAnimations;
};

}  // namespace model
}  // namespace vx
