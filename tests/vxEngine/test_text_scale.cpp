// Text scales of layout templates: NaN and infinities are refused, large
// values clamped with a console line, and the sizes computed from the scale
// (list line height, rich-text line height, combo rows, dialog caption) stay
// in range for the values a fuzzing run found.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <memory>
#include <string>

#include "GLTestContext.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/linux/CCEGLView.h"
#include "textures/CCTextureCache.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxComboBox.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxListBox.h"
#include "vxUI/vxTextEx.h"
#include "vxUI/vxUIManager.h"

namespace {

using UI = vx::ui::Manager;

const char* kConfig = "EngineConfig/engine_config.xml";

// A unique_ptr with this deleter runs Destroy() before the delete, so a test that leaves early
// through a failed ASSERT still takes its page down in that order.
struct DialogDeleter {
    void operator()(vx::ui::Dialog* d) const
    {
        d->Destroy();
        delete d;
    }
};
using DialogPtr = std::unique_ptr<vx::ui::Dialog, DialogDeleter>;

class TextScale : public ::testing::Test {
protected:
    // The order matters: the GL context must exist before the graphics layer starts, and the
    // manager's fonts are looked up only after its Create() has succeeded. Create()'s console
    // output is captured so that it stays out of the test log.
    void SetUp() override
    {
        cc::CCEGLView* view = GLTestContext::attachToDirector();
        ASSERT_NE(view, nullptr) << "no headless OpenGL ES 2.0 context could be made";
        vx::graphics::Init(kConfig);
        view->setDesignResolutionSize(GLTestContext::kWidth, GLTestContext::kHeight, cc::kResolutionExactFit);
        testing::internal::CaptureStdout();
        const bool created = UI::GetInstance()->Create(kConfig);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(created);
        font = UI::GetInstance()->GetTypeFont(0);
        ASSERT_NE(font, nullptr) << "the bundled font is built with the tests";
    }

    // googletest runs this even when an ASSERT in SetUp() failed. The steps undo SetUp() from the
    // top down: the manager goes before the graphics layer it draws with, then the cached
    // textures, and last the autoreleased objects.
    void TearDown() override
    {
        UI::GetInstance()->Destroy();
        vx::graphics::Destroy();
        cc::CCTextureCache::purgeSharedTextureCache();
        cc::CCPoolManager::sharedPoolManager()->pop();
    }

    // A page built from the template text, and what the console printed meanwhile.
    DialogPtr Build(const std::string& xml, std::string* console = nullptr)
    {
        // EXPECT is used here because the ASSERT macros return without a value and so do not
        // compile in a function that returns a page. A parse failure is reported with the template
        // text.
        tinyxml2::XMLDocument doc;
        EXPECT_EQ(tinyxml2::XML_SUCCESS, doc.Parse(xml.c_str())) << xml;
        DialogPtr page(new vx::ui::Dialog());
        // The console is on only while the page is created, so the captured text holds what this
        // template caused and nothing from earlier steps.
        vx::console::EnableConsole(true);
        testing::internal::CaptureStdout();
        page->Create(doc.RootElement());
        const std::string out = testing::internal::GetCapturedStdout();
        vx::console::EnableConsole(false);
        if (console)
            *console = out;
        return page;
    }

    // Looked up again for each test in SetUp(). Expected sizes are computed from this font's own
    // size, so they hold when the bundled font changes.
    vx::ui::TypeFont* font = nullptr;
};

TEST_F(TextScale, TemplateValuesAreCheckedAndClamped)
{
    // Zero and negative scales fall back to 1 without a message, while values above 16 and
    // non-numbers must leave a console line. The hexadecimal text is 268402816 in decimal, so it
    // lands in the clamped group.
    const struct {
        const char* text;
        float scale;
        const char* line;  // console line, or null for none
    } cases[] = {
        {nullptr, 1.0f, nullptr},  // no attribute
        {"1.5", 1.5f, nullptr},
        {"0", 1.0f, nullptr},
        {"-3", 1.0f, nullptr},
        {"16", 16.0f, nullptr},
        {"1e10", 16.0f, "text-scale 1e+10 is above 16; 16 is used"},
        {"0xfff8080", 16.0f, "is above 16; 16 is used"},
        {"nan", 1.0f, "text-scale \"nan\" is not a number; 1 is used"},
        {"inf", 1.0f, "is not a number"},
        {"-inf", 1.0f, "is not a number"},
        {"1e39", 1.0f, "is not a number"},  // beyond float: infinity
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(none)");
        // The same attribute goes on the page and on its list box, so one case checks both places
        // that read a scale.
        const std::string attr = c.text ? std::string(" text-scale=\"") + c.text + "\"" : std::string();
        std::string console;
        DialogPtr page = Build("<g" + attr + "><Control><ListBox id=\"1\" fontID=\"0\"" + attr +
                                   "/></Control></g>",
                               &console);
        ASSERT_NE(page->GetControl(1), nullptr);
        EXPECT_FLOAT_EQ(c.scale, page->GetTextScale());
        EXPECT_FLOAT_EQ(c.scale, page->GetControl(1)->GetTextScale());
        // With no line expected, the console must not mention text-scale at all, which catches a
        // stray warning for a valid value such as 16.
        if (c.line)
            EXPECT_NE(std::string::npos, console.find(c.line)) << console;
        else
            EXPECT_EQ(std::string::npos, console.find("text-scale")) << console;
    }
}

// The inputs of the fuzzing run: sizes come out at the clamped scale and the
// pages draw.
TEST_F(TextScale, HugeScalesGiveSizesAtTheClampedScale)
{
    const int fs = font->GetFontSize();
    DialogPtr list = Build("<g><Control><ListBox id=\"1\" text-scale=\"0xfff8080\" fontID=\"0\"/></Control></g>");
    auto* box = dynamic_cast<vx::ui::ListBox*>(list->GetControl(1));
    ASSERT_NE(box, nullptr);
    // The clamp has to come before the multiplication: a font size of 22 would give 22 * 16 = 352,
    // whereas the unclamped scale would pass the range of an int.
    EXPECT_EQ(fs * 16, box->m_nLineHeight);

    DialogPtr page = Build(
        "<Dialog text=\"5\" text-scale=\"1e10\" image_rect=\"StaticNormal1\" style=\"HWS_VISIBLE,HWS_CAPTION,\" "
        "rect=\"100,100,600,400\" imagesetID=\"0\" fontID=\"0\"><Control>"
        "<TextEx id=\"2\" text-scale=\"1e10\" style=\"HWS_VISIBLE,\" rect=\"120,120,300,200\" fontID=\"0\"/>"
        "<ComboBox id=\"3\" text-scale=\"1e10\" style=\"HWS_VISIBLE,\" rect=\"120,340,200,30\" imagesetID=\"0\" "
        "image_rect=\"ComboBox\" fontID=\"0\"/></Control></Dialog>");
    auto* text = dynamic_cast<vx::ui::TextEx*>(page->GetControl(2));
    auto* combo = dynamic_cast<vx::ui::ComboBox*>(page->GetControl(3));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(combo, nullptr);
    // Rich text adds 4 to the font size before scaling, so a size of 22 would give (22 + 4) * 16 =
    // 416.
    EXPECT_EQ((fs + 4) * 16, text->GetLineHeight());
    EXPECT_FLOAT_EQ(16.0f, combo->GetTextScale());
    combo->InsertItem("one", 1);
    combo->InsertItem("two", 2);
    page->Render();
    // The row goes in before the list is rendered, so that text is drawn at the clamped scale too.
    // The single glGetError() afterwards covers both pages, since GL keeps an error flag until it
    // is read.
    box->InsertItem("row");
    list->Render();
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

}  // namespace
