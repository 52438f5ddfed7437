// Image sets: named pieces and numbered icons read from image-set files, and
// the atlas drawn through the quad batch on the headless GLES2 view.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "UiTestSupport.h"
#include "TempDir.h"
#include "km/km.h"
#include "platform/CCClock.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTextureCache.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxImageSet.h"

using vx::ui::ImageSet;

namespace {

// Edges are held in the order left, right, top, bottom, the order the brace lists in the tests
// below rely on: {8, 16, 8, 16} spans 8 to 16 both across and down.
struct Rect {
    float left, right, top, bottom;
};

Rect rectOf(ImageSet& set, unsigned short index)
{
    // GetRect writes nothing for an index out of range, so the -1 edges survive and match none of
    // the expected rectangles. Starting from zeros could pass for a real, empty rectangle.
    RECTF r = {-1, -1, -1, -1};
    set.GetRect(index, &r);
    return {r.left, r.right, r.top, r.bottom};
}

Rect iconRectOf(ImageSet& set, unsigned short icon)
{
    // Preset like the one in rectOf, so a lookup that wrote nothing would show. The tests expect
    // even an unknown icon number to be filled in, with image 0.
    RECTF r = {-1, -1, -1, -1};
    set.GetIconRect(icon, &r);
    return {r.left, r.right, r.top, r.bottom};
}

::testing::AssertionResult sameRect(const Rect& a, const Rect& b)
{
    // Exact float comparison is enough here: the edges come from small whole numbers and their
    // sums, which a float holds without rounding.
    if (a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.left << ", " << a.right << ", " << a.top << ", " << a.bottom
                                         << ") != (" << b.left << ", " << b.right << ", " << b.top << ", "
                                         << b.bottom << ")";
}

// Builds one element from a position and a size, while the set hands back edges: x 1, y 1, width
// 2, height 2 is read as {1, 3, 1, 3}. The name goes in unescaped, so it must not hold quotes or
// markup characters.
std::string image(const char* tag, const char* name, int x, int y, int w, int h)
{
    return std::string("<") + tag + " name=\"" + name + "\" xpos=\"" + std::to_string(x) + "\" ypos=\"" +
           std::to_string(y) + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/>";
}

// Gives each test a directory of its own. The file name is fixed, so a second create in one test
// overwrites the first file.
class ImageSetFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }

    // Writes the file and creates the set from it.
    bool create(ImageSet& set, const std::string& xml)
    {
        // A failed write is recorded without leaving the function, because the fatal ASSERT form
        // only compiles in functions that return void.
        EXPECT_TRUE(dir.write("set.xml", xml));
        return set.Create(dir.file("set.xml").c_str());
    }

    TempDir dir{"vximageset"};
};

// Two groups; the Frame group as the pieces a control looks up by suffix.
const char* kTwoGroups =
    "<Set imagefile=\"ui/atlas.png\">"
    "  <Frame>"
    "    <Label name=\"NotAnImage\" xpos=\"99\"/>"
    "    <Image name=\"FrameFill\" xpos=\"8\" ypos=\"8\" width=\"8\" height=\"8\"/>"
    "    <Image name=\"FrameLeft\" xpos=\"0x10\" ypos=\"0X20\" width=\"4\"/>"
    "    <Piece name=\"FrameTop\" xpos=\"1\" ypos=\"2\" width=\"3\" height=\"4\"/>"
    "  </Frame>"
    "  <Button>"
    "    <Image name=\"NormalFill\" xpos=\"40\" ypos=\"0\" width=\"12\" height=\"6\"/>"
    "    <Image name=\"normalfill\" xpos=\"60\" ypos=\"0\" width=\"2\" height=\"2\"/>"
    "  </Button>"
    "</Set>";

TEST_F(ImageSetFile, PiecesAreFoundByGroupAndName)
{
    ImageSet set;
    ASSERT_TRUE(create(set, kTwoGroups));
    EXPECT_EQ(set.m_strImageFile, "ui/atlas.png");
    EXPECT_EQ(set.GetImageTexture(), 0u) << "no GL work before the atlas is drawn";

    const struct {
        const char* group;
        const char* name;
        bool valid;
        // Numbers follow file order: FrameFill 0, FrameLeft 1, FrameTop 2, NormalFill 3,
        // normalfill 4. A name that isn't found is expected to give 0, which is why those rows
        // carry the rectangle of FrameFill.
        unsigned short index;
        Rect rect;
    } cases[] = {
        {"Frame", "FrameFill", true, 0, {8, 16, 8, 16}},
        {"Frame", "FrameLeft", true, 1, {16, 20, 32, 32}},  // hexadecimal; missing height reads 0
        {"Frame", "FrameTop", true, 2, {1, 4, 2, 6}},       // follows the first Image whatever its tag
        {"frame", "framefill", true, 0, {8, 16, 8, 16}},    // names hash without case
        {"FRAME", "FRAMELEFT", true, 1, {16, 20, 32, 32}},
        {"Button", "NormalFill", true, 4, {60, 62, 0, 2}},  // one hash: the later image wins
        {"Frame", "NotAnImage", false, 0, {8, 16, 8, 16}},  // before the first Image: not read
        {"Frame", "NormalFill", false, 0, {8, 16, 8, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.group) + "/" + c.name);
        EXPECT_EQ(set.Validate(c.group, c.name), c.valid);
        // QueryIndex prints a line for an unknown name. GoogleTest allows one stdout capture at a
        // time, so each pass must take its capture back before the next one starts.
        testing::internal::CaptureStdout();
        const unsigned short index = set.QueryIndex(c.group, c.name);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(index, c.index);
        EXPECT_TRUE(sameRect(rectOf(set, index), c.rect));
    }

    // Groups are exact texts.
    EXPECT_TRUE(set.Validate("Frame"));
    EXPECT_TRUE(set.Validate("Button"));
    // Numbering runs across groups: the second group starts after the first.
    EXPECT_TRUE(sameRect(rectOf(set, 3), {40, 52, 0, 6}));
    // The lookup of a group alone minds case, unlike the lookup of a pair: "frame" fails here
    // although frame/framefill was found above.
    EXPECT_FALSE(set.Validate("frame"));
    // Image is the tag of a piece inside a group, not a group itself.
    EXPECT_FALSE(set.Validate("Image"));
    EXPECT_FALSE(set.Validate(nullptr));
}

TEST_F(ImageSetFile, MissingNamesGiveImageZeroAndAreReported)
{
    ImageSet set;
    ASSERT_TRUE(create(set, kTwoGroups));
    const struct {
        const char* group;
        const char* name;
        // The whole expected output, newline included. A row with an empty group expects silence,
        // whether or not the piece has a name.
        const char* printed;
    } cases[] = {
        {"Frame", "FrameGone", "ImageSet::QueryIndex(Frame/FrameGone) Name doesn't exist.\n"},
        {"NoGroup", "FrameFill", "ImageSet::QueryIndex(NoGroup/FrameFill) Name doesn't exist.\n"},
        {"", "FrameFill", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.group) + "/" + c.name);
        testing::internal::CaptureStdout();
        // Zero is also the number of a real image, so the result alone can't tell a hit from a
        // miss; callers that care have to ask Validate.
        EXPECT_EQ(set.QueryIndex(c.group, c.name), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    }
}

TEST_F(ImageSetFile, OutOfRangeIndexLeavesTheRectangleUntouched)
{
    ImageSet set;
    ASSERT_TRUE(create(set, kTwoGroups));
    RECTF r = {1, 2, 3, 4};
    // The set holds five images, 0 to 4, so 5 is the first number past the end, and 65535 is the
    // largest an unsigned short can carry.
    set.GetRect(5, &r);
    set.GetRect(65535, &r);
    EXPECT_TRUE(sameRect({r.left, r.right, r.top, r.bottom}, {1, 2, 3, 4}));
    // The index is valid and only the output pointer is null. There is no result to compare: the
    // call just has to return.
    set.GetRect(0, nullptr);
}

TEST_F(ImageSetFile, IconsMapNumbersToImagesAndGapsToImageZero)
{
    ImageSet set;
    // Corner comes first and so becomes image 0, with a rectangle unlike that of any icon. A gap
    // that falls back to image 0 can then be told from icon 0. The icons are also listed out of
    // order, so their place in the file can't stand in for their number.
    ASSERT_TRUE(create(set, std::string("<Set imagefile=\"a.png\"><Frame>") + image("Image", "Corner", 1, 1, 2, 2) +
                                "</Frame><Icon>" + image("Image", "0005", 50, 0, 16, 16) +
                                image("Image", "0000", 0, 0, 16, 16) + image("Image", "12", 70, 0, 8, 8) +
                                "</Icon></Set>"));
    // The table has a fixed size however few icons the file names, which makes 1023 its last entry
    // and 1024 the first number beyond it.
    ASSERT_EQ(set.m_vIcon.size(), 1024u);
    const Rect image0 = {1, 3, 1, 3};
    const struct {
        unsigned short icon;
        Rect rect;
    } cases[] = {
        {0, {0, 16, 0, 16}},  {5, {50, 66, 0, 16}}, {1, image0},     {4, image0},
        {6, image0},          {12, image0},  // "12" is not a four-digit icon name
        {1023, image0},       {1024, image0}, {65535, image0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        EXPECT_TRUE(sameRect(iconRectOf(set, c.icon), c.rect));
    }
}

TEST_F(ImageSetFile, FilesWithoutARootFailWithAnEmptyIconTable)
{
    const struct {
        const char* name;
        const char* xml;  // null: no file at all
    } cases[] = {
        {"missing file", nullptr},
        {"malformed XML", "<Set imagefile=\"a.png\"><Icon>"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageSet set;
        bool created;
        // Tests the pointer, not the text: the empty file has a non-null xml and is really
        // written, while the missing file skips the write.
        if (c.xml) {
            created = create(set, c.xml);
        } else {
            created = set.Create(dir.file("absent.xml").c_str());
        }
        EXPECT_FALSE(created);
        // A failed Create still leaves the table at full length and filled with zeros.
        EXPECT_EQ(set.m_vIcon, std::vector<uint16_t>(1024, 0));
        EXPECT_TRUE(set.m_vImage.empty());
        EXPECT_EQ(set.GetImageTexture(), 0u);
    }
}

TEST_F(ImageSetFile, ImagesBeyondTheSixteenBitNumbersAreNotRead)
{
    // 65,531 images are numbered 0..65,530; later ones would wrap onto image 0.
    std::string xml = "<Set imagefile=\"a.png\"><A>";
    // These take the numbers 0 to 64999. With no width or height, a0 has xpos 0 % 7 + 1 = 1 and
    // reads back as {1, 1, 0, 0}.
    for (int i = 0; i < 65000; ++i)
        xml += "<Image name=\"a" + std::to_string(i) + "\" xpos=\"" + std::to_string(i % 7 + 1) + "\"/>";
    xml += "</A><B>";
    // b0 gets number 65000, so b530 gets 65530, the last one kept, and b531 to b599 are dropped.
    // They have a width but no xpos, so if one landed on image 0 its rectangle would start at 0
    // and the final check would fail.
    for (int i = 0; i < 600; ++i)
        xml += "<Image name=\"b" + std::to_string(i) + "\" width=\"" + std::to_string(i + 1) + "\"/>";
    xml += "</B></Set>";

    ImageSet set;
    ASSERT_TRUE(create(set, xml));
    EXPECT_EQ(set.m_vImage.size(), 65531u);
    EXPECT_TRUE(set.Validate("B", "b530"));
    EXPECT_EQ(set.QueryIndex("B", "b530"), 65530);
    EXPECT_FALSE(set.Validate("B", "b531"));
    EXPECT_TRUE(sameRect(rectOf(set, 0), {1, 1, 0, 0})) << "image 0 must not be overwritten";
}

TEST_F(ImageSetFile, CreatingAgainReplacesTheContents)
{
    ImageSet set;
    ASSERT_TRUE(create(set, kTwoGroups));
    // Reuses the same object, so anything of the first file that outlived the second Create would
    // show in the checks below.
    ASSERT_TRUE(create(set, std::string("<Set imagefile=\"b.png\"><Other>") + image("Image", "X", 5, 6, 7, 8) +
                                "</Other></Set>"));
    EXPECT_EQ(set.m_strImageFile, "b.png");
    EXPECT_FALSE(set.Validate("Frame"));
    EXPECT_EQ(set.m_vImage.size(), 1u);
    testing::internal::CaptureStdout();
    // A miss would return 0 as well; only the empty output checked next shows that the name was
    // found.
    EXPECT_EQ(set.QueryIndex("Other", "x"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// ---- The sample sets under assets/ ----

TEST(ImageSetSample, CommonSetHasEveryControlPiece)
{
    ImageSet set;
    ASSERT_TRUE(set.Create("ui/imageset/common.xml"));
    EXPECT_EQ(set.m_strImageFile, "ui/imageset/common.png");

    const char* const run[] = {"Fill", "Left", "Right", "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft",
                               "BottomRight"};
    for (const char* piece : run) {
        EXPECT_TRUE(set.Validate("StaticNormal1", (std::string("Frame") + piece).c_str())) << piece;
        // Look and piece are joined into one name, such as PushTopLeft, giving 4 x 9 = 36 button
        // pieces.
        for (const char* look : {"Normal", "Push", "Hover", "Disable"})
            EXPECT_TRUE(set.Validate("ButtonNormal", (std::string(look) + piece).c_str())) << look << piece;
    }
    // A check box has one whole image for each state, so no piece suffix is added.
    for (const char* piece : {"Normal", "Hover", "Push", "Check", "Disable"})
        EXPECT_TRUE(set.Validate("CheckBoxNormal", piece)) << piece;

    // The corner pieces of each nine-piece run sit at the run's corners.
    EXPECT_TRUE(sameRect(rectOf(set, set.QueryIndex("StaticNormal1", "FrameTopLeft")), {0, 8, 0, 8}));
    EXPECT_TRUE(sameRect(rectOf(set, set.QueryIndex("ButtonNormal", "PushBottomRight")), {64, 72, 16, 24}));
}

TEST(ImageSetSample, IconSetNumbersItsIconsInRows)
{
    ImageSet set;
    ASSERT_TRUE(set.Create("ui/imageset/icon.xml"));
    for (unsigned short n = 0; n < 16; ++n) {
        const float x = 16.0f * (n % 4);
        // Integer division gives the row and the remainder above gives the column: icon 6 is in
        // column 2 of row 1, so x is 32, y is 16 and the rectangle is {32, 48, 16, 32}.
        const float y = 16.0f * (n / 4);
        EXPECT_TRUE(sameRect(iconRectOf(set, n), {x, x + 16, y, y + 16})) << n;
    }
    // One past the last icon falls back to image 0, whose rectangle is the same as that of icon 0.
    EXPECT_TRUE(sameRect(iconRectOf(set, 16), {0, 16, 0, 16}));
}

// ---- Drawing the atlas ----

class ImageSetDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = GLTestContext::view();
        ASSERT_NE(view, nullptr) << "no headless OpenGL ES 2.0 context could be made";
        // Earlier tests share the context and may have changed GL state directly. Dropping the
        // cached copy makes the next calls set state again instead of skipping it as already set.
        cc::ccGLInvalidateStateCache();
        vx::graphics::Init("no-engine-config.xml");
        // The drawing tests place quads and read pixels back with the same numbers, so one drawing
        // unit has to be one window pixel.
        UseWindowPixelSpace();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void TearDown() override
    {
        vx::graphics::Destroy();
        // Drops the cached textures, so the next test loads its own.
        cc::CCTextureCache::purgeSharedTextureCache();
    }

    cc::CCEGLView* view = nullptr;
};

TEST_F(ImageSetDraw, IconsDrawTheirAtlasPixelsUpright)
{
    ImageSet set;
    ASSERT_TRUE(set.Create("ui/imageset/icon.xml"));
    // The first call loads the atlas, and the texture size is only known from then on, so this has
    // to come before the width and height checks.
    const unsigned int handle = set.GetImageTexture();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(set.m_wTexWidth, 64);
    EXPECT_EQ(set.m_wTexHeight, 64);
    EXPECT_EQ(set.m_dwLastUseTime, vx::time::GetCurTime());
    EXPECT_EQ(set.GetImageTexture(), handle) << "loaded once";

    // The atlas decoded independently, rows from the top.
    unsigned long size = 0;
    unsigned char* data = cc::CCFileUtils::sharedFileUtils()->getFileData(
        cc::CCFileUtils::sharedFileUtils()->fullPathForFilename("ui/imageset/icon.png").c_str(), "rb", &size);
    ASSERT_NE(data, nullptr);
    cc::CCImage* atlas = new cc::CCImage();
    ASSERT_TRUE(atlas->initWithImageData(data, static_cast<long>(size)));
    // getFileData normally returns a new[] buffer that the caller must free, but it can also hand
    // out a shared cache buffer, which must not be deleted here.
    if (data != cc::GetUnCompressBytesCache())
        delete[] data;
    ASSERT_EQ(atlas->getWidth(), 64);
    // The pixels belong to atlas, four bytes each, so atlas is released only after the last
    // comparison.
    const unsigned char* rgba = atlas->getData();

    // Icons 3, 10 and 14 at natural size; y grows upwards, so the icon's first
    // atlas row must land on the quad's upper edge.
    const struct {
        unsigned short icon;
        float x, y;
    } placed[] = {{3, 100, 100}, {10, 300, 140}, {14, 500, 60}};
    vx::graphics::BeginUIQuad(handle, false);
    for (const auto& p : placed) {
        RECTF src;
        set.GetIconRect(p.icon, &src);
        // Opaque white as the colour leaves the atlas pixels unchanged, which the comparison below
        // depends on.
        vx::graphics::SendUIQuadToCache(p.x, p.y, &src, 0xFFFFFFFF);
    }
    // The quads are gathered in a batch, so it has to be ended before any pixel is read back.
    vx::graphics::EndUIQuad(false);

    for (const auto& p : placed) {
        RECTF src;
        set.GetIconRect(p.icon, &src);
        // Samples rows 1, 4, 7, 10 and 13 and the odd columns up to 13, 35 points for each icon.
        // The outermost pixels are left out, where filtering could mix in a neighbour.
        for (int row = 1; row < 15; row += 3) {
            for (int col = 1; col < 15; col += 2) {
                // Finds the byte offset in a 64-pixel-wide atlas. Icon 10 starts at (32, 32), so
                // row 1, column 1 is pixel 33 * 64 + 33 = 2145, at byte 8580.
                const unsigned char* a =
                    rgba + 4 * ((static_cast<int>(src.top) + row) * 64 + static_cast<int>(src.left) + col);
                const Rgba expected = {a[0], a[1], a[2], 255};
                // Flips the row: for icon 10 at y 140, atlas row 1 is read at 140 + 15 - 1 = 154,
                // near the top of the quad.
                const Rgba actual = GLTestContext::readPixel(static_cast<int>(p.x) + col,
                                                             static_cast<int>(p.y) + 15 - row);
                EXPECT_TRUE(GLTestContext::colorNear(actual, expected, 4))
                    << "icon " << p.icon << " atlas row " << row << " column " << col;
            }
        }
    }
    atlas->release();
    // Done while the graphics layer is still up, since TearDown shuts it down. The handle must
    // read 0 afterwards.
    set.Destroy();
    EXPECT_EQ(set.m_hTexture, 0u);
}

TEST_F(ImageSetDraw, PurgedTextureIsLoadedAgainOnNextUse)
{
    ImageSet set;
    ASSERT_TRUE(set.Create("ui/imageset/common.xml"));
    ASSERT_NE(set.GetImageTexture(), 0u);
    EXPECT_EQ(set.m_wTexWidth, 128);

    // What the UI manager's purge does with an idle set.
    vx::graphics::DeleteTexture(set.m_hTexture);
    ASSERT_EQ(set.m_hTexture, 0u);
    const unsigned int again = set.GetImageTexture();
    EXPECT_NE(again, 0u);
    // The new handle isn't compared with the old one, as a number may be reused; it only has to
    // lead to a live texture.
    EXPECT_NE(vx::graphics::GetTexture(again), nullptr);

    ImageSet broken;
    ASSERT_TRUE(broken.Create("ui/imageset/common.xml"));
    // The atlas is loaded on first use, not in Create, so changing the name here is early enough
    // to make the load fail.
    broken.m_strImageFile = "ui/imageset/not-there.png";
    EXPECT_EQ(broken.GetImageTexture(), 0u);
    EXPECT_EQ(broken.GetImageTexture(), 0u);
    set.Destroy();
}

TEST_F(ImageSetDraw, AnAtlasThatAppearsLaterIsLoadedOnALaterUse)
{
    // Time moves only through Advance from here on. The clock must be in place before the first
    // load attempt, because the retry wait is measured from that attempt.
    cc::clock::ManualClock clock{1'000'000'000'000LL};
    TempDir update("lateatlas");
    cc::CCFileUtils* files = cc::CCFileUtils::sharedFileUtils();
    const std::vector<std::string> saved = files->getSearchPaths();
    std::vector<std::string> paths = saved;
    // Put in front of the saved paths, so the test's directory is searched first while the sample
    // assets can still be found.
    paths.insert(paths.begin(), update.folder());
    files->setSearchPaths(paths);

    ASSERT_TRUE(update.write("ui/late.xml", "<ImageSet imagefile='ui/late.png'><Icon>"
                                            "<Image name='0000' xpos='0' ypos='0' width='16' height='16'/>"
                                            "</Icon></ImageSet>"));
    ImageSet set;
    ASSERT_TRUE(set.Create("ui/late.xml"));
    EXPECT_EQ(set.GetImageTexture(), 0u) << "no atlas yet";

    // The update brings the atlas.
    std::ifstream png(files->fullPathForFilename("ui/imageset/icon.png"), std::ios::binary);
    std::ostringstream bytes;
    bytes << png.rdbuf();
    // An empty copy would make the later load fail for a reason that has nothing to do with the
    // retry.
    ASSERT_FALSE(bytes.str().empty());
    ASSERT_TRUE(update.write("ui/late.png", bytes.str()));

    // One microsecond short of the wait. The call that follows must not count as a new attempt: if
    // it restarted the wait, the single step after it would not be enough to load the atlas.
    clock.Advance(ImageSet::LOAD_RETRY_MICROS - 1);
    EXPECT_EQ(set.GetImageTexture(), 0u) << "not looked for again on every frame";
    clock.Advance(1);
    const unsigned int handle = set.GetImageTexture();
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(set.m_wTexWidth, 64);
    EXPECT_EQ(set.GetImageTexture(), handle);

    set.Destroy();
    // The file utilities are shared by the whole process, so without this later tests would go on
    // searching this test's temporary directory.
    files->setSearchPaths(saved);
}

}  // namespace
