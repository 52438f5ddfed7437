// The activity bar's script methods, the page getters that answer nothing and
// the script forms of the score, timer, input and town-return functions, called
// from real Lua: the bar's members through the full package on the bar of the
// page table, the global functions from a host of each package.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BindingRows.h"
#include "game/GameManager.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/results/SorcePage.h"
#include "scene/Player.h"
#include "ScriptTestSupport.h"

namespace {

// Works on the interface's own bar, not a fresh one, so whatever a test changes there must be put
// back afterwards. SetUp copies the three maps and empties bar and groups; TearDown restores them.
// The Lua global `bar` in m_host names that same object, so C++ assertions on m_bar see what the
// script rows did.
class ActivityBarBindingTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        LoadSampleDataOnce();
        m_bar = m_pInterface->GetLuaActivityPage();
        ASSERT_NE(nullptr, m_bar);
        m_savedBar = m_bar->bar;
        m_savedGroups = m_bar->groups;
        m_savedSizes = m_bar->screenSizes;
        // Emptied only after the copies are taken. Size checks such as 2u or empty() then count
        // the test's own icons alone; screenSizes keeps its entries.
        m_bar->bar.clear();
        m_bar->groups.clear();
        m_host = std::make_unique<CToLuaScript>(true);
        ASSERT_EQ(0, m_host->ExecuteString("bar = GameManager:GetInstance():GetInterface():GetLuaActivityPage()"));
    }
    void TearDown() override
    {
        m_bar->bar = m_savedBar;
        m_bar->groups = m_savedGroups;
        m_bar->screenSizes = m_savedSizes;
        // These values are not saved but set outright: sizeLoaded, bountyAnim, the 60 and 10 icon
        // sizes and the input state. A test that changes another plain member of the bar has to
        // restore it itself or add it here.
        m_bar->sizeLoaded = false;
        m_bar->bountyAnim = true;
        m_bar->SetFunctionIconWidHid(60, 10);
        // GlobalFormsFromBothPackages ends with input blocked, so without this the next test would
        // start in that state.
        m_pManager->SetCanInput(true);
        // Only some tests install a main player, hence the check. Those that do pass a raw `new
        // CPlayer` to the manager and leave its deletion to this call.
        if (m_pManager->GetMainPlayer()) {
            m_pManager->DeleteMainPlayer();
        }
        m_host.reset();
        ScriptTest::TearDown();
    }
    // A row that begins with "do" is a block with its own return and no closing "end"; the others
    // are plain expressions whose value becomes the text.
    std::string Lua(const std::string& code) { return RunLuaRow(m_host->GetLuaState(), code); }
    void ExpectRows(const std::vector<LuaRow>& rows)
    {
        // The rows run in order in the single m_host, so a row sees the state earlier rows left. A
        // mismatch does not stop the loop.
        for (const LuaRow& r : rows) {
            const std::string got = Lua(r.code);
            EXPECT_TRUE(LuaRowMatches(r.expect, got)) << r.code << "\nwant: " << r.expect << "\n got: " << got;
        }
    }
    // A host of each package, kept until the test ends.
    CToLuaScript& Host(bool bFull)
    {
        // Held by unique_ptr, so a reference returned earlier stays valid when the vector grows.
        m_hosts.push_back(std::make_unique<CToLuaScript>(bFull));
        return *m_hosts.back();
    }

    CLuaActivityPage* m_bar = nullptr;
    std::map<uint32_t, tagactivityinfo> m_savedBar;
    decltype(CLuaActivityPage::groups) m_savedGroups;
    std::map<uint32_t, tagIconWidAndDistance> m_savedSizes;
    std::unique_ptr<CToLuaScript> m_host;
    std::vector<std::unique_ptr<CToLuaScript>> m_hosts;
};

// Adding keeps the first icon of an id, with the stated defaults; changing an
// icon goes through FreshActivityIcon; an id of 0 adds nothing.
TEST_F(ActivityBarBindingTest, IconsAreAddedOnceWithTheirDefaultsAndRefreshed)
{
    // The second call for 41 differs in every argument after the image set, so finding 12 and
    // "OnFirst" later proves it was ignored. Id 42 passes all eleven arguments, while the first
    // call for 41 stops after the function name and shows the defaults: row 0, an empty note,
    // animation 45 and growth 5. Five arguments are too few and twelve too many.
    ExpectRows({
        {"tolua.type(bar)", "CLuaActivityPage"},
        {"do bar:PushBackActivityInfo(41, 7, 12, 1, 2, 'OnFirst') return 'ok'", "ok"},
        {"do bar:PushBackActivityInfo(41, 7, 13, 3, 4, 'OnSecond', 1, 'again', 9, 46, 8) return 'ok'", "ok"},
        {"do bar:PushBackActivityInfo(0, 7, 13, 3, 4, 'OnNone') return 'ok'", "ok"},
        {"do bar:PushBackActivityInfo(42, 7, 14, 0, 0, 'OnThird', 1, 'daily', 0, 47, 9) return 'ok'", "ok"},
        {"bar:PushBackActivityInfo(43, 7, 14, 0, 0)", "error: error in function 'PushBackActivityInfo'"},
        {"bar:PushBackActivityInfo(43, 7, 14, 0, 0, 'F', 1, 'x', 0, 45, 5, 9)",
         "error: error in function 'PushBackActivityInfo'"},
    });
    ASSERT_EQ(2u, m_bar->bar.size()) << "id 0 and the failed calls add nothing";
    // This reference is read again after FreshActivityIcon. Entries of a std::map do not move, so
    // it stays valid as long as the refresh edits the icon in place rather than erasing and adding
    // it again.
    const tagactivityinfo& first = m_bar->bar.at(41);
    EXPECT_EQ(12u, first.iconId);
    EXPECT_EQ(1u, first.valueA);
    EXPECT_EQ("OnFirst", first.luaFunction);
    EXPECT_EQ(0, first.row);
    EXPECT_EQ("", first.note);
    EXPECT_EQ(45u, first.blinkAnim.dwAnimID);
    EXPECT_EQ(5u, first.pressGrow);
    const tagactivityinfo& third = m_bar->bar.at(42);
    EXPECT_EQ(1, third.row);
    EXPECT_EQ("daily", third.note);
    EXPECT_EQ(47u, third.blinkAnim.dwAnimID);
    EXPECT_EQ(9u, third.pressGrow);

    // Image set 7 becomes 8, icon 12 becomes 15 and valueB 2 becomes 6.
    ExpectRows({{"do bar:FreshActivityIcon(41, 8, 15, 5, 6) return 'ok'", "ok"}});
    EXPECT_EQ(8u, first.imageSetId);
    EXPECT_EQ(15u, first.iconId);
    EXPECT_EQ(6u, first.valueB);
    EXPECT_EQ("OnFirst", first.luaFunction) << "the function stays";
}

// The flags: only the id means true; an unknown id reads as touched and
// changes nothing; the count goes on the bar's own icon.
TEST_F(ActivityBarBindingTest, FlagsWithOnlyTheIdActAsTrueAndUnknownIdsAreTouched)
{
    m_pManager->SetMainPlayer(new CPlayer());
    m_bar->PushBackActivityInfo(41, 7, 12, 0, 0, "OnFirst");
    tagactivityinfo& icon = m_bar->bar.at(41);
    // Starts as false so that SetShowAnim(41), called with the id alone, has a visible effect when
    // it is checked below.
    icon.showAnim = false;
    // Besides the defaults, the rows show a link between two flags: SetBeTouch(41) makes
    // GetBeTouch answer true, and the SetShowAnim(41) right after it brings the answer back to
    // false.
    ExpectRows({
        {"bar:GetBeTouch(999)", "true"},
        {"bar:GetBeTouch(41)", "false"},
        {"do bar:SetShowOut(41) return 'ok'", "ok"},
        {"do bar:SetBeTouch(41) return 'ok'", "ok"},
        {"bar:GetBeTouch(41)", "true"},
        {"do bar:SetShowAnim(41) return 'ok'", "ok"},
        {"bar:GetBeTouch(41)", "false"},
        {"do bar:ExclamationPointTip_Any(41) return 'ok'", "ok"},
        {"do bar:SetShowOut(999) bar:SetBeTouch(999, false) bar:SetShowAnim(999, true, 4) return 'ok'", "ok"},
        {"bar:GetBeTouch()", "error: error in function 'GetBeTouch'"},
        {"bar:SetIsXuanShangAnim()", "error: error in function 'SetIsXuanShangAnim'"},
        {"do bar:SetIsXuanShangAnim(false) return 'ok'", "ok"},
    });
    EXPECT_TRUE(icon.showOut);
    EXPECT_TRUE(icon.showAnim);
    EXPECT_EQ(0, icon.count);
    EXPECT_EQ(1u, icon.tipState);
    EXPECT_FALSE(m_bar->bountyAnim);
    EXPECT_EQ(1u, m_bar->bar.size()) << "unknown ids add nothing";

    // The same setters with false spelled out, which undoes each flag set above; the third
    // argument of SetShowAnim becomes the count, 3.
    ExpectRows({
        {"do bar:SetShowAnim(41, false, 3) bar:SetShowOut(41, false) bar:ExclamationPointTip_Any(41, false) return 'ok'",
         "ok"},
        {"bar:GetBeTouch(41)", "true"},
    });
    EXPECT_FALSE(icon.showAnim);
    EXPECT_EQ(3, icon.count);
    EXPECT_FALSE(icon.showOut);
    EXPECT_EQ(0u, icon.tipState);
}

// Sizes, per-screen sizes, the anchored group and the hunts left.
TEST_F(ActivityBarBindingTest, SizesGroupsAndHuntsLeft)
{
    CPlayer* pPlayer = new CPlayer();
    m_pManager->SetMainPlayer(pPlayer);
    // 5 in total less 2 already used gives the "3" that bar:Functioname() answers below.
    pPlayer->SaveVarInt("dj_totalhunttimes", 5);
    pPlayer->SaveVarInt("dj_alreadyhunttimes", 2);
    // Icon 51 names its last argument as 0 and icon 52 omits it, yet both land in one group, so
    // the omitted value counts as 0. Icons 53 and 54 name a page and a control that cannot be
    // found and are dropped without an error.
    ExpectRows({
        {"do bar:SetFunctionIconWidHid(48, 6) return 'ok'", "ok"},
        {"do bar:PushDiffScreenIconWidDistance(960 * 640, 50.5, 7.5) return 'ok'", "ok"},
        {"bar:Functioname()", "3"},
        {"do bar:PushBackActivityInfo2(51, 7, 17, 0, 0, 'OnGroup', 'first', 'simpleinfopage.xml', 4003, 0) return 'ok'",
         "ok"},
        {"do bar:PushBackActivityInfo2(52, 7, 16, 0, 0, 'OnGroup', 'next', 'simpleinfopage.xml', 4003) return 'ok'", "ok"},
        {"do bar:PushBackActivityInfo2(53, 7, 16, 0, 0, 'OnGroup', '', 'nosuchpage.xml', 4003, 0) return 'ok'", "ok"},
        {"do bar:PushBackActivityInfo2(54, 7, 16, 0, 0, 'OnGroup', '', 'simpleinfopage.xml', 999999, 0) return 'ok'", "ok"},
    });
    EXPECT_EQ(48.0f, m_bar->iconSize);
    EXPECT_EQ(6.0f, m_bar->iconGap);
    ASSERT_EQ(1u, m_bar->screenSizes.count(960u * 640u));
    EXPECT_EQ(50.5f, m_bar->screenSizes.at(960u * 640u).width);
    EXPECT_EQ(7.5f, m_bar->screenSizes.at(960u * 640u).distance);
    ASSERT_EQ(1u, m_bar->groups.size()) << "one group for one page, control and side; none for the others";
    EXPECT_EQ(2u, m_bar->groups.begin()->second.icons.size());
    // Grouped icons are kept in groups only and never enter the bar's own map.
    EXPECT_TRUE(m_bar->bar.empty());

    // 5 less 9 would be -4; the answer stops at 0.
    pPlayer->SaveVarInt("dj_alreadyhunttimes", 9);
    EXPECT_EQ("0", Lua("bar:Functioname()")) << "never below 0";
}

// The bar's Create is the script-driven dialog's: the page script's
// "Start_CLuaActivityPage" runs with the bar, the bar's own "Start" does not.
TEST_F(ActivityBarBindingTest, CreateOnTheBarRunsThePageScriptsStartFunction)
{
    // Stands in as the page script. Its start function appends the type name and a semicolon on
    // each call, so one string records both how often it ran and with what.
    CToLuaScript* pPageHost = new CToLuaScript(true);
    ASSERT_EQ(0, pPageHost->ExecuteString("started = '' function Start_CLuaActivityPage(p) "
                                          "started = started .. tolua.type(p) .. ';' end"));
    m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, pPageHost);
    // Create runs on the live bar and may change its place and visibility. TearDown does not cover
    // these two, so the test saves them and puts them back itself.
    const bool bShown = m_bar->IsVisible();
    RECTF rcBar;
    m_bar->GetRect(&rcBar);
    // The wrapper counts and then calls the original Start, so the bar would still behave as usual
    // if it were called.
    ASSERT_EQ(0, m_bar->script->ExecuteString("barstarts = 0 savedstart = Start "
                                              "Start = function(p) barstarts = barstarts + 1 savedstart(p) end"));
    // Two Create calls and one StartScript make the three entries expected below; the extra name
    // given to Create changes nothing.
    ExpectRows({
        {"do bar:Create('luaactivitypage.xml') return 'ok'", "ok"},
        {"do bar:Create('luaactivitypage.xml', 'AnyName') return 'ok'", "ok"},
        {"do bar:StartScript() return 'ok'", "ok"},
    });
    EXPECT_EQ("CLuaActivityPage;CLuaActivityPage;CLuaActivityPage;", EvalLua(pPageHost->GetLuaState(), "started"));
    EXPECT_EQ("0", EvalLua(m_bar->script->GetLuaState(), "barstarts"));
    // The bar's script belongs to the shared bar and outlives this test, so the wrapper must not
    // stay in it.
    ASSERT_EQ(0, m_bar->script->ExecuteString("Start = savedstart"));
    m_bar->SetRect(&rcBar);
    m_bar->ShowWindow(bShown);
}

// Slot 177 is never filled: its getter answers nil.
TEST_F(ActivityBarBindingTest, TheCodePageGetterIsAlwaysNil)
{
    // The last row is the contrast: another getter of the same interface answers a real page.
    ExpectRows({
        {"GameManager:GetInstance():GetInterface():GetCdkPage()", "nil"},
        {"GameManager:GetInstance():GetInterface():GetCdkPage() == nil", "true"},
        {"tolua.type(GameManager:GetInstance():GetInterface():GetVip5WingPage())", "CVip5WingPage"},
    });
}

// The global forms from a host of each package.
TEST_F(ActivityBarBindingTest, GlobalFormsFromBothPackages)
{
    CEssentialInformation* pInfo = m_pInterface->GetEssentialInformation();
    ASSERT_NE(nullptr, pInfo);
    // Size, icon and visibility are set before the rectangle is read, since its text is what the
    // scripts must reproduce. The width check of 60 rules out comparing two empty rectangles,
    // which is what an unknown id such as 99 gives.
    m_bar->SetFunctionIconWidHid(60, 10);
    m_bar->PushBackActivityInfo(3, 7, 14, 0, 0, "OnActivity");
    m_bar->SetShowOut(3, true);
    const RECTF rc = m_bar->GetActivityControlRectf(3);
    ASSERT_EQ(60.0f, rc.right - rc.left);
    char rect[96];
    std::snprintf(rect, sizeof(rect), "%g,%g,%g,%g", rc.left, rc.top, rc.right, rc.bottom);
    std::string args;
    // Builds ",20,30" up to ",230", which is 22 values to follow the grade.
    for (int i = 2; i <= 23; ++i) {
        args += "," + std::to_string(i * 10);
    }
    const std::string score = "do SetFightScore(258" + args + ") return 'ok'";
    // Cutting at the last comma drops ",230", so the call is one value short and must fail.
    const std::string shortScore = "SetFightScore(258" + args.substr(0, args.rfind(',')) + ")";
    // The rows hold bare pointers into these strings and into rect, so both have to outlive the
    // rows.
    const std::string rowCode[3] = {
        "do local r = GetActivityControlRectf(3) return string.format('%g,%g,%g,%g', r.left, r.top, r.right, r.bottom)",
        score, shortScore};
    const LuaRow rows[] = {
        {rowCode[0].c_str(), rect},
        {"do local r = GetActivityControlRectf(99) return r.left + r.top + r.right + r.bottom", "0"},
        {"tolua.type(GetActivityControlRectf(3))", "RECTF"},
        {"do SetSceneShowTime(false) return GetSceneShowTime()", "false"},
        {"do SetSceneShowTime() return GetSceneShowTime()", "true"},
        {"SetBasicExerciseTime(-1)", "false"},
        {"SetBasicExerciseTime(0)", "true"},
        {"SetBasicExerciseTime()", "error: error in function 'SetBasicExerciseTime'"},
        {"SetBasicExerciseTime('x')", "error: error in function 'SetBasicExerciseTime'"},
        {rowCode[1].c_str(), "ok"},
        {rowCode[2].c_str(), "error: error in function 'SetFightScore'"},
        {"do FreshTaskPage() return 'ok'", "ok"},
        {"do SetCanInput(false) SetCanInput() return 'ok'", "ok"},
        {"SetCanInput(1)", "error: error in function 'SetCanInput'"},
        {"do ReturnToMainLoopGame() return 'ok'", "ok"},
        {"do PlaySlowKillSound() return 'ok'", "ok"},
        {"PlaySlowKillSound(1)", "error: error in function 'PlaySlowKillSound'"},
    };
    const uint32_t dwClockBefore = pInfo->m_dwClockLength;
    CheckRowsInBothPackages([&](bool bFull) -> CToLuaScript& { return Host(bFull); }, rows);
    EXPECT_EQ(dwClockBefore, pInfo->m_dwClockLength) << "-1 and 0 leave the timer";
    EXPECT_FALSE(m_pManager->IsInputDisabled()) << "SetCanInput() allows input again";
    EXPECT_TRUE(pInfo->GetSceneShowTime());

    // The grade goes to the score page as a byte, the 22 values in order.
    CSorcePage* pScore = m_pInterface->GetScorePage();
    // 258 does not fit a byte and arrives as 258 - 256 = 2.
    ASSERT_EQ(22u, pScore->m_vValues.size());
    EXPECT_EQ(2, pScore->m_cGrade);
    EXPECT_EQ(20, pScore->m_vValues.front());
    EXPECT_EQ(230, pScore->m_vValues.back());

    // Blocking from a script blocks the game's input.
    EXPECT_EQ("ok", RunLuaRow(Host(false).GetLuaState(), "do SetCanInput(false) return 'ok'"));
    EXPECT_TRUE(m_pManager->IsInputDisabled());

    // A positive time reaches the overlay's countdown.
    EXPECT_EQ("true", EvalLua(Host(false).GetLuaState(), "SetBasicExerciseTime(4000)"));
    EXPECT_EQ(4000u, pInfo->m_dwClockLength);
}

}  // namespace
