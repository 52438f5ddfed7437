// Model drawing in the headless GL view: the sample model drawn through the
// real frame calls, the order of the passes (texture by texture, material by
// material, opaque before blended), shaders and blend factors per material
// mode, merged draw calls, texture wrapping, page drawing, the outline, and
// material lists that no pass empties. Pixels are read back with a tolerance.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "GLTestContext.h"
#include "ModelWriter.h"
#include "ResourceRootTest.h"
#include "km/GL/matrix.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"
#include "VeilPaths.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelInstance.h"
#include "vxModel/vxModelManager.h"
#include "vxModel/vxModelRender.h"

namespace {

using vx::model::Manager;
using vx::model::Model;
using vx::model::tagAnimInfo;
using vx::model::tagShadeMaterial;
using vx::model::tagTriangleGroup;

const Rgba kBackground = {0, 0, 64, 255};
const int kW = GLTestContext::kWidth;
const int kH = GLTestContext::kHeight;

// Colour of the pixel at (x, y) within tol of rgb; destination alpha follows
// the blend factors and is not shown, so it is not compared.
::testing::AssertionResult PixelIs(int x, int y, Rgba rgb, int tol = 3) {
    // Pixels come back as stored bytes, so a blended result can be a step or two off the exact
    // arithmetic; tol absorbs that rounding.
    const Rgba actual = GLTestContext::readPixel(x, y);
    // rgb is a by-value copy, so replacing its alpha with the one just read makes that channel
    // match at any tolerance and leaves the caller's constant alone.
    rgb.a = actual.a;
    return GLTestContext::colorNear(actual, rgb, tol) << " at (" << x << ", " << y << ")";
}

kmMat4 Identity() {
    kmMat4 m;
    vx::math::MathMatrixIdentity(&m);
    return m;
}

// With these identities, model coordinates reach clip space unchanged: a vertex at x 0.5 lands
// three quarters of the way across the view. The animation number and time keep whatever defaults
// tagAnimInfo gives them, and tests that need others set them afterwards.
tagAnimInfo Instance() {
    tagAnimInfo info;
    info.m_matWorld = Identity();
    info.m_matView = Identity();
    info.m_matBillboardY = Identity();
    info.m_matBillboardZ = Identity();
    return info;
}

// Counter-clockwise quad (x0, y0)-(x1, y1) at depth z in normalised device
// coordinates (the tests draw with identity matrices), normals pointing away
// from its centre in x and y.
modelgen::MeshDesc Quad(const std::string& name, float x0, float y0, float x1, float y1, float z = 0.0f) {
    modelgen::MeshDesc m;
    m.name = name;
    const float xy[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    // 0.7071 is 1/√2, so each corner normal is a unit diagonal. Moving a corner by d along it
    // shifts x and y by 0.7071·d each, which is what the outline test's distances rest on.
    const float n[4][2] = {{-0.7071f, -0.7071f}, {0.7071f, -0.7071f}, {0.7071f, 0.7071f}, {-0.7071f, 0.7071f}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        modelgen::VertexDesc v;
        v.pos[0] = xy[i][0];
        v.pos[1] = xy[i][1];
        v.pos[2] = z;
        v.normal[0] = n[i][0];
        v.normal[1] = n[i][1];
        v.normal[2] = 0;
        m.vertices.push_back(v);
        // Corners are added in step with the vertices, so vertex i and corner i belong together
        // and the faces can use the same three numbers in both of their index lists.
        m.corners.push_back({uv[i][0], uv[i][1]});
    }
    // The two triangles share the diagonal 0-2 and both run counter-clockwise when x0 < x1 and y0
    // < y1. Swapping two indices would turn that half into a back face, which the culling test
    // would see as a hole.
    m.faces.push_back({{0, 1, 2}, {0, 1, 2}});
    m.faces.push_back({{0, 2, 3}, {0, 2, 3}});
    return m;
}

// Two-sided is the default, so facing plays no part in most tests; the page drawing test passes 0
// to start with a culled material.
modelgen::MaterialDesc Material(const std::string& name, const std::string& texture, uint32_t blend,
                                uint32_t doubleColor = 0, uint32_t twoSided = 1) {
    modelgen::MaterialDesc m;
    m.name = name;
    m.texture = texture;
    m.blendMode = blend;
    m.doubleColor = doubleColor;
    m.twoSided = twoSided;
    return m;
}

modelgen::ElementDesc Element(const std::string& mesh, const std::string& material) {
    modelgen::ElementDesc e;
    e.mesh = mesh;
    e.material = material;
    return e;
}

// The headless view with identity matrices, a known background and a
// temporary resource root; the model manager created on it.
class ModelRenderTest : public ResourceRootTest {
protected:
    ModelRenderTest() : ResourceRootTest("modelrender") {}

    void SetUp() override {
        VEIL_REQUIRE_GL_VIEW(view);
        (void)view;
        ResourceRootTest::SetUp();
        // A fatal assertion inside the base SetUp returns from that function alone, so it has to
        // be looked for here before anything is built on a half-made fixture.
        if (HasFatalFailure())
            return;
        glViewport(0, 0, kW, kH);
        // The matrix stacks are global and outlive a test: the sample figure test leaves its
        // camera loaded in both. Without this reset, later tests in the same process would draw
        // their flat quads through that camera. Modelview is selected last and stays the current
        // mode.
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLLoadIdentity();
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
        Clear();
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after SetUp failed or skipped, so Destroy can be reached
        // with no Create before it. The manager was built on top of the base fixture and is
        // therefore taken down first.
        Manager::GetInstance()->Destroy();
        ResourceRootTest::TearDown();
    }

    static void Clear() {
        // glClear obeys the depth mask. If an earlier draw left depth writes off, the old depths
        // would survive the clear and could reject the next frame's pixels.
        glDepthMask(GL_TRUE);
        glClearColor(kBackground.r / 255.0f, kBackground.g / 255.0f, kBackground.b / 255.0f, 1.0f);
        glClearDepthf(1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // A 4×4 texture of one colour (0xAARRGGBB) at "texture/<name>.tga".
    void PutTexture(const std::string& name, uint32_t argb) {
        // With sixteen equal texels, neither filtering nor the texture coordinates can change the
        // sampled colour, so expected pixels follow from argb alone.
        Put("texture/" + name + ".tga", modelgen::WriteTga(4, 4, std::vector<uint32_t>(16, argb)));
    }
    // Writes the model as id 1 with its meshes, creates the manager and loads it.
    Model* LoadModel(const modelgen::ModelDesc& d, const std::vector<modelgen::MeshDesc>& meshes) {
        // The files have to be in place before the manager is created and asked for the model. The
        // list's path "t/m" corresponds to model/t/m, and a mesh called left goes to
        // model/t/m.left.mesh.
        Put("model/t/m", modelgen::WriteModel(d));
        for (const modelgen::MeshDesc& mesh : meshes) Put("model/t/m." + mesh.name + ".mesh", modelgen::WriteMesh(mesh));
        EXPECT_TRUE(m_dir.write("model/modellist.xml", "<l><m id=\"1\" path=\"t/m\" name=\"m\"/></l>"));
        Manager::GetInstance()->Create();
        Model* model = Manager::GetInstance()->GetModel(1);
        EXPECT_NE(nullptr, model);
        // A non-null pointer is not proof enough, since a different model may be handed back for a
        // failed id. These checks don't stop the test, so callers still assert on the returned
        // pointer.
        if (model && model->m_nID != 1)
            ADD_FAILURE() << "model " << model->m_nID << " came back for id 1";
        return model;
    }

    // One model frame as the game runs it: update, calculation, both passes.
    static void DrawFrame(Model* model, uint32_t color = 0xFFFFFFFFu) {
        const kmMat4 id = Identity();
        // The order matters: Update opens the frame, Calculate hangs triangle groups on the
        // materials' lists, and the two passes draw from those lists. A pass run before Calculate
        // would find nothing of this model to draw.
        Manager::GetInstance()->Update(id, id, 0);
        tagAnimInfo info = Instance();
        model->Calculate(0, color, info, 1);
        Manager::GetInstance()->RenderPass0();
        Manager::GetInstance()->RenderPass1();
    }

};

TEST_F(ModelRenderTest, AFrameShowsTheSampleFigureWhereItStands) {
    const char* assets = std::getenv("VEIL_ASSETS");
    // VEIL_ASSETS takes precedence over the source tree's assets folder. The slash is added here,
    // so the variable is expected without one.
    UseRoot(std::string(assets ? assets : (VEIL_SOURCE_DIR + "/assets")) + "/");
    Manager* manager = Manager::GetInstance();
    manager->Create();
    Model* knight = manager->GetModel(1);
    ASSERT_NE(nullptr, knight);
    ASSERT_EQ(1, knight->m_nID) << "the sample list names the knight 1";
    const vx::model::tagShadeTexture* skin = knight->GetShadeTextureByName("knight");
    ASSERT_NE(nullptr, skin);
    EXPECT_NE(0u, skin->m_nTexture) << "textures of the shown groups are created at load";

    vx::math::Camera camera;
    // At distance 4 with a 60 degree field of view, the visible half height is 4·tan 30° = 2.31
    // units, so y runs from -1.31 to 3.31. A body from 0 to 1.6 therefore covers the centre and
    // leaves the borders free.
    camera.SetPosition(0, 1, -4);
    camera.SetLookAt(0, 1, 0);
    camera.SetFOVY(60);
    camera.SetAspect(static_cast<float>(kW) / kH);
    camera.SetNear(0.5f);
    camera.SetFar(50);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&camera.m_matProjection);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&camera.GetViewMatrix());

    const Model::tagAnimDesc* run = knight->FindAnimDesc("r000");
    ASSERT_NE(nullptr, run);
    tagAnimInfo info = Instance();
    info.m_matView = camera.GetViewMatrix();
    info.m_matBillboardZ = camera.GetBillboardZ();
    info.m_matBillboardY = camera.GetBillboardY();
    // The animation is selected by its file index, not by its position in a search result; the
    // index is signed in the description and unsigned here, so it must not be negative.
    info.m_nCurAnim = static_cast<uint32_t>(run->m_nFileIndex);
    info.m_nCurTime = 150;
    // Update takes the Z billboard before the Y one. The other tests pass the same identity twice,
    // so a swap would go unnoticed there.
    manager->Update(camera.GetBillboardZ(), camera.GetBillboardY(), 0);
    knight->Calculate(0, 0xFFFFFFFFu, info, reinterpret_cast<uintptr_t>(&info));
    manager->RenderPass0();
    manager->RenderPass1();
    EXPECT_FALSE(knight->m_bDrawn) << "the blended pass clears the flag";

    // The body (1.6 high, 0.7 wide) stands at the origin; the camera looks at
    // its middle from 4 units away.
    for (int dy : {-60, 0, 60})
        EXPECT_FALSE(GLTestContext::colorNear(GLTestContext::readPixel(kW / 2, kH / 2 + dy), kBackground, 8))
            << "the figure covers the centre, dy " << dy;
    // The checks near the side and far edges make sure the figure has not simply filled the view,
    // which would also satisfy the centre checks above.
    for (int x : {10, kW - 10})
        EXPECT_TRUE(PixelIs(x, kH / 2, kBackground)) << x;
    EXPECT_TRUE(PixelIs(kW / 2, kH - 10, kBackground));
}

TEST_F(ModelRenderTest, PassesGoTextureByTextureThenMaterialByMaterialOpaqueFirst) {
    PutTexture("red", 0xFFFF0000u);
    PutTexture("green", 0xFF00FF00u);
    modelgen::ModelDesc d;
    d.textures = {{"red", "red.tga"}, {"green", "green.tga"}};
    d.materials = {Material("green_opaque", "green", 0), Material("red_opaque", "red", 0),
                   Material("red_half", "red", 2), Material("green_half", "green", 2)};
    d.meshes = {"left", "right"};
    // Element order is the reverse of texture order on both halves.
    d.groups.push_back({"g", {{"s", {{"l",
                                      {Element("left", "green_opaque"), Element("left", "red_opaque"),
                                       Element("right", "green_half"), Element("right", "red_half")}}}}}});
    Model* model = LoadModel(d, {Quad("left", -1, -1, 0, 1), Quad("right", 0, -1, 1, 1)});
    ASSERT_NE(nullptr, model);

    DrawFrame(model, 0x80FFFFFFu);  // vertex alpha one half
    // Opaque, equal depth: the red texture's material first, the green one's over it.
    EXPECT_TRUE(PixelIs(kW / 4, kH / 2, {0, 255, 0, 255}));
    // Half-transparent red over the background, then half-transparent green over that.
    EXPECT_TRUE(PixelIs(3 * kW / 4, kH / 2, {64, 128, 16, 255}));
    for (const tagShadeMaterial* m : model->m_vecMaterials)
        EXPECT_EQ(nullptr, m->m_pTriangleHead) << m->m_strName << " emptied by its pass";
}

TEST_F(ModelRenderTest, MaterialModesChooseShaderAndBlendFactors) {
    struct Case {
        const char* what;
        uint32_t blend, doubleColor;
        uint32_t texture;  // 0xAARRGGBB
        uint32_t color;    // default vertex colour, bytes r, g, b, a
        Rgba expected;     // over the background (0, 0, 64)
    };
    // Some expectations worked out: doubled alpha blend scales alpha as well, so 100 becomes 200
    // and alpha 0.5 becomes 1, leaving no background blue. Mode 3 gives 64·64/255 = 16, plus 64 in
    // blue. Mode 5 adds source squared to destination squared: 128·128/255 = 64, and 64·64/255 =
    // 16 more in blue. Mode 6 counts the product twice: 2·255·64/255 = 128.
    const Case cases[] = {
        {"opaque", 0, 0, 0xFF808080u, 0xFFFFFFFFu, {128, 128, 128, 255}},
        {"opaque, double colour", 0, 1, 0xFF643C14u, 0xFFFFFFFFu, {200, 120, 40, 255}},
        {"alpha test is never scaled", 1, 1, 0xFF643C14u, 0xFFFFFFFFu, {100, 60, 20, 255}},
        {"alpha test discards alpha 0.5", 1, 0, 0xFF643C14u, 0x80FFFFFFu, kBackground},
        {"alpha blend", 2, 0, 0xFFC80000u, 0x80FFFFFFu, {100, 0, 32, 255}},
        {"alpha blend, double colour", 2, 1, 0xFF640000u, 0x80FFFFFFu, {200, 0, 0, 255}},
        {"additive colour", 3, 0, 0xFF404040u, 0xFFFFFFFFu, {16, 16, 80, 255}},
        {"additive alpha", 4, 0, 0xFFC80000u, 0x80FFFFFFu, {100, 0, 64, 255}},
        {"modulate source by destination", 5, 0, 0xFF808080u, 0xFFFFFFFFu, {64, 64, 80, 255}},
        {"modulate destination by source", 6, 0, 0xFF8080FFu, 0xFFFFFFFFu, {0, 0, 128, 255}},
        {"colour add", 7, 0, 0xFF643200u, 0xFFFFFFFFu, {100, 50, 64, 255}},
        {"unknown mode draws nothing", 9, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, kBackground},
    };
    const int n = static_cast<int>(sizeof(cases) / sizeof(cases[0]));
    modelgen::ModelDesc d;
    d.meshes = {"quad"};
    for (int i = 0; i < n; ++i) {
        // Texture, material and group i all carry the same name and position, so the loop below
        // can pick a case by showing group i.
        const std::string name = "t" + std::to_string(i);
        PutTexture(name, cases[i].texture);
        d.textures.push_back({name, name + ".tga"});
        d.materials.push_back(Material(name, name, cases[i].blend, cases[i].doubleColor));
        d.groups.push_back({name, {{"s", {{"l", {Element("quad", name)}}}}}});
    }
    Model* model = LoadModel(d, {Quad("quad", -1, -1, 1, 1)});
    ASSERT_NE(nullptr, model);

    for (int i = 0; i < n; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        // Every expectation assumes the bare background underneath, and the blended modes would
        // otherwise pile up on the previous case's result.
        Clear();
        // Each group draws the same full-screen quad, so one left visible from an earlier case
        // would mix into the pixel. Visibility stays with the model between frames, hence hiding
        // first and then showing the single group.
        model->ShowGroup(false, 0, 0);
        model->ShowGroup(true, static_cast<uint32_t>(i), 0, 0, 0);
        DrawFrame(model, c.color);
        EXPECT_TRUE(PixelIs(kW / 2, kH / 2, c.expected));
    }
}

TEST_F(ModelRenderTest, LongListsAreMergedIntoDrawCallsOfAtMost12000) {
    // The empty model serves just to bring up the manager; the triangle groups below are filled by
    // hand instead of coming from a mesh.
    LoadModel(modelgen::ModelDesc(), {});
    Manager* manager = Manager::GetInstance();
    struct Group {
        uint32_t vertices, indices;
    };
    struct Case {
        const char* what;
        std::vector<Group> groups;
        unsigned int draws;
    };
    // The expected counts show the rules. Lists of up to three groups are drawn one by one;
    // merging starts at four. Two groups of 5,000 vertices fit in a batch and a third would make
    // 15,000. The limit is inclusive: 6,000 + 6,000 indices still share a call. An oversized group
    // splits the list, so the groups before and after it are not joined across it.
    const Case cases[] = {
        {"three groups, one call each", {{4, 6}, {4, 6}, {4, 6}}, 3},
        {"four small groups, one call", {{4, 6}, {4, 6}, {4, 6}, {4, 6}}, 1},
        {"five of 5,000 vertices: two, two and one",
         {{5000, 3000}, {5000, 3000}, {5000, 3000}, {5000, 3000}, {5000, 3000}},
         3},
        {"indices fill the batch", {{4, 6000}, {4, 6000}, {4, 6}, {4, 6}}, 2},
        // Too large to merge: drawn on its own between the merged calls.
        {"one group above 12,000 indices", {{4, 6}, {4, 6}, {4, 12003}, {4, 6}}, 3},
    };
    // RenderTriangleGroup is called here without a pass around it, so the test sets the state
    // itself. The blend factors go through the cocos2d-x cache; a direct glBlendFunc would leave
    // the cache believing in the old factors and a later change could be dropped.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    cc::ccGLBlendFunc(GL_ONE, GL_ZERO);
    const kmMat4 id = Identity();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        // Update starts a new frame, so the triangle count compared below covers this case alone.
        manager->Update(id, id, 0);
        // Group i draws a quad over column i of the screen in its own colour;
        // its remaining vertices and indices are degenerate.
        const size_t n = c.groups.size();
        // This material is never rendered as such; it just supplies the head and tail that
        // AppendTriangleGroup links the groups into.
        tagShadeMaterial list;
        std::vector<uint32_t> colors;
        uint32_t triangles = 0;
        for (size_t i = 0; i < n; ++i) {
            tagTriangleGroup* g = manager->GetTriangleGroup(c.groups[i].indices, c.groups[i].vertices);
            ASSERT_NE(nullptr, g);
            // The columns split -1..1 evenly: with four groups, group 1 spans -0.5 to 0.
            const float x0 = -1.0f + 2.0f * i / n, x1 = -1.0f + 2.0f * (i + 1) / n;
            // The bytes in memory are r, g, b, a on a little-endian machine: group 0 is (255, 40,
            // 0) and group 1 is (215, 80, 0). Neighbours differ by 40 in two channels, far beyond
            // the tolerance of 2. From a seventh group on, 40·7 = 280 would spill out of the green
            // byte.
            const uint32_t color = 0xFF000000u | (static_cast<uint32_t>(40 * (i + 1)) << 8) | (255u - 40u * i);
            colors.push_back(color);
            for (uint32_t v = 0; v < g->m_nVertexCount; ++v) {
                // Vertices 0 to 3 are the column's corners in counter-clockwise order; any further
                // ones repeat the point (x0, 1) and merely fill up the batch.
                g->m_pPositions[v] = kmVec3((v == 1 || v == 2) ? x1 : x0, v >= 2 ? 1.0f : -1.0f, 0.0f);
                g->m_pColors[v] = color;
                g->m_pTexcoords[v] = kmVec2();
            }
            const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
            // Every index after the first six is 0, so those triangles have no area. They still
            // count: the group of 12,003 indices adds 4,001 triangles to the expected total.
            for (uint32_t k = 0; k < g->m_nIndexCount; ++k) g->m_pIndices[k] = k < 6 ? quad[k] : 0;
            triangles += g->m_nIndexCount / 3;
            vx::model::AppendTriangleGroup(&list, g);
        }
        // The draw counter is a running total, so the test compares the difference across the
        // call.
        const unsigned int drawsBefore = vx::graphics::g_uNumberOfDraws;
        manager->RenderTriangleGroup(vx::graphics::MST_POSITION_COLOR, list.m_pTriangleHead, false);
        EXPECT_EQ(c.draws, vx::graphics::g_uNumberOfDraws - drawsBefore);
        EXPECT_EQ(triangles, manager->GetTriangleCount());
        // Each group's indices start at 0, so a merged call has to shift them by the vertices
        // placed before it. Without the shift, the merged groups would draw the first one's column
        // again and leave their own empty, which sampling the middle of every column reveals.
        for (size_t i = 0; i < n; ++i) {
            const int x = static_cast<int>((i + 0.5) * kW / n);
            const uint8_t* rgba = reinterpret_cast<const uint8_t*>(&colors[i]);
            EXPECT_TRUE(PixelIs(x, kH / 2, {rgba[0], rgba[1], rgba[2], rgba[3]}, 2)) << "group " << i;
        }
    }
}

TEST_F(ModelRenderTest, ListsNoPassEmptiesStartOverEachFrame) {
    PutTexture("white", 0xFFFFFFFFu);
    modelgen::ModelDesc d;
    d.textures = {{"white", "white.tga"}};
    // Passes walk the textures and then their materials, so "orphan", whose texture name matches
    // none, is never reached, and "odd" has a mode that neither pass draws. Both keep their lists
    // after the frame, while "drawn" is emptied.
    d.materials = {Material("orphan", "nosuch", 0), Material("drawn", "white", 0), Material("odd", "white", 9)};
    d.meshes = {"quad"};
    d.groups.push_back(
        {"g", {{"s", {{"l", {Element("quad", "orphan"), Element("quad", "drawn"), Element("quad", "odd")}}}}}});
    Model* model = LoadModel(d, {Quad("quad", -0.5f, -0.5f, 0.5f, 0.5f)});
    ASSERT_NE(nullptr, model);
    const kmMat4 id = Identity();
    // The first frame cannot show the problem; leftovers from one frame are met by the next, so
    // the loop goes round more than once.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        Clear();
        Manager::GetInstance()->Update(id, id, 0);
        tagAnimInfo info = Instance();
        model->Calculate(0, 0xFFFFFFFFu, info, 1);
        // One element per material means one group per list. A second node here would be last
        // frame's group still linked, pointing at storage that may already serve another list.
        for (const tagShadeMaterial* m : model->m_vecMaterials) {
            ASSERT_NE(nullptr, m->m_pTriangleHead) << m->m_strName;
            EXPECT_EQ(nullptr, m->m_pTriangleHead->m_pNext) << m->m_strName << ": one group this frame";
            EXPECT_EQ(m->m_pTriangleHead, m->m_pTriangleTail);
        }
        // Groups are handed out anew each frame, so a leftover link could make two materials share
        // one; the heads have to differ.
        EXPECT_NE(model->m_vecMaterials[0]->m_pTriangleHead, model->m_vecMaterials[1]->m_pTriangleHead);
        EXPECT_NE(model->m_vecMaterials[2]->m_pTriangleHead, model->m_vecMaterials[1]->m_pTriangleHead);
        Manager::GetInstance()->RenderPass0();
        Manager::GetInstance()->RenderPass1();
        EXPECT_TRUE(PixelIs(kW / 2, kH / 2, {255, 255, 255, 255}));
        EXPECT_EQ(nullptr, model->m_vecMaterials[1]->m_pTriangleHead);
    }
}

TEST_F(ModelRenderTest, ClampFlagSetsEdgeWrappingInBothPasses) {
    PutTexture("solid", 0xFFFFFFFFu);
    PutTexture("glow", 0xFFFFFFFFu);
    modelgen::ModelDesc d;
    d.textures = {{"solid", "solid.tga"}, {"glow", "glow.tga"}};
    // Blend mode 0 puts "solid" in the opaque pass and mode 4 puts "glow" in the blended pass, so
    // one frame exercises the wrapping code of both.
    d.materials = {Material("solid", "solid", 0), Material("glow", "glow", 4)};
    d.meshes = {"quad"};
    d.groups.push_back({"g", {{"s", {{"l", {Element("quad", "solid"), Element("quad", "glow")}}}}}});
    Model* model = LoadModel(d, {Quad("quad", -0.5f, -0.5f, 0.5f, 0.5f)});
    ASSERT_NE(nullptr, model);

    struct Case {
        uint8_t clamp;
        GLint wrap;
    };
    // Going to clamp, to repeat and back proves that the flag is applied on each change, whatever
    // wrapping the texture had when it was created.
    for (const Case& c : {Case{1, GL_CLAMP_TO_EDGE}, Case{0, GL_REPEAT}, Case{1, GL_CLAMP_TO_EDGE}}) {
        SCOPED_TRACE(int(c.clamp));
        model->m_bClamp = c.clamp;
        DrawFrame(model);
        for (const vx::model::tagShadeTexture* t : model->m_vecTextures) {
            cc::CCTexture2D* texture = vx::graphics::GetTexture(t->m_nTexture);
            ASSERT_NE(nullptr, texture) << t->m_strName;
            // glGetTexParameteriv reports on the texture that is currently bound. Binding through
            // the cocos2d-x cache keeps its record of the bound texture true for later draws.
            cc::ccGLBindTexture2D(texture->getName());
            GLint s = 0, tt = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &tt);
            EXPECT_EQ(c.wrap, s) << t->m_strName;
            EXPECT_EQ(c.wrap, tt) << t->m_strName;
        }
    }
}

TEST_F(ModelRenderTest, PageDrawingShowsOneModelAndRestoresTheDepthState) {
    PutTexture("white", 0xFFFFFFFFu);
    modelgen::ModelDesc d;
    d.textures = {{"white", "white.tga"}};
    d.materials = {Material("white", "white", 0, 0, 0)};
    d.meshes = {"quad"};
    d.groups.push_back({"g", {{"s", {{"l", {Element("quad", "white")}}}}}});
    Model* model = LoadModel(d, {Quad("quad", -0.5f, -0.5f, 0.5f, 0.5f)});
    ASSERT_NE(nullptr, model);

    const kmMat4 id = Identity();
    Manager::GetInstance()->Update(id, id, 0);
    tagAnimInfo info = Instance();
    model->Calculate(0, 0xFF00FFFFu, info, 1);  // yellow
    // Render draws this model's lists directly, with no manager pass, and must leave the same
    // result behind: flag cleared, list emptied.
    model->Render(id, id);
    EXPECT_FALSE(model->m_bDrawn);
    EXPECT_EQ(nullptr, model->m_vecMaterials[0]->m_pTriangleHead);
    EXPECT_TRUE(PixelIs(kW / 2, kH / 2, {255, 255, 0, 255}));
    // x = kW/8 is -0.75 in device coordinates, outside the quad's edge at -0.5.
    EXPECT_TRUE(PixelIs(kW / 8, kH / 2, kBackground));
    // Starting from the opposite value means a query that wrote nothing would fail the check.
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_EQ(GL_TRUE, depthMask);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

    // Turned to show its back: culled unless two-sided; the blended pass draws
    // without culling whatever the material says.
    struct Case {
        uint32_t twoSided, blend;
        bool shown;
    };
    // The loaded material is changed in place, so the four cases reuse one model without loading
    // it again.
    tagShadeMaterial* material = model->m_vecMaterials[0];
    for (const Case& c : {Case{0, 0, false}, Case{1, 0, true}, Case{0, 2, true}, Case{1, 2, true}}) {
        SCOPED_TRACE(::testing::Message() << "two-sided " << c.twoSided << ", blend " << c.blend);
        material->m_bTwoSided = c.twoSided;
        material->m_nBlendMode = c.blend;
        Clear();
        Manager::GetInstance()->Update(id, id, 0);
        // Half a turn about Y mirrors x. The quad is symmetric, so it covers the same pixels at
        // the same depth, but its winding is now clockwise and it counts as a back face.
        vx::math::MathMatrixRotationY(&info.m_matWorld, 3.14159265f);
        model->Calculate(0, 0xFF00FFFFu, info, 1);
        model->Render(id, id);
        EXPECT_TRUE(PixelIs(kW / 2, kH / 2, c.shown ? Rgba{255, 255, 0, 255} : kBackground));
        // Drawing a two-sided or blended material switches culling off, and it has to be on again
        // afterwards or the next one-sided model would show its back faces.
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    }
}

TEST_F(ModelRenderTest, OutlineSurroundsTheModelInItsColour) {
    PutTexture("white", 0xFFFFFFFFu);
    modelgen::ModelDesc d;
    d.textures = {{"white", "white.tga"}};
    d.materials = {Material("white", "white", 0), Material("glass", "white", 2)};
    d.meshes = {"quad", "pane"};
    d.groups.push_back({"g", {{"s", {{"l", {Element("quad", "white"), Element("pane", "glass")}}}}}});
    // The pane's corner at 0.9 is placed so that an outline around it would reach about 1.08 and
    // cover the spot at 0.95 checked at the end.
    Model* model = LoadModel(d, {Quad("quad", -0.25f, -0.25f, 0.25f, 0.25f), Quad("pane", 0.5f, 0.5f, 0.9f, 0.9f)});
    ASSERT_NE(nullptr, model);

    const kmMat4 id = Identity();
    Manager::GetInstance()->Update(id, id, 0);
    tagAnimInfo info = Instance();
    // The outline is drawn at once, before the model is calculated and passed, so the model lies
    // over it. The width runs along the vertex normals: 0.25 + 0.25·0.7071 = 0.427.
    model->RenderOutLine(info, 0xFF0000FFu, 0.25f);  // red, bytes r, g, b, a
    EXPECT_TRUE(model->m_bDrawn);
    GLint frontFace = 0;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    // The winding setting is global; left reversed, it would make later draws cull the wrong
    // faces.
    EXPECT_EQ(GL_CCW, frontFace);
    model->Calculate(0, 0xFFFFFFFFu, info, 1);
    Manager::GetInstance()->RenderPass0();
    Manager::GetInstance()->RenderPass1();

    // The quad spans ±0.25 (x 384..640 at y 384); the outline reaches about 0.43 out.
    EXPECT_TRUE(PixelIs(kW / 2, kH / 2, {255, 255, 255, 255}));
    // The 150 pixels are 0.29 of the half width and the 120 below are 0.31 of the half height,
    // both between the quad's edge at 0.25 and the outline's at 0.427. The 300 are 0.59, beyond
    // it.
    EXPECT_TRUE(PixelIs(kW / 2 + 150, kH / 2, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(kW / 2, kH / 2 - 120, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(kW / 2 + 300, kH / 2, kBackground));
    // Only opaque materials are outlined: no red around the glass pane.
    EXPECT_TRUE(PixelIs(kW / 2 + kW * 95 / 200, kH / 2 + kH * 95 / 200, kBackground));
}

// Files the reader takes although something in them names nothing: each
// loads, and each frame draws what can be drawn. Quad of material "mat0"
// (red) over the centre; "mat1" green, "mat2" blue.
TEST_F(ModelRenderTest, ValidButUnusualModelsLoadAndDraw) {
    PutTexture("red", 0xFFFF0000u);
    PutTexture("green", 0xFF00FF00u);
    PutTexture("blue", 0xFF0000FFu);
    // Indexed by material number, so Frame::material doubles as the index of the expected colour.
    const Rgba colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};

    struct Frame {
        uint32_t time;
        int material;  // −1: the element is skipped in this frame
    };
    struct Case {
        const char* name;
        std::function<void(modelgen::ModelDesc&, modelgen::MeshDesc&)> apply;
        std::vector<Frame> frames;
    };
    using Desc = modelgen::ModelDesc;
    using Mesh = modelgen::MeshDesc;
    const Case cases[] = {
        {"as written", [](Desc&, Mesh&) {}, {{0, 0}}},
        {"element colour effect past the list", [](Desc& d, Mesh&) { d.groups[0].subsets[0].levels[0].elements[0].colorFx = 4; },
         {{0, 0}}},
        {"element texture-coordinate effect past the list",
         [](Desc& d, Mesh&) { d.groups[0].subsets[0].levels[0].elements[0].texcoordFx = 2; }, {{0, 0}}},
        {"element particle emitter past the list",
         [](Desc& d, Mesh&) { d.groups[0].subsets[0].levels[0].elements[0].particleFx = 3; }, {{0, 0}}},
        {"element material animation past the list: its own material",
         [](Desc& d, Mesh&) { d.groups[0].subsets[0].levels[0].elements[0].materialAnim = 1; }, {{0, 0}}},
        {"material animation running past the materials",
         [](Desc& d, Mesh&) {
             // Each material shows for 100 ms, starting at mat1. The third step names material 3,
             // which doesn't exist, so nothing is drawn from 200 to 300 ms. The cycle then
             // repeats: 520 is 220 ms into the second round and falls in the same gap.
             d.materialAnimFx = {{100, 1, 3}};
             d.groups[0].subsets[0].levels[0].elements[0].materialAnim = 0;
         },
         {{0, 1}, {150, 2}, {250, -1}, {300, 1}, {520, -1}}},
        {"material animation running backwards",
         [](Desc& d, Mesh&) {
             // Material 2 shows for its first 100 ms and then nothing; unlike the case above, it
             // does not come round again, as the sample at 5000 confirms.
             d.materialAnimFx = {{100, 2, 0}};
             d.groups[0].subsets[0].levels[0].elements[0].materialAnim = 0;
         },
         {{0, 2}, {99, 2}, {100, -1}, {5000, -1}}},
        {"vertices whose joint names no joint stay as read",
         [](Desc& d, Mesh& m) {
             d.joints[0].bind[12] = 5.0f;  // the joint's space would move them off the screen
             // There is a single joint, so index 9 names none.
             for (modelgen::VertexDesc& v : m.vertices) v.joint0 = v.joint1 = 9;
         },
         {{0, 0}}},
        {"many materials with empty names",
         [](Desc& d, Mesh&) {
             modelgen::MaterialDesc empty;
             d.materials.insert(d.materials.end(), 200, empty);
         },
         {{0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its files over the last one's under the same id 1, so the manager has
        // to drop the earlier model before LoadModel creates it again.
        Manager::GetInstance()->Destroy();
        modelgen::ModelDesc d;
        d.textures = {{"red", "red.tga"}, {"green", "green.tga"}, {"blue", "blue.tga"}};
        d.materials = {Material("mat0", "red", 0), Material("mat1", "green", 0), Material("mat2", "blue", 0)};
        d.meshes = {"body"};
        modelgen::JointDesc root;
        root.name = "root";
        d.joints = {root};
        d.groups.push_back({"g", {{"s", {{"l", {Element("body", "mat0")}}}}}});
        modelgen::MeshDesc body = Quad("body", -0.5f, -0.5f, 0.5f, 0.5f);
        // The edits index into groups, joints and elements, so they run after the basic model is
        // complete and before it is written out.
        c.apply(d, body);
        Model* model = LoadModel(d, {body});
        if (!model || model->m_vecMeshes.empty())
            continue;  // reported by LoadModel
        EXPECT_EQ(vx::model::Mesh::STATE_LOADED, model->m_vecMeshes[0]->m_nLoadState);

        for (const Frame& f : c.frames) {
            SCOPED_TRACE(::testing::Message() << f.time << " ms");
            Clear();
            const kmMat4 id = Identity();
            Manager::GetInstance()->Update(id, id, 0);
            tagAnimInfo info = Instance();
            // The clock for the material animation comes from here alone; Update and Calculate get
            // 0 in every frame, so the times may jump freely.
            info.m_nCurTime = f.time;
            model->Calculate(0, 0xFFFFFFFFu, info, 1);
            Manager::GetInstance()->RenderPass0();
            Manager::GetInstance()->RenderPass1();
            // The sign is tested first, so -1 never indexes the colours.
            EXPECT_TRUE(PixelIs(kW / 2, kH / 2, f.material < 0 ? kBackground : colours[f.material]));
            EXPECT_TRUE(PixelIs(10, 10, kBackground));
        }
    }
}

}  // namespace
