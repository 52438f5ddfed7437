// Waits on scene objects and the talk HUD, and the server's script commands
// (1/2, 1/3, 1/4, 1/251) as the game manager handles them, with real hosts,
// a scene, a main player and the game frame.

#include "ScriptTestSupport.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <lauxlib.h>
}

#include "CCDirector.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/MainScenePage.h"
#include "LoopbackPeer.h"
#include "LuaInterface/ScriptGuideGlue.h"
#include "LuaInterface/ScriptRemoteCall.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Skill.h"
#include "vxTime.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace {

// Fixture for waits and server commands that need a live world. SetUp puts one scene, one main
// player and one monster (type 2, ID 7, 10 HP) into the game manager. Tests then start scripts
// with Run, change the world from C++, call Frame to let the script loop notice it, and read the
// script's globals with Text. The static helpers build server records as byte vectors, which tests
// pass straight to the manager's handlers, so most commands need no connection.
class ScriptWorldTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_pScene = CScene::CreateScene(1001);
        // No reconnection offer while these frames run without a connection.
        m_pScene->SetConnect(false);
        m_pManager->SetCurrentScene(m_pScene);
        m_pPlayer = new CPlayer();
        m_pManager->SetMainPlayer(m_pPlayer);
        m_pMonster = new CShape();
        // Scripts address an object by this type and ID: waitskilfinish(2, 7) and waitfreebtn(7)
        // both mean this monster.
        m_pMonster->GetGameObjectProperty()->nType = 2;
        m_pMonster->GetGameObjectProperty()->dwID = 7;
        // The monster must start alive, because the free-use button waits treat 0 HP as dead and
        // end.
        m_pMonster->SetHP(10);
        m_pScene->AddObject(m_pMonster);
        // Pending non-blocking calls are kept outside the fixture's objects, so entries from an
        // earlier test could otherwise match an answer in this one.
        scriptcall::ClearPendingCallbacks();
    }
    // Several tests give the player or the scene a script that is a local of the test body. That
    // local is already destroyed when TearDown runs, so both pointers are cleared before the base
    // class takes the world down.
    void TearDown() override
    {
        // Null after the free-use button test, whose last case removes the main player.
        if (m_pPlayer) {
            m_pPlayer->SetLuaScript(nullptr);
        }
        m_pScene->SetLuaScript(nullptr);
        ScriptTest::TearDown();
    }

    // A record as the server sends it.
    static std::vector<uint8_t> RemoteCall(uint32_t uid, const std::string& data, uint32_t lenField)
    {
        // The vector is zero-filled, so each byte not set below goes out as 0. The writes below
        // need a head of at least 46 bytes: the call's UID lies at 38, the length field at 42 and
        // the text from 46.
        std::vector<uint8_t> r(scriptcall::REMOTECALL_HEAD + data.size(), 0);
        r[0] = 1;
        r[1] = 2;
        memcpy(&r[38], &uid, 4);
        // The length is the caller's own value, not data.size(), so a test can send a field that
        // disagrees with the text.
        memcpy(&r[42], &lenField, 4);
        // No terminating zero is added here. A caller that wants one puts it into the data, as
        // whole + '\0' does.
        memcpy(&r[46], data.data(), data.size());
        return r;
    }
    // Builds a notify for a target: 0 is the scene's script, 1 the player's script through its
    // command queue, 2 the player's script at once. The builder writes into a buffer of the
    // greatest record size and returns the used length, to which the vector is then cut, so Len
    // gives the real message size.
    static std::vector<uint8_t> Notify(uint32_t target, const char* func, const std::string& data)
    {
        std::vector<uint8_t> r(scriptcall::MAX_RECORD, 0);
        const size_t n = scriptcall::BuildNotify(r.data(), target, func, data.c_str());
        r.resize(n);
        return r;
    }
    // Builds the answer to a non-blocking call. The function name is fixed to "svr" whatever was
    // called, so an answer is accepted here for its callback name.
    static std::vector<uint8_t> NoBlock(const char* callback, const std::string& data)
    {
        std::vector<uint8_t> r(scriptcall::MAX_RECORD, 0);
        r.resize(scriptcall::BuildNoBlock(r.data(), "svr", callback, data.c_str()));
        return r;
    }
    // The result points into the vector's own storage, so it holds only until the vector is
    // resized or destroyed.
    static Cmd::t_NullCmd* Cmd(std::vector<uint8_t>& r) { return reinterpret_cast<Cmd::t_NullCmd*>(r.data()); }
    static int Len(const std::vector<uint8_t>& r) { return static_cast<int>(r.size()); }

    CScene* m_pScene = nullptr;
    CPlayer* m_pPlayer = nullptr;
    CShape* m_pMonster = nullptr;
};

// A script in waitfreebtn is resumed by a press, by the player leaving, by the monster's death or
// by the loss of the main player. The returned value tells them apart: 1 for a press, 0 for
// walking away, -1 for a dead monster or no player. An unknown object also gives 1, without any
// press.
TEST_F(ScriptWorldTest, FreeUseButtonWait)
{
    struct Case {
        const char* name;
        int id;
        // The player starts each case at x = 1, which is near enough to keep the wait going; x = 5
        // is far enough to end it with 0.
        float playerX;
        bool press;
        uint32_t hp;
        bool player;
        const char* result;
        // Only walking away hides the button again. After a press or a death it stays shown, which
        // is why each case starts by hiding it.
        bool shownAfter;
    } cases[] = {
        {"pressed", 7, 1, true, 10, true, "1", true},
        {"walked away", 7, 5, false, 10, true, "0", false},
        {"dead", 7, 1, false, 0, true, "-1", true},
        {"unknown object", 99, 1, false, 10, true, "1", false},
        {"no main player", 7, 1, false, 10, false, "-1", true},  // last: the player is deleted
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pMonster->SetHP(10);
        m_pMonster->ShowFreeUseBtn(false);
        if (m_pPlayer) {
            m_pPlayer->SetPosX(1);
        }
        // The counter gives each case its own script file, fb0.lua to fb4.lua.
        auto host = Run("fb" + std::to_string(i++) + ".lua", "r = waitfreebtn(" + std::to_string(c.id) + ")\n");
        ASSERT_EQ(1, host->IsYed());
        EXPECT_EQ(c.id == 7, m_pMonster->m_bShowFreeUseBtn);
        Frame(10);
        // The wait on object 99 is left out here, since it ends without any event and may already
        // have its result.
        if (c.id == 7) {
            EXPECT_EQ("<nil>", Text(*host, "r"));
        }
        if (m_pPlayer) {
            m_pPlayer->SetPosX(c.playerX);
        }
        m_pMonster->SetHP(c.hp);
        if (c.press) {
            // A press is matched by object ID. The wait for 7 must survive a press on 8, and
            // Frame(0) gives the loop a chance to end it wrongly without moving the clock.
            CToLuaScriptMgr::GetInstance()->ontouchfreeusebutten(8);  // another object: no effect
            Frame(0);
            EXPECT_EQ("<nil>", Text(*host, "r"));
            CToLuaScriptMgr::GetInstance()->ontouchfreeusebutten(7);
        }
        if (!c.player) {
            // Setting the main player to null deletes the old one, so the fixture's pointer is
            // cleared with it; TearDown and the checks above rely on that.
            m_pManager->SetMainPlayer(nullptr);
            m_pPlayer = nullptr;
        }
        Frame(0);
        EXPECT_EQ(c.result, Text(*host, "r"));
        EXPECT_EQ(c.shownAfter && c.id == 7, m_pMonster->m_bShowFreeUseBtn);
    }
}

// One skill object is the current skill of both the player and the monster, so a single
// EnableFinish(true) ends both waits. slowanimuntilskillend watches the main player,
// waitskilfinish the object named by type and ID.
TEST_F(ScriptWorldTest, SkillWaitsFollowTheCurrentSkillAndRestoreTheTimeRatio)
{
    CSkill skill;
    skill.EnableFinish(false);  // running
    m_pPlayer->m_pCurSkill = &skill;
    m_pMonster->m_pCurSkill = &skill;
    // The ratio is set to half speed by hand, so the later check for 1.0 shows that the end of the
    // wait put it back and not that it was never changed.
    vx::time::SetTimeRadio(0.5f);
    auto slow = Run("slow.lua", "r = slowanimuntilskillend()\n");
    auto monster = Run("mskill.lua", "r = waitskilfinish(2, 7)\n");
    Frame(10);
    Frame(10);
    EXPECT_EQ("<nil>", Text(*slow, "r"));
    EXPECT_EQ("<nil>", Text(*monster, "r"));
    skill.EnableFinish(true);
    Frame(10);
    Frame(10);
    EXPECT_EQ("0", Text(*slow, "r"));
    EXPECT_EQ("0", Text(*monster, "r"));
    EXPECT_FLOAT_EQ(1.0f, cc::CCDirector::sharedDirector()->getTimeRatio());

    // The non-blocking record restores the ratio too, also when the guides must close.
    for (bool bClose : {false, true}) {
        SCOPED_TRACE(bClose);
        skill.EnableFinish(false);
        vx::time::SetTimeRadio(0.5f);
        // Once added to the callback list the record belongs to the manager, which drops it when
        // it ends; the test must not delete it.
        auto* pRecord = new tagslowanimuntilskillend();
        LuaCallbackManage::GetInstance()->addtocallbacklist(pRecord);
        Frame(10);
        EXPECT_EQ(1u, LuaCallbackManage::GetInstance()->GetRecordCount());
        if (bClose) {
            // The skill is still running in this pass, so only the closing of the guides can end
            // the record. The ratio must come back to 1.0 on this path as well, or the game would
            // stay slowed.
            SetWaitingToEnterScene(true);
        } else {
            skill.EnableFinish(true);
        }
        Frame(10);
        EXPECT_EQ(0u, LuaCallbackManage::GetInstance()->GetRecordCount());
        EXPECT_FLOAT_EQ(1.0f, cc::CCDirector::sharedDirector()->getTimeRatio());
        // The flag outlives the pass and would end later records early if it stayed set.
        SetWaitingToEnterScene(false);
    }
    // The skill is a local of this test, so both objects must let go of it before it is destroyed.
    m_pPlayer->m_pCurSkill = nullptr;
    m_pMonster->m_pCurSkill = nullptr;
}

// Two waits in one script end for different reasons. The first ends when the line is fully shown
// and touched again, the second when the talk state is cleared. The script reaches the second only
// after the first has returned, so t stays nil until EndTalk.
TEST_F(ScriptWorldTest, TalkWaitsShowTheLineAndEndWhenItIsFullyShownAndTouched)
{
    CMainScenePage* pHud = m_pInterface->GetMainScenePage();
    ASSERT_NE(nullptr, pHud);
    auto host = Run("talk.lua", "r = waitplayerormonstertalkend(0, 55)\nt = waittalkfinish()\n");
    EXPECT_EQ(0, pHud->m_nTalkerID);
    EXPECT_EQ(55, pHud->m_nTalkTextID);
    EXPECT_EQ(1, m_pManager->getTalkState());
    EXPECT_FALSE(CToLuaScriptMgr::GetInstance()->ontouchscreen()) << "the first touch shows the whole text";
    Frame(10);
    EXPECT_EQ("<nil>", Text(*host, "r"));
    // The text is complete now, so this touch is accepted and returns true. The script itself goes
    // on only in the next frame.
    EXPECT_TRUE(CToLuaScriptMgr::GetInstance()->ontouchscreen());
    Frame(10);
    EXPECT_EQ("0", Text(*host, "r"));
    Frame(10);
    EXPECT_EQ("<nil>", Text(*host, "t")) << "the talk state is still set";
    m_pManager->EndTalk();
    Frame(10);
    EXPECT_EQ("0", Text(*host, "t"));

    // This variant takes the speaker and the line as strings instead of IDs, and sets talk state 2
    // where the ID variant set 1.
    auto npc = Run("npc.lua", "waitplayerormonstertalkendEx2('Elder', 'hello', 3)\n");
    EXPECT_EQ("Elder", pHud->m_strTalker);
    EXPECT_EQ("hello", pHud->m_strTalkText);
    EXPECT_EQ(2, m_pManager->getTalkState());
}

TEST_F(ScriptWorldTest, TouchGuideOnAPageControl)
{
    vx::ui::Dialog* pPage = new vx::ui::Dialog();
    // The script asks for 'scriptguide' and finds this page, whose template is
    // "scriptguidepage.xml".
    pPage->m_strTemplate = "scriptguidepage.xml";
    vx::ui::Control* pButton = vx::ui::Control::CreateControl("Button");
    ASSERT_NE(nullptr, pButton);
    pButton->m_nID = 5;
    // The second value is the right edge, not the top: 180 comes back as m_rcGuide.right below.
    const RECTF rc{100, 180, 40, 70};
    pButton->SetRect(&rc);
    pPage->AddControl(pButton);
    // The page must be registered before the script runs, because the call looks up the control at
    // once and ends the run if it finds none.
    vx::ui::Manager::GetInstance()->AddDialog(pPage);

    // Stop-player value 0 forces the guide, second-flag value 1 shows the panel;
    // time-out 0 means 864,000 seconds.
    auto host = Run("guide.lua", "r = waittouchguide('scriptguide', 5, 100, 0, 0, 1)\nafter = 1\n");
    ASSERT_EQ(1, host->IsYed());
    EXPECT_TRUE(m_pManager->GetGuideState());
    EXPECT_TRUE(m_pManager->GetIsQiangZhiGuide());
    EXPECT_TRUE(m_pManager->m_bGuidePanel);
    EXPECT_EQ(100, m_pManager->m_nGuideTextID);
    EXPECT_FLOAT_EQ(180.0f, m_pManager->m_rcGuide.right);
    EXPECT_TRUE(m_pManager->m_bGuideBeginInside) << "a button must be touched from inside";
    EXPECT_TRUE(m_pPlayer->IsInCannotMove());
    // The clock counts microseconds, so this moves it 863,999 seconds, one second short of the
    // 864,000-second time-out. The wait must still hold.
    m_clock.Advance(863999LL * 1000000);
    Frame(0);
    EXPECT_EQ("<nil>", Text(*host, "r"));
    // The touch ends the guide before its time-out. Besides resuming the script, that must clear
    // the guide state and let the player move again.
    CToLuaScriptMgr::GetInstance()->ontouchscreenguidecontrol();
    Frame(0);
    EXPECT_EQ("0", Text(*host, "r"));
    EXPECT_EQ(1, Number(*host, "after"));
    EXPECT_FALSE(m_pManager->GetGuideState());
    EXPECT_FALSE(m_pPlayer->IsInCannotMove());

    // A control the page does not have: the call ends the run at once.
    auto missing = Run("guide2.lua", "r = waittouchguide('scriptguide', 6, 100, 0, 0, 1)\nafter = 1\n");
    EXPECT_EQ(0, missing->IsYed());
    EXPECT_EQ("<nil>", Text(*missing, "after"));

    // The manager's list holds plain pointers, so the page is taken out of it before it is
    // destroyed and deleted. Otherwise later frames would use a dead dialog.
    vx::ui::Manager::DialogList& dialogs = vx::ui::Manager::GetInstance()->GetDialogList();
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), pPage), dialogs.end());
    pPage->Destroy();
    delete pPage;
}

TEST_F(ScriptWorldTest, NonBlockingRecordsOnTheMessageBoxAndTheScene)
{
    // The records call their callbacks in the host set as GLOBAL_SCRIPT_PAGE, not in a waiting
    // script. This host's global calls therefore collects which callback ran and with which
    // argument.
    CToLuaScript* pPage = new CToLuaScript(true);
    Put("page.lua", "calls = ''\nfunction yes(a) calls = calls .. 'yes:' .. a end\nfunction no(a) calls = calls .. 'no:' .. a end\n");
    pPage->ExecuteScriptFile("page.lua");
    m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, pPage);
    LuaCallbackManage* manage = LuaCallbackManage::GetInstance();
    CMsgBoxPage* pBox = m_pInterface->GetMsgBoxPage();
    ASSERT_NE(nullptr, pBox);

    // A null yes callback is refused and opens nothing. A null no callback gives a box with only
    // an OK button, while an empty string still counts as given and keeps the yes/no box.
    struct Case {
        const char* yes;
        const char* no;
        int button;  // 1 yes, 2 no, 0 closed without a button
        bool opened;
        E_MSGBOXTYPE kind;
        const char* calls;
    } cases[] = {
        {"yes", "no", 1, true, EMSG_YESNO, "yes:A"},
        {"yes", "no", 2, true, EMSG_YESNO, "no:B"},
        {"yes", nullptr, 1, true, EMSG_OK, "yes:A"},
        {"yes", "", 1, true, EMSG_YESNO, "yes:A"},  // "" is a given no callback
        {"", "no", 1, true, EMSG_YESNO, ""},         // a given empty yes callback calls nothing
        {"yes", "no", 0, true, EMSG_YESNO, ""},
        {nullptr, "no", 0, false, EMSG_OK, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.yes ? c.yes : "<null>") + "/" + (c.no ? c.no : "<null>"));
        ASSERT_EQ(0, pPage->ExecuteString("calls = ''"));
        // The deadline is 100 ms. In the case without a button the two short frames reach 20 ms,
        // so the record is still there; Frame(100) takes it to 120 ms and it ends without calling
        // anything.
        auto* pRecord = new tagwaitmsgboxback(100);
        // checkisright does more than check: it opens the box and returns 1, or returns 0 and
        // opens none. It has to come before the record is added to the list.
        const int opened = pRecord->checkisright("question", c.yes, "A", c.no, "B");
        EXPECT_EQ(c.opened ? 1 : 0, opened);
        if (!opened) {
            // A refused record was never added to the list, so it still belongs to the test.
            delete pRecord;
            continue;
        }
        EXPECT_EQ(c.kind, pBox->GetType());
        manage->addtocallbacklist(pRecord);
        Frame(10);
        if (c.button == 1) {
            manage->ontouchyes();
        } else if (c.button == 2) {
            manage->ontouchno();
        }
        Frame(10);
        if (c.button == 0) {
            EXPECT_EQ(1u, manage->GetRecordCount()) << "closed without a button: only the deadline ends it";
            Frame(100);
        }
        EXPECT_EQ(0u, manage->GetRecordCount());
        EXPECT_EQ(c.calls, Text(*pPage, "calls"));
    }

    // A free-use button record of a dead monster ends in the next frame.
    ASSERT_EQ(1, tagOnTouchFreeUseBtn(7).checkisright(7));
    auto* pButton = new tagOnTouchFreeUseBtn(7);
    // The callback and its argument are set before the record is added, so they are in place when
    // a frame ends it.
    pButton->setcallbackfunction("yes", "gone");
    manage->addtocallbacklist(pButton);
    EXPECT_TRUE(m_pMonster->m_bShowFreeUseBtn);
    // Nobody presses the button: death alone ends the record, and its callback still runs with the
    // argument "gone".
    m_pMonster->SetHP(0);
    ASSERT_EQ(0, pPage->ExecuteString("calls = ''"));
    const std::string log = Console([&] { Frame(10); });
    EXPECT_EQ(1, CountLines(log, "tagOnTouchFreeUseBtn::exec1(7)"));
    EXPECT_EQ("yes:gone", Text(*pPage, "calls"));
    EXPECT_EQ(0, tagOnTouchFreeUseBtn(99).checkisright(99));
}

TEST_F(ScriptWorldTest, TalkBoxShowsOptionsByValueGreatestFirst)
{
    // The keys name and content fill the box; the remaining ones become options. Values are
    // compared as numbers even when given as strings, so b = 10 comes before a = '2'. Compared as
    // text, "2" would come first. The sort is needed because Lua gives no fixed order for table
    // keys.
    auto host = Run("box.lua", "r = talkboxex({name = 12, content = 3001, a = '2', b = 10})\n");
    ASSERT_TRUE(g_talkBoxShown.bOpen);
    EXPECT_EQ(12, g_talkBoxShown.nNpcID);
    EXPECT_EQ(3001, g_talkBoxShown.nTextID);
    ASSERT_EQ(2u, g_talkBoxShown.vOptions.size());
    EXPECT_EQ("b", g_talkBoxShown.vOptions[0].first);
    EXPECT_EQ("a", g_talkBoxShown.vOptions[1].first);
    EXPECT_EQ(host->GetLuaState(), g_talkBoxShown.pLuaState);
}

TEST_F(ScriptWorldTest, RemoteCallRepliesAreBoundedAndReachTheirScript)
{
    auto host = Run("rc.lua", "a = rcall('svr', '')\nb = rcall('svr', 'x')\n");
    // Taking a UID uses one up. If the script's first rcall got 5, this call returns 6 and uid is
    // 5. The second rcall is made only once the first reply resumes the script, so it gets 7,
    // which is uid + 2.
    const int uid = scriptcall::TakeCallUID() - 1;
    const std::string whole(255, 'w');
    // 255 characters and their zero make 256 bytes, the longest reply that arrives whole. The
    // script is resumed inside the handler, so a can be read without a frame.
    auto rec = RemoteCall(uid, whole + '\0', 256);
    m_pManager->HandleReMoteCall(Cmd(rec), Len(rec));
    EXPECT_EQ(whole, Text(*host, "a"));
    // 300 characters without a zero, and a length field of 301: the script gets the first 255 and
    // the log notes the cut.
    auto longer = RemoteCall(uid + 2, std::string(300, 'v'), 301);
    const std::string log = Console([&] { m_pManager->HandleReMoteCall(Cmd(longer), Len(longer)); });
    EXPECT_EQ(std::string(255, 'v'), Text(*host, "b"));
    EXPECT_EQ(1, CountLines(log, "cut to 255 characters"));
    // One byte more than the greatest record size.
    std::vector<uint8_t> huge(scriptcall::MAX_RECORD + 1, 0);
    huge[0] = 1;
    huge[1] = 2;
    m_pManager->HandleReMoteCall(Cmd(huge), Len(huge));  // refused without harm
}

TEST_F(ScriptWorldTest, PlayerNotifyWaitsUntilThePlayerScriptLeavesItsWait)
{
    CToLuaScript script(false);
    // The file defines OnGift and then waits 100 ms, so the script is suspended when the notify
    // arrives. A target 1 notify must not run in the middle of that wait; it stays in the player's
    // command queue.
    Put("player.lua", "got = ''\nfunction OnGift(d) got = got .. d end\nwait(100)\n");
    script.ExecuteScriptFile("player.lua");
    m_pPlayer->SetLuaScript(&script);
    ASSERT_EQ(1, script.IsYed());
    auto rec = Notify(1, "OnGift", "{\"id\":3}");
    m_pManager->HandleParamNotify(Cmd(rec), Len(rec));
    EXPECT_EQ(1u, m_pPlayer->GetAutoCommandCount());
    // Only 50 of the 100 ms have passed, so the player's update has to leave the command in its
    // queue. The next frame brings the time to 110 ms.
    Frame(50);
    m_pPlayer->AI(nullptr, nullptr);  // the player's update runs its queue
    EXPECT_EQ("", Text(script, "got"));
    EXPECT_EQ(1u, m_pPlayer->GetAutoCommandCount());
    Frame(60);  // the wait ends in this frame's loop
    m_pPlayer->AI(nullptr, nullptr);  // and the queued notify is delivered in the next update
    EXPECT_EQ("{\"id\":3}", Text(script, "got"));
    EXPECT_EQ(0u, m_pPlayer->GetAutoCommandCount());

    // Target 2 runs at once; names that are not Lua functions of the script are refused.
    auto now = Notify(2, "OnGift", "+now");
    m_pManager->HandleParamNotify(Cmd(now), Len(now));
    EXPECT_EQ("{\"id\":3}+now", Text(script, "got"));
    // A name must belong to a Lua function of the script. Library functions such as print are
    // refused like missing ones, so the server cannot call them by name.
    for (const char* name : {"print", "rcall", "TNotify", "missing"}) {
        SCOPED_TRACE(name);
        auto bad = Notify(2, name, "x");
        const std::string log = Console([&] { m_pManager->HandleParamNotify(Cmd(bad), Len(bad)); });
        EXPECT_EQ(1, CountLines(log, "not a function of the script"));
        auto queued = Notify(1, name, "x");
        m_pManager->HandleParamNotify(Cmd(queued), Len(queued));
        // The name is checked when the message arrives, also for target 1, so a bad notify never
        // enters the queue.
        EXPECT_EQ(0u, m_pPlayer->GetAutoCommandCount());
    }
    // A client call runs the player script's function with the data.
    std::vector<uint8_t> call(scriptcall::MAX_RECORD, 0);
    call.resize(scriptcall::BuildRemoteCall(call.data(), "OnGift", 0, "+call"));
    // The builder makes a 1/2 record; changing the second byte makes it the 1/4 client call, which
    // shares its layout.
    call[1] = 4;
    m_pManager->HandleParamClientClall(Cmd(call), Len(call));
    EXPECT_EQ("{\"id\":3}+now+call", Text(script, "got"));
}

// The data text of a notify or a client call runs to its zero inside the
// message, whatever the length field says (servers send 0 there).
TEST_F(ScriptWorldTest, NotifyAndClientCallTextsIgnoreTheLengthField)
{
    CToLuaScript script(false);
    Put("player.lua", "got = ''\nfunction OnN(d) got = got .. '[' .. d .. ']' end\n");
    script.ExecuteScriptFile("player.lua");
    m_pPlayer->SetLuaScript(&script);
    auto notify = Notify(2, "OnN", "p");
    std::vector<uint8_t> call(scriptcall::MAX_RECORD, 0);
    call.resize(scriptcall::BuildRemoteCall(call.data(), "OnN", 0, "q"));
    call[1] = 4;
    struct {
        std::vector<uint8_t>* pRec;
        // Position of the length field's low byte, 138 in a notify and 42 in a client call.
        size_t nLengthAt;
        bool bCall;
    } cases[] = {{&notify, 138, false}, {&call, 42, true}};
    for (auto& c : cases) {
        // The text is one character and its zero. The three lengths are too small, one short of
        // the zero, and far past the end of the message; each must still deliver the one
        // character. Three lengths for two records give the six entries expected below.
        for (uint8_t length : {0, 1, 200}) {
            (*c.pRec)[c.nLengthAt] = length;
            if (c.bCall) {
                m_pManager->HandleParamClientClall(Cmd(*c.pRec), Len(*c.pRec));
            } else {
                m_pManager->HandleParamNotify(Cmd(*c.pRec), Len(*c.pRec));
            }
        }
    }
    EXPECT_EQ("[p][p][p][q][q][q]", Text(script, "got"));
    // A text without its zero ends with the message.
    notify.pop_back();
    m_pManager->HandleParamNotify(Cmd(notify), Len(notify));
    EXPECT_EQ("[p][p][p][q][q][q][p]", Text(script, "got"));
}

// A target 0 notify reaches the scene's script. BeginDaoShu is not defined there and still takes
// effect: the game manager starts the countdown in both scenes, but refills the player and starts
// the duel only in scene 1112.
TEST_F(ScriptWorldTest, SceneNotifiesAndTheCountDown)
{
    CToLuaScript script(false);
    Put("scene.lua", "function OnBoss(d) boss = d end\n");
    script.ExecuteScriptFile("scene.lua");
    m_pScene->SetLuaScript(&script);
    auto rec = Notify(0, "OnBoss", "42");
    m_pManager->HandleParamNotify(Cmd(rec), Len(rec));
    EXPECT_EQ("42", Text(script, "boss"));

    struct Case {
        int sceneID;
        bool refilled;
    } cases[] = {{1112, true}, {1001, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sceneID);
        m_pScene->SetID(static_cast<uint32_t>(c.sceneID));
        m_pPlayer->m_dwMaxHP = 500;
        m_pPlayer->SetHP(20);
        m_pPlayer->m_dwMaxMP = 80;
        m_pPlayer->SetMP(0);
        m_pPlayer->m_nMaxNq = 101;
        m_pPlayer->SetNq(0);
        CMainScenePage* pHud = m_pInterface->GetMainScenePage();
        // The HUD flags are set to the opposite of what the notify should leave where a change is
        // expected, so a handler that does nothing would fail the checks.
        pHud->m_bFightStarted = true;
        pHud->m_bFightStartPending = false;
        pHud->m_bDuelRunning = false;
        pHud->m_bDuelBarsShown = true;
        m_pManager->m_bShowReadyGo = false;
        auto go = Notify(0, "BeginDaoShu", "");
        m_pManager->HandleParamNotify(Cmd(go), Len(go));
        EXPECT_EQ(c.refilled ? 500u : 20u, m_pPlayer->GetHP());
        EXPECT_EQ(c.refilled ? 80u : 0u, m_pPlayer->GetMP());
        // Nq is filled to half its maximum, rounded down: 101 / 2 gives 50. HP and MP go to their
        // full maximum.
        EXPECT_EQ(c.refilled ? 50 : 0, m_pPlayer->GetNq());
        EXPECT_TRUE(m_pManager->m_bShowReadyGo);
        EXPECT_EQ(750, m_pManager->m_nReadyGoStep);
        // The countdown runs for 3000 ms from the current time. The test clock moves only when
        // told to, so the two times can be compared exactly.
        EXPECT_EQ(vx::time::GetCurTime() + 3000, m_pManager->m_dwReadyGoEnd);
        EXPECT_FALSE(pHud->m_bFightStarted);
        EXPECT_TRUE(pHud->m_bFightStartPending);
        EXPECT_EQ(c.refilled, pHud->m_bDuelRunning) << "the exercise duel runs on the HUD";
        EXPECT_EQ(!c.refilled, pHud->m_bDuelBarsShown);
        pHud->m_bDuelRunning = false;
    }
}

// An answer is accepted only while a call with its callback name is pending, and it uses that
// entry up. It runs in the public script in slot 0, even though another host made the call.
TEST_F(ScriptWorldTest, NonBlockingAnswersRunOnlyPendingCallbacksInThePublicScript)
{
    CToLuaScript* pPublic = new CToLuaScript(false);
    Put("pf.lua", "answers = ''\nfunction OnTime(d) answers = answers .. d end\n");
    pPublic->ExecuteScriptFile("pf.lua");
    m_pManager->SetGlobalScript(0, pPublic);
    // The call is sent over a real connection to a loopback peer.
    LoopbackPeer peer;
    vx::net::ClientConnect& conn = *m_pManager->GetClientConnect();
    conn.SetServerAddr("127.0.0.1", peer.port(), false);
    // The connection must stand before rcall_NoBlock is called, since the call is really sent.
    ASSERT_TRUE(conn.ConnectServerBlock());
    CToLuaScript page(true);
    ASSERT_EQ(0, page.ExecuteString("rcall_NoBlock('GetServerTime', '{}', 'OnTime')"));
    // Only OnTime is pending, so an answer for OnOther is logged and dropped.
    auto unknown = NoBlock("OnOther", "x");
    std::string log = Console([&] { m_pManager->HandleReMoteCallNoBlock(Cmd(unknown), Len(unknown)); });
    EXPECT_EQ(1, CountLines(log, "no such call pending"));
    auto ok = NoBlock("OnTime", "[1]");
    m_pManager->HandleReMoteCallNoBlock(Cmd(ok), Len(ok));
    EXPECT_EQ("[1]", Text(*pPublic, "answers"));
    m_pManager->HandleReMoteCallNoBlock(Cmd(ok), Len(ok));  // answered already
    EXPECT_EQ("[1]", Text(*pPublic, "answers"));
    m_pManager->SetGlobalScript(0, nullptr);
}

// Each row runs a piece of Lua against the bound game manager and compares its single result, or a
// part of its error message. The rows share one host and the fixture's real manager, so what they
// write stays: NewGuide_TaskID is still 12 after the loop.
TEST_F(ScriptWorldTest, GameManagerIsReachedButNeitherMadeNorDeletedByScripts)
{
    CToLuaScript host(true);
    struct Case {
        const char* code;
        // 3725 seconds are 1 hour, 2 minutes and 5 seconds, which gives 01:02:05 in the time row.
        const char* expect;  // "error: " + a part of the message
    } cases[] = {
        {"return tostring(GameManager:GetInstance() == GameManager:GetInstance())", "true"},
        {"return tolua.type(GameManager:GetInstance())", "GameManager"},
        {"return tostring(GameManager:GetInstance():GetGameState())", "3"},
        {"GameManager:GetInstance().NewGuide_TaskID = 12; return tostring(GameManager:GetInstance().NewGuide_TaskID)",
         "12"},
        {"GameManager:GetInstance():SetGuideState(true); return tostring(GameManager:GetInstance():GetGuideState())",
         "true"},
        {"return tostring(GameManager:GetInstance():OpenGuideNow(1, 2, 3, 4, 5))", "true"},
        {"return tostring(GameManager:GetInstance():OpenGuideNow('nosuchpage', 5, 6))", "false"},
        {"return tostring(GameManager:new())", "error: cannot be created"},
        {"return tostring(GameManager:new_local())", "error: cannot be created"},
        {"return tostring(GameManager())", "error: cannot be created"},
        {"GameManager:GetInstance():delete()", "error: cannot be deleted"},
        {"return GameManager.GetGameState(nil)", "error: invalid 'self' in function 'GetGameState'"},
        {"return GameManager:GetInstance().GetGameState(true)",
         "error: argument #1 is 'boolean'; 'GameManager' expected."},
        {"return GameManager:GetInstance():MsgBox('x')", "error: argument #3 is '[no object]'; 'number' expected."},
        // A std::string& parameter comes back as an extra result.
        {"return GameManager:GetInstance():ChangeUint2TimeStr(3725, 'left ')", "left 01:02:05"},
        {"return select('#', GameManager:GetInstance():ChangeUint2TimeStr(5, ''))", "1"},
        // A record returned by value is a copy the script owns.
        {"local t = GameManager:GetInstance():GetServiceTime(); return tolua.type(t)", "tm"},
        {"setStringForKey('scripttest.key', 'v1'); return getStringForKey('scripttest.key')", "v1"},
        {"return tostring(GetCurrentScene() == GameManager:GetInstance():GetCurrentScene())", "true"},
        {"return tolua.type(GetCurrentScene())", "CScene"},
        {"return tostring(IsActivityEnabled(3))", "false"},
    };
    lua_State* L = host.GetLuaState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::string got;
        // Loading and running both leave their message on top of the stack when they fail, so one
        // branch covers both. A success leaves exactly one value, and the single pop below
        // balances either case.
        if (luaL_loadstring(L, c.code) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            got = std::string("error: ") + lua_tostring(L, -1);
        } else {
            // lua_isstring accepts strings and numbers but not booleans or nil, which would turn
            // into an empty text. That is why the rows wrap such values in tostring.
            got = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        }
        lua_pop(L, 1);
        const std::string want = c.expect;
        if (want.rfind("error: ", 0) == 0) {
            // Lua may put the chunk name and line before a message, so an error row looks for its
            // text anywhere in the result. The 7 skips "error: ".
            EXPECT_NE(std::string::npos, got.find(want.substr(7))) << got;
        } else {
            EXPECT_EQ(want, got);
        }
    }
    // The refused new and delete calls must leave the same manager in place, and the value written
    // from Lua must be visible in C++.
    EXPECT_EQ(m_pManager, GameManager::GetInstance());
    EXPECT_EQ(12, m_pManager->NewGuide_TaskID);
    m_pManager->NewGuide_TaskID = -1;
    m_pManager->SetGuideState(false);
}

}  // namespace
