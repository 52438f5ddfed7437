// Dialogs: templates loaded from the design-resolution folder and written back,
// control activation and dragging by touches, the page's input step reached
// through the UI manager, popups over other dialogs, the layout editor's keys,
// and the frame, caption bar and caption text drawn on the headless GLES2 view.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "UiTestSupport.h"
#include "TempDir.h"
#include "CCDirector.h"
#include "km/km.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTextureCache.h"
#include "touch_dispatcher/CCTouch.h"
#include "VeilPaths.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

using vx::ui::Control;
using vx::ui::Dialog;
using vx::ui::Manager;

namespace {

// A control with the push-button pattern: a press inside followed by a release
// inside sets the click flag, which TestClick reads and clears.
class ClickControl : public Control {
public:
    // The press is recorded only if the base class took the touch and the point lies in the
    // control's own rectangle. The qualified Window call skips virtual dispatch, so the plain
    // rectangle test of Window is used whatever a derived class overrides.
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override
    {
        const bool r = Control::TouchBegan(pTouch, pEvent);
        m_bPressed = r && Window::PtInRectF(&m_ptTouch) != 0;
        return r;
    }
    // A click needs three things at the release: the base took the touch, the press began inside,
    // and the point is still inside. Edit mode suppresses it, since touches there arrange the
    // layout instead of operating it.
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override
    {
        const bool r = Control::TouchEnded(pTouch, pEvent);
        if (r && m_bPressed && !m_bEditMode && Window::PtInRectF(&m_ptTouch) != 0)
            m_bClicked = true;
        // Cleared on every release, clicked or not, so that one press cannot count for a later
        // release.
        m_bPressed = false;
        return r;
    }
    // Exactly nLength bytes are appended, so a terminator in pszText is not relied on: "abc" with
    // length 2 adds "ab".
    void OnInputingResult(const char* pszText, int nLength) override { m_strTyped.append(pszText, nLength); }
    // The pointer belongs to m_strTyped and stays good only until the string is next changed.
    const char* GetContentText() override { return m_strTyped.c_str(); }

    // Reading the flag also clears it, so a click is reported to one caller once, however many
    // frames follow.
    bool TestClick()
    {
        const bool b = m_bClicked;
        m_bClicked = false;
        return b;
    }

    // Lives from TouchBegan to TouchEnded; m_bClicked outlasts the gesture and waits for the next
    // TestClick.
    bool m_bPressed = false;
    bool m_bClicked = false;
    std::string m_strTyped;
};

// A page: counts its input steps and polls control 1 in each, as pages do.
class Page : public Dialog {
public:
    // The log is borrowed, not owned: it has to outlive the last Render of the page. A null log
    // switches the recording off.
    explicit Page(std::vector<std::string>* pLog = nullptr, const char* pszName = "") : m_pLog(pLog), m_name(pszName)
    {
    }
    void HandleInput() override
    {
        ++m_nInputSteps;
        // The cast is unchecked, so control 1 must be a ClickControl by the time an input step
        // runs. A page without control 1 still counts the step but no click.
        auto* button = static_cast<ClickControl*>(GetControl(1));
        if (button && button->TestClick())
            ++m_nClicks;
    }
    void Render() override
    {
        // The name is logged before the base class draws, so with several pages sharing one log
        // its order is their drawing order. Hidden pages leave no entry even if Render is called
        // on them.
        if (m_pLog && IsVisible())
            m_pLog->push_back(m_name);
        Dialog::Render();
    }

    int m_nInputSteps = 0;
    int m_nClicks = 0;
    std::vector<std::string>* m_pLog;
    std::string m_name;
};

// Adds a button at r, given in the same coordinates as the dialog's own rectangle, not relative to
// it. Tests keep the returned pointer only to look at the control and do not delete it. The
// control added last becomes the active one, which several tests below build on.
ClickControl* addClickControl(Dialog& dlg, int id, const RECTF& r)
{
    auto* c = new ClickControl();
    c->m_eType = vx::ui::CONTROL_BUTTON;
    c->m_nID = id;
    c->SetRect(&r);
    c->ModifyStyle(vx::ui::HWS_VISIBLE, 0);
    dlg.AddControl(c);
    return c;
}

// A visible, active dialog over (0..400, 0..300) without image.
void setUpDialog(Dialog& dlg, uint32_t style = 0)
{
    // The order is left, right, top, bottom, where top is the smaller y. As y grows upwards on the
    // view, top is the lower edge on the screen.
    const RECTF r = {0, 400, 0, 300};
    dlg.SetRect(&r);
    dlg.ModifyStyle(vx::ui::HWS_VISIBLE | style, 0);
    dlg.SetActive(true);
}

// Feeds one step of a gesture straight to the dialog, without the manager: phase 0 begins, 1
// moves, anything else ends. Use the same CCTouch for the whole gesture, because setTouchInfo
// keeps the former point as the previous location.
void touch(Dialog& dlg, cc::CCTouch& t, int phase, float x, float y)
{
    t.setTouchInfo(1, x, y);
    switch (phase) {
    case 0:
        dlg.TouchBegan(&t, nullptr);
        break;
    case 1:
        dlg.TouchMoved(&t, nullptr);
        break;
    default:
        dlg.TouchEnded(&t, nullptr);
        break;
    }
}

// Templates in a private resource root: "interface/960x640/..." resolves into it.
class TemplateRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        // The design size in this configuration selects the folder "interface/960x640/" that the
        // templates are written to and read from.
        ASSERT_TRUE(dir.write("engine.xml", "<EngineConfig><UI><DesignResolutionSize><Size w='960' h='640'/>"
                                            "</DesignResolutionSize></UI></EngineConfig>"));
        vx::graphics::LoadDesignResolutionSet(dir.file("engine.xml").c_str());
        cc::CCFileUtils::sharedFileUtils()->setSearchPaths({dir.folder()});
        // CCFileUtils remembers the full paths it has resolved, so without the purge a name found
        // by an earlier test could still point to that test's folder.
        cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    void TearDown() override
    {
        // The search path is shared by the whole process. Restoring it and purging again keeps
        // later tests from looking into this fixture's folder.
        cc::CCFileUtils::sharedFileUtils()->setSearchPaths({});
        cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }

    TempDir dir{"vxdialog"};
};

// Rects are x, y, width, height in the dialog's own space: the button at 120,60 lies 20 and 10
// units in from the dialog's corner at 100,50. Slider and ListView stand among the known types to
// show that skipping them does not disturb the order of the rest.
const char* kPage =
    "<Dialog style='HWS_VISIBLE,HWS_DRAG,' rect='100,50,400,300'>"
    "  <Control>"
    "    <Button id='1' style='HWS_VISIBLE,' rect='120,60,100,40'/>"
    "    <Slider id='99' rect='0,0,1,1'/>"
    "    <ListView id='98' rect='0,0,1,1'/>"
    "    <EditBox id='2' style='HWS_VISIBLE,' rect='120,120,200,30'/>"
    "    <Static id='3' style='HWS_VISIBLE,HWS_TEXTOUTLINE,' rect='240,60,100,40'/>"
    "  </Control>"
    "</Dialog>";

// ---- Templates ----

TEST_F(TemplateRoot, TemplateIsLoadedFromTheDesignResolutionFolder)
{
    ASSERT_TRUE(dir.write("interface/960x640/loginpage.xml", kPage));
    Dialog dlg;
    // The flag is global, so it is reset here to let the check after Create show that loading did
    // not set it.
    vx::ui::g_bTouchedInEditBox = false;
    // The loader reports problems on standard output, and capturing it is how the test reads the
    // messages.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(dlg.Create("loginpage.xml"));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(dlg.m_strTemplate, "interface/960x640/loginpage.xml");
    EXPECT_NE(printed.find("vx::ui: Create Control Type Slider error.\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("vx::ui: Create Control Type ListView error.\n"), std::string::npos) << printed;

    ASSERT_EQ(dlg.m_listControl.size(), 3u) << "unknown types are skipped";
    const struct {
        int id;
        vx::ui::CONTROL_TYPE type;
    } expected[] = {{1, vx::ui::CONTROL_BUTTON}, {2, vx::ui::CONTROL_EDITBOX}, {3, vx::ui::CONTROL_STATIC}};
    // List order is template order with the unknown types left out: ids 1, 2, 3 at places 0, 1, 2.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(dlg.m_listControl[i]->GetID(), expected[i].id);
        EXPECT_EQ(dlg.m_listControl[i]->GetType(), expected[i].type);
        EXPECT_EQ(dlg.m_listControl[i]->m_pParentDlg, &dlg);
        EXPECT_EQ(dlg.m_listControl[i]->IsActive(), i == 2) << "the last control added is the active one";
    }
    EXPECT_EQ(dlg.GetControl(2), dlg.m_listControl[1]);
    EXPECT_EQ(dlg.GetControl(7), nullptr);
    EXPECT_FALSE(vx::ui::g_bCreateDlg);
    EXPECT_FALSE(vx::ui::g_bTouchedInEditBox) << "building the edit box leaves the keyboard alone";
    EXPECT_TRUE(WindowRectIs(dlg, {100, 500, 50, 350}));

    // A template that cannot be read makes Create return false and leaves the dialog without
    // controls; the message names the path after the folder was put in front.
    Dialog missing;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(missing.Create("nothere.xml"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Can't Load Template File \"interface/960x640/nothere.xml\"!\n");
    EXPECT_TRUE(missing.m_listControl.empty());

    dlg.Destroy();
    EXPECT_TRUE(dlg.m_listControl.empty());
}

TEST_F(TemplateRoot, ARepeatedControlIdKeepsTheFirstControl)
{
    ASSERT_TRUE(dir.write("interface/960x640/twice.xml",
                          "<Dialog style='HWS_VISIBLE,' rect='0,0,400,300'><Control>"
                          "  <Static id='5' style='HWS_VISIBLE,' rect='10,10,50,20'/>"
                          "  <Button id='6' style='HWS_VISIBLE,' rect='10,40,50,20'/>"
                          "  <Button id='5' style='HWS_VISIBLE,' rect='200,200,90,90'/>"
                          "</Control></Dialog>"));
    Dialog dlg;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(dlg.Create("twice.xml"));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("vx::ui: \"interface/960x640/twice.xml\" repeats control id 5; the first is kept.\n"),
              std::string::npos)
        << printed;
    // Only the second control with id 5 is dropped; id 6 before it stays, which gives two. The
    // rectangle below belongs to the first one: 10,10,50,20 becomes left 10, right 60, top 10,
    // bottom 30.
    ASSERT_EQ(dlg.m_listControl.size(), 2u);
    ASSERT_NE(dlg.GetControl(5), nullptr);
    EXPECT_EQ(dlg.GetControl(5)->GetType(), vx::ui::CONTROL_STATIC);
    EXPECT_TRUE(WindowRectIs(*dlg.GetControl(5), {10, 60, 10, 30}));
    dlg.Destroy();
}

// Every committed layout names each control id once.
TEST(CommittedLayouts, NoLayoutRepeatsAControlId)
{
    const std::string folder = std::string(VEIL_SOURCE_DIR) + "/assets/interface/960x640";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".xml")
            files.push_back(entry.path().string());
    }
    // A wrong or nearly empty folder would let the loop below pass without checking anything, so a
    // minimum count is demanded first.
    ASSERT_GT(files.size(), 100u);
    for (const std::string& file : files) {
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.LoadFile(file.c_str()), tinyxml2::XML_SUCCESS) << file;
        const tinyxml2::XMLElement* root = doc.RootElement();
        const tinyxml2::XMLElement* controls = root ? root->FirstChildElement("Control") : nullptr;
        std::set<int> seen;
        // A layout without a Control element has nothing to check, and the loop then does not
        // start.
        for (const tinyxml2::XMLElement* c = controls ? controls->FirstChildElement() : nullptr; c;
             c = c->NextSiblingElement()) {
            // A control without an id counts as -1, so two such controls in one layout are
            // reported as a repeat as well.
            const int id = c->IntAttribute("id", -1);
            EXPECT_TRUE(seen.insert(id).second) << file << " repeats control id " << id;
        }
    }
}

TEST_F(TemplateRoot, LayoutEditorWritesTheTemplateBack)
{
    ASSERT_TRUE(dir.write("interface/960x640/page.xml", kPage));
    Dialog dlg;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(dlg.Create("page.xml"));
    testing::internal::GetCapturedStdout();

    // Moving the dialog shifts its controls too, so the button's corner goes from 120,60 to 130,40
    // before anything is written.
    dlg.MoveWindow(10, -20);
    dlg.GetControl(3)->m_rect.right += 5.5f;
    ASSERT_TRUE(dlg.UpdateTemplate());
    // The sized call writes a second template into the folder of that resolution, scaled from
    // 960x640. Both directions are doubled here, and the 960x640 file is left as the first call
    // wrote it, as the reload below shows.
    ASSERT_TRUE(dlg.UpdateTemplate(1920, 1280));

    Dialog again;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(again.Create("page.xml"));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(again.m_listControl.size(), 3u);
    EXPECT_TRUE(WindowRectIs(again, {110, 510, 30, 330}));
    EXPECT_TRUE(WindowRectIs(*again.GetControl(1), {130, 230, 40, 80}));
    // The corner is 240 + 10 = 250 and the width 100 + 5.5, whose fraction is dropped on writing,
    // so the right edge comes back as 250 + 105 = 355.
    EXPECT_TRUE(WindowRectIs(*again.GetControl(3), {250, 355, 40, 80})) << "width 105.5 written as 105";
    EXPECT_EQ(again.m_dwStyle, vx::ui::HWS_VISIBLE | vx::ui::HWS_DRAG);

    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile(dir.file("interface/1920x1280/page.xml").c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Name(), "Dialog");
    // Twice the moved dialog: 110,30,400,300 becomes 220,60,800,600. The button's 130,40,100,40
    // likewise becomes 260,80,200,80.
    EXPECT_STREQ(root->Attribute("rect"), "220,60,800,600");
    const tinyxml2::XMLElement* first = root->FirstChildElement("Control")->FirstChildElement();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Name(), "Button");
    EXPECT_STREQ(first->Attribute("rect"), "260,80,200,80");
    EXPECT_EQ(first->IntAttribute("id"), 1);

    dlg.Destroy();
    again.Destroy();
}

// ---- Touches ----

TEST(DialogTouch, TouchActivatesTheControlUnderIt)
{
    const struct {
        const char* what;
        bool edit;
        bool secondCanBeActive;
        int expectedActive;
    } cases[] = {
        {"the later control is on top", false, true, 2},
        {"edit mode takes the first one", true, true, 1},
        {"a control that cannot be active is passed over", false, false, 1},
        {"edit mode takes any control", true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dialog dlg;
        setUpDialog(dlg);
        // Controls 1 and 2 overlap in x 50..110, y 30..60, and the touch at (70, 40) falls there.
        // Control 3 lies elsewhere but was added last, so it starts as the active one and has to
        // lose that state in every case.
        addClickControl(dlg, 1, RECTF{10, 110, 10, 60});
        ClickControl* second = addClickControl(dlg, 2, RECTF{50, 150, 30, 80});
        second->SetCanBeActive(c.secondCanBeActive);
        addClickControl(dlg, 3, RECTF{300, 350, 200, 250});
        dlg.EditMode(c.edit);

        cc::CCTouch t;
        touch(dlg, t, 0, 70, 40);
        // Activation reorders the list: the active control goes to the end, so it is also the
        // topmost one for the next touch outside edit mode.
        EXPECT_EQ(dlg.m_listControl.back()->GetID(), c.expectedActive) << "moved to the end";
        for (Control* control : dlg.m_listControl)
            EXPECT_EQ(control->IsActive(), control->GetID() == c.expectedActive) << control->GetID();
        // In edit mode the touch still picks a control but does not mark the dialog as touched.
        EXPECT_EQ(dlg.m_bTouched, !c.edit);
        dlg.Destroy();
    }
}

TEST(DialogTouch, DraggingMovesTheDialogWithItsControlsButNotFromAControl)
{
    const struct {
        const char* what;
        float x, y;
        bool canMove;
        int dx, dy;
    } cases[] = {
        {"touch on the dialog drags it", 200, 200, true, 15, -10},
        {"touch on a control does not", 30, 30, true, 0, 0},
        {"a dialog that cannot move is not dragged", 200, 200, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dialog dlg;
        // There is no caption style here, so any point of the dialog that is not on a control can
        // start a drag.
        setUpDialog(dlg, vx::ui::HWS_DRAG);
        dlg.m_bCanMove = c.canMove;
        ClickControl* button = addClickControl(dlg, 1, RECTF{10, 110, 10, 60});

        cc::CCTouch t;
        touch(dlg, t, 0, c.x, c.y);
        touch(dlg, t, 1, c.x + 15, c.y - 10);
        touch(dlg, t, 2, c.x + 15, c.y - 10);
        // The gesture goes from (200, 200) to (215, 190), which shifts the rectangle by 15 and -10
        // to 15..415 and -10..290. The release is at the last moved point and must not add a
        // further shift.
        EXPECT_TRUE(WindowRectIs(dlg, {0.0f + c.dx, 400.0f + c.dx, 0.0f + c.dy, 300.0f + c.dy}));
        EXPECT_TRUE(WindowRectIs(*button, {10.0f + c.dx, 110.0f + c.dx, 10.0f + c.dy, 60.0f + c.dy}));
        dlg.Destroy();
    }
}

TEST(DialogTouch, ControlsReachingOutOfTheDialogAreHitThere)
{
    Dialog dlg;
    setUpDialog(dlg);
    // The dialog ends at x 400 and the control reaches to 480, so (450, 120) is outside the
    // dialog's rectangle but on its control, while (600, 120) is on neither.
    addClickControl(dlg, 1, RECTF{380, 480, 100, 150});
    const cc::CCPoint outside(450, 120), far(600, 120);
    EXPECT_EQ(dlg.PtInRectF(&outside), 1);
    EXPECT_EQ(dlg.PtInRectF(&far), 0);

    // The control there takes the touch and clicks.
    cc::CCTouch t;
    touch(dlg, t, 0, 450, 120);
    touch(dlg, t, 2, 451, 121);
    EXPECT_TRUE(static_cast<ClickControl*>(dlg.GetControl(1))->TestClick());

    dlg.ShowWindow(false);
    EXPECT_EQ(dlg.PtInRectF(&outside), 0) << "a hidden dialog is not hit";
    dlg.Destroy();
}

// Red, green and blue within the tolerance; the framebuffer's alpha is not compared.
::testing::AssertionResult rgbNear(const Rgba& actual, const Rgba& expected)
{
    // The actual alpha is handed back as the expected one, so that channel cannot differ and only
    // the colour channels decide.
    return GLTestContext::colorNear(actual, {expected.r, expected.g, expected.b, actual.a}, 4);
}

// Pixels of the region whose every channel is above 200.
int whitePixels(int x, int y, int w, int h)
{
    int n = 0;
    for (const Rgba& p : GLTestContext::readPixels(x, y, w, h))
        n += (p.r > 200 && p.g > 200 && p.b > 200) ? 1 : 0;
    return n;
}

// ---- Input steps through the UI manager ----

class ManagerFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Touches here carry window coordinates as they are: no director converts them.
        if (cc::CCDirector::sharedDirector()->getOpenGLView()) {
            // CCDirector::end only asks for the shutdown; the following mainLoop call carries it
            // out. Both are needed to be rid of a view that an earlier test attached.
            cc::CCDirector::sharedDirector()->end();
            cc::CCDirector::sharedDirector()->mainLoop();
        }
        view = GLTestContext::view();
        ASSERT_NE(view, nullptr) << "no headless OpenGL ES 2.0 context could be made";
        // Cocos2d skips GL calls whose state it believes is already set. Earlier tests may have
        // changed that state, so the cache is dropped to make the first draw set it anew.
        cc::ccGLInvalidateStateCache();
        vx::graphics::Init("EngineConfig/engine_config.xml");
        UseWindowPixelSpace();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        // The manager is a single shared instance, so its dialogs must go before the next test
        // adds its own. It is taken down ahead of the graphics layer and the texture cache that
        // drawing relies on.
        Manager::GetInstance()->Destroy();
        vx::graphics::Destroy();
        cc::CCTextureCache::purgeSharedTextureCache();
    }

    cc::CCEGLView* view = nullptr;
};

TEST_F(ManagerFrame, ClickReachesThePageOnceInTheNextRender)
{
    Manager* manager = Manager::GetInstance();
    // The page is handed to the manager below and not deleted here; the fixture's TearDown
    // destroys the manager.
    auto* page = new Page();
    setUpDialog(*page);
    ClickControl* button = addClickControl(*page, 1, RECTF{100, 200, 100, 140});
    addClickControl(*page, 2, RECTF{250, 350, 100, 140});
    manager->AddDialog(page);

    cc::CCTouch t;
    t.setTouchInfo(1, 150, 120);
    manager->TouchBegan(&t, nullptr);
    EXPECT_TRUE(button->IsActive()) << "the touch activated the control under it";
    EXPECT_TRUE(page->m_bTouched);
    manager->Render();
    EXPECT_EQ(page->m_nInputSteps, 1);
    EXPECT_EQ(page->m_nClicks, 0) << "no click before the release";

    t.setTouchInfo(1, 160, 125);
    manager->TouchEnded(&t, nullptr);
    EXPECT_TRUE(button->m_bClicked);
    // The release marked the page as touched, so the first Render runs the input step that reads
    // the click. The second Render has no new touch and adds no step, which keeps the count at 2.
    manager->Render();
    manager->Render();
    EXPECT_EQ(page->m_nInputSteps, 2) << "one input step per touched frame";
    EXPECT_EQ(page->m_nClicks, 1);
    EXPECT_FALSE(button->TestClick()) << "the page's read cleared the flag";

    // A release outside the control is no click; every phase still runs one input step.
    t.setTouchInfo(1, 150, 120);
    // The press is on button 1 and the release at (390, 290) is still in the dialog but on no
    // control. Began and Moved come before one Render and share a step, then Ended and Cancelled
    // take one each: 2 + 3 = 5.
    manager->TouchBegan(&t, nullptr);
    t.setTouchInfo(1, 390, 290);
    manager->TouchMoved(&t, nullptr);
    manager->Render();
    manager->TouchEnded(&t, nullptr);
    manager->Render();
    manager->TouchCancelled(&t, nullptr);
    manager->Render();
    EXPECT_EQ(page->m_nInputSteps, 5);
    EXPECT_EQ(page->m_nClicks, 1);
}

TEST_F(ManagerFrame, KeyboardTextGoesToTheActiveControl)
{
    auto* page = new Page();
    setUpDialog(*page);
    ClickControl* a = addClickControl(*page, 1, RECTF{0, 50, 0, 50});
    ClickControl* b = addClickControl(*page, 2, RECTF{60, 110, 0, 50});
    Manager::GetInstance()->AddDialog(page);

    // Control b was added last and is therefore active, so the text goes to it alone.
    page->OnInputingResult("abc", 2);
    EXPECT_EQ(b->m_strTyped, "ab");
    EXPECT_EQ(a->m_strTyped, "");
    EXPECT_STREQ(page->GetContentText(), "ab");
    EXPECT_TRUE(page->m_bTouched);
    // The argument is a control id, not a place in the list: before this call place 1 held b, yet
    // a becomes active and moves to the end.
    page->ActiveControl(1);
    EXPECT_STREQ(page->GetContentText(), "");
    EXPECT_EQ(page->m_listControl.back(), a);
}

TEST_F(ManagerFrame, PopupComesOverTheOtherDialogsAndCloses)
{
    Manager* manager = Manager::GetInstance();
    std::vector<std::string> drawn;
    auto* top = new Page(&drawn, "top");
    auto* a = new Page(&drawn, "a");
    auto* popup = new Page(&drawn, "popup");
    setUpDialog(*top, vx::ui::HWS_TOPMOST);
    setUpDialog(*a);
    setUpDialog(*popup);
    // Starts hidden, so that the visibility checked after Open is the work of Open itself.
    popup->ShowWindow(false);
    manager->AddDialog(top);
    manager->AddDialog(a);
    manager->AddDialog(popup);

    popup->Open();
    EXPECT_EQ(manager->GetPopUpDialog(), popup);
    EXPECT_TRUE(popup->IsVisible());
    EXPECT_TRUE(popup->IsActive());
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(top->IsActive());
    // The front of the list is the topmost place, while drawing ends with it: the popup is first
    // here and last in the drawn log.
    EXPECT_EQ(manager->GetDialogList().front(), popup) << "ahead of the topmost dialogs";

    manager->Render();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), "popup") << "drawn over everything";

    // While it is up, a touch where every dialog lies reaches the popup alone.
    cc::CCTouch t;
    // All three dialogs cover 0..400 by 0..300, so position alone cannot decide who gets this
    // touch.
    t.setTouchInfo(1, 50, 50);
    manager->TouchBegan(&t, nullptr);
    EXPECT_TRUE(popup->m_bTouched);
    EXPECT_FALSE(a->m_bTouched);
    EXPECT_FALSE(top->m_bTouched);

    popup->Close();
    EXPECT_EQ(manager->GetPopUpDialog(), nullptr);
    EXPECT_FALSE(popup->IsVisible());

    // Hiding the popup by hand ends it too.
    popup->BeginPopup();
    EXPECT_EQ(manager->GetPopUpDialog(), popup);
    popup->ShowWindow(false);
    EXPECT_EQ(manager->GetPopUpDialog(), nullptr);

    // A dialog other than the popup hiding leaves the popup alone.
    popup->BeginPopup();
    // Hiding clears the manager's popup only when the hidden dialog is that popup, so closing some
    // other dialog must not end it.
    a->ShowWindow(false);
    EXPECT_EQ(manager->GetPopUpDialog(), popup);
}

TEST(DialogKeys, LayoutEditorKeysInEditMode)
{
    // Keys 65 and 68 shift the target by -1 and +1 in x, 83 and 87 by -1 and +1 in y. The others
    // copy from the active control 2: 88 its left edge (100, width 50 kept, so 100..150), 89 its
    // top (50, height 20 kept, so 50..70), 13 its size (80 by 40, so 10..90 and 10..50). Key 66
    // changes nothing.
    const struct {
        unsigned int key;
        WindowRect first;  // control 1 starts at (10..60, 10..30), control 2 (active) at (100..180, 50..90)
    } cases[] = {
        {65, {9, 59, 10, 30}},   {68, {11, 61, 10, 30}},  {83, {10, 60, 9, 29}},    {87, {10, 60, 11, 31}},
        {88, {100, 150, 10, 30}}, {89, {10, 60, 50, 70}}, {13, {10, 90, 10, 50}}, {66, {10, 60, 10, 30}},
    };
    for (const auto& c : cases) {
        // Each key gets a fresh dialog, so the shifts do not add up from case to case.
        Dialog dlg;
        setUpDialog(dlg);
        ClickControl* first = addClickControl(dlg, 1, RECTF{10, 60, 10, 30});
        addClickControl(dlg, 2, RECTF{100, 180, 50, 90});
        dlg.OnKeyDown(c.key);
        EXPECT_TRUE(WindowRectIs(*first, {10, 60, 10, 30})) << "key " << c.key << " outside edit mode";

        dlg.EditMode(true);
        // The touch point that picks the target: over control 1, which stays inactive.
        dlg.m_ptTouch = cc::CCPoint(20, 20);
        dlg.OnKeyDown(c.key);
        EXPECT_TRUE(WindowRectIs(*first, c.first)) << "key " << c.key;
        dlg.Destroy();
    }

    Dialog closing;
    setUpDialog(closing);
    // This needs no edit mode: the flag alone makes a key hide the dialog.
    closing.m_bCloseOnKey = true;
    closing.OnKeyDown(32);
    EXPECT_FALSE(closing.IsVisible()) << "any key closes it";
}

TEST_F(ManagerFrame, AlignAndCenterPlaceTheDialogInTheVisibleArea)
{
    // The visible area comes from the director's view, which the other manager tests do without.
    // The director keeps this view after the test, and the fixture's SetUp ends it for the next
    // one.
    cc::CCEGLView* glView = GLTestContext::attachToDirector();
    ASSERT_NE(glView, nullptr);
    glView->setDesignResolutionSize(960, 640, cc::kResolutionShowAll);

    const struct {
        const char* what;
        unsigned int hor;
        int x;
        unsigned int ver;
        int y;
        int left, top;
    } cases[] = {
        {"types 0 keep the offsets", 0, 15, 0, 25, 15, 25},
        {"type 1 puts the far edges at the visible size", 1, -5, 1, 0, 960 - 301 - 5, 640 - 151},
        {"centred with an offset", 2, 10, 2, -10, (960 - 301) / 2 + 10, (640 - 151) / 2 - 10},
        {"other types keep the current place", 7, 500, 3, 500, 40, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dialog dlg;
        // The size is 301.5 by 151.9 on purpose: the expected values show that the fractions are
        // dropped before placing. Type 1 gives 960 - 301 - 5 = 654 for left, and centring gives
        // 659 / 2 + 10 = 339 and 489 / 2 - 10 = 234, with whole-number halves.
        const RECTF r = {40, 341.5f, 60, 211.9f};
        dlg.SetRect(&r);
        ClickControl* control = addClickControl(dlg, 1, RECTF{50, 60, 70, 80});
        dlg.Align(c.hor, c.x, c.ver, c.y);
        EXPECT_EQ(dlg.m_rect.left, c.left);
        EXPECT_EQ(dlg.m_rect.top, c.top);
        EXPECT_EQ(control->m_rect.left, c.left + 10) << "controls move with the dialog";
        EXPECT_EQ(control->m_rect.top, c.top + 10);
        dlg.Destroy();
    }

    Dialog dlg;
    const RECTF r = {40, 341.5f, 60, 211.9f};
    dlg.SetRect(&r);
    // Each flag centres one direction only. The first call gives left 329 and keeps top at 60, the
    // second sets top to 244.
    dlg.Center(true, false);
    EXPECT_EQ(dlg.m_rect.left, (960 - 301) / 2);
    EXPECT_EQ(dlg.m_rect.top, 60);
    dlg.Center(false, true);
    EXPECT_EQ(dlg.m_rect.top, (640 - 151) / 2);
}

// ---- Drawing ----

// 64 x 8 atlas: row 0 holds the nine frame pieces (4 x 4 each) in piece order,
// row 1 the nine caption pieces.
struct Swatch {
    unsigned char r, g, b, a;
};
// Only the frame's fill is half transparent, which lets the tests tell a blended fill from an
// opaque one.
const Swatch kCorner = {255, 0, 0, 255}, kEdge = {0, 255, 0, 255}, kFill = {0, 0, 255, 128};
const Swatch kCapCorner = {255, 255, 0, 255}, kCapEdge = {255, 0, 255, 255}, kCapFill = {0, 255, 255, 255};

// Piece order within each set of nine is fill, four edges, four corners: 0, 1..4, 5..8 for the
// frame and 9, 10..13, 14..17 for the caption.
Swatch pieceColor(int piece)
{
    if (piece == 0)
        return kFill;
    if (piece <= 4)
        return kEdge;
    if (piece <= 8)
        return kCorner;
    if (piece == 9)
        return kCapFill;
    return piece <= 13 ? kCapEdge : kCapCorner;
}

class DialogDraw : public ManagerFrame {
protected:
    void SetUp() override
    {
        ManagerFrame::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it has to be asked
        // about here before the rest uses the view.
        if (HasFatalFailure())
            return;
        std::vector<unsigned char> rgba(64 * 8 * 4, 0);
        std::string pieces;
        for (int p = 0; p < vx::ui::DLG_IMAGE_RECT_COUNT; ++p) {
            // Nine pieces to a row: piece 8 starts at (32, 0), piece 9 wraps to (0, 4) and piece
            // 13 is at (16, 4).
            const int x0 = 4 * (p % 9), y0 = 4 * (p / 9);
            for (int y = y0; y < y0 + 4; ++y)
                for (int x = x0; x < x0 + 4; ++x) {
                    const Swatch s = pieceColor(p);
                    unsigned char* px = &rgba[(y * 64 + x) * 4];
                    px[0] = s.r, px[1] = s.g, px[2] = s.b, px[3] = s.a;
                }
            // The names come from the same table that gives the piece order, so colour and name
            // cannot drift apart.
            pieces += std::string("<Image name='") + vx::ui::szConstDialogImageRectName[p] + "' xpos='" +
                      std::to_string(x0) + "' ypos='" + std::to_string(y0) + "' width='4' height='4'/>";
        }
        cc::CCImage* image = new cc::CCImage();
        ASSERT_TRUE(image->initWithImageData(rgba.data(), static_cast<long>(rgba.size()),
                                             cc::CCImage::kFmtRawData, 64, 8, 8));
        // The false keeps the alpha channel in the PNG; saved as plain RGB, the fill would lose
        // its 128 and the blending test its subject.
        ASSERT_TRUE(image->saveToFile(dir.file("dlg.png").c_str(), false));
        image->release();
        ASSERT_TRUE(dir.write("dlg.xml", "<ImageSet imagefile='" + dir.file("dlg.png") + "'><Window>" + pieces +
                                             "</Window></ImageSet>"));
        // Font 0 and image set 5 are the ids that addDialog's markup refers to, so both places
        // have to change together.
        ASSERT_TRUE(dir.write("engine.xml", "<EngineConfig><UI><FontSet><Font ID='0' file='font/font_22.xml'/>"
                                            "</FontSet><ImageSetAll><ImageSet ID='5' file='" +
                                                dir.file("dlg.xml") + "'/></ImageSetAll></UI></EngineConfig>"));
        ASSERT_TRUE(Manager::GetInstance()->Create(dir.file("engine.xml").c_str()));
        // Replaces the black background of ManagerFrame with red, against which the half
        // transparent blue fill gives a mixed colour.
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // A captioned dialog over x 100..300, y 100..250 skinned with the atlas.
    Page* addDialog(const char* styles, const char* caption)
    {
        auto* page = new Page();
        tinyxml2::XMLDocument doc;
        // The extra styles follow the comma after HWS_CAPTION, so an empty string is fine and a
        // single name needs no comma of its own.
        doc.Parse((std::string("<Dialog image_rect='Window' imagesetID='5' fontID='0' text-color='0xffffffff' "
                               "text-color-gray='0xff808080' text-color-shadow='0xff000000' "
                               "text-align-hori='center' rect='100,100,200,150' style='HWS_VISIBLE,HWS_CAPTION,") +
                   styles + "'/>")
                      .c_str());
        // EXPECT is used because ASSERT needs a function that returns void, and this one returns
        // the page.
        EXPECT_TRUE(page->Create(doc.RootElement()));
        EXPECT_TRUE(page->m_bImageValid);
        page->SetWindowText(caption);
        Manager::GetInstance()->AddDialog(page);
        return page;
    }

    static Rgba rgb(const Swatch& s) { return {s.r, s.g, s.b, 255}; }

    TempDir dir{"vxdialogdraw"};
};

TEST_F(DialogDraw, CaptionBarAlongTheUpperEdgeAndFrameBelowIt)
{
    // An empty caption keeps text from covering the probe points in the bar.
    addDialog("", "");
    Manager::GetInstance()->Render();

    // Caption bar: 12 units high (fill 4 + 2 x corner 4) at y 238..250.
    const struct {
        const char* what;
        int x, y;
        Rgba expected;
    } probes[] = {
        {"caption top-left corner", 102, 248, rgb(kCapCorner)},
        {"caption top edge", 200, 248, rgb(kCapEdge)},
        {"caption fill", 200, 244, rgb(kCapFill)},
        {"caption left edge", 102, 244, rgb(kCapEdge)},
        {"caption bottom-right corner", 298, 240, rgb(kCapCorner)},
        {"frame top edge under the caption", 200, 236, rgb(kEdge)},
        {"frame top-right corner", 298, 236, rgb(kCorner)},
        {"frame left edge", 102, 170, rgb(kEdge)},
        {"frame bottom-left corner", 102, 102, rgb(kCorner)},
        {"frame bottom edge", 200, 102, rgb(kEdge)},
        {"frame fill blended over the red background", 200, 170, {127, 0, 128, 255}},
        {"outside on the left", 97, 170, {255, 0, 0, 255}},
        {"outside above", 200, 252, {255, 0, 0, 255}},
    };
    // The bar takes 238..250, so the frame spans 100..238 and its upper edge piece 234..238, where
    // the probe at 236 lies. The fill mixes blue at alpha 128 with red: 255 * (1 - 128 / 255) =
    // 127 red and 128 blue.
    for (const auto& p : probes)
        EXPECT_TRUE(rgbNear(GLTestContext::readPixel(p.x, p.y), p.expected)) << p.what;
}

TEST_F(DialogDraw, OpaqueFillReplacesWhatIsUnderIt)
{
    addDialog("HWS_FRAMEFILL_OPAQUE", "");
    Manager::GetInstance()->Render();
    // The piece still has alpha 128, so pure blue shows that the style turned the blending off for
    // the fill.
    EXPECT_TRUE(rgbNear(GLTestContext::readPixel(200, 170), {0, 0, 255, 255})) << "not blended with the red";
    EXPECT_TRUE(rgbNear(GLTestContext::readPixel(102, 170), rgb(kEdge))) << "frame unchanged";
}

TEST_F(DialogDraw, OnlyTheCaptionBarDragsACaptionedDialog)
{
    const struct {
        const char* what;
        float x, y;
        bool moves;
    } cases[] = {
        {"caption bar", 200, 244, true},
        {"frame below the bar", 200, 170, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The page of the earlier case stays in the manager at the same place, but the touches go
        // to the new page directly, so the two do not interfere.
        Page* page = addDialog("HWS_DRAG,", "");
        cc::CCTouch t;
        touch(*page, t, 0, c.x, c.y);
        touch(*page, t, 1, c.x + 20, c.y + 5);
        touch(*page, t, 2, c.x + 20, c.y + 5);
        // A drag by (20, 5) moves the corner from (100, 100) to (120, 105); otherwise it has to
        // stay put.
        EXPECT_EQ(page->m_rect.left, c.moves ? 120 : 100);
        EXPECT_EQ(page->m_rect.top, c.moves ? 105 : 100);
    }
}

TEST_F(DialogDraw, CaptionTextIsDrawnInTheBar)
{
    Page* page = addDialog("", "");
    Manager::GetInstance()->Render();
    // Every atlas colour and the red background have at least one channel at 0, so pixels counted
    // as white can only come from text.
    EXPECT_EQ(whitePixels(100, 220, 200, 50), 0);

    page->SetWindowText("\xE6\x8F\x90\xE7\xA4\xBA");  // 提示
    // The framebuffer keeps the former frame, so it is cleared to judge each drawing by itself.
    glClear(GL_COLOR_BUFFER_BIT);
    Manager::GetInstance()->Render();
    // The dialog's middle is x 200: the strip 150..250 must hold the two glyphs, and 100..140 at
    // the left end none.
    EXPECT_GT(whitePixels(150, 220, 100, 50), 20) << "text centred in the caption";
    EXPECT_EQ(whitePixels(100, 220, 40, 50), 0) << "nothing at the left end";

    page->Enable(false);
    glClear(GL_COLOR_BUFFER_BIT);
    Manager::GetInstance()->Render();
    // The gray text colour has 128 in each channel, below the 200 that whitePixels asks for, so
    // gray text counts as 0.
    EXPECT_EQ(whitePixels(150, 220, 100, 50), 0) << "a disabled dialog draws its caption in the gray colour";
}

// The sample page of the assets, drawn as a frame of the game would draw it.
TEST_F(ManagerFrame, SamplePageDrawsItsFrameAndCaption)
{
    vx::language::Init("EngineConfig");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Manager::GetInstance()->Create("EngineConfig/engine_config.xml"));
    auto* page = new Page();
    // The result is kept and asserted only after the capture has ended and the manager has the
    // page. A failing ASSERT at this point would leave the test with output still captured and the
    // page unowned.
    const bool created = page->Create("testpage.xml");
    testing::internal::GetCapturedStdout();
    Manager::GetInstance()->AddDialog(page);
    ASSERT_TRUE(created);
    ASSERT_EQ(page->m_strTemplate, "interface/960x640/testpage.xml");
    ASSERT_TRUE(page->m_bImageValid);
    EXPECT_EQ(page->m_listControl.size(), 12u) << "one control of each kind";
    EXPECT_STREQ(page->GetWindowText(), "\xE6\x8F\x90\xE7\xA4\xBA");

    // No touch came before this Render, so no input step runs. That matters because the template's
    // controls are not ClickControls, which Page::HandleInput takes control 1 to be.
    Manager::GetInstance()->Render();

    // Frame: dark outer line, slate inside (x 180..780, y 120..520); the
    // caption bar takes the upper 24 units, so the frame's upper line is at 495.
    // Probes lie where no control reaches.
    const Rgba dark = {40, 60, 90, 255}, light = {94, 104, 124, 255}, black = {0, 0, 0, 255};
    const struct {
        const char* what;
        int x, y;
        Rgba expected;
    } probes[] = {
        {"left frame line", 181, 300, dark},
        {"right frame line", 778, 300, dark},
        {"lower frame line", 400, 121, dark},
        {"frame line under the caption bar", 300, 494, dark},
        {"frame fill", 190, 300, light},
        {"caption bar", 300, 508, light},
        {"caption bar's upper end", 300, 519, light},
        {"nothing above", 300, 525, black},
        {"nothing left", 175, 300, black},
    };
    for (const auto& p : probes)
        EXPECT_TRUE(rgbNear(GLTestContext::readPixel(p.x, p.y), p.expected)) << p.what;
    // The region is centred on the dialog's middle at x 480. The slate of the bar stays below 200
    // in every channel, so only the caption's glyphs are counted.
    EXPECT_GT(whitePixels(440, 490, 80, 40), 20) << "caption text in the middle of the bar";
}

}  // namespace
