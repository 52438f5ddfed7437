// The headless client in the town against devserver with the sample
// activity table (five cards; the role is level 12): the PvP browser's cards,
// its drag and its enter buttons, the leave-team question; the five-against-one
// room list filled from devserver's rooms; the tally from the script's JSON
// and its countdown on the pinned clock.

#include <gtest/gtest.h>

#include <jansson.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DevServerProcess.h"
#include "game/ScriptResults.h"
#include "PageTap.h"
#include "WorldScenario.h"
#include "interface/arena/BaWangCaculatePage.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/arena/SiDouRoomPage.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "vxLanguage/vxLanguage.h"
#include "scene/Player.h"
#include "scene/Scene.h"

namespace {

// Pixels of the last frame in the design rectangle within 24 per channel of the colour.
int PvpNear(const RECTF& rc, uint32_t dwColour)
{
    const int r = static_cast<int>((dwColour >> 16) & 0xFF), g = static_cast<int>((dwColour >> 8) & 0xFF),
              b = static_cast<int>(dwColour & 0xFF);
    int n = 0;
    for (const Rgba& p : ReadDesignRect(rc.left, rc.top, rc.right, rc.bottom)) {
        if (std::abs(p.r - r) <= 24 && std::abs(p.g - g) <= 24 && std::abs(p.b - b) <= 24) ++n;
    }
    return n;
}

RECTF Centre(const RECTF& rc, float* pX, float* pY)
{
    *pX = (rc.left + rc.right) / 2.0f;
    *pY = (rc.top + rc.bottom) / 2.0f;
    return rc;
}

class integration_pvp_pages : public WorldScenario {
protected:
    void TearDown() override
    {
        for (vx::ui::Dialog* p : std::vector<vx::ui::Dialog*>{
                 m_pInterface->GetExercisBrowsePage(), m_pInterface->GetSiDouRoomPage(),
                 m_pInterface->GetBaWangCaculatePage(), m_pInterface->GetMsgBoxPage(),
                 m_pInterface->GetTheArenaDirectPage()}) {
            p->ShowWindow(false);
        }
        WorldScenario::TearDown();
    }
    CExerciseBrowsePage* OpenBrowser()
    {
        CExerciseBrowsePage* browser = m_pInterface->GetExercisBrowsePage();
        browser->Open(false);
        Tick(16);
        return browser;
    }
    // The town, with the game's language tables (the start-up's own are
    // loaded while logging in).
    ::testing::AssertionResult EnterTown(const DevServerProcess& server)
    {
        if (!server.ok()) return ::testing::AssertionFailure() << "devserver";
        ::testing::AssertionResult r = EnterTheTown(server.loginPort());
        vx::language::Init("EngineConfig");
        return r;
    }
    // Presses the n-th card's button place (from 1) and releases it: the card
    // the page took as pressed meanwhile (-1 none).
    int PressedCard(CExerciseBrowsePage* browser, unsigned int n)
    {
        float x = 0, y = 0;
        Centre(browser->GetButtonRectF(n), &x, &y);
        PressAt(x, y);
        Tick(16);
        const int pressed = browser->m_nPressed;
        ReleaseAt(x, y);
        Tick(16);
        return pressed;
    }
    void Tap(float x, float y)
    {
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    }
};

TEST_F(integration_pvp_pages, browser_cards_grey_locked_and_the_five_against_one_card_opens_the_rooms)
{
    DevServerProcess server({"--world", "--rooms", "2"});
    ASSERT_TRUE(EnterTown(server)) << server.log();
    ASSERT_EQ(m_pManager->GetMainPlayer()->GetRoleLevel(), 12);
    CExerciseBrowsePage* browser = OpenBrowser();
    ASSERT_TRUE(browser->IsVisible());
    ASSERT_EQ(browser->m_vActivities.size(), 5u);
    // Row 1 (the ladder) opens at level 12; row 2 needs level 20, row 4 is closed.
    std::vector<int> open;
    for (const auto& card : browser->m_vActivities) open.push_back(card.nOpen);
    EXPECT_EQ(open, (std::vector<int>{1, 0, 1, 0, 1}));
    EXPECT_FALSE(browser->GetControl(1003)->IsVisible()) << "five cards: the row starts at the left";
    EXPECT_TRUE(browser->GetControl(1004)->IsVisible());

    // The grey card writes 10922 in grey and draws no button; the open one its
    // level line in brown and its button.
    const RECTF greyLevel = hud::Moved(hud::Rect(browser, 2006), browser->m_fColumnWidth, 0.0f);
    const RECTF openLevel = hud::Moved(greyLevel, browser->m_fColumnWidth, 0.0f);
    EXPECT_GT(PvpNear(greyLevel, 0xFF7D7D7D), 20) << "the grey card's 10922";
    EXPECT_EQ(PvpNear(greyLevel, 0xFF977C64), 0);
    EXPECT_GT(PvpNear(openLevel, 0xFF977C64), 20) << "the open card's level line";
    const std::vector<Rgba> greyButton = ReadDesignRect(browser->GetButtonRectF(2).left, browser->GetButtonRectF(2).top,
                                                        browser->GetButtonRectF(2).right, browser->GetButtonRectF(2).bottom);
    const std::vector<Rgba> openButton = ReadDesignRect(browser->GetButtonRectF(3).left, browser->GetButtonRectF(3).top,
                                                        browser->GetButtonRectF(3).right, browser->GetButtonRectF(3).bottom);
    EXPECT_GT(CountChangedPixels(greyButton, openButton), static_cast<int>(openButton.size()) / 3)
        << "only the open card has a button";

    // A press on the grey card's button place is no press.
    EXPECT_EQ(PressedCard(browser, 2), -1);
    float x = 0, y = 0;
    CSiDouRoomPage* rooms = m_pInterface->GetSiDouRoomPage();
    EXPECT_FALSE(rooms->IsVisible());

    // The third card (row 3, label 2) opens the room list, which asks for the rooms.
    Centre(browser->GetButtonRectF(3), &x, &y);
    Tap(x, y);
    ASSERT_TRUE(rooms->IsVisible());
    EXPECT_TRUE(browser->IsVisible()) << "the browser stays under the rooms";
    ASSERT_TRUE(FramesUntil([&] { return rooms->m_vecRoom.size() == 2; })) << server.log();
    const auto asked = server.grep("scene 5v1-rooms");
    ASSERT_EQ(asked.size(), 1u) << server.log();
    EXPECT_NE(asked[0].find("bytes 01f700000000" "31010000" "00000000" "00000000"), std::string::npos) << asked[0];
    // 18 bytes enciphered arrive padded to 20.
    EXPECT_EQ(server.grep("five-against-one rooms len 20 rooms 2").size(), 1u) << server.log();
}

TEST_F(integration_pvp_pages, browser_drag_glides_only_past_30_units_and_the_offline_card_asks_for_the_arena)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(EnterTown(server)) << server.log();
    CExerciseBrowsePage* browser = OpenBrowser();
    ASSERT_TRUE(browser->IsVisible());
    const RECTF list = hud::Rect(browser, 1002);
    // On a card's picture, away from the buttons.
    const RECTF picture = hud::Rect(browser, 2002);
    const float x0 = (picture.left + picture.right) / 2.0f + browser->m_fColumnWidth, y0 = (picture.top + picture.bottom) / 2.0f;

    struct Case {
        const char* what;
        float dx, dy;
        int frames;
    } cases[] = {
        {"a release 25 units away: no glide", -25.0f, 0.0f, 0},
        {"29 units across and down: no glide", -29.0f, -29.0f, 0},
        {"40 units with a last step of 20: a glide", -40.0f, 0.0f, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        browser->m_scroll.Reset();
        PressAt(x0, y0);
        Tick(16);
        DragTo(x0 + c.dx / 2.0f, y0 + c.dy / 2.0f);
        Tick(16);
        DragTo(x0 + c.dx, y0 + c.dy);
        Tick(16);
        // Touches arrive at window pixels: within a unit of the design point.
        EXPECT_NEAR(browser->m_scroll.fOffset, -c.dx, 1.0f) << "the row follows the finger";
        ReleaseAt(x0 + c.dx, y0 + c.dy);
        Tick(16);
        // The release's frame runs the glide's first step.
        EXPECT_EQ(browser->m_scroll.nFrames, c.frames ? c.frames - 1 : 0);
        if (c.frames == 0) {
            EXPECT_NEAR(browser->m_scroll.fOffset, -c.dx, 1.0f) << "no glide";
        }
    }
    // The glide runs to the end of the row (two columns), where the arrows swap.
    for (int i = 0; i < 100; ++i) Tick(16);
    EXPECT_GT(browser->m_scroll.fOffset, 40.0f);
    EXPECT_LE(browser->m_scroll.fOffset, 2.0f * browser->m_fColumnWidth);
    browser->m_scroll.fOffset = 2.0f * browser->m_fColumnWidth + 10.0f;
    Tick(16);
    EXPECT_FLOAT_EQ(browser->m_scroll.fOffset, 2.0f * browser->m_fColumnWidth);
    EXPECT_TRUE(browser->GetControl(1003)->IsVisible());
    EXPECT_FALSE(browser->GetControl(1004)->IsVisible());

    // The closed fourth card, now the second column: grey with 10922, and its
    // button place takes no press.
    const RECTF closedLevel = hud::Moved(hud::Rect(browser, 2006), browser->m_fColumnWidth, 0.0f);
    EXPECT_GT(PvpNear(closedLevel, 0xFF7D7D7D), 20) << "the closed card's 10922";
    EXPECT_EQ(PvpNear(closedLevel, 0xFF977C64), 0);
    EXPECT_EQ(PressedCard(browser, 4), -1);
    EXPECT_TRUE(browser->IsVisible());
    EXPECT_FALSE(m_pInterface->GetSiDouRoomPage()->IsVisible());

    // The offline arena card (the fifth) is now the third column: its button
    // asks for the arena's history rank and closes the browser.
    float x = 0, y = 0;
    Centre(browser->GetButtonRectF(5), &x, &y);
    ASSERT_TRUE(hud::Inside(list, x, y));
    Tap(x, y);
    EXPECT_FALSE(browser->IsVisible());
    ASSERT_TRUE(FramesUntil([&] { return !server.grep("scene arena-history-rank").empty(); })) << server.log();
    EXPECT_NE(server.grep("scene arena-history-rank")[0].find("bytes 01df00000000"), std::string::npos);
}

TEST_F(integration_pvp_pages, in_a_team_the_browser_asks_to_leave_first)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(EnterTown(server)) << server.log();
    CPlayer* main = m_pManager->GetMainPlayer();
    main->m_bInTeam = true;
    CExerciseBrowsePage* browser = m_pInterface->GetExercisBrowsePage();
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    browser->Open(true);
    Tick(16);
    EXPECT_FALSE(browser->IsVisible()) << "the question comes first";
    ASSERT_TRUE(box->IsVisible());
    EXPECT_EQ(box->m_pfnYes, &OnYesLeaveTeamAndExerciseBrowsePage);
    EXPECT_TRUE(box->GetControl(1003)->IsEnable()) << "no";
    TapPage(10, 1002);
    Tick(16);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_TRUE(browser->IsVisible()) << "yes leaves the team and opens the browser";
    main->m_bInTeam = false;

    // Out of a team the flag asks nothing.
    browser->Close();
    browser->Open(true);
    Tick(16);
    EXPECT_TRUE(browser->IsVisible());
}

TEST_F(integration_pvp_pages, rooms_list_the_server_records_and_a_state_beyond_1_shows_nothing)
{
    DevServerProcess server({"--world", "--rooms", "3"});
    ASSERT_TRUE(EnterTown(server)) << server.log();
    CSiDouRoomPage* rooms = m_pInterface->GetSiDouRoomPage();
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        rooms->Open(true);
        EXPECT_TRUE(rooms->m_vecRoom.empty()) << "each opening starts empty";
        ASSERT_TRUE(FramesUntil([&] { return rooms->m_vecRoom.size() == 3; })) << server.log();
        for (int i = 0; i < 10; ++i) Tick(16);
        EXPECT_EQ(rooms->m_vecRoom.size(), 3u) << "nothing kept from the first opening";
    }
    // devserver's room i: 5 seats, i + 1 fighters, 10 points per fighter, state i.
    const CSiDouRoomPage::RoomInfo& third = rooms->m_vecRoom[2];
    EXPECT_EQ(third.nValue1, 3);
    EXPECT_EQ(third.nValue2, 5);
    EXPECT_EQ(third.nValue3, 30);
    EXPECT_EQ(third.nState, 2);
    EXPECT_EQ(third.strName, "房间3");

    // Rows run down from just under the column heads: the state column of
    // rooms 1 and 2 holds a text, that of room 3 none.
    const RECTF head = hud::Rect(rooms, 5003);
    const RECTF state = hud::Rect(rooms, 5006);
    const float h = rooms->m_fRowHeight;
    ASSERT_GT(h, 0.0f);
    for (int i = 0; i < 3; ++i) {
        const RECTF cell {state.left, state.right, head.top - h * static_cast<float>(i + 1), head.top - h * static_cast<float>(i)};
        if (i < 2) {
            EXPECT_GT(PvpNear(cell, 0xFFD8CAB4), 20) << "room " << i + 1;
        } else {
            EXPECT_EQ(PvpNear(cell, 0xFFD8CAB4), 0) << "room 3's state 2";
        }
    }
}

TEST_F(integration_pvp_pages, tally_reads_complete_lines_counts_8_to_0_and_closes)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(EnterTown(server)) << server.log();
    CPlayer* main = m_pManager->GetMainPlayer();
    const std::string me = std::to_string(main->GetID());
    CBaWangCaculatePage* tally = m_pInterface->GetBaWangCaculatePage();
    struct Case {
        const char* what;
        std::string json;
        bool ok;
        size_t lines;
    } cases[] = {
        {"me and a fighter without a name", "[{\"id\":" + me + ",\"curkillnum\":3,\"curfightpoint\":40,\"curScore\":25.9},"
                                            "{\"id\":9999,\"curkillnum\":1,\"curfightpoint\":2,\"curScore\":3}]", true, 2},
        {"no id, or an id of 0, is skipped", "[{\"curkillnum\":1},{\"id\":0},{\"id\":" + me +
                                                ",\"curkillnum\":1,\"curfightpoint\":2,\"curScore\":3}]", true, 1},
        {"no curScore ends the parse; earlier lines stay", "[{\"id\":" + me + ",\"curkillnum\":1,\"curfightpoint\":2,\"curScore\":3},"
                                                           "{\"id\":9999,\"curkillnum\":1,\"curfightpoint\":2}]", false, 1},
        {"an empty array", "[]", false, 0},
        {"not an array", "{\"id\":1}", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json_error_t error;
        json_t* doc = json_loads(c.json.c_str(), 0, &error);
        ASSERT_NE(doc, nullptr) << error.text;
        EXPECT_EQ(tally->InitData(doc), c.ok);
        json_decref(doc);
        EXPECT_EQ(tally->m_vecInfo.size(), c.lines);
    }
    EXPECT_FALSE(tally->InitData(nullptr));
    EXPECT_EQ(tally->m_nScoreCap, 500) << "the cap from text 185015";

    json_error_t error;
    json_t* doc = json_loads(cases[0].json.c_str(), 0, &error);
    ASSERT_TRUE(tally->InitData(doc));
    json_decref(doc);
    ASSERT_EQ(tally->m_vecInfo.size(), 2u);
    EXPECT_TRUE(tally->m_vecInfo[0].bMe);
    EXPECT_EQ(tally->m_vecInfo[0].strName, main->GetName());
    EXPECT_EQ(tally->m_vecInfo[0].nScore, 25) << "numbers are truncated";
    EXPECT_EQ(tally->m_vecInfo[1].strName, "") << "no such player in the scene";

    // The script's opener: not in the activity's scene, or a line without
    // "curScore", leaves it shut; in scene 1101 (activity 2) a complete tally opens.
    OpenBawangCaculatePage(cases[0].json.c_str());
    EXPECT_FALSE(tally->IsVisible()) << "the town is no activity scene";
    CScene* town = m_pManager->GetCurrentScene();
    const int townID = town->GetSceneID();
    town->SetID(1101);
    OpenBawangCaculatePage(cases[2].json.c_str());
    EXPECT_FALSE(tally->IsVisible()) << "no curScore";
    OpenBawangCaculatePage(cases[0].json.c_str());
    EXPECT_TRUE(tally->IsVisible());
    tally->Close();
    town->SetID(townID);

    tally->Open();
    Tick(16);
    // The title, the countdown on OK and the own line's light band.
    EXPECT_GT(PvpNear(hud::Rect(tally, 1001), 0xFFF3CE9F), 40) << "the daily score title";
    EXPECT_GT(PvpNear(hud::Rect(tally, 3000), 0xFFF3CE9F), 20) << "the countdown";
    const RECTF line = hud::Rect(tally, 2000);
    const RECTF table = hud::Rect(tally, 1000);
    EXPECT_GT(PvpNear(RECTF {table.left, table.right, line.top - 2.0f, line.top + 3.0f}, 0xFFFFD040),
              static_cast<int>(hud::Width(table)) / 2)
        << "the band round the player's own line";
    std::vector<int> counts;
    for (int i = 0; i < 12 && tally->IsVisible(); ++i) {
        counts.push_back(tally->m_nSecondsLeft);
        Tick(1001);
    }
    EXPECT_EQ(counts, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0})) << "8 down to 0, closed on the step after 0";
    EXPECT_FALSE(tally->IsVisible());
}

TEST_F(integration_pvp_pages, activity_scenes_are_read_once)
{
    static const char kNoScenes[] = "activities\nID,openlevel,nameid,sceneid\n1,1,0,\n";
    static const char kScenes[] = "activities\nID,openlevel,nameid,sceneid\n2,1,0,1101:1102\n";
    CExerciseBrowsePage* browser = m_pInterface->GetExercisBrowsePage();
    browser->m_mapActivityScene.clear();
    browser->m_bActivitySceneBuilt = false;
    zConfigDB::GetInstance()->loadtableFromMemory("activityinfo", kScenes, sizeof(kScenes) - 1);
    for (int scene : {1101, 1102}) EXPECT_EQ(browser->IsMeInActivityScene(2, scene), 1) << scene;
    EXPECT_EQ(browser->IsMeInActivityScene(2, 1103), 0);
    EXPECT_EQ(browser->IsMeInActivityScene(1, 1101), 0);

    // A table listing no scenes is read once too, not on every frame's question.
    browser->m_mapActivityScene.clear();
    browser->m_bActivitySceneBuilt = false;
    zConfigDB::GetInstance()->loadtableFromMemory("activityinfo", kNoScenes, sizeof(kNoScenes) - 1);
    EXPECT_EQ(browser->IsMeInActivityScene(2, 1101), 0);
    zConfigDB::GetInstance()->loadtableFromMemory("activityinfo", kScenes, sizeof(kScenes) - 1);
    EXPECT_EQ(browser->IsMeInActivityScene(2, 1101), 0) << "the map was built";
    zConfigDB::GetInstance()->loadtable("activityinfo", "data/activityinfo.csv");
    browser->m_mapActivityScene.clear();
    browser->m_bActivitySceneBuilt = false;
}

}  // namespace
