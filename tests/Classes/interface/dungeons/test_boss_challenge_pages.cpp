// The boss challenge list, the elite boss schedule and the world boss
// ranking and death pages as a player meets them: their own small tables,
// role variables, taps through SDL and the UI manager under the pinned clock,
// frames that read pixels back, and the commands the client queues on the
// loopback peer.

#include <memory>
#include <string>
#include <vector>

#include "SampleTablesOverride.h"
#include "game/PageFunctions.h"
#include "game/ScriptResults.h"
#include "interface/dungeons/EliteBossPage.h"
#include "interface/dungeons/FailInWorldBossPage.h"
#include "interface/dungeons/FightBossPage.h"
#include "interface/dungeons/WorldBossPage.h"
#include "interface/dungeons/WorldBossRankPage.h"
#include "interface/items/ShopPageTest.h"
#include "vxLanguage/vxLanguage.h"

namespace {

// Drives the boss pages through one shared fixture and checks the results in page fields, queued
// packets and drawn pixels. The fixture swaps in two small tables, borrows the page objects from
// the interface, and sets the role's level and counters to known values. A test then sets role
// variables, strings or a schedule, opens a page, advances the clock with Tick and taps controls
// by id. Sent packets pile up until ForgetSent, so a test that counts them clears the queue before
// the step it measures. Strings and hit points outlive a test, so they have to be put back
// afterwards.
const char kFightBossTable[] =
    "fight boss list\n"
    "ID,desc,title,titlecolor,image,piccolor,level,fightnum,varname,timedesc,reward\n"
    "1,197730,197731,0xffffffff,interfacetexture/boss_1.png,0xffffffff,20,3,BOSS_TEST_ELITE,197732,gem_red_1##potion_hp\n"
    "2,197719,180590,0xffffffff,/etc/passwd,0xffffffff,25,2,BOSS_TEST_SUMMON,197712,\n"
    "3,197720,180588,0xffffffff,interfacetexture/boss_1.png,0xffffffff,30,0,BOSS_TEST_WORLD,197717,sword_01\n";
// Row N fills slot N-1 of the elite page. The level column matters to the challenge test: boss 2
// needs level 25, so a level 24 role is refused.
const char kEliteTable[] =
    "elite boss list\n"
    "ID,titleid,titlecolor,imageid,nameid,iconid,hateid,level,reward\n"
    "1,197733,0xffffffff,1,197737,1,0,20,gem_red_1#potion_hp\n"
    "2,197734,0xffffffff,2,197738,2,0,25,sword_01\n"
    "3,197735,0xffffffff,3,197739,3,0,30,armor_01\n"
    "4,197736,0xffffffff,4,197740,4,0,40,\n";

class BossPagesTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        // Held by pointer so that TearDown can end the override at a chosen moment, after the
        // pages are closed and before the base fixture goes down.
        m_tables = std::make_unique<SampleTablesOverride>(std::vector<std::pair<std::string, std::string>>{
            {"fightbosslist.csv", kFightBossTable}, {"elitebosslist.csv", kEliteTable}});
        m_list = m_pInterface->GetFightBossPage();
        m_elite = m_pInterface->GetEliteBossPage();
        m_rank = m_pInterface->GetWorldBossRankPage();
        m_death = m_pInterface->GetFailInWorldBossPage();
        // Level 30 reaches the first three rows of both tables, so level refuses nobody unless a
        // test lowers it.
        m_main->SetLevel(30);
        // The first three names are the varname column of the fight table; the last counts elite
        // rewards already taken. Zero means nothing used yet.
        for (const char* v : {"BOSS_TEST_ELITE", "BOSS_TEST_SUMMON", "BOSS_TEST_WORLD", "BOSS_FIGHT_CREAM_REWARDS_NUM"}) {
            m_main->SaveVarInt(v, 0);
        }
    }
    void TearDown() override
    {
        m_list->Close();
        m_elite->Close();
        m_rank->Close();
        m_death->Close();
        m_pInterface->GetWorldBossPage()->Close();
        // Tests overwrite these strings and the hit points. They are put back to fixed values, not
        // to saved ones, so a test that changes another string must restore it itself.
        SetString(185017, "3");
        SetString(185009, "10");
        m_main->SetHP(100);
        m_tables.reset();
        ShopPageTest::TearDown();
    }
    void Tap(vx::ui::Dialog* p, unsigned int nID) { TapAt(hud::Rect(p, nID)); }
    // Notifies (1/3) of the server function sent since the last ForgetSent.
    size_t NotifiesOf(const std::string& func)
    {
        // Counts packets that contain the name, not occurrences of it. The match is a plain
        // substring, so a name that is part of a longer one would count both.
        size_t n = 0;
        for (const std::string& c : SentOf(3)) {
            if (c.find(func) != std::string::npos) ++n;
        }
        return n;
    }
    // Requests of the player's script (1/3 carrying the function's name).
    size_t Requests(const std::string& func) { return NotifiesOf(func); }
    void Schedule(const std::string& json)
    {
        // Closing first makes every call a fresh opening, even when the previous case left the
        // page up.
        m_elite->Close();
        OpenEliteBossPage(json.c_str());
        // Cleared after opening, so whatever the opening itself queued or prompted is not counted
        // by the test.
        ForgetSent();
        ForgetPrompts();
    }

    std::unique_ptr<SampleTablesOverride> m_tables;
    // These pages belong to the interface; the fixture opens and closes them but must not delete
    // them.
    CFightBossPage* m_list = nullptr;
    CEliteBossPage* m_elite = nullptr;
    CWorldBossRankPage* m_rank = nullptr;
    CFailInWorldBossPage* m_death = nullptr;
};

// ---- Boss challenge list ----

TEST_F(BossPagesTest, CardsCountFightsLeftAndRewards)
{
    // Both arrays follow the table rows: elite, summon, world. The number left is fightnum less
    // used, held at 0: 3 - 1 = 2 for the elite card, while 3 - 9 gives 0.
    struct Case {
        const char* what;
        int used[3];
        int left[3];
    } cases[] = {
        {"nothing used", {0, 0, 0}, {3, 2, 0}},
        {"one elite fight used; fightnum 0 always 0", {1, 0, 5}, {2, 2, 0}},
        {"a variable above fightnum gives 0, never negative", {9, 2, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_main->SaveVarInt("BOSS_TEST_ELITE", c.used[0]);
        m_main->SaveVarInt("BOSS_TEST_SUMMON", c.used[1]);
        m_main->SaveVarInt("BOSS_TEST_WORLD", c.used[2]);
        // From the second case on the page is still open, so this call must recount the cards from
        // the variables just saved.
        InitFightBossData(1, 1, 1);
        ASSERT_TRUE(m_list->IsVisible());
        ASSERT_EQ(m_list->m_cards.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(m_list->m_cards[i].nFightsLeft, c.left[i]) << "card " << i;
    }
    // A fightnum of 0 marks a card whose fights are not counted, which is why its number left
    // stays 0 whatever the variable says.
    EXPECT_FALSE(m_list->m_cards[2].bCounted);
    EXPECT_EQ(m_list->m_cards[0].rewards.size(), 2u) << "\"gem_red_1##potion_hp\": the empty piece is skipped";
    EXPECT_EQ(m_list->m_cards[0].rewards[1].name, "potion_hp");
    // The reward column of row 2 is empty, which must give an empty list and not one nameless
    // reward.
    EXPECT_TRUE(m_list->m_cards[1].rewards.empty());
    EXPECT_NE(m_list->m_cards[0].hPicture, 0u);
    EXPECT_EQ(m_list->m_cards[1].hPicture, 0u) << "a picture path outside the assets is not loaded";
    m_list->Close();
    // The card entries remain after closing; just their picture handles go back to 0.
    EXPECT_EQ(m_list->m_cards[0].hPicture, 0u) << "card pictures are freed on closing";
}

TEST_F(BossPagesTest, ChallengeFollowsTheChosenCard)
{
    // A null notify means that no notify may be sent at all; world tells whether the world boss
    // page must be showing afterwards.
    struct Case {
        const char* what;
        int card;  // -1: no touch
        const char* notify;
        bool world;
    } cases[] = {
        {"without a touch: the elite boss", -1, "notify_requestelitebossdata", false},
        {"the summon card", 1, "notify_requestsummonbossdata", false},
        {"the world boss card opens its page", 2, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both pages are closed so that the selection starts afresh and a world boss page left
        // open by an earlier case cannot satisfy the check.
        m_pInterface->GetWorldBossPage()->Close();
        m_list->Close();
        InitFightBossData(1, 1, 1);
        Tick(16);
        // Card controls are numbered from 1006 in row order, so card 1 is control 1007.
        if (c.card >= 0) Tap(m_list, 1006 + static_cast<unsigned int>(c.card));
        // Choosing a card comes before this line, so what is counted below comes from the
        // challenge button 6000 alone.
        ForgetSent();
        Tap(m_list, 6000);
        if (c.notify) {
            const std::vector<std::string> sent = SentOf(3);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].size(), 143u) << "the notify with its empty text";
            EXPECT_NE(sent[0].find(c.notify), std::string::npos);
        } else {
            EXPECT_TRUE(SentOf(3).empty());
        }
        EXPECT_EQ(m_pInterface->GetWorldBossPage()->IsVisible(), c.world);
    }
    m_list->Close();
    InitFightBossData(1, 1, 1);
    Tick(16);
    const RECTF rc = hud::Rect(m_list, 1001);
    // RECTF takes left, right, top, bottom in that order. This is a 4 by 4 patch in the corner of
    // control 1001, away from the cards.
    TapAt(RECTF{rc.left, rc.left + 4.0f, rc.top, rc.top + 4.0f});
    EXPECT_EQ(m_list->m_nSelected, 0) << "a touch outside the cards keeps the selection";
}

// ---- Elite boss schedule ----

TEST_F(BossPagesTest, NextBossBecomesCurrentAndAsksOnce)
{
    // Times are in seconds and each Tick(1000) takes one off. Boss 2 has 3 left, so it is still
    // waiting after two steps and becomes current on the third.
    Schedule(R"([{"curbossid":1,"curbosstime":300,"nextbossid":2,"nextbosstime":3}])");
    ASSERT_TRUE(m_elite->IsVisible());
    EXPECT_TRUE(m_elite->m_slots[0].bCurrent);
    EXPECT_TRUE(m_elite->m_slots[1].bNext);
    std::vector<bool> current;
    for (int i = 0; i < 3; ++i) {
        Tick(1000);
        current.push_back(m_elite->m_slots[1].bCurrent);
    }
    EXPECT_EQ(current, (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(m_elite->m_slots[1].bNext);
    EXPECT_EQ(NotifiesOf("notify_requestelitebossdata"), 1u) << "exactly one schedule request";
    // The boss that was current keeps counting down through the change: 300 - 3 = 297.
    EXPECT_EQ(m_elite->m_slots[0].dwCurTime, 297u);
    Tick(1000);
    EXPECT_EQ(NotifiesOf("notify_requestelitebossdata"), 1u) << "no second request while the fresh schedule is awaited";

    // Boss 3 is both current and next here. When its last second runs out, neither flag stays set
    // although the next time was 50, and no new schedule is requested.
    Schedule(R"([{"curbossid":3,"curbosstime":1,"nextbossid":3,"nextbosstime":50}])");
    Tick(1000);
    EXPECT_FALSE(m_elite->m_slots[2].bCurrent) << "current time 1 ends at the next step";
    EXPECT_FALSE(m_elite->m_slots[2].bNext);
    EXPECT_EQ(NotifiesOf("notify_requestelitebossdata"), 0u);
}

TEST_F(BossPagesTest, ScheduleRefusalsAndCaptions)
{
    // A result of 1 means the list was accepted, 0 that it was refused; the caption is compared
    // for accepted lists alone. An empty array is accepted. A refused list lacks nextbossid, or
    // names a boss of the table without the matching time. 65 seconds read as 01:05.
    struct Case {
        const char* what;
        std::string json;
        int result;
        std::string caption;  // of slot 0 when filled
    } cases[] = {
        {"empty array", "[]", 1, Text(180601)},
        {"boss 1 current", R"([{"curbossid":1,"curbosstime":9,"nextbossid":0,"nextbosstime":0}])", 1, Text(180586)},
        {"boss 1 next in 65 s", R"([{"curbossid":0,"curbosstime":0,"nextbossid":1,"nextbosstime":65}])", 1,
         Formatted(180599, "01:05")},
        {"no nextbossid", R"([{"curbossid":2,"curbosstime":9}])", 0, ""},
        {"matching id without its time", R"([{"curbossid":1,"nextbossid":0,"nextbosstime":0}])", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json_t* list = json_loads(c.json.c_str(), 0, nullptr);
        ASSERT_NE(list, nullptr);
        // Caption describes the selected slot, so slot 0 is chosen by hand before each list.
        m_elite->m_nSelected = 0;
        EXPECT_EQ(m_elite->InitData(list), c.result);
        // The test owns the reference from json_loads and drops it before asking for the caption,
        // so the page must have taken what it needs during InitData.
        json_decref(list);
        if (c.result) {
            char sz[256];
            m_elite->Caption(sz, sizeof(sz));
            EXPECT_EQ(sz, c.caption);
        }
    }
    // -1 stands for no selection and gives the same caption as an empty schedule.
    m_elite->m_nSelected = -1;
    char sz[256];
    m_elite->Caption(sz, sizeof(sz));
    EXPECT_EQ(sz, Text(180601)) << "nothing selected";
}

TEST_F(BossPagesTest, RewardsLeftReadTheDailyNumber)
{
    // The string holds the daily number and the variable what was used: 3 - 1 = 2, and 3 - 5 is
    // held at 0. Text that is not a number counts as 0.
    struct Case {
        const char* number;
        int used, left;
    } cases[] = {{"3", 1, 2}, {"3", 3, 0}, {"3", 5, 0}, {"abc", 0, 0}};
    for (const Case& c : cases) {
        SetString(185017, c.number);
        // Saved before InitData, which works out the rewards left; an empty schedule is enough for
        // that.
        m_main->SaveVarInt("BOSS_FIGHT_CREAM_REWARDS_NUM", c.used);
        json_t* list = json_loads("[]", 0, nullptr);
        ASSERT_EQ(m_elite->InitData(list), 1);
        json_decref(list);
        EXPECT_EQ(m_elite->m_nRewardsLeft, c.left) << c.number << " less " << c.used;
    }
}

TEST_F(BossPagesTest, ChallengeSendsTheSelectedCurrentBossOnce)
{
    // Slot controls are 2002 plus the boss id, so 2004 is boss 2. The request needs both a high
    // enough level and a boss that is current.
    struct Case {
        const char* what;
        int level;
        unsigned int slot;
        int notice;
        uint32_t boss;  // 0: nothing sent
    } cases[] = {
        {"boss 2 current", 30, 2004, 0, 2},
        {"too low for boss 2", 24, 2004, 180170, 0},
        {"boss 1 is not current", 30, 2003, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_main->SetLevel(c.level);
        Schedule(R"([{"curbossid":2,"curbosstime":100,"nextbossid":3,"nextbosstime":200}])");
        Tick(16);
        Tap(m_elite, c.slot);
        ForgetSent();
        // Tapping the slot may prompt or send on its own; from here on the challenge button 2021
        // is measured.
        ForgetPrompts();
        Tap(m_elite, 2021);
        if (c.notice) {
            EXPECT_TRUE(Prompted(c.notice));
        }
        const std::vector<std::string> sent = SentOf(247, 287);
        ASSERT_EQ(sent.size(), c.boss ? 1u : 0u);
        if (c.boss) {
            // Ten bytes come first, then two little-endian 32-bit values: the boss id at 10 and a
            // zero at 14, which makes 18.
            EXPECT_EQ(sent[0].size(), 18u);
            EXPECT_EQ(LE32(sent[0], 10), c.boss);
            EXPECT_EQ(LE32(sent[0], 14), 0u);
            // Sending clears the selection, and this is what keeps a second tap from repeating the
            // request.
            EXPECT_EQ(m_elite->m_nSelected, -1);
            ForgetSent();
            Tap(m_elite, 2021);
            EXPECT_TRUE(SentOf(247, 287).empty()) << "nothing selected after the request: nothing sent";
        }
    }
}

// ---- World boss ranking and death page ----

TEST_F(BossPagesTest, RankingLinesAfterTheCountAreEmptied)
{
    // Fills the ten lines with ids 101 to 110, so that a line emptied later shows up as 0.
    for (int place = 1; place <= 10; ++place) {
        m_rank->AddHurtInfo(10, place, 100 + place, "P", 1000, place, 0.1f);
    }
    struct Case {
        const char* what;
        int count, place;
        std::vector<int> ids;  // player ids of lines 1-10 afterwards
    } cases[] = {
        {"count 3, place 2", 3, 2, {101, 7, 103, 0, 0, 0, 0, 0, 0, 0}},
        {"place 11 is ignored", 10, 11, {101, 7, 103, 0, 0, 0, 0, 0, 0, 0}},
        {"place 0 is ignored", 0, 0, {101, 7, 103, 0, 0, 0, 0, 0, 0, 0}},
        {"a negative count empties every line", -5, 10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_rank->AddHurtInfo(c.count, c.place, 7, "Aster", 5000, 2, 0.5f);
        std::vector<int> ids;
        for (const CWorldBossRankPage::HurtInfo& h : m_rank->m_lines) ids.push_back(h.nPlayerID);
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(BossPagesTest, ShareAboveOneDrawsAFullBar)
{
    // The share is held at 1 for both text and bar: 1.5 shows 100.00% and fills the whole width,
    // 0.25 fills a quarter.
    struct Case {
        float share;
        std::string text;
        float filled;  // share of the bar drawn
    } cases[] = {{1.5f, "5000(100.00%)", 1.0f}, {0.25f, "5000(25.00%)", 0.25f}};
    // An empty line (player id 0) draws its bar without texts over it.
    const RECTF bar = hud::Rect(m_rank, 1001);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_rank->ClearData();
        m_rank->Open();
        m_rank->AddHurtInfo(1, 1, 0, "", 5000, 1, c.share);
        char sz[64];
        CWorldBossRankPage::HurtText(m_rank->m_lines[0], sz, sizeof(sz));
        EXPECT_EQ(sz, c.text);
        // The bar is read from the screen, so a frame has to be drawn after the line is set.
        Tick(16);
        // The bar's orange reaches the filled share of the template's width, no further.
        const float w = bar.right - bar.left;
        const float yMid = (bar.top + bar.bottom) / 2.0f;
        // Samples a 4 by 4 patch at mid height and judges its first pixel; an empty read counts as
        // not orange.
        auto orange = [&](float x) {
            const std::vector<Rgba> px = ReadDesignRect(x - 2.0f, yMid - 2.0f, x + 2.0f, yMid + 2.0f);
            return !px.empty() && px[0].r > 150 && px[0].g > 80 && px[0].g < 160 && px[0].b < 90;
        };
        // Probes 6 units inside the filled end, and below 20 units past it, which leaves room for
        // a soft edge. A full bar has nothing past its end to probe.
        EXPECT_TRUE(orange(bar.left + w * c.filled - 6.0f));
        if (c.filled < 1.0f) {
            EXPECT_FALSE(orange(bar.left + w * c.filled + 20.0f));
        }
    }
}

TEST_F(BossPagesTest, DeathPageRevivesForFreeOnceAndClosesWhenAlive)
{
    // A wait that is not a number counts as 0 seconds.
    struct Case {
        const char* wait;
        int framesBefore;  // whole seconds before the free revive
    } cases[] = {{"x", 0}, {"2", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        SetString(185009, c.wait);
        // Hit points go to 0 before opening because the page closes itself in a frame where the
        // player is alive.
        m_main->SetHP(0);
        m_death->Open();
        ASSERT_TRUE(m_death->IsVisible());
        ForgetSent();
        std::vector<size_t> revives;
        for (int i = 0; i < 4; ++i) {
            Tick(1000);
            // Each entry is the running total since ForgetSent, so the last one covers all four
            // seconds.
            revives.push_back(Requests("s_reliveEx"));
        }
        const size_t want = 1;
        EXPECT_EQ(revives.back(), want) << "asked once per death, not every frame";
        // With a wait of 2, one second is too early, so the first entry must still be 0.
        if (c.framesBefore > 1) {
            EXPECT_EQ(revives[0], 0u);
        }
        // Asking for the revive does not close the page; it waits until the hit points rise above
        // 0.
        EXPECT_TRUE(m_death->IsVisible());
        m_main->SetHP(10);
        Tick(16);
        EXPECT_FALSE(m_death->IsVisible()) << "closed in the frame the player is alive";
        EXPECT_EQ(m_death->m_fWait, 0.0f);
    }
}

TEST_F(BossPagesTest, DeathPageCountdownFillsTheSharedTextWithRedSeconds)
{
    // The text is the other death page's format too: its "%d" is where the
    // seconds go; a text without one follows them.
    const std::string strShared = vx::language::GetStringByID(180136);
    // A colour code is # and six digits, so "#FF00002" is red followed by the number 2. White is
    // set again after the number, and before any text that stands in front of it.
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {"%d秒后自动复活", "#FF00002#FFFFFF秒后自动复活"},
        {"还有%d秒", "#FFFFFF还有#FF00002#FFFFFF秒"},
        {"秒后复活", "#FF00002#FFFFFF秒后复活"},
    };
    // The display drops the fraction, so 2.98 shows as 2.
    SetString(185009, "3");  // 2.98 s left after the first frame
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetString(180136, c.text);
        m_main->SetHP(0);
        m_death->Open();
        Tick(16);
        EXPECT_EQ(std::string(m_death->m_szWait), c.line);
        m_death->Close();
    }
    // TearDown does not restore this string. The loop uses EXPECT checks alone, so this line is
    // reached even when a case fails.
    SetString(180136, strShared);
    EXPECT_EQ(strShared.substr(0, 2), "%d") << "the sample text is a format";
}

TEST_F(BossPagesTest, DeathPageDrawsItsBannerCountdownAndButton)
{
    m_main->SetHP(0);
    m_death->Open();
    Tick(16);
    ASSERT_TRUE(m_death->IsVisible());
    // shibai.png (0x5a1010) over control 1000; the seconds in red glyphs at
    // the top of control 2002; the price line's light glyphs on the button.
    const RECTF banner = hud::Rect(m_death, 1000);
    // An 8 by 8 patch set 4 units in from the corner, clear of the banner's edge. Red and green
    // may each be off by 12.
    const std::vector<Rgba> px = ReadDesignRect(banner.left + 4.0f, banner.top + 4.0f, banner.left + 12.0f,
                                                banner.top + 12.0f);
    ASSERT_FALSE(px.empty());
    EXPECT_NEAR(px[0].r, 0x5a, 12);
    EXPECT_NEAR(px[0].g, 0x10, 12);
    const RECTF wait = hud::Rect(m_death, 2002);
    int red = 0;
    // Only the top 30 units are scanned, where the countdown is drawn. Strong red with little
    // green or blue tells its digits from the white text beside them.
    for (const Rgba& p : ReadDesignRect(wait.left, wait.top, wait.right, wait.top + 30.0f)) {
        red += p.r > 200 && p.g < 60 && p.b < 60 ? 1 : 0;
    }
    EXPECT_GT(red, 10) << "the seconds left";
    const RECTF btn = hud::Rect(m_death, 2000);
    int tan = 0;
    for (const Rgba& p : ReadDesignRect(btn.left, btn.top, btn.right, btn.bottom)) {
        // The ranges lie around 243, 206, 159, the three parts of 0xF3CE9F. Blended glyph edges
        // may fall outside, so a modest count of matching pixels is enough.
        tan += p.r > 220 && p.g > 180 && p.g < 230 && p.b > 130 && p.b < 190 ? 1 : 0;
    }
    EXPECT_GT(tan, 20) << "the price line's glyphs (0xF3CE9F)";
}

}  // namespace
