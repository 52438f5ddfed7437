// The scene-entry and town HUD pages: loading screen, scene overlay, town
// info bar, line choice, quest tracker with its route finder and the NPC talk
// box, driven through the real UI manager on a pinned clock with a seeded
// random source, real Lua and headless GL pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "PageTap.h"
#include "SceneMsgSupport.h"
#include "ScriptTestSupport.h"
#include "data/zConfigDB.h"
#include "interface/EssentialInformation.h"
#include "interface/GamePointLinePage.h"
#include "interface/Interface.h"
#include "interface/MiniMapPage.h"
#include "interface/MyTeamPage.h"
#include "interface/NpcTalkBoxPage.h"
#include "interface/PromptPage.h"
#include "interface/SimpleInfoPage.h"
#include "interface/WaitingEnterScenePage.h"
#include "platform/CCFileUtils.h"
#include "platform/CCRandom.h"
#include "platform/CCClock.h"
#include "scene/Player.h"
#include "scene/PublicScene.h"
#include "scene/SceneConfigMgr.h"
#include "touch_dispatcher/CCTouch.h"
#include "scene/Scene.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxUIManager.h"

namespace {

// A scene whose preload lists the test fills.
class PreloadScene : public CPublicScene {
public:
    using CScene::m_vecPreLoadMonster;
};

// A role with a fight power of its own.
class PowerPlayer : public CPlayer {
public:
    // Returns the plain field, so a test can choose the exact digits the info bar has to draw.
    int GetFightPowerValue() override { return m_nPower; }
    int m_nPower = 1;
};

// Tables the shipped sample does not carry, read through the data layer from
// a folder searched first.
const char kTaskCsv[] =
    "task\n"
    "ID,TTYPE,NOTSHOWINMINIMAP,ISLIBAOTASK,COMPELETENEEDGOLD,TLEVEL,TNAME,TDESTDESC,NEXTTASKID,NEXTCIRCLETASK,"
    "ADDORDER,AUTOSHELLOUT,TOUCHSHELLOUT,SHELLOUTQUESTFUNCTION,AUTOACCEPT,TDESTREGIONID,TTARGETRANSNPC,PRETASKID\n"
    "1001,1,0,0,0,1,199001,199002,1002,0,1,0,0,,0,0,,0\n"
    "1002,1,0,0,0,30,199003,199004,0,0,2,0,0,,0,0,,1001\n"
    "2001,2,1,1,500,1,199005,199006,0,0,3,0,0,,0,0,,0\n"
    "2002,2,0,0,0,1,199005,199006,0,0,4,0,0,,0,0,,0\n"
    "3001,4,1,0,0,1,199005,199006,0,0,5,0,0,,0,0,,0\n";
// Same layout as the task table: table name, column names, then one row per line.
const char kVipCsv[] = "viplist\nLEVEL,GOLD\n0,0\n1,10\n";

class HudTest : public GameTest {
protected:
    // The temporary folder holds the extra tables and is put at the front of the search paths in
    // LoadExtraTables.
    HudTest() : m_data("huddata") {}

    void SetUp() override
    {
        GameTest::SetUp();
        cc::random::Seed(27);
        vx::language::Init("EngineConfig");
        // The overlay clock shows a time of day. Fixing the zone to UTC keeps the expected texts
        // independent of the machine's own setting.
        setenv("TZ", "UTC", 1);
        tzset();
        // The fixture hands the player to the manager and never deletes it, keeping only a plain
        // pointer. A test that removes the main player has to clear that pointer as well.
        m_pPlayer = new PowerPlayer();
        m_pPlayer->SetName("Aster");
        m_pPlayer->SetLevel(12);
        m_pManager->SetMainPlayer(m_pPlayer);
        m_pScene = CScene::CreateScene(1000);
        m_pScene->SetConnect(false);
        m_pManager->SetCurrentScene(m_pScene);
        // The state is written straight into the field here. Tests that need the town pages call
        // Town(), which goes through SetGameState.
        m_pManager->m_eGameState = E_MAINLOOP;
        vx::ui::Manager::GetInstance()->EndPopup();
        LoadExtraTables();
    }

    // The town page set with no page left as the popup (the least-form pages of
    // the set open themselves as one).
    void Town()
    {
        m_pManager->SetGameState(E_MAINLOOP);
        // Must come after SetGameState, since that call is what opens the pages which make
        // themselves the popup.
        vx::ui::Manager::GetInstance()->EndPopup();
        Tick(16);
    }

    // Loads the tables the sample lacks (and every other table again).
    void LoadExtraTables()
    {
        // Task 1002 follows 1001 and needs level 30, above the role's 12; 2001 needs 500 gold. A
        // failed write here is a fatal failure during SetUp, so the test body is skipped.
        ASSERT_TRUE(m_data.write("data/task.csv", kTaskCsv));
        ASSERT_TRUE(m_data.write("data/viplist.csv", kVipCsv));
        cc::CCFileUtils* fu = cc::CCFileUtils::sharedFileUtils();
        std::vector<std::string> paths = fu->getSearchPaths();
        // Search paths are tried in order, so the folder has to be first for its task.csv to be
        // the one found.
        paths.insert(paths.begin(), m_data.folder());
        fu->setSearchPaths(paths);
        // File lookups are cached. Without the purge a name resolved earlier would keep its old
        // place and the new folder would be passed over.
        fu->purgeCachedEntries();
        ReadAllData();
        // These are the name and description ids used in the task rows. Each gets a text made from
        // its number, such as t199003, which the tracker test looks for.
        for (int id : {199001, 199002, 199003, 199004, 199005, 199006}) {
            SetString(id, "t" + std::to_string(id));
        }
    }

    // The colour drawn at a design point of the last frame.
    static Rgba PixelAt(float x, float y)
    {
        int px, py;
        DesignToWindowPixel(x, y, &px, &py);
        // The row is mirrored because OpenGL counts pixel rows from the bottom: in a window 640
        // high, row 0 would be read as 639.
        return GLTestContext::readPixel(px, GLTestContext::kHeight - 1 - py);
    }

    // Commands of one byParam (and sub-id for 247) the client sent or still
    // holds: what reached the loopback peer, then the send buffer.
    std::vector<std::string> SentOf(uint8_t byParam, uint32_t dwSubID = 0)
    {
        // Takes whatever has reached the peer and stops at the first 4-byte head that does not
        // arrive whole. A test without a connection has no peer and skips the loop.
        while (m_pPeer) {
            const std::string head = m_pPeer->recv(4, 50);
            if (head.size() != 4) break;
            // Only the low 16 bits of the head are the length of the command that follows.
            const uint32_t len = LE32(head, 0) & 0xFFFF;
            // Reading from the peer uses the data up, so commands are kept in a member. Later
            // calls still find them, and the result counts everything since the test began.
            m_received.push_back(m_pPeer->recv(len, 500));
        }
        std::vector<std::string> all = m_received;
        for (const std::string& c : QueuedCommands()) all.push_back(c);
        // A player's own command travels inside the relay (1,50) after its 14-byte head.
        for (size_t i = 0, n = all.size(); i < n; ++i) {
            // The loop bound was taken before anything was appended, so an unwrapped command is
            // not unwrapped again. The relay itself stays in the list beside its content.
            if (all[i].size() > 14 && static_cast<uint8_t>(all[i][1]) == 50) all.push_back(all[i].substr(14));
        }
        std::vector<std::string> out;
        for (const std::string& c : all) {
            // Ten bytes are the least that hold the sub-id at offsets 6 to 9. It is compared for
            // 247 only; for other commands dwSubID has no effect.
            if (c.size() >= 10 && static_cast<uint8_t>(c[1]) == byParam && (byParam != 247 || LE32(c, 6) == dwSubID)) {
                out.push_back(c);
            }
        }
        return out;
    }

    // Gives the prompt texts in list order. Tests compare the whole vector, so a surplus toast
    // fails them as well as a missing one.
    std::vector<std::string> Toasts()
    {
        std::vector<std::string> lines;
        for (const CPromptPage::PROMPT1& prompt : m_pInterface->GetPromptPage()->m_listPrompt) {
            lines.push_back(prompt.strText);
        }
        return lines;
    }

    PowerPlayer* m_pPlayer = nullptr;
    CScene* m_pScene = nullptr;
    std::vector<std::string> m_received;
    TempDir m_data;
};

// ---- Loading screen ----

TEST_F(HudTest, LoadingShowsFullProgressOnTheSeventhPreloadFrameAndFinishesOnTheEleventh)
{
    auto* scene = new PreloadScene();
    // The same id is passed to EnterScene below.
    scene->SetID(4242);
    scene->SetConnect(false);
    m_pManager->SetCurrentScene(scene);
    // Ten models, ids 900 to 909, and two monsters with object ids 50 and 51 make up the load.
    for (uint32_t i = 0; i < 10; ++i) scene->AddPreLoadModelID(900 + i);
    for (uint32_t i = 0; i < 2; ++i) {
        tagMCreate entry;
        entry.dwObjectID = 50 + i;
        entry.dwMonsterID = 101;
        scene->m_vecPreLoadMonster.push_back(entry);
    }
    CWaitingEnterScenePage* page = m_pInterface->GetWaitingEnterScenePage();
    page->EnterScene(4242, 0);
    ASSERT_TRUE(page->IsVisible());
    for (int i = 0; i < 3; ++i) page->Render();  // steps 0-2: the scene starts
    // The player's skills are preloaded during the three start steps, and only once.
    EXPECT_EQ(m_pPlayer->m_nSkillPreloads, 1);
    std::vector<float> shown;
    for (int frame = 1; frame <= 11; ++frame) {
        // Read before the frame is rendered, so shown[6] is what the seventh frame starts with.
        // The cap at 1 limits the value to a full bar.
        shown.push_back(std::min(page->Progress(), 1.0f));
        // Checked ahead of all eleven renders, so the flag can only have been set by the last of
        // them.
        EXPECT_FALSE(page->m_bLoadingDone) << "frame " << frame;
        page->Render();
    }
    EXPECT_TRUE(page->m_bLoadingDone) << "the tenth model was loaded on the eleventh frame";
    EXPECT_LT(shown[5], 1.0f);
    EXPECT_FLOAT_EQ(shown[6], 1.0f) << "100 % from the seventh preload frame";
    // The preloaded monsters are found in the scene under their object ids, and the second one is
    // kept hidden.
    EXPECT_NE(scene->FindChildObject(TYPE_MONSTER, 50), nullptr);
    EXPECT_FALSE(static_cast<CShape*>(scene->FindChildObject(TYPE_MONSTER, 51))->IsVisible());
}

TEST_F(HudTest, LoadingWithEmptyListsFinishesAndWithoutAFontWaits)
{
    m_pScene->SetID(4243);
    CWaitingEnterScenePage* page = m_pInterface->GetWaitingEnterScenePage();
    page->EnterScene(4243, 0);
    for (int i = 0; i < 3; ++i) page->Render();
    // With nothing to load the progress reads 0, not 1, yet the very next render completes the
    // load.
    EXPECT_EQ(page->Progress(), 0.0f);
    page->Render();
    EXPECT_TRUE(page->m_bLoadingDone) << "an empty load counts as complete";

    // The spinner wraps at 360 degrees.
    page->m_fAngle = 348.0f;
    page->Render();
    // From 348 one render reaches 0, which fits a step of 12 degrees and a wrap exactly at 360.
    EXPECT_EQ(page->m_fAngle, 0.0f);

    page->Close();
    EXPECT_FALSE(page->IsVisible());
    // Closing has to let go of both textures; a handle of 0 shows that the page no longer holds
    // one.
    EXPECT_EQ(page->m_hSceneTexture, 0u);
    EXPECT_EQ(page->m_hFrameTexture, 0u);
}

TEST_F(HudTest, LoadingTipsFollowTheLevelBand)
{
    CWaitingEnterScenePage* page = m_pInterface->GetWaitingEnterScenePage();
    const std::string band1[] = {vx::language::GetStringByID(160201), vx::language::GetStringByID(160202)};
    // Level 101 draws from the same two tips as level 1.
    for (int level : {1, 101}) {
        m_pPlayer->SetLevel(level);
        for (int i = 0; i < 20; ++i) {
            const std::string tip = page->GetShowPromptTextId();
            EXPECT_TRUE(tip == band1[0] || tip == band1[1]) << "level " << level << ": " << tip;
        }
    }
    m_pPlayer->SetLevel(6);
    std::map<std::string, int> seen;
    // The tip is drawn at random. With four even choices, 200 draws make a missing tip practically
    // impossible, and the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 200; ++i) ++seen[page->GetShowPromptTextId()];
    EXPECT_EQ(seen.size(), 4u) << "band 2 sees all four tips: " << seen.begin()->first << " level " << m_pPlayer->GetLevel();
    // Without a main player there is no level to choose by, and the page answers with an empty
    // text. The fixture's own pointer is cleared along with it.
    m_pManager->SetMainPlayer(nullptr);
    m_pPlayer = nullptr;
    EXPECT_EQ(page->GetShowPromptTextId(), "");
}

// ---- Scene overlay ----

TEST_F(HudTest, OverlayTimerForms)
{
    CEssentialInformation* page = m_pInterface->GetEssentialInformation();
    EXPECT_FALSE(page->SceneShowkeepTime(3600)) << "no plain timer from an hour on";
    // The sum is 124 seconds, shown as 02:04. Digits are icons counted from 3, so 0, 2, 0, 4
    // become 3, 5, 3, 7, with 27 as the separator.
    ASSERT_TRUE(page->SceneShowkeepTime(3599 - 3540 + 65));
    EXPECT_EQ(std::vector<int>(page->m_nTimeIcon, page->m_nTimeIcon + 5), (std::vector<int>{3, 5, 27, 3, 7}));

    // Trial mode: above 30 s the quiet icons, below them a style change every 300 ms.
    page->SetBasicExerciseTime(60000);
    page->ObtainTimeToIcon(45000);
    // 45 seconds read 00:45:00 here. The quiet digits count from 50, so 4 and 5 become 54 and 55,
    // and 49 is the separator.
    EXPECT_EQ(page->m_vDigitIcons, (std::vector<int>{50, 50, 49, 54, 55, 49, 50, 50}));
    std::vector<bool> phases;
    for (int i = 0; i < 4; ++i) {
        page->ObtainTimeToIcon(20000);
        // The first digit is a 0, which is icon 3 in the one style, so comparing with 3 tells
        // which style is on.
        phases.push_back(page->m_vDigitIcons[0] == 3);
        // One millisecond more than the 300 ms period, so each pass of the loop meets a changed
        // style.
        Tick(301);
    }
    EXPECT_EQ(phases, (std::vector<bool>{false, true, false, true}));
    page->ObtainTimeToIcon(20000);
    const int first = page->m_vDigitIcons[0];
    // The call before this one had switched the style after a 301 ms gap. 200 ms later the period
    // is not over yet.
    Tick(200);
    page->ObtainTimeToIcon(20000);
    EXPECT_EQ(page->m_vDigitIcons[0], first) << "within 300 ms the style holds";
}

TEST_F(HudTest, OverlayTrialEndIsSentOnceInScene965)
{
    ConnectPlain();
    m_pScene->SetID(965);
    m_pManager->SetGameState(E_FIGHTLOOP);
    m_pManager->m_eGameState = E_FIGHTLOOP;
    CEssentialInformation* page = m_pInterface->GetEssentialInformation();
    ASSERT_TRUE(page->IsVisible());
    // One second is left on the trial; the 16 ms frame below leaves 984 ms, so nothing may be sent
    // yet.
    page->SetBasicExerciseTime(1000);
    Tick(16);
    page->Render();
    EXPECT_TRUE(SentOf(247, 113).empty()) << "not while time is left";
    // Five steps of 500 ms run to 2.5 seconds. The time ends in the second step, and the renders
    // after it all show 0 without sending again.
    for (int i = 0; i < 5; ++i) {
        Tick(500);
        page->Render();
    }
    Tick(16);
    const std::vector<std::string> sent = SentOf(247, 113);
    ASSERT_EQ(sent.size(), 1u) << "however many frames show 0";
    // Ten bytes are the head with its sub-id and nothing behind it.
    EXPECT_EQ(sent[0].size(), 10u);
}

TEST_F(HudTest, OverlayCountersFlashScoreLatencyAndClock)
{
    CEssentialInformation* page = m_pInterface->GetEssentialInformation();
    float offsets[8];
    CEssentialInformation::KillDigitOffsets(3, 100.0f, offsets);
    // Three digits on a base of 100 start at 0, 10 and 30, so the gaps are 10 and then 20, not
    // equal.
    EXPECT_FLOAT_EQ(offsets[0], 0.0f);
    EXPECT_FLOAT_EQ(offsets[1], 10.0f);
    EXPECT_FLOAT_EQ(offsets[2], 30.0f);

    // 12 is above the limit of 10 and is cut to it.
    page->UpDateSceneInfo(40001, 12, 10);
    EXPECT_EQ(page->m_nOutputCurrent, 10);
    // Taken as unsigned, -1 is the largest 32-bit number, so it too ends at the limit of 10.
    page->UpDateSceneInfo(40001, -1, 10);
    EXPECT_EQ(page->m_nOutputCurrent, 10) << "compared as unsigned";

    Town();
    ASSERT_TRUE(page->IsVisible());
    page->SetFlashScreen(100);
    std::vector<int> alphas;
    for (int i = 0; i < 4; ++i) {
        page->Render();
        // The flash lasts 100 ms and the renders fall at 0, 40, 80 and 120 ms. The fourth finds it
        // over, which leaves three values, each 31 below the last.
        if (page->m_dwFlashEnd != 0) alphas.push_back(page->m_nFlashAlpha);
        Tick(40);
    }
    EXPECT_EQ(alphas, (std::vector<int>{255, 224, 193}));

    m_pScene->SetID(984);
    // Starting from -1 makes the update visible: rendering in scene 984 has to replace it with 0.
    page->m_nScore = -1;
    page->Render();
    EXPECT_EQ(page->m_nScore, 0);

    // 300 still has the best icon and 301 the next. The later steps begin at 401 and 501, one past
    // the full hundred.
    struct { uint32_t ms; int icon; } latency[] = {{300, 16}, {301, 15}, {401, 14}, {501, 13}};
    for (const auto& c : latency) EXPECT_EQ(CEssentialInformation::LatencyIcon(c.ms), c.icon) << c.ms;

    // Each mix of one- and two-digit hours and minutes has its own string id, which supplies the
    // leading zeros: 10519 pads the minute, 10520 the hour, 10521 both.
    struct { int h, m, id; const char* text; } clock[] = {
        {19, 15, 10518, "19:15"}, {19, 5, 10519, "19:05"}, {9, 15, 10520, "09:15"}, {9, 5, 10521, "09:05"}};
    for (const auto& c : clock) {
        EXPECT_EQ(CEssentialInformation::ClockTextID(c.h, c.m), c.id);
        // The server time is set to the wanted time of day and the local time to now, so no time
        // has passed since the sync. 19:15 is 19 * 3600 + 15 * 60 = 69300 seconds.
        m_pManager->m_dwServerTimeAtSync = static_cast<uint32_t>(c.h * 3600 + c.m * 60);
        m_pManager->m_dwLocalTimeAtSync = static_cast<uint32_t>(cc::clock::NowMicros() / 1000000);
        page->Render();
        EXPECT_STREQ(page->GetControl(1003)->GetWindowText(), c.text);
    }
}

// ---- Town info bar ----

std::string Invitation(uint32_t inviter, int scene, int level, int occupation, const char* name)
{
    // A 60-byte notice with the inviter at offset 6, the scene at 10, the level at 14, the
    // occupation at 22 and the name from 26. Offset 18 is not filled here.
    return MsgBytes(82, 60).u32(6, inviter).i32(10, scene).i32(14, level).i32(22, occupation).text(26, name).b;
}

// Unlike the invitation, the name comes first, at offset 6, and the requester's id follows at 70.
// The values at 74 and 78 are fixed because no check here depends on them.
std::string FriendRequest(uint32_t requester, const char* name)
{
    return MsgBytes(31, 90).text(6, name).u32(70, requester).i32(74, 2).u32(78, 99).b;
}

TEST_F(HudTest, InfoBarAnswersFriendRequestsFirstThenInvitations)
{
    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    Town();
    // Takes the bytes by value because msgParse wants a writable buffer. The notices thus go
    // through the same entry point as the manager's other messages.
    auto parse = [&](std::string bytes) {
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    };
    parse(Invitation(71, 0, 0, 2, "Bo"));
    parse(Invitation(71, 0, 0, 2, "Bo"));
    EXPECT_EQ(bar->m_vInvite.size(), 1u) << "an equal invitation is not queued twice";
    parse(FriendRequest(8, "Cy"));
    // The team flag is on for this one invitation only, so Di's is turned away while the queue
    // keeps Bo's.
    m_pInterface->GetMyTeamPage()->m_bMeInTeam = true;
    parse(Invitation(72, 0, 0, 3, "Di"));
    m_pInterface->GetMyTeamPage()->m_bMeInTeam = false;
    EXPECT_EQ(bar->m_vInvite.size(), 1u) << "no invitation is queued while in a team";
    ASSERT_TRUE(bar->GetControl(10000)->IsVisible());
    // 300 bytes is above the limit of 255, and the friend queue must stay at one entry.
    parse(std::string(300, '\1'));
    EXPECT_EQ(bar->m_vFriend.size(), 1u) << "notices over 255 bytes are ignored";

    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    // Known format texts replace the shipped ones. The number of %s has to match the arguments the
    // page passes.
    SetString(30174, "%s wants to be friends");
    SetString(100061, "%s invites you to %s (%s)");
    SetString(100087, "town");
    TapPage(20, 10000);
    ASSERT_TRUE(box->IsVisible());
    EXPECT_NE(std::string(box->GetControl(3000) ? box->GetControl(3000)->GetWindowText() : ""), "x");
    // Bo's invitation arrived earlier, yet the first tap takes Cy's friend request.
    EXPECT_TRUE(bar->m_vFriend.empty()) << "the friend request first";
    // The box has to be closed before the icon beneath it is tapped again.
    box->Close();
    TapPage(20, 10000);
    EXPECT_TRUE(bar->m_vInvite.empty());
    EXPECT_TRUE(box->IsVisible());
    EXPECT_FALSE(bar->GetControl(10000)->IsVisible()) << "nothing left: the icon is hidden";
    box->Close();

    // The yes answer: 86 bytes with the inviter id.
    ConnectPlain();
    const uint32_t inviter = 71;
    // The handler of the yes button is called directly with a pointer to the inviter id.
    AcceptInvitJoinTeam1(const_cast<uint32_t*>(&inviter));
    const std::vector<std::string> sent = SentOf(83);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 86u);
    // Offset 6 carries the answer, 1 for yes, and offset 10 the id of the inviter.
    EXPECT_EQ(LE32(sent[0], 6), 1u);
    EXPECT_EQ(LE32(sent[0], 10), 71u);
}

TEST_F(HudTest, InfoBarLadderNoticeAndTwoArgumentInvitation)
{
    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    // Two notices that differ only in the value at offset 22, 17 and 18, to tell which one is
    // kept.
    std::string first = MsgBytes::Ext(298, 40).i32(22, 17).b;
    std::string second = MsgBytes::Ext(298, 40).i32(22, 18).b;
    bar->addladderfightfailtishi(&first[0], static_cast<int>(first.size()), 0);
    bar->addladderfightfailtishi(&second[0], static_cast<int>(second.size()), 0);
    ASSERT_EQ(bar->m_vLadder.size(), 1u);
    EXPECT_EQ(LE32(std::string(bar->m_vLadder[0].data, 40), 22), 18u) << "the newest replaces the older";

    // A scene of its own, 2301, whose name is string 199010, so the scene name in the question is
    // known.
    ASSERT_EQ(SceneConfigMgr::GetInstance()->loadtext(
                  "<SceneConfig><Scene id=\"2301\" mapnameid=\"0\" scenenameid=\"199010\" SceneType=\"0\" "
                  "isfightmap=\"1\"><Easy><Stages/></Easy></Scene></SceneConfig>"),
              1);
    SetString(199010, "cave");
    SetString(100088, "easy");
    SetString(102234, "%s asks you into %s");
    std::string invite = Invitation(5, 2301, 0, 1, "Ed");
    // The ladder notice is removed so that the invitation is all the icon has to show.
    bar->m_vLadder.clear();
    bar->yaoqingtishi(&invite[0], static_cast<int>(invite.size()), 1);
    Town();
    TapPage(20, 10000);
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    ASSERT_TRUE(box->IsVisible());
    // This text takes two arguments, the name and the scene. The level word easy does not appear
    // in it.
    EXPECT_EQ(box->m_strText, "Ed asks you into cave");
    box->Close();
}

TEST_F(HudTest, InfoBarRewardVipDigitsAndPray)
{
    char text[16];
    // 125 seconds are 2 minutes and 5 seconds; the seconds are padded to two digits, the minutes
    // are not.
    CSimpleInfoPage::RemainText(125, text, sizeof(text));
    EXPECT_STREQ(text, "2:05");
    CSimpleInfoPage::RemainText(130, text, sizeof(text));
    EXPECT_STREQ(text, "2:10");
    EXPECT_EQ(CSimpleInfoPage::VipIcon(0), 18);
    // The icons are not a plain offset from the level: 18 + 14 would be 32, but level 14 has icon
    // 37. Level 16 has none and gives -1.
    EXPECT_EQ(CSimpleInfoPage::VipIcon(14), 37);
    EXPECT_EQ(CSimpleInfoPage::VipIcon(16), -1);

    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    Town();
    m_pManager->m_setOpenActivity.insert(30060);
    // A value of 1 in the day variables marks the three online reward boxes as taken.
    for (int n = 1; n <= 3; ++n) m_pPlayer->SaveVarInt(("FM_DAY_ONLINE_REWARD_" + std::to_string(n)).c_str(), 1);
    SetString(11999, "not yet");
    TapPage(20, 1008);
    EXPECT_EQ(bar->m_nBoxPressed, -1);
    // The toast carries its colour code in front of the text, so both are compared.
    EXPECT_EQ(Toasts(), std::vector<std::string>{"#00ccffnot yet"}) << "all three boxes taken";

    // Prayer locked: the press does nothing.
    TapPage(20, 2007);
    EXPECT_EQ(bar->m_nLeftPressed, -1);
    EXPECT_EQ(bar->m_nIconSelected, -1);

    // Fight power 1,234: four digits of set 5, each 85 % of the control's width further.
    m_pPlayer->m_nPower = 1234;
    Tick(16);
    const RECTF rc = bar->GetControl(1003)->m_rect;
    // The width is cut to whole units before the 85 % is taken: a width of 20.6 would give 20 *
    // 0.85 = 17.
    const float shift = static_cast<float>(static_cast<int>(rc.right - rc.left)) * 0.85f;
    const Rgba colours[4] = {{0, 130, 200, 255}, {245, 130, 48, 255}, {145, 30, 180, 255}, {70, 240, 240, 255}};
    for (int i = 0; i < 4; ++i) {
        // Samples two units in from the left edge of each digit at half height. The four expected
        // colours belong to 1, 2, 3 and 4 in that order.
        const Rgba got = PixelAt(rc.left + shift * static_cast<float>(i) + 2.0f, (rc.top + rc.bottom) / 2.0f);
        EXPECT_TRUE(GLTestContext::colorNear(got, colours[i], 8)) << "digit " << i << ": " << got;
    }
}

TEST_F(HudTest, InfoBarTouchesSendTheirCommands)
{
    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    Town();
    ConnectPlain();
    Tick(16);
    // The control is hidden in the fixture's scene 1000 and appears further down once the scene id
    // is 949.
    EXPECT_FALSE(bar->GetControl(10001)->IsVisible());
    TapPage(20, 1007);
    std::vector<std::string> sent = SentOf(249);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 14u);
    // The request uses the same command number as the line list reply, with -1 at offset 6 and 0
    // at offset 10, where the reply carries its count.
    EXPECT_EQ(static_cast<int32_t>(LE32(sent[0], 6)), -1);
    EXPECT_EQ(LE32(sent[0], 10), 0u);

    m_pScene->SetID(949);
    Tick(16);
    ASSERT_TRUE(bar->GetControl(10001)->IsVisible());
    TapPage(20, 10001);
    sent = SentOf(247, 277);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 30u);
    EXPECT_EQ(LE32(sent[0], 10), 1u);

    // One finger at a time.
    cc::CCTouch first;
    first.setTouchInfo(0, 300.0f, 300.0f);
    cc::CCTouch second;
    second.setTouchInfo(1, 300.0f, 300.0f);
    bar->TouchBegan(&first, nullptr);
    // The first finger claims the bar, so a second one is refused while the first is down.
    EXPECT_FALSE(bar->TouchBegan(&second, nullptr));
    // Ends the first touch so the bar is not left with a finger on it.
    bar->TouchEnded(&first, nullptr);
}

// ---- Line choice ----

std::string LineList(const std::vector<std::pair<int, int>>& lines)
{
    MsgBytes m(249, 14 + 8 * lines.size());
    m.u32(10, static_cast<uint32_t>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) m.i32(14 + 8 * i, lines[i].first).i32(18 + 8 * i, lines[i].second);
    return m.b;
}

TEST_F(HudTest, LinePageScrollsTapsAndAsksInATeam)
{
    CGamePointLinePage* page = m_pInterface->GetGamePointLinePage();
    auto reply = [&](int n) {
        std::vector<std::pair<int, int>> lines;
        // The loads run 1, 2, 0 and repeat, so the list contains free and busy lines.
        for (int i = 1; i <= n; ++i) lines.push_back({i, i % 3});
        std::string bytes = LineList(lines);
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    };
    reply(13);
    ASSERT_TRUE(page->IsVisible());
    // Two lines share a row: 13 and 14 lines fill 7 rows, 15 fill 8. A scroll range of one pitch
    // for 7 rows means six rows are in view.
    EXPECT_FLOAT_EQ(page->MaxOffset(), page->m_fPitch);
    page->SetLineInfo(14, false);
    EXPECT_FLOAT_EQ(page->MaxOffset(), page->m_fPitch);
    page->SetLineInfo(15, false);
    EXPECT_FLOAT_EQ(page->MaxOffset(), 2.0f * page->m_fPitch);
    EXPECT_TRUE(!page->m_vLines[1].bFree && page->m_vLines[2].bFree) << "free below load 2";

    // A flick whose last step is 10.
    for (int i = 16; i <= 30; ++i) page->SetLineInfo(i, true);
    const RECTF list = page->GetControl(1003)->m_rect;
    const float x = list.left + 10.0f;
    float y = list.top + 40.0f;
    PressAt(x, y);
    Tick(16);
    // Five moves of 10 units with a frame after each; the last one sets the speed of the flick.
    for (int i = 0; i < 5; ++i) {
        DragTo(x, y += 10.0f);
        Tick(16);
    }
    ReleaseAt(x, y);
    // Read after the release but before the next frame, so it holds the offset without any
    // inertia.
    const float before = page->m_fOffset;
    Tick(16);
    EXPECT_EQ(page->m_nInertiaFrames, 89) << "90 frames, the first drawn with the release";
    // Design points land on whole window pixels: the step is 10 within a pixel.
    EXPECT_NEAR(page->m_fLastStep, 10.0f, 0.5f);
    // 8100 is 90 * 90. The result is a small unit that is multiplied by the frames left, so a last
    // step of 10 gives about 0.0123 and the movement slows evenly.
    EXPECT_NEAR(page->m_fInertiaStep, page->m_fLastStep * 4.0f / 8100.0f * 2.5f, 1e-6);
    // More renders than the 89 frames left; the surplus ones must not move the list further.
    for (int i = 0; i < 95; ++i) page->Render();
    // 89 + 88 + ... + 0 steps: about 49.4 units for a step of exactly 10.
    EXPECT_NEAR(page->m_fOffset - before, page->m_fInertiaStep * 4005.0f, 0.01f);
    // Checks the arithmetic of the comment above with plain numbers, independent of where the drag
    // landed.
    EXPECT_NEAR(10.0f * 4.0f / 8100.0f * 2.5f * 4005.0f, 49.44f, 0.01f);

    // The current line toasts, another is entered.
    page->LineInfoClear();
    page->SetLineInfo(1, true);
    page->SetLineInfo(2, true);
    page->Init();
    m_pPlayer->SetLineId(1);
    SetString(11433, "on line %d");
    const RECTF cell0 = page->FrameCell(0);
    PressAt(cell0.left + 5.0f, cell0.top + 5.0f);
    Tick(16);
    ReleaseAt(cell0.left + 5.0f, cell0.top + 5.0f);
    Tick(16);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"#00ccffon line 1"});
    EXPECT_TRUE(page->IsVisible());
    const RECTF cell1 = page->FrameCell(1);
    PressAt(cell1.left + 5.0f, cell1.top + 5.0f);
    Tick(16);
    ReleaseAt(cell1.left + 5.0f, cell1.top + 5.0f);
    Tick(16);
    // The player's line changes with the tap itself; this test has not opened a connection yet.
    EXPECT_EQ(m_pPlayer->GetLineId(), 2);
    EXPECT_FALSE(page->IsVisible());

    // In a team: the question first; yes leaves the team and opens the list.
    ConnectPlain();
    m_pPlayer->m_bInTeam = true;
    reply(13);
    EXPECT_FALSE(page->IsVisible());
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    ASSERT_TRUE(box->IsVisible());
    // The yes handler is called directly. It has to send the leave command and then show the list
    // that was held back.
    OnYesLeaveTeamAndGamePointLinePage(nullptr);
    const std::vector<std::string> leave = SentOf(85);
    ASSERT_EQ(leave.size(), 1u);
    EXPECT_EQ(leave[0].size(), 10u);
    EXPECT_TRUE(page->IsVisible());
    // All 13 lines of the reply survived the question, so no second request is needed to show
    // them.
    EXPECT_EQ(page->m_vLines.size(), 13u);

    // A count the message cannot hold is refused.
    page->Close();
    // The message claims 100 lines, which would take 14 + 800 = 814 bytes, but it has only 30,
    // room for two.
    std::string bad = MsgBytes(249, 30).u32(10, 100).b;
    EXPECT_FALSE(m_pManager->HandleToObtainLine(reinterpret_cast<Cmd::t_NullCmd*>(&bad[0]), 30));
    EXPECT_FALSE(page->IsVisible());
}

// ---- Route finder ----

struct RouteCase {
    const char* name;
    int from, to;
    std::vector<std::pair<int, std::string>> hops;  // from scene -> NPC
};

TEST_F(HudTest, RouteFinderTable)
{
    CMiniMapPage* page = m_pInterface->GetMiniMapPage();
    // The usable links are 1 to 3, 2 and 5, 2 to 4, 3 to 4, 5 to 1 and 4 to 6. The other entries
    // are a duplicate, a negative or very large id, or lack an id or an NPC name.
    ASSERT_TRUE(page->LoadWordTrainRoadText(
        "<r><MAPID id=\"1\"><TOMAPID id=\"3\" trainnpcorinam=\"a13\"/><TOMAPID id=\"2\" trainnpcorinam=\"a12\"/>"
        "<TOMAPID id=\"2\" trainnpcorinam=\"dup\"/><TOMAPID id=\"5\" trainnpcorinam=\"a15\"/></MAPID>"
        "<MAPID id=\"2\"><TOMAPID id=\"4\" trainnpcorinam=\"a24\"/><TOMAPID id=\"-7\" trainnpcorinam=\"neg\"/></MAPID>"
        "<MAPID id=\"3\"><TOMAPID id=\"4\" trainnpcorinam=\"a34\"/><TOMAPID id=\"9\" trainnpcorinam=\"\"/>"
        "<TOMAPID trainnpcorinam=\"noid\"/><TOMAPID id=\"8\"/></MAPID>"
        "<MAPID id=\"5\"><TOMAPID id=\"1\" trainnpcorinam=\"a51\"/><TOMAPID id=\"2000000\" trainnpcorinam=\"far\"/>"
        "</MAPID><MAPID id=\"4\"><TOMAPID id=\"6\" trainnpcorinam=\"a46\"/></MAPID></r>"));
    // Neither 9 nor 2000000 counts, since their links were dropped; the highest scene left is 6.
    EXPECT_EQ(page->GetHighestSceneID(), 6);
    // The result is a map keyed by the scene being left, so hops are listed by id, not in travel
    // order: 5, 1, 2, 4, 6 appears as 1, 2, 4, 5. From 1 to 4 the ways through 2 and 3 are equally
    // long, and 2 wins although 3 is listed first.
    const RouteCase cases[] = {
        {"direct hop", 1, 5, {{1, "a15"}}},
        {"tie-break: the lower neighbour first", 1, 4, {{1, "a12"}, {2, "a24"}}},
        {"three hops", 5, 6, {{1, "a12"}, {2, "a24"}, {4, "a46"}, {5, "a51"}}},
        {"start = target", 2, 2, {}},
        {"back round a loop", 1, 1, {{1, "a15"}, {5, "a51"}}},
        {"no route", 6, 1, {}},
        {"start above the highest id", 7, 1, {}},
        {"negative start", -1, 1, {}},
        {"dropped edge", 3, 9, {}},
    };
    for (const RouteCase& c : cases) {
        std::map<int, CMiniMapPage::tagSCENETRAININFO> result;
        // A leftover entry from an earlier search. It must be gone afterwards even when no route
        // is found, so the finder has to empty the map itself.
        result[99] = {};
        page->GetSceneToScenePath(c.from, c.to, result);
        std::vector<std::pair<int, std::string>> got;
        for (const auto& hop : result) got.push_back({hop.first, hop.second.strNpc});
        EXPECT_EQ(got, c.hops) << c.name;
    }
    // Drops all links, so even the direct hop from 1 to 2 is no longer found.
    page->ClearRoutes();
    std::map<int, CMiniMapPage::tagSCENETRAININFO> result;
    page->GetSceneToScenePath(1, 2, result);
    EXPECT_TRUE(result.empty()) << "no edges, no route";

    // The shipped file: scene 1000 to 1003 in two hops, through 1001.
    ASSERT_TRUE(page->LoadWordTrainRoadFile("data/wordtrainroad.xml"));
    // The same map is used again, which relies on the finder clearing it.
    page->GetSceneToScenePath(1000, 1003, result);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[1000].nTo, 1001);
    EXPECT_EQ(result[1001].strNpc, "N_chuansong_4");
}

// ---- Quest tracker ----

TEST_F(HudTest, TrackerRebuildPlaceholderGiftBagAndFold)
{
    CMiniMapPage* page = m_pInterface->GetMiniMapPage();
    SetString(11984, "[main]%s");
    SetString(30709, "level %d");
    page->SetMinimapTask();
    // The tracker is filled from the task table, and 1001 has no task before it. State 3 means it
    // can be accepted.
    EXPECT_EQ(page->GetCurQuestId(0), 1001) << "no main task: 1001 can be accepted";
    EXPECT_EQ(page->GetCurQuestState(0), 3);
    EXPECT_EQ(page->GetCurQuestId(5), 0);
    EXPECT_EQ(page->GetCurQuestState(5), 3);

    // A can-be-accepted task above the role's level becomes a level placeholder.
    page->SetQuestNameByQuestId(1002, 3);
    // The role is level 12 and task 1002 needs 30, so the line keeps the task's name but has id -1
    // and shows the level to reach.
    EXPECT_EQ(page->GetCurQuestId(1), -1);
    EXPECT_EQ(page->GetCurQuestState(1), 1);
    EXPECT_STREQ(page->GetControl(3004)->GetWindowText(), "level 30");
    EXPECT_STREQ(page->GetControl(3003)->GetWindowText(), "[main]t199003");

    // A gift-bag task turns ready once the gold suffices; a circle task hidden
    // from the tracker and a never-shown task are not placed.
    m_pPlayer->SetGold(499, false);
    page->SetQuestNameByQuestId(2001, 1);
    // 499 is one short of the 500 the task needs. The same call with 500 gold turns the state from
    // 1 to 2.
    EXPECT_EQ(page->GetCurQuestState(2), 1);
    m_pPlayer->SetGold(500, false);
    page->SetQuestNameByQuestId(2001, 1);
    EXPECT_EQ(page->GetCurQuestState(2), 2);
    page->SetQuestNameByQuestId(2002, 1);
    page->SetQuestNameByQuestId(3001, 1);
    // All three tracker lines are searched, as a wrongly placed task could turn up on either of
    // them.
    for (int line = 0; line < 3; ++line) {
        EXPECT_NE(page->GetCurQuestId(line), 2002);
        EXPECT_NE(page->GetCurQuestId(line), 3001);
    }

    // Tapping the placeholder opens the experience help page.
    Town();
    Tick(16);
    TapPage(21, 3000);
    EXPECT_EQ(page->m_nSelectedTask, -1);
    EXPECT_TRUE(m_pInterface->GetPage(203)->IsVisible());
    // Hidden again so that it does not lie over the tracker when the fold button is tapped.
    m_pInterface->GetPage(203)->ShowWindow(false);

    // The fold slides the panel out and back, leaving the button's width.
    const RECTF laid = page->m_rcLayout;
    TapPage(21, 1005);
    // The slide is over when the phase is back at -1. The limit of 100 frames keeps a slide that
    // never ends from hanging the test.
    for (int i = 0; i < 100 && page->m_nSlidePhase != -1; ++i) Tick(16);
    RECTF now;
    page->GetRect(&now);
    EXPECT_FALSE(page->m_bExpanded);
    // The panel has moved out to the left until its right edge is just the button's width from the
    // screen edge.
    EXPECT_FLOAT_EQ(now.right, page->m_fFoldWidth);
    // The button moved with the panel, so its place is read again after the slide.
    const RECTF fold = page->GetControl(1005)->m_rect;
    PressAt((fold.left + fold.right) / 2.0f, (fold.top + fold.bottom) / 2.0f);
    Tick(16);
    ReleaseAt((fold.left + fold.right) / 2.0f, (fold.top + fold.bottom) / 2.0f);
    Tick(16);
    for (int i = 0; i < 100 && page->m_nSlidePhase != -1; ++i) Tick(16);
    page->GetRect(&now);
    EXPECT_TRUE(page->m_bExpanded);
    // The panel must return to exactly the rectangle saved before folding, so repeated folding
    // cannot shift it.
    EXPECT_FLOAT_EQ(now.left, laid.left);
    EXPECT_FLOAT_EQ(now.right, laid.right);
}

// ---- NPC talk box ----

class TalkBoxTest : public ScriptTest {
public:
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_pManager->SetMainPlayer(new CPlayer());
        vx::ui::Manager::GetInstance()->EndPopup();
    }
    NpcTalkBoxPage* Box() { return m_pInterface->GetNpcTalkBox(); }
    void Tap(unsigned int nID) { TapPage(23, nID); }
    // The close functions in the last test reach the fixture through a TalkBoxTest reference,
    // which opens only public members to them; these small wrappers are public for that reason.
    void HideAllPages() { m_pInterface->HideAll(); }
};

TEST_F(TalkBoxTest, ChosenOptionResumesTheScriptWithItsValue)
{
    // The script stops inside talkboxex until an option is chosen, so done is set only after it
    // has been resumed. Lua keeps no order among named keys; the buttons show yes, worth 30,
    // before no, worth 20.
    auto host = Run("talk.lua",
                    "r = talkboxex({name = 1, content = 2, yes = '30', no = '20', later = '10'})\n"
                    "done = 1\n");
    ASSERT_TRUE(Box()->IsVisible());
    EXPECT_STREQ(Box()->GetControl(2000)->GetWindowText(), "yes");
    EXPECT_STREQ(Box()->GetControl(3003)->GetWindowText(), "no");
    TapPage(23, 3003);
    Frame(16);
    // The script receives the value of the option as text, not its label.
    EXPECT_EQ(Text(*host, "r"), "20");
    EXPECT_EQ(Number(*host, "done"), 1.0);
    EXPECT_TRUE(Box()->IsVisible()) << "a choice does not hide the box";
    Box()->Close();
}

TEST_F(TalkBoxTest, FiveButtonsAndEmptyLabelsKeepTheirPlace)
{
    // Six options for five buttons, the second without a label. This covers both the overflow and
    // the gap in one call.
    std::vector<NpcTalkBoxPage::tagString_String> options = {
        {"a", "1"}, {"", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}, {"f", "6"}};
    Box()->TalkBoxEx(nullptr, 1, 2, options, "");
    // The first option has button 2000 and the next four 3003 to 3006, so the ids do not run on
    // from the first.
    const unsigned int ids[5] = {2000, 3003, 3004, 3005, 3006};
    const bool shown[5] = {true, false, true, true, true};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Box()->GetControl(ids[i])->IsVisible(), shown[i]) << i;
    EXPECT_STREQ(Box()->GetControl(3004)->GetWindowText(), "c") << "the third option keeps its own button";
    EXPECT_FALSE(Box()->GetControl(4000)->IsVisible());
    // Index 5 is the sixth option, which has no button; its rectangle is empty.
    EXPECT_EQ(Box()->GetSelectControlRectf(5).right, 0.0f);
    Box()->Close();
}

TEST_F(TalkBoxTest, ClosingWhileTheScriptWaitsResumesItOnce)
{
    struct Case {
        const char* name;
        std::function<void(TalkBoxTest&)> close;
    } cases[] = {
        {"continue without options",
         [](TalkBoxTest& t) {
             // The button is made visible first so that the tap can reach it.
             t.Box()->GetControl(4000)->ShowWindow(true);
             t.Tap(4000);
         }},
        {"HideAll", [](TalkBoxTest& t) { t.HideAllPages(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // n is raised right after talkboxex returns, so it shows whether the script went on from
        // there.
        auto host = Run("close.lua", "n = 0\nr = talkboxex({name = 1, content = 2})\nn = n + 1\n");
        ASSERT_TRUE(Box()->IsVisible());
        c.close(*this);
        EXPECT_FALSE(Box()->IsVisible());
        // A box closed without a choice still has to give the waiting script an answer, this fixed
        // text in place of an option's value.
        EXPECT_EQ(Text(*host, "r"), "{\"ret\":-1}");
        EXPECT_EQ(Number(*host, "n"), 1.0);
        // Three more frames give a late second resume the chance to show up before n is checked
        // again.
        for (int i = 0; i < 3; ++i) Frame(16);
        EXPECT_EQ(Number(*host, "n"), 1.0) << "resumed exactly once";
        // No waiting entry may be left behind, or the next row would start with an old one.
        EXPECT_EQ(CToLuaScriptMgr::GetInstance()->GetWaitCount(), 0u);
    }
}

}  // namespace
