// The arena's side pages as a player meets them: the rules text built from
// the listed language texts, the opponent list's cool-down and challenge
// through real taps, and the fight ranking board's rows. Pinned clock, UTC.

#include <string>
#include <vector>

#include "game/FeatureMsgSupport.h"
#include "PageTap.h"
#include "game/GameServices.h"
#include "interface/arena/FightRankPage.h"
#include "interface/arena/JingJiChangPage2.h"
#include "interface/arena/OnLineTheArenaPage.h"
#include "interface/arena/TheArenaHelpPage.h"
#include "interface/hud/HudDraw.h"
#include "net/ClientConnect.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"

namespace {

// The fixture borrows three pages from the interface and resets by hand whatever the tests write
// into their public fields.
class ArenaSidePagesTest : public FeatureMsgTest {
protected:
    void SetUp() override
    {
        FeatureMsgTest::SetUp();
        m_help = m_pInterface->GetTheArenaHelpPage();
        m_list = m_pInterface->GetJingJiChangPage2();
        m_board = m_pInterface->GetFightRankPage();
        // Prompts are checked by their text, so any left from the set-up are removed first.
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
    }
    void TearDown() override
    {
        m_help->ShowWindow(false);
        // Gives up the opponents held by the list before the base class takes the scene down.
        m_list->ClearVsPlayerInfo();
        m_list->m_nListMode = 0;
        m_list->ShowWindow(false);
        m_board->Close();
        m_board->m_mapRank.clear();
        m_board->m_vecNews.clear();
        // The tests open the list as a pop-up; ending it here keeps it from staying in front.
        vx::ui::Manager::GetInstance()->EndPopup();
        m_pManager->SetFightSceneState(FIGHTSCENESTATE_NONE);
        FeatureMsgTest::TearDown();
    }
    // A frame follows the press and another the release, because the page handles each in its own
    // frame; without the first one the two would fall together.
    void TapAt(const RECTF& rc)
    {
        const float x = (rc.left + rc.right) / 2.0f, y = (rc.top + rc.bottom) / 2.0f;
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    }

    CTheArenaHelpPage* m_help = nullptr;
    CJingJiChangPage2* m_list = nullptr;
    CFightRankPage* m_board = nullptr;
};

TEST_F(ArenaSidePagesTest, RulesShowEachListedTextWrappedOnItsOwn)
{
    const std::string longText = "The arena opens at noon and every fight counts toward the weekly ranking of all players.";
    SetString(199991, "First rule.");
    SetString(199992, longText);
    SetString(199993, "Last rule.");
    vx::ui::TypeFont* font = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    ASSERT_NE(font, nullptr);
    const float width = hud::Width(hud::Rect(m_help, 2001));
    // The rules are a list of text ids separated by @. The order of the list is kept, and an id of
    // 0 is skipped without leaving an empty line.
    struct Case {
        const char* list;
        std::vector<int> ids;
    } cases[] = {
        {"199991@199992@199993", {199991, 199992, 199993}},
        {"199993@199991", {199993, 199991}},
        {"199991@0@199993", {199991, 199993}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        SetString(14200, c.list);
        std::vector<std::string> want;
        // SplitText adds its rows to the end of the vector, so the expected lines grow text by
        // text. Each text starts on a new row, which one joined string would not show.
        for (int id : c.ids) font->SplitText(hud::Text(id), width, want, 1.0f);
        m_help->Open();
        ASSERT_TRUE(m_help->IsVisible());
        EXPECT_EQ(m_help->m_vecLines, want) << "each text wrapped on its own";
        // Every text gives at least one row, so there can never be fewer rows than ids.
        EXPECT_GT(want.size(), c.ids.size() - 1);
        m_help->Close();
    }
    // The long text three times overflows five rows: the bar shows and a
    // flick inside the area coasts, one ending outside does not.
    SetString(199994, longText + " " + longText + " " + longText + " " + longText);
    SetString(14200, "199994@199994@199994");
    m_help->Open();
    ASSERT_TRUE(m_help->Overflows());
    Tick(16);
    EXPECT_TRUE(m_help->GetControl(1004)->IsVisible());
    const RECTF area = hud::Rect(m_help, 2000);
    const float x = (area.left + area.right) / 2.0f;
    struct Flick {
        const char* what;
        float endY;
        bool coasts;
    } flicks[] = {{"inside", area.top + 150.0f, true}, {"outside", area.bottom + 40.0f, false}};
    for (const Flick& f : flicks) {
        SCOPED_TRACE(f.what);
        // The previous flick moved the list, so each one starts again from the top.
        m_help->m_fOffset = 0.0f;
        PressAt(x, area.top + 20.0f);
        Tick(16);
        // The drag is spread over four frames. To the inside end it covers 150 - 20 = 130 units,
        // or 32.5 a frame, which gives the page a speed to coast with.
        for (int i = 1; i <= 4; ++i) {
            DragTo(x, area.top + 20.0f + (f.endY - area.top - 20.0f) * static_cast<float>(i) / 4.0f);
            Tick(16);
        }
        ReleaseAt(x, f.endY);
        Tick(16);
        EXPECT_EQ(m_help->m_nCoast > 0, f.coasts);
    }
    m_help->Close();
}

TEST_F(ArenaSidePagesTest, OpponentCoolDownAndChallenge)
{
    CPlayer* vs = NewPlayer(8001, "Bram", 8.0f);
    vs->GetPlayerProperty().occ = 5;  // an occupation without a fighting script
    m_pScene->AddObject(vs);
    // With one chance left, only the cool-down can stand in the way of the challenge.
    m_pPlayer->SaveVarInt("ARENA_CHANCE", 1);
    const int64_t now = gm::GetServiceTimeUN();
    // The cool-down is 600 s less the time passed: 599 s leave 1. A last fight 100 s ahead would
    // give 700, but the result is held at 600. The case that fights comes last, because it sets
    // the opponent's enemy id, which the others expect to be 0.
    struct Case {
        const char* what;
        int64_t last;
        int left;
        bool fights;
    } cases[] = {
        {"599 s after the last fight", now - 599, 1, false},
        {"a last fight ahead of the clock", now + 100, 600, false},
        {"600 s after", now - 600, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pPlayer->SaveVarInt("LAST_ARENA_FIGHT_TIME", static_cast<int>(c.last));
        EXPECT_EQ(CJingJiChangPage2::CoolDownLeft(m_pPlayer), c.left);
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        m_pManager->m_eGameState = E_MAINLOOP;
        // The slot is filled by hand with the id and kind of an object in the scene, by which the
        // challenge finds its opponent.
        m_list->m_slots[0].nObjectID = static_cast<int>(vs->GetID());
        m_list->m_slots[0].nObjectKind = vs->GetType();
        m_list->m_nListMode = 1;
        m_list->m_slots[0].pChallenge->ShowWindow(true);
        m_list->BeginPopup();
        Tick(16);
        TapAt(hud::Rect(m_list->m_slots[0].pChallenge));
        EXPECT_EQ(Prompted(hud::Text(30449)), !c.fights);
        EXPECT_EQ(m_pManager->GetGameState() == E_JINGJICHANG, c.fights);
        EXPECT_EQ(vs->m_nEnemyID, c.fights ? static_cast<int>(m_pPlayer->GetID()) : 0);
        EXPECT_EQ(m_list->IsVisible(), !c.fights);
    }
    // A slot without an object ignores its button.
    m_pManager->m_eGameState = E_MAINLOOP;
    // The last case has started a fight, so the state was set back first. This slot was given no
    // object, and its button is shown by hand so that the tap can reach it.
    m_list->m_slots[1].pChallenge->ShowWindow(true);
    m_list->BeginPopup();
    Tick(16);
    TapAt(hud::Rect(m_list->m_slots[1].pChallenge));
    EXPECT_EQ(m_pManager->GetGameState(), E_MAINLOOP);
}

TEST_F(ArenaSidePagesTest, BoardShowsFiveFixedRowsAfterTheMapRows)
{
    // Five fixed rows follow the map's own, so two entries make 2 + 5 = 7. The empty map is opened
    // twice to show that Open rebuilds the list instead of adding to it.
    struct Case {
        const char* what;
        std::map<int, std::string> map;
        size_t entries;
    } cases[] = {
        {"empty map", {}, 5},
        {"empty map again", {}, 5},
        {"two entries", {{30, "Cira"}, {10, "Bram"}}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_board->m_mapRank = c.map;
        m_board->Open();
        ASSERT_EQ(m_board->m_vecNews.size(), c.entries);
        for (size_t i = 0; i < 5; ++i) {
            // The fixed rows are the last five: with 7 entries they start at index 7 - 5 = 2.
            const auto& fixed = m_board->m_vecNews[c.entries - 5 + i];
            EXPECT_EQ(fixed.nValue, 4222);
            EXPECT_EQ(fixed.strName, hud::Text(10000 + static_cast<int>(i)));
        }
        Tick(16);
    }
    // The entry with key 30 was given first, but a std::map is walked by rising key, so key 10
    // leads.
    EXPECT_EQ(m_board->m_vecNews[0].strName, "Bram") << "ascending keys";
    // A changed name flips its row; the text scale follows the bar and ends where the flip left it.
    m_board->m_mapRank = {{10, "Dorn"}, {30, "Cira"}};
    m_board->Open();
    // Only the first row's name differs from the last opening, Bram to Dorn, so only that row may
    // flip.
    EXPECT_TRUE(m_board->m_Rows[0].bActive);
    EXPECT_FALSE(m_board->m_Rows[1].bActive);
    bool hidden = false;
    // The flip's middle state lasts only for some frames, so it is looked for in each one. The
    // limit of 300 frames, about 4.8 s, ends the loop if the flip does not.
    for (int i = 0; i < 300 && m_board->m_Rows[0].bActive; ++i) {
        Tick(16);
        hidden = hidden || m_board->m_Rows[0].nState == 1;
    }
    EXPECT_TRUE(hidden) << "the bar showed its back";
    EXPECT_FALSE(m_board->m_Rows[0].bActive);
    EXPECT_FLOAT_EQ(m_board->m_fTextScale, 0.8f);
}

}  // namespace

// The online arena's waiting screen: opened over the fight controls it closes
// them, names the player and is the front pop-up; its second button clicks and
// changes nothing; its close button hides it. The model turns by occupation.
TEST_F(ArenaSidePagesTest, OnlineArenaWaitsWithThePlayersName)
{
    COnLineTheArenaPage* page = m_pInterface->GetOnLineTheArenaPage();
    vx::ui::Dialog* fight = m_pInterface->GetPage(14);
    ASSERT_NE(page, nullptr);
    fight->ShowWindow(true);
    page->Open();
    EXPECT_FALSE(fight->IsVisible()) << "the fight controls close first";
    ASSERT_TRUE(page->IsVisible());
    EXPECT_EQ(vx::ui::Manager::GetInstance()->GetPopUpDialog(), page);
    EXPECT_EQ(std::string(page->GetControl(2000)->GetWindowText()), "Aster");
    // Marks the button as clicked and lets the page handle its input at once, without a touch or a
    // frame. A failed assertion leaves only the lambda.
    auto press = [&](unsigned int id) {
        auto* b = dynamic_cast<vx::ui::Button*>(page->GetControl(id));
        ASSERT_NE(b, nullptr) << id;
        b->m_bClicked = true;
        page->HandleInput();
    };
    // The send size is noted before the click, so anything the second button sent would show as a
    // difference.
    const int sent = vx::net::g_curSendSize;
    press(1002);
    EXPECT_TRUE(page->IsVisible());
    EXPECT_EQ(vx::net::g_curSendSize, sent) << "the screen sends nothing";
    press(1001);
    EXPECT_FALSE(page->IsVisible());
    EXPECT_EQ(vx::ui::Manager::GetInstance()->GetPopUpDialog(), nullptr);
    // The turns are in radians: -45 degrees for occupation 1, -75 for 2 and 3, and -77 for 4. The
    // values 0 and 5 lie just outside that range and get no turn.
    const struct {
        int occ;
        float turn;
    } turns[] = {{1, -0.7853982f}, {2, -1.3089969f}, {3, -1.3089969f}, {4, -1.3439035f}, {0, 0.0f}, {5, 0.0f}};
    for (const auto& t : turns) EXPECT_FLOAT_EQ(COnLineTheArenaPage::TurnOf(t.occ), t.turn) << t.occ;
}
