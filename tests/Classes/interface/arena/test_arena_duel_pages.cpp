// The arena duel's pages as a player meets them: the hub built from the
// role's arena data under a pinned server date (UTC), its purchase questions
// and challenge command; both HP pages over real buffs and a real opponent;
// the VS screen's countdown on the pinned clock; the result page's openings
// and its way back to the hub. Commands are read off the loopback peer.

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "PageTap.h"
#include "PixelBox.h"
#include "SceneMsgSupport.h"
#include "SetDigits.h"
#include "platform/linux/CCEGLView.h"
#include "interface/arena/DuelBars.h"
#include "interface/arena/JingJiChangRewardPage.h"
#include "interface/arena/JingJiChangeEnemyHpPage.h"
#include "interface/arena/JingJiChangeMyHpPage.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/arena/TheArenaFightPreparePage.h"
#include "interface/arena/TheChartsPage.h"
#include "interface/dungeons/WujinshilianwaitingPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/WaitingEnterScenePage.h"
#include "interface/items/ShopPageTest.h"
#include "scene/Buffer.h"
#include "LuaInterface/ToLuaScript.h"
#include "lua.hpp"

namespace {

// 2023-11-18 12:00:00 UTC, a Saturday, and the Sunday after.
constexpr uint32_t kSaturdayNoon = 1700308800u;
// Exactly 86400 seconds after the Saturday pin, so both clocks stand at noon and the time left to
// midnight is the same twelve hours on either day; only the date and the weekday differ.
constexpr uint32_t kSundayNoon = 1700395200u;

// The fixture borrows its five pages from the interface and owns none of them. A test drives them
// through taps or direct calls, then reads their public fields, their control texts and the
// commands that were sent.
class ArenaPagesTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the interface, the manager and the main player used
        // below are its members.
        ShopPageTest::SetUp();
        // The week's dates and the time to midnight are calendar values, so the zone is fixed
        // before the clock is pinned. tzset makes the C library take up the changed variable.
        setenv("TZ", "UTC", 1);
        tzset();
        m_hub = m_pInterface->GetTheArenaDirectPage();
        m_mine = m_pInterface->GetJingJiChangMyHpPage();
        m_enemy = m_pInterface->GetJingJiChangEnemyHpPage();
        m_vs = m_pInterface->GetTheArenaFightPreparePage();
        m_result = m_pInterface->GetJingJiChangRewardPage();
        m_pManager->FreshServiceTime(kSaturdayNoon);
        m_main->SetName("Aster");
        // The first two values are the dan and the points. At dan 5 with 40 points the role is
        // below the 100 points of the promotion series, so a test that changes nothing sees the
        // normal view.
        m_main->SetArenaValues(5, 40, 12);
        m_main->GetArenaRecords().clear();
        // The last recovery lies 600 s back. A chance returns after an hour, so 3600 - 600 = 3000
        // s, or 50 minutes, remain at the pinned moment.
        Stats(m_main, {{"ARENA_CHANCE", 3}, {"ARENA_BUY", 0}, {"ARENA_RECOVER_TIME", static_cast<int>(kSaturdayNoon) - 600}});
    }
    // Hides every page the tests may have left open, the loader included, and resets the shared
    // fight state before the base class takes its own parts down.
    void TearDown() override
    {
        for (vx::ui::Dialog* p : std::vector<vx::ui::Dialog*>{m_hub, m_mine, m_enemy, m_vs, m_result,
                                                              m_pInterface->GetWujinshilianwaitingPage()}) {
            p->ShowWindow(false);
        }
        // The opponent fields are emptied directly instead of through ClearVsPlayerInfo, which
        // would also mark the listed players as deleted.
        m_vs->m_dwVsPlayerID = 0;
        m_vs->m_vecReplyIDs.clear();
        m_pManager->SetFightSceneState(FIGHTSCENESTATE_NONE);
        ShopPageTest::TearDown();
    }
    // Shows the hub without the server's round trip. A failed assertion in here ends only this
    // helper, not the test that called it, so callers still check what they depend on.
    void ShowHub()
    {
        // Open would only send the request and leave the hub hidden; TrueOpen is the step that
        // shows it. The frame after it lets the page draw its texts, which is why countdowns read
        // a second less than the pinned difference.
        m_hub->TrueOpen();
        Tick(16);
        ASSERT_TRUE(m_hub->IsVisible());
    }
    // Builds one fight of the history. The values fill nValue from index 0, and the texts are cut
    // to the size of their arrays, terminator included.
    static sArenaReocrd Record(const char* name, bool won, std::vector<int> values, const char* goods1 = "")
    {
        sArenaReocrd r;
        // At most five values are taken; a shorter list leaves the remaining entries as the
        // record's own construction set them.
        for (size_t i = 0; i < values.size() && i < 5; ++i) r.nValue[i] = values[i];
        std::snprintf(r.szName, sizeof(r.szName), "%s", name);
        std::snprintf(r.szText1, sizeof(r.szText1), "%s", goods1);
        // nCount carries the outcome: 1 for a won fight and 0 for a lost one. The top dan's count
        // of wins and the choice of the history text both depend on it.
        r.nCount = won ? 1 : 0;
        return r;
    }
    // Puts a named opponent at x = 9 in the scene. Tests needing several opponents must pass
    // different ids, since the pages and the commands tell players apart by id alone.
    CPlayer* Opponent(uint32_t id = 7002)
    {
        CPlayer* p = AddOpponent(id, 9.0f);
        p->SetName("Briar");
        p->SetArenaValues(3, 0, 0);
        return p;
    }

    CTheArenaDirectPage* m_hub = nullptr;
    CJingJiChangeMyHpPage* m_mine = nullptr;
    CJingJiChangeEnemyHpPage* m_enemy = nullptr;
    CTheArenaFightPreparePage* m_vs = nullptr;
    CJingJiChangRewardPage* m_result = nullptr;
};

// ---------------------------------------------------------------- hub

TEST_F(ArenaPagesTest, OpenAsksForTheHistoryRankAndTheArenaSceneShowsTheHub)
{
    // The reward flag is set beforehand so that finding it false afterwards proves that Open
    // clears it.
    m_hub->SetRewarState(1, true);
    m_hub->Open(false);
    EXPECT_FALSE(m_hub->IsVisible()) << "Open only asks";
    EXPECT_FALSE(m_hub->m_bRewardState[1]);
    const std::vector<std::string> sent = SentOf(223);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 228u);
    // The payload starts after the 6-byte head and holds three blocks of 74 bytes: 6 + 3 * 74 =
    // 228. Each block has a single 1 at its offset 48, which gives the bytes 54, 128 and 202; the
    // rest must be zero.
    for (size_t i = 6; i < sent[0].size(); ++i) {
        EXPECT_EQ(static_cast<int>(sent[0][i]), (i == 54 || i == 128 || i == 202) ? 1 : 0) << i;
    }

    // The reply asks for the arena scene; the hub shows once it has loaded.
    MsgBytes reply(223, 228);
    // The parser takes a non-const pointer, so it gets a local copy of the reply with writable
    // bytes.
    std::string bytes = reply.b;
    m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    EXPECT_FALSE(m_hub->IsVisible());
    // The fight scene state changes as soon as the reply is handled, while the hub is still
    // hidden; showing the hub is left to the end of loading.
    EXPECT_EQ(m_pManager->GetFightSceneState(), FIGHTSCENESTATE_OUTLINE);
    const std::vector<std::string> enter = SentOf(63);
    ASSERT_EQ(enter.size(), 1u);
    // The enter command carries the wanted scene's id at byte 10.
    EXPECT_EQ(LE32(enter[0], 10), 1110u);

    // No map is loaded here. The scene id, the fight map flag, the waiting state and the loader's
    // done flag are set by hand, so the next frame finds what a finished load would leave behind.
    m_scene->SetID(1110);
    m_scene->isfightmap = 1;
    m_pManager->m_eGameState = E_WAITINGENTERSCENE;
    m_pInterface->GetWaitingEnterScenePage()->m_bLoadingDone = true;
    Tick(16);
    EXPECT_EQ(m_pManager->GetGameState(), E_JINGJICHANG);
    EXPECT_TRUE(m_hub->IsVisible());
}

TEST_F(ArenaPagesTest, ViewByDanAndPointsAndTheRecoveryCountdown)
{
    // The normal view holds at the top dan whatever the points, and elsewhere while the points are
    // below 100. The points 99 and 100 lie on either side of that limit, and the chances 9 and 10
    // on either side of a full count.
    struct Case {
        int dan, points, chance;
        bool normal;
        int banner;
        bool recovery;
    } cases[] = {
        {21, 0, 3, true, 10795, true},    // top dan: the won fights
        {5, 99, 9, true, 10776, true},    // points below the 100 needed
        {5, 100, 10, false, 10777, false},  // enough points: the promotion series; 10 chances, no countdown
    };
    // Two of the three fights are won, which is the number the top dan's view has to count.
    m_main->GetArenaRecords() = {Record("Bram", true, {}), Record("Cira", false, {}), Record("Dorn", true, {})};
    for (const Case& c : cases) {
        // Dan and points are packed into one number for the trace: dan 5 with 99 points reads
        // 5099.
        SCOPED_TRACE(c.dan * 1000 + c.points);
        m_main->SetArenaValues(c.dan, c.points, 12);
        m_main->SaveVarInt("ARENA_CHANCE", c.chance);
        ShowHub();
        EXPECT_EQ(m_hub->m_bNormalView, c.normal);
        EXPECT_EQ(ControlText(m_hub, 1014), Text(c.banner));
        // Controls 2010 and 2002 belong to opposite views, so exactly one of them may be visible
        // in each case.
        EXPECT_EQ(Shown(m_hub, 2010), c.normal);
        EXPECT_EQ(Shown(m_hub, 2002), !c.normal);
        EXPECT_EQ(m_hub->m_bRecoveryShown, c.recovery);
        if (c.dan == 21) {
            EXPECT_EQ(m_hub->m_nTopDanWins, 2);
        }
    }
    // Recovered 600 s ago: the next challenge comes in 50 minutes, less the frame drawn since.
    m_main->SaveVarInt("ARENA_CHANCE", 3);
    ShowHub();
    // The last case left 10 chances, which stops the countdown, so the count was lowered to 3
    // first. 50:00 then becomes 49:59 after one 16 ms frame, because part seconds are dropped.
    EXPECT_EQ(m_hub->m_strRecover, "49:59");
    EXPECT_EQ(ControlText(m_hub, 1017), "3");
}

TEST_F(ArenaPagesTest, PurchaseQuestionsByPriceVipAndGold)
{
    // Without VIP the price starts at 10 gold and rises by 5 with each purchase, while the
    // purchases left fall from 3: after two purchases the question names 20 gold and 1 left. With
    // 9 gold the first price cannot be met. After 20 purchases, VIP 14 and VIP 15 get different
    // refusals.
    struct Case {
        unsigned vip;
        int bought;
        unsigned gold;
        std::string text;
    } cases[] = {
        {0, 0, 100, Formatted(10775, 10, 3)},
        {0, 1, 100, Formatted(10775, 15, 2)},
        {0, 2, 100, Formatted(10775, 20, 1)},
        {0, 0, 9, Text(180371)},
        {14, 20, 1000, Text(180555)},
        {15, 20, 1000, Text(180554)},
    };
    ShowHub();
    // The same button challenges while a chance is left and asks about a purchase only at 0, so
    // the count must be emptied before the cases run.
    m_main->SaveVarInt("ARENA_CHANCE", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The previous case's question is closed first; otherwise the visibility check below could
        // pass on the old box.
        m_box->Close();
        m_main->GetPlayerProperty().viplevel = c.vip;
        m_main->GetPlayerProperty().gold = c.gold;
        m_main->SaveVarInt("ARENA_BUY", c.bought);
        m_hub->TouchChangeBt();
        ASSERT_TRUE(m_box->IsVisible());
        EXPECT_EQ(m_box->m_strText, c.text);
    }
    EXPECT_TRUE(SentOf(55).empty()) << "no challenge without chances";
    // Yes to a purchase asks the server through the player's script.
    m_box->Close();
    m_main->GetPlayerProperty().viplevel = 0;
    // Back to the first purchase at the lowest price. The 1000 gold of the last case is still
    // there, so the button asks the question instead of refusing.
    m_main->SaveVarInt("ARENA_BUY", 0);
    m_hub->TouchChangeBt();
    ASSERT_NE(m_box->m_pfnYes, nullptr);
    // The log is emptied just before the answer, so the script request found afterwards can only
    // come from the yes callback.
    ForgetSent();
    m_box->m_pfnYes(nullptr);
    EXPECT_TRUE(SentText("s_buyarenafight"));
}

TEST_F(ArenaPagesTest, ChallengeWithAChanceSendsTheSixByteCommand)
{
    m_main->SaveVarInt("ARENA_CHANCE", 1);
    ShowHub();
    // The tap goes through the button's rectangle on the page, so the hit test is covered as well
    // as the handler, unlike the direct TouchChangeBt calls of the purchase test.
    TapAt(hud::Rect(m_hub, 3004));
    const std::vector<std::string> sent = SentOf(55);
    ASSERT_EQ(sent.size(), 1u);
    // Six bytes are the bare head: the challenge has no payload and names no opponent.
    EXPECT_EQ(sent[0].size(), 6u);
    EXPECT_TRUE(m_hub->m_bChangeBtTouched);
    EXPECT_FALSE(m_box->IsVisible());
}

TEST_F(ArenaPagesTest, WeekTextsOnSaturdayAndSunday)
{
    // The arena week runs from Sunday to Saturday. On Saturday the 18th no whole day is left, so
    // only the clock part appears, and the dates shown are 11/12 to 11/18.
    ShowHub();
    EXPECT_EQ(m_hub->m_strWeek, "") << "Saturday: no days left";
    EXPECT_EQ(m_hub->m_strWeekLine, "11:59:59") << "midnight less the frame drawn since noon";
    EXPECT_EQ(ControlText(m_hub, 1007), Formatted(10741, 11, 12, 11, 18));
    // Moving the clock alone does not redo the texts, so the hub is opened again. Sunday the 19th
    // starts the next week: six whole days remain and the dates move to 11/19 to 11/25.
    m_pManager->FreshServiceTime(kSundayNoon);
    ShowHub();
    EXPECT_EQ(m_hub->m_strWeek, Formatted(10868, 6));
    EXPECT_EQ(m_hub->m_strWeekLine, Formatted(10868, 6) + "11:59:59");
    EXPECT_EQ(ControlText(m_hub, 1007), Formatted(10741, 11, 19, 11, 25));
}

TEST_F(ArenaPagesTest, HistoryLinesByPresentValues)
{
    // The text of a lost fight is picked by the values that are present. A negative first value is
    // shown without its sign, so -20 reads 20. Index 3 is the count of the first goods and index 4
    // that of the second.
    m_main->GetArenaRecords() = {
        Record("Bram", true, {}),
        Record("Cira", false, {}),
        Record("Dorn", false, {-20}),
        Record("Eli", false, {0, 7, 0, 2}, "sword_01"),
        Record("Fay", false, {0, 5, 6, 1, 3}, "sword_01"),
    };
    ShowHub();
    // The record holds only the goods' key, sword_01; the page must replace it with the name from
    // the language table.
    const std::string sword = Text(40101);
    // Fay's line gives the value at index 2 before the one at index 1, so {0, 5, 6, 1, 3} reads 6,
    // then 5. Her second goods have a count but no key set, and the name falls to text 0.
    const std::vector<std::string> want = {
        Formatted(11101, "Bram"),
        Formatted(11151, "Cira"),
        Formatted(11174, "Dorn", 20),
        Formatted(11161, "Eli", 7, sword.c_str(), 2),
        Formatted(11186, "Fay", 6, 5, sword.c_str(), 1, Text(0).c_str(), 3),
    };
    // Joining the rows makes the comparison independent of where the font breaks a line, yet it
    // still checks the order of the records and every character.
    std::string all;
    for (const std::string& line : m_hub->m_vecLines) all += line;
    std::string wanted;
    for (const std::string& w : want) wanted += w;
    EXPECT_EQ(all, wanted) << "wrapped lines join to the texts";
    // The scroll bar depends on wrapped rows, not on the number of records: it appears only when
    // there are more rows than fit.
    EXPECT_EQ(Shown(m_hub, 1015), static_cast<int>(m_hub->m_vecLines.size()) > m_hub->m_nVisibleRows);

    // Twelve fights overflow the list: a flick coasts, a short tap does not.
    m_main->GetArenaRecords().assign(12, Record("Bram", true, {}));
    ShowHub();
    ASSERT_GT(static_cast<int>(m_hub->m_vecLines.size()), m_hub->m_nVisibleRows);
    EXPECT_TRUE(Shown(m_hub, 1015));
    const RECTF list = hud::Rect(m_hub, 1012);
    // The touch starts 20 units inside the edge with the smaller y, which leaves room for a drag
    // of 60 towards larger y.
    const float x = (list.left + list.right) / 2.0f, y = list.top + 20.0f;
    PressAt(x, y);
    Tick(16);
    // Ten units between press and release still count as a tap, so no coasting frames may be left
    // over.
    ReleaseAt(x, y + 10.0f);
    Tick(16);
    EXPECT_EQ(m_hub->m_scroll.nFrames, 0) << "a tap";
    PressAt(x, y);
    Tick(16);
    // Each drag is followed by a frame, so the page sees the finger move over time and has a
    // movement to carry on after the release.
    DragTo(x, y + 40.0f);
    Tick(16);
    DragTo(x, y + 60.0f);
    Tick(16);
    ReleaseAt(x, y + 60.0f);
    Tick(16);
    EXPECT_GT(m_hub->m_scroll.nFrames, 0);
    EXPECT_GT(m_hub->m_scroll.fOffset, 0.0f);
    // The offset may not pass the last full view. A row is 41 units high, so 12 rows in a list
    // that shows 5 could scroll by at most 7 * 41 = 287.
    EXPECT_LE(m_hub->m_scroll.fOffset,
              (static_cast<float>(m_hub->m_vecLines.size()) - static_cast<float>(m_hub->m_nVisibleRows)) * 41.0f);
}

// ---------------------------------------------------------------- HP pages

TEST_F(ArenaPagesTest, BuffTimesGridAndPowerDigits)
{
    // Below a minute the text is whole seconds, from there on whole minutes, both rounded down:
    // 59999 ms still reads 59, and 125000 ms, just over two minutes, reads 2m.
    struct Case {
        int ms;
        const char* text;
    } cases[] = {{59000, "59"}, {59999, "59"}, {60000, "1m"}, {61000, "1m"}, {125000, "2m"}};
    for (const Case& c : cases) {
        char sz[16];
        duelbars::BuffTimeText(c.ms, sz, sizeof(sz));
        EXPECT_STREQ(sz, c.text) << c.ms;
    }
    // Six buffs are one more than a row holds. Index 4 is the last of the first row, at 4 * 38 =
    // 152 units from the anchor, and index 5 starts again at the anchor's left edge.
    for (int id = 901; id <= 906; ++id) m_main->AddBuffer(id, 0, 0);
    m_mine->Open();
    Tick(16);
    const RECTF anchor = hud::Rect(m_mine, 1007);
    EXPECT_EQ(duelbars::DrawBuffs(m_main, anchor, nullptr), 6);
    const RECTF sixth = duelbars::BuffRect(anchor, 5);
    EXPECT_FLOAT_EQ(sixth.left, anchor.left);
    EXPECT_FLOAT_EQ(sixth.bottom, anchor.bottom - 38.0f) << "a second row above the first";
    EXPECT_FLOAT_EQ(duelbars::BuffRect(anchor, 4).left, anchor.left + 4 * 38.0f);

    const RECTF power = hud::Rect(m_mine, 2000);
    // The return value is the number of digits drawn, five for 12345.
    EXPECT_EQ(duelbars::DrawPower(power, 12345), 5);
    // The step between digits is the control's width cut to a whole number, times 0.85. A width of
    // 20.6 would give 20 * 0.85 = 17, and so 68 units to the fifth digit.
    EXPECT_FLOAT_EQ(duelbars::DigitRect(power, 4).left,
                    power.left + 4.0f * static_cast<float>(static_cast<int>(hud::Width(power))) * 0.85f);
    EXPECT_FLOAT_EQ(duelbars::BarWidth(200.0f, 5, 0), 0.0f) << "a maximum of 0 is an empty bar";
}

// The power digits as drawn: each a light glyph at least 8 pixels tall on its
// dark plate, and different digits different glyphs (not solid squares).
TEST_F(ArenaPagesTest, PowerDigitsAreReadableGlyphs)
{
    // The four digits of 1847 all differ, which the comparison of glyphs further down relies on.
    Stats(m_main, {{"PLAYER_POWER", 1847}});
    m_mine->Open();
    Tick(16);
    const RECTF power = hud::Rect(m_mine, 2000);
    std::vector<std::vector<bool>> glyphs;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The cell up to where the next digit's plate begins.
        RECTF cell = duelbars::DigitRect(power, i);
        cell.right = cell.left + hud::Width(power) * 0.85f;
        const std::vector<Rgba> pixels = ReadDesignRect(cell.left, cell.top, cell.right, cell.bottom);
        // Its width in pixels as ReadDesignRect takes it (a one-pixel border left out).
        cc::CCEGLView* view = cc::CCDirector::sharedDirector()->getOpenGLView();
        const float vx0 = view->getViewPortRect().origin.x;
        // Both edges are cut to whole pixels and one pixel is left out on each side. Edges at 10.3
        // and 30.7 would give 30 - 1 - (10 + 1) = 18 pixels.
        const int w = static_cast<int>(vx0 + cell.right * view->getScaleX()) - 1 -
                      (static_cast<int>(vx0 + cell.left * view->getScaleX()) + 1);
        ASSERT_GT(w, 0);
        // The pixels come as one flat list without a row length. A size that is no multiple of the
        // computed width would mean the width is wrong, and every index below would then mix up
        // rows.
        ASSERT_EQ(pixels.size() % static_cast<size_t>(w), 0u);
        const int h = static_cast<int>(pixels.size()) / w;
        // The limits start crossed over, so a cell without any light pixel ends with a negative
        // height and fails the check instead of passing it.
        int light = 0, dark = 0, minY = h, maxY = -1;
        std::vector<bool> glyph;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Rgba& p = pixels[static_cast<size_t>(y * w + x)];
                // Light strokes (a thin "1" is filtered down from pure white).
                const bool on = p.r >= 110 && p.g >= 110 && p.b >= 110;
                glyph.push_back(on);
                light += on;
                // Pixels between the two limits, such as softened stroke edges, count neither as
                // light nor as dark.
                dark += p.r < 60 && p.g < 60 && p.b < 60;
                if (on) minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
        EXPECT_GT(light, 6) << "glyph strokes";
        // Demanding more dark than light pixels rules out a solid light block, which would pass
        // both the stroke count and the height check.
        EXPECT_GT(dark, light) << "on a dark plate";
        EXPECT_GE(maxY - minY + 1, 8) << "glyph height in pixels";
        glyphs.push_back(glyph);
    }
    for (size_t i = 1; i < glyphs.size(); ++i) EXPECT_NE(glyphs[i], glyphs[0]) << "digit " << i;
    // And each reads as its own digit, in order.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(setdigits::ReadDigit(duelbars::DigitRect(power, i)), "1847"[i] - '0') << i;
}

TEST_F(ArenaPagesTest, EnemyPageFollowsItsIdAndTheGiveUpEndsAtHpZero)
{
    // No player has this id, so Open has nobody to show. The id has to be set before Open, because
    // Open decides by it whether the page appears.
    m_enemy->SetEnemyPlayerId(9999);
    m_enemy->Open();
    EXPECT_FALSE(m_enemy->IsVisible()) << "an id the scene lacks shows nothing";

    CPlayer* briar = Opponent();
    m_enemy->SetEnemyPlayerId(7002);
    // The name is looked up when the id is set, before the page has been opened.
    EXPECT_EQ(m_enemy->m_strEnemyName, "Briar");
    m_mine->Open();
    m_enemy->Open();
    Tick(16);
    ASSERT_TRUE(m_enemy->IsVisible());
    EXPECT_EQ(ControlText(m_enemy, 1001), "Briar LV." + std::to_string(briar->GetRoleLevel()));
    EXPECT_TRUE(m_mine->m_bGiveUpEnabled);

    // At HP 0 the duel is decided, so giving up is switched off. Raising the HP again must not
    // switch it back on, and the tap on the button must then bring up no question.
    briar->SetHP(0);
    Tick(16);
    EXPECT_FALSE(m_mine->m_bGiveUpEnabled);
    briar->SetHP(500);
    Tick(16);
    EXPECT_FALSE(m_mine->m_bGiveUpEnabled) << "for good, until the next Open";
    TapAt(hud::Rect(m_mine, 1004));
    EXPECT_FALSE(m_box->IsVisible());

    // The opponent leaves the scene: the page draws nothing and keeps only the id.
    m_scene->DeleteChildObject(TYPE_PLAYER, 7002);
    Tick(16);
    // The page finds its opponent through the id on each request, so a player who has left gives
    // null instead of a stale pointer. The test does not use briar after the removal either.
    EXPECT_EQ(m_enemy->GetEnemy(), nullptr);
}

TEST_F(ArenaPagesTest, GiveUpInTheArenaReportsTheLossAndReturnsThroughTheLoader)
{
    m_scene->SetID(1110);
    m_pManager->SetFightSceneState(FIGHTSCENESTATE_OUTLINE);
    Opponent();
    m_mine->Open();
    // This page needs the id for the loss report, while the enemy page needs it to open at all.
    m_mine->SetEnemyPlayerId(7002);
    m_enemy->SetEnemyPlayerId(7002);
    m_enemy->Open();
    Tick(16);
    TapAt(hud::Rect(m_mine, 1004));
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_EQ(m_box->m_strText, Text(11437));
    ASSERT_NE(m_box->m_pfnYes, nullptr);
    // Emptied after the question has appeared, so the one command counted below is the report sent
    // by the yes answer.
    ForgetSent();
    m_box->m_pfnYes(nullptr);
    m_box->Close();
    const std::vector<std::string> lost = SentOf(57);
    ASSERT_EQ(lost.size(), 1u);
    // The head of 6 bytes is followed by three 4-byte fields: the enemy at 6, another at 10, and
    // the result at 14, ending at 18.
    EXPECT_EQ(lost[0].size(), 18u);
    EXPECT_EQ(LE32(lost[0], 6), 7002u) << "the enemy";
    EXPECT_EQ(LE32(lost[0], 14), 0u) << "result 0";
    // Leaving the fight puts the player on the arena's fixed spot, facing a quarter turn in
    // radians (half of pi).
    EXPECT_FLOAT_EQ(m_main->GetPosX(), 11.97f);
    EXPECT_FLOAT_EQ(m_main->GetPosY(), -1.3f);
    EXPECT_NEAR(m_main->GetGameObjectProperty()->fDir, 1.5707963f, 1e-5);
    EXPECT_FALSE(m_mine->IsVisible());
    EXPECT_FALSE(m_enemy->IsVisible());
    CWujinshilianwaitingPage* loader = m_pInterface->GetWujinshilianwaitingPage();
    ASSERT_TRUE(loader->IsVisible());
    // At most 40 frames, about 640 ms, are allowed, so a loader that does not close fails the next
    // check instead of hanging the test.
    for (int i = 0; i < 40 && loader->IsVisible(); ++i) Tick(16);
    EXPECT_FALSE(loader->IsVisible());
    EXPECT_TRUE(m_hub->IsVisible()) << "the loader's close brings the hub back";
}

// ---------------------------------------------------------------- VS screen

TEST_F(ArenaPagesTest, VsRevealsAtThreeAndStartsTheFightAtZero)
{
    // The countdown runs from 5: two seconds of searching bring it to 3, where the opponent is
    // revealed, and three more bring it to 0.
    CPlayer* briar = Opponent();
    m_vs->AddVsPlayerInfo(briar);
    m_vs->Open();
    Tick(16);
    EXPECT_TRUE(m_vs->m_bSearching);
    // Each step is 1001 ms, a little over a second, so that every call brings the count down by
    // one.
    Tick(1001);
    Tick(1001);
    EXPECT_EQ(m_vs->m_nCountdown, 3);
    EXPECT_FALSE(m_vs->m_bSearching) << "revealed at 3";
    EXPECT_EQ(ControlText(m_vs, 3000), "Briar");
    Tick(1001);
    Tick(1001);
    EXPECT_TRUE(m_vs->IsVisible());
    Tick(1001);
    EXPECT_FALSE(m_vs->IsVisible()) << "the fight starts at 0";
    // Starting the fight hands the opponent's id to both HP pages. Without it the enemy page could
    // not open and a give-up would have no enemy to report.
    EXPECT_EQ(m_mine->m_dwEnemyID, 7002u);
    EXPECT_EQ(m_enemy->m_dwEnemyID, 7002u);
    // Different camps make the two players opponents, and the opponent's script takes its target
    // from m_nEnemyID, which is the main player's id.
    EXPECT_EQ(m_main->GetCamp(), 2);
    EXPECT_EQ(briar->GetCamp(), 3);
    EXPECT_EQ(briar->m_nEnemyID, 4242);
    EXPECT_EQ(m_pManager->GetGameState(), E_JINGJICHANG);
    EXPECT_EQ(m_pManager->GetFightSceneState(), FIGHTSCENESTATE_OUTLINE);
}

TEST_F(ArenaPagesTest, VsStartButtonRevealsNowAndFightsHalfASecondLater)
{
    CPlayer* briar = Opponent();
    m_vs->AddVsPlayerInfo(briar);
    m_vs->Open();
    Tick(16);
    TapAt(hud::Rect(m_vs, 1001));
    EXPECT_FALSE(m_vs->m_bSearching);
    EXPECT_TRUE(m_vs->IsVisible());
    // 400 ms stay under the half second after the tap, and another 120 ms take the total to 520
    // ms, past it.
    Tick(400);
    EXPECT_TRUE(m_vs->IsVisible());
    Tick(120);
    EXPECT_FALSE(m_vs->IsVisible());
    EXPECT_EQ(briar->GetCamp(), 3);

    // Without an opponent the start button goes back to the hub.
    m_vs->ClearVsPlayerInfo();
    // Clearing also marks briar as deleted, so the page opens this time with nobody to reveal.
    m_vs->Open();
    Tick(16);
    // Old prompts are dropped so that text 11532 can only come from this tap.
    ForgetPrompts();
    TapAt(hud::Rect(m_vs, 1001));
    EXPECT_TRUE(Prompted(11532));
    EXPECT_FALSE(m_vs->IsVisible());
    EXPECT_TRUE(m_hub->IsVisible());
}

TEST_F(ArenaPagesTest, ClearingTheOpponentRemovesEveryListedPlayer)
{
    CPlayer* briar = Opponent(7002);
    CPlayer* cira = Opponent(7003);
    m_vs->AddVsPlayerInfo(briar);
    m_vs->AddVsReplyPlayer(7003);
    // The main player is put on the list on purpose: clearing walks all listed ids and must pass
    // over the role itself.
    m_vs->AddVsReplyPlayer(m_main->GetID());
    EXPECT_EQ(m_vs->m_strVsName, "Briar");
    m_vs->ClearVsPlayerInfo();
    // Clearing marks the players as deleted, and no frame runs before these checks, so the
    // pointers can still be asked.
    EXPECT_TRUE(briar->IsDelete());
    EXPECT_TRUE(cira->IsDelete());
    EXPECT_FALSE(m_main->IsDelete());
    EXPECT_EQ(m_vs->m_dwVsPlayerID, 0u);
    EXPECT_TRUE(m_vs->m_vecReplyIDs.empty());
}

// ---------------------------------------------------------------- result page

TEST_F(ArenaPagesTest, ArenaResultTextsAndTheWayBackToTheHub)
{
    // Fills the other kind of result first, so the arena opening below has an old text in control
    // 2000 to clear.
    m_result->OpenBasicExericseReward(true, 1, 5);
    EXPECT_EQ(ControlText(m_result, 2000), Formatted(10641, 5));
    m_result->Open(true, 0, 0);
    EXPECT_TRUE(m_result->IsVisible());
    EXPECT_EQ(m_result->m_szText, "") << "both values below 1: the picture only";
    EXPECT_EQ(ControlText(m_result, 2000), "") << "each opening clears the other text";
    EXPECT_NE(m_result->m_nPicTex, 0u);
    // Both values are above 0 this time, so each adds its own sentence, joined in this order.
    m_result->Open(true, 30, 20);
    EXPECT_EQ(m_result->m_szText, Formatted(30460, 30) + Formatted(30466, 20));
    EXPECT_FLOAT_EQ(m_main->GetPosX(), 11.97f);

    // Closing the result leads back to the hub in this fight state. The player's HP page is opened
    // too, so that its closing on the way can be seen.
    m_pManager->SetFightSceneState(FIGHTSCENESTATE_OUTLINE);
    m_mine->Open();
    Tick(16);
    TapAt(hud::Rect(m_result, 3000));
    EXPECT_FALSE(m_result->IsVisible());
    EXPECT_FALSE(m_mine->IsVisible());
    EXPECT_TRUE(m_hub->IsVisible());
    // The picture is loaded for each opening and let go on closing; a zero handle shows that the
    // page no longer holds it.
    EXPECT_EQ(m_result->m_nPicTex, 0u);
}

TEST_F(ArenaPagesTest, BossResultRowsAndLines)
{
    // A ranking goes up to the next reward row: 11 takes row 20 and 51 takes row 100, while 1, 10
    // and 50 have rows of their own. Row 100 ends at ranking 99, so 100 already takes row 101.
    struct Case {
        int ranking, row;
    } cases[] = {{99, 100}, {100, 101}, {10, 10}, {11, 20}, {1, 1}, {50, 50}, {51, 100}};
    for (const Case& c : cases) EXPECT_EQ(CJingJiChangRewardPage::BossRewardRow(c.ranking), c.row) << c.ranking;

    // The rewards are given, but the ranking is 0, and that alone must keep the page closed.
    m_result->Open(true, 2, 0, 0, 0, 1, 1, 1, 1);
    EXPECT_FALSE(m_result->IsVisible()) << "a ranking below 1 is not shown";
    // Ranking 11 with a first reward of 40 and three of the second goods. Rewards of 0 add no
    // line, so two lines are expected.
    m_result->Open(true, 2, 11, 40, 0, 0, 3, 0, 0);
    ASSERT_TRUE(m_result->IsVisible());
    EXPECT_EQ(m_result->m_szText, Formatted(180133, 2, 11));
    ASSERT_EQ(m_result->m_vecLines.size(), 2u);
    EXPECT_EQ(m_result->m_vecLines[0], Text(180117) + "  40");
    // Row 20's second goods.
    const zConfigTable* rewards = GetWorldBossRewardTable();
    ASSERT_NE(rewards, nullptr);
    // The name takes three steps: the reward row gives the goods' id, the goods table gives the id
    // of the name, and the language table gives the text.
    const std::string name = Text(GetGoodsTable()->cellToInt32(rewards->cell(20u, "name2"), "nameid"));
    EXPECT_EQ(m_result->m_vecLines[1], name + Text(180121) + "3");
}

// ---------------------------------------------------------------- duellists

// The duellists' own scripts, started by the VS screen's start of the fight
// by occupation: each walks up to its enemy until within its reach (the
// soldier 2, the master 6) and there strikes with a ready skill, else its
// normal skill.
TEST_F(ArenaPagesTest, DuellistsWalkInToTheirReachThenStrike)
{
    // Occupations 1 and 3 share the soldier's script, 2 and 4 the master's. Each script gets one
    // gap outside its reach and one inside it, so one update must give either a step or a strike,
    // never both.
    struct Case {
        const char* what;
        uint32_t occ;
        const char* script;
        float gap;
        int moves, strikes;
    } cases[] = {
        {"the soldier 4 away walks in", 1, "monster_lua/ArenaSoldier.lua", 4.0f, 1, 0},
        {"the soldier 1.5 away strikes", 3, "monster_lua/ArenaSoldier.lua", 1.5f, 0, 1},
        {"the master 8 away walks in", 2, "monster_lua/ArenaMaster.lua", 8.0f, 1, 0},
        {"the master 5 away strikes", 4, "monster_lua/ArenaMaster.lua", 5.0f, 0, 1},
        {"any other occupation fights without a script", 5, nullptr, 4.0f, 0, 0},
    };
    uint32_t id = 7100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPlayer* fighter = AddOpponent(++id, 2.0f);
        fighter->GetPlayerProperty().occ = c.occ;
        // Mana and a normal skill are supplied so that a fighter within reach has something to
        // strike with.
        fighter->SetMaxMP(1000);
        fighter->SetMP(1000);
        fighter->SetNormalSkillID(100);
        // The fighter stands at x = 2, so the gap is the distance along x: a gap of 1.5 puts the
        // main player at 3.5.
        m_main->SetPosXY(2.0f + c.gap, -2.0f);
        m_vs->AddVsPlayerInfo(fighter);
        // Starts the fight at once, without opening the page or waiting for the countdown.
        m_vs->SetFail();
        EXPECT_EQ(fighter->m_nEnemyID, static_cast<int>(m_main->GetID()));
        if (!c.script) {
            EXPECT_EQ(fighter->GetLuaScript(), nullptr);
            continue;
        }
        ASSERT_NE(fighter->GetLuaScript(), nullptr) << "the start of the fight starts the script";
        EXPECT_EQ(fighter->GetLuaScript()->GetFileName(), c.script);
        ASSERT_EQ(fighter->GetEnemy(), m_main);
        lua_State* L = fighter->GetLuaScript()->GetLuaState();
        // A script host serves the next duellist again: its counts start afresh here.
        ASSERT_EQ(0, luaL_dostring(L, "local n = arenacalls.Start or 0 arenacalls = {} return n"));
        EXPECT_GE(lua_tointeger(L, -1), 1) << "started";
        // The chunk left one result on the Lua stack; it is popped so that the indices used below
        // count from a clean top.
        lua_pop(L, 1);
        // One update is one decision of the script, so the counts can be compared exactly.
        fighter->ExcuteScriptFunction("Update");
        ASSERT_EQ(0, luaL_dostring(L, "return arenacalls.MoveStep or 0, arenacalls.UseSkill or 0"));
        // With two results on the stack, -2 is the first returned value and -1 the second.
        EXPECT_EQ(lua_tointeger(L, -2), c.moves);
        EXPECT_EQ(lua_tointeger(L, -1), c.strikes);
        lua_pop(L, 2);
        EXPECT_EQ(fighter->IsSkillRunning(), c.strikes == 1);
        EXPECT_EQ(fighter->IsArrive(), c.moves == 0) << "on its way while walking in";
        // Ends the strike so that no running skill carries over into the next duellist's case.
        fighter->StopSkill();
    }
}

// The duel the VS screen starts ends by a fall or by the time limit (90 s,
// the larger share of HP left winning): the opponent's script reports the
// end once, through the main player (1/57: the opponent at 6, the result at 14).
TEST_F(ArenaPagesTest, TheOpponentsScriptReportsTheEndOfTheDuelOnce)
{
    struct Case {
        const char* what;
        bool timeUp, won;
    } cases[] = {
        {"the opponent falls", false, true},
        {"time is up, the opponent's HP lower", true, true},
        {"time is up, the player's HP lower", true, false},
        {"the player falls", false, false},
    };
    uint32_t id = 7200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The earlier cases may have cost the main player HP, and the time limit compares shares
        // of HP, so every duel starts at full.
        m_main->SetHP(m_main->GetMaxHP());
        CPlayer* briar = Opponent(++id);
        briar->GetPlayerProperty().occ = 1;
        // Reset first, so that finding the outline state below proves that the start of the fight
        // set it.
        m_pManager->SetFightSceneState(FIGHTSCENESTATE_NONE);
        m_vs->AddVsPlayerInfo(briar);
        m_vs->SetFail();
        ASSERT_NE(briar->GetLuaScript(), nullptr);
        ASSERT_EQ(m_pManager->GetFightSceneState(), FIGHTSCENESTATE_OUTLINE);
        ForgetSent();
        briar->ExcuteScriptFunction("Update");
        EXPECT_TRUE(SentOf(57).empty()) << "both stand";
        if (c.timeUp) {
            CShape* behind = c.won ? static_cast<CShape*>(briar) : m_main;
            // A quarter of the HP against a full bar makes the smaller share clear, whatever the
            // two maximum values are.
            behind->SetHP(behind->GetHP() / 4);
            // 89000 ms are still inside the limit of 90 s; the 1001 ms added later bring the duel
            // to 90001 ms, just past it.
            Tick(89000);
            briar->ExcuteScriptFunction("Update");
            EXPECT_TRUE(SentOf(57).empty()) << "a second before the limit";
            Tick(1001);
        } else {
            CShape* fallen = c.won ? static_cast<CShape*>(briar) : m_main;
            CShape* striker = c.won ? static_cast<CShape*>(m_main) : briar;
            // The blow takes all the HP that is left, so the fall is certain, and it names the
            // other duellist as the striker.
            fallen->LostHP(fallen->GetHP(), false, 0, striker, BLOOD_OTHER);
        }
        // Any of these three calls could report the end. Together they must send a single command,
        // so the script has to remember that it has reported.
        briar->ExcuteScriptFunction("Update");
        briar->ExcuteScriptFunction("Update");
        briar->ExcuteScriptFunction("DeadEffect");
        const std::vector<std::string> sent = SentOf(57);
        ASSERT_EQ(sent.size(), 1u) << "reported once";
        EXPECT_EQ(LE32(sent[0], 6), id) << "the opponent";
        EXPECT_EQ(LE32(sent[0], 14), c.won ? 1u : 0u);
    }
    m_main->SetHP(m_main->GetMaxHP());
}

}  // namespace

// ---------------------------------------------------------------- rankings

// The selected tab of the rankings wears a gold outline; the others do not,
// and the outline follows a tap on another tab.
TEST_F(ArenaPagesTest, TheSelectedRankingTabIsMarked)
{
    // The page is closed first, so the tab it opens on is set by this test and not by an earlier
    // opening.
    CTheChartsPage* charts = m_pInterface->GetTheChartsPage();
    charts->Close();
    charts->Open(1);
    charts->TrueOpen();
    Tick(16);
    ASSERT_TRUE(charts->IsVisible());
    const RECTF first = hud::Rect(charts, 2000);
    // The distance between the first two tabs is measured on the page and reused for all six,
    // which assumes that they are evenly spaced.
    const float fPitch = first.top - hud::Rect(charts, 2001).top;
    const auto tab = [&](int i) { return hud::Moved(first, 0.0f, -fPitch * static_cast<float>(i)); };
    const auto outlined = [&](int i) {
        const RECTF rc = tab(i);
        const float my = (rc.top + rc.bottom) / 2.0f;
        // A strip 4 units wide and 6 high at the middle of the tab's left edge. One pixel close to
        // the gold is enough, since the strip is wider than the outline has to be.
        const std::vector<Rgba> edge = ReadDesignRect(rc.left, my - 3.0f, rc.left + 4.0f, my + 3.0f);
        return std::any_of(edge.begin(), edge.end(),
                           [](const Rgba& c) { return pixels::Near(c, Rgba{0xff, 0xd0, 0x40, 255}, 16); });
    };
    // Tab kinds in order: 2, 0, 9, 4, 8, 1; the page opened on kind 1, the last tab.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(outlined(i), i == 5) << "tab " << i;
    TapAt(tab(0));
    Tick(16);
    // The first tab stands for kind 2, so the page's field holds the kind and not the tab's
    // position.
    ASSERT_EQ(charts->m_nOpenTab, 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(outlined(i), i == 0) << "after the tap, tab " << i;
    charts->Close();
}

// The list's scroll bar shows where the list stands: a light thumb on the
// dark track, at the upper end at the list's top, in the middle halfway down
// and at the lower end at the list's end.
TEST_F(ArenaPagesTest, TheRankingsScrollBarShowsWhereTheListStands)
{
    CTheChartsPage* charts = m_pInterface->GetTheChartsPage();
    charts->Close();
    charts->Open(2);
    charts->TrueOpen();
    // Twelve rows with falling values, from 5000 down to 3900, are more than the list can show, so
    // there is something to scroll.
    for (int i = 0; i < 12; ++i) {
        CTheChartsPage::_CHARTS_ row;
        row.nRank = i + 1;
        row.nRoleID = 9000 + i;
        row.strName = "P" + std::to_string(i);
        row.nKind3 = 5000 - 100 * i;
        row.nList = 3;
        charts->AllPlayerRefresh(row);
    }
    // Adding rows only stores them; the shown list is fetched here, after the last one is in.
    charts->GetData();
    Tick(16);
    ASSERT_TRUE(charts->IsVisible());
    ASSERT_TRUE(charts->GetControl(1009)->IsVisible());
    const RECTF bar = hud::Rect(charts, 1009);
    const float mx = (bar.left + bar.right) / 2.0f;
    // y grows upwards: the bar's upper end on screen is its bottom field.
    const auto light = [&](float y0, float y1) {
        const std::vector<Rgba> px = ReadDesignRect(mx - 2.0f, y0, mx + 2.0f, y1);
        // Every pixel of the patch must be light in all three channels, so a patch only partly
        // covered by the thumb does not count. The dark test is equally strict the other way.
        return std::all_of(px.begin(), px.end(), [](const Rgba& c) { return std::min({c.r, c.g, c.b}) >= 160; });
    };
    const auto dark = [&](float y0, float y1) {
        const std::vector<Rgba> px = ReadDesignRect(mx - 2.0f, y0, mx + 2.0f, y1);
        return std::all_of(px.begin(), px.end(), [](const Rgba& c) { return std::max({c.r, c.g, c.b}) <= 90; });
    };
    // Halfway down, both ends must be dark; this tells a moving thumb from one that merely jumps
    // between the ends.
    const struct {
        float share;  // of the largest scroll
        bool upperLight, lowerLight;
    } cases[] = {{0.0f, true, false}, {0.5f, false, false}, {1.0f, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share);
        // The scroll is set directly as a share of its largest value, so the cases do not depend
        // on the height of a row.
        charts->m_fScroll = charts->MaxScroll() * c.share;
        Tick(16);  // the bar follows the scroll after it is drawn
        Tick(16);
        // The patches keep 8 units away from the bar's ends and are 17 units long, which stays
        // clear of the border.
        const float upper0 = bar.bottom - 25.0f, upper1 = bar.bottom - 8.0f;
        const float lower0 = bar.top + 8.0f, lower1 = bar.top + 25.0f;
        EXPECT_TRUE(c.upperLight ? light(upper0, upper1) : dark(upper0, upper1)) << "the upper end";
        EXPECT_TRUE(c.lowerLight ? light(lower0, lower1) : dark(lower0, lower1)) << "the lower end";
    }
    charts->Close();
}
