// Guides and talks that scripts start: the waiting globals (g_wait and kin)
// called from real Lua under the pinned clock, the talk and guide glue of the
// game manager, the new-player guide's free globals by page and by activity,
// and the function-opening guide's re-arming after its flight.

#include <gtest/gtest.h>
#include <jansson.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/dungeons/MasterTestPage.h"
#include "interface/equipment/EquipUpgradePage.h"
#include "interface/equipment/InlayPage.h"
#include "interface/equipment/StrengthenEquipPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/generals/MilitaryOfficerAwakenPage.h"
#include "interface/generals/MilitaryOfficerEquipmentPage.h"
#include "interface/generals/MilitaryOfficerSkillPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/growth/RoleSkillPage.h"
#include "interface/hud/EffectPage.h"
#include "interface/hud/GodGirlGuidePage.h"
#include "interface/hud/MainScenePage.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "scene/CGeneral.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "ScriptTestSupport.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace {

// The info bar's bag icon (a static) and a button of the same page.
const int kBag = 1004;
// The kind of control matters to OpenGuideNow: it sets m_bGuideBeginInside for this button and
// clears it for the static.
const int kButton = 1007;

// Scripts run in one page script that is also registered as the manager's global page script, so a
// wait started there can call back into it by function name. The callback `cb` appends its
// argument in brackets to the global `calls`, which lets a test read which callbacks came, in what
// order and with what argument. Time passes only through Frame and Tick. The info page is shown
// and in front at the start of each test.
class GuideScriptTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        LoadSampleDataOnce();
        m_pInterface->HideAll();
        // release() gives up the unique_ptr's ownership before the raw pointer is handed to
        // SetGlobalScript. The fixture keeps m_page only to run text in it and does not delete it.
        m_page = Run("CommonPage.lua",
                     "calls = ''\n"
                     "function cb(a) calls = calls .. '[' .. tostring(a) .. ']' end\n",
                     true)
                     .release();
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, m_page);
        m_pInfo = m_pInterface->GetSimpleInfoPage();
        m_pInfo->ShowWindow(true);
        // Guides that find their page by layout name look at the front dialog first, so the tests
        // need to know which one that is.
        vx::ui::Manager::GetInstance()->ActiveDialog(m_pInfo);
    }

    void TearDown() override
    {
        GameManager* gm = m_pManager;
        // The guide fields live in the manager and not in the page script, so they are cleared one
        // by one. A field that only one test changes, such as m_bDoingWaitTouchGuide, is put back
        // by that test.
        gm->m_bGuideState = gm->m_bPictureShown = false;
        gm->NewGuide_GuideFlag = gm->NewGuide_ShowShadow = gm->NewGuide_IsRectShadow = false;
        gm->NewGuide_IndicateRect = RECTF{0, 0, 0, 0};
        gm->m_bShadowByPage = gm->m_bLevelGuide = false;
        gm->m_nTalkState = 0;
        if (gm->GetMainPlayer()) {
            gm->DeleteMainPlayer();
        }
        // Set by UseScene alone. A test that deletes its scene itself clears the flag, so the
        // scene is not deleted a second time here.
        if (m_bOwnScene) {
            gm->DeleteCurrentScene();
        }
        m_pInterface->HideAll();
        ScriptTest::TearDown();
    }

    // Runs the text in the page script (a full-package host).
    void Lua(const std::string& text) { ASSERT_EQ(0, m_page->ExecuteString(text.c_str())) << text; }
    // The text gathered since `calls` was last emptied. It grows over a test, so an expected value
    // can include earlier callbacks.
    std::string Calls() { return Text(*m_page, "calls"); }
    static size_t Records() { return LuaCallbackManage::GetInstance()->GetRecordCount(); }
    // Gives a zero rectangle when the page has no such control. A test that compares against it
    // should first make sure that it is not empty, or a failed lookup on both sides would count as
    // a match.
    RECTF ControlRect(vx::ui::Dialog* pPage, int nID)
    {
        RECTF rc{0, 0, 0, 0};
        if (vx::ui::Control* p = pPage->GetControl(nID)) {
            p->GetRect(&rc);
        }
        return rc;
    }
    // Makes a bare scene with the given ID current and hands it to the manager. Before the next
    // call in the same test, the old scene has to be deleted through the manager.
    void UseScene(int nID)
    {
        auto* scene = new CScene();
        scene->SetID(nID);
        scene->SetConnect(false);
        m_pManager->SetCurrentScene(scene);
        m_bOwnScene = true;
    }

    CToLuaScript* m_page = nullptr;
    CSimpleInfoPage* m_pInfo = nullptr;
    bool m_bOwnScene = false;
};

// The fields are compared in the order of a C++ RECTF initialiser: left, right, top, bottom. The
// Lua constructor takes left, top, right, bottom, so RECTF(1, 2, 3, 4) in a script equals RECTF{1,
// 3, 2, 4} here.
void ExpectRect(const RECTF& want, const RECTF& got)
{
    EXPECT_FLOAT_EQ(want.left, got.left);
    EXPECT_FLOAT_EQ(want.right, got.right);
    EXPECT_FLOAT_EQ(want.top, got.top);
    EXPECT_FLOAT_EQ(want.bottom, got.bottom);
}

// ---- Waiting globals ----

TEST_F(GuideScriptTest, WaitsAreCreatedOnlyWhenTheStateAndTheConnectionAllow)
{
    // `records` is the number of waits the call must add. The last argument of g_wait and
    // g_waittalkfinish tells whether a connection is needed: with false the wait is created while
    // disconnected, with true it is not. Entering a scene refuses a g_wait even when that argument
    // is false. For the message box, an empty "yes" callback is accepted and a nil one is refused.
    struct Case {
        const char* call;
        bool connected;
        bool enteringScene;
        size_t records;
    } cases[] = {
        {"g_wait(100, 'cb', 'a', false)", false, false, 1},
        {"g_wait(100, 'cb', 'a', true)", false, false, 0},
        {"g_wait(100, 'cb', 'a', false)", true, true, 0},
        {"g_settimeout(100, 'cb', 'a')", false, false, 0},
        {"g_settimeout(100, 'cb', 'a')", true, false, 1},
        {"g_waittouch(100, 'cb', 'a')", false, false, 0},
        {"g_waittouch(100, 'cb', 'a')", true, true, 0},
        {"g_waittouch(100, 'cb', 'a')", true, false, 1},
        {"g_waittalkfinish('cb', 'a', false)", false, false, 1},
        {"g_waittalkfinish('cb', 'a', true)", false, false, 0},
        {"g_waittouchpicguide(0, 77, 100, 'cb', 'a')", false, false, 0},
        {"g_waittouchpicguide(0, 77, 100, 'cb', 'a')", true, false, 1},
        {"g_waittouchguide('simpleinfopage', 1004, 1, 100, false, false, 'cb', 'a')", true, false, 1},
        {"g_waittouchguide('nosuchpage', 1004, 1, 100, false, false, 'cb', 'a')", true, false, 0},
        {"g_waittouchguide('simpleinfopage', 4321, 1, 100, false, false, 'cb', 'a')", true, false, 0},
        {"g_waittouchactivitypageguide(99, 1, 100, false, false, 'cb', 'a')", true, false, 0},
        {"g_waittouchhuodongguide(3, 1, 100, false, false, 'cb', 'a')", true, false, 0},
        {"g_waitmsgboxtouchback('text', 100, 'cb', 'y')", true, false, 1},
        {"g_waitmsgboxtouchback('text', 100, '', 'y', 'cb', 'n')", true, false, 1},
        {"g_waitmsgboxtouchback('text', 100, nil, 'y', 'cb', 'n')", true, false, 0},
        {"g_waitmsgboxtouchback('text')", true, false, 0},
        {"g_waitskillfinish(99, 2, 'cb', 'a', false)", true, false, 0},
        {"g_ontouchfreeusebtn(99, 'cb', 'a')", true, false, 0},
        {"g_talkbox('{not json', 'cb', 'a')", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        SetConnected(c.connected);
        SetWaitingToEnterScene(c.enteringScene);
        // The count is taken after the state is set and before the call, so only the waits of this
        // call are measured.
        const size_t before = Records();
        Lua(c.call);
        EXPECT_EQ(before + c.records, Records());
        // Whatever was created ends at once under the close-guide condition.
        SetConnected(false);
        SetWaitingToEnterScene(true);
        // No time passes in this frame. The waits therefore end by the condition set above and not
        // by their 100 ms limit.
        Frame(0);
        EXPECT_EQ(0u, Records());
    }
}

TEST_F(GuideScriptTest, MinusOneWaitsFortyEightHoursEvenWhileDisconnected)
{
    SetConnected(false);
    Lua("g_wait(-1, 'cb', 'forever', false)");
    ASSERT_EQ(1u, Records());
    // Its deadline (a lost connection would end it at once).
    SetConnected(true);
    // 48 hours are 48 x 3,600 x 1,000 = 172,800,000 ms. This frame stops one millisecond short of
    // that and the next one reaches it.
    Frame(172799999);
    EXPECT_EQ("", Calls());
    Frame(1);
    EXPECT_EQ("[forever]", Calls());
}

TEST_F(GuideScriptTest, CallbackTextsArePlainTextCutToTheirFields)
{
    // 259 characters is the longest function name the wait keeps. The script defines a function of
    // exactly that length, and the call passes the name with 41 more letters. The callback is
    // found only if the text is cut at 259, neither earlier nor later.
    const std::string name(259, 'f');
    Lua("function " + name + "(a) calls = calls .. 'cut:' .. a end");
    // The argument is full of format signs. It has to come back unchanged, which it would not if
    // it were used as a format string on the way.
    Lua("g_wait(0, '" + name + std::string(41, 'g') + "', '%d%s%%', false)");
    Frame(1);
    EXPECT_EQ("cut:%d%s%%", Calls());
    // The argument field keeps 1,023 characters, so the last 77 of these 1,100 are dropped.
    const std::string arg(1100, 'a');
    Lua("g_wait(0, 'cb', '" + arg + "', false)");
    Frame(1);
    EXPECT_EQ("cut:%d%s%%[" + std::string(1023, 'a') + "]", Calls());
}

TEST_F(GuideScriptTest, TouchGuideStoresItsTargetAndOpensOnTheControl)
{
    // The page does not exist, so no wait is recorded, yet the page name and the control ID are
    // already in the manager.
    Lua("g_waittouchguide('nosuchpage', 17, 1, -1, true, false, 'cb', 'x')");
    EXPECT_EQ("nosuchpage", m_pManager->m_strGuidePage) << "the target is stored even when nothing opens";
    EXPECT_EQ(17, m_pManager->m_nGuideControlID);
    EXPECT_EQ(0u, Records());

    Lua("g_waittouchguide('simpleinfopage', 1004, 7, -1, false, true, 'cb', 'bag')");
    ASSERT_EQ(1u, Records());
    EXPECT_TRUE(m_pManager->GetGuideState());
    EXPECT_EQ(7, m_pManager->m_nGuideTextID);
    ExpectRect(ControlRect(m_pInfo, kBag), m_pManager->m_rcGuide);
    // Stands in for the player's touch. The callback is read after the following frame, in which
    // no time passes, so the touch and not a time-out has ended the wait.
    LuaCallbackManage::GetInstance()->OnTouchGuideControl();
    Frame(0);
    EXPECT_EQ("[bag]", Calls());
    EXPECT_FALSE(m_pManager->GetGuideState());
}

TEST_F(GuideScriptTest, RectangleGuideTruncatesItsValuesInOrder)
{
    // The numbers are left, top, right and bottom. Each is cut towards zero: 10.9 becomes 10 and
    // -60.7 becomes -60, where rounding down would give -61.
    Lua("g_waittouchrectguide(10.9, 20.5, 110.2, -60.7, 3, -1, false, false, 'cb', 'r')");
    ASSERT_EQ(1u, Records());
    ExpectRect(RECTF{10.0f, 110.0f, 20.0f, -60.0f}, m_pManager->m_rcGuide);
    // A guide by rectangle belongs to no page, so the page rectangle takes the same values.
    ExpectRect(m_pManager->m_rcGuide, m_pManager->m_rcGuidePage);
}

TEST_F(GuideScriptTest, TalkWaitsOpenTheRightLine)
{
    CMainScenePage* pHud = m_pInterface->GetMainScenePage();
    // The talk state depends on who speaks. An empty name or the ID 0 gives state 1, a name or
    // another ID gives state 2. The name form leaves the ID at 0, and the ID form leaves the name
    // empty.
    struct Case {
        const char* call;
        int talker;
        const char* talkerName;
        const char* text;
        int state;
    } cases[] = {
        {"g_waitplayerormonstertalkendEx2('', 'hello', 0, 'cb', 'a', -1)", 0, "", "hello", 1},
        {"g_waitplayerormonstertalkendEx2('Elder', 'hi', 0, 'cb', 'a', -1)", 0, "Elder", "hi", 2},
        {"g_waitplayerormonstertalkendEx(0, 'mine', 0, 'cb', 'a', -1)", 0, "", "mine", 1},
        {"g_waitplayerormonstertalkendEx(12, 'npc', 0, 'cb', 'a', -1)", 12, "", "npc", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The ID rows expect an empty name. Clearing it here keeps "Elder" from an earlier row out
        // of them.
        pHud->m_strTalker.clear();
        Lua(c.call);
        EXPECT_EQ(1u, Records());
        EXPECT_EQ(c.talker, pHud->m_nTalkerID);
        EXPECT_EQ(c.talkerName, pHud->m_strTalker);
        EXPECT_EQ(c.text, pHud->m_strTalkText);
        EXPECT_EQ(c.state, m_pManager->getTalkState());
        EXPECT_TRUE(pHud->IsVisible());
        // Losing the connection ends the wait in the next frame, and the talk closes with it. The
        // connection is then restored, because the next row needs it to open its own wait.
        SetConnected(false);
        Frame(0);
        SetConnected(true);
        EXPECT_EQ(0, m_pManager->getTalkState()) << "closed with its wait";
    }
}

TEST_F(GuideScriptTest, MessageBoxWaitHasOneButtonWithoutANoCallback)
{
    CMsgBoxPage* pBox = m_pInterface->GetMsgBoxPage();
    // With no "no" callback the box is of the EMSG_OK kind. The missing callback argument reaches
    // the script as nil, so `cb` writes "[nil]".
    Lua("g_waitmsgboxtouchback('one', -1, 'cb')");
    ASSERT_EQ(1u, Records());
    EXPECT_TRUE(pBox->IsVisible());
    EXPECT_EQ(EMSG_OK, pBox->GetType());
    LuaCallbackManage::GetInstance()->ontouchyes();
    Frame(0);
    EXPECT_EQ("[nil]", Calls()) << "no argument";
    // A second callback turns the box into EMSG_YESNO. Answering no passes the argument of the
    // second pair, and the text of the first box is still at the front of `calls`.
    Lua("g_waitmsgboxtouchback('two', -1, 'cb', 'yes', 'cb', 'no')");
    EXPECT_EQ(EMSG_YESNO, pBox->GetType());
    LuaCallbackManage::GetInstance()->ontouchno();
    Frame(0);
    EXPECT_EQ("[nil][no]", Calls());
}

// ---- Talk and guide glue ----

TEST_F(GuideScriptTest, TalkOpenersHideThePagesAndOpenTheHud)
{
    CMainScenePage* pHud = m_pInterface->GetMainScenePage();
    // The checks read m_bTalk through GetCurrentScene(), so a current scene must exist before the
    // first row.
    UseScene(1000);
    // The first two rows differ in the HUD: when it was already shown, m_bKeepRageState becomes
    // true, and when it was hidden the flag stays false. FullScreenDescWithID leaves the flag
    // false even with the HUD shown. HeadTalk hides the HUD as well, and AddFixPosTalkText is the
    // one row that leaves the info page open.
    struct Case {
        const char* call;
        bool hudShownBefore;
        bool keepState;
        int state;
        bool hudShown;
        bool infoShown;
    } cases[] = {
        {"PlayerTalkWithID(40667)", true, true, 1, true, false},
        {"PlayerTalkWithID(40667)", false, false, 1, true, false},
        {"NpcTalkWithID(5, 6, 40667)", true, true, 2, true, false},
        {"FullScreenDescWithID(40667, 1)", true, false, 3, true, false},
        {"HeadTalk()", true, false, 4, false, false},
        {"GameManager:GetInstance():AddFixPosTalkText(10, 20, 40667, 1000, 255)", true, false, 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Ends the talk of the row before, so the state and the scene's flag have to be set by the
        // call under test.
        m_pManager->EndTalk();
        pHud->m_bKeepRageState = false;
        m_pInfo->ShowWindow(true);
        pHud->ShowWindow(c.hudShownBefore);
        Lua(c.call);
        EXPECT_EQ(c.keepState, pHud->m_bKeepRageState);
        EXPECT_EQ(c.state, m_pManager->getTalkState());
        EXPECT_EQ(c.hudShown, pHud->IsVisible());
        EXPECT_EQ(c.infoShown, m_pInfo->IsVisible());
        EXPECT_TRUE(m_pManager->GetCurrentScene()->m_bTalk);
    }
    // The second argument tells whether the text may be skipped: 0 sets m_bSkipForbidden.
    Lua("FullScreenDescWithID(40667, 0)");
    EXPECT_TRUE(pHud->m_bSkipForbidden);
    Lua("EndTalk()");
    EXPECT_EQ(0, m_pManager->getTalkState());
    EXPECT_FALSE(m_pManager->GetCurrentScene()->m_bTalk);
}

TEST_F(GuideScriptTest, OpenGuideTakesTheFrontDialogAndAskButtonsForATouchBeginningInside)
{
    CMiniMapPage* pMap = m_pInterface->GetMiniMapPage();
    // The test depends on the map page not having this control ID. If its layout gained one, both
    // lookups would stop at the map page.
    ASSERT_EQ(nullptr, pMap->GetControl(kButton));
    pMap->ShowWindow(true);
    vx::ui::Manager::GetInstance()->ActiveDialog(m_pInfo);
    // Both layouts contain "page.xml"; the one in front is taken.
    ASSERT_TRUE(m_pManager->OpenGuideNow("page.xml", kButton, 1, false, false));
    EXPECT_TRUE(m_pManager->m_bGuideBeginInside) << "a button";
    RECTF rcPage{0, 0, 0, 0};
    m_pInfo->GetRect(&rcPage);
    // The page rectangle kept for the guide is that of the whole dialog in front and not of the
    // control. It also shows that the info page was chosen and not the map page.
    ExpectRect(rcPage, m_pManager->m_rcGuidePage);
    ASSERT_TRUE(m_pManager->OpenGuideNow("page.xml", kBag, 1, false, false));
    EXPECT_FALSE(m_pManager->m_bGuideBeginInside) << "a static";

    // In front, the map page lacks the button: the search ends there ...
    vx::ui::Manager::GetInstance()->ActiveDialog(pMap);
    // The two openings above left the guide state on. It is cleared by hand so that the failed
    // call can be seen to leave it off.
    m_pManager->m_bGuideState = false;
    EXPECT_FALSE(m_pManager->OpenGuideNow("page.xml", kButton, 1, false, false));
    EXPECT_FALSE(m_pManager->GetGuideState());
    // ... while the position lookup of the new-player guide passes it over.
    vx::ui::Manager::GetInstance()->ActiveDialog(pMap);
    ExpectRect(ControlRect(m_pInfo, kButton), m_pManager->NewGuide_GetPos(true, "page.xml", kButton, 0));
}

TEST_F(GuideScriptTest, WaitTouchGuideOffWithoutAMainPlayerChangesNothing)
{
    // Both fields start opposite to what switching the wait off would leave, so a change to either
    // would be noticed. This fixture has no main player unless a test adds one.
    m_pManager->m_bDoingWaitTouchGuide = true;
    m_pManager->m_bIsGuideOver = false;
    Lua("SetIsDoingWaitTouchGuide(false)");
    EXPECT_TRUE(m_pManager->GetIsDoingWaitTouchGuide());
    EXPECT_FALSE(m_pManager->GetIsGuideOver());
    // Put back here because TearDown does not reset this field.
    m_pManager->m_bDoingWaitTouchGuide = false;
}

// ---- New-player guide steps ----

TEST_F(GuideScriptTest, ShadowAndTouchRectanglesByPageLookTheControlUp)
{
    const RECTF bag = ControlRect(m_pInfo, kBag);
    // A zero rectangle is a legal answer in this test, so the real control must have a width for
    // the later comparisons to mean anything.
    ASSERT_GT(bag.right - bag.left, 0.0f);
    struct Case {
        const char* call;
        RECTF want;
        bool rectHole;
    } cases[] = {
        // The page form reads neither the page nor the control: a zero rectangle.
        {"NewGuide_SetShadowRect('simpleinfopage', 1004, true)", RECTF{0, 0, 0, 0}, true},
        {"NewGuide_SetShadowRect('simpleinfopage', 1004, false)", RECTF{0, 0, 0, 0}, false},
        {"NewGuide_SetShadowRect('nosuchpage', 1004, true)", RECTF{0, 0, 0, 0}, true},
        {"NewGuide_SetShadowRect(99, true)", RECTF{0, 0, 0, 0}, true},
        {"NewGuide_SetShadowRect(RECTF(1, 2, 3, 4), false)", RECTF{1, 3, 2, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Each field starts with a value the call has to replace: a rectangle of -1 and two flags
        // opposite to the expected ones. An expected zero rectangle is then proof of a write and
        // not a leftover.
        m_pManager->NewGuide_IndicateRect = RECTF{-1, -1, -1, -1};
        m_pManager->NewGuide_GuideFlag = false;
        m_pManager->NewGuide_FullShadow = true;
        Lua(c.call);
        ExpectRect(c.want, m_pManager->NewGuide_IndicateRect);
        EXPECT_TRUE(m_pManager->NewGuide_GuideFlag);
        EXPECT_FALSE(m_pManager->NewGuide_FullShadow);
        EXPECT_EQ(c.rectHole, m_pManager->NewGuide_IsRectShadow);
    }
    // Unlike the shadow form above, the touch form does find the control on its page, so the same
    // page and ID now give the bag's rectangle. The last two texts are kept as the callback and
    // its argument.
    Lua("NewGuide_SetTouchRect('simpleinfopage', 1004, 'guide_step', 'bag')");
    ExpectRect(bag, m_pManager->NewGuide_IndicateRect);
    EXPECT_FALSE(m_pManager->NewGuide_TouchScreen);
    EXPECT_EQ("guide_step", m_pManager->NewGuide_RcallFunction);
    EXPECT_EQ("bag", m_pManager->NewGuide_RcallParam);
    // By page with an empty text: the activity way.
    ExpectRect(RECTF{0, 0, 0, 0}, m_pManager->NewGuide_GetPos(true, "", 5, 99));

    m_pManager->SetMainPlayer(new CPlayer());
    // One call does the work of both steps: it looks the control up, stores the callback and
    // chooses the kind of hole in the shadow.
    Lua("NewGuide_SetClikShadowRect('simpleinfopage', 1004, true, 'guide_touchbag', 'x')");
    ExpectRect(bag, m_pManager->NewGuide_IndicateRect);
    EXPECT_EQ("guide_touchbag", m_pManager->NewGuide_RcallFunction);
    EXPECT_TRUE(m_pManager->NewGuide_IsRectShadow);
}

TEST_F(GuideScriptTest, TaskStepBeginsOnlyWithFlagOneAndAsksTheRoleSheetToOpen)
{
    CFreshRoleAttributePage* pSheet = m_pInterface->GetFreshRoleAttributePage();
    // With flag 2 neither the guide flag nor the sheet changes. The same call with flag 1 follows,
    // so the flag is the only difference between the two.
    Lua("NewGuide_TaskBegin(1000, 2, 'guide_step', 'task')");
    EXPECT_FALSE(m_pManager->NewGuide_GuideFlag);
    EXPECT_FALSE(pSheet->IsVisible());
    Lua("NewGuide_TaskBegin(1000, 1, 'guide_step', 'task')");
    EXPECT_TRUE(m_pManager->NewGuide_GuideFlag);
    EXPECT_EQ(1000, m_pManager->NewGuide_GetTaskID());
    EXPECT_EQ("guide_step", m_pManager->NewGuide_TaskFunction);
    EXPECT_FALSE(pSheet->IsVisible()) << "the sheet itself refuses to open without a main player";
    vx::ui::Manager::GetInstance()->EndPopup();
    Lua("NewGuide_EndGuideState()");
    EXPECT_FALSE(m_pManager->NewGuide_GuideFlag) << "ends without a main player";
}

TEST_F(GuideScriptTest, ScriptsReadAndWriteTheStepFields)
{
    // Two fields are written as plain members and one through its setter. The results are then
    // read back in Lua and left in `calls`, which serves here as an ordinary variable and not as
    // the callback log.
    Lua("local gm = GameManager:GetInstance()\n"
        "gm.NewGuide_RcallFunction = 'guide_back'\n"
        "gm.NewGuide_IndicateRect = RECTF(5, 6, 7, 8)\n"
        "gm:NewGuide_SetTouchScreen(true)\n"
        "calls = gm.NewGuide_RcallFunction .. tostring(gm:NewGuide_GetTouchScreen())");
    EXPECT_EQ("guide_backtrue", Calls());
    ExpectRect(RECTF{5, 7, 6, 8}, m_pManager->NewGuide_IndicateRect);
}

// ---- Function-opening guide ----

TEST_F(GuideScriptTest, FlightEndReArmsTheGuideExceptInThreeScenesAndForLevelGuides)
{
    // `left` chooses where the guide looks for its target. With true it uses the stored page and
    // control, and a wait is recorded. With false it goes by the activity ID 99, which has no
    // icon: the last row still reports the guide as re-armed but records no wait. A level guide is
    // not re-armed even in scene 1000.
    struct Case {
        int scene;
        bool left;
        bool level;
        bool rearmed;
        size_t records;
    } cases[] = {
        {1000, true, false, true, 1},  {1003, true, false, false, 0}, {2005, true, false, false, 0},
        {998, true, false, false, 0},  {1000, true, true, false, 0},  {1000, false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        UseScene(c.scene);
        // The stored target, in order: page, control, text ID, callback, callback argument and
        // activity ID. SetIsLeft and SetIsLevelGuide in the next call decide what becomes of it.
        m_pManager->InitNewGuide("simpleinfopage", kBag, 7, "cb", "opened", 99);
        Lua(std::string("SetIsLeft(") + (c.left ? "true" : "false") + ") SetIsLevelGuide(" +
            (c.level ? "true" : "false") + ")");
        EXPECT_EQ(c.rearmed, m_pManager->ReArmFunctionGuide());
        EXPECT_EQ(c.records, Records()) << "the activity bar has no icon 99";
        if (c.records) {
            EXPECT_TRUE(m_pManager->GetIsQiangZhiGuide());
            LuaCallbackManage::GetInstance()->OnTouchGuideControl();
            Frame(0);
            EXPECT_EQ("[opened]", Calls());
            // `calls` only grows, so it is emptied for the next row that expects a callback.
            Lua("calls = ''");
        }
        m_pManager->DeleteCurrentScene();
        // The scene is already gone, so TearDown must not delete it again.
        m_bOwnScene = false;
    }
}

TEST_F(GuideScriptTest, ShowGuidePageStoresItsTargetAndFliesTheIconToTheControl)
{
    const RECTF bag = ControlRect(m_pInfo, kBag);
    // A reference to the manager's own record, so the checks after each script call read the
    // current values.
    const GameManager::SkillFly& f = m_pManager->m_skillFly;
    // The icon is number 3 of image set 5. After the page and the control come the guide girl's
    // text ID, where -1 means no girl, then the text ID, the callback with its argument, the
    // target kind and the activity ID.
    Lua("ShowGuidePage(5, 3, 'simpleinfopage', 1004, -1, 7, 'cb', 'opened', true, 99)");
    EXPECT_EQ("simpleinfopage", m_pManager->m_strGuidePage);
    EXPECT_EQ(kBag, m_pManager->m_nGuideControlID);
    EXPECT_EQ(7, m_pManager->m_nFlyGuideTextID);
    EXPECT_EQ("cb", m_pManager->m_strFlyGuideFunction);
    EXPECT_EQ("opened", m_pManager->m_strFlyGuideParam);
    EXPECT_EQ(99, m_pManager->m_nGuideActivityID);
    EXPECT_TRUE(m_pManager->m_bShadowByPage) << "the target kind flag";
    ASSERT_TRUE(f.bActive);
    EXPECT_EQ(5, f.nImageSet);
    EXPECT_EQ(3, f.nIcon);
    EXPECT_FLOAT_EQ(bag.left, f.fX);
    EXPECT_FLOAT_EQ(bag.top, f.fY);
    // The width is stored as an unsigned whole number, so the fraction of the control's width is
    // dropped here too.
    EXPECT_EQ(static_cast<uint32_t>(bag.right - bag.left), f.nWidth);
    EXPECT_EQ(0u, Records()) << "-1: no guide girl";

    Lua("ShowGuidePage(5, 3, 'simpleinfopage', 1004, 40700, 7, 'cb', 'again', false, 99)");
    EXPECT_FALSE(m_pManager->m_bShadowByPage);
    EXPECT_EQ(1u, Records()) << "the girl's wait";
    EXPECT_TRUE(m_pManager->NewGuide_ShowGodGirl);
    // The girl's wait has a time-out of 3,000 ms.
    Frame(2999);
    EXPECT_EQ(1u, Records());
    // 2,999 + 2 = 3,001 ms, just past the time-out. The count is read after one more frame in
    // which no time passes.
    Frame(2);
    Frame(0);
    EXPECT_EQ(0u, Records());
}

TEST_F(GuideScriptTest, SecondFlyToARectangleOrAControlAndItsShownFlag)
{
    const GameManager::SecondFly& f = m_pManager->m_secondFly;
    const RECTF bag = ControlRect(m_pInfo, kBag);
    // The rows build on each other, because the flight record keeps its values.
    // SetDoubleFly(false) clears only the shown flag, and the unknown page leaves icon 6 and its
    // rectangle in place instead of taking icon 8. In the first row 60.9 - 10.5 = 50.4 is stored
    // as a width of 50, and 81.5 - 20.25 = 61.25 as a height of 61.
    struct Case {
        const char* call;
        bool shown;
        int icon;
        float left, top;
        uint32_t width, height;
    } cases[] = {
        {"AddFlyIcon(5, 4, RECTF(10.5, 20.25, 60.9, 81.5))", true, 4, 10.5f, 20.25f, 50, 61},
        {"SetDoubleFly(false)", false, 4, 10.5f, 20.25f, 50, 61},
        {"AddFlyIcon(5, 6, 'simpleinfopage', 1004)", true, 6, bag.left, bag.top,
         static_cast<uint32_t>(bag.right - bag.left), static_cast<uint32_t>(bag.bottom - bag.top)},
        {"SetDoubleFly(false) AddFlyIcon(5, 8, 'nosuchpage', 1004)", false, 6, bag.left, bag.top,
         static_cast<uint32_t>(bag.right - bag.left), static_cast<uint32_t>(bag.bottom - bag.top)},
        {"GameManager:GetInstance():AddFlyIcon(5, 9, RECTF(1, 2, 3, 4))", true, 9, 1.0f, 2.0f, 2, 2},
        {"GameManager:GetInstance():SetDoubleFly(false)", false, 9, 1.0f, 2.0f, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Read before the clock moves on by 5 ms. The animation must then start at now + 5, which
        // a start time left over from an earlier row cannot equal.
        const uint32_t now = vx::time::GetCurTime();
        Frame(5);
        Lua(c.call);
        EXPECT_EQ(c.shown, f.bShown);
        EXPECT_EQ(5, f.nImageSet);
        EXPECT_EQ(c.icon, f.nIcon);
        EXPECT_FLOAT_EQ(c.left, f.fLeft);
        EXPECT_FLOAT_EQ(c.top, f.fTop);
        EXPECT_EQ(c.width, f.nWidth);
        EXPECT_EQ(c.height, f.nHeight);
        EXPECT_EQ(11u, f.anim.dwAnimID);
        // The row with the unknown page contains "AddFlyIcon" as well but starts nothing, so the
        // shown flag has to be part of the condition.
        if (std::string(c.call).find("AddFlyIcon") != std::string::npos && c.shown) {
            EXPECT_EQ(now + 5, f.anim.dwCurTime) << "the landing animation starts now";
        }
    }
}

TEST_F(GuideScriptTest, FlightEndReArmsOnlyAGuideWithATargetAndNeverInScene1003)
{
    // The first two rows differ only in the scene, and 1003 refuses the wait. The last two empty
    // the stored target and start the flight through RenderSkillEffect, so nothing is left to
    // re-arm, whichever way SetIsLeft points.
    struct Case {
        int scene;
        const char* step;
        size_t records;
    } cases[] = {
        {1000, "ShowGuidePage(5, 3, 'simpleinfopage', 1004, -1, 7, 'cb', 'opened', true, 0)", 1},
        {1003, "ShowGuidePage(5, 3, 'simpleinfopage', 1004, -1, 7, 'cb', 'opened', true, 0)", 0},
        {1000, "GameManager:GetInstance():InitNewGuide('', 0, 0, '', '', 0) SetIsLeft(true) "
               "RenderSkillEffect(5, 3, 'simpleinfopage', 1004)", 0},
        {1000, "GameManager:GetInstance():InitNewGuide('', 0, 0, '', '', 0) SetIsLeft(false) "
               "RenderSkillEffect(5, 3, 'simpleinfopage', 1004)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        SCOPED_TRACE(c.scene);
        UseScene(c.scene);
        Lua(c.step);
        ASSERT_TRUE(m_pManager->m_skillFly.bActive);
        // The flight lasts 3,000 ms. RenderIconFlight is called with 0, so its progress comes from
        // the clock that Frame advances: at 2,999 ms nothing has been re-armed, and one more
        // millisecond ends the flight.
        Frame(2999);
        m_pManager->RenderIconFlight(0);
        EXPECT_EQ(0u, Records()) << "not before the flight's end";
        Frame(1);
        m_pManager->RenderIconFlight(0);
        EXPECT_FALSE(m_pManager->m_skillFly.bActive);
        EXPECT_EQ(c.records, Records());
        if (c.records) {
            LuaCallbackManage::GetInstance()->OnTouchGuideControl();
            Frame(0);
            EXPECT_EQ("[opened]", Calls());
            Lua("calls = ''");
        }
        // Empties the stored target, which would otherwise stay in the manager for the next row
        // and the next test.
        m_pManager->InitNewGuide("", 0, 0, "", "", 0);
        m_pManager->DeleteCurrentScene();
        m_bOwnScene = false;
    }
}

TEST_F(GuideScriptTest, SceneArrowGirlTouchStateMapIdAndAchievementPopupFromScripts)
{
    // Stores an item name first, so that the arrow set by position has something to empty. The
    // check with "potion_hp" below must then answer 0.
    Lua("ShowTakeInBagGoodsArrow(3, 'potion_hp')");
    Lua("ShowArrowInSceneByMyPos(1.5, 2.5, -3, 40667)");
    EXPECT_TRUE(m_pManager->m_bShowSceneArrow);
    EXPECT_FLOAT_EQ(1.5f, m_pManager->m_vSceneArrowPos.x);
    EXPECT_FLOAT_EQ(2.5f, m_pManager->m_vSceneArrowPos.y);
    EXPECT_FLOAT_EQ(-3.0f, m_pManager->m_vSceneArrowPos.z);
    EXPECT_EQ(40667, m_pManager->m_nSceneArrowTextID);
    int nValue = 0;
    EXPECT_EQ(0, m_pManager->GetIsShowTakeUpGoodsInScene(nValue, "potion_hp")) << "the item name is emptied";
    Lua("GameManager:GetInstance():ShowArrowInSceneByMyPos(4, 5, 6, 0)");
    EXPECT_FLOAT_EQ(4.0f, m_pManager->m_vSceneArrowPos.x);
    Lua("CloseTakeInBagGoodArrow()");
    EXPECT_FALSE(m_pManager->m_bShowSceneArrow);

    CGodGirlGuidePage* pGirl = m_pInterface->GetGodGirlGuidePage();
    // The global and the manager's member share a name but act on different things: the global
    // sets a flag of the guide girl's page, the member further down sets m_bDisableInput.
    Lua("SetTouchState(true)");
    EXPECT_TRUE(pGirl->m_bTouchState);
    Lua("SetTouchState(false)");
    EXPECT_FALSE(pGirl->m_bTouchState);
    Lua("GameManager:GetInstance():SetTouchState(true)");
    EXPECT_TRUE(m_pManager->m_bDisableInput) << "the member is the game layer's input lock";
    // TearDown does not touch this lock, so it is released here.
    m_pManager->m_bDisableInput = false;

    Lua("SaveGuideMapID(1203)");
    EXPECT_EQ(1203, m_pInterface->GetCustomsSelectPage()->m_nGuideRegion);
    // The second row's button is expected one row height away from the layout position: 305 - 230
    // = 75 for the top and 75 + 34 = 109 for the bottom. Left and right are unchanged, 380 and 380
    // + 110 = 490.
    Lua("local r = GetGuidePosRect() calls = r.left .. ',' .. r.right .. ',' .. r.top .. ',' .. r.bottom");
    // militaryofficeridentificationpage.xml: button 4024 at 380,305 (110 x 34), rows 230 high.
    EXPECT_EQ("380,490,75,109", Calls()) << "the second row's challenge button";
    Lua("calls = ''");

    // The loop writes the game state field directly, so the value from before is kept and restored
    // at the end.
    const E_GAMESTATE before = m_pManager->GetGameState();
    struct Case {
        E_GAMESTATE state;
        bool popup;
    } cases[] = {{E_MAINLOOP, false}, {E_FIGHTLOOP, true}, {E_JINGJICHANG, true},
                 {E_SPIDERCAVE, true}, {E_WAITINGENTERSCENE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Cleared for each state, so a popup from the row before cannot pass for one of this row.
        m_pManager->m_bShowAchievementPic = false;
        m_pManager->m_eGameState = c.state;
        Lua("OpenAchGuidePage(12)");
        EXPECT_EQ(c.popup, m_pManager->m_bShowAchievementPic);
    }
    m_pManager->m_eGameState = before;
    m_pManager->m_bShowAchievementPic = false;
}

TEST_F(GuideScriptTest, CentreIconAndNpcArrow)
{
    // The effect runs in both calls. A text ID of -1 leaves the guide girl out, and 40700 in the
    // second call adds her and the wait that comes with her.
    Lua("ShowNoFly(6, 6, -1)");
    EXPECT_TRUE(m_pManager->GetLevelEffect());
    EXPECT_EQ(0u, Records()) << "no girl text";
    const unsigned int first = m_pManager->m_nLevelEffectTexture;
    ASSERT_NE(0u, first) << "the ring texture is loaded";
    Lua("ShowNoFly(6, 6, 40700)");
    EXPECT_EQ(1u, Records()) << "the girl's wait";
    EXPECT_TRUE(m_pManager->NewGuide_ShowGodGirl);
    const unsigned int second = m_pManager->m_nLevelEffectTexture;
    ASSERT_NE(0u, second);
    // Switched on by hand so that CloseLevelEffect can be seen to clear it together with the
    // effect and its texture.
    m_pManager->SetBlackBack(true);
    Lua("GameManager:GetInstance():CloseLevelEffect()");
    EXPECT_FALSE(m_pManager->GetLevelEffect());
    EXPECT_FALSE(m_pManager->GetRanderBack());
    EXPECT_EQ(0u, m_pManager->m_nLevelEffectTexture);
    // The second call let the first texture go: closing frees the only one held.
    EXPECT_EQ(nullptr, vx::graphics::GetTexture(first));
    EXPECT_EQ(nullptr, vx::graphics::GetTexture(second));

    Lua("ShowArrowInNpcHead(4, '901')");
    int nValue = 0;
    // The arrow set for '901' is found under the name "guide_elder". The first argument, 4, comes
    // back through nValue, which starts at 0 so that the write is visible.
    EXPECT_EQ(1, m_pManager->GetIsShowTakeUpGoodsInScene(nValue, "guide_elder"));
    EXPECT_EQ(4, nValue);
}

}  // namespace

// ---- Equipment, gem and skill prompts ----

namespace {

// A main player that notes the skills it is asked to preload.
class PreloadNotingPlayer : public CPlayer {
public:
    // Does not call the base version. Nothing is loaded, and the IDs are kept in the order in
    // which they were asked for, repeats included.
    void PreLoadSkill(int nSkillID) override { m_vLoaded.push_back(nSkillID); }
    std::vector<int> m_vLoaded;
};

// Adds a main player to the guide fixture, for the prompts that read equipment, level or skills.
// The manager holds the player and the base TearDown deletes it through the manager. A test that
// replaces the player must not use m_pPlayer afterwards.
class PromptScriptTest : public GuideScriptTest {
protected:
    void SetUp() override
    {
        GuideScriptTest::SetUp();
        m_pPlayer = new CPlayer();
        m_pManager->SetMainPlayer(m_pPlayer);
    }
    void TearDown() override
    {
        // The demo maps and the scene flag belong to the manager and outlast the player, so they
        // are cleared separately.
        m_pManager->m_mapDemoSlots.clear();
        m_pManager->m_mapDemoLearnt.clear();
        m_pManager->BeginSceneFlag = false;
        GuideScriptTest::TearDown();
    }
    CPlayer* m_pPlayer = nullptr;
};

// Which page lists the refreshers hand over: every list starts at 77 and a
// handed list (no equipment: all 0) replaces it.
TEST_F(PromptScriptTest, EquipmentMarksGoToTheirPagesByTheOpenFunctions)
{
    CGeneral* g = new CGeneral();
    json_error_t error;
    json_t* root = json_loads("{\"index\":4,\"level\":10,\"state\":1}", 0, &error);
    ASSERT_NE(nullptr, root);
    // State 1 is what makes this general the current fighting one once the player has it. The
    // assertion on GetCurrentFightGeneral below depends on it.
    ASSERT_EQ(1, g->GeneralJsonDecode(root, m_pPlayer));
    json_decref(root);

    // The order fixes how the expected strings are read: the first group of six characters is the
    // info page, the last the officer skill page.
    CEquipMarks* pages[] = {m_pInterface->GetSimpleInfoPage(),
                            m_pInterface->GetFreshRoleAttributePage(),
                            m_pInterface->GetEquipUpgradePage(),
                            m_pInterface->GetStrengthenEquipPage(),
                            m_pInterface->GetInlayPage(),
                            m_pInterface->GetMilitaryOfficerEquipmentPage(),
                            m_pInterface->GetMilitaryOfficerAwakenPage(),
                            m_pInterface->GetMilitaryOfficerSkillPage()};
    // The six lists of a page as a string of 'x' (handed) and '.' (kept).
    const auto handed = [&](CEquipMarks* p) {
        // The first three positions are the player's own lists for upgrade, strengthening and
        // inlay. The last three are the same lists for the general.
        int* lists[] = {p->m_nUpEquip,        p->m_nStrengthEquip,        p->m_nInlay,
                        p->m_nGeneralUpEquip, p->m_nGeneralStrengthEquip, p->m_nGeneralInlay};
        std::string out;
        for (int* l : lists) {
            // Looking at the first entry is enough, because a handed list replaces the whole array
            // and holds 0 where 77 was.
            out += l[0] == 77 ? '.' : 'x';
            // Reading also resets: the list goes back to 77, so each row sees only what its own
            // call handed over.
            std::fill(l, l + CEquipMarks::kPositions, 77);
        }
        return out;
    };
    const auto all = [&] {
        std::string out;
        for (CEquipMarks* p : pages) {
            out += handed(p) + ' ';
        }
        return out;
    };
    // The result is dropped. This first call is there to fill every list with 77 before the first
    // row.
    all();
    bool bGeneral = false;
    // Taking "upgrade with the general" as an example, "x..x.." means that a page got the player's
    // upgrade list and the general's. The second page, the role sheet, gets only the player's, the
    // sixth likewise, and the last two get only the general's, "...x..". `call` is a bit mask: 1
    // and 2 choose one refresher each and 3 runs both.
    struct Case {
        const char* what;
        int up, strengthen, mosaic, generals;
        bool general;
        int call;          // 1 RefrishEquipHint, 2 RefrishStone, 3 both
        const char* want;  // pages in the order above
    } cases[] = {
        {"nothing open", 0, 0, 0, 1, false, 3,
         "...... ...... ...... ...... ...... ...... ...... ...... "},
        {"strengthening only", 0, 1, 0, 0, false, 1,
         ".x.... .x.... .x.... .x.... .x.... ...... ...... ...... "},
        {"upgrade and strengthening, no general", 1, 1, 0, 1, false, 1,
         "xx.... xx.... xx.... xx.... xx.... ...... ...... ...... "},
        {"upgrade with the general", 1, 0, 0, 1, true, 1,
         "x..x.. x..... x..x.. x..x.. x..x.. x..... ...x.. ...x.. "},
        {"both with the general", 1, 1, 0, 1, true, 1,
         "xx.xx. xx.... xx.xx. xx.xx. xx.xx. xx.... ...xx. ...xx. "},
        {"inlay closed", 1, 1, 0, 1, true, 2,
         "...... ...... ...... ...... ...... ...... ...... ...... "},
        {"inlay without generals", 0, 0, 1, 0, true, 2,
         "..x... ..x... ..x... ..x... ..x... ...... ...... ...... "},
        {"inlay with the general", 0, 0, 1, 1, true, 2,
         "..x..x ..x... ..x..x ..x..x ..x..x ..x... .....x .....x "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pPlayer->SaveVarInt("UPGRADE_OPEN", c.up);
        m_pPlayer->SaveVarInt("STRENGTHENING_OPEN", c.strengthen);
        m_pPlayer->SaveVarInt("MOSAIC_OPEN", c.mosaic);
        m_pPlayer->SaveVarInt("mainbar_hicon_10", c.generals);
        // The general is added once and stays for the rows after it, so the rows without one have
        // to come first. In "inlay without generals" the general is present but mainbar_hicon_10
        // is 0, and no general list is handed over.
        if (c.general && !bGeneral) {
            m_pPlayer->AddGeneral(g);
            bGeneral = true;
        }
        ASSERT_EQ(c.general, m_pPlayer->GetCurrentFightGeneral() != nullptr);
        if (c.call & 1) {
            RefrishEquipHint();
        }
        if (c.call & 2) {
            RefrishStone();
        }
        EXPECT_EQ(c.want, all());
    }
    // Still this test's to delete if no row has passed the general to the player.
    if (!bGeneral) {
        delete g;
    }
}

// Task rows of this test's own; the sample task table comes back afterwards.
class MissionScriptTest : public PromptScriptTest {
protected:
    void SetUp() override
    {
        PromptScriptTest::SetUp();
        // The rows are picked for the reward test. 9001 pays money and experience, and 9002 pays
        // nothing. 9003 and 9004 are alike except for TSUBMONEY and TSUBGOLD, which are 1 in the
        // first and 0 in the second.
        static const char kTasks[] =
            "tasks\n"
            "ID,TAYMONEY,TPAYEXP,TASKTYPENUM,TSUBEXP,TSUBMONEY,TSUBGOLD\n"
            "9001,120,300,0,0,0,0\n"
            "9002,0,0,0,0,0,0\n"
            "9003,5,6,2,1,1,1\n"
            "9004,5,6,2,1,0,0\n";
        static const char kAddon[] =
            "hunter task add-ons\n"
            "star,star,gold\n"
            "3,5000,250\n";
        zConfigDB* db = zConfigDB::GetInstance();
        // The size leaves out the zero byte that closes the literal, so the table text ends with
        // its last line break.
        db->loadtableFromMemory("task", kTasks, sizeof(kTasks) - 1);
        db->loadtableFromMemory("huntertaskaddon", kAddon, sizeof(kAddon) - 1);
        // The level is part of the bounty reward: the expected 3,000, 3,240 and 12 hold for level
        // 10.
        m_pPlayer->SetLevel(10);
    }
    void TearDown() override
    {
        zConfigDB::GetInstance()->loadtable("task", "data/task.csv");
        // A reward that is still shown would block the next SetRenderMission, so an empty record
        // is put back.
        m_pManager->m_mission = GameManager::MissionReward{};
        PromptScriptTest::TearDown();
    }
};

TEST_F(MissionScriptTest, MissionRewardFromTheTaskRowOrTheBountyTask)
{
    taskItem bounty;
    bounty.id = 9003;
    bounty.star = 3;
    m_pPlayer->AddDailyTask(bounty);
    bounty.id = 9004;
    m_pPlayer->AddDailyTask(bounty);
    // With true, or with no second argument, the reward comes from the task row; with false, from
    // the player's bounty task. 9004 gives no money and no gold because its TSUBMONEY and TSUBGOLD
    // are 0, while the experience equals that of 9003. 9001 with false shows nothing, since the
    // player has no such bounty task.
    struct Case {
        const char* call;
        bool shown;
        int money, exp, gold;
    } cases[] = {
        {"SetRenderMission(9001, true)", true, 120, 300, 0},
        {"SetRenderMission(9002, true)", false, 0, 0, 0},
        {"SetRenderMission(9001)", true, 120, 300, 0},
        // k = 2 x 5,000 / 10,000 = 1 at level 10.
        {"SetRenderMission(9003, false)", true, 3000, 3240, 12},
        {"SetRenderMission(9004, false)", true, 0, 3240, 0},
        {"SetRenderMission(9001, false)", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Each row needs an empty record, because a call made while a reward is shown changes
        // nothing.
        m_pManager->m_mission = GameManager::MissionReward{};
        Lua(std::string("GameManager:GetInstance():") + c.call);
        const GameManager::MissionReward& m = m_pManager->m_mission;
        EXPECT_EQ(c.shown, m.bShown);
        EXPECT_EQ(c.money, m.nMoney);
        EXPECT_EQ(c.exp, m.nExp);
        EXPECT_EQ(c.gold, m.nGold);
    }
    // While one is shown another changes nothing.
    Lua("GameManager:GetInstance():SetRenderMission(9001, true)");
    Lua("GameManager:GetInstance():SetRenderMission(9003, false)");
    EXPECT_EQ(120, m_pManager->m_mission.nMoney);
}

TEST_F(GuideScriptTest, SpecialNoticeInSecondsOrMillisecondsAndFullScreenEffectsFromScripts)
{
    GameManager::SpecialSceneNotice& n = m_pManager->m_specialNotice;
    // Starts a notice and counts the 16 ms frames until its time has run out. The limit of 1,000
    // keeps a notice that never ends from hanging the test.
    const auto frames = [&](const char* call) {
        Lua(call);
        int count = 0;
        while (n.nLeft > 0 && count < 1000) {
            m_pManager->RenderSpecialSceneNotice(16);
            ++count;
        }
        return count;
    };
    // The global takes its duration in seconds, 3, and the member takes milliseconds, 3000. Both
    // must last equally long: 3,000 / 16 = 187.5, so the 188th frame is the one that ends them.
    const int seconds = frames("SpecialSceneIconNotify(100, 200, 11, 3, 1.0, 0.7)");
    EXPECT_FLOAT_EQ(100.0f, n.fX);
    EXPECT_FLOAT_EQ(200.0f, n.fY);
    EXPECT_EQ(11u, n.anim.dwAnimID);
    EXPECT_FLOAT_EQ(0.7f, n.fScale2);
    const int millis = frames("GameManager:GetInstance():PlaySpecialSceneAnimNotice(100, 200, 11, 3000, 1.0, 0.7)");
    EXPECT_EQ(188, seconds) << "3,000 ms in 16 ms frames";
    EXPECT_EQ(seconds, millis);

    // The list may already hold effects, so the checks count from this size and use it as the
    // index of the first new entry.
    const size_t before = m_pManager->m_vFullScreenPlist.size();
    Lua("FullScreenPlayPlistFile('particles_effect/none.plist', 1, 0.5, 0.5)");
    EXPECT_EQ(before, m_pManager->m_vFullScreenPlist.size()) << "a file that gives no particles";
    // Without a fifth argument the delay is 0. The next call passes 300 and must leave that value
    // in its own entry.
    Lua("FullScreenPlayPlistFile('particles_effect/fasan.plist', 2, 0.25, 0.5)");
    Lua("FullScreenPlayPlistFile('particles_effect/fasan.plist', 2, 0.25, 0.5, 300)");
    ASSERT_EQ(before + 2, m_pManager->m_vFullScreenPlist.size());
    EXPECT_EQ(0u, m_pManager->m_vFullScreenPlist[before].dwDelay);
    EXPECT_EQ(300u, m_pManager->m_vFullScreenPlist[before + 1].dwDelay);
    // Releases the two effects started above, so that none stays in the manager's list for a later
    // test.
    m_pManager->ReleaseOverlayEffects();

    Lua("FullScreenPlayerIcon(5, 2, 0.5, 100, 50, 200, 400, 600)");
    const GameManager::FullIcon& icon = m_pManager->m_fullIcon;
    EXPECT_TRUE(icon.bShown);
    EXPECT_EQ(2, icon.nIcon);
    // The position is given as a share of the screen: 0.5 stands for half the design height.
    EXPECT_FLOAT_EQ(0.5f * static_cast<float>(vx::graphics::GetDesignHeight()), icon.fY);
    EXPECT_EQ(600, icon.t[2]);
    m_pManager->m_fullIcon = GameManager::FullIcon{};
}

TEST_F(PromptScriptTest, WeaponCrystalCountsInAnySocketIncludingTheWeaponsOwn)
{
    Lua("calls = tostring(CheckHaveJiShi())");
    EXPECT_EQ("false", Calls()) << "no weapon";
    // The weapon is first added to the player's goods and then equipped at position 1, where the
    // check looks for it. Until then the script function answers false.
    CGoods* weapon = new CGoods();
    ASSERT_TRUE(weapon->json_decode("{\"origname\":\"sword_01\",\"uuid\":\"w-1\",\"propertyarray\":[]}"));
    m_pPlayer->AddGoods(weapon, false);
    m_pPlayer->SetGoodsInEquip(1, weapon);
    ASSERT_EQ(weapon, m_pPlayer->GetGoodsByPosInEquip(1));
    // The indexes are looked up by name and must not be 0, because 0 is what the loop below writes
    // for an empty socket.
    const int crystal = GetGoodsTable()->cellToInt32("huoyanjingshi_1", "index");
    const int gem = GetGoodsTable()->cellToInt32("gem_red_1", "index");
    ASSERT_NE(0, crystal);
    ASSERT_NE(0, gem);
    // Socket 230 is the weapon's own and 231 to 238 are the gem sockets, so the rows try both ends
    // of the range. Ordinary gems in all nine do not count, and an index without a table row is
    // treated as no crystal.
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> sockets;
        const char* result;
    } cases[] = {
        {"empty sockets", {}, "false"},
        {"a crystal only in the weapon's own socket", {{230, crystal}}, "true"},
        {"a crystal in the last gem socket", {{231, gem}, {238, crystal}}, "true"},
        {"an ordinary gem in every socket",
         {{230, gem}, {231, gem}, {232, gem}, {233, gem}, {234, gem}, {235, gem}, {236, gem}, {237, gem}, {238, gem}},
         "false"},
        {"an index no row has", {{231, 987654}}, "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same weapon serves every row, so all nine sockets are emptied before this row's
        // stones go in.
        for (int s = 230; s <= 238; ++s) weapon->setEGP(s, 0);
        for (const auto& s : c.sockets) weapon->setEGP(s.first, static_cast<uint32_t>(s.second));
        Lua("calls = tostring(CheckHaveJiShi())");
        EXPECT_EQ(c.result, Calls());
    }
}

TEST_F(PromptScriptTest, LentSkillsByOccupationAndTheirReturn)
{
    // The maps go from slot to skill. The lent skills depend on the occupation, and true adds one
    // more in slot 5: 200 for occupation 1, 202 for occupation 2. After the return only slot 0
    // keeps its entry.
    struct Case {
        uint32_t occ;
        const char* call;
        std::map<int, int> slots;
        std::map<int, int> afterReturn;
    } cases[] = {
        {1, "GetMoreSkill(true)", {{0, 100}, {1, 1}, {2, 2}, {3, 4}, {4, 9}, {5, 200}}, {{0, 100}}},
        {1, "GetMoreSkill(false)", {{0, 100}, {1, 1}, {2, 2}, {3, 4}, {4, 9}}, {{0, 100}}},
        {2, "GetMoreSkill(true)", {{0, 20}, {1, 23}, {2, 26}, {3, 24}, {4, 27}, {5, 202}}, {{0, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        m_pPlayer->GetPlayerProperty().occ = c.occ;
        // The manager's note of lent slots is emptied for each row, so the skills of one
        // occupation do not carry over to the next.
        m_pManager->m_mapDemoSlots.clear();
        Lua(c.call);
        EXPECT_TRUE(m_pManager->GetBeginSceneFlag());
        EXPECT_EQ(c.slots, m_pPlayer->GetSkillPosMap());
        // Equal sizes mean that each slot brought a skill of its own. The line below then asks for
        // level 1 for each of them.
        EXPECT_EQ(c.slots.size(), m_pPlayer->GetSkillMap().size());
        for (const auto& s : c.slots) EXPECT_EQ(1, m_pPlayer->GetSkillMap().at(s.second));
        // Returning empties the skill map entirely, although slot 0 still names a skill in the
        // position map.
        Lua("ReMoveSkill()");
        EXPECT_FALSE(m_pManager->GetBeginSceneFlag());
        EXPECT_EQ(c.afterReturn, m_pPlayer->GetSkillPosMap());
        EXPECT_TRUE(m_pPlayer->GetSkillMap().empty());
    }
}

TEST_F(PromptScriptTest, SkillNoticesAndTheMasterTestPreload)
{
    CMasterTestPage* pTest = m_pInterface->GetMasterTestPage();
    EXPECT_EQ(nullptr, pTest->GetSkillByIndex(6)) << "the page holds six";
    auto* noting = new PreloadNotingPlayer();
    // The old player is deleted before the noting one takes its place. m_pPlayer is stale from
    // here on, so the test goes on with `noting`.
    m_pManager->DeleteMainPlayer();
    m_pManager->SetMainPlayer(noting);
    // Slots 0, 4 and 5 are filled, which covers the first and the last index. The slots left alone
    // must add nothing to the list, as exactly three requests are expected.
    pTest->GetSkillByIndex(0)->nSkillID = 1;
    pTest->GetSkillByIndex(4)->nSkillID = 2;
    pTest->GetSkillByIndex(5)->nSkillID = 3;
    Lua("PreSkillInMasterTest()");
    // -1 marks an empty slot. The page outlives this test, so the three IDs are taken out again.
    pTest->GetSkillByIndex(0)->nSkillID = pTest->GetSkillByIndex(4)->nSkillID = -1;
    pTest->GetSkillByIndex(5)->nSkillID = -1;
    EXPECT_EQ((std::vector<int>{1, 2, 3}), noting->m_vLoaded) << "slot 5 reaches the preload";

    CMainScenePage* pHud = m_pInterface->GetMainScenePage();
    Lua("NoticeUseNewSkill(42, 3)");
    EXPECT_EQ(42u, pHud->m_nNewSkill);
    EXPECT_EQ(3u, pHud->m_nNewSkillSlot);

    // Neither page shown: nothing; the HUD: notice 10159 and the remembered button's highlight.
    SetString(10159, "Skill raised");
    const size_t before = m_pInterface->GetPromptPage()->m_listPrompt.size();
    pHud->m_nRememberedSkillButton = 2;
    // The remembered button is already 2 but no page is shown, so neither a prompt nor a highlight
    // may appear.
    Lua("FreshSkillUpgradePageSkill()");
    EXPECT_EQ(before, m_pInterface->GetPromptPage()->m_listPrompt.size());
    EXPECT_FALSE(pHud->m_bSkillHighlight[2]);
    pHud->ShowWindow(true);
    Lua("FreshSkillUpgradePageSkill()");
    EXPECT_EQ(before + 1, m_pInterface->GetPromptPage()->m_listPrompt.size());
    EXPECT_TRUE(pHud->m_bSkillHighlight[2]);
    CRoleSkillPage* pSkills = m_pInterface->GetRoleSkillPage();
    // Now the skill page and the HUD are both shown. The prompt count must stay where it was, so
    // the skill page is served instead of the HUD.
    pSkills->ShowWindow(true);
    Lua("FreshSkillUpgradePageSkill()");
    EXPECT_EQ(before + 1, m_pInterface->GetPromptPage()->m_listPrompt.size());
    // These two fields sit in the HUD page, which no TearDown here resets.
    pHud->m_nRememberedSkillButton = -1;
    pHud->m_bSkillHighlight[2] = false;
}

}  // namespace

namespace {

TEST_F(GuideScriptTest, PageEffectsOneToThreeStartFromTheNextFrame)
{
    CEffectPage* pPage = m_pInterface->GetEffectPage();
    pPage->Open();
    // The order matters: 0 and 4 are tried while no effect is running. After 1, 2 or 3 the check
    // that nothing runs could no longer hold.
    for (unsigned int n : {0u, 4u, 1u, 2u, 3u}) {
        SCOPED_TRACE(n);
        Lua("StartPageEffect(" + std::to_string(n) + ")");
        // The script call only asks for the effect. The page starts it in the following frame, so
        // one frame has to pass before the check.
        Tick(16);
        if (n >= 1 && n <= 3) {
            EXPECT_TRUE(pPage->IsEffectRunning(n));
        } else {
            // Types 0 and 4 (asked first) start nothing.
            for (unsigned int e = 1; e <= 3; ++e) EXPECT_FALSE(pPage->IsEffectRunning(e));
        }
    }
    pPage->Close();
}

}  // namespace
