// Model instance: the per-frame calculation of a model written with the model
// writer and read through the manager and the real file layer. The triangle
// groups it hangs on the materials are checked against positions, colours,
// texture coordinates and indices computed here from the fixture's numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "ModelWriter.h"
#include "ResourceRootTest.h"
#include "platform/CCClock.h"
#include "vxMath/vxMath.h"
#include "vxModel/vxJoint.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelEffect.h"
#include "vxModel/vxModelInstance.h"
#include "vxModel/vxModelManager.h"
#include "vxModel/vxParticleEmitter.h"
#include "vxTime.h"

namespace {

using vx::model::Manager;
using vx::model::Model;
using vx::model::tagAnimInfo;
using vx::model::tagShadeMaterial;
using vx::model::tagTriangleGroup;

// Quad (x0, y0)-(x1, y1) in the plane z = 0, counter-clockwise, on one joint;
// corner i belongs to vertex i with (u, v) = (0, 0), (1, 0), (1, 1), (0, 1).
modelgen::MeshDesc Quad(const std::string& name, float x0, float y0, float x1, float y1, uint16_t joint,
                        uint32_t rgba) {
    modelgen::MeshDesc m;
    m.name = name;
    const float xy[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        modelgen::VertexDesc v;
        v.pos[0] = xy[i][0];
        v.pos[1] = xy[i][1];
        v.normal[0] = 0;
        v.normal[1] = 0;
        v.normal[2] = -1;
        v.joint0 = joint;
        v.joint1 = joint;
        m.vertices.push_back(v);
        m.colors.push_back(rgba);
        m.corners.push_back({uv[i][0], uv[i][1]});
    }
    // Both triples of a face, vertices and corners, are equal, so a group built from the quad has
    // 4 vertices and the indices 0 1 2, 0 2 3 that the winding test compares.
    m.faces.push_back({{0, 1, 2}, {0, 1, 2}});
    m.faces.push_back({{0, 2, 3}, {0, 2, 3}});
    return m;
}

modelgen::KeyDesc KeyAt(float x) {
    modelgen::KeyDesc k;
    k.pos[0] = x;
    return k;
}

// Joints "root" (bind identity) and "arm" (bind moved to x = 1); animation
// "a" (file 0) holds root at x = 0, "b" (file 1) at x = 4, arm at x = 1 in both.
// Materials mat0..mat4. Groups:
//   g0 subset 0: body (mat0, colour effect 0, texture-coordinate effect 0), tip (mat1)
//   g0 subset 1: extra (mat0), lost (mat0, mesh file missing)
//   g1: body through material animation 0 (mat2..mat4, 100 ms each)
//   g2: body with vertex emitter 0 (hidden unless a test shows it)
modelgen::ModelDesc InstanceModel() {
    modelgen::ModelDesc d;
    for (int i = 0; i < 5; ++i) {
        modelgen::MaterialDesc m;
        m.name = "mat" + std::to_string(i);
        m.texture = "tex";
        d.materials.push_back(m);
    }
    d.meshes = {"body", "tip", "extra", "lost"};
    modelgen::JointDesc root;
    root.name = "root";
    root.animations = {"a", "b"};
    modelgen::JointDesc arm;
    arm.name = "arm";
    // Element 12 is the x translation. A tip vertex at model x = 1 sits at 0 in the arm's space,
    // and the animated arm at x = 1 puts it back at 1; without a sampled pose it stays at 0.
    arm.bind[12] = 1.0f;
    arm.animations = root.animations;
    d.joints = {root, arm};

    modelgen::ColorFx color;
    color.name = "tint";
    color.timeSource = 1;
    // Both keys hold the same value, so whatever time the effect samples between them gives
    // 0x80FF0000 and the tests need not control its clock. The texture coordinate keys below work
    // the same way.
    color.keys = {{0, 0x80FF0000u}, {1000, 0x80FF0000u}};
    d.colorFx.push_back(color);
    modelgen::TexcoordFx tex;
    tex.name = "scroll";
    tex.timeSource = 1;
    // The key holds the offset (0.5, 0.25), then the scale (2, 3): corner (1, 1) ends at (2.5,
    // 3.25).
    tex.keys = {{0, 0.5f, 0.25f, 2.0f, 3.0f}, {1000, 0.5f, 0.25f, 2.0f, 3.0f}};
    d.texcoordFx.push_back(tex);
    modelgen::ParticleFx spray;
    spray.name = "spray";
    spray.placement = 0;  // vertex emitter
    spray.mesh = 0;       // "body"
    spray.material = 0;
    spray.rate = 300.0f;
    spray.life = 1000;
    spray.windowStart = 0;
    spray.windowEnd = 100000;
    d.particleFx.push_back(spray);
    modelgen::MaterialAnimFx flip;
    flip.frameTime = 100;
    flip.firstMaterial = 2;
    flip.lastMaterial = 4;
    d.materialAnimFx.push_back(flip);

    modelgen::ElementDesc body;
    body.mesh = "body";
    body.material = "mat0";
    body.colorFx = 0;
    body.texcoordFx = 0;
    modelgen::ElementDesc tip;
    tip.mesh = "tip";
    tip.material = "mat1";
    modelgen::ElementDesc extra;
    extra.mesh = "extra";
    extra.material = "mat0";
    modelgen::ElementDesc lost;
    lost.mesh = "lost";
    lost.material = "mat0";
    modelgen::ElementDesc animated;
    animated.mesh = "body";
    animated.material = "mat0";
    animated.materialAnim = 0;
    modelgen::ElementDesc sprayed;
    sprayed.mesh = "body";
    sprayed.material = "mat0";
    sprayed.particleFx = 0;
    // Nesting is group, subset, level, elements. "extra" and "lost" share mat0 with the body but
    // sit in another subset, so while subset 0 is shown g0 gives mat0 the body alone.
    d.groups.push_back({"g0", {{"s0", {{"l0", {body, tip}}}}, {"s1", {{"l0", {extra, lost}}}}}});
    d.groups.push_back({"g1", {{"s0", {{"l0", {animated}}}}}});
    d.groups.push_back({"g2", {{"s0", {{"l0", {sprayed}}}}}});
    d.animations = {{"a", 1, 0, 1000}, {"b", 2, 1, 1000}};
    d.attach[0] = 0;
    d.attach[13] = 1;
    return d;
}

kmMat4 Translation(float x, float y, float z) {
    kmMat4 m;
    vx::math::MathMatrixTranslation(&m, x, y, z);
    return m;
}

kmMat4 Identity() {
    kmMat4 m;
    vx::math::MathMatrixIdentity(&m);
    return m;
}

// anim is an index into the model's animation list: 0 is "a", 1 is "b". With view and billboards
// at identity, vertices are moved by the world matrix and the pose alone.
tagAnimInfo Instance(const kmMat4& world, uint32_t anim = 0, uint32_t time = 0) {
    tagAnimInfo info;
    info.m_matWorld = world;
    info.m_matView = Identity();
    info.m_matBillboardY = Identity();
    info.m_matBillboardZ = Identity();
    info.m_nCurAnim = anim;
    info.m_nCurTime = time;
    return info;
}

// The groups of a material's list (a cycle fails the test instead of hanging).
std::vector<tagTriangleGroup*> Groups(const tagShadeMaterial* m) {
    std::vector<tagTriangleGroup*> out;
    for (tagTriangleGroup* g = m->m_pTriangleHead; g; g = g->m_pNext) {
        out.push_back(g);
        if (out.size() > 64) {
            ADD_FAILURE() << "material list does not end";
            break;
        }
    }
    return out;
}

::testing::AssertionResult Near(const kmVec3& actual, float x, float y, float z, float tol = 1e-4f) {
    // Compares per axis, not by distance. A NaN component makes its comparison false and so counts
    // as a failure.
    if (std::fabs(actual.x - x) <= tol && std::fabs(actual.y - y) <= tol && std::fabs(actual.z - z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not (" << x << ", " << y << ", " << z << ")";
}

// Tests change the loaded model in place (visibility, materials, effects) without undoing it; that
// works because TearDown destroys the manager and the next SetUp reads the files again. A drawn
// frame is NewFrame, then one Calculate per instance, then a look at the materials' lists.
class ModelInstanceTest : public ResourceRootTest {
protected:
    ModelInstanceTest() : ResourceRootTest("modelinstance") {}

    void SetUp() override {
        ResourceRootTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so this one has to
        // stop by itself.
        if (HasFatalFailure())
            return;

        Put("model/modellist.xml", "<modellist><model id=\"1\" path=\"t/inst\" name=\"inst\"/></modellist>");
        Put("model/t/inst", modelgen::WriteModel(InstanceModel()));
        Put("model/t/inst.body.mesh", modelgen::WriteMesh(Quad("body", 0, 0, 1, 1, 0, 0xFFFFFFFFu)));
        Put("model/t/inst.tip.mesh", modelgen::WriteMesh(Quad("tip", 1, 0, 2, 1, 1, 0xFF0000FFu)));
        Put("model/t/inst.extra.mesh", modelgen::WriteMesh(Quad("extra", 0, 0, 0.5f, 0.5f, 0, 0xFFFFFFFFu)));
        for (const char* anim : {"a", "b"}) {
            modelgen::AnimFileDesc f;
            // Tracks follow the joint order, root first and arm second. Root's key differs between
            // the files and the arm's does not, so going from "a" to "b" moves the body and leaves
            // the tip.
            f.tracks.push_back({anim, 0, {KeyAt(anim[0] == 'a' ? 0.0f : 4.0f)}});
            f.tracks.push_back({anim, 0, {KeyAt(1.0f)}});
            Put(std::string("model/t/inst.") + anim + ".anim", modelgen::WriteAnim(f));
        }

        m_manager = Manager::GetInstance();
        m_manager->Create();
        m_model = m_manager->GetModel(1);
        ASSERT_NE(nullptr, m_model);
        // GetModel can return model 0 for an id it cannot load, so the id is checked as well as
        // the pointer.
        ASSERT_EQ(1, m_model->m_nID);
        ASSERT_EQ(5u, m_model->m_vecMaterials.size());
        // Group 2 uses mat0 too; hiding it keeps its element out of the counts other tests make
        // there.
        m_model->ShowGroup(false, 2, 0, 0, 0);
    }
    void TearDown() override {
        if (m_manager)
            m_manager->Destroy();
        ResourceRootTest::TearDown();
    }

    // Empties the material lists and starts the group pool over. Without it a loop that expects
    // one group per case would find two in its second round.
    void NewFrame() {
        const kmMat4 id = Identity();
        m_manager->Update(id, id, 0);
    }
    tagShadeMaterial* Mat(int i) { return m_model->m_vecMaterials[static_cast<size_t>(i)]; }
    size_t GroupsOnAllMaterials() {
        size_t n = 0;
        for (int i = 0; i < 5; ++i) n += Groups(Mat(i)).size();
        return n;
    }

    Manager* m_manager = nullptr;
    Model* m_model = nullptr;
};

// Both instances share one loaded model, so groups built by the first call must keep their
// positions when the second runs: tip corner (1, 0) comes out at (11, 0) and at (1, 20).
TEST_F(ModelInstanceTest, EachInstanceAddsItsOwnGroupsPlacedByItsWorldMatrix) {
    NewFrame();
    tagAnimInfo a = Instance(Translation(10, 0, 0));
    tagAnimInfo b = Instance(Translation(0, 20, 0));
    m_model->Calculate(0, 0xFFFFFFFFu, a, 1);
    m_model->Calculate(0, 0xFFFFFFFFu, b, 2);
    EXPECT_TRUE(m_model->m_bDrawn);

    EXPECT_EQ(2u, Groups(Mat(0)).size()) << "body, once per instance";
    EXPECT_EQ(2u, Groups(Mat(2)).size()) << "body through the material animation, once per instance";
    const std::vector<tagTriangleGroup*> tips = Groups(Mat(1));
    ASSERT_EQ(2u, tips.size());
    const float tipX[4] = {1, 2, 2, 1}, tipY[4] = {0, 0, 1, 1};
    // Row i belongs to the i-th group of the list, because groups are appended in the order of the
    // Calculate calls.
    const float offset[2][2] = {{10, 0}, {0, 20}};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(4u, tips[i]->m_nVertexCount);
        ASSERT_EQ(6u, tips[i]->m_nIndexCount);
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(Near(tips[i]->m_pPositions[c], tipX[c] + offset[i][0], tipY[c] + offset[i][1], 0))
                << "instance " << i << " corner " << c;
    }
}

// A quarter into the blend root is at 0 + (4 - 0) * 100 / 400 = 1, so body corner 2, at x = 1 in
// the mesh, lands at 2. The tip stays at 1 in both animations, since the arm does not take over
// root's shift. A blend of zero length counts as finished and gives b's 4 instead of dividing by
// zero.
TEST_F(ModelInstanceTest, PoseFollowsTheAnimationAndBlendsFromThePreviousOne) {
    struct Case {
        const char* what;
        uint32_t anim, pre, blending, elapse, blendTime;
        float bodyX, tipX;
    };
    const Case cases[] = {
        {"animation a", 0, 0, 0, 0, 0, 0, 1},
        {"animation b", 1, 0, 0, 0, 0, 4, 1},
        {"a quarter into the blend", 1, 0, 1, 100, 400, 1, 1},
        {"blend complete", 1, 0, 1, 400, 400, 4, 1},
        {"blend of zero length", 1, 0, 1, 100, 0, 4, 1},
        // Nothing to sample: the joint-space vertices are placed by the world matrix alone.
        {"no such animation", 7, 0, 0, 0, 0, 0, 0},
        {"blend from no such animation", 1, 7, 1, 100, 400, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewFrame();
        tagAnimInfo info = Instance(Identity(), c.anim);
        info.m_nPreAnim = c.pre;
        info.m_bBlending = c.blending;
        info.m_nBlendElapse = c.elapse;
        info.m_nBlendTime = c.blendTime;
        m_model->Calculate(0, 0xFFFFFFFFu, info, 1);
        const std::vector<tagTriangleGroup*> body = Groups(Mat(0));
        const std::vector<tagTriangleGroup*> tip = Groups(Mat(1));
        ASSERT_EQ(1u, body.size());
        ASSERT_EQ(1u, tip.size());
        EXPECT_TRUE(Near(body[0]->m_pPositions[2], c.bodyX + 1, 1, 0));
        EXPECT_TRUE(Near(tip[0]->m_pPositions[0], c.tipX, 0, 0));
    }
}

// A negative x scale flips the orientation of a triangle. Swapping its last two indices, 0 1 2 to
// 0 2 1, turns it back, so that culling treats mirrored and plain instances alike.
TEST_F(ModelInstanceTest, MirroredInstancesUseTheReversedWinding) {
    struct Case {
        float scaleX;
        uint16_t indices[6];
    };
    const Case cases[] = {
        {1.0f, {0, 1, 2, 0, 2, 3}},
        {-1.0f, {0, 2, 1, 0, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaleX);
        NewFrame();
        kmMat4 world;
        vx::math::MathMatrixScaling(&world, c.scaleX, 1, 1);
        tagAnimInfo info = Instance(world);
        m_model->Calculate(0, 0xFFFFFFFFu, info, 1);
        const std::vector<tagTriangleGroup*> tip = Groups(Mat(1));
        ASSERT_EQ(1u, tip.size());
        for (int i = 0; i < 6; ++i) EXPECT_EQ(c.indices[i], tip[0]->m_pIndices[i]) << i;
        EXPECT_TRUE(Near(tip[0]->m_pPositions[1], 2 * c.scaleX, 0, 0));
    }
}

// The material is first + (time / 100) mod count. With 2 to 4 the count is 3: 250 ms is slice 2,
// mat4; 300 ms wraps to mat2; 1000 ms is slice 10, and 10 mod 3 = 1 gives mat3. With 2 to 9 the
// count is 8, so 700 ms asks for material 9, which does not exist.
TEST_F(ModelInstanceTest, MaterialAnimationDrawsWithTheMaterialOfTheCurrentSlice) {
    struct Case {
        uint32_t last;
        uint32_t time;
        int material;  // −1: the element is skipped
    };
    const Case cases[] = {
        {4, 0, 2}, {4, 99, 2}, {4, 100, 3}, {4, 250, 4}, {4, 300, 2}, {4, 1000, 3},
        // Cycle of 2..9 over five materials: slices 5-9 name no material.
        {9, 250, 4}, {9, 700, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "last " << c.last << ", " << c.time << " ms");
        m_model->m_vecFxMaterialAnim[0]->m_nLastMaterial = c.last;
        NewFrame();
        tagAnimInfo info = Instance(Identity(), 0, c.time);
        m_model->Calculate(0, 0xFFFFFFFFu, info, 1);
        for (int m = 2; m < 5; ++m) EXPECT_EQ(m == c.material ? 1u : 0u, Groups(Mat(m)).size()) << "mat" << m;
        EXPECT_EQ(1u, Groups(Mat(0)).size()) << "the animated element never falls back to its own material";
    }
}

// The fraction is cut off: 255 * 255 / 256 gives 254 and 255 * 128 / 256 gives 127. In the third
// row red starts from the default colour's 128, and 128 * 255 / 256 gives 127. The effect colour
// is a word with alpha on top and red next, while corner colours lie in memory as r, g, b, a, so
// the channels are also reordered.
TEST_F(ModelInstanceTest, ColourAndTextureCoordinateEffectsApplyToTheirElementsOnly) {
    struct Case {
        const char* what;
        uint32_t defaultColor;
        uint32_t bodyColorCount;  // vertex colours of the body mesh as seen by the calculation
        uint8_t body[4];          // corner colour bytes r, g, b, a
    };
    // Effect colour alpha 0x80, red 0xFF: each channel (vertex × effect) / 256.
    const Case cases[] = {
        {"white vertex colours", 0xFFFFFFFFu, 4, {254, 0, 0, 127}},
        {"own colours win over the default", 0x11223344u, 4, {254, 0, 0, 127}},
        {"colour count differs: default colour", 0xFF808080u, 3, {127, 0, 0, 127}},
    };
    vx::model::Mesh* body = m_model->m_vecMeshes[0];
    const uint32_t realCount = body->m_sets[0].m_nColorCount;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A colour count other than the vertex count of 4 makes the calculation ignore the mesh's
        // own colours. The real count goes back right after Calculate, ahead of the ASSERTs that
        // could leave the test.
        body->m_sets[0].m_nColorCount = c.bodyColorCount;
        NewFrame();
        tagAnimInfo info = Instance(Identity());
        m_model->Calculate(0, c.defaultColor, info, 1);
        body->m_sets[0].m_nColorCount = realCount;

        const std::vector<tagTriangleGroup*> groups = Groups(Mat(0));
        ASSERT_EQ(1u, groups.size());
        for (int corner = 0; corner < 4; ++corner) {
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&groups[0]->m_pColors[corner]);
            for (int k = 0; k < 4; ++k) EXPECT_EQ(c.body[k], bytes[k]) << "corner " << corner << " byte " << k;
            const vx::model::tagMeshCorner& src = body->m_sets[0].m_pCorners[corner];
            EXPECT_NEAR(src.u * 2.0f + 0.5f, groups[0]->m_pTexcoords[corner].x, 1e-5f);
            EXPECT_NEAR(src.v * 3.0f + 0.25f, groups[0]->m_pTexcoords[corner].y, 1e-5f);
        }
        // The tip has no effects: its red vertex colours give way to the default colour.
        const std::vector<tagTriangleGroup*> tips = Groups(Mat(1));
        ASSERT_EQ(1u, tips.size());
        const vx::model::Mesh* tipMesh = m_model->m_vecMeshes[1];
        for (int corner = 0; corner < 4; ++corner) {
            EXPECT_EQ(c.defaultColor, tips[0]->m_pColors[corner]);
            // Exact equality holds because no arithmetic touches the coordinates of an element
            // without an effect.
            EXPECT_EQ(tipMesh->m_sets[0].m_pCorners[corner].u, tips[0]->m_pTexcoords[corner].x);
        }
    }
}

// Visibility gates the building of groups, not the sampling. Animation 1 puts root at x = 4, and
// since its bind matrix and the world are identity, the joint pose and the model's matrix both
// read 4.
TEST_F(ModelInstanceTest, HiddenGroupsBuildNothingWhilePoseAndEffectsAdvance) {
    m_model->ShowGroup(false, 0, 0);
    // Clears the stored colour, so finding 0x80FF0000 afterwards shows that this Calculate sampled
    // the effect.
    m_model->m_vecFxColor[0]->m_nCurColor = 0;
    NewFrame();
    tagAnimInfo info = Instance(Identity(), 1);
    m_model->Calculate(0, 0xFFFFFFFFu, info, 1);
    EXPECT_EQ(0u, GroupsOnAllMaterials());
    EXPECT_EQ(0, m_model->GetFaceNum());
    EXPECT_FLOAT_EQ(4.0f, m_model->GetAnimJoint(0)->GetPoseMatrix().mat[12]);
    EXPECT_FLOAT_EQ(4.0f, m_model->m_pWorldMatrices[0].mat[12]);
    EXPECT_EQ(0x80FF0000u, m_model->m_vecFxColor[0]->GetColor());
}

TEST_F(ModelInstanceTest, MeshesOfNewlyShownLevelsLoadOnFirstUseAndCountOnceLoaded) {
    // Shown: g0 body + tip, g1 body (2 faces each); g2 hidden.
    EXPECT_EQ(6, m_model->GetFaceNum());
    // Subset 1 of g0 takes the place of subset 0, so body and tip leave the count. The 2 faces
    // left are the body of g1; meshes not yet read count as 0.
    m_model->ShowGroup(true, 0, 1, 0, 0);  // extra and lost, neither read yet
    EXPECT_EQ(2, m_model->GetFaceNum());

    std::string log;
    for (int frame = 0; frame < 2; ++frame) {
        NewFrame();
        tagAnimInfo info = Instance(Identity());
        log += "|frame|" + Console([&] { m_model->Calculate(0, 0xFFFFFFFFu, info, 1); });
        EXPECT_EQ(1u, Groups(Mat(0)).size()) << "extra only; lost is skipped";
    }
    EXPECT_EQ(4, m_model->GetFaceNum());
    const std::string failed = "Load Mesh[model/t/inst.lost.mesh] Failed";
    const size_t first = log.find(failed);
    ASSERT_NE(std::string::npos, first) << log;
    EXPECT_EQ(std::string::npos, log.find(failed, first + 1)) << "a missing mesh is tried once";
    EXPECT_EQ(Groups(Mat(0))[0]->m_nVertexCount, 4u);
}

// The result is 1 when a matrix was written. Point 13 on the arm gives x = 1, the joint's pose
// itself; with the inverse bind applied it would be 0. No Calculate is needed first, as the pose
// is sampled from the info passed in.
TEST_F(ModelInstanceTest, AttachPointsPoseTheirJointOrLeaveTheMatrixAlone) {
    m_model->m_attachPoints[5].m_nJoint = 7;  // names no joint
    struct Case {
        int point;
        uint32_t anim;
        int result;
        float x;  // translation written; 99 = left alone
    };
    const Case cases[] = {
        {13, 0, 1, 1}, {0, 0, 1, 0}, {0, 1, 1, 4}, {1, 0, 0, 99}, {5, 0, 0, 99}, {23, 0, 0, 99}, {-1, 0, 0, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        tagAnimInfo info = Instance(Identity(), c.anim);
        kmMat4 m = Translation(99, 0, 0);
        EXPECT_EQ(c.result,
                  m_model->CalculateAttachPoint(static_cast<vx::model::ATTACHPOINT>(c.point), info, m));
        EXPECT_FLOAT_EQ(c.x, m.mat[12]);
    }
}

TEST_F(ModelInstanceTest, BillboardElementsTurnTowardsTheCameraAroundTheirCentre) {
    // Type 2 selects m_matBillboardZ. The Y matrix stays at identity, so mixing them up would
    // leave the quad unturned.
    Mat(1)->m_nBillboardType = 2;
    NewFrame();
    kmMat4 scaling;
    vx::math::MathMatrixScaling(&scaling, 2, 2, 2);
    kmMat4 world;
    const kmMat4 move = Translation(10, 0, 0);
    // Scaling applies first, then the move: x = 1 goes to 2 and then to 12. In the other order the
    // move would be doubled and give 22.
    vx::math::MathMatrixMultiply(&world, &scaling, &move);
    tagAnimInfo info = Instance(world);
    vx::math::MathMatrixRotationY(&info.m_matBillboardZ, 1.5707963f);
    m_model->Calculate(0, 0xFFFFFFFFu, info, 1);

    // The tip spans x 12..14, y 0..2 in the world: centre (13, 1, 0). Turned a
    // quarter about y and scaled by 2, its x extent goes along −z.
    const std::vector<tagTriangleGroup*> tips = Groups(Mat(1));
    ASSERT_EQ(1u, tips.size());
    // Corner 0 lies 1 to the left of the centre after scaling, and the quarter turn takes -x to
    // +z, so (12, 0, 0) becomes (13, 0, 1).
    const float expected[4][3] = {{13, 0, 1}, {13, 0, -1}, {13, 2, -1}, {13, 2, 1}};
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(Near(tips[0]->m_pPositions[c], expected[c][0], expected[c][1], expected[c][2], 1e-3f))
            << "corner " << c;
    // Other materials are untouched: the body stays in place.
    EXPECT_TRUE(Near(Groups(Mat(0))[0]->m_pPositions[2], 12, 2, 0));
}

TEST_F(ModelInstanceTest, VertexEmitterKeysParticlesByInstanceMeshAndVertex) {
    // Spawning depends on elapsed frame time. The first loop takes up the manual clock and the
    // second sees its 33 ms step; the ASSERT makes sure that step reached the engine before
    // particles are expected.
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    cc::CCDirector* director = cc::CCDirector::sharedDirector();
    director->mainLoop();
    clock.AdvanceMillis(33);
    director->mainLoop();
    ASSERT_GT(vx::time::GetTimeElapse(), 0u);

    m_model->ShowGroup(true, 2, 0, 0, 0);
    NewFrame();
    const uint64_t instanceKey = 0x123456789ABCDEF0ull;
    tagAnimInfo info = Instance(Translation(10, 0, 0), 0, 50);
    m_model->Calculate(0, 0xFFFFFFFFu, info, instanceKey);

    const vx::model::FxParticle* fx = m_model->m_vecFxParticle[0];
    ASSERT_GT(fx->GetLiveCount(), 0u);
    std::set<uint64_t> keys;
    for (uint32_t i = 0; i < fx->GetLiveCount(); ++i) {
        const vx::model::FxParticle::tagParticle& p = fx->GetParticles()[i];
        // The set folds repeats, so equality with the expected set means that each of the four
        // vertices spawned at least once and no other key turned up.
        keys.insert(p.m_nOwnerKey);
        EXPECT_TRUE(Near(p.m_vFollowOffset, 10, 0, 0)) << "world position − stored position";
    }
    std::set<uint64_t> expected;
    // The vertex number is ORed in from bit 48 up: vertex 3 turns the upper half 0x12345678 into
    // 0x12375678. Bits 48 and 49 are zero in the chosen instance key, which keeps the four keys
    // distinct.
    for (uint64_t v = 0; v < 4; ++v) expected.insert(0x9ABCDEF0ull | ((0x12345678ull | (v << 16)) << 32));
    EXPECT_EQ(expected, keys);
    EXPECT_NE(0.0f, info.m_fParticleSpawn[0]) << "the accumulator is the instance's own";
}

TEST_F(ModelInstanceTest, MaterialReportListsTheShownMaterialsOnce) {
    Mat(1)->m_nBlendMode = 7;
    Mat(1)->m_bDoubleColor = 1;
    Mat(1)->m_bTwoSided = 1;
    Mat(1)->m_nBillboardType = 1;
    // mat0 serves both g0 and g1 yet has one row, and mat2 to mat4 are absent because the animated
    // element is listed under its own material. The particle line does not depend on visibility:
    // it appears although g2 is hidden.
    EXPECT_EQ("ModelID:[1]\n"
              "P[0]:totalCount[0] MaxCount[1024]\n"
              "[0] | 2x:0 | 2s:0 | bT:No | BM:OPAQUE\n"
              "[1] | 2x:1 | 2s:1 | bT:y | BM:COLORADD\n",
              m_model->GetModelMtlInfo());
    m_model->ShowGroup(false, 0, 0);
    EXPECT_EQ("ModelID:[1]\nP[0]:totalCount[0] MaxCount[1024]\n", m_model->GetModelMtlInfo());
}

TEST(ModelAnimInfo, StartsAsActorsStartItAndAssignmentKeepsViewAndBlendStart) {
    tagAnimInfo fresh;
    EXPECT_EQ(1.0f, fresh.m_fReserved);
    EXPECT_EQ(1000u, fresh.m_nCurAnimLength);
    EXPECT_EQ(1000u, fresh.m_nPreAnimLength);
    EXPECT_EQ(0u, fresh.m_nCurAnim);
    EXPECT_EQ(0.0f, fresh.m_fParticleSpawn[15]);

    tagAnimInfo from;
    from.m_matWorld = Translation(1, 2, 3);
    from.m_matView = Translation(4, 5, 6);
    from.m_nCurTime = 77;
    from.m_nBlendStart = 500;
    from.m_fParticleSpawn[3] = 0.25f;
    tagAnimInfo to;
    // The target starts with its own view matrix and blend start, and assignment must leave both:
    // y stays 8 instead of 5, and the start 9 instead of 500. A plain member-wise copy would fail
    // here.
    to.m_matView = Translation(7, 8, 9);
    to.m_nBlendStart = 9;
    to = from;
    EXPECT_FLOAT_EQ(2.0f, to.m_matWorld.mat[13]);
    EXPECT_EQ(77u, to.m_nCurTime);
    EXPECT_EQ(0.25f, to.m_fParticleSpawn[3]);
    EXPECT_FLOAT_EQ(8.0f, to.m_matView.mat[13]);
    EXPECT_EQ(9u, to.m_nBlendStart);
}

}  // namespace
