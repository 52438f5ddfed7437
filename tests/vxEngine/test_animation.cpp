// Joint animation: keys read from ".anim" files of a written model, poses
// sampled, interpolated and blended at chosen times. Expected poses are
// worked out geometrically (where the pose matrix carries a few test points),
// not with the joint's own formulas.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ModelWriter.h"
#include "ResourceRootTest.h"
#include "vxModel/vxAnimation.h"
#include "vxModel/vxJoint.h"
#include "vxModel/vxModel.h"

namespace {

using vx::model::AnimJoint;
using vx::model::CJointAnim;
using vx::model::Model;

const float kNearOneScale = 1.0009765625f;  // 1 + 2^-10, exact as a half
const float kPi = 3.14159265358979f;

struct V3 {
    float x, y, z;
};

// Point p carried by a pose matrix (row vector times matrix).
V3 Carry(const kmMat4& m, V3 p) {
    return {p.x * m.mat[0] + p.y * m.mat[4] + p.z * m.mat[8] + m.mat[12],
            p.x * m.mat[1] + p.y * m.mat[5] + p.z * m.mat[9] + m.mat[13],
            p.x * m.mat[2] + p.y * m.mat[6] + p.z * m.mat[10] + m.mat[14]};
}

// Rotation of v by the unit quaternion q (q v q*).
V3 Rotate(const float q[4], V3 v) {
    const float x = q[0], y = q[1], z = q[2], w = q[3];
    // t = 2 (q.xyz × v); v' = v + w t + q.xyz × t
    V3 t = {2 * (y * v.z - z * v.y), 2 * (z * v.x - x * v.z), 2 * (x * v.y - y * v.x)};
    return {v.x + w * t.x + (y * t.z - z * t.y), v.y + w * t.y + (z * t.x - x * t.z),
            v.z + w * t.z + (x * t.y - y * t.x)};
}

// Expected pose: the axes scaled, rotated by the unit quaternion q, moved by p.
struct Pose {
    V3 pos;
    float rot[4];
    V3 scale;
};

void ExpectPose(const Pose& e, const kmMat4& m) {
    const V3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float s[3] = {e.scale.x, e.scale.y, e.scale.z};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        V3 a = {axes[i].x * s[i], axes[i].y * s[i], axes[i].z * s[i]};
        V3 r = Rotate(e.rot, a);
        V3 got = Carry(m, axes[i]);
        EXPECT_NEAR(r.x + e.pos.x, got.x, 1e-4f);
        EXPECT_NEAR(r.y + e.pos.y, got.y, 1e-4f);
        EXPECT_NEAR(r.z + e.pos.z, got.z, 1e-4f);
    }
    EXPECT_NEAR(1.0f, m.mat[15], 1e-6f);
}

// Unit quaternion of a turn by angle about axis (unit).
Pose Turn(V3 pos, V3 axis, float angle, V3 scale) {
    Pose p;
    p.pos = pos;
    p.rot[0] = axis.x * std::sin(angle / 2);
    p.rot[1] = axis.y * std::sin(angle / 2);
    p.rot[2] = axis.z * std::sin(angle / 2);
    p.rot[3] = std::cos(angle / 2);
    p.scale = scale;
    return p;
}

modelgen::KeyDesc K(int16_t time, V3 pos, const float rot[4], V3 scale) {
    modelgen::KeyDesc k;
    k.time = time;
    k.pos[0] = pos.x;
    k.pos[1] = pos.y;
    k.pos[2] = pos.z;
    for (int i = 0; i < 4; ++i) k.rot[i] = rot[i];
    k.scale[0] = scale.x;
    k.scale[1] = scale.y;
    k.scale[2] = scale.z;
    return k;
}

const float kNoTurn[4] = {0, 0, 0, 1};
const float kZ90[4] = {0, 0, 1, 1};  // a quarter turn about z, not normalised
const float kX90[4] = {1, 0, 0, 1};  // a quarter turn about x, not normalised
const float kTwiceIdentity[4] = {0, 0, 0, 2};

class AnimationTest : public ResourceRootTest {
protected:
    const std::string kPath = "model/t/m";

    AnimationTest() : ResourceRootTest("anim") {}

    // Joints "j" and "k", each with the animations a, b, c, d (file indices
    // 0-3), all described. kNames overrides k's list.
    void PutModel(std::vector<std::string> kNames = {"a", "b", "c", "d"}) {
        modelgen::ModelDesc d;
        modelgen::JointDesc j;
        j.name = "j";
        j.animations = {"a", "b", "c", "d"};
        modelgen::JointDesc k;
        k.name = "k";
        k.animations = kNames;
        d.joints = {j, k};
        d.animations = {{"a", 10, 0, 300}, {"b", 11, 1, 1000}, {"c", 12, 2, 400}, {"d", 13, 3, 100}};
        Put(kPath, modelgen::WriteModel(d));
    }
    void PutAnim(const std::string& name, const modelgen::Bytes& bytes) { Put(kPath + "." + name + ".anim", bytes); }

    // a: j moves, turns a quarter about z and stretches x from 100 to 300 ms;
    //    k holds one key.
    // b: j runs from (10, 0, 0) to (10, 10, 0) over 0-1000 ms, turned a
    //    quarter about x; k holds one key.
    // c: j has two keys at 200 ms, then one at 400 ms.
    void PutStandardAnims() {
        modelgen::AnimFileDesc a;
        a.tracks.push_back({"a_in_file", 3,
                            {K(100, {0, 0, 0}, kNoTurn, {1, 1, 1}),
                             K(300, {2, 4, -8}, kZ90, {3, kNearOneScale, 1})}});
        a.tracks.push_back({"a_k", 0, {K(0, {1, 2, 3}, kTwiceIdentity, {kNearOneScale, 2, 1})}});
        PutAnim("a", modelgen::WriteAnim(a));
        modelgen::AnimFileDesc b;
        b.tracks.push_back({"b", 0, {K(0, {10, 0, 0}, kX90, {1, 1, 1}), K(1000, {10, 10, 0}, kX90, {1, 1, 1})}});
        b.tracks.push_back({"b", 0, {K(0, {0, 0, 0}, kNoTurn, {1, 1, 1})}});
        PutAnim("b", modelgen::WriteAnim(b));
        modelgen::AnimFileDesc c;
        c.tracks.push_back({"c", 0,
                            {K(200, {0, 0, 0}, kNoTurn, {1, 1, 1}), K(200, {4, 0, 0}, kNoTurn, {1, 1, 1}),
                             K(400, {8, 0, 0}, kNoTurn, {1, 1, 1})}});
        c.tracks.push_back({"c", 0, {}});
        PutAnim("c", modelgen::WriteAnim(c));
    }
};

TEST_F(AnimationTest, AnimationFilesLoadWithTheModel) {
    PutModel();
    PutStandardAnims();
    Model model(1);
    ASSERT_TRUE(model.Create(kPath.c_str()));
    EXPECT_EQ(CJointAnim::STATE_LOADED, model.GetJointAnim(0)->m_nState);
    EXPECT_EQ(CJointAnim::STATE_LOADED, model.GetJointAnim(1)->m_nState);
    EXPECT_EQ(CJointAnim::STATE_LOADED, model.GetJointAnim(2)->m_nState);
    EXPECT_EQ(CJointAnim::STATE_FAILED, model.GetJointAnim(3)->m_nState);  // no file
    const AnimJoint::tagAnimation* a = model.GetAnimJoint(0)->GetAnimation(0);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ("a_in_file", a->m_strName);
    EXPECT_EQ(3, a->m_nValue);
    ASSERT_EQ(2, a->m_nKeyCount);
    EXPECT_EQ(300, a->m_pKeys[1].time);
    // A track with no keys leaves the entry without keys.
    EXPECT_EQ(nullptr, model.GetAnimJoint(1)->GetAnimation(2)->m_pKeys);
    // The inverse bind of the identity is the identity.
    EXPECT_EQ(1.0f, model.GetAnimJoint(0)->GetInverseBindMatrix().mat[0]);
}

TEST_F(AnimationTest, PosesAtChosenTimes) {
    PutModel();
    PutStandardAnims();
    Model model(1);
    ASSERT_TRUE(model.Create(kPath.c_str()));
    AnimJoint* j = model.GetAnimJoint(0);
    AnimJoint* k = model.GetAnimJoint(1);

    const float halfTurn = 2 * std::atan(0.5f);  // normalize((0, 0, 0.5, 1))
    struct Case {
        const char* name;
        AnimJoint* joint;
        uint32_t anim;
        uint32_t time;
        Pose pose;
    };
    const Case cases[] = {
        {"on the first key", j, 0, 100, Turn({0, 0, 0}, {0, 0, 1}, 0, {1, 1, 1})},
        // Halfway: y scale 1.00049 lies within 0.001 of 1 and is left out.
        {"halfway", j, 0, 200, Turn({1, 2, -4}, {0, 0, 1}, halfTurn, {2, 1, 1})},
        {"a quarter", j, 0, 150,
         Turn({0.5f, 1, -2}, {0, 0, 1}, 2 * std::atan(0.25f), {1.5f, 1, 1})},
        {"on the last key", j, 0, 300, Turn({2, 4, -8}, {0, 0, 1}, kPi / 2, {3, 1, 1})},
        {"past the end holds the last key", j, 0, 5000, Turn({2, 4, -8}, {0, 0, 1}, kPi / 2, {3, 1, 1})},
        {"largest time", j, 0, 0xFFFFFFFFu, Turn({2, 4, -8}, {0, 0, 1}, kPi / 2, {3, 1, 1})},
        {"second animation", j, 1, 250, Turn({10, 2.5f, 0}, {1, 0, 0}, kPi / 2, {1, 1, 1})},
        // One key: its values at any time, the near-one scale applied, the
        // stored rotation used as is.
        {"single key", k, 0, 0, Turn({1, 2, 3}, {0, 0, 1}, 0, {kNearOneScale, 2, 1})},
        {"single key later", k, 0, 99999, Turn({1, 2, 3}, {0, 0, 1}, 0, {kNearOneScale, 2, 1})},
        // Two keys at one time: the first of them, not 0/0.
        {"equal key times", j, 2, 200, Turn({0, 0, 0}, {0, 0, 1}, 0, {1, 1, 1})},
        {"after equal key times", j, 2, 300, Turn({6, 0, 0}, {0, 0, 1}, 0, {1, 1, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kmMat4 out;
        ASSERT_EQ(1, c.joint->Calculate(c.anim, c.time, out));
        ExpectPose(c.pose, out);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(out.mat[i], c.joint->GetPoseMatrix().mat[i]);
        // The rotation matrix keeps the turn without scale or translation.
        Pose turnOnly = c.pose;
        turnOnly.pos = {0, 0, 0};
        turnOnly.scale = {1, 1, 1};
        if (c.joint == j) ExpectPose(turnOnly, c.joint->GetRotationMatrix());
    }

    // Nothing sampled: result 0, the previous pose stays, out untouched.
    kmMat4 before = j->GetPoseMatrix();
    struct Miss {
        const char* name;
        uint32_t anim;
        uint32_t time;
    };
    const Miss misses[] = {{"before the first key", 0, 99}, {"index past the list", 4, 0},
                           {"huge index", 0xFFFFFFFFu, 0}, {"entry without keys", 3, 0}};
    for (const Miss& m : misses) {
        SCOPED_TRACE(m.name);
        kmMat4 out;
        out.mat[0] = 42.0f;
        EXPECT_EQ(0, j->Calculate(m.anim, m.time, out));
        EXPECT_EQ(42.0f, out.mat[0]);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(before.mat[i], j->GetPoseMatrix().mat[i]);
    }
}

TEST_F(AnimationTest, BlendsTwoAnimations) {
    PutModel();
    PutStandardAnims();
    Model model(1);
    ASSERT_TRUE(model.Create(kPath.c_str()));
    AnimJoint* j = model.GetAnimJoint(0);

    // From b at 500 ms: (10, 5, 0), a quarter about x, scale 1.
    // To a at 300 ms: (2, 4, -8), a quarter about z, scale (3, ~1, 1).
    const float h = std::sqrt(0.5f);
    auto blended = [&](float w) {
        Pose p;
        p.pos = {10 + w * (2 - 10), 5 + w * (4 - 5), w * -8};
        float q[4] = {(1 - w) * h, 0, w * h, (1 - w) * h + w * h};
        float n = std::sqrt(q[0] * q[0] + q[2] * q[2] + q[3] * q[3]);
        for (int i = 0; i < 4; ++i) p.rot[i] = q[i] / n;
        // A blended scale within 0.001 of 1 is left out.
        float sy = 1 + w * (kNearOneScale - 1);
        p.scale = {1 + w * 2, (sy >= 0.999f && sy <= 1.001f) ? 1.0f : sy, 1};
        return p;
    };
    for (float w : {0.0f, 0.25f, 0.5f, 1.0f, 1.5f}) {
        SCOPED_TRACE(w);
        kmMat4 out;
        ASSERT_EQ(1, j->CalculateBlending(1, 500, 0, 300, w, out));
        ExpectPose(blended(w), out);
    }
    // Weight 0 is the from pose, weight 1 the to pose (its near-one y scale
    // left out, as in every blend).
    kmMat4 from, to, pose;
    ASSERT_EQ(1, j->Calculate(1, 500, from));
    ASSERT_EQ(1, j->CalculateBlending(1, 500, 0, 300, 0.0f, pose));
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(from.mat[i], pose.mat[i], 1e-6f);
    ASSERT_EQ(1, j->Calculate(0, 300, to));
    ASSERT_EQ(1, j->CalculateBlending(1, 500, 0, 300, 1.0f, pose));
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(to.mat[i], pose.mat[i], 1e-6f);

    // A single-key side blends its key; its near-one scale is left out.
    AnimJoint* k = model.GetAnimJoint(1);
    ASSERT_EQ(1, k->CalculateBlending(0, 0, 0, 7, 0.5f, pose));
    ExpectPose(Turn({1, 2, 3}, {0, 0, 1}, 0, {1, 2, 1}), pose);

    // Either side unusable: 0 and nothing written.
    kmMat4 before = j->GetPoseMatrix();
    struct Miss {
        const char* name;
        uint32_t from, fromTime, to, toTime;
    };
    const Miss misses[] = {{"to before its first key", 1, 500, 0, 50},
                           {"from before its first key", 0, 50, 1, 500},
                           {"from past the list", 7, 0, 0, 300},
                           {"to without keys", 1, 500, 3, 0}};
    for (const Miss& m : misses) {
        SCOPED_TRACE(m.name);
        kmMat4 out;
        out.mat[5] = 42.0f;
        EXPECT_EQ(0, j->CalculateBlending(m.from, m.fromTime, m.to, m.toTime, 0.5f, out));
        EXPECT_EQ(42.0f, out.mat[5]);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(before.mat[i], j->GetPoseMatrix().mat[i]);
    }
}

TEST_F(AnimationTest, AnimationRecordsLoadOnceAndFailForGood) {
    // Joint k has no entry for "b" (index 1): j gets its keys, k does not,
    // and the record fails.
    PutModel({"a"});
    PutStandardAnims();
    modelgen::AnimFileDesc wrongCount;
    wrongCount.jointCount = 3;
    wrongCount.tracks.push_back({"c", 0, {K(0, {1, 1, 1}, kNoTurn, {1, 1, 1})}});
    wrongCount.tracks.push_back({"c", 0, {}});
    PutAnim("c", modelgen::WriteAnim(wrongCount));
    Model model(1);
    ASSERT_TRUE(model.Create(kPath.c_str()));
    EXPECT_EQ(CJointAnim::STATE_LOADED, model.GetJointAnim(0)->m_nState);
    EXPECT_EQ(CJointAnim::STATE_FAILED, model.GetJointAnim(1)->m_nState);
    EXPECT_NE(nullptr, model.GetAnimJoint(0)->GetAnimation(1)->m_pKeys);
    EXPECT_EQ(nullptr, model.GetAnimJoint(1)->GetAnimation(1));
    // Joint count mismatch: nothing loaded.
    EXPECT_EQ(CJointAnim::STATE_FAILED, model.GetJointAnim(2)->m_nState);
    EXPECT_EQ(nullptr, model.GetAnimJoint(0)->GetAnimation(2)->m_pKeys);

    // Never tried again, even once the file is right.
    PutStandardAnims();
    model.CreateAnimFromBIN(int16_t(2));
    model.CreateAnimFromBIN("c");
    EXPECT_EQ(CJointAnim::STATE_FAILED, model.GetJointAnim(2)->m_nState);
    EXPECT_EQ(nullptr, model.GetAnimJoint(0)->GetAnimation(2)->m_pKeys);
    // Unknown names and indices do nothing.
    model.CreateAnimFromBIN("nosuch");
    model.CreateAnimFromBIN(int16_t(40));
}

TEST_F(AnimationTest, UndescribedRecordLoadsOnDemand) {
    // "again" shares id 10 with "a" and is dropped, but its file record (index
    // 2) exists and loads when asked for.
    modelgen::ModelDesc d;
    modelgen::JointDesc j;
    j.name = "j";
    j.animations = {"a", "b", "c"};
    d.joints = {j};
    d.animations = {{"a", 10, 0, 300}, {"again", 10, 2, 400}, {"neg", 20, -1, 10}};
    Put(kPath, modelgen::WriteModel(d));
    modelgen::AnimFileDesc c;
    c.tracks.push_back({"c", 0, {K(0, {5, 0, 0}, kNoTurn, {1, 1, 1})}});
    PutAnim("c", modelgen::WriteAnim(c));
    Model model(1);
    ASSERT_TRUE(model.Create(kPath.c_str()));
    EXPECT_EQ(CJointAnim::STATE_NOT_TRIED, model.GetJointAnim(2)->m_nState);
    EXPECT_EQ(CJointAnim::STATE_FAILED, model.GetJointAnim(-1)->m_nState);  // no file is opened
    model.CreateAnimFromBIN(int16_t(2));
    EXPECT_EQ(CJointAnim::STATE_LOADED, model.GetJointAnim(2)->m_nState);
    kmMat4 out;
    ASSERT_EQ(1, model.GetAnimJoint(0)->Calculate(2, 0, out));
    EXPECT_EQ(5.0f, out.mat[12]);
}

TEST_F(AnimationTest, DamagedAnimationFilesFailCleanly) {
    modelgen::AnimFileDesc a;
    a.tracks.push_back({"a", 0,
                        {K(100, {0, 0, 0}, kNoTurn, {1, 1, 1}), K(300, {2, 4, -8}, kZ90, {3, 1, 1})}});
    a.tracks.push_back({"a", 0, {K(0, {1, 2, 3}, kNoTurn, {1, 1, 1})}});
    modelgen::Layout layout;
    const modelgen::Bytes good = modelgen::WriteAnim(a, &layout);
    PutModel();

    auto load = [&](const modelgen::Bytes& bytes, std::string* log) {
        PutAnim("a", bytes);
        Model model(1);
        *log = Console([&] { EXPECT_TRUE(model.Create(kPath.c_str())); });
        return model.GetJointAnim(0)->m_nState;
    };
    std::string log;
    ASSERT_EQ(CJointAnim::STATE_LOADED, load(good, &log));

    struct Damage {
        const char* name;
        size_t at;
        uint16_t value;
    };
    const Damage table[] = {
        {"lying key count", layout.at("track0.keys"), 20000},
        {"lying key count on the last joint", layout.at("track1.keys"), 2},
        {"name longer than its field", 2, 600},
        {"negative joint count", 0, 0xFFFF},
    };
    for (const Damage& c : table) {
        SCOPED_TRACE(c.name);
        modelgen::Bytes bad = good;
        bad[c.at] = static_cast<uint8_t>(c.value);
        bad[c.at + 1] = static_cast<uint8_t>(c.value >> 8);
        EXPECT_EQ(CJointAnim::STATE_FAILED, load(bad, &log));
    }
    // A lying key count is reported as damage.
    modelgen::Bytes bad = good;
    bad[layout.at("track0.keys")] = 0x20;
    load(bad, &log);
    EXPECT_NE(std::string::npos, log.find("Anim[model/t/m.a.anim] damaged at")) << log;

    for (size_t n = 1; n < good.size(); ++n)
        EXPECT_EQ(CJointAnim::STATE_FAILED, load(modelgen::Bytes(good.begin(), good.begin() + n), &log)) << n;
}

}  // namespace
