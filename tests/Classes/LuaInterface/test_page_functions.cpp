// Page openers, page queries and setters, and the free game functions, called
// from real Lua through the full package under the pinned clock: tables of
// calls with the page state, script requests or game state they leave.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BindingRows.h"
#include "data/zConfigDB.h"
#include "game/DownLoadFile.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/activities/BountyMissionPage.h"
#include "interface/activities/DailyActivityPointPage.h"
#include "interface/activities/GameActivityNotice.h"
#include "interface/activities/GiftBagListPage.h"
#include "interface/activities/HuodongPage.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/activities/LuckyDrawPage.h"
#include "interface/activities/SignInRewardPage.h"
#include "interface/activities/TaskPage.h"
#include "interface/activities/VIPPage.h"
#include "interface/activities/XunbaoDialogPage.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/arena/TheChartsPage.h"
#include "interface/dungeons/BasicExercisePage.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/dungeons/EndlessTrialPage.h"
#include "interface/dungeons/ForeverGuardPage.h"
#include "interface/dungeons/MasterTestPage.h"
#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/dungeons/SceneSweepPage.h"
#include "interface/dungeons/SuppliesPlunderedPage.h"
#include "interface/dungeons/SuppliesToEscortPage.h"
#include "interface/dungeons/TeamCopyroomSelectPage.h"
#include "interface/dungeons/TestPlacePage.h"
#include "interface/dungeons/WorldMapPage.h"
#include "interface/equipment/ChongXingPage.h"
#include "interface/equipment/EquipUpgradePage.h"
#include "interface/equipment/Gemcombiningpage.h"
#include "interface/equipment/InlayPage.h"
#include "interface/equipment/QianghuaPage.h"
#include "interface/equipment/StoneCompose.h"
#include "interface/equipment/StrengthenEquipPage.h"
#include "interface/equipment/XiangQianPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/framework/SystemPage.h"
#include "interface/generals/MilitaryOfficerIdentificationPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/growth/ElfLineageMainPage.h"
#include "interface/growth/ElvesAttributePage.h"
#include "interface/growth/ElvesMianPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/growth/MeridianSystemPage.h"
#include "interface/growth/RoleSkillPage.h"
#include "interface/hud/EffectPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MainScenePage.h"
#include "interface/hud/NameBarPage.h"
#include "interface/hud/NpcTalkBoxPage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "interface/items/BackpackPage.h"
#include "interface/items/EquipGoodDescPage.h"
#include "interface/items/GoodDesc2Page.h"
#include "interface/items/QuickChangeEquip.h"
#include "interface/items/SeekGoodsLockPage.h"
#include "interface/items/SeekGoodsLockPage2.h"
#include "interface/items/ShoppingMallPage.h"
#include "interface/login/VersionUpdatePage.h"
#include "interface/results/CopyActivityTallyPage.h"
#include "interface/results/FailPage.h"
#include "interface/results/SorcePage.h"
#include "interface/social/GameUnionListPage.h"
#include "interface/social/MailListPage.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "interface/social/MyUnionExercisesPage.h"
#include "interface/social/ShoppingUnionPage.h"
#include "platform/linux/CCDevice.h"
#include "scene/CGoods.h"
#include "scene/maincamera.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "ScriptTestSupport.h"
#include "vxTime.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxUIManager.h"

namespace {

// The player script records the requests the openers make: "name(a,b,c)".
const char* const kPlayerScript =
    "calls = ''\n"
    "for _, n in ipairs({'s_requestshoppinginfo', 's_requestscoreshoppinginfo', 's_requestunionshoppinginfo',\n"
    "                    's_requestblackshoppinginfo', 's_requestconvertshopinfo', 's_savevarint'}) do\n"
    "  _G[n] = function(...)\n"
    "    local t = {}\n"
    "    for i = 1, select('#', ...) do t[i] = tostring((select(i, ...))) end\n"
    "    calls = calls .. n .. '(' .. table.concat(t, ',') .. ')'\n"
    "    return 1\n"
    "  end\n"
    "end\n";

// Drives the page openers, setters and free game functions by running short Lua texts in a script
// host and then reading C++ state. A test puts the page, player or camera into a known state,
// calls through Lua(), and checks visibility, toast counts or page fields afterwards. Requests
// that go out through the player's script are caught by a second host, which MakePlayer() attaches
// to a new main player and PlayerCalls() reads back. Pages are reached through the interface and
// not built here, so state written by hand stays on them, and several tests put it back at their
// end.
class PageFunctionsTest : public ScriptTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the interface and manager pointers are used right
        // after it. The pages are hidden before the test body runs, so a visible count taken there
        // starts from zero. The script host is made last, when the data and pages are in place.
        ScriptTest::SetUp();
        LoadSampleDataOnce();
        m_pInterface->HideAll();
        m_page = Run("pagecalls.lua", "", true);
    }

    void TearDown() override
    {
        // The player holds a plain pointer to a script that the fixture owns. It is cleared first,
        // then the player is deleted, and the script is freed after that, so the player is not
        // left pointing at a dead host. Tests that delete the player themselves leave null here
        // and skip the block.
        if (m_pManager->GetMainPlayer()) {
            m_pManager->GetMainPlayer()->SetLuaScript(nullptr);
            m_pManager->DeleteMainPlayer();
        }
        m_playerScript.reset();
        m_pInterface->HideAll();
        m_page.reset();
        ScriptTest::TearDown();
    }

    // The assertion returns from this helper, not from the test that called it. After a script
    // error the test is marked failed but runs on, so the checks that follow a failed call may
    // report errors of their own.
    void Lua(const std::string& text) { ASSERT_EQ(0, m_page->ExecuteString(text.c_str())) << text; }
    // Passes the value out through the Lua global "result". If the expression raises an error the
    // assignment does not happen, and the number read is what an earlier call left there. Callers
    // turn booleans into numbers themselves with "and 1 or 0".
    double LuaNumber(const std::string& expr)
    {
        Lua("result = " + expr);
        return Number(*m_page, "result");
    }

    // A main player whose script records the requests.
    CPlayer* MakePlayer()
    {
        // The manager gets the player and TearDown deletes it through the manager. The script
        // stays with the fixture in m_playerScript and the player sees only a plain pointer, so
        // the script has to outlive the player or be detached first.
        CPlayer* pPlayer = new CPlayer();
        m_pManager->SetMainPlayer(pPlayer);
        m_playerScript = Run("playercalls.lua", kPlayerScript);
        pPlayer->SetLuaScript(m_playerScript.get());
        return pPlayer;
    }
    std::string PlayerCalls() { return m_playerScript ? Text(*m_playerScript, "calls") : "<none>"; }
    // The prompt list may already hold entries from earlier calls, so tests note this size before
    // a call and compare it afterwards and do not expect a fixed number.
    size_t Toasts() { return m_pInterface->GetPromptPage()->m_listPrompt.size(); }

    // Every visible dialog of the manager.
    static int VisibleCount()
    {
        // Walks the manager's whole dialog list, so it also sees a page that a call opened by
        // mistake. Null entries are skipped.
        int n = 0;
        for (vx::ui::Dialog* p : vx::ui::Manager::GetInstance()->GetDialogList()) {
            n += p && p->IsVisible() ? 1 : 0;
        }
        return n;
    }

    // A bag item of that key name and uuid.
    static CGoods* Goods(const std::string& name, const std::string& uuid)
    {
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a pointer. A failed decode marks the test failed but still hands
        // the item back. The caller takes over the raw pointer and passes it on to AddGoods().
        CGoods* g = new CGoods();
        EXPECT_EQ(1, g->json_decode(("{\"origname\":\"" + name + "\",\"uuid\":\"" + uuid +
                                     "\",\"propertyarray\":[{\"pid\":2,\"pvalue\":1},{\"pid\":101,\"pvalue\":1}]}")
                                        .c_str()));
        return g;
    }

    std::unique_ptr<CToLuaScript> m_page;
    // Null until MakePlayer() runs. It has to stay alive as long as the main player refers to it.
    std::unique_ptr<CToLuaScript> m_playerScript;
};

using PageGetter = std::function<vx::ui::Dialog*(CInterface*)>;

// ---- Free game functions ----

TEST_F(PageFunctionsTest, OpenUIOpensThePageOfEachKeywordAndNothingForAnother)
{
    // The page is stored as a getter taking the interface, so the table can be written without
    // touching a page, and the page is fetched when its row is checked.
    struct Case {
        const char* keyword;
        PageGetter page;
    };
    const Case cases[] = {
        {"worldmap", [](CInterface* t) { return t->GetCustomsSelectPage(); }},
        {"msg", [](CInterface* t) { return t->GetMsgBoxPage(); }},
        {"npctalkbox", [](CInterface* t) { return t->GetNpcTalkBox(); }},
        {"skill", [](CInterface* t) { return t->GetRoleSkillPage(); }},
        {"itemupgrade", [](CInterface* t) { return t->GetQianghuaPage(); }},
        {"xunbaoduihua", [](CInterface* t) { return t->GetXunbaoDialogPage(); }},
        {"packpage", [](CInterface* t) { return t->GetBackpackPage(); }},
        {"signday", [](CInterface* t) { return t->GetSignInRewardPage(); }},
        {"teamcopyroomselect", [](CInterface* t) { return t->GetTeamCopyroomSelectPage(); }},
        {"thearenadirect", [](CInterface* t) { return t->GetTheArenaDirectPage(); }},
        {"huodong", [](CInterface* t) { return t->GetHuodongPage(); }},
        {"bountymission", [](CInterface* t) { return t->GetBountyMissionPage(); }},
        {"unionpage", [](CInterface* t) { return t->GetMyGameUnionInfoPage(); }},
        {"taskpage", [](CInterface* t) { return t->GetTaskPage(); }},
        {"dailytaskpage", [](CInterface* t) { return t->GetDailyActivityPointPage(); }},
        {"jiguancheng", [](CInterface* t) { return t->GetBasicExercisePage(); }},
        {"spirit", [](CInterface* t) { return t->GetElvesMianPage(); }},
        {"allgiftbag", [](CInterface* t) { return t->GetGiftBagListPage(); }},
        {"unionexercisepage", [](CInterface* t) { return t->GetMyUnionExercisesPage(); }},
    };
    // The bag opens only for a main player; the skill page for one whose occupation has skills.
    if (!m_pManager->GetMainPlayer()) m_pManager->SetMainPlayer(new CPlayer());
    m_pManager->GetMainPlayer()->GetPlayerProperty().occ = 1;
    m_pInterface->GetRoleSkillPage()->ReadAllSkill();
    m_pInterface->GetRoleSkillPage()->ClearRoleSkill();
    // The union activities open for a member of a battle union.
    m_pManager->GetMainPlayer()->SaveVarInt("UNION_TYPE", 2);
    // The pages are hidden at the start of each turn, so what is visible after the call was opened
    // by that keyword alone. The two keywords that wait for an answer are checked for showing
    // nothing and leave the turn early.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        m_pInterface->HideAll();
        Lua(std::string("OpenUI('") + c.keyword + "')");
        if (std::string(c.keyword) == "spirit") {
            // The elves page asks for its data and shows itself when it comes.
            EXPECT_TRUE(m_pInterface->GetElvesMianPage()->IsClickPage());
            EXPECT_EQ(0, VisibleCount());
            continue;
        }
        if (std::string(c.keyword) == "unionpage") {
            // The union page asks for the union and shows itself on the answer.
            EXPECT_EQ(0, VisibleCount());
            continue;
        }
        EXPECT_TRUE(c.page(m_pInterface)->IsVisible());
        // Together with the line before, a count of one proves that the right page opened and that
        // no second page came along with it.
        EXPECT_EQ(1, VisibleCount());
    }
    // The values some keywords open with.
    EXPECT_EQ(0, m_pInterface->GetXunbaoDialogPage()->m_nEventType);
    // Read after the loop, so these values were set by the opener and outlasted both the later
    // keywords and the HideAll() calls.
    EXPECT_EQ("aaaaaaaaaaaaaaaaaaaaa", m_pInterface->GetXunbaoDialogPage()->m_strText);
    EXPECT_EQ(1, m_pInterface->GetElvesMianPage()->m_nCurPage);

    // The keyword has to match exactly. A different case, an empty string, a trailing space and an
    // unknown word all open nothing, and the script call itself still ends without an error.
    for (const char* other : {"WorldMap", "", "packpage ", "unknown"}) {
        m_pInterface->HideAll();
        Lua(std::string("OpenUI('") + other + "')");
        EXPECT_EQ(0, VisibleCount()) << "'" << other << "'";
    }
}

// Result 0 opens the score page, 1 the defeat page, and 2 neither of them. The second half asks
// for a page by its file name and shows that the answer needs both a full name match and a page
// that is visible at that moment.
TEST_F(PageFunctionsTest, FightResultAndPageVisibilityByFileName)
{
    struct Case {
        int result;
        bool score;
        bool fail;
    };
    // The score page opens only with the game connection up, the defeat page only with a main player.
    ConnectPlain();
    if (!m_pManager->GetMainPlayer()) m_pManager->SetMainPlayer(new CPlayer());
    // Both pages are checked for each result, so a call that opened the score page and the defeat
    // page together would fail. The connection and the main player are set up before the loop
    // because without them an expected page would stay shut.
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}}) {
        SCOPED_TRACE(c.result);
        m_pInterface->HideAll();
        Lua("OpenFightResultPage(" + std::to_string(c.result) + ")");
        EXPECT_EQ(c.score, m_pInterface->GetScorePage()->IsVisible());
        EXPECT_EQ(c.fail, m_pInterface->GetFailPage()->IsVisible());
    }

    m_pInterface->HideAll();
    m_pInterface->GetLuaActivityPage()->ShowWindow(true);
    // The whole name after the last separator, not an ending of it.
    // A boolean, as a script's "if" reads it.
    EXPECT_EQ(1, LuaNumber("CheckUIPageVisible('luaactivitypage.xml') and 1 or 0"));
    // "activitypage.xml" is the tail of "luaactivitypage.xml", so a comparison of endings would
    // wrongly say yes here. The next row fails for the opposite reason: the argument carries a
    // folder, while the compared name is the part after the last separator.
    EXPECT_EQ(0, LuaNumber("CheckUIPageVisible('activitypage.xml') and 1 or 0"));
    EXPECT_EQ(0, LuaNumber("CheckUIPageVisible('960x640/luaactivitypage.xml') and 1 or 0"));
    EXPECT_EQ(0, LuaNumber("CheckUIPageVisible('scorepage.xml') and 1 or 0"));
    m_pInterface->GetLuaActivityPage()->ShowWindow(false);
    // The same question as before the page was hidden, now answered with 0: the page still exists,
    // so the result follows its visibility.
    EXPECT_EQ(0, LuaNumber("CheckUIPageVisible('luaactivitypage.xml') and 1 or 0"));
}

TEST_F(PageFunctionsTest, BagEntriesGiveTheirControlAndLeaf)
{
    CPlayer* pPlayer = MakePlayer();
    // Forty items fill positions 0 to 39. At 16 entries a leaf this gives two full leaves and a
    // third with 8 items, enough to test both sides of a leaf border.
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i + 1);
        ASSERT_GE(pPlayer->AddGoods(Goods("item_" + n, "u-" + n), false), 0) << i;
    }
    struct Case {
        const char* call;
        int result;
    };
    // The control is the item's position within its leaf, position modulo 16. item_40 is at
    // position 39, and 39 % 16 = 7. item_33 is at 32 and item_1 at 0, so both give 0 although they
    // lie on different leaves. An unknown name, an unknown uuid and an empty uuid give -1.
    const Case cases[] = {
        {"GetControlIDInPackage('item_40')", 7},      {"GetControlIDInPackage('item_1')", 0},
        {"GetControlIDInPackage('item_33')", 0},      {"GetControlIDInPackage('nothing')", -1},
        {"GetControlIDInPackageByUUID('u-40')", 7},   {"GetControlIDInPackageByUUID('')", -1},
        {"GetControlIDInPackageByUUID('u-99')", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, LuaNumber(c.call)) << c.call;
    }

    struct Leaf {
        const char* call;
        int leaf;
    };
    // The leaf is the position divided by 16, plus 1. item_16 at position 15 is on leaf 1, item_17
    // at 16 on leaf 2, item_40 at 39 and u-33 at 32 on leaf 3. A name or uuid that is not in the
    // bag falls back to leaf 1.
    const Leaf leaves[] = {
        {"TurnToGoodPageInPackpage('item_17')", 2},   {"TurnToGoodPageInPackpage('item_16')", 1},
        {"TurnToGoodPageInPackpage('item_40')", 3},   {"TurnToGoodPageInPackpage('nothing')", 1},
        {"TurnToGoodPageInPackpageByUUID('u-33')", 3}, {"TurnToGoodPageInPackpageByUUID('u-0')", 1},
    };
    CBackpackPage* pBag = m_pInterface->GetBackpackPage();
    for (const Leaf& l : leaves) {
        // Leaves 1 and 2 open pages 0 and 1; leaf 3 is refused by the page.
        pBag->m_nCurPageIndex = 9;
        Lua(l.call);
        // The index was set to 9 before the call, a value that none of the rows leads to. Leaf 2
        // must turn it into 1, while the refused leaf 3 must leave the 9 standing, so a refusal
        // can be told from a turn to page 0.
        EXPECT_EQ(l.leaf < 3 ? l.leaf - 1 : 9, pBag->GetCurPageIndex()) << l.call;
    }
    // An empty name changes nothing.
    pBag->m_nCurPageIndex = 9;
    // An empty name differs from an unknown one: 'nothing' turned to the first leaf, while ''
    // returns before the page is touched and the 9 stays.
    Lua("TurnToGoodPageInPackpage('')");
    EXPECT_EQ(9, pBag->GetCurPageIndex());
    pBag->m_nCurPageIndex = 0;
}

TEST_F(PageFunctionsTest, ReadyCountdownsStartOnlyWithACountAndADuration)
{
    // The clock is pinned, so one reading serves the whole test and the end times can be compared
    // exactly, with no tolerance.
    const uint32_t now = vx::time::GetCurTime();
    struct Case {
        // The three member pointers let one loop check both countdowns, which keep the same kind
        // of values in separate fields of the manager.
        const char* call;
        bool GameManager::*show;
        int32_t GameManager::*step;
        uint32_t GameManager::*end;
        bool started;
        int32_t stepMs;
        uint32_t duration;
    };
    // The step is the duration divided by the count plus one, in whole milliseconds: 4000 / (3 +
    // 1) = 1000, 1500 / (0 + 1) = 1500, and 999 / (1 + 1) = 499 with the half dropped. A count of
    // 0 is therefore valid, while a negative count or a duration of 0 starts nothing. The free
    // function and the manager's method are both called.
    const Case cases[] = {
        {"SetShowReadyGo(3, 4000)", &GameManager::m_bShowReadyGo, &GameManager::m_nReadyGoStep,
         &GameManager::m_dwReadyGoEnd, true, 1000, 4000},
        {"SetShowReadyGo(0, 1500)", &GameManager::m_bShowReadyGo, &GameManager::m_nReadyGoStep,
         &GameManager::m_dwReadyGoEnd, true, 1500, 1500},
        {"SetShowReadyGo(-1, 3000)", &GameManager::m_bShowReadyGo, &GameManager::m_nReadyGoStep,
         &GameManager::m_dwReadyGoEnd, false, 0, 0},
        {"SetShowReadyGo(3, 0)", &GameManager::m_bShowReadyGo, &GameManager::m_nReadyGoStep,
         &GameManager::m_dwReadyGoEnd, false, 0, 0},
        {"GameManager:GetInstance():SetShowReadyGo(-2, 1000)", &GameManager::m_bShowReadyGo,
         &GameManager::m_nReadyGoStep, &GameManager::m_dwReadyGoEnd, false, 0, 0},
        {"SetShowReady(3, 4000)", &GameManager::m_bShowReady, &GameManager::m_nReadyStep, &GameManager::m_dwReadyEnd,
         true, 1000, 4000},
        {"GameManager:GetInstance():SetShowReady(1, 999)", &GameManager::m_bShowReady, &GameManager::m_nReadyStep,
         &GameManager::m_dwReadyEnd, true, 499, 999},
        {"SetShowReady(-1, 4000)", &GameManager::m_bShowReady, &GameManager::m_nReadyStep,
         &GameManager::m_dwReadyEnd, false, 0, 0},
    };
    GameManager* gm = m_pManager;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The fields are cleared for each row. Otherwise a refused call would still show the
        // values of the countdown started by the row before it.
        gm->*c.show = false;
        gm->*c.step = 0;
        gm->*c.end = 0;
        Lua(c.call);
        EXPECT_EQ(c.started, gm->*c.show);
        EXPECT_EQ(c.stepMs, gm->*c.step);
        // A started countdown ends at the pinned time plus its duration. A refused one must leave
        // the 0 written above, so it may not set an end time and then decline to show.
        EXPECT_EQ(c.started ? now + c.duration : 0u, gm->*c.end);
    }
    // Both flags live on the shared manager, so they are cleared to leave no countdown on display
    // after this test.
    gm->m_bShowReadyGo = gm->m_bShowReady = false;
}

TEST_F(PageFunctionsTest, DownloadsRefuseUnsafeNamesAndUnknownFilesHaveNoShare)
{
    CDownLoadFile* pDown = CDownLoadFile::getInstance();
    // Downloads are looked up by their full address, the update address followed by the name. The
    // base is kept here to build the same key for a name that was refused.
    const std::string base = versionupdate::GetUpdateURL();
    // A file that was not asked for reads as 0 percent and 0 bytes, so scripts can poll these two
    // functions without checking first.
    EXPECT_EQ(0, LuaNumber("GetDownFilePercent('never_asked.txt')"));
    EXPECT_EQ(0, LuaNumber("GetTotalDownLoadByte('never_asked.txt')"));
    const int transfers = pDown->GetTransferCount();
    // The names cover a leading step to the parent folder, an absolute path, a parent step hidden
    // in the middle and the bare parent folder. For each one the refusal is printed, no download
    // entry exists under its address, and after the loop the transfer count is unchanged.
    for (const char* name : {"../x", "/etc/passwd", "a/../../b", ".."}) {
        SCOPED_TRACE(name);
        const std::string out = Console([&] { Lua(std::string("RequestDownLoadFile('") + name + "')"); });
        EXPECT_NE(std::string::npos, out.find("RequestDownLoadFile: name refused"));
        tagDownLoadFileInfo info;
        EXPECT_FALSE(pDown->GetCurDownLoadFileInfo((base + name).c_str(), &info));
    }
    EXPECT_EQ(transfers, pDown->GetTransferCount());
}

TEST_F(PageFunctionsTest, WalkabilityEditorRestoresOnlyARememberedState)
{
    // Switching the editor off when it was not on has no remembered state to go back to. The
    // manager keeps -1 in m_nEditBlockState for that case, and the current game state must stay as
    // it is.
    m_pManager->m_eGameState = E_MAINLOOP;
    Lua("EditBlock(false)");
    EXPECT_EQ(E_MAINLOOP, m_pManager->m_eGameState);
    EXPECT_EQ(-1, m_pManager->m_nEditBlockState);
    EXPECT_FALSE(PathAStar::IsEditMode());

    m_pInterface->GetLuaActivityPage()->ShowWindow(true);
    Lua("EditBlock(true)");
    EXPECT_FALSE(m_pInterface->GetLuaActivityPage()->IsVisible());
    // The state is changed while the editor is on, so the next call has something to undo. The
    // return to E_MAINLOOP then proves that the state remembered at switch-on is written back;
    // with an unchanged state the check would pass even if nothing were restored.
    m_pManager->m_eGameState = E_FIGHTLOOP;
    Lua("EditBlock(false)");
    EXPECT_EQ(E_MAINLOOP, m_pManager->m_eGameState);
    EXPECT_FALSE(PathAStar::IsEditMode());
    // The remembered state is used up by the first switch-off. A second one is again a call with
    // nothing to restore and leaves the state alone.
    Lua("EditBlock(false)");
    EXPECT_EQ(E_MAINLOOP, m_pManager->m_eGameState);
}

TEST_F(PageFunctionsTest, CameraShockWaitsForTheGlideAndDrillDifficultyFollowsTheLevel)
{
    CMainCamera* pCamera = m_pManager->GetMainCamera();
    ASSERT_NE(nullptr, pCamera);
    // The flag is cleared before the call, so a shake that is seen later comes from the script.
    // While the automatic camera move is active the call has no effect, and the same call with the
    // move ended starts the shake.
    pCamera->m_bShake = false;
    m_pManager->m_autoMoveCamera.bActive = true;
    Lua("ShockCamera(0.5, 300, true, false)");
    EXPECT_FALSE(pCamera->m_bShake);
    m_pManager->m_autoMoveCamera.bActive = false;
    Lua("ShockCamera(0.5, 300, true, false)");
    EXPECT_TRUE(pCamera->m_bShake);
    pCamera->m_bShake = false;

    CPlayer* pPlayer = MakePlayer();
    struct Case {
        int level;
        const char* column;
        int value;
    };
    // Levels 20, 30 and 50 give values from the data. Levels 19 and 51, just outside them, give 0,
    // and so does 35 between them, which means a level without a row does not borrow a neighbour's
    // value. An unknown column gives 0 as well, so a script cannot tell a missing entry from a
    // real 0.
    const Case cases[] = {{19, "monsterhp", 0},    {20, "monsterhp", 1200}, {30, "monsterattack", 150},
                          {35, "monsterhp", 0},    {50, "monsterhp", 6000}, {51, "monsterhp", 0},
                          {30, "nocolumn", 0}};
    for (const Case& c : cases) {
        // The function takes only the column name and reads the level from the main player, so the
        // level has to be set before the call.
        pPlayer->SetLevel(c.level);
        EXPECT_EQ(c.value, LuaNumber(std::string("GetYanWuDifficulty('") + c.column + "')"))
            << c.level << " " << c.column;
    }
}

TEST_F(PageFunctionsTest, BrowserGetsOnlyWebAddressesAsOneArgument)
{
    TempDir dir("browser");
    const std::string out = dir.file("args.txt");
    const std::string opener = dir.file("opener.sh");
    {
        std::ofstream f(opener);
        f << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << out << "'; done\n";
    }
    ASSERT_EQ(0, chmod(opener.c_str(), 0700));
    cc::SetOpenURLProgram(opener);
    // The rows fail for different reasons: another scheme, a web scheme with nothing behind it, a
    // scheme without the two slashes, a plain path, and an address with a line break inside.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x/y", "http://", "HTTP:x",
                            "/bin/sh", "https://a\nb"}) {
        // Run on the host directly and not through Lua(), so this loop does not depend on whether
        // a refusal raises a script error. The long brackets make Lua take the text literally,
        // including the line break in the last row.
        m_page->ExecuteString(("OpenURLInBrowser(" + std::string("[[") + bad + "]])").c_str());
    }
    // The space, the semicolon, ${IFS} and the quotes would all be split or expanded by a shell.
    // Seeing this text come back as one unchanged line shows that it was passed on as a single
    // argument.
    const std::string good = "https://example.org/a b?c=1;touch${IFS}pwned&d='e'";
    Lua("OpenURLInBrowser([[" + good + "]])");
    Lua("OpenURLInBrowser('HTTP://Example.org/')");
    std::string text;
    // The opener runs as its own process, so its output is polled, up to 500 times with 10 ms
    // between tries, about five seconds. The expected size is the first address plus 21: its line
    // break, the 19 characters of the second address and one more line break.
    for (int i = 0; i < 500 && text.size() < good.size() + 21; ++i) {
        std::ifstream f(out);
        std::stringstream ss;
        ss << f.rdbuf();
        text = ss.str();
        if (text.size() < good.size() + 21) {
            usleep(10000);
        }
    }
    // The program name is a process-wide setting. It is put back before the checks, so a failing
    // check cannot leave later tests with a script from a temporary folder.
    cc::SetOpenURLProgram("xdg-open");
    // The two web addresses, each one argument as given; nothing else ran.
    const bool inOrder = text == good + "\nHTTP://Example.org/\n";
    // The two openers run independently of each other, so either may write its line first. Both
    // orders are accepted, but nothing besides the two lines is.
    const bool swapped = text == "HTTP://Example.org/\n" + good + "\n";
    EXPECT_TRUE(inOrder || swapped) << text;
    EXPECT_NE(0, access(dir.file("pwned").c_str(), F_OK));
}

TEST_F(PageFunctionsTest, HirePromptIsFortyNineBytesOfZeroAfterTheHeader)
{
    ConnectPlain();
    // The send buffer is shared by the whole program. Resetting its size first means that the
    // bytes counted below come from this one call.
    vx::net::g_curSendSize = 0;
    Lua("GameManager:GetInstance():BarHirePrompt()");
    ASSERT_EQ(4 + 49, vx::net::g_curSendSize);
    const unsigned char* frame = vx::net::g_sendBuffer;
    uint32_t header = 0;
    // The length is copied out byte by byte, which avoids reading a 32-bit value through a pointer
    // that may not be aligned for it. It counts the 49 bytes of the body without the 4 bytes of
    // the header itself.
    std::memcpy(&header, frame, 4);
    EXPECT_EQ(49u, header);
    EXPECT_EQ(1, frame[4]);
    EXPECT_EQ(105, frame[5]);
    // The body starts at byte 4, and its first two bytes were compared above. From byte 10 to the
    // last one, 52, the message must be zero, so leftovers of an earlier message in the shared
    // buffer would be noticed here.
    for (int i = 10; i < 4 + 49; ++i) {
        EXPECT_EQ(0, frame[i]) << i;
    }
}

// ---- Page openers ----

TEST_F(PageFunctionsTest, FunctionBarOpenersCheckTheirLock)
{
    // A row names the call, the variable that unlocks it, the text id of the toast shown while it
    // is locked, and its page. A toast of 0 marks openers that stay silent when locked. Rows with
    // "asks" set are checked for the request and not for a visible page.
    struct Case {
        const char* call;
        const char* var;
        int toast;  // 0: none
        PageGetter page;
        // The page asks the server first and shows itself on the answer.
        bool asks = false;
    };
    const Case cases[] = {
        {"OpnePackagePage()", "mainbar_hicon_8", 11689, [](CInterface* t) { return t->GetBackpackPage(); }},
        {"OpenTaskPage()", "mainbar_hicon_6", 11695, [](CInterface* t) { return t->GetTaskPage(); }},
        {"OpneElfLineageMainPage()", "mainbar_hicon_5", 11687, [](CInterface* t) { return t->GetElvesMianPage(); },
         true},
        {"OpenTheChartsPage()", "mainbar_vicon_2", 11694, [](CInterface* t) { return t->GetTheChartsPage(); },
         true},
        {"OpenMailListPage()", "mainbar_vicon_3", 11693, [](CInterface* t) { return t->GetMailListPage(); }},
        {"OpneTeamCopyroomSelectPage()", "mainbar_hicon_0", 11690,
         [](CInterface* t) { return t->GetTeamCopyroomSelectPage(); }},
        {"OpenSkillPage()", "mainbar_hicon_7", 11692, [](CInterface* t) { return t->GetRoleSkillPage(); }},
        {"OpenSystemPage()", "mainbar_vicon_4", 11697, [](CInterface* t) { return t->GetSystemPage(); }},
        {"OpenGuildPage()", "mainbar_hicon_2", 11696, [](CInterface* t) { return t->GetGameUnionListPage(); }},
        {"OpenMilitaryOfficerMainPage()", "mainbar_hicon_10", 0,
         [](CInterface* t) { return t->GetMilitaryOfficerMainPage(); }},
        {"OpenMilitaryOfficerIdentificationPage()", "function_wushen", 0,
         [](CInterface* t) { return t->GetMilitaryOfficerIdentificationPage(); }},
    };
    CPlayer* pPlayer = MakePlayer();
    pPlayer->GetPlayerProperty().occ = 1;
    m_pInterface->GetRoleSkillPage()->ReadAllSkill();
    m_pInterface->GetRoleSkillPage()->ClearRoleSkill();
    // The union activities open for a member of a battle union.
    m_pManager->GetMainPlayer()->SaveVarInt("UNION_TYPE", 2);
    for (const Case& c : cases) {
        if (c.toast != 0) {
            // Gives each toast id a text of its own before any opener runs, so the locked calls
            // have something to show.
            SetString(c.toast, "locked " + std::to_string(c.toast));
        }
    }
    // The elves page marks its ask; the rankings pick their power list.
    CTheChartsPage* charts = m_pInterface->GetTheChartsPage();
    // Tells whether a page that waits for the server was asked. The rankings are recognised by
    // list 2 being picked while the page is still hidden. Any other page is taken to be the elves
    // page, so a new row with "asks" set needs a branch of its own here.
    auto Asked = [&](vx::ui::Dialog* p) {
        return p == charts ? charts->m_nOpenTab == 2 && !charts->IsVisible()
                           : m_pInterface->GetElvesMianPage()->IsClickPage();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        m_pInterface->HideAll();
        // Put back to 0 for each row, so that a 2 found afterwards was set by the rankings opener
        // in the same turn.
        charts->m_nOpenTab = 0;
        pPlayer->SaveVarInt(c.var, 0);
        // Counted once, before the locked call. The locked call may add one toast, and the same
        // total after the unlocked call shows that a successful opening adds none.
        const size_t before = Toasts();
        Lua(c.call);
        EXPECT_FALSE(c.page(m_pInterface)->IsVisible());
        EXPECT_EQ(before + (c.toast != 0 ? 1 : 0), Toasts());
        pPlayer->SaveVarInt(c.var, 1);
        Lua(c.call);
        EXPECT_TRUE(c.asks ? Asked(c.page(m_pInterface)) : c.page(m_pInterface)->IsVisible());
        EXPECT_EQ(before + (c.toast != 0 ? 1 : 0), Toasts());
    }
    // The meridian page asks the server first: the opener prepares it (the
    // first acupoint current) and the answer shows it.
    CMeridianSystemPage* meridian = m_pInterface->GetMeridianSystemPage();
    meridian->ReadMeridianData();
    ASSERT_FALSE(meridian->m_mapAcupoint.empty());
    // A marker that no opener writes. The locked call must leave it in place, and the unlocked
    // call must replace it with the first entry of the acupoint table, which is why that table is
    // loaded and checked for content beforehand.
    meridian->m_dwCurID = 0xFFFFFFFFu;
    pPlayer->SaveVarInt("mainbar_hicon_9", 0);
    Lua("OpenMeridianSystemPage()");
    EXPECT_EQ(meridian->m_dwCurID, 0xFFFFFFFFu);
    pPlayer->SaveVarInt("mainbar_hicon_9", 1);
    Lua("OpenMeridianSystemPage()");
    EXPECT_EQ(meridian->m_dwCurID, meridian->m_mapAcupoint.begin()->first);
    EXPECT_FALSE(meridian->IsVisible()) << "shown by the server's answer";
    EXPECT_EQ(-1, m_pInterface->GetMilitaryOfficerMainPage()->selectedGeneralId);
    // Without a main player a locked opener toasts too and opens nothing.
    m_pManager->GetMainPlayer()->SetLuaScript(nullptr);
    // The script was detached on the line before, as in TearDown, because the player must not be
    // deleted while it still refers to the script. TearDown then finds no player and skips its own
    // block.
    m_pManager->DeleteMainPlayer();
    m_pInterface->HideAll();
    const size_t before = Toasts();
    Lua("OpnePackagePage()");
    EXPECT_FALSE(m_pInterface->GetBackpackPage()->IsVisible());
    EXPECT_EQ(before + 1, Toasts());
}

TEST_F(PageFunctionsTest, OpenersWithTheirConditions)
{
    CPlayer* pPlayer = MakePlayer();
    // The world map stays shut during idle fight.
    pPlayer->m_bGuaJi = true;
    Lua("OPenWorldMap(7)");
    EXPECT_FALSE(m_pInterface->GetWorldMapPage()->IsVisible());
    pPlayer->m_bGuaJi = false;
    Lua("OPenWorldMap(7)");
    EXPECT_TRUE(m_pInterface->GetWorldMapPage()->IsVisible());
    // The argument of the opener becomes the page's current map, so 7 here shows that the page
    // opened for the requested map.
    EXPECT_EQ(7, m_pInterface->GetWorldMapPage()->m_nCurMapID);
    EXPECT_EQ(1, LuaNumber("IsWorldMapOpen() and 1 or 0"));

    // Plunder and escort close each other; each only asks for its list
    // (carts, offer) and shows itself when the answer comes.
    m_pInterface->HideAll();
    Lua("OpenPlunderdartPage()");
    EXPECT_FALSE(m_pInterface->GetSuppliesPlunderedPage()->IsVisible()) << "opening only asks for the carts";
    // Shown by hand, because the opener merely sends its request. The escort opener needs a
    // visible plunder page in order to prove that it closes it.
    m_pInterface->GetSuppliesPlunderedPage()->ShowWindow(true);
    Lua("OpenYundartPage()");
    EXPECT_FALSE(m_pInterface->GetSuppliesToEscortPage()->IsVisible());
    EXPECT_FALSE(m_pInterface->GetSuppliesPlunderedPage()->IsVisible());

    // The activity notice opens once: the stored variable keeps it shut. An
    // opened board resets its list and waits for the server's notice to show.
    CGameActivityNotice* pNotice = m_pInterface->GetGameActivityNoticePage();
    // The notice page stays hidden until the server answers, so an opening is recognised by its
    // list offset being reset to 0. The helper reports that and then sets the offset to 5 again.
    // Reading it therefore uses up the evidence: it can be asked once for each opener call.
    const auto opened = [pNotice] {
        const bool bOpened = pNotice->m_fListOffset == 0.0f;
        pNotice->m_fListOffset = 5.0f;
        return bOpened;
    };
    // The result is ignored. This call only sets the offset to 5, so that the first real check
    // does not mistake a fresh page's 0 for an opening.
    opened();
    pPlayer->SaveVarInt("function_gameactivitynotice", 0);
    Lua("OpenGameActivityNotice()");
    EXPECT_FALSE(opened());
    pPlayer->SaveVarInt("function_gameactivitynotice", 1);
    Lua("OpenGameActivityNotice()");
    EXPECT_TRUE(opened());
    EXPECT_FALSE(pNotice->IsVisible());
    EXPECT_EQ("s_savevarint(GAME_NOTICE,1,1)", PlayerCalls());
    // The stub records the request but stores nothing, so the variable is set by hand here. The
    // next call then finds it and neither opens the board nor sends again; the recorded text would
    // be twice as long otherwise.
    pPlayer->SaveVarInt("GAME_NOTICE", 1);  // what the server's answer stores
    Lua("OpenGameActivityNotice()");
    EXPECT_FALSE(opened());
    EXPECT_EQ("s_savevarint(GAME_NOTICE,1,1)", PlayerCalls());
    // This opener ignores the stored variable, which is still 1, and opens the board anyway.
    Lua("DebuggingGameActivityNotice()");
    EXPECT_TRUE(opened());

    // The sweep page takes the scene selection's place.
    m_pInterface->HideAll();
    Lua("OpenSceneSelectPageBySceneID(2, 2001)");
    CNewSceneSelectPage* pSelect = m_pInterface->GetNewSceneSelectPage();
    ASSERT_TRUE(pSelect->IsVisible());
    // Scene and chapter come from the two arguments, given as chapter 2 and then scene 2001. The
    // return page 3 is not an argument; this opener sets it by itself.
    EXPECT_EQ(2001, pSelect->m_nSceneID);
    EXPECT_EQ(2, pSelect->m_nChapter);
    EXPECT_EQ(3, pSelect->m_nReturnPage);
    Lua("OpenSweepPage(2001, 1)");
    EXPECT_FALSE(pSelect->IsVisible());
    EXPECT_TRUE(m_pInterface->GetSceneSweepPage()->IsVisible());

    // The ways-to-get page: kind 4 opens nothing; kinds 1 to 3 open on a find.
    m_pInterface->HideAll();
    Lua("OpenGoodsLockPage(nil, 'sword_01', 1, 4, 1, 2, 3)");
    EXPECT_EQ(0, VisibleCount());
    // The kind is valid here but the name is empty, so the search finds nothing and the page stays
    // shut. The next call has a name that is found, and its third argument, 5, becomes the page's
    // variant.
    Lua("OpenGoodsLockPage(nil, '', 1, 1, 1, 2, 3)");
    EXPECT_EQ(0, VisibleCount());
    Lua("OpenGoodsLockPage(nil, 'sword_01', 5, 1, 0, 0, 0)");
    EXPECT_TRUE(m_pInterface->GetSeekGoodsLockPage2()->IsVisible());
    EXPECT_EQ("sword_01", m_pInterface->GetSeekGoodsLockPage2()->m_strGoodsName);
    EXPECT_EQ(5, m_pInterface->GetSeekGoodsLockPage2()->m_nVariant);

    // The drill list below the activity's opening level: its toast, no scene.
    pPlayer->SetLevel(3);
    SetString(10923, "drill list locked");
    const size_t before = Toasts();
    // A global flag for a requested scene change. It is cleared first, so the check below speaks
    // about this call alone.
    g_changeScene = false;
    Lua("OpeneExerciseBrows()");
    EXPECT_EQ(before + 1, Toasts());
    EXPECT_FALSE(g_changeScene);
}

TEST_F(PageFunctionsTest, ShopOpenersAskThroughThePlayerScript)
{
    struct Case {
        const char* call;
        const char* request;
    };
    // The flags reach the request as 1 or 0. The scores shop and the LingPai shop share one
    // request and differ in its last number, 1 against 2. The goods name in the second row does
    // not travel with the request; the page keeps it, as is checked after the loop.
    const Case cases[] = {
        {"OpenCShoppingMallPage(2)", "s_requestshoppinginfo(2,0,0)"},
        {"OpenShoppingMallPageByGoods('sword_01', 3)", "s_requestshoppinginfo(3,0,0)"},
        // The shops take two flags.
        {"OpenScoresShoppingPage(true, false)", "s_requestscoreshoppinginfo(1,0,1)"},
        {"OpenLingPaiShoppingPage(false, true)", "s_requestscoreshoppinginfo(0,1,2)"},
        {"OpenUnionShoppingPage(true, true)", "s_requestunionshoppinginfo(1,1,0)"},
        {"OpenBlackShoppingPage(false, false)", "s_requestblackshoppinginfo(0,0,0)"},
        {"OpenShopConvertPage()", "s_requestconvertshopinfo()"},
    };
    // Without a main player nothing is asked.
    for (const Case& c : cases) {
        Lua(c.call);
    }
    MakePlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Lua("calls = ''");
        // The recorder appends to the "calls" of the player's script, so it is emptied there.
        // Without this each row would see its own request joined to those of the rows before it.
        m_playerScript->ExecuteString("calls = ''");
        Lua(c.call);
        EXPECT_EQ(c.request, PlayerCalls());
    }
    EXPECT_EQ("sword_01", m_pInterface->GetShoppingMallPage()->m_strOpenGoods);
    // The parent dialog each page keeps (here the pop-up of the moment).
    vx::ui::Manager::GetInstance()->BeginPopup(m_pInterface->GetVipPage());
    // The pop-up has to be begun before the call, since its dialog is handed over as the parent.
    // Both openers must store that same dialog in their own page, and EndPopup() closes the pair
    // so that the pop-up does not remain for later tests.
    Lua("OpenCShoppingMallPage(1, GetCurPopUpPage())");
    EXPECT_EQ(m_pInterface->GetVipPage(), m_pInterface->GetShoppingMallPage()->m_pParent);
    Lua("OpenUnionShoppingPage(true, true, GetCurPopUpPage())");
    EXPECT_EQ(m_pInterface->GetVipPage(), m_pInterface->GetShoppingUnionPage()->m_pCurOpenPage);
    vx::ui::Manager::GetInstance()->EndPopup();
}

// ---- Page queries and setters ----

TEST_F(PageFunctionsTest, ControlRectangleByExactFileNameSkipsPagesWithoutTheControl)
{
    CSimpleInfoPage* pInfo = m_pInterface->GetSimpleInfoPage();
    ASSERT_FALSE(pInfo->m_listControl.empty());
    vx::ui::Control* pControl = pInfo->m_listControl.back();
    // Copied by value, so the expected rectangle stays fixed while scripts run and another dialog
    // is added to the manager's list.
    const RECTF rc = *pControl->GetRect();
    const int id = static_cast<int>(pControl->GetID());

    // A dialog of the same file name in another folder, without that control, in front.
    vx::ui::Dialog* pOther = new vx::ui::Dialog();
    // The folder is written with backslashes, so the file name has to be cut out behind that kind
    // of separator for this dialog to match at all. A search that stopped at the first matching
    // name would find this dialog, miss the control and return an empty rectangle.
    pOther->m_strTemplate = "other\\folder\\simpleinfopage.xml";
    vx::ui::Manager::GetInstance()->AddDialog(pOther);

    // The rectangle is kept in the Lua global r and its fields are read one at a time, which also
    // shows that a script can use them by name.
    Lua("r = GetPageControlRectf('simpleinfopage.xml', " + std::to_string(id) + ")");
    EXPECT_FLOAT_EQ(rc.left, LuaNumber("r.left"));
    EXPECT_FLOAT_EQ(rc.right, LuaNumber("r.right"));
    EXPECT_FLOAT_EQ(rc.top, LuaNumber("r.top"));
    EXPECT_FLOAT_EQ(rc.bottom, LuaNumber("r.bottom"));
    // The rows try the tail of a file name, the name without its extension, a control id that does
    // not exist and a name of 300 characters. Each gives a rectangle of zeros and not nil, so a
    // script can read the fields without a check.
    for (const std::string& call : std::vector<std::string>{"GetPageControlRectf('infopage.xml', " + std::to_string(id) + ")",
                                    "GetPageControlRectf('simpleinfopage', " + std::to_string(id) + ")",
                                    "GetPageControlRectf('simpleinfopage.xml', 987654)",
                                    "GetPageControlRectf(string.rep('a', 300), 1)"}) {
        Lua("r = " + call);
        EXPECT_EQ(0, LuaNumber("r.left + r.right + r.top + r.bottom")) << call;
    }
    vx::ui::Manager::DialogList& list = vx::ui::Manager::GetInstance()->GetDialogList();
    // The manager's list holds plain pointers. The entry has to be taken out before the dialog is
    // deleted, or the manager would go on using a dialog that is gone.
    list.erase(std::find(list.begin(), list.end(), pOther));
    delete pOther;
}

TEST_F(PageFunctionsTest, OverlaySettersClampAndCountDown)
{
    CEssentialInformation* pInfo = m_pInterface->GetEssentialInformation();
    struct Case {
        int score;
        int stored;
    };
    // The score is held between 0 and 100: 150 and 101 become 100, -5 and -1 become 0, and 57
    // stays 57. The getter must agree with the stored value in each case.
    for (const Case& c : {Case{150, 100}, Case{-5, 0}, Case{-1, 0}, Case{0, 0}, Case{100, 100}, Case{101, 100},
                          Case{57, 57}}) {
        Lua("SetShowSorce(" + std::to_string(c.score) + ")");
        EXPECT_EQ(c.stored, pInfo->m_nScore) << c.score;
        EXPECT_EQ(c.stored, LuaNumber("GetShowSorce()"));
    }
    Lua("SetTongTianTaTimeDaoShu(true, 3000, 7)");
    EXPECT_TRUE(pInfo->m_bCountdownRunning);
    EXPECT_EQ(3000u, pInfo->m_dwCountdownLength);
    EXPECT_EQ(7, pInfo->m_nCountdownScene);
    EXPECT_EQ(0, LuaNumber("GetIsEndDaoShu() and 1 or 0"));
    // The elapsed time is set by hand in place of letting the clock run. The countdown counts as
    // ended as soon as the elapsed time equals the length, 3000 of 3000, and not only once it has
    // passed it.
    pInfo->m_dwCountdownElapsed = 3000;
    EXPECT_EQ(1, LuaNumber("GetIsEndDaoShu() and 1 or 0"));
    // With the first argument false, the other two are ignored: length and scene become 0 although
    // 3000 and 7 are passed, and the elapsed time is cleared too.
    Lua("SetTongTianTaTimeDaoShu(false, 3000, 7)");
    EXPECT_EQ(0u, pInfo->m_dwCountdownLength);
    EXPECT_EQ(0, pInfo->m_nCountdownScene);
    EXPECT_EQ(0u, pInfo->m_dwCountdownElapsed);
    pInfo->m_bCountdownRunning = false;
    // Written straight into the field, because the setter turns a negative score into 0 and so
    // cannot produce this value.
    pInfo->m_nScore = -1;
}

TEST_F(PageFunctionsTest, ForwardersReachTheirPageOnce)
{
    CInterface* t = m_pInterface;
    // Each row pairs a call with a check of one trace it leaves in its page. The check is a
    // function, so it reads the page after the call and not when the table is built.
    struct Case {
        const char* call;
        std::function<bool()> reached;
    };
    // A ten-times run under way, and a ten-times button the VIP rule hides from a VIP-0 player.
    if (!m_pManager->GetMainPlayer()) m_pManager->SetMainPlayer(new CPlayer());
    // Several of the functions end or close something, so their pages first need something to end.
    // The lines from here to the table set up runs, visible pages and lists that the calls are
    // then seen to change; without them those checks would pass with nothing having been reached.
    t->GetStrengthenEquipPage()->m_nTenTimesLeft = 5;
    t->GetStrengthenEquipPage()->GetControl(5001)->ShowWindow(true);
    t->GetInlayPage()->ShowWindow(true);  // shows no item: a refresh closes it
    // Bar icons the activity forwarders reach: 12 touched, 13 blinking, 14 not yet touched.
    for (unsigned int id : {12u, 13u, 14u}) t->GetLuaActivityPage()->PushBackActivityInfo(id, 7, 1, 0, 0, "");
    // Icon 12 starts out as touched, so that SetActivityControlAnim(12) can be seen to take the
    // mark away again. Icon 14 stays untouched for the opposite check.
    t->GetLuaActivityPage()->SetBeTouch(12, true);
    t->GetStoneComposePage()->m_bResult = false;
    t->GetStoneComposePage()->m_list.assign(1, tagStoneInfo{});  // a gem the player has no more
    t->GetQianghuaPage()->m_nRunLeft = 5;  // a run whose item is gone ends
    t->GetQianghuaPage()->ShowWindow(true);  // a step without its item closes the page
    t->GetEquipUpgradePage()->ShowWindow(true);  // a refresh without a parent's item closes it
    t->GetXiangQianPage()->ShowWindow(true);  // its close button, pressed by the script
    // A gift tab 3 with chapters 4 (gift 66) and 5 (gift 77).
    tagGiftPageInfo giftTab;
    giftTab.pagetype = 3;
    giftTab.chapters[4].gifts[1].index = 66;
    giftTab.chapters[5].gifts[1].index = 77;
    t->GetGiftBagListPage()->m_mapAllPages[3] = giftTab;
    t->GetLuckyDrawPage()->ShowWindow(true);  // a guide presses its money look button
    // Gives the index of the first gift on show, or 0 when none is shown. Since 0 is neither 66
    // nor 77, an empty list cannot pass for either chapter.
    auto firstGift = [t] {
        const auto& shown = t->GetGiftBagListPage()->m_mapShowGifts;
        return shown.empty() ? 0 : shown.begin()->second.index;
    };
    // The rows run from top to bottom on shared pages, and some rest on earlier ones.
    // Tower_OnceChallenge starts the sweep that CoolDownEndless then ends, and gift tab 3 has to
    // be chosen, showing chapter 4's gift 66, before chapter 5 can be picked and show 77. Keep
    // that order when adding or moving rows.
    const Case cases[] = {
        {"Continue10TimeQiangHua()", [t] { return t->GetQianghuaPage()->m_nRunLeft == 0; }},
        {"PlayInlaySuccEffect(3, false)",
         [t] { return t->GetXiangQianPage()->m_nEffectHole == 3 && t->GetXiangQianPage()->m_effect.dwTimes == 0; }},
        {"OnTouchXiangQianPageBt(10000)", [t] { return !t->GetXiangQianPage()->IsVisible(); }},
        {"PlayGoodsLimitUpEffect()", [t] { return !t->GetEquipUpgradePage()->IsVisible(); }},
        {"PlayQiangHuaEffect(-1)", [t] { return t->GetStrengthenEquipPage()->m_nTenTimesLeft == 0; }},
        {"FreshStrengthenPage()", [t] { return !t->GetStrengthenEquipPage()->GetControl(5001)->IsVisible(); }},
        {"FreshInlayPage()", [t] { return !t->GetInlayPage()->IsVisible(); }},
        {"SetEquipUpGradeSeqAnimPlay(true)", [t] { return t->GetEquipUpgradePage()->m_bSeqAnimPlay; }},
        {"SetStrengthenEquipSeqAnimPlay(true)", [t] { return t->GetStrengthenEquipPage()->m_bSeqAnimPlay; }},
        {"SetInlaySeqAnimPlay(true)", [t] { return t->GetInlayPage()->m_bSeqAnimPlay; }},
        {"SetStoneResult('ok')", [t] { return t->GetStoneComposePage()->m_bResult; }},
        {"FrushGoodList()", [t] { return t->GetStoneComposePage()->m_list.empty(); }},
        {"SetGemResult(5)", [t] { return t->GetGemcombiningpage()->m_nGemResult == 5; }},
        {"SetChongXingResultNotice('up')", [t] { return !t->GetChongXingPage()->m_notices.empty() && t->GetChongXingPage()->m_notices.back() == "up"; }},
        {"PlayChongXingEffect(true)", [t] { return t->GetChongXingPage()->m_bResultArrived; }},
        {"TouchGooddescPageBt(BUTTONFUNCTIONTYPE_SELL)", [t] { return !t->GetGoodDesc2Page()->IsVisible() && !t->GetMsgBoxPage()->IsVisible(); }},
        {"TouchEquipGooddescPageBt(BUTTONFUNCTIONTYPE_USE)",
         [t] { return !t->GetEquipGoodDescPage()->IsVisible() && t->GetEquipGoodDescPage()->m_nPressedButton == 0; }},
        {"Tower_OnceChallenge(0, 3000)", [t] { return t->GetEndlessTrialPage()->m_bSweeping; }},
        {"CoolDownEndless()", [t] { return !t->GetEndlessTrialPage()->m_bSweeping; }},
        {"SetSpiderCavesCompleteness(40)", [t] { return t->GetEssentialInformation()->m_nCaveCompleteness == 40; }},
        {"SetMasterNeedKillNum(1, 2, 3)", [t] { return t->GetEssentialInformation()->m_nMentorKillMade == 2; }},
        {"SetTestFinishStage(2, 10)", [t] { return t->GetEssentialInformation()->m_nNextTrialStage == 3; }},
        {"SetSpiritMainLuckyDrawIconId(true, 3, 12, 0.5)",
         [t] { return t->GetElvesMianPage()->m_luckyDrawIcon.nIcon == 12; }},
        {"SetSpiritAttributeLuckyDrawIconId(true, 3, 13, 0.5)",
         [t] { return t->GetElvesAttributePage()->m_luckyDrawIcon.nIcon == 13; }},
        {"TouchSpiritPageFeedPage(1)", [t] { return t->GetElfLineageMainPage()->m_nLeftPanel == 2; }},
        {"SetActivityControlAnim(12)",
         [t] { return t->GetLuaActivityPage()->bar[12].showAnim && !t->GetLuaActivityPage()->bar[12].beTouch; }},
        {"SetLuaActivityShowAnim(13, false)",
         [t] { return !t->GetLuaActivityPage()->bar[13].showAnim && t->GetLuaActivityPage()->bar[13].beTouch; }},
        {"TouchActivityByID(14)", [t] { return t->GetLuaActivityPage()->bar[14].beTouch; }},
        {"OpenBaWangVsPage(2, true)", [t] { return !t->GetExercisBrowsePage()->m_vActivities.empty(); }},
        {"TouchGiftBagListPageByPageID(3)",
         [t, firstGift] { return t->GetGiftBagListPage()->m_nCurPageID == 3 && firstGift() == 66; }},
        {"TouchGiftBagListPageByChapterID(5)", [firstGift] { return firstGift() == 77; }},
        {"OnTouchLuckyDrawPageBt(3000)", [t] { return t->GetLuckyDrawPage()->m_nPanelState[0] == 2; }},
        {"OnTouchQuickChangeEquipOkBt()", [t] { return !t->GetQuickChangeEquip()->IsVisible(); }},
        {"SetTeamCopyRoomNoticeRoom(7)", [t] { return t->GetTeamCopyroomSelectPage()->m_nNoticeRoom == 7; }},
        {"TouchThearenadDrectPageChangeBt()", [t] { return t->GetTheArenaDirectPage()->m_bChangeBtTouched; }},
        {"SetFailPageNotOpen(true)", [t] { return t->GetFailPage()->m_bNotOpen; }},
        {"SetForeverGuardWaveTips('wave', 3)", [t] { return t->GetForeverGuardPage()->m_dwTipDuration == 6000u; }},
        {"Escape()", [t] { return t->GetNameBarPage() != nullptr; }},
        {"ResetSettleAccountsType()", [t] { return t->GetBasicExercisePage()->m_nExercise == 0; }},
        {"RewardObtain('potion_hp', 3)",
         [t] {
             auto& m = t->GetCopyActivityTallyPage()->m_mapReward;
             return m.size() == 1 && m.count("potion_hp") == 1 && m.at("potion_hp").nCount == 3;
         }},
        {"CBuyWin(1)", [t] { return !t->GetQianghuaPage()->IsVisible(); }},
        {"CBuyWin(11)", [t] { return t->GetChongXingPage()->m_nRunCounter == 0; }},
        {"SetEffectPageTalk(40700)", [t] { return t->GetEffectPage()->GetControl(50002)->IsVisible(); }},
    };
    for (const Case& c : cases) {
        // The check follows its call at once, because a later row may change the same page again.
        Lua(c.call);
        EXPECT_TRUE(c.reached()) << c.call;
    }
    t->GetLuckyDrawPage()->ShowWindow(false);
    // Page values read back by scripts.
    t->GetMasterTestPage()->m_nMasterHP = 900;
    CTestPlacePage::BossListInfo trialCard;
    trialCard.nDiffc = 2;
    t->GetTestPlacePage()->m_vecStages = {trialCard};  // no stage passed yet: the first card's difficulty
    t->GetFreshRoleAttributePage()->m_nPanelState = 3;
    t->GetCustomsSelectPage()->m_nShowDiffPage = 1;
    // The second entry is the sell button, and its control is 5001. The use button is not in the
    // list, so asking for it gives 0, which is how a script learns that the window does not offer
    // that function.
    t->GetGoodDesc2Page()->m_buttons = {{1, 1}, {3, 3}};  // wear and BUTTONFUNCTIONTYPE_SELL
    struct Read {
        const char* expr;
        double value;
    };
    for (const Read& r : {Read{"GetEndlessTrialEnterNumber()", 1}, Read{"GetMasterHP()", 900},
                          Read{"GetTestPlaceStar()", 2}, Read{"GetUpState()", 3},
                          Read{"GetCustomsSelectPageShowDiffPage()", 1},
                          Read{"GetGoodDesFunctionControlId(BUTTONFUNCTIONTYPE_SELL)", 5001},
                          Read{"GetGoodDesFunctionControlId(BUTTONFUNCTIONTYPE_USE)", 0},
                          Read{"GetMercenaryID1()", 0}, Read{"GetPageGeneralID()", 0}}) {
        EXPECT_EQ(r.value, LuaNumber(r.expr)) << r.expr;
    }
}

// ---- Fight HUD functions, ways to get, the union record ----

// The HUD's potion button and fifth skill button, and its charge bar with the
// main player's charging mark, from a host of each package.
TEST_F(PageFunctionsTest, FightHudRectanglesAndChargeBarFromBothPackages)
{
    CMainScenePage* pHud = m_pInterface->GetMainScenePage();
    ASSERT_NE(nullptr, pHud);
    // Both sides are turned into text with the same %g format, so a rectangle can be compared as
    // one string in the row table.
    const auto text = [](const RECTF& r) {
        char out[96];
        std::snprintf(out, sizeof(out), "%g,%g,%g,%g", r.left, r.top, r.right, r.bottom);
        return std::string(out);
    };
    // The expected rectangles are taken from the loaded layout and not written as numbers, so a
    // changed layout does not break the test. The two must differ, or a mix-up of the two
    // functions would go unseen.
    const std::string potion = text(hud::Rect(pHud, 8005));
    const std::string rage = text(hud::Rect(pHud, 4002));
    ASSERT_NE(potion, rage);
    ASSERT_NE("0,0,0,0", potion) << "the layout has the potion button";
    const auto rect = [](const char* call) {
        return std::string("do local r = ") + call +
               " return string.format('%g,%g,%g,%g', r.left, r.top, r.right, r.bottom)";
    };
    // The rows below keep only character pointers. These strings, like the two expected texts,
    // have to be named variables that live until the rows have been checked.
    const std::string rowCode[2] = {rect("GetAddHPRectf()"), rect("GetSkill5()")};
    const LuaRow rectRows[] = {
        {rowCode[0].c_str(), potion.c_str()},
        {rowCode[1].c_str(), rage.c_str()},
        {"tolua.type(GetSkill5())", "RECTF"},
    };
    // The hosts are held through pointers, so a reference handed out by the helper stays valid
    // when the vector grows and moves its elements.
    std::vector<std::unique_ptr<CToLuaScript>> hosts;
    const auto host = [&](bool bFull) -> CToLuaScript& {
        hosts.push_back(std::make_unique<CToLuaScript>(bFull));
        return *hosts.back();
    };
    CheckRowsInBothPackages(host, rectRows);

    // Charge: duration, elapsed 0, fired flags cleared, the player marked;
    // the end clears both. A negative duration is 0.
    CPlayer* pPlayer = MakePlayer();
    struct Charge {
        const char* call;
        bool on;
        uint32_t length;
        bool marked;
    };
    // The rows run in pairs. Ending the charge does not touch the length, so each end row expects
    // the length set by the start before it: 1500 after 1500, and 0 after the negative duration.
    const Charge charges[] = {
        {"BeginXUProgressBar(1500)", true, 1500, true},
        {"EndXUProgressBar()", false, 1500, false},
        {"BeginXUProgressBar(-20)", true, 0, true},
        {"EndXUProgressBar()", false, 0, false},
    };
    for (bool bFull : {true, false}) {
        CToLuaScript& h = host(bFull);
        for (const Charge& c : charges) {
            SCOPED_TRACE(std::string(bFull ? "full: " : "scene: ") + c.call);
            // Elapsed time and one fired flag are set to non-zero values before each call.
            // Starting must reset both. Ending must leave them alone, which is why the checks
            // expect 77 and a set flag in the end rows.
            pHud->m_dwXuliElapsed = 77;
            pHud->m_bXuliFired[1] = true;
            ASSERT_EQ(0, h.ExecuteString(c.call));
            EXPECT_EQ(c.on, pHud->m_bXuli);
            EXPECT_EQ(c.length, pHud->m_dwXuliLength);
            EXPECT_EQ(c.on ? 0u : 77u, pHud->m_dwXuliElapsed);
            EXPECT_EQ(!c.on, pHud->m_bXuliFired[1]);
            EXPECT_EQ(c.marked, pPlayer->GetXULI());
        }
    }
    // Without a main player only the bar starts.
    pPlayer->SetLuaScript(nullptr);
    // Both functions also mark the player, so they are called once more with no player to show
    // that the bar itself starts and ends without one.
    m_pManager->DeleteMainPlayer();
    Lua("BeginXUProgressBar(900)");
    EXPECT_TRUE(pHud->m_bXuli);
    EXPECT_EQ(900u, pHud->m_dwXuliLength);
    Lua("EndXUProgressBar()");
    EXPECT_FALSE(pHud->m_bXuli);
}

// The goods table's "waytoget" picks the look-up panel with the where-to-get
// list (1) or the second panel (anything else, a missing row too).
TEST_F(PageFunctionsTest, WaysToGetColumnPicksTheLookUpPanel)
{
    const zConfigTable* pGoods = GetGoodsTable();
    ASSERT_NE(nullptr, pGoods);
    // Pins the two sample rows on which the cases below depend. If the sample data changes, the
    // test fails here and not with a puzzling panel choice further down.
    EXPECT_EQ(1, pGoods->cellToInt32("gem_red_1", "waytoget"));
    EXPECT_EQ(0, pGoods->cellToInt32("sword_01", "waytoget"));
    // The panel is chosen by the column; it opens only on a find.
    struct Case {
        const char* call;
        bool firstPanel;
        bool opened;
        const char* goods;
        int value;
    };
    // With look-up type 1 the third argument becomes the panel's variant. With types 2 and 3 the
    // panel stores -1 although 0 is passed. Rows that find nothing expect an empty name and 99,
    // the values written before the call, so a failed look-up must leave the chosen panel's fields
    // untouched.
    const Case cases[] = {
        {"OpenGoodsLockPage(nil, 'gem_red_1', 6, 1, 0, 0, 0)", true, true, "gem_red_1", 6},
        {"OpenGoodsLockPage(nil, 'sword_01', 4, 1, 0, 0, 0)", false, true, "sword_01", 4},
        {"OpenGoodsLockPage(nil, 'huoyanjingshi_1', 2, 1, 0, 0, 0)", false, true, "huoyanjingshi_1", 2},
        {"OpenGoodsLockPage(nil, '', 3, 1, 0, 0, 0)", false, false, "", 99},
        {"OpenGoodsLockPage(nil, 'gem_red_1', 0, 2, 195700, 0, 0)", true, true, "gem_red_1", -1},
        {"OpenGoodsLockPage(nil, 'gem_red_1', 0, 2, 195798, 0, 0)", true, false, "", 99},
        {"OpenGoodsLockPage(nil, 'gem_red_1', 0, 3, 195701, 6, 7)", true, true, "gem_red_1", -1},
        {"OpenGoodsLockPage(nil, 'gem_red_1', 0, 3, 195701, -6, 7)", true, false, "", 99},
        // Variant -1, look-up type 1 and three zeros by default.
        {"OpenGoodsLockPage(nil, 'sword_01')", false, true, "sword_01", -1},
        {"OpenGoodsLockPage(nil, 'gem_red_1', 6)", true, true, "gem_red_1", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        m_pInterface->HideAll();
        CSeekGoodsLockPage* pFirst = m_pInterface->GetSeekGoodsLockPage();
        CSeekGoodsLockPage2* pSecond = m_pInterface->GetSeekGoodsLockPage2();
        for (CSeekGoodsLookup* p : {static_cast<CSeekGoodsLookup*>(pFirst), static_cast<CSeekGoodsLookup*>(pSecond)}) {
            // Name and variant are reset on both panels for each row. The 99 is a value that no
            // row passes in, so it shows which panel was written to and which was left alone.
            p->m_strGoodsName.clear();
            p->m_nVariant = 99;
        }
        EXPECT_EQ(c.opened ? 1.0 : 0.0, LuaNumber(c.call)) << "1 when a panel opened, else the look-up's 0";
        EXPECT_EQ(c.opened && c.firstPanel, pFirst->IsVisible());
        EXPECT_EQ(c.opened && !c.firstPanel, pSecond->IsVisible());
        // The two panels have different types. Viewing them through their common base lets the
        // same checks run on whichever one the row expects.
        const CSeekGoodsLookup& chosen = c.firstPanel ? static_cast<const CSeekGoodsLookup&>(*pFirst)
                                                      : static_cast<const CSeekGoodsLookup&>(*pSecond);
        const CSeekGoodsLookup& other = c.firstPanel ? static_cast<const CSeekGoodsLookup&>(*pSecond)
                                                     : static_cast<const CSeekGoodsLookup&>(*pFirst);
        EXPECT_EQ(c.goods, chosen.m_strGoodsName);
        EXPECT_EQ(c.value, chosen.m_nVariant);
        EXPECT_EQ(99, other.m_nVariant) << "the other panel is not asked";
    }
}

// GetGameUnionInfo hands back the own-union page's record, a copy.
TEST_F(PageFunctionsTest, UnionRecordComesFromTheOwnUnionPage)
{
    CMyGameUnionInfoPage* pPage = m_pInterface->GetMyGameUnionInfoPage();
    ASSERT_NE(nullptr, pPage);
    // Called directly from C++. These first checks need a record that has not been filled yet, so
    // they come before anything is written to the page.
    const CMyGameUnionInfoPage::tagMyGameUnionInfo fresh = GetGameUnionInfo();
    EXPECT_EQ("", fresh.strName);
    EXPECT_EQ(0u, fresh.dwMoney);
    EXPECT_EQ(-1, fresh.nRank) << "no ranking place yet";
    EXPECT_EQ(0, fresh.byMemberInfo[77]);

    pPage->m_stUnionInfo.strName = "Iron Wolves";
    pPage->m_stUnionInfo.dwLevel = 3;
    pPage->m_stUnionInfo.dwMoney = 45000;
    pPage->m_stUnionInfo.nRank = 2;
    pPage->m_stUnionInfo.byMemberInfo[77] = 1;
    // Taken after the page's record was filled, so the function reads the page anew at each call.
    // The copy taken earlier in the test was made from the empty record.
    CMyGameUnionInfoPage::tagMyGameUnionInfo got = GetGameUnionInfo();
    EXPECT_EQ("Iron Wolves", got.strName);
    EXPECT_EQ(3u, got.dwLevel);
    EXPECT_EQ(45000u, got.dwMoney);
    EXPECT_EQ(2, got.nRank);
    EXPECT_EQ(1, got.byMemberInfo[77]);
    got.dwMoney = 1;
    EXPECT_EQ(45000u, pPage->m_stUnionInfo.dwMoney) << "a copy";
    // The page is shared through the interface and outlives this test. An empty record is put back
    // so that the union data set here does not reach later tests.
    pPage->m_stUnionInfo = CMyGameUnionInfoPage::tagMyGameUnionInfo();
}

}  // namespace
