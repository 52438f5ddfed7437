// The trial entry page, the summon and world boss pages and the team copy
// room page as a player meets them: the shipped tables and texts, role
// variables, taps through SDL and the UI manager under the pinned clock (and
// UTC), the message box's answers and the commands the client queues.

#include "TeamSupport.h"
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "SampleTablesOverride.h"
#include "interface/dungeons/BasicExercisePage.h"
#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/dungeons/SummonBossPage.h"
#include "interface/dungeons/TestPlacePage.h"
#include "interface/dungeons/TeamCopyroomSelectPage.h"
#include "interface/dungeons/WorldBossPage.h"
#include "interface/items/ShopPageTest.h"
#include "interface/social/MyTeamPage.h"
#include "interface/social/MyUnionExercisesPage.h"
#include "interface/social/TeamListPage.h"
#include "scene/SceneConfigMgr.h"

namespace {

// Fixed network answers for CTeamCopyroomSelectPage::s_pfnNetType: with 1 the room page can ask
// its mobile data question, with 0 it goes straight on.
int Wifi() { return 0; }
int Mobile() { return 1; }

// Fixture for the trial, boss and team room tests. The page pointers come from the interface's
// getters and are not deleted here. Because those pages, the role variables and two globals
// outlive a single test step, SetUp gives them known values and TearDown closes the pages again.
class TrialPagesTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        // The base runs first, since the lines below use m_pInterface and m_main, which this class
        // only inherits.
        ShopPageTest::SetUp();
        // The C library picks up a changed TZ through tzset, so the two calls belong together.
        // With UTC as local time, the hours given to ServerAt are the hours a local-time
        // conversion yields.
        setenv("TZ", "UTC", 1);
        tzset();
        // The scene table sits in a singleton, so it is read only when a known row, 1001 at the
        // easy level, is not there yet.
        if (!SceneConfigMgr::GetInstance()->getSceneConfig(1001, ESCENELEVEL_EASY)) {
            ReadSceneConfig();
        }
        m_ex = m_pInterface->GetBasicExercisePage();
        m_summon = m_pInterface->GetSummonBossPage();
        m_world = m_pInterface->GetWorldBossPage();
        m_rooms = m_pInterface->GetTeamCopyroomSelectPage();
        m_stage = m_pInterface->GetNewSceneSelectPage();
        // Stamina that is enough for the entries below; the rows that want a refusal lower it to 4
        // themselves.
        m_main->SaveVarInt("VIT_POINT", 100);
        m_main->GetPlayerProperty().viplevel = 0;
        HoldTeam(m_pInterface->GetMyTeamPage(), false);
        CTeamCopyroomSelectPage::s_pfnNetType = Wifi;
        // A global that survives from test to test. It is cleared here and again before taps whose
        // scene requests are counted, so that an earlier request has no say in a later one.
        g_sendRequestEnterSceneMsg = false;
        ForgetPrompts();
    }
    void TearDown() override
    {
        // The pages are put away while the base's fixture still stands; the base's own TearDown
        // comes last.
        m_ex->ShowWindow(false);
        m_summon->Close();
        m_world->Close();
        m_rooms->Close();
        m_stage->Close(false);
        m_pInterface->GetTeamListPage()->ShowWindow(false);
        m_pInterface->GetMyTeamPage()->ShowWindow(false);
        // A test may have left a held team or the Mobile answer behind, and both would change what
        // the next user of these pages sees.
        HoldTeam(m_pInterface->GetMyTeamPage(), false);
        CTeamCopyroomSelectPage::s_pfnNetType = Wifi;
        ShopPageTest::TearDown();
    }
    void Tap(vx::ui::Dialog* p, unsigned int nID) { TapAt(hud::Rect(p, nID)); }
    // Scene requests (1/63) sent, by scene id.
    std::vector<uint32_t> SceneRequests()
    {
        std::vector<uint32_t> out;
        // The scene id is the little-endian 32-bit value that starts at byte 10 of the message.
        for (const std::string& c : SentOf(63)) out.push_back(LE32(c, 10));
        return out;
    }
    // Opens the trial page afresh for a scene, runs one frame, then forgets whatever the opening
    // itself sent or prompted. What a test reads afterwards was therefore caused by its own taps.
    // Page fields are not reset here, which the unknown-scene test relies on.
    void OpenTrial(int nScene)
    {
        m_ex->ShowWindow(false);
        m_ex->Open(nScene, false);
        Tick(16);
        ForgetSent();
        ForgetPrompts();
        g_sendRequestEnterSceneMsg = false;
    }
    // The server clock at hh:mm of the pinned day (UTC).
    void ServerAt(int h, int m)
    {
        // Taking off now % 86400 gives midnight UTC of the pinned day, and the time of day is
        // added to it: 12:30 adds 43200 + 1800 = 45000 seconds.
        const int64_t now = cc::clock::NowMicros() / 1000000;
        m_pManager->FreshServiceTime(static_cast<unsigned>(now - now % 86400 + h * 3600 + m * 60));
    }

    CBasicExercisePage* m_ex = nullptr;
    CSummonBossPage* m_summon = nullptr;
    CWorldBossPage* m_world = nullptr;
    CTeamCopyroomSelectPage* m_rooms = nullptr;
    CNewSceneSelectPage* m_stage = nullptr;
};

// ---- Trial entry ----

TEST_F(TrialPagesTest, EntriesLeftDecideWhetherTheEnterButtonEnters)
{
    // The two variables count in opposite directions. For 973 it holds entries used, out of 3: 1
    // used shows 2 left, and 5 used shows 0, not -2. For 960 it holds the hunts left, so 2 shows
    // 2. Stamina of 4 is too little for either scene and gives toast 10864.
    struct Case {
        const char* what;
        int scene;
        const char* var;
        int used, vit;
        std::string entries;
        int toast;           // 0: none
        uint32_t request;    // scene asked for (1/63), 0 none
        bool hunt;           // the hunt request (1/247 sub-id 35)
    } cases[] = {
        {"973 used 5 times: 0 left, only the toast", 973, "DW_MUTONG_TODAY_NUM", 5, 100, Formatted(10635, 0), 10643, 0,
         false},
        {"973 used once: 2 left, enters", 973, "DW_MUTONG_TODAY_NUM", 1, 100, Formatted(10635, 2), 0, 973, false},
        {"973 without stamina", 973, "DW_MUTONG_TODAY_NUM", 0, 4, Formatted(10635, 3), 10864, 0, false},
        {"960 with no hunts left still enters", 960, "scenehunttimes", 0, 100, Formatted(130092, 0), 0, 0, true},
        {"960 without stamina", 960, "scenehunttimes", 2, 4, Formatted(130092, 2), 10864, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_main->SaveVarInt(c.var, c.used);
        m_main->SaveVarInt("VIT_POINT", c.vit);
        OpenTrial(c.scene);
        ASSERT_TRUE(m_ex->IsVisible());
        EXPECT_EQ(ControlText(m_ex, 2003), c.entries);
        Tap(m_ex, 3014);
        if (c.toast) {
            EXPECT_TRUE(Prompted(c.toast));
        }
        // The whole list is compared, so a second request fails the row just as a wrong scene
        // does.
        EXPECT_EQ(SceneRequests(), c.request ? std::vector<uint32_t>{c.request} : std::vector<uint32_t>{});
        // Scene 960 is entered by its own hunt request and not by the scene request, which is why
        // a hunt row expects an empty list above and one message here.
        EXPECT_EQ(SentOf(247, 35).size(), c.hunt ? 1u : 0u);
        EXPECT_TRUE(m_ex->IsVisible()) << "the page stays";
    }
}

// Level 39 hides the second-level button and selects level 1; level 40 shows it and selects level
// 2. The choice then decides the scene asked for, 972 for the second level, and entering closes
// the page, unlike 973 and 960 above.
TEST_F(TrialPagesTest, SecondLevelOfTheProvingGroundFromLevel40)
{
    m_main->SetLevel(39);
    OpenTrial(978);
    EXPECT_FALSE(Shown(m_ex, 3016));
    EXPECT_TRUE(m_ex->m_bLevel1);
    m_main->SetLevel(40);
    OpenTrial(978);
    EXPECT_TRUE(Shown(m_ex, 3016));
    EXPECT_TRUE(m_ex->m_bLevel2 && !m_ex->m_bLevel1) << "preselected at its level";
    Tap(m_ex, 3017);
    EXPECT_TRUE(m_ex->m_bLevel1 && !m_ex->m_bLevel2);
    // Enough money for the entry, so that only the selected level matters; the next test uses the
    // limit of 1000 for the first level.
    m_main->GetPlayerProperty().money = 5000;
    // The tap on 3017 moved the choice to level 1, so level 2 has to be chosen again before
    // entering.
    Tap(m_ex, 3016);
    Tap(m_ex, 3014);
    EXPECT_EQ(SceneRequests(), std::vector<uint32_t>{972}) << "the second level enters scene 972";
    EXPECT_FALSE(m_ex->IsVisible());
}

// Entering 978 takes 1000 money. With 999, a level 20 player gets the notice 30142 and a level 21
// player the question 180474; with 1000 the scene is requested without either.
TEST_F(TrialPagesTest, ShortMoneyOffersBlessingsOnlyAboveLevel20)
{
    struct Case {
        int level;
        uint32_t money;
        bool asks, notice;
        uint32_t request;
    } cases[] = {{20, 999, false, true, 0}, {21, 999, true, false, 0}, {21, 1000, false, false, 978}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // A question left open by the previous row would count as this row's answer.
        m_box->Close();
        m_main->SetLevel(c.level);
        m_main->SaveVarInt("FREE_BLESS_COUNT", 0);
        m_main->GetPlayerProperty().money = c.money;
        OpenTrial(978);
        Tap(m_ex, 3014);
        EXPECT_EQ(m_box->IsVisible(), c.asks);
        if (c.asks) {
            EXPECT_EQ(m_box->m_strText, Text(180474));
        }
        EXPECT_EQ(Prompted(30142), c.notice) << "blessings are left, but not at level 20";
        EXPECT_EQ(SceneRequests(), c.request ? std::vector<uint32_t>{c.request} : std::vector<uint32_t>{});
    }
}

TEST_F(TrialPagesTest, UnknownSceneReopensWithTheControlsOfThePreviousOpening)
{
    // With this value scene 979 opens with one entry left, a count the unknown scene is later seen
    // to keep.
    m_main->SaveVarInt("ENTER_ZZD", 1);
    OpenTrial(979);
    EXPECT_FALSE(Shown(m_ex, 3014));
    EXPECT_TRUE(Shown(m_ex, 3018));
    EXPECT_EQ(m_ex->m_nEntriesLeft, 1);
    // 973 is opened in between for its drop text, whose two @ signs cut it into three keys: "exp",
    // "money" and an empty one.
    OpenTrial(973);
    ASSERT_EQ(m_ex->m_vecDrops.size(), 3u) << "\"exp@money@\": a trailing @ is a drop of its own";
    EXPECT_EQ(m_ex->m_vecDrops[2].strKey, "");
    // 979 has to be the opening just before the unknown scene. It hides 3014 and shows 3018, so
    // controls left over from it can be told from those of an ordinary trial.
    OpenTrial(979);
    OpenTrial(4321);
    EXPECT_TRUE(m_ex->IsVisible()) << "closed and shown again";
    EXPECT_EQ(m_ex->m_nSceneID, 4321);
    EXPECT_FALSE(Shown(m_ex, 3014)) << "979's controls stay";
    EXPECT_TRUE(Shown(m_ex, 3018));
    EXPECT_EQ(m_ex->m_nEntriesLeft, 1);
    EXPECT_EQ(m_ex->m_nTitleID, 0) << "the title of the scene's own (missing) row";
    EXPECT_TRUE(m_ex->m_vecDrops.empty());
}

TEST_F(TrialPagesTest, MobileDataAnswerOpensTheTrialOfItsScene)
{
    m_ex->ShowWindow(false);
    OpenHuoDongPage(nullptr);
    EXPECT_FALSE(m_ex->IsVisible()) << "no scene, nothing opens";
    const int32_t nScene = 973;
    // The callback takes a pointer to the scene id, not the id itself, and its parameter is not
    // const, hence the cast.
    OpenHuoDongPage(const_cast<int32_t*>(&nScene));
    EXPECT_TRUE(m_ex->IsVisible());
    EXPECT_EQ(m_ex->m_nSceneID, 973);
}

TEST_F(TrialPagesTest, ChallengeAndTeamListAskForTheSceneUnlessInATeam)
{
    OpenTrial(979);
    Tap(m_ex, 3018);
    const std::vector<std::string> relayed = SentOf(50);
    ASSERT_EQ(relayed.size(), 1u);
    // The length is asserted before bytes 15 and 20 to 23 are read, because reading past a shorter
    // message would not be a mere failed check.
    ASSERT_GE(relayed[0].size(), 14u + 14u);
    EXPECT_EQ(static_cast<uint8_t>(relayed[0][15]), 88);
    EXPECT_EQ(LE32(relayed[0], 20), 979u);
    EXPECT_EQ(m_pInterface->GetTeamListPage()->m_nTargetSceneID, 979);
    Tap(m_ex, 3019);
    const std::vector<std::string> enter = SentOf(247, 39);
    ASSERT_EQ(enter.size(), 1u);
    // Ten bytes of head and two 32-bit values make 18: the scene id at byte 10 and a zero at byte
    // 14.
    EXPECT_EQ(enter[0].size(), 18u);
    EXPECT_EQ(LE32(enter[0], 10), 979u);
    EXPECT_EQ(LE32(enter[0], 14), 0u);
    EXPECT_FALSE(m_ex->IsVisible());

    // The same two taps with a team held. OpenTrial forgets the messages of the first half, so the
    // empty lists below speak for these taps alone.
    HoldTeam(m_pInterface->GetMyTeamPage(), true);
    OpenTrial(979);
    Tap(m_ex, 3019);
    Tap(m_ex, 3018);
    EXPECT_TRUE(Prompted(10197));
    EXPECT_TRUE(SentOf(247, 39).empty());
    EXPECT_TRUE(SentOf(50).empty());
}

TEST_F(TrialPagesTest, CaveRequestSetsTheSettlementValueUntilTheCloseButton)
{
    OpenTrial(973);
    // The game state is saved and put back around the direct request, so the page can be opened
    // and tapped afterwards in the state it had before.
    const E_GAMESTATE state = m_pManager->GetGameState();
    m_pManager->RequestEnterScene(981, 0, 0, 1);
    m_pManager->m_eGameState = state;
    EXPECT_EQ(SceneRequests(), std::vector<uint32_t>{981});
    // Asking for scene 981 stores 997 as the settlement value, apart from the page's own scene id.
    // Opening the page again keeps the value; the close button 1002 sets it to 0.
    EXPECT_EQ(m_ex->GetExercise(), 997);
    EXPECT_EQ(m_ex->m_nSceneID, 973) << "the page's own scene is untouched";
    OpenTrial(973);
    EXPECT_EQ(m_ex->GetExercise(), 997) << "kept while the page opens again";
    Tap(m_ex, 1002);
    EXPECT_FALSE(m_ex->IsVisible());
    EXPECT_EQ(m_ex->GetExercise(), 0);
}

// ---- Summon boss ----

std::string Bosses(int haveboss, int isopen, int bosslev = 30)
{
    // Builds the list InitData takes: boss 1 follows the arguments, boss 2 is always open and
    // absent. Its level is the real number 30.7, which the truncation check in the next test
    // needs.
    const std::string a = "{\"bossindex\":1,\"isopen\":" + std::to_string(isopen) +
                          ",\"haveboss\":" + std::to_string(haveboss) + ",\"bosslev\":" + std::to_string(bosslev) + "}";
    return "[" + a + ",{\"bossindex\":2,\"isopen\":1,\"haveboss\":0,\"bosslev\":30.7}]";
}

// InitData answers 1 for a list it takes and 0 for one it refuses: at player level 20, with a
// single boss, or with a boss level given as text.
TEST_F(TrialPagesTest, SummonListTakesTwoBossesFromLevel21)
{
    struct Case {
        const char* what;
        int level;
        std::string json;
        int result;
        size_t rewards;  // of boss 1
    } cases[] = {
        {"level 20", 20, Bosses(0, 1), 0, 0},
        {"level 21: column reward1", 21, Bosses(0, 1), 1, 2},
        {"level 31: column reward2", 31, Bosses(0, 1), 1, 3},
        {"one element", 30, "[{\"bossindex\":1,\"isopen\":1,\"haveboss\":0,\"bosslev\":30}]", 0, 0},
        {"boss level as text", 30,
         "[{\"bossindex\":1,\"isopen\":1,\"haveboss\":0,\"bosslev\":\"30\"},{\"bossindex\":2,\"isopen\":1,"
         "\"haveboss\":0,\"bosslev\":30}]",
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied before each row, so that a refused list shows 0 rewards and not those of the row
        // before.
        m_summon->m_boss[0].rewards.clear();
        m_main->SetLevel(c.level);
        json_t* list = json_loads(c.json.c_str(), 0, nullptr);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(m_summon->InitData(list), c.result);
        // The list is released before the bosses are looked at, so the page must have taken over
        // what it needs during InitData.
        json_decref(list);
        EXPECT_EQ(m_summon->m_boss[0].rewards.size(), c.rewards);
    }
    EXPECT_EQ(m_summon->m_boss[1].bosslev, 30) << "a real number is truncated";
    // In whole numbers (30 - 1) / 10 is 2, and less 1 that is 1, hence column cost1.
    EXPECT_EQ(m_summon->m_boss[1].cost, 60) << "column cost1: (30 - 1) / 10 - 1";
}

// With the boss present the button enters scene 975, given the level; with it absent the button
// asks to summon, given summons left and enough gold. The cost is 50 here, so 50 gold gets the
// question and 49 the offer of the mall, while 3 used summons refuse even with 1000 gold.
TEST_F(TrialPagesTest, SummonButtonEntersAsksOrRefuses)
{
    struct Case {
        const char* what;
        int haveboss, isopen, level, used;
        uint32_t gold;
        int notice;
        std::string box;
        uint32_t request;
    } cases[] = {
        {"boss present, level 21 below 25", 1, 1, 21, 0, 0, 180170, "", 0},
        {"boss present, level 30 enters", 1, 1, 30, 0, 0, 0, "", 975},
        {"present but not open counts as absent", 1, 0, 30, 0, 1000, 0, "", 0},
        {"gold equal to the cost asks to summon", 0, 1, 30, 0, 50, 0, Formatted(180597, 50), 0},
        {"one gold short offers the mall", 0, 1, 30, 0, 49, 0, Text(180371), 0},
        {"every summon used", 0, 1, 30, 3, 1000, 180598, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_box->Close();
        m_summon->Close();
        m_main->SetLevel(c.level);
        m_main->GetPlayerProperty().gold = c.gold;
        m_main->SaveVarInt("BOSS_FIGHT_CALL_NUM_1", c.used);
        json_t* list = json_loads(Bosses(c.haveboss, c.isopen).c_str(), 0, nullptr);
        ASSERT_EQ(m_summon->InitData(list), 1);
        json_decref(list);
        // The page keeps both flags as one. A boss reported present but not open is stored as
        // absent, and in that row the button neither enters nor asks.
        EXPECT_EQ(m_summon->m_boss[0].haveboss, c.haveboss == 1 && c.isopen == 1);
        m_summon->Open();
        Tick(16);
        // Button 2006 acts on the selected boss, so boss 1 is chosen first, and what that tap sent
        // is forgotten.
        Tap(m_summon, 2000);
        ASSERT_EQ(m_summon->m_nSelected, 1);
        ForgetSent();
        ForgetPrompts();
        g_sendRequestEnterSceneMsg = false;
        Tap(m_summon, 2006);
        if (c.notice) {
            EXPECT_TRUE(Prompted(c.notice));
        }
        EXPECT_EQ(m_box->IsVisible(), !c.box.empty());
        if (!c.box.empty()) {
            EXPECT_EQ(m_box->m_strText, c.box);
        }
        EXPECT_EQ(SceneRequests(), c.request ? std::vector<uint32_t>{c.request} : std::vector<uint32_t>{});
    }
    // The confirmed summon sends boss 1 once.
    m_box->Close();
    m_summon->Close();
    m_main->GetPlayerProperty().gold = 50;
    m_main->SaveVarInt("BOSS_FIGHT_CALL_NUM_1", 0);
    json_t* list = json_loads(Bosses(0, 1).c_str(), 0, nullptr);
    ASSERT_EQ(m_summon->InitData(list), 1);
    json_decref(list);
    m_summon->Open();
    Tick(16);
    Tap(m_summon, 2000);
    Tap(m_summon, 2006);
    ASSERT_TRUE(m_box->IsVisible());
    ForgetSent();
    // The yes answer is called directly and sends the summon. The second call to SummonBoss must
    // then find nothing pending, so one message is left in all.
    m_box->m_pfnYes(nullptr);
    m_summon->SummonBoss();
    const std::vector<std::string> sent = SentOf(247, 289);
    ASSERT_EQ(sent.size(), 1u) << "the pending summon is cleared once sent";
    EXPECT_EQ(sent[0].size(), 22u);
    EXPECT_EQ(LE32(sent[0], 10), 1u);
}

TEST_F(TrialPagesTest, RewardClaimsLeftNeverGoBelowZero)
{
    struct Case {
        int used, left;
    } cases[] = {{2, 3}, {5, 0}, {7, 0}};
    for (const Case& c : cases) {
        // The variable is set before InitData because the claims left are worked out there; the
        // page is not opened in this test. Used 7 of 5 gives 0, not -2.
        m_main->SaveVarInt("BOSS_FIGHT_CALL_REWARDS_NUM", c.used);
        json_t* list = json_loads(Bosses(0, 1).c_str(), 0, nullptr);
        ASSERT_EQ(m_summon->InitData(list), 1);
        json_decref(list);
        EXPECT_EQ(m_summon->m_nClaimsLeft, c.left) << c.used << " of 5 used";
    }
}

// ---- World boss ----

TEST_F(TrialPagesTest, WorldBossEntersOnlyInItsWindows)
{
    // A window includes its first minute and excludes its end: 12:30 and 12:59 enable the button,
    // 12:29 and 13:00 do not. The evening window starts at 20:30.
    struct Case {
        int h, m;
        bool enabled;
    } cases[] = {{12, 29, false}, {12, 30, true}, {12, 59, true}, {13, 0, false}, {20, 29, false}, {20, 30, true}};
    m_world->Open();
    ASSERT_TRUE(m_world->IsVisible());
    for (const Case& c : cases) {
        ServerAt(c.h, c.m);
        // The button follows the server clock when a frame runs, so each new time needs a tick
        // before it is checked.
        Tick(16);
        EXPECT_EQ(m_world->GetControl(2006)->IsEnable(), c.enabled) << c.h << ":" << c.m;
    }
    m_main->SetLevel(20);
    // 12:45 lies inside a window, so the refusal that follows comes from level 20 and not from the
    // time.
    ServerAt(12, 45);
    Tick(16);
    Tap(m_world, 2006);
    EXPECT_TRUE(Prompted(180170));
    EXPECT_TRUE(m_world->IsVisible());
    EXPECT_TRUE(SceneRequests().empty());
    m_main->SetLevel(30);
    g_sendRequestEnterSceneMsg = false;
    Tap(m_world, 2006);
    EXPECT_EQ(SceneRequests(), std::vector<uint32_t>{10});
}

// ---- Team copy rooms ----

TEST_F(TrialPagesTest, FewRoomsEndAtTheStripsRightEdge)
{
    m_rooms->Open(true);
    ASSERT_TRUE(m_rooms->IsVisible());
    ASSERT_EQ(m_rooms->m_mapRooms.size(), 1u);
    const float strip = hud::Width(hud::Rect(m_rooms, 2001));
    // The offset is where column 0 begins, and one pitch further the only room ends, which must be
    // the strip's right edge.
    EXPECT_FLOAT_EQ(m_rooms->m_fOffset + m_rooms->Pitch(), strip);
    m_rooms->SetNoticeCopyRoom(9999);
    EXPECT_FLOAT_EQ(m_rooms->m_fOffset + m_rooms->Pitch(), strip) << "a room not listed scrolls to column 0";
}

TEST_F(TrialPagesTest, ManyRoomsDragBetweenBothEnds)
{
    const std::string head = "customs pass\nID,SCENEDIFFICULTY,SCENENAMEID,SCENEDROPGOODSNAME1,SCENEDROPGOODSNAME2\n";
    std::string rows;
    for (const char* id : {"1001", "1002", "1003", "1101", "1102", "1201"}) rows += std::string(id) + ",1,195905,potion_hp:1,1:sword_01:0@2:armor_01:0\n";
    // Replaced before Open, which fills the room map from this table. The object stays in scope to
    // the end of the test, past the last Close.
    SampleTablesOverride tables({{"customspassinformation.csv", head + rows}});
    m_rooms->Open(true);
    ASSERT_EQ(m_rooms->m_mapRooms.size(), 6u);
    // Each row gives potion_hp to everyone, and its second column holds one drop per occupation,
    // split at the @. The player takes sword_01 from that, which makes two.
    EXPECT_EQ(m_rooms->m_mapRooms[1001].drops.size(), 2u) << "the occupation-1 drop only";
    const float strip = hud::Width(hud::Rect(m_rooms, 2001));
    // The part of the six columns that does not fit the strip. At an offset of -limit the sixth
    // column ends exactly at the strip's right edge.
    const float limit = 6.0f * m_rooms->Pitch() - strip;
    EXPECT_FLOAT_EQ(m_rooms->m_fOffset, -limit) << "opens at the right end";
    // Two drags to the right, each across the strip: the offset stops at column 0.
    const RECTF rc = hud::Rect(m_rooms, 2001);
    const float y = (rc.top + rc.bottom) / 2.0f;
    for (int drag = 0; drag < 2; ++drag) {
        PressAt(rc.left + 10.0f, y);
        Tick(16);
        for (int i = 1; i <= 26; ++i) {
            // Small steps, one per frame: 26 times 30 is 780 units, ending at left + 790, the very
            // point of the release, so letting go adds no movement. The first drag must move the
            // list but stay short of column 0; the second must be stopped there.
            DragTo(rc.left + 10.0f + 30.0f * static_cast<float>(i), y);
            Tick(16);
        }
        ReleaseAt(rc.left + 790.0f, y);
        Tick(16);
        if (drag == 0) {
            EXPECT_GT(m_rooms->m_fOffset, -limit + 700.0f) << "moved with the finger";
            EXPECT_LT(m_rooms->m_fOffset, m_rooms->Home());
        }
    }
    EXPECT_FLOAT_EQ(m_rooms->m_fOffset, m_rooms->Home()) << "clamped at column 0";
    EXPECT_EQ(m_stage->IsVisible(), false) << "a drag enters nothing";
    m_rooms->SetNoticeCopyRoom(1003);
    // 1003 is the third room by id, so column 2, two pitches left of the home offset. Room 1201 in
    // column 5 would lie past the end, so it stops at -limit.
    EXPECT_FLOAT_EQ(m_rooms->m_fOffset, m_rooms->Home() - 2.0f * m_rooms->Pitch());
    m_rooms->SetNoticeCopyRoom(1201);
    EXPECT_FLOAT_EQ(m_rooms->m_fOffset, -limit) << "the last room clamps at the right end";
    m_rooms->Close();
}

// The limit is inclusive: a release 50 units from the press still enters, one at 51 counts as a
// drag.
TEST_F(TrialPagesTest, RoomButtonReleasedWithin50UnitsEnters)
{
    struct Case {
        float drag;
        bool enters;
    } cases[] = {{50.0f, true}, {51.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag);
        m_stage->Close(false);
        m_rooms->Open(true);
        ASSERT_TRUE(m_rooms->IsVisible());
        const RECTF b = m_rooms->ButtonRect(0);
        const float x = b.left + 10.0f, y = (b.top + b.bottom) / 2.0f;
        PressAt(x, y);
        Tick(16);
        // Pressing alone already selects the room; whether it is entered is decided at the
        // release.
        EXPECT_EQ(m_rooms->m_nSelected, 1301u);
        DragTo(x + c.drag, y);
        Tick(16);
        ReleaseAt(x + c.drag, y);
        Tick(16);
        EXPECT_EQ(m_stage->IsVisible(), c.enters);
        EXPECT_EQ(m_rooms->IsVisible(), !c.enters);
        if (c.enters) {
            EXPECT_EQ(m_stage->m_nSceneID, 1301);
            EXPECT_EQ(m_stage->m_nOpenFrom, CNewSceneSelectPage::PAGEOPENFROM_TEAMCOPY);
        }
        m_rooms->Close();
    }
}

// The question needs both level 25 and mobile data. Level 24 on mobile data and level 25 on Wifi
// each lack one of the two and open the stage page at once.
TEST_F(TrialPagesTest, MobileDataQuestionFromLevel25)
{
    struct Case {
        int level;
        int (*net)();
        bool asks;
    } cases[] = {{24, Mobile, false}, {25, Wifi, false}, {25, Mobile, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        m_box->Close();
        m_stage->Close(false);
        m_main->SetLevel(c.level);
        CTeamCopyroomSelectPage::s_pfnNetType = c.net;
        m_rooms->Open(true);
        TapAt(m_rooms->ButtonRect(0));
        EXPECT_EQ(m_box->IsVisible(), c.asks);
        EXPECT_EQ(m_rooms->m_bNetQuestion, c.asks);
        EXPECT_EQ(m_stage->IsVisible(), !c.asks);
        if (!c.asks) continue;
        // Pending: the page does not ask again; the yes answer takes the room on.
        ASSERT_NE(m_box->m_pfnYes, nullptr);
        CTeamCopyroomSelectPage::tagRoomParam param{1, 0};
        m_box->m_pfnYes(&param);
        EXPECT_TRUE(m_stage->IsVisible());
        EXPECT_EQ(m_stage->m_nSceneID, 1301);
        EXPECT_FALSE(m_rooms->m_bNetQuestion);
        // The no answer clears the choice and shows the rooms again.
        m_stage->Close(false);
        // The handler was called directly and not through the box's button, so the box is closed
        // by hand before the rooms are opened for the other answer.
        m_box->Close();
        m_rooms->Open(true);
        TapAt(m_rooms->ButtonRect(0));
        ASSERT_TRUE(m_box->IsVisible());
        m_box->m_pfnNo(nullptr);
        EXPECT_FALSE(m_rooms->m_bNetQuestion);
        EXPECT_EQ(m_rooms->m_nSelected, 0u);
        EXPECT_FALSE(m_stage->IsVisible());
    }
}

}  // namespace

// The trial land's glow pulses by 10 a frame between 0 and 255, each page
// with its own direction: one page turning at the bottom leaves another,
// still falling, falling.
TEST_F(TrialPagesTest, TheTrialLandsGlowTurnsForItsOwnPageOnly)
{
    // Two pages of the same layout drawn in turn. If they shared one direction, the first page
    // turning at 0 would make the second climb from 115 back to 125 instead of going on to 105.
    CTestPlacePage turning, falling;
    ASSERT_TRUE(turning.Create("testplacepage.xml"));
    ASSERT_TRUE(falling.Create("testplacepage.xml"));
    turning.ShowWindow(true);
    falling.ShowWindow(true);
    // From 15 the falling frame lands on 0, not 5, and the page turns there, so the next frames
    // give 10 and 20.
    turning.m_nGlowAlpha = 15;
    turning.m_bGlowRising = false;
    falling.m_nGlowAlpha = 125;
    falling.m_bGlowRising = false;
    const int turningWant[] = {0, 10, 20};
    const int fallingWant[] = {115, 105, 95};
    for (int i = 0; i < 3; ++i) {
        turning.Render();
        falling.Render();
        EXPECT_EQ(turning.m_nGlowAlpha, turningWant[i]) << i;
        EXPECT_EQ(falling.m_nGlowAlpha, fallingWant[i]) << i;
    }
    // At the top it turns down again.
    turning.m_nGlowAlpha = 250;
    turning.m_bGlowRising = true;
    turning.Render();
    EXPECT_EQ(turning.m_nGlowAlpha, 255);
    turning.Render();
    EXPECT_EQ(turning.m_nGlowAlpha, 245);
    // These pages were created by the test and not by the interface, so the test also destroys
    // them.
    turning.Destroy();
    falling.Destroy();
}

TEST_F(TrialPagesTest, TheTrialLandsRewardCellsLieBetweenTheirTitleAndTheCardsFoot)
{
    CTestPlacePage page;
    ASSERT_TRUE(page.Create("testplacepage.xml"));
    const RECTF tmpl = hud::Rect(&page, 2000);
    const RECTF title = hud::Rect(&page, 2005);
    // Tried with one, two and three rewards, since the cells of a card may be placed according to
    // their number.
    for (size_t n : {1u, 2u, 3u}) {
        page.m_vecStages.assign(2, CTestPlacePage::BossListInfo{});
        for (auto& card : page.m_vecStages) card.vecReward.resize(n);
        for (int i = 0; i < 2; ++i) {
            const RECTF card = page.CardRect(i);
            // The title is known only for the template card, so it is moved down by the distance
            // between the template and card i.
            const float dy = card.top - tmpl.top;
            for (int k = 0; k < static_cast<int>(n); ++k) {
                SCOPED_TRACE(testing::Message() << n << " rewards, card " << i << ", cell " << k);
                const RECTF cell = page.RewardCell(i, k);
                EXPECT_LE(cell.bottom, title.top + dy) << "the cell over the reward title";
                // The count line drawn 18 units under the cell stays on the card.
                EXPECT_GE(cell.top - 18.0f, card.top);
                EXPECT_GE(cell.left, card.left);
                EXPECT_LE(cell.right, card.right);
            }
        }
    }
    page.Destroy();
}
