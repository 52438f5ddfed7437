// The page table, page sets, script-driven dialog, message box, input box,
// overlays, notice band, game prompts and marquee, driven through the real UI
// manager with a pinned clock.

#include "TeamSupport.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "GameTestSupport.h"
#include "GLTestContext.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/arena/BaWangCaculatePage.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/dungeons/SuppliesToEscortPage.h"
#include "interface/framework/DaojishiPage.h"
#include "interface/framework/DialogBase.h"
#include "interface/framework/GamePromptPage.h"
#include "interface/framework/InputNumOrTextPage.h"
#include "interface/framework/Interface.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/framework/SystemPage.h"
#include "interface/framework/TimeCountDownPage.h"
#include "interface/framework/WaitingPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/FightSceneChatPage.h"
#include "interface/hud/MainScenePage.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/hud/NpcTalkBoxPage.h"
#include "interface/hud/PublicNotifyPage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "interface/hud/WaitingEnterScenePage.h"
#include "interface/items/BackpackPage.h"
#include "interface/items/ShoppingMallPage.h"
#include "interface/login/LoginPage.h"
#include "interface/results/SorcePage.h"
#include "interface/social/AddfriendPage.h"
#include "ChatRoomLines.h"
#include "interface/social/ChatPage.h"
#include "interface/social/ChatRoomPage.h"
#include "interface/social/MyTeamPage.h"
#include "LuaInterface/LuaCallbackManage.h"
#include "LuaInterface/ToLuaScript.h"
#include "net/ClientConnect.h"
#include "PageTap.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "VeilPaths.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxDrawProbe.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxTextEx.h"
#include "vxUI/vxUIManager.h"

namespace {

using Manager = vx::ui::Manager;

// What the callbacks of a test saw.
struct Answers {
    // Counters and byte areas are filled by the three callbacks below. The areas hold copies, so a
    // test can compare them after the callback has returned, whatever then becomes of the memory
    // it was handed.
    int yes = 0, no = 0, close = 0;
    unsigned char yesArea[8] = {};
    unsigned char closeArea[256] = {};
};
// Global because the box takes plain function pointers, which carry no test object.
// PageTest::SetUp assigns a fresh Answers before each test, so counts never leak from one test
// into the next.
Answers g_answers;

// Copies 8 bytes whatever length was passed to SetParamYes, so p must point to at least that many
// readable bytes. Tests that set a 4-byte block compare just the first 4.
void OnYes(void* p)
{
    ++g_answers.yes;
    std::memcpy(g_answers.yesArea, p, sizeof(g_answers.yesArea));
}
void OnNo(void*)
{
    ++g_answers.no;
}
// Reads 256 bytes from p, far more than OnYes. It serves both as the close button's callback and,
// in the OpenYNL cases, as the middle button's, so g_answers.close counts either one.
void OnClose(void* p)
{
    ++g_answers.close;
    std::memcpy(g_answers.closeArea, p, sizeof(g_answers.closeArea));
}

// Fixture shared by the page tests. A test may install a page script host and change the game
// state, and TearDown takes the script host out again before the base fixture is torn down.
class PageTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        g_answers = Answers();
    }
    CMsgBoxPage* Box() { return m_pInterface->GetMsgBoxPage(); }
    // Collects the visible slots in ascending order and skips slots without a page. Expected lists
    // must therefore be written in ascending order too, because the vectors are compared element
    // by element.
    std::vector<int> VisibleSlots()
    {
        std::vector<int> slots;
        for (int slot = 1; slot < CInterface::kSlotCount; ++slot) {
            vx::ui::Dialog* page = m_pInterface->GetPage(slot);
            if (page && page->IsVisible()) slots.push_back(slot);
        }
        return slots;
    }
    // Position in the manager's dialog list, where 0 is the front, the active dialog. A page that
    // is not in the list gives the list's size, so an index above 0 does not by itself prove the
    // page is listed.
    int ListIndex(vx::ui::Dialog* page)
    {
        auto& list = Manager::GetInstance()->GetDialogList();
        return static_cast<int>(std::find(list.begin(), list.end(), page) - list.begin());
    }
    // A page script host running the text.
    lua_State* UsePageScript(const char* text)
    {
        // Allocated on the heap because the host has to outlive this function: the returned Lua
        // state belongs to it, and the pages call into it for the rest of the test. A failing
        // script is reported here but does not stop the test.
        CToLuaScript* host = new CToLuaScript(true);
        EXPECT_EQ(host->ExecuteString(text), 0) << "ran";
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, host);
        return host->GetLuaState();
    }
    // Reads a global as an integer. An undefined or non-numeric global reads as 0, so a misspelt
    // name looks like a count of zero. The pop leaves the Lua stack as it was found.
    static int LuaInt(lua_State* L, const char* name)
    {
        lua_getglobal(L, name);
        const int n = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 1);
        return n;
    }
    void TearDown() override
    {
        // The host is detached first, while the manager is still there to be called.
        // GameTest::TearDown comes after it.
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, nullptr);
        GameTest::TearDown();
    }
};

// ---- Page table ----

TEST_F(PageTest, RebuiltTableTakes206CallsAndHoldsEverySlotButOneHidden)
{
    // The getters and the blocking list are checked between Destroy and delete, while the
    // interface object still exists but its pages are gone. They have to give null or empty rather
    // than stale pointers.
    m_pInterface->Destroy();
    EXPECT_TRUE(m_pInterface->GetNotCanMoveShowPageList().empty());
    EXPECT_EQ(m_pInterface->IsPlayerNotCanMovePageVisible(), 0);
    EXPECT_EQ(m_pInterface->GetMsgBoxPage(), nullptr) << "no getter hands out a destroyed page";
    delete m_pInterface;
    Manager::GetInstance()->Create("EngineConfig/engine_config.xml");

    m_pInterface = new CInterface();
    m_pManager->SetInterface(m_pInterface);
    vx::ui::Dialog* page = nullptr;
    // The table is built one step per call, with the page just made handed back through the
    // reference. Result 0 asks for another call and 1 ends the build. Here the first call makes
    // nothing and the second makes the login page.
    EXPECT_EQ(m_pInterface->init(page), 0);
    EXPECT_EQ(page, nullptr) << "the first call after a complete table creates nothing";
    EXPECT_EQ(m_pInterface->init(page), 0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page, m_pInterface->GetLoginPage());
    EXPECT_EQ(page->m_strTemplate, "interface/960x640/loginpage.xml");
    EXPECT_FALSE(page->IsVisible());
    EXPECT_EQ(m_pInterface->GetMsgBoxPage(), nullptr) << "later steps have not run";
    int calls = 2, result = 0;
    // Two calls are already counted, so 204 more bring the total to 206. The bound of 400 stops
    // the loop if init never reports completion, and the checks below then fail instead of the
    // test hanging.
    while (result == 0 && calls < 400) {
        vx::ui::Dialog* made = nullptr;
        result = m_pInterface->init(made);
        ++calls;
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(calls, 206);
    // Slots are numbered from 1. Slot 177 is the one gap and has to stay null, so code that walks
    // the table must test for null, as VisibleSlots does.
    for (int slot = 1; slot <= 206; ++slot) {
        vx::ui::Dialog* p = m_pInterface->GetPage(slot);
        if (slot == 177) {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        ASSERT_NE(p, nullptr) << "slot " << slot;
        EXPECT_FALSE(p->IsVisible()) << "slot " << slot;
    }
    EXPECT_EQ(m_pInterface->GetNotCanMoveShowPageList().size(), 115u);
    EXPECT_EQ(m_pInterface->GetScorePage()->m_strTemplate, "interface/960x640/scorepage.xml");
    EXPECT_EQ(m_pInterface->GetGmPage()->m_strTemplate, "interface/960x640/gmpage.xml");
    EXPECT_EQ(m_pInterface->GetEssentialInformation()->m_strTemplate,
              "interface/960x640/essentialInformation.xml");
}

// A page's plain decoration plate lies behind what the page draws after it
// (the activity list's emblem, the chat room's first tab, the mail list's
// first row), so no empty plate stands where a title would be read.
TEST_F(PageTest, DecorationPlatesCarryThePageEmblem)
{
    // Each case names a slot, its plate control and the control that has to lie on it. Equal edges
    // pass, so a plate exactly as large as its emblem is accepted.
    const struct {
        const char* page;
        int slot;
        unsigned int plate, emblem;
    } cases[] = {{"activity list", 85, 1003, 1004}, {"chat room", 31, 1001, 3000}, {"mail list", 101, 4006, 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        vx::ui::Dialog* page = m_pInterface->GetPage(c.slot);
        ASSERT_NE(page, nullptr);
        const RECTF plate = hud::Rect(page, c.plate);
        const RECTF emblem = hud::Rect(page, c.emblem);
        EXPECT_LE(plate.left, emblem.left);
        EXPECT_GE(plate.right, emblem.right);
        EXPECT_LE(plate.top, emblem.top);
        EXPECT_GE(plate.bottom, emblem.bottom);
    }
}

TEST_F(PageTest, BlockingPagesStopThePlayer)
{
    m_pInterface->GetSimpleInfoPage()->ShowWindow(true);
    m_pInterface->GetMiniMapPage()->ShowWindow(true);
    EXPECT_EQ(m_pInterface->IsPlayerNotCanMovePageVisible(), 0);
    Box()->ShowWindow(true);
    EXPECT_EQ(m_pInterface->IsPlayerNotCanMovePageVisible(), 1);
    // The box is hidden before the backpack is shown, so the second result of 1 can come from the
    // backpack alone. The two overlays shown first stay visible throughout and do not block.
    Box()->ShowWindow(false);
    m_pInterface->GetBackpackPage()->ShowWindow(true);
    EXPECT_EQ(m_pInterface->IsPlayerNotCanMovePageVisible(), 1);
}

TEST_F(PageTest, HideAllKeepsTheLoadingPageAndClosesTheOverlays)
{
    m_pInterface->GetWaitingEnterScenePage()->ShowWindow(true);
    m_pInterface->GetNpcTalkBox()->Open();
    m_pInterface->GetLuaActivityPage()->ShowWindow(true);
    // Any non-zero mark would do. Close resets the field to 0 while merely hiding the window would
    // leave 77, which is how the test tells the two apart.
    m_pInterface->GetLuaActivityPage()->lastCheck = 77;
    m_pInterface->GetBackpackPage()->ShowWindow(true);
    // Four pages are up at this point and just one slot remains afterwards. The popup check below
    // matters as well: a hidden page that still held the popup would keep a claim on the input.
    m_pInterface->HideAll();
    EXPECT_EQ(VisibleSlots(), std::vector<int>{8});
    EXPECT_EQ(m_pInterface->GetLuaActivityPage()->lastCheck, 0u) << "the bar's own Close ran";
    EXPECT_EQ(Manager::GetInstance()->GetPopUpDialog(), nullptr) << "the talk box's Close ended its popup";
}

// ---- Page sets ----

TEST_F(PageTest, PageSets)
{
    // The scene overlay opens only in a play state.
    m_pManager->m_eGameState = E_MAINLOOP;
    // One page set: the call that shows it and the slots visible afterwards. The lambdas capture
    // nothing, so they convert to plain function pointers and get the interface as their argument.
    struct Case {
        const char* name;
        void (*run)(CInterface*);
        std::vector<int> visible;
    };
    const Case cases[] = {
        {"town", [](CInterface* t) { t->ShowMainLoopPage(); }, {20, 21, 22, 27, 62, 74}},
        {"town in a team",
         [](CInterface* t) {
             // The team player lives just for this lambda. HoldTeam is switched off again before
             // it goes out of scope, so the following cases run without a team and do not gain
             // slot 142.
             TeamMainPlayer main;
             HoldTeam(t->GetMyTeamPage(), true);
             t->ShowMainLoopPage();
             HoldTeam(t->GetMyTeamPage(), false);
         },
         {20, 21, 22, 27, 62, 74, 142}},
        {"fight", [](CInterface* t) { t->ShowFightLoopPage(true); }, {14, 15, 25, 74}},
        {"arena", [](CInterface* t) { t->ShowJingJiChangPage(true); }, {14, 74}},
        {"spider cave", [](CInterface* t) { t->ShowSpiderCavePage(); }, {14, 15, 74}},
        {"world boss", [](CInterface* t) { t->ShowWorldBossPage(); }, {14, 15, 74, 89}},
        {"mining begins",
         [](CInterface* t) {
             // Mining is entered from the full town set, so the expected list shows what it takes
             // away: 20, 21, 22, 27, 62, 74 shrinks to 22, 62, 74.
             t->ShowMainLoopPage();
             t->ShowMiningPage(true);
         },
         {22, 62, 74}},
        {"fail page", [](CInterface* t) { t->ShowFightFailPage(); }, {}},
        {"fail page under the five-against-one result",
         [](CInterface* t) {
             // With the result page already up, the fail page call leaves the screen as it stands,
             // whereas the case before expects an empty screen. The result page therefore has to
             // be shown first.
             t->GetBaWangCaculatePage()->ShowWindow(true);
             t->ShowFightFailPage();
         },
         {38, 143}},
        {"account binding", [](CInterface* t) { t->ShowAccountNumberBindingPage(); }, {12, 178}},
        {"visitor", [](CInterface* t) { t->ShowVisitorPagePage(); }, {17, 178}},
        {"score", [](CInterface* t) { t->ShowScorePage(); }, {18}},
        {"forever guard over the set", [](CInterface* t) { t->ShowForeverGuardPage(); }, {38, 125}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pInterface->HideAll();
        // A page from outside the sets is put up before each run. It lets a case tell a set that
        // clears the screen from one that opens over whatever is already there.
        m_pInterface->GetSystemPage()->ShowWindow(true);
        c.run(m_pInterface);
        EXPECT_EQ(VisibleSlots(), c.visible);
    }
    m_pInterface->ShowScorePage();
    EXPECT_EQ(Manager::GetInstance()->GetDialogList().front(), m_pInterface->GetScorePage())
        << "the score page is the active dialog";
}

TEST_F(PageTest, FightSetShowsOrOpensTheInformationOverlay)
{
    // The flag of ShowFightLoopPage chooses how the overlay appears: false opens it, which also
    // brings it to the front of the dialog list, and true merely shows it at its present place.
    m_pManager->m_eGameState = E_FIGHTLOOP;
    m_pInterface->ShowFightLoopPage(false);
    EXPECT_EQ(ListIndex(m_pInterface->GetEssentialInformation()), 0)
        << "opened: moved to the front (the team-member page stays closed outside a team fight map)";
    // Another page in front: an overlay only shown stays behind it.
    Manager::GetInstance()->ActiveDialog(m_pInterface->GetMainScenePage());
    m_pInterface->ShowFightLoopPage(true);
    EXPECT_GT(ListIndex(m_pInterface->GetEssentialInformation()), 0) << "only shown";
}

TEST_F(PageTest, SceneDecidesTheVoiceStripAndTheSetAfterMining)
{
    CFightSceneChatPage* strip = m_pInterface->GetFightSceneChatPage();
    // Tried before a scene exists, so the call also has to cope with a null current scene. The
    // strip then stays hidden although the rest of the set is shown.
    m_pInterface->ShowFightLoopPage(true);
    EXPECT_FALSE(strip->IsVisible()) << "no scene: nothing happens";
    CScene* scene = new CScene();
    m_pManager->SetCurrentScene(scene);
    // Scene type 4 opens the strip with the fight set. The test then changes the same scene object
    // in place, so the manager needs no second SetCurrentScene call.
    scene->SceneType = 4;
    m_pInterface->ShowFightLoopPage(true);
    EXPECT_TRUE(strip->IsVisible());
    scene->SceneType = 1;
    // The strip is forced visible for a scene type that does not open it. Otherwise a strip that
    // was hidden from the start would satisfy the check after ShowWorldBossPage.
    strip->ShowWindow(true);
    m_pInterface->ShowWorldBossPage();
    EXPECT_FALSE(strip->IsVisible()) << "hidden by HideAll, and not opened again";

    // Leaving mining has no set of its own: isfightmap of the current scene picks it. The value 1
    // leads to the fight set and 0 to the town set, and the fight set's main scene page must then
    // be gone.
    scene->isfightmap = 1;
    m_pInterface->ShowMiningPage(false);
    EXPECT_TRUE(m_pInterface->GetMainScenePage()->IsVisible()) << "a fight map: the fight set";
    scene->isfightmap = 0;
    m_pInterface->ShowMiningPage(false);
    EXPECT_TRUE(m_pInterface->GetSimpleInfoPage()->IsVisible()) << "a town: the town set";
    EXPECT_FALSE(m_pInterface->GetMainScenePage()->IsVisible());
}

// The town set the interface records cannot be cleared: this case needs a process
// in which no town set was shown yet, so it is a suite (one CTest process) of its own.
class FirstTownSetTest : public PageTest {};

// The query compares the visible pages with the recorded town set. Before ShowMainLoopPage has
// recorded one, even a page that belongs to the town counts as foreign, hence 1, then 0, then 1
// again once the friend page opens.
TEST_F(FirstTownSetTest, OnlyTownPagesCountAsTheTown)
{
    m_pInterface->GetSimpleInfoPage()->ShowWindow(true);
    EXPECT_EQ(m_pInterface->IsNotOnlyMainLoopPageOpen(), 1) << "nothing recorded yet";
    m_pInterface->ShowMainLoopPage();
    EXPECT_EQ(m_pInterface->IsNotOnlyMainLoopPageOpen(), 0);
    m_pInterface->GetAddfriendPage()->Open();
    EXPECT_EQ(m_pInterface->IsNotOnlyMainLoopPageOpen(), 1);
}

// ---- Script-driven dialog ----

const char* const kDialogScript = R"(
starts, renders, inputs, destroys = 0, 0, 0, 0
function Start_CDialogBase(page) starts = starts + 1 end
function Render_CDialogBase(page) renders = renders + 1 end
function HandleInput_CDialogBase(page) inputs = inputs + 1 end
function Destroy_CDialogBase(page) destroys = destroys + 1 end
)";

TEST_F(PageTest, ScriptDialogRunsItsFourGlobals)
{
    lua_State* L = UsePageScript(kDialogScript);
    CDialogBase* page = new CDialogBase();
    // The script functions are looked up under CDialogBase although another name is passed here,
    // so the second argument of Create does not choose them. Create itself runs the Start function
    // once.
    page->Create("msgboxpage.xml", "OtherName");
    EXPECT_EQ(LuaInt(L, "starts"), 1);
    EXPECT_FALSE(page->IsVisible());
    Manager::GetInstance()->AddDialog(page);
    page->ShowWindow(false);
    // Each Tick draws one frame, so two ticks give two Render calls. Input is different: the
    // hidden page gets no HandleInput from the frames, and the count moves to 1 just through the
    // direct call below.
    Tick(16);
    Tick(16);
    EXPECT_EQ(LuaInt(L, "renders"), 2) << "drawn every frame while hidden";
    EXPECT_EQ(LuaInt(L, "inputs"), 0);
    page->HandleInput();
    EXPECT_EQ(LuaInt(L, "inputs"), 1);
    auto& list = Manager::GetInstance()->GetDialogList();
    // The page must leave the manager's list before it is deleted, or the next frame would draw
    // through a dangling pointer. The script's Destroy function runs from the destructor and not
    // from Destroy, as the two counts show.
    list.erase(std::find(list.begin(), list.end(), page));
    page->Destroy();
    EXPECT_EQ(LuaInt(L, "destroys"), 0);
    delete page;
    EXPECT_EQ(LuaInt(L, "destroys"), 1);
}

// Sets the script name directly, so a test can use a name of any length without creating a page
// from a layout.
struct NamedDialog : CDialogBase {
    explicit NamedDialog(const std::string& name) { m_strScriptName = name; }
};

TEST_F(PageTest, ScriptDialogNamesAreCutTo127Bytes)
{
    const std::string name(140, 'n');
    // The limit covers the prefix too: "Render_" takes 7 bytes, so of the 140 letters 120 remain.
    // The script defines the function under this shortened name alone, and a hit proves that the
    // page looked it up in that form.
    const std::string cut = ("Render_" + name).substr(0, 127);
    lua_State* L = UsePageScript(("hits = 0\n" + cut + " = function(p) hits = hits + 1 end").c_str());
    NamedDialog page(name);
    page.Render();
    EXPECT_EQ(LuaInt(L, "hits"), 1);
}

// ---- Message box ----

TEST_F(PageTest, YesTapClosesTheBoxThenCallsBackWithItsBlock)
{
    SetString(30136, "yes");
    SetString(30137, "no");
    const unsigned char before[4] = {9, 9, 9, 9};
    // This block is set before Open and must not reach the callback. Open clears the area, so
    // parameters have to be set after it, as the second block of 1, 2, 3, 4 is.
    Box()->SetParamYes(before, 4);
    Box()->Open("Go?", EMSG_YESNO, &OnYes, &OnNo, 30136, 30137, 30140, false, false);
    const unsigned char block[4] = {1, 2, 3, 4};
    Box()->SetParamYes(block, 4);
    ASSERT_TRUE(Box()->IsVisible());
    EXPECT_EQ(Manager::GetInstance()->GetPopUpDialog(), Box());
    TapPage(10, 1002);
    EXPECT_FALSE(Box()->IsVisible());
    EXPECT_EQ(g_answers.yes, 1);
    EXPECT_EQ(g_answers.no, 0);
    EXPECT_EQ(std::vector<unsigned char>(g_answers.yesArea, g_answers.yesArea + 4),
              std::vector<unsigned char>(block, block + 4));

    // A block set before the open is wiped by it.
    Box()->SetParamYes(before, 4);
    Box()->Open("Again?", EMSG_YESNO, &OnYes, &OnNo, 30136, 30137, 30140, false, false);
    TapPage(10, 1002);
    // The counter goes on from the first tap, so 2 means one more call. The first byte is 0 and
    // not 9, since the block set before this second Open was cleared and nothing was set after it.
    EXPECT_EQ(g_answers.yes, 2);
    EXPECT_EQ(g_answers.yesArea[0], 0);
}

// The page script's text, loaded into the page script host.
std::string ShippedPageScript()
{
    // Opened in binary mode so that the bytes reach Lua unchanged. A file that cannot be opened
    // gives an empty string, which a caller has to check, because an empty script runs without an
    // error.
    FILE* f = std::fopen((VEIL_SOURCE_DIR + "/assets/interface/CommonPage.lua").c_str(), "rb");
    std::string text;
    if (!f) return text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) text.append(buf, n);
    std::fclose(f);
    return text;
}

// Reads one field of the script's pageguide table, which must exist, since indexing nil raises a
// Lua error. A field that is not set gives an empty string. The text is copied before the pop,
// because Lua may free a string that is no longer on the stack.
std::string LuaGuideArg(lua_State* L, const char* name)
{
    lua_getglobal(L, "pageguide");
    lua_getfield(L, -1, name);
    const char* s = lua_tostring(L, -1);
    std::string out = s ? s : "";
    lua_pop(L, 2);
    return out;
}

TEST_F(PageTest, ScriptWaitOnTheBoxRunsItsAnswerFunction)
{
    lua_State* L = UsePageScript(ShippedPageScript().c_str());
    m_pManager->m_eGameState = E_MAINLOOP;
    // Waits end at once while the game is not connected.
    vx::net::bIsConnect = true;
    // Starts one scripted wait: checkisright opens the box with an answer function and argument
    // for yes and for no, and the record then goes to the callback manager. The Tick after each
    // tap gives the manager a frame in which to run the answer.
    const auto wait = [&] {
        tagwaitmsgboxback* record = new tagwaitmsgboxback(60000);
        EXPECT_EQ(record->checkisright("Sure?", "guide_msgboxanswer", "yes", "guide_msgboxanswer", "no"), 1);
        LuaCallbackManage::GetInstance()->addtocallbacklist(record);
        ASSERT_TRUE(Box()->IsVisible());
    };
    wait();
    // Set after wait has opened the box. The close button calls this native callback but leaves
    // the script's record in the list, which is why one record is still counted below.
    Box()->SetCloseEvent(&OnClose);
    TapPage(10, 4001);
    Tick(16);
    EXPECT_EQ(LuaGuideArg(L, "guide_msgboxanswer"), "") << "the close button tells no script";
    EXPECT_EQ(g_answers.close, 1);
    EXPECT_EQ(LuaCallbackManage::GetInstance()->GetRecordCount(), 1u);

    wait();
    TapPage(10, 1002);
    Tick(16);
    EXPECT_EQ(LuaGuideArg(L, "guide_msgboxanswer"), "yes");
    wait();
    TapPage(10, 1003);
    Tick(16);
    EXPECT_EQ(LuaGuideArg(L, "guide_msgboxanswer"), "no");
    // The connection flag is a global of the network code and not part of the fixture, so the test
    // puts it back itself.
    vx::net::bIsConnect = false;
}

TEST_F(PageTest, CloseButtonGivesAZeroedAreaAndNoAnswer)
{
    Box()->Open("Go?", EMSG_YESNO, &OnYes, &OnNo, 30136, 30137, 30140, false, false);
    Box()->SetCloseEvent(&OnClose);
    // Filled with a non-zero pattern first, so the 256 zeros checked below must have been copied
    // from the box and cannot be left over from SetUp.
    std::memset(g_answers.closeArea, 0xEE, sizeof(g_answers.closeArea));
    TapPage(10, 4001);
    EXPECT_FALSE(Box()->IsVisible());
    EXPECT_EQ(g_answers.close, 1);
    EXPECT_EQ(g_answers.yes + g_answers.no, 0);
    EXPECT_TRUE(std::all_of(g_answers.closeArea, g_answers.closeArea + 256, [](unsigned char c) { return c == 0; }));
}

TEST_F(PageTest, ButtonsShownByKindAndForm)
{
    // One way of opening the box and what should then be visible: controls 1001, 1002 and 1003 in
    // that order, and whether a text was kept. Kinds that a form does not handle leave a box
    // without buttons or text.
    struct Case {
        const char* name;
        void (*open)(CMsgBoxPage*);
        bool ok, yes, no, text;
    };
    const Case cases[] = {
        {"ok", [](CMsgBoxPage* b) { b->Open("t", EMSG_OK, &OnYes, &OnNo, 1, 2, 0, false, false); }, true, false,
         false, true},
        {"yes/no", [](CMsgBoxPage* b) { b->Open("t", EMSG_YESNO, &OnYes, &OnNo, 1, 2, 0, false, false); }, false,
         true, true, true},
        {"count marker: an empty box",
         [](CMsgBoxPage* b) { b->Open("t", EMSG_MSGBOXTYPE_NUM, &OnYes, &OnNo, 1, 2, 0, false, false); }, false, false,
         false, false},
        {"yes/no/look by Open",
         [](CMsgBoxPage* b) { b->Open("t", EMSG_YESNOLOOK, &OnYes, &OnNo, 1, 2, 0, false, false); }, false, false,
         false, false},
        {"YNL kind 1: no middle button",
         [](CMsgBoxPage* b) { b->OpenYNL("t", EMSG_YESNO, &OnYes, &OnClose, &OnNo, 1, 2, 3, 0, false, false, false); },
         false, true, true, true},
        {"YNL kind 3: all three",
         [](CMsgBoxPage* b) {
             // OpenYNL takes its callbacks in the order yes, middle, no. OnClose stands in the
             // middle place, so a tap on 1001 shows up in g_answers.close.
             b->OpenYNL("t", EMSG_YESNOLOOK, &OnYes, &OnClose, &OnNo, 1, 2, 3, 0, false, false, false);
         },
         true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(Box());
        EXPECT_EQ(Box()->GetControl(1001)->IsVisible(), c.ok);
        EXPECT_EQ(Box()->GetControl(1002)->IsVisible(), c.yes);
        EXPECT_EQ(Box()->GetControl(1003)->IsVisible(), c.no);
        EXPECT_EQ(!Box()->m_strText.empty(), c.text);
        EXPECT_EQ(Box()->GetControl(4000)->GetWindowText(), std::string()) << "title id 0: empty title";
    }
    // Relies on the last case still being open: it is the one with three buttons, so new cases
    // belong above it.
    TapPage(10, 1001);
    EXPECT_EQ(g_answers.close, 1) << "the middle button answers with the middle callback";
}

TEST_F(PageTest, OpenWhileASceneLoadsIsIgnored)
{
    Box()->Open("first", EMSG_OK, nullptr, nullptr, 30136, 30137, 30140, false, false);
    // The state changes between the two calls, so just the second one meets the loading scene. It
    // has to be ignored as a whole: text, kind and callback all keep the values of the first call.
    m_pManager->m_eGameState = E_WAITINGENTERSCENE;
    Box()->Open("second", EMSG_YESNO, &OnYes, &OnNo, 30136, 30137, 30140, false, false);
    EXPECT_EQ(Box()->m_strText, "first");
    EXPECT_EQ(Box()->GetType(), EMSG_OK);
    EXPECT_EQ(Box()->m_pfnYes, nullptr);
}

TEST_F(PageTest, ParameterBlocksAreCopiedOnlyBelow1024Bytes)
{
    Box()->Open("x", EMSG_YESNO, &OnYes, &OnNo, 30136, 30137, 30140, false, false);
    // Filled with 7 so that any accepted copy would show in the area. The refused calls cover a
    // negative length, a length of exactly 1024, which shows the limit is exclusive, and a null
    // pointer with a valid length.
    std::vector<unsigned char> big(2048, 7);
    Box()->SetParamYes(big.data(), -5);
    Box()->SetParamYes(big.data(), 1024);
    Box()->SetParamYes(nullptr, 4);
    TapPage(10, 1002);
    EXPECT_EQ(g_answers.yesArea[0], 0) << "every refused copy left the area zeroed";
}

TEST_F(PageTest, CountdownClosesTheBoxWithNotice40040)
{
    SetString(40040, "time is up");
    SetString(39999, "%s: %d s");
    Box()->Open("wait", EMSG_OK, &OnYes, nullptr, 30136, 30137, 30140, false, false);
    Box()->SetLastTime(20000, 39999, "Bob");
    // Ignored because a countdown is already running: the text goes on naming Bob with his 20
    // seconds. A new countdown can start once the old one has ended.
    Box()->SetLastTime(5000, 39999, "Ann");
    Tick(16);
    // Narrows the wide text one character at a time, which is enough for the plain ASCII strings
    // used here but would mangle other characters.
    const auto text = [&] {
        const std::wstring& w = dynamic_cast<vx::ui::TextEx*>(Box()->GetControl(3000))->GetText();
        return std::string(w.begin(), w.end());
    };
    // Whole seconds are shown, rounded down: 20,000 less 16 leaves 19,984 ms, so 19. After another
    // 10,000 ms 9,984 remain, so 9.
    EXPECT_EQ(text(), "Bob: 19 s");
    Tick(10000);
    EXPECT_EQ(text(), "Bob: 9 s");
    Tick(8900);
    EXPECT_TRUE(Box()->IsVisible()) << "1,084 ms remain";
    // 1,084 less 100 leaves 984 ms. The box closes as soon as less than one full second remains,
    // so a displayed 0 never appears, and it closes without calling the yes callback.
    Tick(100);
    EXPECT_FALSE(Box()->IsVisible());
    EXPECT_EQ(g_answers.yes, 0);
    ASSERT_FALSE(m_pInterface->GetPromptPage()->m_listPrompt.empty());
    EXPECT_NE(m_pInterface->GetPromptPage()->m_listPrompt.back().strText.find("time is up"), std::string::npos);

    Box()->Open("again", EMSG_OK, nullptr, nullptr, 30136, 30137, 30140, false, false);
    Box()->SetLastTime(3000, 39999, nullptr);
    EXPECT_TRUE(Box()->IsCountingDown()) << "a finished countdown does not block the next";
}

TEST_F(PageTest, LongCountdownTextIsCutAtACharacterBoundary)
{
    SetString(39999, "[%s]");
    Box()->Open("wait", EMSG_OK, nullptr, nullptr, 30136, 30137, 30140, false, false);
    // 10 three-byte characters: 30 bytes fit, the 11th would not.
    std::string name;
    // Eleven characters make 33 bytes. The cut has to fall on a multiple of three, because a
    // character split in the middle would not decode into the wide text measured below.
    for (int i = 0; i < 11; ++i) name += "\xe5\x90\x8d";
    Box()->SetLastTime(5000, 39999, name.c_str());
    Tick(16);
    const std::wstring& w = dynamic_cast<vx::ui::TextEx*>(Box()->GetControl(3000))->GetText();
    EXPECT_EQ(w.size(), 12u) << "brackets and ten whole characters";
}

TEST_F(PageTest, DraggedTextStaysWithinItsContent)
{
    std::string text;
    for (int i = 0; i < 40; ++i) text += "line of the message text " + std::to_string(i) + "\n";
    Box()->Open(text.c_str(), EMSG_OK, nullptr, nullptr, 30136, 30137, 30140, false, false);
    // The drag is bounded by these two heights: the offset runs from 0 to content minus visible.
    // With a content of 900 and 300 visible, for example, it would stop at 600.
    const int content = Box()->GetContentHeight();
    vx::ui::Window* area = Box()->GetControl(3003);
    const float visible = area->m_rect.bottom - area->m_rect.top;
    ASSERT_GT(content, visible) << "the text does not fit";
    float x, y;
    WindowCentre(*area, &x, &y);
    PressAt(x, y);
    Tick(16);
    DragTo(x, y + 60);
    Tick(16);
    // Moving the pointer by +60 raises the offset. The check asks for more than 30 and not for 60
    // exactly, so it pins the direction and the rough size but not how the first part of a drag is
    // counted.
    EXPECT_GT(Box()->GetScrollOffset(), 30.0f);
    DragTo(x, y + 5000);
    Tick(16);
    // A further move past the end, one unit on, so that the bound is tested on a drag that already
    // stands there. The same is done at the other end with -20001.
    DragTo(x, y + 5001);
    Tick(16);
    EXPECT_FLOAT_EQ(Box()->GetScrollOffset(), content - visible);
    DragTo(x, y - 20000);
    Tick(16);
    DragTo(x, y - 20001);
    Tick(16);
    EXPECT_FLOAT_EQ(Box()->GetScrollOffset(), 0.0f);
    ReleaseAt(x, y);
    Tick(16);
}

TEST_F(PageTest, IdFormLinkOutsideTheTableClosesTheBoxAndTheEscort)
{
    for (int id : {40199, 40200, 40201}) SetString(id, "line " + std::to_string(id));
    m_pInterface->GetSuppliesToEscortPage()->ShowWindow(true);
    Box()->Open(40199, 40200, 40201, 0, EMSG_YESNO, &OnYes, &OnNo, 40204, 40203, 30140, false, false);
    ASSERT_TRUE(Box()->IsVisible());
    // The id form stores the no callback as the close callback by itself, without SetCloseEvent.
    // The link tapped below is yet another way out: it closes the box and the escort page but
    // gives neither answer.
    EXPECT_EQ(Box()->m_pfnClose, &OnNo) << "the id form's close answers no";
    TapPage(10, 3006);
    EXPECT_FALSE(Box()->IsVisible());
    EXPECT_FALSE(m_pInterface->GetSuppliesToEscortPage()->IsVisible());
    EXPECT_EQ(g_answers.yes + g_answers.no, 0);
}

// Link 40062 opens the latest chapter the player has a score in, from 12 down.
TEST_F(PageTest, ChapterLinkOpensTheLatestPlayedChapter)
{
    CCustomsSelectPage* chapters = m_pInterface->GetCustomsSelectPage();
    // The map opens in town with its tables read.
    LoadSampleDataOnce();
    const E_GAMESTATE eState = m_pManager->m_eGameState;
    m_pManager->m_eGameState = E_MAINLOOP;
    CPlayer* player = new CPlayer();
    m_pManager->SetMainPlayer(player);
    // The cases share one player, so scores add up: after the third case chapters 3 and 5 are both
    // played. A score of 0 counts as played, which is why chapter 5 opens.
    struct {
        std::vector<std::pair<int, int>> scores;  // chapter, score of its first scene
        unsigned int nOpened;                     // 0: nothing opens
    } cases[] = {{{}, 0}, {{{3, 2}}, 3}, {{{5, 0}}, 5}, {{{12, 1}}, 12}};
    for (const auto& c : cases) {
        // The first scene of a chapter has the id chapter times 1000 plus 1, so chapter 3 stores
        // its score under 3001.
        for (const auto& score : c.scores) player->SaveMapScore(score.first, score.first * 1000 + 1, score.second);
        chapters->ShowWindow(false);
        // Page and chapter are reset before each link, otherwise the result of the previous case
        // could pass for the new one.
        chapters->m_nChapter = 0;
        Box()->ShowWindow(true);
        Box()->OpenPage(40062);
        EXPECT_FALSE(Box()->IsVisible());
        EXPECT_EQ(chapters->IsVisible(), c.nOpened != 0) << c.nOpened;
        EXPECT_EQ(chapters->m_nChapter, c.nOpened);
    }
    chapters->ShowWindow(false);
    m_pManager->DeleteMainPlayer();
    m_pManager->m_eGameState = eState;
}

// Link 2676 opens the PvP activity browser asking about the team first: in a
// team the box asks to leave it and the browser waits; out of one it opens.
TEST_F(PageTest, BrowserLinkAsksAboutTheTeamFirst)
{
    CExerciseBrowsePage* browser = m_pInterface->GetExercisBrowsePage();
    LoadSampleDataOnce();
    const E_GAMESTATE eState = m_pManager->m_eGameState;
    m_pManager->m_eGameState = E_MAINLOOP;
    CPlayer* player = new CPlayer();
    m_pManager->SetMainPlayer(player);
    // The two answers exclude each other: in a team the box stays up with its question and the
    // browser stays shut, outside one the box gives way to the browser. Both pages are therefore
    // put in a known state on each pass.
    for (bool inTeam : {true, false}) {
        SCOPED_TRACE(inTeam);
        player->m_bInTeam = inTeam;
        browser->Close();
        Box()->ShowWindow(true);
        Box()->OpenPage(2676);
        EXPECT_EQ(browser->IsVisible(), !inTeam);
        EXPECT_EQ(Box()->IsVisible(), inTeam);
        if (inTeam) {
            EXPECT_EQ(Box()->m_strText, vx::language::GetStringByID(150000));
        }
        Box()->Close();
    }
    browser->Close();
    m_pManager->DeleteMainPlayer();
    m_pManager->m_eGameState = eState;
}

// The glyphs (outline copies left out) and the quads of one icon of a set drawn
// while it is installed.
class TextAndIcon : public vx::ui::DrawProbe {
public:
    // The object installs itself as the global draw probe and takes itself out on destruction. Its
    // scope thus decides which frames are recorded, and two probes must not overlap, since the
    // second would replace the first.
    TextAndIcon(unsigned int nSet, unsigned int nIcon) : m_nSet(nSet), m_nIcon(nIcon) { vx::ui::g_pDrawProbe = this; }
    ~TextAndIcon() override { vx::ui::g_pDrawProbe = nullptr; }
    void DialogBegin(vx::ui::Dialog*) override {}
    void DialogEnd(vx::ui::Dialog*) override {}
    void ControlBegin(vx::ui::Control*) override {}
    void ControlEnd(vx::ui::Control*) override {}
    void Button(vx::ui::Control*, const RECTF&, bool, bool) override {}
    bool Glyph(unsigned int, float x, float y, float w, float h, uint32_t, bool bOutline) override
    {
        // RECTF is filled in the order left, right, top, bottom, not left, top. Glyphs without an
        // area are dropped because they cover nothing on the screen.
        if (!bOutline && w > 0.0f && h > 0.0f) glyphs.push_back(RECTF{x, x + w, y, y + h});
        return true;
    }
    void Icon(unsigned int, unsigned int, float, float, float, float, bool) override {}
    void IconAt(unsigned int nSet, unsigned int nIcon, float x, float y, float w, float h) override
    {
        // Just the wanted icon is kept. Its rectangle is stored for each draw, so a pulsing icon
        // leaves one entry per size and all of them can be tested.
        if (nSet == m_nSet && nIcon == m_nIcon) icons.push_back(RECTF{x, x + w, y, y + h});
    }
    void MissingImageSet(unsigned int) override {}
    std::vector<RECTF> glyphs, icons;

private:
    unsigned int m_nSet, m_nIcon;
};

// The arena card glows while the role has a challenge left: the hint ring
// (icon 43 of set 25, through its whole pulse) lies over none of the card's
// texts, its open level ("12级开启") among them.
TEST_F(PageTest, AGlowingCardsRingLeavesItsTextsClear)
{
    LoadSampleDataOnce();
    static const char kCards[] =
        "activities\nID,openlevel,nameid,sceneid,functiondispark,synopsisid,iconid,imagesetid,eventname,activitylabel\n"
        "1,12,198314,,1,198319,22,9,lixian,3\n2,10,198312,,1,198317,21,9,bawangshilian,2\n";
    // Replaces the shared activity table with two rows. The length leaves out the string's
    // terminating zero, which is not part of the table text. The file is loaded again at the end
    // of the test because the table lives in a singleton.
    zConfigDB::GetInstance()->loadtableFromMemory("activityinfo", kCards, sizeof(kCards) - 1);
    const E_GAMESTATE eState = m_pManager->m_eGameState;
    m_pManager->m_eGameState = E_MAINLOOP;
    CPlayer* player = new CPlayer();
    m_pManager->SetMainPlayer(player);
    // Level 12 is exactly the open level of the first card's row, and the variable below gives one
    // challenge. The ring is expected with both in place.
    player->SetLevel(12);
    player->SaveVarInt("ARENA_CHANCE", 1);
    CExerciseBrowsePage* browser = m_pInterface->GetExercisBrowsePage();
    browser->Close();
    browser->Open(false);
    ASSERT_TRUE(browser->IsVisible());
    Tick(16);
    {
        TextAndIcon probe(25, 43);
        // 45 frames of 16 ms cover 720 ms, so the ring is recorded at many sizes. The two
        // assertions after the loop keep the comparison from passing on empty lists.
        for (int i = 0; i < 45; ++i) Tick(16);
        ASSERT_FALSE(probe.icons.empty()) << "the arena card glows";
        ASSERT_FALSE(probe.glyphs.empty());
        // Each ring is compared with the glyphs of all recorded frames, not just its own. That is
        // stricter than needed for a moving text but fits the card, whose texts are expected to
        // stay clear throughout.
        for (const RECTF& ring : probe.icons) {
            for (const RECTF& g : probe.glyphs) {
                EXPECT_FALSE(hud::Overlap(ring, g)) << "the ring at " << ring.left << "," << ring.top
                                                    << " over a glyph at " << g.left << "," << g.top;
            }
        }
    }
    browser->Close();
    zConfigDB::GetInstance()->loadtable("activityinfo", "data/activityinfo.csv");
    m_pManager->DeleteMainPlayer();
    m_pManager->m_eGameState = eState;
}

// ---- Input box ----

TEST_F(PageTest, InputBoxStepsAndTyping)
{
    CInputNumOrTextPage* box = m_pInterface->GetInputNumOrTextPage();
    // The numbers after the caption are the maximum, the step and the start value. Minus at 100
    // with a step of 100 would reach 0, and the box stops at 1 instead.
    box->Open(0, "limit", 10000000, 100, 100, nullptr, 0);
    TapPage(102, 2001);
    EXPECT_EQ(box->GetValue(), 1u) << "minus at the step gives 1";
    // One step below the maximum: 9,999,900 plus 100 gives 10,000,000, and a second plus has to
    // leave it there.
    box->Open(0, "limit", 10000000, 100, 9999900, nullptr, 0);
    TapPage(102, 2002);
    EXPECT_EQ(box->GetValue(), 10000000u);
    TapPage(102, 2002);
    EXPECT_EQ(box->GetValue(), 10000000u);

    ConnectPlain();
    box->Open(2, "use", 50, 10, 50, nullptr, 0);
    vx::ui::EditBox* number = dynamic_cast<vx::ui::EditBox*>(box->GetControl(2000));
    number->Clear();
    number->InsertText("0");
    Tick(16);
    // HandleInput is what carries typed text into the value. A typed 0 sets the value to 0 and
    // empties the field, so the 75 inserted next stands alone and is not appended to a 0.
    box->HandleInput();
    EXPECT_EQ(box->GetValue(), 0u);
    EXPECT_TRUE(number->GetEditText().empty());
    number->InsertText("75");
    // Correcting takes two passes here: this one replaces the 75 in the field by the maximum of
    // 50, and the value is checked after the next one has read the corrected field.
    box->HandleInput();
    EXPECT_EQ(number->GetEditTextByInt(), 50) << "above the maximum the box shows the maximum";
    box->HandleInput();
    EXPECT_EQ(box->GetValue(), 50u);
}

TEST_F(PageTest, DeclarationIsFilteredAndBounded)
{
    CInputNumOrTextPage* box = m_pInterface->GetInputNumOrTextPage();
    vx::ui::EditBox* text = dynamic_cast<vx::ui::EditBox*>(box->GetControl(2100));
    ConnectPlain();
    // Cleared so that the size checks measure this box's command alone, without what the
    // connection may have queued before.
    vx::net::g_curSendSize = 0;

    box->Open(1, "declaration", 1, 1, 1, nullptr, 0);
    text->InsertText(std::string(37, 'a').c_str());
    TapPage(102, 1000);
    EXPECT_EQ(vx::net::g_curSendSize, 0) << "37 characters are refused";
    EXPECT_TRUE(box->IsVisible());
    EXPECT_TRUE(Box()->IsVisible());
    Box()->Close();
    EXPECT_EQ(Manager::GetInstance()->GetPopUpDialog(), box) << "the message box gives the popup back";

    // The word filter needs its table loaded. The refusal above does not depend on it, so the
    // length check could run first.
    ReadAllData();
    ASSERT_NE(GetFiltraterTable(), nullptr);
    box->Open(1, "declaration", 1, 1, 1, nullptr, 0);
    // "坏蛋" is a banned word: two stars in its place.
    text->InsertText("we \xe5\x9d\x8f\xe8\x9b\x8b win");
    box->HandleInput();
    EXPECT_EQ(box->GetValue(), 1u) << "the hidden number box leaves the value alone";
    TapPage(102, 1000);
    // Four bytes of framing come before a command of 274 bytes. The command has a fixed size, the
    // same for the short text here and the 36 characters below, and the text begins at its byte
    // 10.
    ASSERT_EQ(vx::net::g_curSendSize, 4 + 274);
    const unsigned char* cmd = vx::net::g_sendBuffer + 4;
    EXPECT_EQ(cmd[0], 1);
    EXPECT_EQ(cmd[1], 160);
    EXPECT_EQ(cmd[6], 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(cmd + 10), "we ** win");
    EXPECT_FALSE(box->IsVisible());

    vx::net::g_curSendSize = 0;
    box->Open(1, "declaration", 1, 1, 1, nullptr, 0);
    // The longest text accepted, one character below the refused 37. Both sides of the limit are
    // tested, so a change in the comparison shows up.
    text->InsertText(std::string(36, 'b').c_str());
    TapPage(102, 1000);
    ASSERT_EQ(vx::net::g_curSendSize, 4 + 274) << "36 characters are sent";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(vx::net::g_sendBuffer + 4 + 10)), std::string(36, 'b'));
}

TEST_F(PageTest, CancelGivesThePopupBackOnlyToAVisibleParent)
{
    CInputNumOrTextPage* box = m_pInterface->GetInputNumOrTextPage();
    CShoppingMallPage* mall = m_pInterface->GetShoppingMallPage();
    mall->BeginPopup();
    box->Open(5, "buy", 9, 1, 1, mall, 0);
    EXPECT_EQ(Manager::GetInstance()->GetPopUpDialog(), box);
    TapPage(102, 1001);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(Manager::GetInstance()->GetPopUpDialog(), mall);

    // The parent is hidden while the input box is still open. Cancel must look at the parent's
    // visibility at that moment and not at what it was when the box opened.
    box->Open(5, "buy", 9, 1, 1, mall, 0);
    mall->ShowWindow(false);
    TapPage(102, 1001);
    EXPECT_FALSE(mall->IsVisible()) << "a hidden parent stays hidden";

    mall->BeginPopup();
    mall->m_nShopType = 1;
    // A pending offer is set up by hand. Confirming the input box has to reach the mall, which
    // consumes the offer, and the index falls back to 0.
    mall->m_nItemBuyIndex = 7;
    box->Open(5, "buy", 9, 1, 3, mall, 0);
    TapPage(102, 1000);
    EXPECT_EQ(mall->m_nItemBuyIndex, 0) << "the mall buys with the waiting offer";
}

// ---- Overlays ----

TEST_F(PageTest, CountdownOverlayCountsAndOpensTheResultOnlyWhenAsked)
{
    SetString(39998, "%d");
    // The result page opens only with the game connection up.
    ConnectPlain();
    for (bool withResult : {false, true}) {
        SCOPED_TRACE(withResult);
        CDaojishiPage* page = m_pInterface->GetDaojishiPage();
        m_pInterface->GetScorePage()->ShowWindow(false);
        OpenDaoshuOver(3, 39998, withResult);
        std::vector<std::string> shown;
        // 80 frames of 100 ms allow 8 seconds for a countdown of 3, so a page that never closes
        // ends the loop and fails the check after it. A text is noted just when it differs from
        // the last one.
        for (int i = 0; i < 80 && page->IsVisible(); ++i) {
            Tick(100);
            if (page->IsVisible() && page->m_szShown[0] && (shown.empty() || shown.back() != page->m_szShown))
                shown.push_back(page->m_szShown);
        }
        EXPECT_FALSE(page->IsVisible());
        // 0 stands for the one frame that reaches it; the next frame closes the page.
        EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
        EXPECT_EQ(m_pInterface->GetScorePage()->IsVisible(), withResult);
        // The page object is reused in the second pass. A text left over from the first would be
        // recorded before the new countdown writes its own.
        page->m_szShown[0] = '\0';
    }
}

TEST_F(PageTest, CountdownDigitStandsOnItsPlate)
{
    SetString(39998, "%d");
    CDaojishiPage* page = m_pInterface->GetDaojishiPage();
    OpenDaoshuOver(9, 39998, false);
    // The fade-in, the text's drop and its shrink settle within 20 frames.
    for (int i = 0; i < 20; ++i) Tick(16);
    ASSERT_TRUE(page->IsVisible());
    ASSERT_EQ(page->m_nTextDrop, 0);
    const RECTF rc = hud::Rect(page, 50000);
    // Taken by size because the rectangle may have top and bottom either way round, while the
    // pixel reader needs the lower edge first.
    const float lo = std::min(rc.top, rc.bottom), hi = std::max(rc.top, rc.bottom);
    // Counts the pixels whose colour is close to the digit's cyan: little red, much green and
    // blue. Ranges are used because smoothed edges mix the digit with what lies behind it.
    auto cyan = [](float l, float b, float r, float t) {
        int n = 0;
        for (const Rgba& p : ReadDesignRect(l, b, r, t)) n += p.r < 80 && p.g > 150 && p.b > 200 ? 1 : 0;
        return n;
    };
    EXPECT_GT(cyan(rc.left, lo, rc.right, hi), 20) << "the digit on the plate";
    EXPECT_EQ(cyan(rc.left, hi, rc.right, hi + 60.0f), 0) << "nothing of it above the plate";
    page->Close();
}

TEST_F(PageTest, CaptionCountdownIsNotRestartedForTheSameCaption)
{
    CDaojishiPage* page = m_pInterface->GetDaojishiPage();
    OpenDaoshu("Ready", 5, false);
    Tick(100);
    Tick(100);
    // Noted in the middle of the fade-in. A restart sets the alpha back to 0, as the different
    // caption below does, so an unchanged value shows that the repeated call was ignored.
    const int alpha = page->m_nAlpha;
    OpenDaoshu("Ready", 5, false);
    EXPECT_EQ(page->m_nAlpha, alpha);
    OpenDaoshu("Go", 5, false);
    EXPECT_EQ(page->m_nAlpha, 0);
}

TEST_F(PageTest, TimeText)
{
    // The last pair of digits holds tenths of a second, rounded down. 3,723,450 ms is 1 hour, 2
    // minutes and 3 seconds with 450 ms left, which gives 04, and the 999 ms left of 59,999 give
    // 09.
    const struct {
        unsigned int ms;
        const char* text;
    } cases[] = {{0, "00:00:00:00"}, {59999, "00:00:59:09"}, {3723450, "01:02:03:04"}, {36000000, "10:00:00:00"}};
    for (const auto& c : cases) {
        // Starts with some text because the function appends to the string and must not clear it.
        std::string out = "t=";
        CTimeCountDownPage::ChangeUint2TimeStr(c.ms, out);
        EXPECT_EQ(out, std::string("t=") + c.text) << c.ms;
    }
}

// Globals because the busy page takes a callback that captures nothing. The first one is reset in
// the test itself, since SetUp does not know about it.
int g_busyDone = 0;
bool g_busyWasDrawn = false;

TEST_F(PageTest, BusyCallbackRunsAfterTheFirstDrawnFrame)
{
    CWaitingPage* page = m_pInterface->GetWaittingPage();
    g_busyDone = 0;
    page->Open([] {
        ++g_busyDone;
        // The angle starts to grow when the page is drawn, so a value above 0 here proves that the
        // player has already seen a frame before the slow work begins.
        g_busyWasDrawn = gm::GetInterface()->GetWaittingPage()->GetAngle() > 0.0f;
    });
    EXPECT_EQ(g_busyDone, 0);
    Tick(20);
    EXPECT_EQ(g_busyDone, 1);
    EXPECT_TRUE(g_busyWasDrawn);
    Tick(20);
    EXPECT_EQ(g_busyDone, 1);
    page->Close();
    EXPECT_FALSE(page->IsVisible());
}

// ---- Notice band and game prompts ----

TEST_F(PageTest, BandShowsNoticesOneAtATime)
{
    m_pManager->m_eGameState = E_MAINLOOP;
    CPromptPage* band = m_pInterface->GetPromptPage();
    band->Addprompt("one");
    band->Addprompt("two");
    band->Addprompt("three");
    ASSERT_EQ(band->m_listPrompt.size(), 3u);
    // The zoom takes 150 ms: at 100 the phase is still 0, at 160 it is 1. From there a notice with
    // others waiting holds for 200 ms, so at 199 the first still stands and 10 ms later it has
    // given way.
    Tick(100);
    EXPECT_EQ(band->m_nPhase, 0);
    Tick(60);
    EXPECT_EQ(band->m_nPhase, 1) << "zoomed from 1.8 to 1.5 in 150 ms";
    Tick(100);
    Tick(99);
    EXPECT_EQ(band->m_listPrompt.front().strText, "one");
    Tick(10);
    EXPECT_EQ(band->m_listPrompt.front().strText, "two") << "given way after 200 ms without fading";
    for (int i = 0; i < 4; ++i) Tick(100);
    EXPECT_EQ(band->m_listPrompt.front().strText, "three");
    // With steps of 100 ms the zoom ends on the second tick, so 21 ticks leave 1,900 ms of
    // holding. The last notice has nobody waiting behind it and therefore holds for the full
    // 2,000.
    for (int i = 0; i < 21; ++i) Tick(100);
    EXPECT_EQ(band->m_nPhase, 1) << "held: 1,900 ms";
    Tick(100);
    EXPECT_EQ(band->m_nPhase, 3) << "the last one fades after 2,000 ms";
    for (int i = 0; i < 4 && !band->m_listPrompt.empty(); ++i) Tick(100);
    EXPECT_TRUE(band->m_listPrompt.empty());
}

// A lone notice (a refusal's line) stays long enough to be read: at full
// strength for more than two seconds of the pinned clock, gone soon after.
TEST_F(PageTest, ALoneNoticeStaysLongEnoughToRead)
{
    m_pManager->m_eGameState = E_MAINLOOP;
    CPromptPage* band = m_pInterface->GetPromptPage();
    // The list and the phase are both cleared, so the notice starts its zoom from the beginning
    // with nothing queued behind it that would cut its time short.
    band->m_listPrompt.clear();
    band->m_nPhase = 0;
    band->Addprompt("#ff0000refused");
    int shownMs = 0, fullMs = 0;
    while (!band->m_listPrompt.empty() && shownMs < 10000) {
        Tick(10);
        shownMs += 10;
        // Keeps the last moment at which the notice was still fully opaque. 150 ms of zoom and
        // 2,000 ms of hold put it near 2,150, hence the bound of 2,100 below.
        if (!band->m_listPrompt.empty() && band->m_listPrompt.front().dwAlpha == 255) fullMs = shownMs;
    }
    EXPECT_GE(fullMs, 2100) << "still whole just before its two seconds and more are up";
    EXPECT_LE(shownMs, 2500) << "and gone after its fade";
    EXPECT_GT(shownMs, fullMs);
}

TEST_F(PageTest, BandQueueing)
{
    CPromptPage* band = m_pInterface->GetPromptPage();
    band->Addprompt("same");
    band->Addprompt("same");
    EXPECT_EQ(band->m_listPrompt.size(), 1u);
    // A notice is refused just when it equals the one queued last. With another in between the
    // same text is accepted again, which makes three entries.
    band->Addprompt("other");
    band->Addprompt("same");
    EXPECT_EQ(band->m_listPrompt.size(), 3u);
    band->m_listPrompt.clear();

    // A colour code is # with six hex digits. It ends the run before it, even an empty one, while
    // a code at the very end opens no new run. "#12b c" is no code and stays in the text. The
    // colours named are not used: each run gets kRunColor.
    const struct {
        const char* text;
        std::vector<std::string> runs;
    } cases[] = {
        {"#00ccffHello", {"", "Hello"}},
        {"Hi#ff0000", {"Hi"}},
        {"a#12b c", {"a#12b c"}},
        {"x#ABCDEFy#123456", {"x", "y"}},
    };
    for (const auto& c : cases) {
        band->Addprompt(c.text);
        ASSERT_FALSE(band->m_listPrompt.empty());
        const CPromptPage::PROMPT1& p = band->m_listPrompt.back();
        EXPECT_EQ(p.vRun, c.runs) << c.text;
        EXPECT_EQ(p.vColor, std::vector<uint32_t>(c.runs.size(), CPromptPage::kRunColor)) << c.text;
    }
    ASSERT_FALSE(m_pInterface->GetChatRoomPage()->m_vAllMsg.empty());
    // The chat room keeps the text with its colour codes, unlike the band, which splits it into
    // runs. The line checked is the copy of the last case.
    EXPECT_EQ(ChatRoomText(m_pInterface->GetChatRoomPage()->m_vAllMsg.back()), "x#ABCDEFy#123456");
    EXPECT_EQ(m_pInterface->GetChatRoomPage()->m_vAllMsg.back().nChannel, 3);

    // The second argument is the number of hex digits, taken from the low end, in lower case and
    // filled with zeros: 0x12345678 with 4 digits gives 5678, and 0xA with 3 gives 00a.
    EXPECT_EQ(CPromptPage::ChangeUintColor2Str(0x00CCFF, 6), "#00ccff");
    EXPECT_EQ(CPromptPage::ChangeUintColor2Str(0x12345678, 4), "#5678");
    EXPECT_EQ(CPromptPage::ChangeUintColor2Str(0xA, 3), "#00a");
    EXPECT_EQ(CPromptPage::ChangeUintColor2Str(0xA, 0), "#");

    m_pManager->m_eGameState = E_WAITINGENTERSCENE;
    Tick(16);
    EXPECT_TRUE(band->m_listPrompt.empty()) << "a loading scene empties the band";
}

TEST_F(PageTest, GoldNumbersWaitForTheirAmount)
{
    SketchedFrames sketched;  // no pixel of it is read
    CPromptPage* band = m_pInterface->GetPromptPage();
    // An amount of -1 marks an entry whose sum is not known yet. It stays opaque and does not run
    // out until Setgoldnum fills in the amount.
    band->Addgoldprompt("gold", kmVec3{0, 0, 0}, -1);
    band->Open();
    Tick(16);
    EXPECT_EQ(band->m_listGold[0].nAlpha, 255);
    band->Setgoldnum(40);
    EXPECT_EQ(band->m_listGold[0].nAmount, 40);
    int frames = 0;
    while (!band->m_listGold.empty() && frames < 400) {
        Tick(16);
        ++frames;
    }
    // 128 frames of 16 ms are 2,048 ms from the moment the amount is known. The frame spent
    // waiting before that does not count.
    EXPECT_EQ(frames, 128);
    EXPECT_FALSE(band->IsVisible()) << "both lists empty: the page closes";
}

TEST_F(PageTest, GamePromptsNewestFirstAndDroppedWhileLoading)
{
    m_pManager->SetMainPlayer(new CPlayer());
    CGamePromptPage* page = m_pInterface->GetGamePromptPage();
    m_pManager->m_eGameState = E_WAITINGENTERSCENE;
    page->AddPromptNow(5, 43, 1, 2, "guide_a");
    EXPECT_TRUE(page->m_listPrompt1.empty());
    EXPECT_FALSE(page->HasPrompt());

    m_pManager->m_eGameState = E_MAINLOOP;
    // Three prompts are added, the last two equal. The newest is on top, so closing guide_b has to
    // bring up guide_a directly and not the second copy of guide_b.
    page->AddPromptNow(5, 43, 1, 2, "guide_a");
    page->AddPromptNow(5, 43, 3, 4, "guide_b");
    page->AddPromptNow(5, 43, 3, 4, "guide_b");
    ASSERT_TRUE(page->IsVisible());
    EXPECT_STREQ(page->GetPrompt().szGuide, "guide_b");
    // While a prompt is up the main player may not move, which is why the test needs a main player
    // before it adds one.
    EXPECT_TRUE(gm::GetMainPlayer()->IsInCannotMove());
    page->Close();
    ASSERT_TRUE(page->HasPrompt());
    EXPECT_STREQ(page->GetPrompt().szGuide, "guide_a") << "equal prompts collapsed into one showing";
    page->Close();
    EXPECT_TRUE(page->m_listPrompt1.empty());
    EXPECT_FALSE(page->IsVisible());
}

TEST_F(PageTest, TouchingAPromptRunsItsGuide)
{
    lua_State* L = UsePageScript("guided = 0\nfunction guide_x() guided = guided + 1 end");
    m_pManager->SetMainPlayer(new CPlayer());
    m_pManager->m_eGameState = E_MAINLOOP;
    CGamePromptPage* page = m_pInterface->GetGamePromptPage();
    page->AddPromptNow(5, 43, 1, 2, "guide_x");
    ASSERT_TRUE(page->IsVisible());
    TapPage(29, 1000);
    EXPECT_EQ(LuaInt(L, "guided"), 1);
    EXPECT_TRUE(m_pManager->GetIsDoingWaitTouchGuide());
    EXPECT_FALSE(page->IsVisible());
    // The tap leaves this flag set, so it is cleared by hand before the guide is called directly.
    m_pManager->SetIsDoingWaitTouchGuide(false);
    // guide_x returns nothing and the call gives 0, yet the count rises to 2. A result of 0
    // therefore does not mean that no guide ran.
    EXPECT_EQ(page->DoGamePromptGuide("guide_x", ""), 0);
    EXPECT_EQ(LuaInt(L, "guided"), 2);
    EXPECT_EQ(page->DoGamePromptGuide("", 3), 0);
}

// ---- Marquee ----

TEST_F(PageTest, NoticeCopiesInTheChatRoomAreCutAtACharacter)
{
    std::string longText;
    for (int i = 0; i < 1000; ++i) longText += "\xe5\x90\x8d";  // 3,000 bytes
    // The chat room's lines of a notice hold the whole text as it was cut.
    auto roomBytes = [&] {
        // Adds up the runs of the newest chat line, since a long text may be split over several of
        // them and a single run would not show the full length.
        size_t n = 0;
        for (const auto& run : m_pInterface->GetChatRoomPage()->m_vAllMsg.back().vContent) n += run.strText.size();
        return n;
    };
    AddPublicNotify(longText.c_str());
    EXPECT_EQ(roomBytes(), 1023u / 3 * 3);
    m_pInterface->GetPromptPage()->Addprompt(longText + "!");
    const CPromptPage::PROMPT1& p = m_pInterface->GetPromptPage()->m_listPrompt.back();
    // 2,047 divided by 3 is 682, so the copy holds 2,046 bytes: one byte is given up to keep the
    // last character whole. The notice above has a limit of 1,023, which divides evenly into 341
    // characters.
    EXPECT_EQ(roomBytes(), 2047u / 3 * 3);
    ASSERT_EQ(p.vRun.size(), 1u);
    EXPECT_EQ(p.vRun[0].size(), 255u / 3 * 3) << "256 units at most, each run 255 bytes at most";
}

TEST_F(PageTest, MarqueeScrollsAndQueues)
{
    CPublicNotifyPage* page = m_pInterface->GetPublicNotifyPage();
    m_pManager->m_eGameState = E_MAINLOOP;
    AddPublicNotify("first");
    AddPublicNotify("second");
    ASSERT_EQ(page->m_listNotify.size(), 2u);
    EXPECT_TRUE(page->IsVisible());
    EXPECT_FLOAT_EQ(page->m_listNotify[0].x, 500.0f);
    // Fixed widths make the distances below independent of the font that measured the texts.
    for (auto& n : page->m_listNotify) n.fWidth = 300.0f;
    Tick(500);
    EXPECT_NEAR(page->m_listNotify[0].x, 475.0f, 0.01f) << "0.05 px/ms on 500 px";
    EXPECT_FLOAT_EQ(page->m_listNotify[1].x, 500.0f) << "the second waits";

    m_pManager->m_eGameState = E_WAITINGENTERSCENE;
    Tick(500);
    EXPECT_NEAR(page->m_listNotify[0].x, 475.0f, 0.01f) << "paused while a scene loads";
    m_pManager->m_eGameState = E_MAINLOOP;
    // 375 px more bring the first to x = 100: from then on the second follows.
    for (int i = 0; i < 75; ++i) Tick(100);
    EXPECT_NEAR(page->m_listNotify[0].x, 100.0f, 0.05f);
    EXPECT_FLOAT_EQ(page->m_listNotify[1].x, 500.0f);
    // Both move by 5 px, to 95 and 495. The distance of 400 is the width of 300 plus the gap of
    // 100, and the next tick shows that they keep it.
    Tick(100);
    EXPECT_NEAR(page->m_listNotify[1].x - page->m_listNotify[0].x, 400.0f, 0.05f)
        << "100 px apart: the second's left edge is 100 px beyond the first's right end";
    Tick(100);
    EXPECT_NEAR(page->m_listNotify[1].x - page->m_listNotify[0].x, 400.0f, 0.05f);
}

// ---- Pixels ----

TEST_F(PageTest, BoxAndBandDrawWhereTheirLayoutsPutThem)
{
    m_pManager->m_eGameState = E_MAINLOOP;
    Box()->Open("pixels", EMSG_OK, nullptr, nullptr, 30136, 30137, 30140, false, false);
    m_pInterface->GetPromptPage()->Addprompt("i");
    Tick(16);
    Frame();
    int x, y;
    // The band's backdrop (icon 0 of image set 107: dark red) 100 px wider than the
    // text on each side, centred on the band.
    vx::ui::Window* band = m_pInterface->GetPromptPage()->GetControl(1000);
    const float bandX = (band->m_rect.left + band->m_rect.right) / 2.0f;
    const float bandY = (band->m_rect.top + band->m_rect.bottom) / 2.0f;
    // 80 px left of the centre lies beyond the narrow letter "i" but within the 100 px margin, so
    // the pixel read belongs to the backdrop and not to the text.
    DesignToWindowPixel(bandX - 80.0f, bandY, &x, &y);
    // The row is flipped because the computed pixel and readPixel count rows from opposite edges
    // of the window.
    const Rgba bandPixel = GLTestContext::readPixel(x, GLTestContext::kHeight - 1 - y);
    EXPECT_GT(bandPixel.r, 60);
    EXPECT_LT(bandPixel.g, 40);
    // The box's OK button (ButtonNormal: blue fill) at its centre.
    float cx, cy;
    WindowCentre(*Box()->GetControl(1001), &cx, &cy);
    DesignToWindowPixel(cx, cy + 15.0f, &x, &y);
    const Rgba okPixel = GLTestContext::readPixel(x, GLTestContext::kHeight - 1 - y);
    EXPECT_GT(okPixel.b, okPixel.r);
}

}  // namespace

namespace {

// The shipped page script answers the dialog's four globals and the guides.
TEST_F(PageTest, ShippedPageScriptRecordsItsCalls)
{
    const std::string text = ShippedPageScript();
    // Needed because ShippedPageScript gives an empty string for an unreadable file, and the
    // counts below would then fail without naming the cause.
    ASSERT_FALSE(text.empty());
    lua_State* L = UsePageScript(text.c_str());
    {
        // The block ends the page's life before the counts are read. The Destroy function is
        // called from the destructor, so without the block its count would still be 0.
        CDialogBase page;
        page.Create("gmpage.xml", "");
        page.Render();
        page.Render();
        page.Destroy();
    }
    // Reads a count from the script's own pagecalls table and pops both the table and the field. A
    // function that was never called has no field and reads as 0.
    const auto calls = [&](const char* name) {
        lua_getglobal(L, "pagecalls");
        lua_getfield(L, -1, name);
        const int c = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 2);
        return c;
    };
    EXPECT_EQ(calls("Start_CDialogBase"), 1);
    EXPECT_EQ(calls("Render_CDialogBase"), 2);
    EXPECT_EQ(calls("Destroy_CDialogBase"), 1);
    CGamePromptPage* prompts = m_pInterface->GetGamePromptPage();
    // The guide can be called with the number before the name or with the name before a text
    // argument. Both forms return 1 here, unlike the guide without a return value in the touch
    // test.
    EXPECT_EQ(prompts->DoGamePromptGuide(7, "guide_featureopen"), 1);
    EXPECT_EQ(prompts->DoGamePromptGuide("guide_msgboxanswer", "yes"), 1);
    EXPECT_EQ(calls("guide_msgboxanswer"), 1);
}

}  // namespace

namespace {

// Scripts reach the page table through the full package.
TEST_F(PageTest, ScriptsUseThePageTable)
{
    m_pInterface->GetBackpackPage()->ShowWindow(true);
    // The script runs once, at this call, so the backpack has to be shown before it. Results are
    // turned into 1 or 0 because LuaInt reads a Lua boolean as 0. This works for real booleans
    // only, since the number 0 counts as true in Lua.
    lua_State* L = UsePageScript(R"(
        local t = GameManager:GetInstance():GetInterface()
        blocked = t:IsPlayerNotCanMovePageVisible() and 1 or 0
        hasbox = (t:GetMsgBoxPage() ~= nil) and 1 or 0
        t:ShowMainLoopPage()
        onlytown = t:IsNotOnlyMainLoopPageOpen() and 1 or 0
        t:HideAll()
        after = t:IsPlayerNotCanMovePageVisible() and 1 or 0
        hasmap = (t:GetNotCanMoveShowPageList() ~= nil) and 1 or 0
    )");
    EXPECT_EQ(LuaInt(L, "blocked"), 1);
    EXPECT_EQ(LuaInt(L, "hasbox"), 1);
    EXPECT_EQ(LuaInt(L, "onlytown"), 0);
    EXPECT_EQ(LuaInt(L, "after"), 0);
    EXPECT_EQ(LuaInt(L, "hasmap"), 1);
}

}  // namespace
