// The ladder pages as a player meets them: the ladder page with its own small
// VIP and ladder reward tables, opponents in the test scene, taps through SDL
// and the UI manager under the pinned clock, the scene script's "Ready" and
// the commands the client queues on the loopback peer; the result page's
// cards over the pinned clock; the arena reward browser's lists and claims.

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "SampleTablesOverride.h"
#include "SceneMsgSupport.h"
#include "game/GameManager.h"
#include "interface/arena/HighLadderChallengePage.h"
#include "interface/arena/HighLadderChallengeRewardPage.h"
#include "interface/arena/JingJiChangeEnemyHpPage.h"
#include "interface/arena/JingJiChangeMyHpPage.h"
#include "interface/arena/TheArenaRewardPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/ShopPageTest.h"
#include "LuaInterface/ToLuaScript.h"
#include "lua.hpp"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxDrawProbe.h"
#include "vxUI/vxScrollbar.h"

namespace {

// Five free fights, up to four bought ones, and a price of 10 that grows by 5 with each purchase
// already made.
const char kLadderVip[] =
    "vip levels\n"
    "LEVEL,vipvalue,LADDERFREE,LADDERPAY,LADDERPRICE,LADDERADDPRICE\n"
    "0,0,5,4,10,5\n";
// Rows 1-3 one rank each, row 4 the open last bracket; 4 and 1001 share a text.
const char kLadderRewards[] =
    "ladder daily reward\n"
    "RANK,Reward,NameID,BeginPaiMing,EndPaiMing\n"
    "1,sword_01:2@potion_hp:5,30830,1,1\n"
    "2,potion_hp:3,30831,2,2\n"
    "3,potion_hp:1@bad@gold:1:2@money:0,30832,3,3\n"
    "4,money:5000@potion_hp:1,30833,4,0\n"
    "1001,money:5000@potion_hp:1,30833,0,0\n";
// Row 1: money and goods 1 and 3, but goods 2 is empty: the list stops there.
const char kLadderArenaKing[] =
    "arena daily rewards\n"
    "ID,HONNERREWARD,MONEYREWARD,GOODS1,GOODS2,GOODS3,NUM1,NUM2,NUM3\n"
    "1,0,100,potion_hp,,sword_01,2,0,1\n"
    "2,0,0,potion_hp,,,1,,\n4,0,0,potion_hp,,,1,,\n11,0,0,potion_hp,,,1,,\n21,0,0,potion_hp,,,1,,\n"
    "51,0,0,potion_hp,,,1,,\n101,0,0,potion_hp,,,1,,\n";

// What a page draws itself (not through its controls): its glyph quads, the
// outline copies left out, and its icon quads.
class PageDrawing : public vx::ui::DrawProbe {
public:
    // Used for both kinds of drawing: for a glyph the code is its character, for an icon it is the
    // icon number and the colour stays 0.
    struct Quad {
        unsigned int code;
        RECTF rc;
        uint32_t color;
    };
    // Installs itself as the one global probe, and the destructor sets the global to null instead
    // of restoring an earlier probe. Two of these must therefore not overlap, and the object has
    // to be alive during the Tick whose drawing is wanted.
    explicit PageDrawing(vx::ui::Dialog* pPage) : m_pPage(pPage) { vx::ui::g_pDrawProbe = this; }
    ~PageDrawing() override { vx::ui::g_pDrawProbe = nullptr; }
    void DialogBegin(vx::ui::Dialog* p) override { m_bIn = p == m_pPage; }
    void DialogEnd(vx::ui::Dialog*) override { m_bIn = false; }
    // A depth rather than a flag, so that drawing after a nested control's end still counts as
    // inside the outer control and is left out.
    void ControlBegin(vx::ui::Control*) override { ++m_nControl; }
    void ControlEnd(vx::ui::Control*) override { --m_nControl; }
    void Button(vx::ui::Control*, const RECTF&, bool, bool) override {}
    bool Glyph(unsigned int code, float x, float y, float w, float h, uint32_t color, bool outline) override
    {
        // RECTF is filled in the order left, right, top, bottom. With y growing upwards here,
        // bottom is the larger value and the edge that is higher on the screen.
        if (m_bIn && m_nControl == 0 && !outline) glyphs.push_back({code, {x, x + w, y, y + h}, color});
        return true;
    }
    void Icon(unsigned int, unsigned int, float, float, float, float, bool) override {}
    void IconAt(unsigned int, unsigned int nIcon, float x, float y, float w, float h) override
    {
        if (m_bIn && m_nControl == 0) icons.push_back({nIcon, {x, x + w, y, y + h}, 0});
    }
    void MissingImageSet(unsigned int) override {}
    // The glyphs of goods counts ("x" and digits) in the colour.
    std::vector<Quad> Counts(uint32_t color) const
    {
        std::vector<Quad> out;
        for (const Quad& g : glyphs) {
            // Letters other than x are dropped, so ordinary text in the same colour adds at most
            // its digits and its x's.
            if (g.color == color && (g.code == 'x' || (g.code >= '0' && g.code <= '9'))) out.push_back(g);
        }
        return out;
    }
    std::vector<Quad> glyphs;
    std::vector<Quad> icons;

private:
    vx::ui::Dialog* m_pPage;
    bool m_bIn = false;
    int m_nControl = 0;
};

bool Holds(const RECTF& outer, const RECTF& inner)
{
    // Half a pixel of slack absorbs fractional layout positions. The comparison expects top to be
    // no larger than bottom in both rectangles.
    return inner.left >= outer.left - 0.5f && inner.right <= outer.right + 0.5f && inner.top >= outer.top - 0.5f &&
           inner.bottom <= outer.bottom + 0.5f;
}

bool IsSign(const RECTF& rc)
{
    const float w = hud::Width(rc);
    // Square to within 2 px and at least 40 px wide: 48 by 47 counts as a sign, 48 by 30 does not.
    return w >= 40.0f && std::abs(w - hud::Height(rc)) <= 2.0f;
}

// Every count glyph near a goods sign (a square icon of 40 px or more) lies
// inside a sign, within its upper third, clear of its picture.
void ExpectCountsInTheirCorners(const PageDrawing& d, uint32_t color, const char* what)
{
    // Counts the glyphs that could be matched to a sign. The check at the end needs it, because a
    // page that draws no counts would otherwise pass.
    int n = 0;
    for (const PageDrawing::Quad& g : d.Counts(color)) {
        const float x = (g.rc.left + g.rc.right) / 2.0f;
        const float y = (g.rc.top + g.rc.bottom) / 2.0f;
        bool overSign = false;
        bool inCorner = false;
        for (const PageDrawing::Quad& icon : d.icons) {
            // A count belongs to the sign whose column it stands in, on it or half a sign above or below.
            const float h = hud::Height(icon.rc);
            // The band reaches past the sign so that a misplaced count is still caught. For a sign
            // from y 100 to 160, a glyph centred anywhere from 70 to 190 in its column is judged.
            if (!IsSign(icon.rc) || x < icon.rc.left || x > icon.rc.right || y < icon.rc.top - h / 2.0f ||
                y > icon.rc.bottom + h / 2.0f) {
                continue;
            }
            overSign = true;
            if (!Holds(icon.rc, g.rc)) continue;
            // The upper third is the part nearest bottom: for a sign from 100 to 160 the glyph's
            // top must be at 140 or more. One fitting sign is enough, since neighbouring signs may
            // also claim the glyph.
            inCorner = inCorner || g.rc.top >= icon.rc.bottom - hud::Height(icon.rc) / 3.0f;
        }
        // Digits away from all signs, such as those in a rank or a time, are not goods counts and
        // are passed over.
        if (!overSign) continue;
        ++n;
        EXPECT_TRUE(inCorner) << what << ": '" << static_cast<char>(g.code) << "' at " << g.rc.left << ","
                              << g.rc.top << "-" << g.rc.bottom;
    }
    EXPECT_GT(n, 0) << what << ": no counts drawn";
}

class LadderPagesTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        // The pages work with the time of day. Pinning the zone makes 10:00 and midnight in the
        // tests mean the same on each machine.
        setenv("TZ", "UTC", 1);
        tzset();
        m_tables = std::make_unique<SampleTablesOverride>(std::vector<std::pair<std::string, std::string>>{
            {"viplist.csv", kLadderVip}, {"ladderreward.csv", kLadderRewards}, {"arenarewards.csv", kLadderArenaKing}});
        m_ladder = m_pInterface->GetHighLadderChallengePage();
        m_result = m_pInterface->GetHighLadderChallengeRewardPage();
        m_reward = m_pInterface->GetTheArenaRewardPage();
        m_main->SetName("Aster");
        m_main->GetPlayerProperty().viplevel = 0;
        m_main->GetPlayerProperty().gold = 1000;
        m_main->m_nCurLadderRank = 12;
        m_main->m_nYesterdayLadderRank = 0;
        // 2026-12-16 10:00:00 UTC.
        m_pManager->FreshServiceTime(kLadderNoon);
        // No fights taken or bought, and the last one an hour ago, which is past the cool-down. A
        // test that wants an obstacle sets just the variable for it.
        Stats({{"FM_LADDER_COUNT", 0}, {"FM_PAY_COUNT", 0}, {"FM_LADDER_PAY_COUNT", 0},
               {"FM_LAST_LADDER_TIME", static_cast<int>(kLadderNoon) - 3600}, {"s_20", 1}});
    }
    void TearDown() override
    {
        m_ladder->Close(-1);
        m_result->ShowWindow(false);
        m_reward->ShowWindow(false);
        // The scene lets go of the script before it is deleted, so it is not left with a dangling
        // pointer. In tests without a script m_script is null and the delete does nothing.
        m_scene->SetLuaScript(nullptr);
        delete m_script;
        // The fight state belongs to the manager, which the fixture did not create; a challenge
        // leaves it set, so it has to be put back by hand.
        m_pManager->SetFightSceneState(FIGHTSCENESTATE_NONE);
        m_tables.reset();
        ShopPageTest::TearDown();
    }
    void Stats(const std::vector<std::pair<const char*, int>>& vars)
    {
        for (const auto& v : vars) m_main->SaveVarInt(v.first, v.second);
    }
    // An opponent of the ladder: a player with the id, name and rank.
    static CPlayer* Opponent(uint32_t id, const char* name, int rank)
    {
        // Allocated here and handed on through PushPlayer. The fixture does not keep or delete the
        // pointer.
        CPlayer* p = new CPlayer();
        p->SetID(id);
        p->SetName(name);
        p->m_nCurLadderRank = rank;
        return p;
    }
    void OpenLadder()
    {
        m_ladder->Open();
        Tick(16);
        // Opening sends three requests of its own; they are dropped so that later checks see just
        // what the test causes.
        ForgetSent();
    }
    void Tap(vx::ui::Dialog* page, unsigned int nID) { TapAt(hud::Rect(page, nID)); }
    std::string ScriptCalls()
    {
        // Joins the script's global table "calls" with semicolons into another global and reads
        // that from the Lua stack. It needs a script in m_script that defines the table. The text
        // is copied before the pop, because Lua guarantees the pointer only while the value is on
        // the stack.
        m_script->ExecuteString("__c = table.concat(calls, ';')");
        lua_getglobal(m_script->GetLuaState(), "__c");
        const std::string out = lua_tostring(m_script->GetLuaState(), -1);
        lua_pop(m_script->GetLuaState(), 1);
        return out;
    }

    // 10:00 in the morning, whatever the name says, and so 14 hours before midnight, which the
    // king tab's test relies on.
    static constexpr uint32_t kLadderNoon = 1797415200u;
    std::unique_ptr<SampleTablesOverride> m_tables;
    CHighLadderChallengePage* m_ladder = nullptr;
    CHighLadderChallengeRewardPage* m_result = nullptr;
    CTheArenaRewardPage* m_reward = nullptr;
    CToLuaScript* m_script = nullptr;
};

// ---------------------------------------------------------------- ladder

TEST_F(LadderPagesTest, FightsLeftAndTheNextFightsPrice)
{
    struct Case {
        int taken, bought;
        int left;
    } cases[] = {
        {2, 0, 3},  // free fights left
        {5, 2, 2},  // the free ones used: the bought ones
        {8, 2, 0},  // more used than free and bought: never below 0
    };
    // Fights left are the 5 free ones plus the bought ones minus those taken: 5 + 0 - 2 = 3, then
    // 5 + 2 - 5 = 2, and 5 + 2 - 8 = -1, which is raised to 0.
    for (const Case& c : cases) {
        Stats({{"FM_LADDER_COUNT", c.taken}, {"FM_PAY_COUNT", c.bought}});
        EXPECT_EQ(m_ladder->GetCurHaveFightTime(), c.left) << c.taken << " taken, " << c.bought << " bought";
    }
    // Three bought today at price 10 + 5 each: the fourth costs 25, one purchase left.
    Stats({{"FM_LADDER_COUNT", 8}, {"FM_PAY_COUNT", 3}});
    m_ladder->TouchBuyFightTime();
    ASSERT_TRUE(m_box->IsVisible());
    // The price is 10 + 3 x 5 = 25 and the purchases left are 4 - 3 = 1, in the order in which the
    // text takes them.
    EXPECT_EQ(m_box->m_strText, Formatted(30826, 25, 1));
    m_box->Close();
    // With less gold than the price, the one-button text 30825.
    m_main->GetPlayerProperty().gold = 20;
    m_ladder->TouchBuyFightTime();
    EXPECT_EQ(m_box->m_strText, Formatted(30825, 25));
    m_box->Close();
}

TEST_F(LadderPagesTest, OpenSendsTheThreeRequestsAndReadsYesterdaysReward)
{
    struct Case {
        int yesterday;
        std::vector<std::pair<std::string, int>> rewards;
    } cases[] = {
        {0, {}},                                             // no rank yesterday: no reward
        {1, {{"sword_01", 2}, {"potion_hp", 5}}},            // its own row
        {3, {{"potion_hp", 1}, {"money", 0}}},               // pieces of other than two parts dropped
        {5000, {{"money", 5000}, {"potion_hp", 1}}},         // past the table: row 1001
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yesterday);
        m_main->m_nYesterdayLadderRank = c.yesterday;
        // Rewards and requests belong to the opening, so the page is closed and the captured
        // commands are dropped before each new rank is tried.
        m_ladder->Close(-1);
        ForgetSent();
        m_ladder->Open();
        ASSERT_TRUE(m_ladder->IsVisible());
        EXPECT_TRUE(m_ladder->m_bRenderAcceptData) << "waiting for the opponents";
        const std::vector<std::string> rank = SentOf(247, 297), record = SentOf(247, 295), list = SentOf(247, 290);
        ASSERT_EQ(rank.size(), 1u);
        ASSERT_EQ(record.size(), 1u);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(rank[0].size(), 158u);
        EXPECT_EQ(record[0].size(), 18u);
        EXPECT_EQ(list[0].size(), 10u);
        std::vector<std::pair<std::string, int>> got;
        for (const auto& r : m_ladder->m_vecRewards) got.emplace_back(r.strName, r.nCount);
        // In row 3 "bad" has one part and "gold:1:2" has three, so both go, while "money:0" stays
        // with a count of 0. The reward browser reads the same row more strictly and drops that
        // piece too.
        EXPECT_EQ(got, c.rewards);
        EXPECT_EQ(m_ladder->GetControl(2802)->IsEnable(), false) << "the claim waits for the reward flag";
    }
}

TEST_F(LadderPagesTest, DailyRewardCountdownRunsTo2200)
{
    struct Case {
        int hour, minute, second;
        int left;
    } cases[] = {{0, 0, 0, 79200}, {21, 59, 59, 1}, {22, 0, 0, 86400}, {23, 59, 59, 79201}};
    // The argument is the seconds since midnight, and 22:00 is 79200. At 21:59:59 one second is
    // left; at 22:00:00 a whole day starts again instead of 0; at 23:59:59 it is 79200 + 86400 -
    // 86399 = 79201.
    for (const Case& c : cases) {
        EXPECT_EQ(CHighLadderChallengePage::RewardCountdown(c.hour * 3600 + c.minute * 60 + c.second), c.left)
            << c.hour << ":" << c.minute << ":" << c.second;
    }
}

TEST_F(LadderPagesTest, OpponentsFillTheSlotsAndAChallengeStartsTheFight)
{
    m_script = new CToLuaScript(false);
    // A stand-alone script whose Ready writes down its arguments, so the test can tell which
    // opponent the page announced to the scene.
    m_script->ExecuteString("calls = {} function Ready(id, a, b) calls[#calls + 1] = id .. ' ' .. a .. ' ' .. b end");
    m_scene->SetLuaScript(m_script);
    OpenLadder();
    const char* names[6] = {"Bram", "Cira", "Dorn", "Eli", "Fay", "Gus"};
    // Ids rise from 7001 while ranks fall from 5, so slot 2 holds 7003 at rank 3. Mixing up the
    // slot, the id and the rank would show in the checks below.
    for (uint32_t i = 0; i < 6; ++i) m_ladder->PushPlayer(Opponent(7001 + i, names[i], 5 - static_cast<int>(i)));
    // Ends the waiting state that Open began; the tests call this once the opponents have been
    // pushed.
    m_ladder->SetRenderAcceptData(false);
    const std::vector<CPlayer*> players = m_ladder->GetPlayers();
    ASSERT_EQ(players.size(), 5u) << "a sixth opponent is ignored";
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(m_scene->GetPlayerByID(7001 + i), players[i]) << "in the scene";
        EXPECT_FALSE(players[i]->IsVisible()) << "hidden until the fight";
    }
    EXPECT_EQ(m_ladder->m_slots[2].nLadderRank, 3);
    EXPECT_FALSE(m_ladder->m_bRenderAcceptData);
    Tick(16);  // the slots' buttons show with their opponents
    ASSERT_TRUE(m_ladder->GetControl(3902)->IsVisible());

    // The slot buttons start at 3900, so 3902 challenges slot 2, the opponent 7003.
    Tap(m_ladder, 3902);
    EXPECT_EQ(ScriptCalls(), "7003 0 0");
    EXPECT_EQ(m_pManager->GetFightSceneState(), FIGHTSCENESTATE_LADDER);
    EXPECT_TRUE(m_ladder->m_bChallengeState);
    // The challenge closes the page and clears away the other opponents, yet the chosen one has to
    // survive that same step, as the checks below show.
    EXPECT_FALSE(m_ladder->IsVisible());
    CPlayer* rival = m_scene->GetPlayerByID(7003);
    ASSERT_NE(rival, nullptr);
    EXPECT_FALSE(rival->IsDelete()) << "the chosen opponent stays";
    // The two fighters must stand in different camps, 3 and 2, and the rival is given the player's
    // id as its enemy.
    EXPECT_EQ(rival->GetCamp(), 3);
    EXPECT_EQ(m_main->GetCamp(), 2);
    EXPECT_EQ(rival->m_nEnemyID, static_cast<int>(m_main->GetID()));
    // Removal may be deferred: an opponent counts as gone when the lookup no longer finds it or
    // when it is marked for deletion.
    for (uint32_t id : {7001u, 7002u, 7004u, 7005u}) {
        CPlayer* other = m_scene->GetPlayerByID(id);
        EXPECT_TRUE(other == nullptr || other->IsDelete()) << id << " leaves the scene";
    }
}

// The shipped ladder scene script: once the scene has loaded it opens the
// ladder page through the common page script (the three requests go out);
// the page's challenge brings the chosen opponent into view and the next
// scene update opens the fighters' HP pages.
TEST_F(LadderPagesTest, TheLadderScenesScriptOpensThePageAndStartsTheDuel)
{
    CToLuaScript* pages = new CToLuaScript(true);
    ASSERT_EQ(pages->ExecuteScriptFile("interface/CommonPage.lua"), 0);
    // The scene's script opens the ladder through this page script, so it has to be registered
    // before OnLoadFinish runs.
    m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, pages);
    m_scene->StartScript("scene_lua/ladder1109.lua", false);
    // Here the scene made the script itself. Keeping it in m_script lets ScriptCalls read its
    // table and leaves its deletion to TearDown, after the scene has let go of it.
    m_script = m_scene->GetLuaScript();
    ASSERT_NE(m_script, nullptr);
    ForgetSent();
    ASSERT_FALSE(m_ladder->IsVisible());

    m_scene->ExcuteScriptFunction("OnLoadFinish");
    EXPECT_TRUE(m_ladder->IsVisible());
    EXPECT_EQ(SentOf(247, 297).size(), 1u);
    EXPECT_EQ(SentOf(247, 295).size(), 1u);
    EXPECT_EQ(SentOf(247, 290).size(), 1u);

    m_ladder->PushPlayer(Opponent(7101, "Bram", 4));
    m_ladder->PushPlayer(Opponent(7102, "Cira", 6));
    m_ladder->SetRenderAcceptData(false);
    Tick(16);
    ASSERT_TRUE(m_ladder->GetControl(3901)->IsVisible());
    // Button 3901 is slot 1, the second opponent pushed, so 7102 must be the one announced and
    // shown.
    Tap(m_ladder, 3901);
    CPlayer* rival = m_scene->GetPlayerByID(7102);
    ASSERT_NE(rival, nullptr);
    EXPECT_TRUE(rival->IsVisible()) << "the chosen opponent comes into view";
    // Ready alone does not open the HP pages; they come with the scene's next update, which the
    // test runs by hand.
    m_scene->ExcuteScriptFunction("Update");
    // The joined text fixes the order as well as the calls: page opened, opponent announced, HP
    // pages shown.
    EXPECT_EQ(ScriptCalls(), "OpenHighLadderPage;Ready 7102;ShowJingJiChangHpPage(1)");
    EXPECT_TRUE(m_pInterface->GetJingJiChangMyHpPage()->IsVisible());
    // The page script is a manager-wide setting, so it is withdrawn for the tests that follow.
    m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, nullptr);
}

// The ladder's challenge starts the opponent's own script (by occupation),
// which reports the duel's end once when a fighter falls: 1/247 sub-id 293
// with the opponent at 10, its rank at 14, the result at 18 and its name at
// 107; the result page keeps the opponent's occupation and name.
TEST_F(LadderPagesTest, TheChallengedOpponentsScriptReportsWhoFell)
{
    struct Case {
        const char* what;
        bool won;
    } cases[] = {{"the opponent falls", true}, {"the player falls", false}};
    m_script = new CToLuaScript(false);
    m_script->ExecuteString("function Ready(id, a, b) end");
    m_scene->SetLuaScript(m_script);
    // Raised before each use, so the cases fight 7301 and 7302 and a report carrying the previous
    // opponent's id would be noticed.
    uint32_t id = 7300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both fighters must start alive, because the script reports a duel as soon as one of them
        // is down.
        m_main->SetHP(m_main->GetMaxHP());
        OpenLadder();
        CPlayer* rival = Opponent(++id, "Cira", 6);
        rival->GetPlayerProperty().occ = 2;
        rival->SaveVarInt("PLAYER_HP", 500);
        rival->SetHP(500);
        m_ladder->PushPlayer(rival);
        // Guards the setup: a rival without HP would count as fallen before any blow is struck.
        ASSERT_GT(rival->GetHP(), 0u);
        m_ladder->SetRenderAcceptData(false);
        Tick(16);
        ASSERT_TRUE(m_ladder->GetControl(3900)->IsVisible());
        Tap(m_ladder, 3900);
        ASSERT_EQ(m_pManager->GetFightSceneState(), FIGHTSCENESTATE_LADDER);
        ASSERT_NE(rival->GetLuaScript(), nullptr) << "the challenge starts the opponent's script";
        EXPECT_EQ(rival->GetLuaScript()->GetFileName(), "monster_lua/ArenaMaster.lua");
        ForgetSent();
        // The casts give both branches the common base CShape, which the conditional operator
        // needs since the player and the rival have different pointer types.
        CShape* fallen = c.won ? static_cast<CShape*>(rival) : m_main;
        CShape* striker = c.won ? static_cast<CShape*>(m_main) : rival;
        // The loss equals the HP the fighter still has, so one blow brings it down.
        fallen->LostHP(fallen->GetHP(), false, 0, striker, BLOOD_OTHER);
        // Updated twice on purpose: the first run may report the end, the second must not report
        // it again.
        rival->ExcuteScriptFunction("Update");
        rival->ExcuteScriptFunction("Update");
        const std::vector<std::string> sent = SentOf(247, 293);
        ASSERT_EQ(sent.size(), 1u) << "reported once";
        ASSERT_EQ(sent[0].size(), 143u);
        EXPECT_EQ(LE32(sent[0], 10), id);
        EXPECT_EQ(LE32(sent[0], 14), 6u) << "its ladder rank";
        EXPECT_EQ(LE32(sent[0], 18), c.won ? 1u : 0u);
        // Five bytes are compared, so the zero that ends the name is checked too and not just its
        // four letters.
        EXPECT_EQ(sent[0].substr(107, 5), std::string("Cira\0", 5));
        EXPECT_EQ(m_result->m_nOpponentOcc, 2);
        EXPECT_EQ(m_result->m_strOpponent, "Cira");
        // Leaves the ladder fight by hand, so that the next case opens and challenges from the
        // same starting state as the first.
        m_pManager->SetFightSceneState(FIGHTSCENESTATE_NONE);
    }
    // In the last case the player is the one who falls, so the HP is filled up again before the
    // shared player is handed on.
    m_main->SetHP(m_main->GetMaxHP());
}

// Giving up the ladder's duel asks text 11437 and reports the loss (293,
// result 0) whichever scene the ladder runs in: scene 3 or the browser's
// ladder scene 1109. The opponent leaves the scene.
TEST_F(LadderPagesTest, GiveUpInTheLadderReportsTheLossInEitherScene)
{
    m_script = new CToLuaScript(false);
    m_script->ExecuteString("function Ready(id, a, b) end");
    m_scene->SetLuaScript(m_script);
    CJingJiChangeMyHpPage* mine = m_pInterface->GetJingJiChangMyHpPage();
    uint32_t id = 7400;
    for (int scene : {1109, 3}) {
        SCOPED_TRACE(scene);
        // The scene's id is all that differs between the two rounds; the expected report is the
        // same, so giving up must not depend on it.
        m_scene->SetID(scene);
        OpenLadder();
        m_ladder->PushPlayer(Opponent(++id, "Dorn", 9));
        m_ladder->SetRenderAcceptData(false);
        Tick(16);
        Tap(m_ladder, 3900);
        // The challenge hands the rival's id to the player's HP page, which needs it later to name
        // the opponent in the report.
        ASSERT_EQ(mine->m_dwEnemyID, id);
        mine->Open();
        Tick(16);
        TapAt(hud::Rect(mine, 1004));
        ASSERT_TRUE(m_box->IsVisible());
        EXPECT_EQ(m_box->m_strText, vx::language::GetStringByID(11437));
        ASSERT_NE(m_box->m_pfnYes, nullptr);
        ForgetSent();
        // The loss is reported from the yes handler, not from the tap that opened the box, which
        // is why the sent commands are forgotten just before it.
        m_box->m_pfnYes(nullptr);
        m_box->Close();
        const std::vector<std::string> sent = SentOf(247, 293);
        ASSERT_EQ(sent.size(), 1u) << "the loss is reported";
        EXPECT_EQ(LE32(sent[0], 10), id);
        EXPECT_EQ(LE32(sent[0], 14), 9u);
        // Result 0 is a loss, the same value the opponent's script sends when the player falls.
        EXPECT_EQ(LE32(sent[0], 18), 0u);
        EXPECT_EQ(m_result->m_strOpponent, "Dorn");
        CPlayer* rival = m_scene->GetPlayerByID(id);
        EXPECT_TRUE(rival == nullptr || rival->IsDelete()) << "the opponent leaves";
        EXPECT_NE(m_pManager->GetGameState(), E_MAINLOOP) << "not back to town";
        mine->Close();
        m_pManager->SetFightSceneState(FIGHTSCENESTATE_NONE);
    }
}

TEST_F(LadderPagesTest, ChallengeWithoutFightsOrDuringTheCoolDownAsksFirst)
{
    m_script = new CToLuaScript(false);
    m_script->ExecuteString("calls = {} function Ready(id, a, b) calls[#calls + 1] = id end");
    m_scene->SetLuaScript(m_script);
    struct Case {
        const char* what;
        // One obstacle per case: 5 of 5 fights taken with the last an hour ago, then no fights
        // taken but the last 100 seconds ago. The box can thus be traced to its cause.
        int taken, lastFightAgo;
        bool box;
    } cases[] = {
        {"no fights left: the purchase box", 5, 3600, true},
        {"cool-down left: the clear box", 0, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the page opens, so that it meets the wanted state from its first frame.
        Stats({{"FM_LADDER_COUNT", c.taken}, {"FM_LAST_LADDER_TIME", static_cast<int>(kLadderNoon) - c.lastFightAgo}});
        OpenLadder();
        m_ladder->PushPlayer(Opponent(7001, "Bram", 4));
        m_ladder->SetRenderAcceptData(false);
        Tick(1100);
        Tick(16);
        Tap(m_ladder, 3900);
        EXPECT_EQ(m_box->IsVisible(), c.box);
        // An empty list shows that Ready was not called: the page asks first and does not start
        // the fight behind the box.
        EXPECT_EQ(ScriptCalls(), "") << "no fight";
        m_box->Close();
        m_ladder->Close(-1);
    }
}

TEST_F(LadderPagesTest, RecordLinesKeepTheNewestFiveAndTheirText)
{
    OpenLadder();
    // Removes whatever lines the page holds after opening, since the sizes checked below count
    // from zero.
    m_ladder->ClearHighLadderNotice();
    struct Case {
        bool won, attacked;
        int kind;
        bool line;
    } cases[] = {
        {true, true, 1, true},    // 30816 with the rank
        {false, true, 4, false},  // a lost attack of another kind: no line
        {false, false, 5, false}, // a won defence of another kind: no line
    };
    for (const Case& c : cases) m_ladder->PushHighLadderNotice(9, 5, c.won, c.attacked, "Bram", 0, c.kind, 7);
    // Three notices were pushed but two have a mix of result, side and kind that gives no text;
    // these must not leave an empty line in the list.
    ASSERT_EQ(m_ladder->m_listRecord.size(), 1u);
    EXPECT_EQ(m_ladder->m_listRecord.front(), "#d8cab409:05 " + Formatted(30816, "Bram", 7));
    // A name with a format sign stays text.
    m_ladder->PushHighLadderNotice(12, 30, true, false, "%s%n", 0, 1, 7);
    // The name goes in as an argument of the text and not as part of the format, so its percent
    // signs appear unchanged.
    EXPECT_EQ(m_ladder->m_listRecord.front(), "#d8cab412:30 " + Formatted(30819, "%s%n"));
    for (int i = 0; i < 7; ++i) m_ladder->PushHighLadderNotice(10, i, true, false, "Op", 0, 1, 0);
    // Minutes 0 to 6 were pushed. The newest goes in front and the oldest fall off the end, which
    // leaves 06, 05, 04, 03 and 02.
    ASSERT_EQ(m_ladder->m_listRecord.size(), 5u);
    // The first 13 characters are the 7 of the colour code, the 5 of the time with both parts
    // padded to two digits, and a space.
    EXPECT_EQ(m_ladder->m_listRecord.front().substr(0, 13), "#d8cab410:06 ") << "newest first";
    EXPECT_EQ(m_ladder->m_listRecord.back().substr(0, 13), "#d8cab410:02 ");
}

TEST_F(LadderPagesTest, ClaimButtonSendsTheDailyRewardCommand)
{
    Stats({{"function_offlinevs", 1}});
    m_main->m_nYesterdayLadderRank = 2;
    m_main->m_nCurLadderRank = 4;
    // Not yet claimed today, with a rank from yesterday: this is the state in which the button
    // must be live, so it is set before the page opens.
    m_main->m_bTodayLadderReward = false;
    OpenLadder();
    ASSERT_TRUE(m_ladder->GetControl(2802)->IsEnable());
    Tap(m_ladder, 2802);
    const std::vector<std::string> sent = SentOf(247, 296);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 10u);

    // The server's answer claims today's reward: the button goes grey and a
    // second press sends nothing.
    std::string answer(10, '\0');
    answer[0] = 1;
    answer[1] = static_cast<char>(247);
    // The sub-id is stored low byte first at offset 6: 296 = 0x128 gives 0x28 here and 0x01 in the
    // next byte.
    answer[6] = static_cast<char>(296 & 0xff);
    answer[7] = static_cast<char>(296 >> 8);
    m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&answer[0]), static_cast<int>(answer.size()));
    m_box->Close();
    m_ladder->BeginPopup();
    Tick(16);
    EXPECT_FALSE(m_ladder->GetControl(2802)->IsEnable());
    ForgetSent();
    // The tap lands on the greyed button, so nothing may go out although the page is still open.
    Tap(m_ladder, 2802);
    EXPECT_TRUE(SentOf(247, 296).empty());
}

// ---------------------------------------------------------------- result

TEST_F(LadderPagesTest, ResultRewardTextGivesTheGoodsOfTwoParts)
{
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, int>> goods;
    } cases[] = {
        {"sword_01:2@potion_hp@gem_red_1:1:9", {{"sword_01", 2}, {"gem_red_1", 1}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // The parser adds to the list, so it is emptied before each text; otherwise the second
        // case would still hold the first one's goods.
        m_result->ClearRewardGoods();
        m_result->AddRewardGoods(std::string(c.text));
        std::vector<std::pair<std::string, int>> got;
        for (const auto& r : m_result->m_vecReward) got.emplace_back(r.strName, r.nCount);
        // A piece without a count is dropped, but one of three parts is kept with its first two:
        // "gem_red_1:1:9" gives one gem_red_1. The ladder page's daily reward treats such a piece
        // differently and drops it.
        EXPECT_EQ(got, c.goods) << c.text;
    }
}

TEST_F(LadderPagesTest, ResultCardsSwapAfterAWinAndContinueReopensTheLadder)
{
    struct Case {
        const char* what;
        int mine, theirs;
        bool swap;
        const char* upper;
        int upperArrow, lowerArrow;
    } cases[] = {
        {"a win that swaps: the player ends on top, rising", 3, 9, true, "Bram", -1, 1},
        {"a loss at 12 against 30: the player above, no arrows", 12, 30, false, "Aster", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first argument is an occupation; the player's own is used as a value that surely
        // exists.
        m_result->SetFightResult(static_cast<int>(m_main->GetOcupation()), "Bram");
        m_result->SetChangePlayerInfo(c.mine, c.theirs, c.swap);
        // Card 0 is the upper one before any movement. After a win that swaps it still shows the
        // opponent, whose arrow is -1, while the player waits below with 1.
        EXPECT_EQ(m_result->m_cards[0].strName, c.upper);
        EXPECT_EQ(m_result->m_cards[0].nArrow, c.upperArrow);
        EXPECT_EQ(m_result->m_cards[1].nArrow, c.lowerArrow);
        EXPECT_EQ(m_result->m_cards[0].bWillSwap, c.swap);
    }
    // The swap: 300 ms of slide, 500 of pause, 400 of swap; continue shows after.
    m_result->SetChangePlayerInfo(3, 9, true);
    m_result->Open(true);
    // Both tops are noted before the first frame, because the cards trade these places during the
    // swap.
    const float upper = m_result->m_cards[0].rcFrame.top;
    const float lower = m_result->m_cards[1].rcFrame.top;
    int shownAt = -1;
    // Steps of 16 ms stand for single frames, and 1600 ms leaves room after the 1200 ms of
    // movement.
    for (int ms = 16; ms <= 1600; ms += 16) {
        Tick(16);
        if (shownAt < 0 && m_result->GetControl(4000)->IsVisible()) shownAt = ms;
    }
    // 300 + 500 + 400 = 1200 ms is the earliest moment. The upper bound allows two more frames of
    // 16 ms.
    EXPECT_GE(shownAt, 1200);
    EXPECT_LE(shownAt, 1232);
    // The swap moves the frames and not the entries: card 0 is still the opponent afterwards and
    // has just taken the lower place.
    EXPECT_NEAR(m_result->m_cards[0].rcFrame.top, lower, 0.01f) << "the opponent moved down";
    EXPECT_NEAR(m_result->m_cards[1].rcFrame.top, upper, 0.01f) << "the player moved up";
    Tap(m_result, 4000);
    EXPECT_FALSE(m_result->IsVisible());
    EXPECT_TRUE(m_ladder->IsVisible()) << "continue opens the ladder again";
}

// The result's goods counts sit in their cells' upper right corners, and each
// card's name and rank lie on the card's plate, at the start of the slide, after
// the swap and on a loss.
TEST_F(LadderPagesTest, ResultCountsAndCardRowsStayOnTheirSignsAndPlates)
{
    struct Case {
        const char* what;
        bool won;
        int mine, theirs;
        bool swap;
    } cases[] = {{"a win that swaps", true, 3, 9, true}, {"a loss", false, 12, 30, false}};
    m_pManager->initAllGoodsSimpInfo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_result->ClearRewardGoods();
        m_result->AddRewardGoods(std::string("potion_hp:25@sword_01:2"));
        m_result->SetFightResult(static_cast<int>(m_main->GetOcupation()), "Bram");
        m_result->SetChangePlayerInfo(c.mine, c.theirs, c.swap);
        m_result->Open(c.won);
        // Round 0 looks at the page's first frame, round 1 at the page after 1600 ms, when the
        // 1200 ms of movement are over.
        for (int frame = 0; frame < 2; ++frame) {
            if (frame == 1) {
                for (int ms = 0; ms < 1600; ms += 16) Tick(16);
            }
            // Created after the waiting frames, so it records the drawing of the single Tick that
            // follows.
            PageDrawing d(m_result);
            Tick(16);
            ExpectCountsInTheirCorners(d, 0xffd8cab4u, frame ? "after the cards stopped" : "at the start");
            // Below the goods row only the cards write.
            const float goodsRow = std::min(hud::Rect(m_result, 2000).top, hud::Rect(m_result, 3000).top);
            int onPlate[2] = {0, 0};
            for (const PageDrawing::Quad& g : d.glyphs) {
                // y grows upwards, so a glyph whose bottom lies above the goods row's lower edge
                // belongs to the goods and is not held against the plates.
                if (g.rc.bottom > goodsRow) continue;
                bool held = false;
                for (int i = 0; i < 2; ++i) {
                    if (Holds(m_result->m_cards[i].rcFrame, g.rc)) {
                        held = true;
                        ++onPlate[i];
                    }
                }
                EXPECT_TRUE(held) << "glyph " << g.code << " at " << g.rc.top << "-" << g.rc.bottom
                                  << " off the plates " << m_result->m_cards[0].rcFrame.top << "-"
                                  << m_result->m_cards[0].rcFrame.bottom << " and "
                                  << m_result->m_cards[1].rcFrame.top << "-" << m_result->m_cards[1].rcFrame.bottom;
            }
            // Each plate must carry some text of its own; without this an empty card would pass
            // the check above.
            EXPECT_GT(onPlate[0], 0) << m_result->m_cards[0].strName;
            EXPECT_GT(onPlate[1], 0) << m_result->m_cards[1].strName;
        }
        m_result->ShowWindow(false);
    }
}

// ---------------------------------------------------------------- rewards

TEST_F(LadderPagesTest, ArenaRewardsWithoutADanOpenAtOnceAndKingGoodsStop)
{
    m_main->SetArenaValues(0, 0, 0);
    m_reward->Open(0u);
    EXPECT_TRUE(m_reward->IsVisible()) << "dan 0 asks nothing";
    EXPECT_TRUE(SentOf(223).empty());
    EXPECT_EQ(m_reward->m_nKingState, 2);
    EXPECT_EQ(m_reward->m_nRankState, 2);
    EXPECT_EQ(m_reward->m_nDanButtonState, 2);
    // One entry for each of the table's seven rows.
    ASSERT_EQ(m_reward->m_vecKing.size(), 7u);
    std::vector<std::string> goods;
    for (const auto& g : m_reward->m_vecKing[0].vecGoods) goods.push_back(g.strName);
    // Row 1 has money 100, so that comes first, and its honour of 0 adds nothing. GOODS1 follows,
    // GOODS2 is empty, and sword_01 in GOODS3 is no longer reached.
    EXPECT_EQ(goods, (std::vector<std::string>{"money", "potion_hp"})) << "the goods stop at the empty name";
    m_reward->ShowWindow(false);
    // The contrast to the opening above: once the first value is not 0, opening sends the query
    // 223.
    m_main->SetArenaValues(5, 0, 0);
    m_reward->Open(1u);
    EXPECT_EQ(SentOf(223).size(), 1u) << "a dan asks for the ranks first";
}

// The ladder page's daily reward counts sit in their signs' upper corners.
TEST_F(LadderPagesTest, DailyRewardCountsSitInTheirSignsCorners)
{
    m_main->m_nYesterdayLadderRank = 1;
    OpenLadder();
    // Row 1 of the table gives two goods with counts 2 and 5, so there are signs for the corner
    // check to look at.
    ASSERT_EQ(m_ladder->m_vecRewards.size(), 2u);
    PageDrawing d(m_ladder);
    Tick(16);
    ExpectCountsInTheirCorners(d, 0xffd8cab4u, "the daily reward");
}

// Each reward count sits in its sign's upper corner on every tab that lists goods.
TEST_F(LadderPagesTest, RewardCountsSitInTheirSignsCorners)
{
    m_main->SetArenaValues(0, 0, 0);
    struct Case {
        const char* what;
        unsigned int mode;
    } cases[] = {{"king rewards", 0}, {"weekly rewards", 1}, {"dan rewards", 2}, {"the ladder's own reward", 4}};
    for (const Case& c : cases) {
        m_reward->Open(c.mode);
        ASSERT_TRUE(m_reward->IsVisible()) << c.what;
        // Lives for one round of the loop, so the global probe is free again before the next tab
        // is opened.
        PageDrawing d(m_reward);
        Tick(16);
        ExpectCountsInTheirCorners(d, 0xFFD8CAB4u, c.what);
        m_reward->ShowWindow(false);
    }
}

TEST_F(LadderPagesTest, KingListLongerThanItsViewScrolls)
{
    m_main->SetArenaValues(0, 0, 0);
    m_reward->Open(0u);
    Tick(16);
    const RECTF view = hud::Rect(m_reward, 5109);
    // Seven brackets of a header and one goods row each: longer than the view, not three times as long.
    ASSERT_GT(m_reward->m_fKingExtent, 0.0f);
    // The extent is what sticks out beyond the view, not the full length. Above 0 the list
    // overflows, and below two view heights the whole list is shorter than three.
    ASSERT_LT(m_reward->m_fKingExtent, 2.0f * hud::Height(view));
    EXPECT_TRUE(m_reward->GetControl(5110)->IsVisible());
    const float x = (view.left + view.right) / 2.0f;
    PressAt(x, view.top + 40.0f);
    Tick(16);
    // The finger moves 60 px towards larger y, which is up, and this pulls later rows into view
    // and raises the offset.
    DragTo(x, view.top + 100.0f);
    Tick(16);
    ReleaseAt(x, view.top + 100.0f);
    Tick(16);
    EXPECT_GT(m_reward->m_fKingOffset, 0.0f) << "the drag scrolled the list";
}

// The two reward lists scroll up and down: their bars are vertical, and each
// list's view ends under the fixed header line above it, so that a scrolled
// row never runs under the header.
TEST_F(LadderPagesTest, RewardListsAreVerticalAndStayUnderTheirHeader)
{
    const RECTF header = hud::Rect(m_reward, 5102);
    for (const auto& list : {std::pair<unsigned, unsigned>{3103u, 3104u}, std::pair<unsigned, unsigned>{5109u, 5110u}}) {
        // The cast gives null when the control is missing or is not a scrollbar; the assertion
        // stops the test before it is used.
        auto* bar = dynamic_cast<vx::ui::Scrollbar*>(m_reward->GetControl(list.second));
        ASSERT_NE(bar, nullptr) << list.second;
        EXPECT_TRUE(bar->IsVertical()) << list.second;
        const RECTF view = hud::Rect(m_reward, list.first);
        // y grows upwards, so "under" means that the view's larger edge is no greater than the
        // header's smaller one. Taking max and min makes the check independent of which edge is
        // called top.
        EXPECT_LE(std::max(view.top, view.bottom), std::min(header.top, header.bottom)) << list.first;
    }
}

TEST_F(LadderPagesTest, KingTabAsksForTheRanksOnceAtMidnight)
{
    m_main->SetArenaValues(5, 0, 0);
    m_reward->Open(0u);
    m_reward->BeginPopup();
    m_pManager->FreshServiceTime(kLadderNoon + 14 * 3600);  // 00:00:00 UTC the next day
    // Opening with a dan already sent a query of its own, which must not be counted with the one
    // at midnight.
    ForgetSent();
    // Five frames of 16 ms last 80 ms and stay within the second 00:00:00, so a page that just
    // compared the time would ask in each of them.
    for (int i = 0; i < 5; ++i) Tick(16);
    EXPECT_EQ(SentOf(223).size(), 1u) << "one query in the frames of 00:00:00";
}

TEST_F(LadderPagesTest, DanClaimSendsItsBitOnceAnswered)
{
    m_main->SetArenaValues(0, 0, 0);
    m_reward->Open(2u);
    ForgetSent();
    m_reward->m_nSelDan = 2;
    // Called before both taps with the same value, so the claimed mark is what separates the claim
    // that is sent from the one that is refused.
    m_reward->SetDanReward(1);
    Tap(m_reward, 3206);
    std::vector<std::string> sent = SentOf(58);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 14u);
    EXPECT_EQ(LE32(sent[0], 6), 1u);
    // The claim names the dan by its bit: dan 2 gives 1 << 2 = 4. The answer below carries the
    // same value at the same offset.
    EXPECT_EQ(LE32(sent[0], 10), 4u);
    // The answer marks dan 2 claimed: a second claim is refused here.
    std::string answer = MsgBytes(58, 14).u32(6, 1).u32(10, 4).b;
    m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&answer[0]), static_cast<int>(answer.size()));
    EXPECT_TRUE(m_reward->m_bDanClaimed[2]);
    m_box->Close();
    ForgetSent();
    ForgetPrompts();
    m_reward->SetDanReward(1);
    Tap(m_reward, 3206);
    // The refusal is the client's own: notice 10834 appears and no command leaves.
    EXPECT_TRUE(SentOf(58).empty());
    EXPECT_TRUE(Prompted(10834));
}

TEST_F(LadderPagesTest, LadderViewListsSharedTextsOnceAndFindsTheBracket)
{
    struct Case {
        int rank;
        int row;
    } cases[] = {{1, 1}, {3, 3}, {4, 4}, {5000, 4}, {0, 4}};
    for (const Case& c : cases) {
        m_main->m_nCurLadderRank = c.rank;
        m_reward->Open(5u);
        ASSERT_TRUE(m_reward->IsVisible());
        // Ranks 1 to 3 match their own rows. Row 4 begins at 4 and its end of 0 means no upper
        // limit, so 5000 falls there as well, and so does rank 0, a player without a rank.
        EXPECT_EQ(m_reward->m_nLadderRow, c.row) << c.rank;
    }
    std::vector<int> ids;
    for (const auto& e : m_reward->m_vecLadder) ids.push_back(e.nId);
    // The shared text is listed once and under the later id, 1001, while the bracket found above
    // is still reported as row 4.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 1001})) << "rows 4 and 1001 share a text";
    // "bad" and "gold:1:2" have the wrong number of parts and "money:0" has a count of 0, so one
    // of row 3's four pieces is left.
    EXPECT_EQ(m_reward->m_vecLadder[2].vecGoods.size(), 1u) << "only potion_hp:1 has two parts and a count";
    // Closing the ladder view brings the ladder page back.
    Tap(m_reward, 1004);
    EXPECT_FALSE(m_reward->IsVisible());
    EXPECT_TRUE(m_ladder->IsVisible());
}

}  // namespace
