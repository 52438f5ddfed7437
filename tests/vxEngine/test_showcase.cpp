// The sample page with one control of each kind (interface/960x640/testpage.xml)
// opened through the UI manager on the headless view with the 960 x 640 design,
// drawn by one frame of the director and compared with a stored picture of the
// whole frame. With VEIL_UPDATE_REFERENCE=1 the test writes the picture instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "FrameCompare.h"
#include "GLTestContext.h"
#include "CCDirector.h"
#include "layers_scenes/CCLayer.h"
#include "layers_scenes/CCScene.h"
#include "platform/CCClock.h"
#include "platform/CCImage.h"
#include "platform/CCRandom.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTextureCache.h"
#include "VeilPaths.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxComboBox.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxListBox.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxTextEx.h"
#include "vxUI/vxTreeView.h"
#include "vxUI/vxUIManager.h"

using vx::ui::Control;
using vx::ui::Dialog;
using vx::ui::Manager;

namespace {

const char* const kConfig = "EngineConfig/engine_config.xml";
const int kChannelTolerance = FrameComparison::kChannelTolerance;

std::string ReferencePath()
{
    return std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/vxEngine/showcase/testpage.png";
}

bool UpdatingReference()
{
    const char* v = std::getenv("VEIL_UPDATE_REFERENCE");
    return v && std::strcmp(v, "1") == 0;
}

// The game layer's part of a frame that matters here: the 2-D pass of the UI.
class UiLayer : public cc::CCLayer {
public:
    void visit() override { Manager::GetInstance()->Render(); }
};

// A whole frame, bottom row first as GL reads it.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    const Rgba& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Writes the frame as an RGB PNG (top row first, alpha dropped).
bool SavePng(const Frame& f, const std::string& path)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(f.width) * f.height * 4);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const Rgba& c = f.at(x, f.height - 1 - y);
            unsigned char* p = &rgba[(static_cast<size_t>(y) * f.width + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    cc::CCImage* image = new cc::CCImage();
    const bool ok = image->initWithImageData(rgba.data(), static_cast<long>(rgba.size()), cc::CCImage::kFmtRawData,
                                             f.width, f.height, 8) &&
                    image->saveToFile(path.c_str(), true);
    image->release();
    return ok;
}

// Reads a PNG into a frame (bottom row first). False when the file is missing or
// cannot be decoded.
bool LoadPng(const std::string& path, Frame* out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    cc::CCImage* image = new cc::CCImage();
    bool ok = image->initWithImageData(bytes.data(), static_cast<long>(bytes.size()), cc::CCImage::kFmtPng);
    if (ok) {
        out->width = image->getWidth();
        out->height = image->getHeight();
        out->pixels.resize(static_cast<size_t>(out->width) * out->height);
        const int stride = image->hasAlpha() ? 4 : 3;
        const unsigned char* data = image->getData();
        for (int y = 0; y < out->height; ++y)
            for (int x = 0; x < out->width; ++x) {
                const unsigned char* p = data + (static_cast<size_t>(y) * out->width + x) * stride;
                out->pixels[static_cast<size_t>(out->height - 1 - y) * out->width + x] = {p[0], p[1], p[2], 255};
            }
    }
    image->release();
    return ok;
}

class ShowcasePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        cc::random::Seed(20240607);
        view = GLTestContext::attachToDirector();
        ASSERT_NE(view, nullptr) << "no headless OpenGL ES 2.0 context could be made";
        director = cc::CCDirector::sharedDirector();
        cc::ccGLInvalidateStateCache();
        view->setDesignResolutionSize(960, 640, cc::kResolutionShowAll);
        vx::graphics::Init(kConfig);
        vx::language::Init("EngineConfig");

        testing::internal::CaptureStdout();
        const bool configured = Manager::GetInstance()->Create(kConfig);
        page = new Dialog();
        const bool created = page->Create("testpage.xml");
        loadOutput = testing::internal::GetCapturedStdout();
        Manager::GetInstance()->AddDialog(page);
        ASSERT_TRUE(configured);
        ASSERT_TRUE(created);
        ASSERT_EQ(page->m_listControl.size(), 12u);

        cc::CCScene* scene = cc::CCScene::create();
        UiLayer* layer = new UiLayer();
        layer->init();
        scene->addChild(layer);
        layer->release();
        view->setPresentHook(&ShowcasePage::OnPresent, this);
        director->runWithScene(scene);
    }

    void TearDown() override
    {
        if (view)
            view->setPresentHook(nullptr, nullptr);
        Manager::GetInstance()->Destroy();
        vx::graphics::Destroy();
        cc::CCTextureCache::purgeSharedTextureCache();
        // A new director (and view) for whoever runs next in this process.
        if (director) {
            director->end();
            director->mainLoop();
        }
    }

    static void OnPresent(void* user)
    {
        auto* self = static_cast<ShowcasePage*>(user);
        Frame& f = self->frame;
        f.width = GLTestContext::kWidth;
        f.height = GLTestContext::kHeight;
        f.pixels = GLTestContext::readPixels(0, 0, f.width, f.height);
        ++self->presents;
    }

    // One frame of the director on the manual clock; the presented picture is in frame.
    void DrawFrame()
    {
        clock.AdvanceMillis(33);
        const int before = presents;
        director->mainLoop();
        ASSERT_EQ(presents, before + 1) << "the frame was presented once";
    }

    template <class T>
    T* Get(int id)
    {
        T* c = dynamic_cast<T*>(page->GetControl(static_cast<unsigned int>(id)));
        EXPECT_NE(c, nullptr) << "control " << id;
        return c;
    }

    // What a page would put into its controls before showing them.
    void FillControls()
    {
        vx::ui::EditBox* edit = Get<vx::ui::EditBox>(5);
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->InsertText("veilclient"));

        vx::ui::ComboBox* combo = Get<vx::ui::ComboBox>(4);
        ASSERT_NE(combo, nullptr);
        combo->InsertItem("\xE9\x87\x91\xE5\xB8\x81 x 120", 1);  // 金币
        combo->InsertItem("\xE5\xAE\x9D\xE7\x9F\xB3 x 3", 2);    // 宝石

        vx::ui::ListBox* list = Get<vx::ui::ListBox>(6);
        ASSERT_NE(list, nullptr);
        const struct {
            const char* text;
            uint32_t color;
        } items[] = {
            {"Sword of Dawn", 0xFFE6AA3C}, {"Iron Shield", 0xFFFFFFFF},   {"Healing Potion", 0xFF5AD27A},
            {"Silver Ring", 0xFF82B4FA},   {"Leather Boots", 0xFFFFFFFF}, {"Mage Robe", 0xFFC080FF},
            {"Hunting Bow", 0xFFFFFFFF},   {"Arrows x 50", 0xFFFFFFFF},   {"Map Fragment", 0xFFE6AA3C},
            {"Gold Coins", 0xFFE6AA3C},
        };
        for (const auto& item : items)
            list->InsertItem(item.text, 0, item.color);
        list->SetSelItem(2);
        ASSERT_TRUE(list->GetScrollBar()->IsVisible()) << "more items than rows show the inner scroll bar";

        vx::ui::Scrollbar* bar = Get<vx::ui::Scrollbar>(7);
        ASSERT_NE(bar, nullptr);
        bar->SetMaxPos(120);
        bar->SetPos(40);

        vx::ui::TreeView* tree = Get<vx::ui::TreeView>(8);
        ASSERT_NE(tree, nullptr);
        vx::ui::TreeView::Item* quests = tree->InsertItem(nullptr, "Quests", -1, 0xFFE6AA3C);
        tree->InsertItem(quests, "Main story");
        vx::ui::TreeView::Item* daily = tree->InsertItem(quests, "Daily ");
        tree->AddTextRun(daily, "3/5", 0xFF5AD27A, true);
        tree->SetItemExpand(quests, true);
        vx::ui::TreeView::Item* deeds = tree->InsertItem(nullptr, "Achievements");
        tree->InsertItem(deeds, "Explorer");

        vx::ui::CheckBox* check = Get<vx::ui::CheckBox>(3);
        ASSERT_NE(check, nullptr);
        check->SetCheck(true);

        vx::ui::TextEx* text = Get<vx::ui::TextEx>(12);
        ASSERT_NE(text, nullptr);
        text->SetText("<C E6AA3C>Veil</C> shows <C 5AD27A>every control</C><BR>of the toolkit, "
                      "<STRONG>headless</STRONG>.");
    }

    cc::clock::ManualClock clock{1700000000LL * 1000000};
    cc::CCEGLView* view = nullptr;
    cc::CCDirector* director = nullptr;
    Dialog* page = nullptr;
    std::string loadOutput;
    Frame frame;
    int presents = 0;
};

// Every group and piece the page and its controls name exists in image set 0,
// including the inner scroll bars that lists and rich text build for themselves.
TEST_F(ShowcasePage, LoadsWithEveryPieceItNames)
{
    EXPECT_EQ(loadOutput.find("doesn't exist"), std::string::npos) << loadOutput;
    EXPECT_EQ(loadOutput.find("not found"), std::string::npos) << loadOutput;
    EXPECT_EQ(loadOutput.find("error"), std::string::npos) << loadOutput;
    EXPECT_TRUE(page->m_bImageValid) << "the dialog's frame and caption group";
    for (Control* c : page->m_listControl)
        EXPECT_TRUE(c->m_bImageValid) << Control::GetTypeString(c->GetType()) << " " << c->GetID();
}

// Hiding a control changes the frame inside its rectangle: each one draws
// something of its own on the page.
TEST_F(ShowcasePage, EveryControlShowsOnThePage)
{
    FillControls();
    DrawFrame();
    const Frame all = frame;
    const cc::CCSize design = view->getDesignResolutionSize();
    const float scale = std::min(all.width / design.width, all.height / design.height);
    const float ox = (all.width - design.width * scale) / 2, oy = (all.height - design.height * scale) / 2;

    for (Control* c : page->m_listControl) {
        SCOPED_TRACE(std::string(Control::GetTypeString(c->GetType())) + " " + std::to_string(c->GetID()));
        c->ShowWindow(false);
        DrawFrame();
        c->ShowWindow(true);
        RECTF r;
        c->GetRect(&r);
        int changed = 0;
        for (int y = static_cast<int>(oy + r.top * scale); y < static_cast<int>(oy + r.bottom * scale); ++y)
            for (int x = static_cast<int>(ox + r.left * scale); x < static_cast<int>(ox + r.right * scale); ++x)
                changed += GLTestContext::colorIsNear(frame.at(x, y), all.at(x, y), kChannelTolerance) ? 0 : 1;
        EXPECT_GT(changed, 20);
    }
}

// Where and how much a frame differs from the reference (GL window coordinates, origin lower left).
FrameComparison Compare(const Frame& frame, const Frame& reference)
{
    static_assert(sizeof(Rgba) == 4, "frames are RGBA bytes");
    const auto bytes = [](const Frame& f) { return reinterpret_cast<const unsigned char*>(f.pixels.data()); };
    return CompareFrames(bytes(frame), frame.pixels.size() * sizeof(Rgba), bytes(reference),
                         reference.pixels.size() * sizeof(Rgba), frame.width, frame.height);
}

// The whole frame against the stored picture, with a per-channel tolerance of
// 8 for rasteriser and filtering noise: at most 0.5% of the pixels may be off,
// and no 32 x 32 window may hold more than 64 of them.
TEST_F(ShowcasePage, FrameMatchesTheReferencePicture)
{
    FillControls();
    DrawFrame();
    ASSERT_EQ(frame.pixels.size(), static_cast<size_t>(frame.width) * frame.height);

    const std::string path = ReferencePath();
    if (UpdatingReference()) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(SavePng(frame, path)) << path;
        std::printf("reference written: %s\n", path.c_str());
        return;
    }

    Frame reference;
    ASSERT_TRUE(LoadPng(path, &reference)) << path << " is missing or unreadable; run with VEIL_UPDATE_REFERENCE=1";
    ASSERT_EQ(reference.width, frame.width);
    ASSERT_EQ(reference.height, frame.height);

    const FrameComparison c = Compare(frame, reference);
    std::ostringstream report;
    report << c.Report() << " [GL window coordinates, origin lower left]; worst pixel "
           << frame.at(c.worstX, c.worstY) << " against " << reference.at(c.worstX, c.worstY);
    std::printf("showcase: %s\n", report.str().c_str());
    if (!c.Matches()) {
        const std::string actual = std::string(VEIL_BINARY_DIR) + "/showcase-testpage-actual.png";
        SavePng(frame, actual);
        ADD_FAILURE() << report.str() << "\nthis frame: " << actual << "\nreference: " << path;
    }
}

}  // namespace
