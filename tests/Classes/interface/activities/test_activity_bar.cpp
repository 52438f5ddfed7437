// The town's activity bar as the player meets it: icons laid out in the bar's
// rows and in groups anchored to other pages' controls, drawn into the
// headless frame, touched through the UI manager's input, checked by its own
// Lua script on the pinned game clock, and the script operations on icons.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "GameTestSupport.h"
#include "LuaEval.h"
#include "PageTap.h"
#include "VeilPaths.h"
#include "LuaInterface/ToLuaScript.h"
#include "game/GameManager.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/activities/TaskPage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "interface/framework/Interface.h"
#include "scene/GameObject.h"
#include "scene/Player.h"
#include "vxTime.h"
#include "vxUI/vxUIManager.h"

namespace {

const std::string kActivityBarFixture = VEIL_SOURCE_DIR + "/tests/fixtures/LuaActivityPage/activitybar.lua";

class ActivityBarTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        LoadSampleDataOnce();
        setenv("TZ", "UTC", 1);
        tzset();
        m_main = new CPlayer();
        m_main->SetName("Aster");
        m_main->SetLevel(20);
        m_pManager->SetMainPlayer(m_main);
        for (int i = 0; i < CInterface::kSlotCount; ++i) {
            if (vx::ui::Dialog* page = m_pInterface->GetPage(i)) page->ShowWindow(false);
        }
        m_pManager->SetGameState(E_MAINLOOP);
        vx::ui::Manager::GetInstance()->EndPopup();
        m_bar = m_pInterface->GetLuaActivityPage();
        ASSERT_TRUE(m_bar->IsVisible()) << "the town shows the bar";
        ASSERT_FALSE(m_pInterface->IsNotOnlyMainLoopPageOpen());
        UseScript(kActivityBarFixture);
        // The fixture's size, not the one the shipped script gave this screen.
        m_bar->SetFunctionIconWidHid(60, 10);
        m_bar->sizeLoaded = true;
        m_bar->GetRect(&m_rcLayout);
    }
    void TearDown() override
    {
        m_bar->SetRect(&m_rcLayout);
        m_pManager->SetGuideState(false);
        UseScript("interface/luaactivitypage_lua.lua");
        GameTest::TearDown();
        // The main player is parked for reuse: no later test meets it.
        CleanObjGarbage(true);
    }

    // A fresh bar run by the script file: no icons, no touch, no check yet.
    void UseScript(const std::string& path)
    {
        m_bar->bar.clear();
        m_bar->groups.clear();
        m_bar->hiddenId = 0;
        m_bar->guideId = 0;
        m_bar->tapPending = m_bar->fingerDown = m_bar->touchStarted = false;
        m_bar->lastCheck = 0;
        delete m_bar->script;
        m_bar->script = new CToLuaScript(true);
        m_bar->script->ExecuteScriptFile(path.c_str());
    }
    std::string Lua(const std::string& expr) { return EvalLua(m_bar->script->GetLuaState(), expr); }

    // Icons 3 and 7 in the first row, 5 in the second, all shown.
    void ThreeIcons()
    {
        m_bar->PushBackActivityInfo(3, 3, 5, 0, 0, "OnTouchPray");
        m_bar->PushBackActivityInfo(5, 3, 6, 0, 0, "OnTouchBounty", 1);
        m_bar->PushBackActivityInfo(7, 3, 4, 0, 0, "OnTouchGift");
        for (unsigned int id : {3u, 5u, 7u}) m_bar->SetShowOut(id, true);
    }
    // A tap at the design point through the UI manager's input, one frame each.
    void TapAt(float x, float y)
    {
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    }
    // A tap at the centre of the icon's square.
    void TapIcon(unsigned int id)
    {
        const RECTF rc = m_bar->GetActivityControlRectf(id);
        TapAt((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
    static std::string RectText(const RECTF& rc)
    {
        return std::to_string(static_cast<int>(rc.left)) + "," + std::to_string(static_cast<int>(rc.top)) + "-" +
               std::to_string(static_cast<int>(rc.right)) + "," + std::to_string(static_cast<int>(rc.bottom));
    }

    CPlayer* m_main = nullptr;
    CLuaActivityPage* m_bar = nullptr;
    RECTF m_rcLayout{0, 0, 0, 0};
};

TEST_F(ActivityBarTest, RowsRunLeftFromTheCornerAndAHiddenIconKeepsItsSlotForTheFlight)
{
    // A bar whose right is 960 and bottom 640.
    const RECTF rcBar{540, 960, 500, 640};
    m_bar->SetRect(&rcBar);
    ThreeIcons();
    m_bar->PushBackActivityInfo(1, 3, 4, 0, 0, "OnTouchGift");  // not shown
    EXPECT_EQ("890,580-950,640", RectText(m_bar->GetActivityControlRectf(7)));
    EXPECT_EQ("820,580-880,640", RectText(m_bar->GetActivityControlRectf(3)));
    EXPECT_EQ("890,510-950,570", RectText(m_bar->GetActivityControlRectf(5)));
    EXPECT_EQ("750,580-810,640", RectText(m_bar->GetActivityControlRectf(1))) << "the next free slot of its row";
    EXPECT_EQ("0,0-0,0", RectText(m_bar->GetActivityControlRectf(99)));
    RECTF out{1, 2, 3, 4};
    EXPECT_FALSE(m_bar->GetActivityControlRectf(99, out));
    EXPECT_EQ("1,3-2,4", RectText(out)) << "left unchanged";

    Tick(16);
    // The lower part of the first row (the town's top strip lies over its upper part).
    const Rgba green = ReadDesignRect(905, 582, 935, 592)[0];  // icon 7 of set 3
    const Rgba yellow = ReadDesignRect(835, 582, 865, 592)[0];  // icon 3
    EXPECT_TRUE(m_bar->BinActivityControl(POINTF{890, 580})) << "edges belong to the icon";
    EXPECT_TRUE(m_bar->BinActivityControl(POINTF{950, 640}));
    EXPECT_FALSE(m_bar->BinActivityControl(POINTF{885, 600})) << "the gap between icons";

    m_bar->SetNotShwoActivityId(7);
    Tick(16);
    const Rgba moved = ReadDesignRect(905, 582, 935, 592)[0];
    EXPECT_NEAR(yellow.r, moved.r, 6);
    EXPECT_NEAR(yellow.g, moved.g, 6);
    EXPECT_NEAR(yellow.b, moved.b, 6);
    EXPECT_GT(std::abs(int(green.r) - int(moved.r)) + std::abs(int(green.b) - int(moved.b)), 60);
    EXPECT_TRUE(m_bar->BinActivityControl(POINTF{900, 600})) << "icon 3 is drawn there now";
    EXPECT_FALSE(m_bar->BinActivityControl(POINTF{830, 600}));
    EXPECT_EQ("820,580-880,640", RectText(m_bar->GetActivityControlRectf(3))) << "rectangles keep the hidden slot";
    EXPECT_EQ("890,580-950,640", RectText(m_bar->GetActivityControlRectf(7)));

    m_bar->ShowWindow(false);
    EXPECT_FALSE(m_bar->BinActivityControl(POINTF{900, 600}));
    m_bar->ShowWindow(true);
}

TEST_F(ActivityBarTest, GroupsRunAlongTheirAnchorControlByCorner)
{
    vx::ui::Dialog* info = m_pInterface->GetSimpleInfoPage();
    ASSERT_NE(nullptr, info);
    RECTF rc;
    info->GetControl(1002)->GetRect(&rc);
    RECTF rcBar;
    m_bar->GetRect(&rcBar);
    struct Case {
        int corner;
        float x1, y1;  // the lower id's slot
        float x2, y2;  // the higher id's slot
    };
    const float step = 70.0f;
    const Case cases[] = {
        {0, rc.left - 2 * step, rc.top, rc.left - step, rc.top},
        {1, rc.right + 10, rc.top, rc.right + 10 + step, rc.top},
        {2, rc.left, rc.bottom + 10 + step, rc.left, rc.bottom + 10},
        {3, rc.left, rc.top - step, rc.left, rc.top - 2 * step},
        // Any other corner runs as 0 from the control's place relative to the bar.
        {7, rc.left - rcBar.left - 2 * step, rc.top - rcBar.top, rc.left - rcBar.left - step, rc.top - rcBar.top},
        {-2, rc.left - rcBar.left - 2 * step, rc.top - rcBar.top, rc.left - rcBar.left - step, rc.top - rcBar.top},
    };
    for (const Case& c : cases) {
        UseScript(kActivityBarFixture);
        // The fixture's size, not the one the shipped script gave this screen.
        m_bar->SetFunctionIconWidHid(60, 10);
        m_bar->sizeLoaded = true;
        for (unsigned int id : {20u, 21u}) {
            m_bar->PushBackActivityInfo2(id, 3, 4, 0, 0, "OnTouchGift", "", "simpleinfopage.xml", 1002, c.corner);
            m_bar->SetShowOut(id, true);
        }
        ASSERT_EQ(1u, m_bar->groups.size()) << c.corner;
        EXPECT_EQ("simpleinfopage.xml:1002:" + std::to_string(c.corner), m_bar->groups.begin()->first);
        RECTF a = m_bar->GetActivityControlRectf(20), b = m_bar->GetActivityControlRectf(21);
        EXPECT_EQ(RectText(RECTF{c.x1, c.x1 + 60, c.y1, c.y1 + 60}), RectText(a)) << "corner " << c.corner;
        EXPECT_EQ(RectText(RECTF{c.x2, c.x2 + 60, c.y2, c.y2 + 60}), RectText(b)) << "corner " << c.corner;
    }

    // No such dialog or control: nothing. An empty dialog name: the bar's first row.
    m_bar->PushBackActivityInfo2(30, 3, 4, 0, 0, "OnTouchGift", "", "nosuchpage.xml", 1002, 1);
    m_bar->PushBackActivityInfo2(31, 3, 4, 0, 0, "OnTouchGift", "", "simpleinfopage.xml", 987654, 1);
    EXPECT_EQ(1u, m_bar->groups.size());
    m_bar->PushBackActivityInfo2(32, 3, 4, 0, 0, "OnTouchGift", "", "", 1002, 3);
    ASSERT_EQ(1u, m_bar->bar.count(32));
    EXPECT_EQ(0, m_bar->bar[32].row);
    m_bar->SetShowOut(32, true);
    EXPECT_EQ(RectText(RECTF{rcBar.right - 70, rcBar.right - 10, rcBar.bottom - 60, rcBar.bottom}),
              RectText(m_bar->GetActivityControlRectf(32)));

    // The same id in the bar and a group: showing it again shows the group's icon.
    m_bar->PushBackActivityInfo2(32, 3, 4, 0, 0, "OnTouchGift", "", "simpleinfopage.xml", 1002, 1);
    tagactivityinfo& grouped = m_bar->groups.rbegin()->second.icons.at(32);
    EXPECT_FALSE(grouped.showOut);
    m_bar->SetShowOut(32, true);
    EXPECT_TRUE(grouped.showOut);
}

TEST_F(ActivityBarTest, AddingAnIdTwiceKeepsTheFirstIcon)
{
    m_bar->PushBackActivityInfo(3, 3, 5, 11, 12, "OnTouchPray", 0, "first");
    m_bar->PushBackActivityInfo(3, 9, 9, 0, 0, "OnTouchGift", 1, "second");
    m_bar->PushBackActivityInfo(0, 3, 5, 0, 0, "OnTouchGift");
    ASSERT_EQ(1u, m_bar->bar.size());
    const tagactivityinfo& icon = m_bar->bar.at(3);
    EXPECT_EQ("OnTouchPray", icon.luaFunction);
    EXPECT_EQ("first", icon.note);
    EXPECT_EQ(3u, icon.imageSetId);
    EXPECT_EQ(0, icon.row);
    EXPECT_FALSE(icon.showOut) << "added hidden";
    EXPECT_TRUE(icon.showAnim) << "and blinking";
    EXPECT_EQ(45u, icon.blinkAnim.dwAnimID);
    EXPECT_EQ(vx::time::GetCurTime(), icon.blinkAnim.dwCurTime);
    m_bar->FreshActivityIcon(3, 3, 6, 21, 22);
    EXPECT_EQ(6u, icon.iconId);
    EXPECT_EQ(22u, icon.valueB);
    EXPECT_EQ("OnTouchPray", icon.luaFunction);
    EXPECT_TRUE(m_bar->GetBeTouch(99)) << "an unknown id counts as touched";
}

TEST_F(ActivityBarTest, ATapRunsTheIconsFunctionAndStopsItsBlink)
{
    ThreeIcons();
    Tick(16);
    TapIcon(7);
    EXPECT_EQ("gift;", Lua("touched"));
    EXPECT_TRUE(m_bar->GetBeTouch(7));
    EXPECT_FALSE(m_bar->GetBeTouch(3));
    EXPECT_FALSE(m_bar->tapPending);
    m_bar->SetShowAnim(7, true, 4);
    EXPECT_FALSE(m_bar->GetBeTouch(7)) << "blinking again";
    EXPECT_EQ(4, m_bar->bar.at(7).count);

    // A tap on no icon stays pending until the next touch; nothing runs.
    TapAt(700, 300);
    EXPECT_TRUE(m_bar->tapPending);
    EXPECT_EQ("gift;", Lua("touched"));

    // A guide on icon 5 holds back taps on icon 7; a tap on 5 runs it and ends the guide.
    ASSERT_TRUE(m_bar->OpenGuideNow(5, 30001, false, false));
    EXPECT_EQ(5u, m_bar->guideId);
    EXPECT_TRUE(m_pManager->GetGuideState());
    TapIcon(7);
    EXPECT_EQ("gift;", Lua("touched"));
    EXPECT_TRUE(m_bar->tapPending) << "the tap waits";
    TapIcon(5);
    EXPECT_EQ("gift;bounty;", Lua("touched"));
    EXPECT_EQ(0u, m_bar->guideId);
    EXPECT_FALSE(m_bar->OpenGuideNow(99, 1, true, true));
    EXPECT_EQ(0u, m_bar->guideId);
}

TEST_F(ActivityBarTest, NoTapIsTakenWhileAnotherPageIsOpen)
{
    ThreeIcons();
    vx::ui::Dialog* other = m_pInterface->GetTaskPage();
    other->ShowWindow(true);
    ASSERT_TRUE(m_pInterface->IsNotOnlyMainLoopPageOpen());
    const RECTF rc = m_bar->GetActivityControlRectf(7);
    PressAt(rc.left + 30, rc.top + 30);
    Tick(16);
    other->ShowWindow(false);  // closes while the finger is down
    ReleaseAt(rc.left + 30, rc.top + 30);
    Tick(16);
    Tick(16);
    EXPECT_EQ("", Lua("touched"));
    EXPECT_FALSE(m_bar->GetBeTouch(7));
}

TEST_F(ActivityBarTest, OnlyFunctionsOfTheBarsScriptRun)
{
    // A built-in function and a global that is no function are never called.
    vx::ui::Dialog* gifts = m_pInterface->GetPage(140);
    ASSERT_NE(nullptr, gifts);
    struct Case {
        const char* function;
        const char* touched;
    };
    const Case cases[] = {{"CloseLiBaoPage", ""}, {"NotAFunction", ""}, {"NoSuchFunction", ""}, {"OnTouchPray", "pray;"}};
    unsigned int id = 40;
    for (const Case& c : cases) {
        gifts->ShowWindow(true);
        Lua("(function() touched = '' end)()");
        m_bar->PushBackActivityInfo(id, 3, 4, 0, 0, c.function);
        m_bar->SetShowOut(id, true);
        const std::string log = CaptureConsole([&] { m_bar->TouchActivityByID(id); });
        EXPECT_EQ(c.touched, Lua("touched")) << c.function;
        EXPECT_TRUE(gifts->IsVisible()) << c.function;
        EXPECT_EQ(std::string::npos, log.find("[FunctionName:")) << c.function << ": " << log;
        EXPECT_TRUE(m_bar->GetBeTouch(id)) << "the blink stops also when nothing ran";
        ++id;
    }
    gifts->ShowWindow(false);
    // A hidden or not shown icon runs nothing either.
    m_bar->PushBackActivityInfo(50, 3, 4, 0, 0, "OnTouchBounty");
    m_bar->TouchActivityByID(50);
    m_bar->SetShowOut(50, true);
    m_bar->SetNotShwoActivityId(50);
    m_bar->TouchActivityByID(50);
    EXPECT_EQ("pray;", Lua("touched"));
}

TEST_F(ActivityBarTest, ActivityChecksRunEveryTenSecondsWhileDrawnAndAtOnceOnRequest)
{
    Tick(16);
    EXPECT_EQ("1", Lua("checks")) << "the first drawn frame checks";
    Tick(9000);
    Tick(999);
    EXPECT_EQ("1", Lua("checks")) << "9,999 ms later";
    Tick(1);
    EXPECT_EQ("2", Lua("checks")) << "10,000 ms later";
    m_bar->DetectLuaActivityPage();
    EXPECT_EQ("3", Lua("checks"));
    Tick(9999);
    EXPECT_EQ("3", Lua("checks")) << "a request restarts the period";
    m_bar->Close();
    EXPECT_TRUE(m_bar->IsVisible()) << "closing only asks for a check";
    Tick(16);
    EXPECT_EQ("4", Lua("checks"));
    m_bar->SetNotShwoActivityId(0);
    EXPECT_EQ("5", Lua("checks"));

    // Hidden, or outside the town: no checks.
    m_bar->ShowWindow(false);
    Tick(20000);
    m_bar->ShowWindow(true);
    m_pManager->m_eGameState = E_SELECTROLE;
    Tick(20000);
    EXPECT_EQ("5", Lua("checks"));
    m_pManager->m_eGameState = E_MAINLOOP;
    Tick(16);
    EXPECT_EQ("6", Lua("checks"));
}

TEST_F(ActivityBarTest, StartAndDestroyReachTheScriptWithTheBar)
{
    CLuaActivityPage page;
    delete page.script;
    page.script = new CToLuaScript(true);
    page.script->ExecuteScriptFile(kActivityBarFixture.c_str());
    page.Create("luaactivitypage.xml", "");
    EXPECT_EQ("1", EvalLua(page.script->GetLuaState(), "starts"));
    EXPECT_EQ("0", EvalLua(page.script->GetLuaState(), "destroys"));
    page.vx::ui::Dialog::Destroy();  // the layout's controls, as the UI manager frees a page's
    // Without a script file the bar works and stays empty.
    UseScript("interface/nosuchbar.lua");
    ThreeIcons();
    Tick(16);
    m_bar->TouchActivityByID(7);
    EXPECT_TRUE(m_bar->GetBeTouch(7));
}

TEST_F(ActivityBarTest, ExclamationMarksFollowThePrayerVariablesAndTheServerTime)
{
    m_bar->PushBackActivityInfo(3, 3, 5, 0, 0, "OnTouchPray");
    tagactivityinfo& icon = m_bar->bar.at(3);
    const int64_t now = m_pManager->GetServiceTimeUN();
    struct Case {
        int used;
        int64_t next;
        uint32_t state;
    };
    const Case cases[] = {
        {10, now - 5, 0},   // ten free prayers used: no mark
        {3, now + 60, 2},   // the next free prayer is still to come
        {3, now, 1},        // it has come
        {9, now - 1, 1},
    };
    for (const Case& c : cases) {
        icon.tipState = 5;
        m_main->SaveVarInt("DW_FREE_MONEY_PRAY_NUM", c.used);
        m_main->SaveVarInt("DW_FREE_MONEY_PRAY_TIME", static_cast<int>(c.next));
        m_bar->ExclamationPointTip(3);
        EXPECT_EQ(c.state, icon.tipState) << c.used << " used, next in " << c.next - now;
    }
    // Waiting, the mark stays off; once the time comes it starts from its first frame, once.
    m_main->SaveVarInt("DW_FREE_MONEY_PRAY_TIME", static_cast<int>(now + 30));
    m_bar->ExclamationPointTip(3);
    m_bar->ExclamationPointTip(3);
    EXPECT_EQ(2u, icon.tipState);
    icon.tipAnim.dwCurTime = 777;
    m_clock.AdvanceMillis(30000);
    m_bar->ExclamationPointTip(3);
    EXPECT_EQ(1u, icon.tipState);
    EXPECT_EQ(0u, icon.tipAnim.dwCurTime);
    icon.tipAnim.dwCurTime = 500;
    m_bar->ExclamationPointTip(3);
    EXPECT_EQ(500u, icon.tipAnim.dwCurTime) << "no restart while shown";

    m_bar->ExclamationPointTip_Any(3, false);
    EXPECT_EQ(0u, icon.tipState);
    m_bar->ExclamationPointTip_Any(3, true);
    EXPECT_EQ(1u, icon.tipState);
    EXPECT_EQ(0u, icon.tipAnim.dwCurTime);
}

// The sample bar's prayer badge counts what the prayer page offers: the paid
// prayers of the VIP row ("paybless") less those made, not the lucky draw's
// free draws.
TEST_F(ActivityBarTest, SampleBarsPrayerBadgeCountsThePaidPrayersLeft)
{
    UseScript("interface/luaactivitypage_lua.lua");
    m_bar->script->ExecuteGlobalFunction("Start", m_bar, "CLuaActivityPage");
    ASSERT_TRUE(m_bar->bar.count(2)) << "the prayer icon";
    m_main->SaveVarInt("DW_FREE_MONEY_PRAY_NUM", 0);
    struct Case {
        uint32_t vipExp;  // VIP 4 (2,000) has 2 paid prayers a day, VIP 0 none
        int made, left;
    };
    for (const Case& c : {Case{2000, 0, 2}, Case{2000, 1, 1}, Case{2000, 2, 0}, Case{2000, 5, 0}, Case{0, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.vipExp) + " " + std::to_string(c.made));
        m_main->SetVipExp(c.vipExp);
        m_main->SaveVarInt("PAY_BLESS_COUT", c.made);
        m_bar->DetectLuaActivityPage();
        EXPECT_EQ(m_bar->bar.at(2).count, c.left);
    }
}

TEST_F(ActivityBarTest, TreasureHuntRunsLeftNeverGoBelowZero)
{
    struct Case {
        int total, used, left;
    };
    for (const Case& c : {Case{3, 5, 0}, Case{5, 3, 2}, Case{4, 4, 0}, Case{0, 0, 0}}) {
        m_main->SaveVarInt("dj_totalhunttimes", c.total);
        m_main->SaveVarInt("dj_alreadyhunttimes", c.used);
        EXPECT_EQ(c.left, m_bar->Functioname()) << c.total << " of " << c.used;
    }
}

TEST_F(ActivityBarTest, AFingerOnAnIconGrowsItAndWithoutAPlayerEveryIconBlinksAgain)
{
    ThreeIcons();
    m_bar->bar.at(7).pressGrow = 8;
    Tick(16);
    // The gap left of icon 7, which the pressed icon grows into.
    const RECTF r7 = m_bar->GetActivityControlRectf(7);
    auto gap = [&] { return ReadDesignRect(r7.left - 9, r7.top - 6, r7.left - 1, r7.bottom + 6); };
    const std::vector<Rgba> before = gap();
    PressAt(r7.left + 30, r7.top + 30);
    Tick(16);
    EXPECT_TRUE(m_bar->fingerDown);
    const std::vector<Rgba> pressed = gap();
    EXPECT_GT(CountChangedPixels(before, pressed), 50) << "icon 7 grows into the gap";
    DragTo(700, 300);
    Tick(16);
    Tick(16);
    EXPECT_FALSE(m_bar->fingerDown) << "slid off";
    EXPECT_LT(CountChangedPixels(before, gap()), 10);
    ReleaseAt(700, 300);
    Tick(16);
    EXPECT_EQ("", Lua("touched"));

    m_bar->TouchActivityByID(3);
    m_bar->SetShowAnim(5, false);
    m_bar->SetNotShwoActivityId(7);
    m_pManager->DeleteMainPlayer();
    Tick(16);
    for (unsigned int id : {3u, 5u, 7u}) {
        EXPECT_TRUE(m_bar->bar.at(id).showAnim) << id;
        EXPECT_FALSE(m_bar->GetBeTouch(id)) << id;
    }
    EXPECT_EQ(0u, m_bar->hiddenId);
}

}  // namespace
