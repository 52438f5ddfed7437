// Model, mesh and side-file reading: files written with the model writer into
// a temporary resource folder and read through the real file layer. Damaged
// files of every kind must fail with a console line and no overrun (ASan).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ModelWriter.h"
#include "ResourceRootTest.h"
#include "SampleModels.h"
#include "vxModel/vxAnimation.h"
#include "vxModel/vxJoint.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelEffect.h"
#include "vxModel/vxModelReader.h"
#include "vxModel/vxParticleEmitter.h"
#include "vxModel/vxRibbon.h"

namespace {

using vx::model::Mesh;
using vx::model::Model;

// A temporary resource root searched by the file layer; the model file is
// "model/t/m" below it.
class ModelFileTest : public ResourceRootTest {
protected:
    const std::string kPath = "model/t/m";

    ModelFileTest() : ResourceRootTest("modelfile") {}

    void PutModel(const modelgen::Bytes& bytes) { Put(kPath, bytes); }
    // Mesh files stand beside the model and carry its path as a prefix: "body" becomes
    // "model/t/m.body.mesh", the name the console lines repeat.
    void PutMesh(const std::string& name, const modelgen::Bytes& bytes) { Put(kPath + "." + name + ".mesh", bytes); }
};

// Two joints: "root" at the origin and "hand", turned 90° about z and moved
// to (1, 2, 3). Mesh "body" on the root, "blade" on the hand.
modelgen::ModelDesc TwoJointModel() {
    // The shared description behind most tests here. It mixes sound records with names that
    // resolve to nothing, duplicates and unsorted box corners, so a change to one entry can move
    // expected values in several tests. Tests that need something else alter their own copy.
    modelgen::ModelDesc d;
    // The backslash in the first path is deliberate: the loader has to store it as a forward
    // slash.
    d.textures = {{"skin", "figure\\skin.png"}, {"fx", "fx/glow.png"}};
    modelgen::MaterialDesc a;
    a.name = "mat_a";
    a.texture = "skin";
    a.values[0] = 0.5f;
    a.values[3] = -2.0f;
    a.blendMode = 2;
    a.billboard = 1;
    a.twoSided = 1;
    a.value = 77;
    a.doubleColor = 1;
    modelgen::MaterialDesc b;
    b.name = "mat_b";
    b.texture = "fx";
    modelgen::MaterialDesc c;
    c.name = "mat_c";
    // Materials 0 and 2 share "skin", so that texture must list both users, {0, 2}, while "fx"
    // lists only {1}.
    c.texture = "skin";
    d.materials = {a, b, c};
    d.meshes = {"body", "blade"};
    modelgen::JointDesc root;
    root.name = "root";
    root.animations = {"idle", "walk"};
    modelgen::JointDesc hand;
    hand.name = "hand";
    // Four numbers per axis, then the position: the hand's x axis is (0, 1, 0), its y axis (−1, 0,
    // 0), its z axis (0, 0, 1), and its origin (1, 2, 3).
    const float bind[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    std::memcpy(hand.bind, bind, sizeof(bind));
    hand.animations = root.animations;
    d.joints = {root, hand};
    modelgen::ElementDesc body;
    body.mesh = "body";
    body.material = "mat_c";
    modelgen::ElementDesc blade;
    blade.mesh = "blade";
    // Neither this material nor the mesh "ghost" below is in the model's lists. Both must load as
    // index −1 and not fail the file.
    blade.material = "nosuch";
    modelgen::ElementDesc ghost;
    ghost.mesh = "ghost";
    ghost.material = "mat_a";
    modelgen::ElementDesc later;  // subset 1: not shown at load
    later.mesh = "blade";
    later.material = "mat_b";
    d.groups.push_back({"g0", {{"s0", {{"l0", {body, blade, ghost}}}}, {"s1", {{"l0", {later}}}}}});
    // Each entry holds name, id, animation index and length. "walk" comes first in the file but
    // has index 1, so lookup by index cannot lean on file order. The third entry repeats id 7 and
    // the fourth repeats the name "idle".
    d.animations = {{"walk", 7, 1, 800}, {"idle", 5, 0, 1000}, {"again", 7, 2, 10}, {"idle", 9, 3, 20}};
    // The corners are given in mixed order: the first box has its larger x and z in the first
    // corner but its larger y in the second. The loader must sort each axis by itself.
    d.boxes = {{{1, -1, 5}, {0, 2, 3}}, {{1, 1, 1}, {-1, -1, -1}}};
    d.attach[0] = 0;
    d.attach[13] = 1;
    return d;
}

// One face per entry; corner 3 is listed by no face.
modelgen::MeshDesc BodyMesh() {
    modelgen::MeshDesc m;
    m.value = 4242;
    m.name = "body_in_file";
    modelgen::VertexDesc v;
    v.pos[0] = 1;
    v.pos[1] = 3;
    v.pos[2] = 3;
    m.vertices.push_back(v);
    v.pos[0] = -2;
    v.pos[1] = 0.5f;
    v.pos[2] = 0;
    m.vertices.push_back(v);
    v.pos[0] = 0;
    v.pos[1] = 0;
    v.pos[2] = 8;
    m.vertices.push_back(v);
    m.colors = {0x11223344u, 0x55667788u, 0x99AABBCCu};
    m.corners = {{-1, 1}, {1, -1}, {0.5f, 0.5f}, {1, 1}, {-1, -1}};
    m.faces = {{{0, 1, 2}, {0, 1, 2}}, {{2, 1, 0}, {4, 2, 1}}};
    return m;
}

TEST(ModelReaderCursor, WidensHalvesAndUnitBytes) {
    struct HalfCase {
        uint16_t half;
        float value;
        bool negative;
    };
    // 0x7BFF is the largest finite half and 0x0400 the smallest normal one, 2^−14. 0x0001 and
    // 0x8001 are subnormal: they widen to zero but keep their sign.
    const HalfCase halves[] = {
        {0x3C00, 1.0f, false}, {0xC000, -2.0f, true}, {0x0001, 0.0f, false}, {0x8001, 0.0f, true},
        {0x3800, 0.5f, false}, {0x7BFF, 65504.0f, false}, {0x0400, 6.103515625e-05f, false},
    };
    for (const HalfCase& c : halves) {
        SCOPED_TRACE(c.half);
        float f = vx::model::HalfToFloat(c.half);
        EXPECT_EQ(c.value, f);
        // Comparing with == cannot tell −0 from +0, so the sign is checked separately.
        EXPECT_EQ(c.negative, std::signbit(f));
        // The writer gives back the half for every normal value.
        if (c.value != 0.0f) {
            // Zero results are left out because the subnormal halves have lost their bits, so
            // 0x0001 cannot be recovered from 0.
            EXPECT_EQ(c.half, modelgen::FloatToHalf(c.value));
        }
    }
    EXPECT_FLOAT_EQ(-1.0f, vx::model::UnitByteToFloat(0));
    EXPECT_FLOAT_EQ(1.0f, vx::model::UnitByteToFloat(255));
    // Byte 128 gives 2·128/255 − 1 = 0.0039. With 256 steps spread evenly from −1 to 1, no byte
    // stands for exactly 0, so a little error in normals is normal.
    EXPECT_NEAR(0.0039f, vx::model::UnitByteToFloat(128), 1e-4f);
}

TEST(ModelReaderCursor, FailsOnceAndStaysFailed) {
    modelgen::ByteWriter w;
    w.S16(-3);
    w.U32(0xA1B2C3D4u);
    w.ShortString("abc");
    w.S16(4);  // claims four bytes, holds two
    w.U8('x');
    w.U8('y');
    const modelgen::Bytes& b = w.bytes();
    vx::model::ModelReader r(b.data(), b.size());
    EXPECT_EQ(-3, r.ReadS16());
    EXPECT_EQ(0xA1B2C3D4u, r.ReadU32());
    EXPECT_STREQ("abc", r.ReadShortString());
    EXPECT_FALSE(r.Failed());
    EXPECT_STREQ("", r.ReadShortString());
    EXPECT_TRUE(r.Failed());
    // The length itself was read, so the failure lies at the first text byte. The buffer holds 2 +
    // 4 + 5 + 2 + 2 = 15 bytes and the offset is 13.
    EXPECT_EQ(b.size() - 2, r.FailOffset());
    EXPECT_EQ(0u, r.ReadU32());
    // Zero items would fit into any data, so only the earlier failure can make this false. That
    // lets a loader check for failure late, without running loops on counts read after it.
    EXPECT_FALSE(r.CheckCount(0, 1));

    // A name longer than its field is refused, not cut.
    modelgen::ByteWriter n;
    n.ShortString(std::string(70, 'n'));
    vx::model::ModelReader r2(n.bytes().data(), n.bytes().size());
    EXPECT_STREQ("", r2.ReadShortString(63));
    EXPECT_TRUE(r2.Failed());
    // A negative length reads as empty; a zero byte ends the text early.
    modelgen::ByteWriter z;
    // The negative length takes up its own two bytes and nothing more, so the next string starts
    // directly behind it.
    z.S16(-5);
    z.S16(3);
    // The length is passed explicitly because the literal holds a zero byte. The "b" after it is
    // consumed but not returned, which the check on the remaining bytes confirms.
    z.Raw("a\0b", 3);
    vx::model::ModelReader r3(z.bytes().data(), z.bytes().size());
    EXPECT_STREQ("", r3.ReadShortString());
    EXPECT_STREQ("a", r3.ReadShortString());
    EXPECT_FALSE(r3.Failed());
    EXPECT_EQ(0u, r3.Remaining());
}

TEST_F(ModelFileTest, ReadsEveryRecordOfTheModelFile) {
    PutModel(modelgen::WriteModel(TwoJointModel()));
    PutMesh("body", modelgen::WriteMesh(BodyMesh()));  // "blade" and "ghost" have no file
    Model model(3);
    // Create succeeds even though the mesh "blade" and the animation files are missing. Those
    // failures are recorded on the mesh or animation record, and the model stays usable.
    std::string log = Console([&] { EXPECT_TRUE(model.Create(kPath.c_str())); });
    EXPECT_NE(std::string::npos, log.find("CreateModel[3] Suc"));
    EXPECT_NE(std::string::npos, log.find("Model[3] Load Mesh[model/t/m.blade.mesh] Failed"));
    EXPECT_EQ(Model::STATE_LOADED, model.m_nLoadState);
    EXPECT_EQ(1, model.m_nVersion);

    ASSERT_EQ(2u, model.m_vecTextures.size());
    EXPECT_EQ("figure/skin.png", model.m_vecTextures[0]->m_strPath);
    EXPECT_EQ(0u, model.m_vecTextures[0]->m_nTexture);
    EXPECT_EQ((std::vector<int>{0, 2}), model.m_vecTextures[0]->m_vecMaterials);
    EXPECT_EQ((std::vector<int>{1}), model.m_vecTextures[1]->m_vecMaterials);
    EXPECT_EQ(model.m_vecTextures[1], model.GetShadeTextureByName("fx"));
    EXPECT_EQ(nullptr, model.GetShadeTextureByName("none"));

    ASSERT_EQ(3u, model.m_vecMaterials.size());
    const vx::model::tagShadeMaterial& a = *model.m_vecMaterials[0];
    EXPECT_EQ("skin", a.m_strTextureName);
    EXPECT_EQ(0.5f, a.m_fValues[0]);
    EXPECT_EQ(-2.0f, a.m_fValues[3]);
    EXPECT_EQ(2u, a.m_nBlendMode);
    EXPECT_EQ(1u, a.m_nBillboardType);
    EXPECT_EQ(1u, a.m_bTwoSided);
    EXPECT_EQ(77u, a.m_nValue);
    EXPECT_EQ(1u, a.m_bDoubleColor);
    EXPECT_EQ(nullptr, a.m_pTriangleHead);
    EXPECT_EQ(2, model.GetMaterialIndexByName("mat_c"));
    EXPECT_EQ(-1, model.GetMaterialIndexByName("nosuch"));

    ASSERT_EQ(2u, model.m_vecJoints.size());
    EXPECT_EQ(1, model.GetJointIndexByName("hand"));
    // There are two joints, so index 2 is the first one past the end and must give null.
    EXPECT_EQ(nullptr, model.GetAnimJoint(2));
    ASSERT_NE(nullptr, model.m_pPoseMatrices);
    ASSERT_NE(nullptr, model.m_pWorldMatrices);
    // An element that is 1 shows that the matrices were set to a defined start and not left as raw
    // memory.
    EXPECT_EQ(1.0f, model.m_pWorldMatrices[1].mat[15]);

    // Elements resolve their names; unknown names give −1.
    ASSERT_EQ(1u, model.m_vecGroups.size());
    const auto& elements = model.m_vecGroups[0].m_vecSubSets[0].m_vecLevels[0].m_vecElements;
    ASSERT_EQ(3u, elements.size());
    EXPECT_EQ(2, elements[0].m_nMaterialIndex);
    EXPECT_EQ(-1, elements[1].m_nMaterialIndex);
    // Mesh and material are looked up independently: the unknown material of "blade" does not cost
    // the element its mesh index.
    EXPECT_EQ(1, elements[1].m_nMeshIndex);
    EXPECT_EQ(-1, elements[2].m_nMeshIndex);
    EXPECT_EQ(0, elements[0].m_nFlag);

    // Duplicate id and duplicate name are dropped, yet every file index has
    // its record.
    EXPECT_EQ(2u, model.m_mapAnimDescByName.size());
    // The first entry with an id wins, so id 7 stays "walk" and the later "again" is dropped.
    ASSERT_NE(nullptr, model.FindAnimDescByID(7));
    EXPECT_STREQ("walk", model.FindAnimDescByID(7)->m_szName);
    EXPECT_EQ(nullptr, model.FindAnimDescByID(9));
    EXPECT_EQ(nullptr, model.FindAnimDesc("again"));
    EXPECT_STREQ("idle", model.GetAnimDesc(0)->m_szName);
    EXPECT_STREQ("walk", model.GetAnimDesc(1)->m_szName);
    // Index 2 belonged to the dropped "again". The description is gone, but the joint animation
    // record for that index exists, as the loop below shows.
    EXPECT_EQ(nullptr, model.GetAnimDesc(2));
    EXPECT_EQ(800, model.FindAnimDesc("walk")->m_nLength);
    for (int16_t i = 0; i < 4; ++i) ASSERT_NE(nullptr, model.GetJointAnim(i)) << i;
    // No animation files: the described ones were tried and failed.
    EXPECT_EQ(vx::model::CJointAnim::STATE_FAILED, model.GetJointAnim(0)->m_nState);
    // Without a description no file is looked for, so the record stays untried, unlike index 0,
    // which was tried and failed.
    EXPECT_EQ(vx::model::CJointAnim::STATE_NOT_TRIED, model.GetJointAnim(2)->m_nState);

    ASSERT_EQ(2u, model.m_vecBoundingBoxes.size());
    const vx::math::BoundingBox& box = model.m_vecBoundingBoxes[0];
    // The corners (1, −1, 5) and (0, 2, 3) sort per axis into minimum (0, −1, 3) and maximum (1,
    // 2, 5).
    EXPECT_EQ(0.0f, box.m_vMin.x);
    EXPECT_EQ(-1.0f, box.m_vMin.y);
    EXPECT_EQ(3.0f, box.m_vMin.z);
    EXPECT_EQ(1.0f, box.m_vMax.x);
    EXPECT_EQ(2.0f, box.m_vMax.y);
    EXPECT_EQ(5.0f, box.m_vMax.z);
    const vx::math::BoundingBox& reversed = model.m_vecBoundingBoxes[1];
    EXPECT_EQ(-1.0f, reversed.m_vMin.y);
    EXPECT_EQ(1.0f, reversed.m_vMax.y);
    EXPECT_EQ(-1.0f, reversed.m_vMin.x);
    EXPECT_EQ(1.0f, reversed.m_vMax.z);

    EXPECT_EQ(0, model.GetAttachPoint(vx::model::ATTACHPOINT(0))->m_nJoint);
    EXPECT_EQ(1, model.GetAttachPoint(vx::model::ATTACHPOINT(13))->m_nJoint);
    EXPECT_EQ(-1, model.GetAttachPoint(vx::model::ATTACHPOINT(22))->m_nJoint);
    // Attach points run from 0 to 22. One that exists but is not set gives a record with joint −1,
    // while a number past the range gives null, so callers have to tell the two apart.
    EXPECT_EQ(nullptr, model.GetAttachPoint(vx::model::ATTACHPOINT(23)));

    // Meshes of the shown level only; a missing file is marked failed.
    EXPECT_EQ(Mesh::STATE_LOADED, model.m_vecMeshes[0]->m_nLoadState);
    EXPECT_EQ(Mesh::STATE_FAILED, model.m_vecMeshes[1]->m_nLoadState);
    // The mesh now carries the name stored in its own file, not the "body" by which the model
    // refers to it. Lookups after loading should not count on the model's name being here.
    EXPECT_EQ("body_in_file", model.m_vecMeshes[0]->m_strName);
    EXPECT_EQ(4242, model.m_vecMeshes[0]->m_nValue);
}

TEST_F(ModelFileTest, MissingAndWrongVersionFail) {
    Model missing(4);
    std::string log = Console([&] { EXPECT_FALSE(missing.CreateFromBIN(kPath.c_str())); });
    // CreateFromBIN is silent about a missing file; the failure line and the failed state come
    // from Create, which is called next on the same object.
    EXPECT_EQ(std::string::npos, log.find("Model["));
    log = Console([&] { EXPECT_FALSE(missing.Create(kPath.c_str())); });
    EXPECT_NE(std::string::npos, log.find("CreateModel[4] Failed"));
    EXPECT_EQ(Model::STATE_FAILED, missing.m_nLoadState);

    modelgen::ModelDesc d = TwoJointModel();
    d.version = 2;
    PutModel(modelgen::WriteModel(d));
    Model wrong(5);
    log = Console([&] { EXPECT_FALSE(wrong.CreateFromBIN(kPath.c_str())); });
    // The search text has to match the console line letter for letter, spelling included.
    EXPECT_NE(std::string::npos, log.find("Model[model/t/m] version erro!"));
    // The version is checked before any record is taken over, so a refused file leaves the lists
    // empty.
    EXPECT_TRUE(wrong.m_vecTextures.empty());
}

TEST_F(ModelFileTest, MeshMovesVerticesIntoTheirJointsSpace) {
    modelgen::ModelDesc d = TwoJointModel();
    // Only the "body" element is kept, so no missing mesh files mix into the result.
    d.groups[0].subsets[0].levels[0].elements.resize(1);
    PutModel(modelgen::WriteModel(d));
    modelgen::MeshDesc m = BodyMesh();
    // Vertex 0: heavier second weight, so bound to the hand alone. Its normal
    // (0, 1, 0) becomes the hand's x axis.
    m.vertices[0].joint0 = 0;
    // 10 against 200: the loader keeps the heavier joint alone. It moves to the first slot with
    // weight 1, and the second slot is cleared to joint 0 and weight 0.
    m.vertices[0].weight0 = 10;
    m.vertices[0].joint1 = 1;
    m.vertices[0].weight1 = 200;
    m.vertices[0].normal[0] = -1;
    m.vertices[0].normal[1] = 1;
    m.vertices[0].normal[2] = -1;
    // Vertex 2 names a joint the model lacks.
    m.vertices[2].joint0 = 7;
    m.vertices[2].joint1 = 7;
    PutMesh("body", modelgen::WriteMesh(m));
    Model model(1);
    ASSERT_TRUE(model.Create(kPath.c_str()));
    const Mesh& mesh = *model.m_vecMeshes[0];
    ASSERT_EQ(Mesh::STATE_LOADED, mesh.m_nLoadState);
    const vx::model::tagGeometrySet& set = mesh.m_sets[0];
    ASSERT_EQ(3u, set.m_nVertexCount);
    EXPECT_TRUE(mesh.m_bVertexRead);
    EXPECT_EQ(3u, mesh.m_nMaxVertexCount);
    EXPECT_EQ(1.0f, set.m_fValue);

    const vx::model::tagMeshVertex& v0 = set.m_pVertices[0];
    EXPECT_EQ(1, v0.joint0);
    EXPECT_EQ(0, v0.joint1);
    EXPECT_EQ(1.0f, v0.weight0);
    EXPECT_EQ(0.0f, v0.weight1);
    // Model (1, 3, 3) = (1, 2, 3) + the hand's x axis (0, 1, 0).
    EXPECT_NEAR(1.0f, v0.x, 1e-5f);
    EXPECT_NEAR(0.0f, v0.y, 1e-5f);
    EXPECT_NEAR(0.0f, v0.z, 1e-5f);
    // The normal is turned but not moved: (−1, 1, −1) against the axes (0, 1, 0), (−1, 0, 0) and
    // (0, 0, 1) gives 1, 1 and −1. Its length stays the square root of 3.
    EXPECT_NEAR(1.0f, v0.nx, 1e-5f);
    EXPECT_NEAR(1.0f, v0.ny, 1e-5f);  // the x = −1 byte maps to +y; not renormalised
    EXPECT_NEAR(-1.0f, v0.nz, 1e-5f);
    // Vertex 1 stays on the root (identity bind): as read.
    EXPECT_EQ(-2.0f, set.m_pVertices[1].x);
    EXPECT_EQ(0.5f, set.m_pVertices[1].y);
    // Vertex 2's joint names nothing: its data stay as read.
    EXPECT_EQ(7, set.m_pVertices[2].joint0);
    EXPECT_EQ(0.0f, set.m_pVertices[2].x);
    EXPECT_EQ(8.0f, set.m_pVertices[2].z);
    EXPECT_NEAR(1.0f, set.m_pVertices[2].ny, 1e-5f);

    ASSERT_EQ(3u, set.m_nColorCount);
    EXPECT_EQ(0x55667788u, set.m_pColors[1]);
    ASSERT_EQ(5u, set.m_nCornerCount);
    EXPECT_EQ(-1.0f, set.m_pCorners[0].u);
    EXPECT_EQ(1.0f, set.m_pCorners[0].v);
    // Corner → vertex: the last face listing a corner decides; corner 3 is
    // listed by none and belongs to vertex 0.
    const uint16_t expectVertex[5] = {0, 0, 1, 0, 2};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(expectVertex[i], set.m_pCorners[i].vertex) << i;
    ASSERT_EQ(2u, set.m_nFaceCount);
    ASSERT_EQ(6u, mesh.m_nIndexCount);
    // The index array holds corner numbers, not vertex numbers: 0, 1, 2 from the first face and 4,
    // 2, 1 from the second. The reversed array swaps the last two of each triangle, which turns
    // its winding round.
    const uint16_t file[6] = {0, 1, 2, 4, 2, 1};
    const uint16_t reversed[6] = {0, 2, 1, 4, 1, 2};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(file[i], mesh.m_pIndices[i]) << i;
        EXPECT_EQ(reversed[i], mesh.m_pIndicesReversed[i]) << i;
    }
}

TEST_F(ModelFileTest, ModelWithoutJointsKeepsPositionsAndHasNoPoseArrays) {
    modelgen::ModelDesc d = TwoJointModel();
    d.joints.clear();
    // With joints present, an attach point past the last one makes the file damaged. Here the same
    // kind of value must be let through.
    d.attach[13] = 40;  // never resolved without joints
    d.groups[0].subsets[0].levels[0].elements.resize(1);
    PutModel(modelgen::WriteModel(d));
    modelgen::MeshDesc m = BodyMesh();
    m.vertices[0].joint0 = 9;  // no joints: the index is not used
    PutMesh("body", modelgen::WriteMesh(m));
    Model model(1);
    ASSERT_TRUE(model.Create(kPath.c_str()));
    EXPECT_EQ(nullptr, model.m_pPoseMatrices);
    EXPECT_EQ(nullptr, model.m_pWorldMatrices);
    // With no joint space to move into, the position stays in model space exactly as written.
    const vx::model::tagMeshVertex& v = model.m_vecMeshes[0]->m_sets[0].m_pVertices[0];
    EXPECT_EQ(1.0f, v.x);
    EXPECT_EQ(3.0f, v.y);
    EXPECT_EQ(3.0f, v.z);
    // Animation records exist, but no joint means no file is tried.
    EXPECT_EQ(vx::model::CJointAnim::STATE_FAILED, model.GetJointAnim(0)->m_nState);
}

TEST_F(ModelFileTest, GroupsPastThirtyTwoAreReadAndDropped) {
    modelgen::ModelDesc d = TwoJointModel();
    // One group more than the 32 that are kept. The copies are all alike, so only the changed last
    // one could be mistaken for something else.
    d.groups.resize(33, d.groups[0]);
    d.groups[32].name = "extra";
    // The long name makes the dropped group a different size from the others. It must really be
    // parsed to find where the next record starts; skipping by a fixed size would go astray.
    d.groups[32].subsets[0].levels[0].elements[0].mesh = std::string(300, 'x');
    PutModel(modelgen::WriteModel(d));
    Model model(1);
    ASSERT_TRUE(model.Create(kPath.c_str()));
    EXPECT_EQ(32u, model.m_vecGroups.size());
    // Index 31 is the last group kept. It still has its own name, so the extra group was not
    // written over it.
    EXPECT_EQ("g0", model.m_vecGroups[31].m_strName);
    // What follows the dropped group is still read.
    EXPECT_EQ(2u, model.m_mapAnimDescByName.size());
    EXPECT_EQ(2u, model.m_vecBoundingBoxes.size());
    EXPECT_EQ(1, model.GetAttachPoint(vx::model::ATTACHPOINT(13))->m_nJoint);
}

TEST_F(ModelFileTest, MeshesAreReadOnceAndOnlyForShownLevels) {
    modelgen::ModelDesc d = TwoJointModel();
    modelgen::ElementDesc blade;
    blade.mesh = "blade";
    blade.material = "mat_a";
    // Two elements of the shown level share "blade", whose file is missing;
    // "body" is used only by subset 1, not shown at load.
    d.groups[0].subsets[0].levels[0].elements = {blade, blade};
    d.groups[0].subsets[1].levels[0].elements[0].mesh = "body";
    PutModel(modelgen::WriteModel(d));
    PutMesh("body", modelgen::WriteMesh(BodyMesh()));
    Model model(8);
    std::string log = Console([&] { ASSERT_TRUE(model.Create(kPath.c_str())); });
    size_t first = log.find("Load Mesh[model/t/m.blade.mesh] Failed");
    ASSERT_NE(std::string::npos, first);
    // Searching again from just past the first hit shows that the line appears once, though two
    // elements use the mesh.
    EXPECT_EQ(std::string::npos, log.find("Load Mesh[model/t/m.blade.mesh] Failed", first + 1));
    EXPECT_EQ(Mesh::STATE_NOT_LOADED, model.m_vecMeshes[0]->m_nLoadState);

    // The file appears later: a failed mesh is not tried again.
    PutMesh("blade", modelgen::WriteMesh(BodyMesh()));
    log = Console([&] { model.LoadCurGroupMesh(); });
    // An empty log means that no second attempt was made, so a failed mesh costs nothing on later
    // calls. The price is that a file arriving later is not picked up by this model.
    EXPECT_EQ("", log);
    EXPECT_EQ(Mesh::STATE_FAILED, model.m_vecMeshes[1]->m_nLoadState);

    // A newly shown level reads its meshes; a selection that does not exist
    // reads nothing.
    model.m_groupShow[0].m_nSubSet = 5;
    model.LoadCurGroupMesh();
    EXPECT_EQ(Mesh::STATE_NOT_LOADED, model.m_vecMeshes[0]->m_nLoadState);
    // Changing the selection reads nothing by itself; the mesh is fetched by the LoadCurGroupMesh
    // call that follows.
    model.m_groupShow[0].m_nSubSet = 1;
    model.LoadCurGroupMesh();
    EXPECT_EQ(Mesh::STATE_LOADED, model.m_vecMeshes[0]->m_nLoadState);
}

TEST_F(ModelFileTest, EffectBlocksAreReadIntoTheirLists) {
    modelgen::ModelDesc d = TwoJointModel();
    modelgen::ColorFx c;
    c.name = "glow";
    c.keys = {{0, 0xFF000000u}, {100, 0xFFFFFFFFu}};
    // The block is listed twice so that the element can point to index 1, which is valid only if
    // the second block was also read and kept.
    d.colorFx = {c, c};
    modelgen::TexcoordFx t;
    t.name = "flow";
    t.keys = {{0, 0, 0, 1, 1}};
    d.texcoordFx = {t};
    modelgen::ParticleFx p;
    p.name = "sparks";
    p.joint = 1;
    p.rate = 9.5f;
    d.particleFx = {p};
    d.linkFx = {modelgen::LinkFx{"chain", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}};
    modelgen::RibbonFx r;
    r.name = "trail";
    r.joint = 1;
    r.material = 2;
    r.secondOffset = 1.5f;
    d.ribbonFx = {r};
    d.materialAnimFx = {{100, 0, 2}};
    // A reference into the description, so the indices must be set before WriteModel turns it into
    // bytes.
    auto& e = d.groups[0].subsets[0].levels[0].elements[0];
    e.colorFx = 1;
    e.texcoordFx = 0;
    e.particleFx = 0;
    e.materialAnim = 0;
    PutModel(modelgen::WriteModel(d));
    Model model(1);
    ASSERT_TRUE(model.Create(kPath.c_str()));
    ASSERT_EQ(2u, model.m_vecFxColor.size());
    EXPECT_EQ("glow", model.m_vecFxColor[1]->m_strName);
    ASSERT_EQ(1u, model.m_vecFxTexcoord.size());
    ASSERT_EQ(1u, model.m_vecFxParticle.size());
    EXPECT_EQ(9.5f, model.m_vecFxParticle[0]->m_param.m_fRate);
    // The emitter receives the version of the model it was read from.
    EXPECT_EQ(1, model.m_vecFxParticle[0]->m_nModelVersion);
    ASSERT_EQ(1u, model.m_vecFxLink.size());
    // The last of the twelve values; it is right only when the whole row was read in order.
    EXPECT_EQ(12u, model.m_vecFxLink[0]->m_values[11]);
    ASSERT_EQ(1u, model.m_vecFxRibbon.size());
    EXPECT_EQ(1.5f, model.m_vecFxRibbon[0]->m_fSecondOffset);
    ASSERT_EQ(1u, model.m_vecFxMaterialAnim.size());
    EXPECT_EQ(2u, model.m_vecFxMaterialAnim[0]->m_nLastMaterial);
    const auto& el = model.m_vecGroups[0].m_vecSubSets[0].m_vecLevels[0].m_vecElements[0];
    EXPECT_EQ(1, el.m_nColorFx);
    EXPECT_EQ(0, el.m_nMaterialAnim);
}

TEST_F(ModelFileTest, SampleModelsLoadWithMeshesAndAnimations) {
    // The sample files go into the fixture's own temporary folder, so the test does not depend on
    // files installed elsewhere.
    ASSERT_TRUE(modelgen::WriteSampleModels(m_dir.path()));
    for (const std::string& f : modelgen::SampleModelFiles()) EXPECT_TRUE(m_dir.exists(f)) << f;
    struct Sample {
        const char* path;
        size_t joints;
        size_t anims;
        float headY;  // the head point's height: the body's top
    };
    // The knight is a player figure: a second hand and a tool hand; every
    // figure has a head joint, where name plates stand.
    const Sample samples[] = {{"model/fallback/cube", 0, 0, 0.0f},
                              {"model/figure/knight", 5, 19, 1.6f},
                              {"model/figure/golem", 3, 19, 1.4f},
                              {"model/figure/imp", 3, 19, 0.9f}};
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.path);
        Model model(1);
        ASSERT_TRUE(model.Create(s.path));
        EXPECT_EQ(s.joints, model.m_vecJoints.size());
        EXPECT_EQ(s.anims, model.m_mapAnimDescByName.size());
        EXPECT_EQ(2u, model.m_vecBoundingBoxes.size());
        // Meshes of the other subsets (a player figure's shoulders and clothes) load when shown.
        for (uint32_t subset = 1; subset < 3; ++subset) {
            // Selecting comes first and loading second. Meshes read in an earlier round stay
            // loaded when the next subset is selected, which is why the loop below can expect all
            // of them to be loaded at once.
            model.ShowGroup(true, subset, 0);
            model.LoadCurGroupMesh();
        }
        for (const Mesh* m : model.m_vecMeshes) {
            EXPECT_EQ(Mesh::STATE_LOADED, m->m_nLoadState) << m->m_strName;
            // Each sample mesh is a box: eight corner points and six sides of two triangles, which
            // makes twelve faces.
            EXPECT_EQ(8u, m->m_sets[0].m_nVertexCount);
            EXPECT_EQ(12u, m->m_sets[0].m_nFaceCount);
        }
        for (const auto& kv : model.m_mapJointAnim) EXPECT_EQ(vx::model::CJointAnim::STATE_LOADED, kv.second->m_nState);
        // The cube has no joints, so GetAnimJoint(1) would have nothing to return and the pose
        // checks are limited to the figures.
        if (s.joints) {
            EXPECT_EQ(1u, model.m_vecFxColor.size());
            EXPECT_EQ(1u, model.m_vecFxParticle.size());
            EXPECT_EQ(1u, model.m_vecFxRibbon.size());
            kmMat4 out;
            EXPECT_EQ(1, model.GetAnimJoint(1)->Calculate(1, 300, out));
            // Standing (animation 0), the head point is on the body's top, not on the ground.
            const Model::tagAttachPoint* pHead = model.GetAttachPoint(static_cast<vx::model::ATTACHPOINT>(0));
            ASSERT_NE(nullptr, pHead);
            // Joint −1 marks an unset point. Cast to unsigned below it would become a huge index,
            // so the test stops here first.
            ASSERT_GE(pHead->m_nJoint, 0);
            ASSERT_EQ(1, model.GetAnimJoint(static_cast<uint32_t>(pHead->m_nJoint))->Calculate(0, 0, out));
            // Element 13 is the y part of the matrix's position, in the same layout as the bind
            // matrix of "hand" above.
            EXPECT_NEAR(s.headY, out.mat[13], 0.05f);
        }
    }
}

// ---- Damaged files ----

struct Damage {
    const char* name;
    const char* field;  // layout key of the value to overwrite
    int bytes;          // 2 or 4
    uint32_t value;
};

// Writes the low byte first, as the file stores numbers: 30000, or 0x7530, becomes 0x30, 0x75.
// Access through at() throws if an offset lies past the end, so a wrong offset cannot silently
// damage the test's own memory.
void Patch(modelgen::Bytes& b, size_t at, int bytes, uint32_t value) {
    for (int i = 0; i < bytes; ++i) b.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

TEST_F(ModelFileTest, DamagedModelFilesFailCleanly) {
    modelgen::ModelDesc d = TwoJointModel();
    modelgen::ParticleFx p;
    p.joint = 1;
    d.particleFx = {p};
    modelgen::RibbonFx r;
    r.joint = 1;
    d.ribbonFx = {r};
    d.materialAnimFx = {{100, 0, 2}};
    d.colorFx = {modelgen::ColorFx{"c", 0, {{0, 1}}}};
    modelgen::Layout layout;
    // The layout records where each named field landed in the bytes, so the table below can aim at
    // a field without fixed offsets that would shift with the description.
    const modelgen::Bytes good = modelgen::WriteModel(d, &layout);
    PutModel(good);
    {
        // The undamaged file must load first. Otherwise the failures below could come from the
        // description and not from the damage.
        Model ok(1);
        ASSERT_TRUE(ok.CreateFromBIN(kPath.c_str()));
    }

    // Most rows raise a count above what the data can hold, some only slightly: the file has two
    // boxes and the row claims three. The attach row names joint 2 where only 0 and 1 exist.
    const Damage table[] = {
        {"lying texture count", "textures", 2, 30000},
        {"lying material count", "materials", 2, 5000},
        {"lying mesh count", "meshes", 2, 60000},
        {"lying joint count", "joints", 2, 65535},
        {"lying joint animation count", "joint1.animations", 2, 32000},
        {"lying colour effect count", "colorFx", 2, 1000},
        {"lying emitter count", "particleFx", 2, 12},
        {"more than sixteen emitters", "particleFx", 2, 17},
        {"lying ribbon count", "ribbonFx", 2, 900},
        {"lying group count", "groups", 2, 32767},
        {"lying subset count", "group0.subsets", 2, 65535},
        {"lying level count", "group0.subset0.levels", 2, 20000},
        {"lying element count", "group0.subset0.level0.elements", 2, 30000},
        {"lying animation count", "animations", 2, 32000},
        {"lying box count", "boxes", 2, 3},
        {"attach point past the joints", "attach", 2, 2},
        {"mesh name longer than its field", "element0.mesh", 2, 0x7FFF},
    };
    for (const Damage& c : table) {
        SCOPED_TRACE(c.name);
        modelgen::Bytes bad = good;
        // The operator[] used next would add an unknown key with offset 0 and patch the start of
        // the file. Checking first turns a misspelt field name into a clear failure.
        ASSERT_TRUE(layout.count(c.field)) << c.field;
        Patch(bad, layout[c.field], c.bytes, c.value);
        PutModel(bad);
        Model model(6);
        std::string log = Console([&] { EXPECT_FALSE(model.CreateFromBIN(kPath.c_str())); });
        EXPECT_NE(std::string::npos, log.find("Model[model/t/m] damaged at")) << log;
        // Whatever was read before the damage must be released again, so a failed model does not
        // look half loaded to code that only checks its lists.
        EXPECT_TRUE(model.m_vecMaterials.empty());
        EXPECT_TRUE(model.m_vecJoints.empty());
        EXPECT_EQ(nullptr, model.m_pPoseMatrices);
    }

    // Effect blocks whose indices point outside the model (material
    // animations are checked per frame, see the model drawing tests).
    struct FxCase {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*apply)(modelgen::ModelDesc&);
    };
    const FxCase fx[] = {
        {"ribbon joint", [](modelgen::ModelDesc& m) { m.ribbonFx[0].joint = 2; }},
        {"joint emitter joint", [](modelgen::ModelDesc& m) { m.particleFx[0].joint = 5; }},
        {"animation name over 63 bytes", [](modelgen::ModelDesc& m) { m.animations[0].name = std::string(64, 'a'); }},
        {"texture path over 511 bytes", [](modelgen::ModelDesc& m) { m.textures[0].path = std::string(512, 'p'); }},
    };
    for (const FxCase& c : fx) {
        SCOPED_TRACE(c.name);
        // Each case changes its own copy. Working on d directly would let the first fault hide
        // whether the later ones are noticed.
        modelgen::ModelDesc m = d;
        c.apply(m);
        PutModel(modelgen::WriteModel(m));
        Model model(6);
        std::string log = Console([&] { EXPECT_FALSE(model.CreateFromBIN(kPath.c_str())); });
        EXPECT_NE(std::string::npos, log.find("damaged at")) << log;
    }
    // The longest names that fit are read in full.
    {
        modelgen::ModelDesc m = d;
        // 63 and 511 bytes are the largest sizes accepted; the cases above use one byte more.
        // Together they pin the limits from both sides.
        m.animations[0].name = std::string(63, 'a');
        m.textures[0].path = std::string(511, 'p');
        PutModel(modelgen::WriteModel(m));
        Model model(6);
        ASSERT_TRUE(model.CreateFromBIN(kPath.c_str()));
        EXPECT_NE(nullptr, model.FindAnimDesc(std::string(63, 'a').c_str()));
        EXPECT_EQ(511u, model.m_vecTextures[0]->m_strPath.size());
    }

    // Every truncation of the file fails without reading past its end.
    for (size_t n = 1; n < good.size(); ++n) {
        PutModel(modelgen::Bytes(good.begin(), good.begin() + n));
        Model model(6);
        ASSERT_FALSE(model.CreateFromBIN(kPath.c_str())) << n;
    }
}

TEST_F(ModelFileTest, DamagedMeshFilesAreMarkedFailed) {
    modelgen::ModelDesc d = TwoJointModel();
    d.groups[0].subsets[0].levels[0].elements.resize(1);
    PutModel(modelgen::WriteModel(d));
    modelgen::Layout layout;
    const modelgen::Bytes good = modelgen::WriteMesh(BodyMesh(), &layout);

    // Stores the mesh, loads a new model around it and reports the mesh's state, with a flag that
    // is true when neither vertices nor indices are held. The model dies on return, so plain
    // values are handed back, not a reference to the mesh. Create itself must succeed even with a
    // damaged mesh.
    auto load = [&](const modelgen::Bytes& mesh, std::string* log) {
        PutMesh("body", mesh);
        Model model(2);
        *log = Console([&] { EXPECT_TRUE(model.Create(kPath.c_str())); });
        const Mesh& m = *model.m_vecMeshes[0];
        return std::make_pair(m.m_nLoadState, m.m_sets[0].m_pVertices == nullptr && m.m_pIndices == nullptr);
    };
    std::string log;
    // Proves that the unpatched mesh loads, so each failure below can be put down to its patch.
    EXPECT_EQ(Mesh::STATE_LOADED, load(good, &log).first);

    // Index rows use the first number out of range: vertex 3 of three, corner 5 of five. The count
    // of 0xFFFFFFFF would overflow if it were multiplied by the vertex size in 32 bits, so it must
    // be refused beforehand.
    const Damage table[] = {
        {"lying vertex count", "vertices", 4, 5000},
        {"vertex count past the scratch limit", "vertices", 4, 0xFFFFFFFFu},
        {"lying colour count", "colors", 4, 0x40000000u},
        {"lying corner count", "corners", 4, 0x7FFFFFFFu},
        {"lying face count", "faces", 4, 3},
        {"face vertex past the vertices", "face1", 2, 3},
        {"face corner past the corners", "face0", 4, 0x00050000u},
        {"name longer than its field", "name", 2, 600},
    };
    for (const Damage& c : table) {
        SCOPED_TRACE(c.name);
        modelgen::Bytes bad = good;
        // Uses at(), which throws on a field the layout does not know, so no row can patch the
        // wrong place.
        size_t at = layout.at(c.field);
        // "face0" with 4 bytes patches the third vertex and the first corner.
        Patch(bad, c.bytes == 4 && std::string(c.field) == "face0" ? at + 4 : at, c.bytes, c.value);
        auto result = load(bad, &log);
        EXPECT_EQ(Mesh::STATE_FAILED, result.first);
        // A failed mesh keeps no arrays, so drawing code cannot pick up data that was only partly
        // checked.
        EXPECT_TRUE(result.second);
        EXPECT_NE(std::string::npos, log.find("Mesh[model/t/m.body.mesh] damaged at")) << log;
        // Two lines are expected: the mesh reader says where the damage is, and the model then
        // reports which mesh could not be loaded.
        EXPECT_NE(std::string::npos, log.find("Load Mesh[model/t/m.body.mesh] Failed"));
    }

    // 12,001 vertices, all present, still over the scratch limit.
    modelgen::MeshDesc big = BodyMesh();
    // The added vertices are copies of an existing one and the faces stay as they were, so the
    // count is the only thing that can be refused.
    big.vertices.resize(12001, big.vertices[1]);
    EXPECT_EQ(Mesh::STATE_FAILED, load(modelgen::WriteMesh(big), &log).first);
    EXPECT_NE(std::string::npos, log.find("scratch limit"));
    // 12000 is the largest count that fits, so this pair of loads fixes the limit exactly.
    big.vertices.resize(12000);
    EXPECT_EQ(Mesh::STATE_LOADED, load(modelgen::WriteMesh(big), &log).first);

    // Starts at one byte, so the empty file is not among these cases. Each round writes over the
    // same mesh file and builds a new model, since a model that has marked a mesh as failed would
    // not read it again.
    for (size_t n = 1; n < good.size(); ++n) {
        auto result = load(modelgen::Bytes(good.begin(), good.begin() + n), &log);
        EXPECT_EQ(Mesh::STATE_FAILED, result.first) << n;
        EXPECT_TRUE(result.second) << n;
    }
}

}  // namespace
