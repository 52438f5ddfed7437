// vx::graphics set-up and resources: the design resolution chosen from the
// engine configuration, the texture handle table and the render target, on
// the headless GLES2 view.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "GLTestContext.h"
#include "PngFile.h"
#include "TempDir.h"
#include "km/km.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "vxGraphics/vxGraphics.h"

namespace vg = vx::graphics;

namespace {

// A negative h stands for a missing attribute, which the loader is expected to record as 0.
struct Size {
    int w;
    int h;
};

// An engine configuration with a UI element listing the sizes (h < 0: no h attribute).
std::string configWithSizes(const std::vector<Size>& sizes)
{
    // An empty list still writes the UI and DesignResolutionSize elements, which is a different
    // input from a file without a UI element.
    std::string xml = "<EngineConfig><UI><DesignResolutionSize>";
    for (const Size& s : sizes) {
        xml += "<Size w=\"" + std::to_string(s.w) + "\"";
        if (s.h >= 0)
            xml += " h=\"" + std::to_string(s.h) + "\"";
        xml += "/>";
    }
    return xml + "</DesignResolutionSize></UI></EngineConfig>";
}

// Writes an 8-bit RGBA PNG of one colour.
bool writePng(const std::string& path, unsigned width, unsigned height, uint32_t rgba)
{
    std::vector<unsigned char> pixels;
    for (unsigned i = 0; i < width * height; ++i) {
        // Bytes go out from the highest to the lowest, whatever the host's byte order: 0xFF0000FF
        // becomes FF 00 00 FF, opaque red, and 0x0000FFFF opaque blue.
        pixels.push_back(static_cast<unsigned char>(rgba >> 24));
        pixels.push_back(static_cast<unsigned char>(rgba >> 16));
        pixels.push_back(static_cast<unsigned char>(rgba >> 8));
        pixels.push_back(static_cast<unsigned char>(rgba));
    }
    return WriteRgbaPng(path, width, height, pixels);
}

// The -1 start value remains if the query fails, so a failed query cannot pass for binding 0.
GLint getInt(GLenum name)
{
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// The design-resolution settings are loaded once per process and cannot be reset:
// the cases check first loads, so CTest runs each in a process of its own
// (VEIL_TEST_PER_CASE in tests/CMakeLists.txt).
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Forgets cached GL state and the matrix stacks, so before the director sets its projection.
        cc::ccGLInvalidateStateCache();
        view = GLTestContext::attachToDirector();
        ASSERT_NE(view, nullptr) << "no headless OpenGL ES 2.0 context could be made";
        ASSERT_FALSE(dir.path().empty());
    }

    void TearDown() override
    {
        // A failed assertion in SetUp skips the test body but not TearDown, so view can still be
        // null here. The frame size is put back because tests change it on the view.
        if (view)
            view->setFrameSize(GLTestContext::kWidth, GLTestContext::kHeight);
        // The table gives up its textures first, then the shared cache is purged, so neither
        // carries textures into a later test.
        vg::Destroy();
        cc::CCTextureCache::purgeSharedTextureCache();
    }

    // Writes the text into the temporary folder and returns its full path. Loops pass the same
    // name again and count on the new text replacing the old. The returned string is a temporary,
    // so a c_str() taken from it is good only within the calling statement.
    std::string config(const std::string& name, const std::string& xml)
    {
        EXPECT_TRUE(dir.write(name, xml));
        return dir.file(name);
    }

    // The image is 4 pixels wide and 2 high; the width checks of 4 in the tests depend on it.
    std::string png(const std::string& name, uint32_t rgba = 0xFF0000FF)
    {
        const std::string path = dir.file(name);
        EXPECT_TRUE(writePng(path, 4, 2, rgba));
        return path;
    }

    cc::CCEGLView* view = nullptr;
    TempDir dir{"vxgraphics"};
};

TEST_F(GraphicsTest, NearestAspectWinsWhenNoListedSizeMatchesTheFrame)
{
    // Nearness is the difference in width divided by height. A 2048 x 1536 frame has 1.333; 960 x
    // 640 has 1.5 and is 0.167 away, 1136 x 640 has 1.775 and is 0.442 away, so the first wins.
    // For the square frame, 1.5 and 0.5 are both exactly 0.5 away from 1, and list order decides.
    const struct {
        const char* name;
        Size frame;
        std::vector<Size> list;
        Size expected;
    } cases[] = {
        {"4:3 frame is nearer 3:2 than 16:9", {2048, 1536}, {{960, 640}, {1136, 640}}, {960, 640}},
        {"16:9 frame", {1280, 720}, {{960, 640}, {1136, 640}, {1024, 768}}, {1136, 640}},
        {"same aspect, other size", {1920, 1280}, {{1136, 640}, {960, 640}}, {960, 640}},
        {"equally near: the earlier entry", {1000, 1000}, {{1500, 1000}, {500, 1000}}, {1500, 1000}},
        {"equally near, reversed", {1000, 1000}, {{500, 1000}, {1500, 1000}}, {500, 1000}},
        {"entry without a height is never chosen", {1024, 768}, {{1024, -1}, {800, 600}}, {800, 600}},
        {"empty list: the UI default", {1024, 768}, {}, {960, 640}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The load compares the list with the frame size of that moment, so the frame has to be
        // set first.
        view->setFrameSize(static_cast<float>(c.frame.w), static_cast<float>(c.frame.h));
        vg::LoadDesignResolutionSet(config("cfg.xml", configWithSizes(c.list)).c_str());

        EXPECT_EQ(vg::GetWindowWidth(), c.frame.w);
        EXPECT_EQ(vg::GetWindowHeight(), c.frame.h);
        EXPECT_EQ(vg::GetDesignWidth(), c.expected.w);
        EXPECT_EQ(vg::GetDesignHeight(), c.expected.h);
        const vg::tagDesignResolutionSize chosen = vg::GetDesignResolutionSize();
        EXPECT_EQ(chosen.w, c.expected.w);
        EXPECT_EQ(chosen.h, c.expected.h);
        // No row lists its own frame size. Since the flag is never cleared once set, a row with an
        // exact match would make this check fail for the rows after it.
        EXPECT_FALSE(vg::IsFindDesignResolutionSize());

        const auto& all = vg::GetAllDesignResolutionSet();
        // A fatal check, because the loop below indexes both lists by the same number.
        ASSERT_EQ(all.size(), c.list.size());
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i].w, c.list[i].w);
            // Entries stay in the list in file order even when they cannot be chosen; a missing
            // height is stored as 0.
            EXPECT_EQ(all[i].h, c.list[i].h < 0 ? 0 : c.list[i].h);
        }
    }
}

TEST_F(GraphicsTest, ExactFrameSizeIsFoundAndTheFlagStays)
{
    // The shipped configuration, found through the assets folder.
    view->setFrameSize(1136, 640);
    // Init loads the configuration itself, so the frame size is set before it, as with a direct
    // load.
    vg::Init("EngineConfig/engine_config.xml");
    EXPECT_EQ(vg::GetDesignWidth(), 1136);
    EXPECT_EQ(vg::GetDesignHeight(), 640);
    EXPECT_TRUE(vg::IsFindDesignResolutionSize());
    ASSERT_EQ(vg::GetAllDesignResolutionSet().size(), 2u);

    view->setFrameSize(1136, 640);
    // The exact match stands second of three, so it wins by its size and not by its place.
    vg::LoadDesignResolutionSet(config("three.xml", configWithSizes({{960, 640}, {1136, 640}, {1024, 768}})).c_str());
    EXPECT_EQ(vg::GetDesignWidth(), 1136);
    EXPECT_TRUE(vg::IsFindDesignResolutionSize());

    // A later load without an exact match changes the size but never clears the flag.
    view->setFrameSize(2048, 1536);
    // The 2048 x 1536 frame has no equal in the list, and the nearest aspect, 1.5 for 960 x 640,
    // decides again.
    vg::LoadDesignResolutionSet(config("two.xml", configWithSizes({{960, 640}, {1136, 640}})).c_str());
    EXPECT_EQ(vg::GetDesignWidth(), 960);
    EXPECT_EQ(vg::GetDesignHeight(), 640);
    EXPECT_TRUE(vg::IsFindDesignResolutionSize());
}

TEST_F(GraphicsTest, ConfigurationWithoutListOrUiAndPurgeSettings)
{
    view->setFrameSize(1024, 768);
    // Read before the first load, so these are the values the library starts with. A load earlier
    // in the same process could have changed them.
    EXPECT_EQ(vg::GetPurgeUITimeElapse(), 10000u);
    EXPECT_EQ(vg::GetPurgeModelTimeElapse(), 60000u);

    // First load, no UI element: the default record is still 0 x 0.
    vg::LoadDesignResolutionSet(
        config("noui.xml", "<Root purgeui_timeElapse=\"2500\" purgemodel_timeElapse=\"7000\"/>").c_str());
    EXPECT_EQ(vg::GetDesignWidth(), 0);
    EXPECT_EQ(vg::GetDesignHeight(), 0);
    // The purge times come from attributes of the root element and are read even though the file
    // has no UI element.
    EXPECT_EQ(vg::GetPurgeUITimeElapse(), 2500u);
    EXPECT_EQ(vg::GetPurgeModelTimeElapse(), 7000u);

    // A UI element without sizes: 960 x 640; absent purge attributes keep their values.
    vg::LoadDesignResolutionSet(config("ui.xml", "<Any><UI/></Any>").c_str());
    // The root is called Any here, Root above and EngineConfig elsewhere; the loader does not
    // depend on its name.
    EXPECT_EQ(vg::GetDesignWidth(), 960);
    EXPECT_EQ(vg::GetDesignHeight(), 640);
    EXPECT_EQ(vg::GetPurgeUITimeElapse(), 2500u);
    EXPECT_EQ(vg::GetPurgeModelTimeElapse(), 7000u);

    // Missing or malformed files: empty list, the default record unchanged.
    for (const std::string& path : {dir.file("missing.xml"), config("bad.xml", "<EngineConfig><UI>")}) {
        SCOPED_TRACE(path);
        // The 960 x 640 checked below was left by the load before this loop, so these steps cannot
        // be moved ahead of it. The second path names a file whose elements are never closed.
        vg::LoadDesignResolutionSet(path.c_str());
        EXPECT_TRUE(vg::GetAllDesignResolutionSet().empty());
        EXPECT_EQ(vg::GetDesignWidth(), 960);
        EXPECT_EQ(vg::GetDesignHeight(), 640);
    }
    // A null path is accepted too and leaves the design size as it was.
    vg::LoadDesignResolutionSet(nullptr);
    EXPECT_EQ(vg::GetDesignWidth(), 960);
}

TEST_F(GraphicsTest, FileTexturesAreSharedAndCountedPerCreate)
{
    vg::Init(nullptr);
    const std::string red = png("red.png");
    const std::string blue = png("blue.png", 0x0000FFFF);

    unsigned int handles[3];
    // Three creates of one path give one handle with three uses; each must be matched by a delete
    // of its own.
    for (unsigned int& h : handles)
        h = vg::CreateTexture(red.c_str(), false);
    ASSERT_EQ(handles[0], 1u);
    EXPECT_EQ(handles[1], 1u);
    EXPECT_EQ(handles[2], 1u);
    cc::CCTexture2D* texture = vg::GetTexture(1);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4u);
    // The table and the shared cache name the same texture object, with the path as the cache key.
    EXPECT_EQ(texture, cc::CCTextureCache::sharedTextureCache()->textureForKey(red.c_str()));
    // The GL name is noted now because the texture object is gone after the last delete, and only
    // the name can still be asked about.
    const GLuint name = texture->getName();

    unsigned int other = vg::CreateTexture(blue.c_str());
    EXPECT_EQ(other, 2u);

    // The first two deletes drop one use each and clear the caller's handle:
    // deleting it again drops no other owner's use.
    for (int i = 0; i < 2; ++i) {
        // The handle is passed by reference and set to 0. The uses go from 3 to 2 to 1 over the
        // two rounds; the repeated delete gets 0 and takes nothing, or the texture would be gone
        // too early.
        vg::DeleteTexture(handles[i]);
        EXPECT_EQ(handles[i], 0u);
        vg::DeleteTexture(handles[i]);
        EXPECT_EQ(vg::GetTexture(1), texture);
        EXPECT_TRUE(glIsTexture(name));
    }
    // The third use is the last: the slot empties, the GL texture is deleted, and the shared cache
    // no longer finds the path.
    vg::DeleteTexture(handles[2]);
    EXPECT_EQ(handles[2], 0u);
    EXPECT_EQ(vg::GetTexture(1), nullptr);
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(cc::CCTextureCache::sharedTextureCache()->textureForKey(red.c_str()), nullptr);

    // A stale copy of the freed handle changes nothing; the freed slot is reused first.
    unsigned int stale = 1;
    // Slot 1 is empty, so there is no use to drop, and the variable is left at 1 instead of being
    // cleared.
    vg::DeleteTexture(stale);
    EXPECT_EQ(stale, 1u);
    EXPECT_EQ(vg::CreateTexture(blue.c_str()), 2u) << "same file, same handle";
    // Slot 1 is the lowest free one, so red gets its old number back although slot 2 is in use.
    EXPECT_EQ(vg::CreateTexture(red.c_str()), 1u);
    // The create two lines up gave blue a second use, so this delete only brings it from 2 to 1.
    vg::DeleteTexture(other);
    EXPECT_EQ(other, 0u);
    EXPECT_NE(vg::GetTexture(2), nullptr) << "blue still has a second use";
}

TEST_F(GraphicsTest, InvalidNamesAndHandlesAreNoTexture)
{
    vg::Init(nullptr);
    EXPECT_EQ(vg::CreateTexture(nullptr), 0u);
    EXPECT_EQ(vg::CreateTexture(""), 0u);
    EXPECT_EQ(vg::CreateTexture(dir.file("missing.png").c_str()), 0u);
    // This file exists but cannot be decoded, a different failure from the missing file above.
    EXPECT_TRUE(dir.write("junk.png", "not a png"));
    EXPECT_EQ(vg::CreateTexture(dir.file("junk.png").c_str()), 0u);

    const unsigned int red = vg::CreateTexture(png("red.png").c_str());
    ASSERT_EQ(red, 1u) << "failed loads leave their slot empty";
    const GLuint redName = vg::GetTexture(red)->getName();

    // The values are the one below the valid range, the one just above it and the largest unsigned
    // int. Valid handles run from 1 to MAX_TEXTURE_HANDLE.
    for (unsigned int handle : {0u, vg::MAX_TEXTURE_HANDLE + 1, 0xFFFFFFFFu}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(vg::GetTexture(handle), nullptr);
        // DeleteTexture can write to its argument, so a copy is passed and then compared with the
        // untouched value.
        unsigned int copy = handle;
        vg::DeleteTexture(copy);
        EXPECT_EQ(copy, handle);
        vg::SetSampleTextureByEdge(handle);

        // Red is bound first in each round, so the 0 read afterwards must come from SetTexture and
        // not from an earlier state.
        cc::ccGLBindTexture2D(redName);
        vg::SetTexture(0, handle);
        EXPECT_EQ(getInt(GL_TEXTURE_BINDING_2D), 0) << "an invalid handle binds no texture";
    }

    // An empty slot binds nothing: the previous binding stays.
    cc::ccGLBindTexture2D(redName);
    // Handle 7 lies within the range but has no texture. Unlike an out-of-range handle, it leaves
    // red bound.
    vg::SetTexture(0, 7);
    EXPECT_EQ(getInt(GL_TEXTURE_BINDING_2D), static_cast<GLint>(redName));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GraphicsTest, TableOwnsItsReferencesWhateverOthersDo)
{
    vg::Init(nullptr);
    const std::string path = png("red.png");

    // Another owner keeps the texture after the last handle use is gone.
    unsigned int handle = vg::CreateTexture(path.c_str());
    cc::CCTexture2D* texture = vg::GetTexture(handle);
    ASSERT_NE(texture, nullptr);
    // The test now holds a reference of its own, so the texture outlives the table's last use. The
    // release below balances it, and the pointer must not be used after that.
    texture->retain();
    vg::DeleteTexture(handle);
    EXPECT_EQ(handle, 0u);
    EXPECT_TRUE(glIsTexture(texture->getName()));
    texture->release();

    // A purged texture cache does not free textures the table still names.
    handle = vg::CreateTexture(path.c_str());
    texture = vg::GetTexture(handle);
    ASSERT_NE(texture, nullptr);
    const GLuint name = texture->getName();
    // This drops the cache's reference. The table holds its own, so handle, pointer and GL texture
    // stay good until DeleteTexture.
    cc::CCTextureCache::purgeSharedTextureCache();
    // Fatal on failure, so that the width is not read through a pointer that may no longer be
    // good.
    ASSERT_EQ(vg::GetTexture(handle), texture);
    EXPECT_TRUE(glIsTexture(name));
    EXPECT_EQ(texture->getPixelsWide(), 4u);
    vg::DeleteTexture(handle);
    EXPECT_EQ(handle, 0u);
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(GraphicsTest, BlankTexturesAndAFullTable)
{
    vg::Init(nullptr);
    // The limit depends on the GL implementation, so the oversized row is made from it at run time
    // as one more than the largest side.
    const GLint maxSide = cc::CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    const struct {
        // Besides zero sides and one side over the limit, the last row has a height that would
        // become -1 as a signed int, so a signed comparison with the limit would let it through.
        unsigned int w, h;
    } refused[] = {{0, 4}, {4, 0}, {static_cast<unsigned int>(maxSide) + 1, 1}, {1, 0xFFFFFFFFu}};
    for (const auto& r : refused) {
        SCOPED_TRACE(testing::Message() << r.w << "x" << r.h);
        EXPECT_EQ(vg::CreateTexture(r.w, r.h, cc::kCCTexture2DPixelFormat_RGBA8888), 0u);
        // A refused size takes no slot, so the first accepted texture can get handle 1.
        EXPECT_EQ(vg::GetTexture(1), nullptr);
    }

    const unsigned int blank = vg::CreateTexture(16, 8, cc::kCCTexture2DPixelFormat_RGBA8888);
    ASSERT_EQ(blank, 1u);
    cc::CCTexture2D* texture = vg::GetTexture(blank);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 16u);
    EXPECT_EQ(texture->getPixelsHigh(), 8u);
    EXPECT_EQ(texture->getPixelFormat(), cc::kCCTexture2DPixelFormat_RGBA8888);
    EXPECT_EQ(cc::CCTextureCache::sharedTextureCache()->textureForKey(""), nullptr);

    // Fill every slot; both forms then answer 0.
    const std::string path = png("red.png");
    // Slot 1 holds the blank texture, so filling starts at 2. Comparing the result with i also
    // proves that slots are given out in ascending order without gaps.
    for (unsigned int i = 2; i <= vg::MAX_TEXTURE_HANDLE; ++i)
        ASSERT_EQ(vg::CreateTexture(1, 1, cc::kCCTexture2DPixelFormat_RGBA8888), i);
    EXPECT_EQ(vg::CreateTexture(1, 1, cc::kCCTexture2DPixelFormat_RGBA8888), 0u);
    EXPECT_EQ(vg::CreateTexture(path.c_str()), 0u);

    // The last handle behaves like any other.
    unsigned int last = vg::MAX_TEXTURE_HANDLE;
    cc::CCTexture2D* lastTexture = vg::GetTexture(last);
    ASSERT_NE(lastTexture, nullptr);
    // The two queries below read the texture bound to the active unit, so they rely on this call
    // leaving the last texture bound.
    vg::SetSampleTextureByEdge(last);
    GLint wrap = 0, filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(filter, GL_LINEAR);
    vg::SetTexture(3, last);
    // The binding query answers for the active unit, so unit 3 is selected first and unit 0 again
    // afterwards.
    glActiveTexture(GL_TEXTURE3);
    EXPECT_EQ(getInt(GL_TEXTURE_BINDING_2D), static_cast<GLint>(lastTexture->getName()));
    glActiveTexture(GL_TEXTURE0);
    // The direct glActiveTexture calls went round the state cache, so what it remembers is
    // discarded before library code relies on it again.
    cc::ccGLInvalidateStateCache();
    vg::DeleteTexture(last);
    EXPECT_EQ(last, 0u);
    EXPECT_EQ(vg::GetTexture(vg::MAX_TEXTURE_HANDLE), nullptr);
    // The slot just freed is the only empty one, so a file texture lands there.
    EXPECT_EQ(vg::CreateTexture(path.c_str()), vg::MAX_TEXTURE_HANDLE);

    // Destroy ends every texture of the table (ASan's leak check sees the rest).
    const GLuint firstName = texture->getName();
    vg::Destroy();
    EXPECT_FALSE(glIsTexture(firstName));
    EXPECT_EQ(vg::GetTexture(1), nullptr);
}

TEST_F(GraphicsTest, RenderTargetIsCreatedAndDrawnInto)
{
    vg::Init(nullptr);

    // A8 is refused before anything is made.
    {
        vg::CRenderToTexture target;
        // After the refusal the handle is 0 and slot 1 stays free. The target lives in a block of
        // its own, so it is destroyed before the real one is made.
        EXPECT_FALSE(target.Create(64, 64, cc::kCCTexture2DPixelFormat_A8, 0));
        EXPECT_EQ(target.GetTextureHandle(), 0u);
        EXPECT_EQ(vg::GetTexture(1), nullptr);
    }

    // The screen's bindings are read instead of taken to be 0, because the view may draw into a
    // framebuffer of its own. Create must put both back.
    const GLint screenFBO = getInt(GL_FRAMEBUFFER_BINDING);
    const GLint screenRBO = getInt(GL_RENDERBUFFER_BINDING);
    vg::CRenderToTexture* target = new vg::CRenderToTexture();
    ASSERT_TRUE(target->Create(256, 256, cc::kCCTexture2DPixelFormat_RGBA8888, 0x88F0));
    // The second call fails without harming the first result, which the rest of the test uses.
    EXPECT_FALSE(target->Create(256, 256, cc::kCCTexture2DPixelFormat_RGBA8888, 0x88F0)) << "created once";
    EXPECT_EQ(getInt(GL_FRAMEBUFFER_BINDING), screenFBO);
    EXPECT_EQ(getInt(GL_RENDERBUFFER_BINDING), screenRBO);
    EXPECT_EQ(target->GetOldFrameBuffer(), static_cast<GLuint>(screenFBO));

    const unsigned int handle = target->GetTextureHandle();
    cc::CCTexture2D* texture = vg::GetTexture(handle);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 256u);
    GLint magFilter = 0;
    // Parameter queries read the bound texture, so the target's texture is bound first. It samples
    // with GL_NEAREST, unlike the GL_LINEAR that SetSampleTextureByEdge sets.
    cc::ccGLBindTexture2D(texture->getName());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(magFilter, GL_NEAREST);

    // Draw into it: a fresh target is transparent black, then gets a green square.
    glBindFramebuffer(GL_FRAMEBUFFER, target->GetFrameBuffer());
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(128, 128), {0, 0, 0, 0}));
    // The viewport and the projection below both span 256 units, so one unit is one pixel and the
    // coordinates of the quad can be read back directly.
    glViewport(0, 0, 256, 256);
    kmGLMatrixMode(KM_GL_PROJECTION);
    // The screen's projection is saved here. The loaded identity matters because the orthographic
    // matrix is multiplied onto the top of the stack.
    kmGLPushMatrix();
    kmGLLoadIdentity();
    kmMat4 ortho;
    kmGLMultMatrix(kmMat4OrthographicProjection(&ortho, 0, 256, 0, 256, -1024, 1024));
    kmGLMatrixMode(KM_GL_MODELVIEW);
    // The quad starts at (64, 0), is 128 wide and 64 high, and so covers x 64 to 192 and y 0 to
    // 64. The pixel (128, 32) lies inside and (128, 100) above it.
    vg::RenderSolidQuad(64, 0, 128, 64, 0xFF00FF00);
    EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(128, 32), {0, 255, 0, 255}));
    EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(128, 100), {0, 0, 0, 0}));
    // Push and pop act on the stack of the current mode, so the projection has to be selected
    // again before the pop.
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    glBindFramebuffer(GL_FRAMEBUFFER, target->GetOldFrameBuffer());
    // Binding the screen's framebuffer does not undo the 256 x 256 viewport, so the director sets
    // its own again.
    cc::CCDirector::sharedDirector()->setViewport();

    // Its texture draws on screen like any other handle: the green band sits
    // in the lowest rows of the target, which the quad draws at its upper edge.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    vg::RenderTexture(0, 0, 256, 256, 0xFFFFFFFF, handle, false);
    // Row 224 counted from the bottom is 32 below the quad's upper edge, so the band of rows 0 to
    // 63 in the target shows up there, upside down.
    EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(128, 256 - 32), {0, 255, 0, 255}));
    EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(128, 32), {0, 0, 0, 255}));

    // The node's end frees its texture and framebuffer.
    const GLuint fbo = target->GetFrameBuffer();
    const GLuint name = texture->getName();
    target->release();
    EXPECT_EQ(vg::GetTexture(handle), nullptr);
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_FALSE(glIsFramebuffer(fbo));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
