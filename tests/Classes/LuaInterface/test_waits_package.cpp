// The waits as scripts write them (defaults left out), the non-blocking call
// and the notify at their size limits, and the guide and text globals beside
// them: real Lua hosts of the full package, the pinned clock, commands read
// back from the plain connection's send buffer.

#include "ScriptTestSupport.h"

#include <string>
#include <vector>

#include "game/GameManager.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "LuaEval.h"
#include "LuaInterface/ScriptGuideGlue.h"
#include "LuaInterface/ScriptRemoteCall.h"
#include "SceneMsgSupport.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxUIManager.h"

namespace {

// Runs each test against a Lua page that holds a string, `calls`, and a function, `cb`, which
// appends its argument in brackets, so both the order and the arguments of callbacks can be read
// back as text such as `[first][second]`. Tests start waits through `Lua`, move time or trigger an
// event, then compare `Calls` and `Records`. The wait list, the manager and the interface are
// shared through singletons or fixture pointers, so a test has to end its waits and reset its
// flags before the next case relies on them.
class WaitsPackageTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        LoadSampleDataOnce();
        m_pInterface->HideAll();
        // `release()` gives up the smart pointer's ownership, and nothing in this fixture deletes
        // `m_page`. The same host is then registered as the manager's global page script, so the
        // test text and the `cb` lookups meet in one set of Lua globals.
        m_page = Run("CommonPage.lua",
                     "calls = ''\n"
                     "function cb(a) calls = calls .. '[' .. tostring(a) .. ']' end\n",
                     true)
                     .release();
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, m_page);
    }
    void TearDown() override
    {
        GameManager* gm = m_pManager;
        // Guide tests set these flags on the manager and also by hand, so they are put back one by
        // one here. This runs before the base teardown, while the fixture's pointers are still in
        // use.
        gm->NewGuide_EndGuideState();
        gm->NewGuide_TouchScreen = false;
        gm->m_bDisableInput = gm->m_bNewGuideBlockedInput = false;
        gm->m_bGuideState = false;
        m_pInterface->HideAll();
        ScriptTest::TearDown();
    }

    // An ASSERT in a helper returns only from the helper: a script error marks the test as failed,
    // but the test body goes on with its next line. The message shows at most 200 characters of
    // the script.
    void Lua(const std::string& text) { ASSERT_EQ(0, m_page->ExecuteString(text.c_str())) << text.substr(0, 200); }
    std::string Eval(const std::string& expr) { return EvalLua(m_page->GetLuaState(), expr); }
    std::string Calls() { return Text(*m_page, "calls"); }
    // Counts the waits still pending. Tests expect 1 right after a wait starts and 0 once it has
    // ended, whether or not a callback ran.
    static size_t Records() { return LuaCallbackManage::GetInstance()->GetRecordCount(); }
    // The waits' pass while the game waits to enter a scene (a frame would
    // leave that state first once the loading page is done).
    void PassWhileEnteringScene()
    {
        // The flag is up for this single direct pass only. It must be lowered again, or later
        // calls to `Frame` would run in the entering state and end waits that a test means to keep
        // pending.
        SetWaitingToEnterScene(true);
        LuaCallbackManage::GetInstance()->Loop();
        SetWaitingToEnterScene(false);
    }
    // Ends whatever is pending (the closing state) and leaves it.
    void EndAll()
    {
        // Ending a wait this way still calls its callback, as the leaving case of the forever wait
        // shows, so `calls` is emptied last. The connection is restored because a case may have
        // switched it off.
        PassWhileEnteringScene();
        SetConnected(true);
        Lua("calls = ''");
    }

    CToLuaScript* m_page = nullptr;
};

TEST_F(WaitsPackageTest, WaitsWrittenWithTheirDefaults)
{
    // One case below guides the touch to control 1004 of this page, so the page is shown and made
    // the active dialog first.
    CSimpleInfoPage* pInfo = m_pInterface->GetSimpleInfoPage();
    pInfo->ShowWindow(true);
    vx::ui::Manager::GetInstance()->ActiveDialog(pInfo);
    // `records` is the number of waits pending straight after the call. For example, `g_wait(100)`
    // leaves 1 while connected and 0 while disconnected, but 1 again while disconnected when its
    // last argument is false.
    struct Case {
        const char* call;
        bool connected;
        size_t records;
    } cases[] = {
        {"g_wait(100)", true, 1},
        {"g_wait(100)", false, 0},  // needs the connection unless told otherwise
        {"g_wait(100, 'cb', 'a', false)", false, 1},
        {"g_waittouch(100)", true, 1},
        {"g_settimeout(100)", true, 1},
        {"g_slowanimuntilskillend()", true, 1},
        {"g_waittalkfinish()", false, 0},
        {"g_waittalkfinish('cb', 'a', false)", false, 1},
        {"g_waittouchgodgirlguide('look')", true, 1},
        {"g_waittouchpicguide(0, 77, 100)", true, 1},
        {"g_waittouchguide('simpleinfopage', 1004, 1, 100, false)", true, 1},
        {"g_waittouchrectguide(10.7, 0, 100, 50, 1, -1, false)", true, 1},
        {"g_waitplayerormonstertalkendEx(0, 'hi', 0)", true, 1},
        {"g_talkbox('{\"A\": 2}')", true, 1},
        {"g_talkbox('{not json')", true, 0},
        {"g_talkbox('[1, 2]')", true, 1},  // JSON without options: an empty box
        {"g_talkbox('{\"name\": 1e300, \"content\": \"99999999999999999999\", \"A\": 2}')", true, 1},
        {"g_waitskillfinish(99, 2)", true, 0},  // no such object in the scene
        {"g_ontouchfreeusebtn(99)", true, 0},
        {"g_waitmsgboxtouchback('text')", true, 0},  // no yes callback
        {"g_waitmsgboxtouchback('text', -1, 'cb')", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The connection state has to be set before the call, since the count is read at once,
        // without a frame in between.
        SetConnected(c.connected);
        Lua(c.call);
        EXPECT_EQ(c.records, Records());
        EndAll();
        EXPECT_EQ(0u, Records());
    }
}

TEST_F(WaitsPackageTest, ForeverWaitEndsAfterFortyEightHoursOrOnLeavingTheScene)
{
    // 48 hours are 48 * 3600 * 1000 = 172800000 ms. The first frame stops 1 ms short of that, so
    // nothing is called yet, and the shared `Frame(1)` below reaches the limit. In the leaving
    // case the callback has already run, and the same `Frame(1)` shows that it doesn't run a
    // second time.
    struct Case {
        bool leave;
        int firstMs;
        const char* afterFirst;
    } cases[] = {
        {false, 172799999, ""},
        {true, 0, "[h]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leave);
        Lua("calls = ''; g_wait(-1, 'cb', 'h')");
        ASSERT_EQ(1u, Records());
        if (c.leave) {
            PassWhileEnteringScene();
        } else {
            Frame(c.firstMs);
        }
        EXPECT_EQ(c.afterFirst, Calls());
        Frame(1);
        EXPECT_EQ("[h]", Calls()) << "once";
        EXPECT_EQ(0u, Records());
    }
}

TEST_F(WaitsPackageTest, CallbackNamesAndArgumentsArriveAsGiven)
{
    // An empty or omitted argument reaches the callback as nil, not as an empty text. An empty or
    // unknown function name calls nothing, yet the wait still ends. The percent signs must arrive
    // untouched, which would fail if the argument were ever used as a format string.
    struct Case {
        const char* call;
        const char* calls;
    } cases[] = {
        {"g_wait(0)", ""},
        {"g_wait(0, '', 'unheard')", ""},
        {"g_wait(0, 'nosuchfunction', 'x')", ""},
        {"g_wait(0, 'cb')", "[nil]"},
        {"g_wait(0, 'cb', '')", "[nil]"},
        {"g_wait(0, 'cb', '100%s%d%%n')", "[100%s%d%%n]"},
        {"g_settimeout(0, 'cb', '%%')", "[%%]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Lua(std::string("calls = ''; ") + c.call);
        Frame(1);
        EXPECT_EQ(0u, Records());
        EXPECT_EQ(c.calls, Calls());
    }
}

TEST_F(WaitsPackageTest, TalkBoxShowsGreaterAnswersFirstAndAnswersTheChoice)
{
    // The options are A = 2 and B = 5, so B is listed first. The callback gets the chosen option's
    // number as JSON: B gives `{"ret":5}`. C isn't among the options and gives -1, the same as
    // closing the box. The argument written in the script is not handed on.
    struct Case {
        const char* choice;  // null: the box closes without a choice
        const char* calls;
    } cases[] = {
        {"A", "[{\"ret\":2}]"},
        {"B", "[{\"ret\":5}]"},
        {"C", "[{\"ret\":-1}]"},
        {nullptr, "[{\"ret\":-1}]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice ? c.choice : "<closed>");
        Lua("calls = ''; g_talkbox('{\"name\": 12, \"content\": \"3001\", \"A\": 2, \"B\": 5}', 'cb', 'never passed')");
        ASSERT_EQ(1u, Records());
        ASSERT_TRUE(g_talkBoxShown.bOpen);
        // The name was given as a number and the content as a text of digits; both have to arrive
        // as numbers.
        EXPECT_EQ(12, g_talkBoxShown.nNpcID);
        EXPECT_EQ(3001, g_talkBoxShown.nTextID);
        ASSERT_EQ(2u, g_talkBoxShown.vOptions.size());
        EXPECT_EQ("B", g_talkBoxShown.vOptions[0].first);
        EXPECT_EQ("A", g_talkBoxShown.vOptions[1].first);
        Frame(10);
        EXPECT_EQ("", Calls());
        if (c.choice) {
            LuaCallbackManage::GetInstance()->OnTalkBoxSelect(c.choice);
        } else {
            // Dropping the connection is what closes the box without a choice. It is restored only
            // after the frame, because that frame has to see it missing.
            SetConnected(false);
        }
        Frame(0);
        SetConnected(true);
        EXPECT_EQ(c.calls, Calls());
        EXPECT_EQ(0u, Records());
    }
}

TEST_F(WaitsPackageTest, OneButtonBoxCallsItsYesCallbackWithoutAnArgument)
{
    CMsgBoxPage* pBox = m_pInterface->GetMsgBoxPage();
    ASSERT_NE(nullptr, pBox);
    // The third argument is the yes callback. No argument for it follows, so `cb` must receive
    // nil.
    Lua("g_waitmsgboxtouchback('text', -1, 'cb')");
    ASSERT_EQ(1u, Records());
    EXPECT_TRUE(pBox->IsVisible());
    EXPECT_EQ(EMSG_OK, pBox->GetType());
    // Passing time alone must not end the wait; only the press does.
    Frame(10);
    EXPECT_EQ("", Calls());
    LuaCallbackManage::GetInstance()->ontouchyes();
    Frame(0);
    EXPECT_EQ("[nil]", Calls());
    EXPECT_EQ(0u, Records());
}

TEST_F(WaitsPackageTest, AWaitAddedByACallbackJoinsTheSamePassAndOnePressEndsEveryBoxWait)
{
    // The outer callback starts a new wait of 0 ms while the pass over the waits is running. One
    // `Frame(1)` must finish both, giving `<outer>[inner]`, so the pass has to cope with its list
    // growing under it.
    Lua("function again(a) calls = calls .. '<' .. a .. '>'; g_wait(0, 'cb', 'inner') end");
    Lua("g_wait(0, 'again', 'outer')");
    Frame(1);
    EXPECT_EQ("<outer>[inner]", Calls());
    EXPECT_EQ(0u, Records());

    Lua("calls = ''");
    Lua("g_waitmsgboxtouchback('one', -1, 'cb', 'first')");
    // This box also has a no callback. A yes press must leave it uncalled, so `[no]` may not
    // appear in the result.
    Lua("g_waitmsgboxtouchback('two', -1, 'cb', 'second', 'cb', 'no')");
    ASSERT_EQ(2u, Records());
    LuaCallbackManage::GetInstance()->ontouchyes();
    Frame(0);
    EXPECT_EQ("[first][second]", Calls());
    EXPECT_EQ(0u, Records());
}

// ---- Script commands at their limits ----

class ScriptSendTest : public WaitsPackageTest {
protected:
    void SetUp() override
    {
        WaitsPackageTest::SetUp();
        ConnectPlain();
        // Setting the size to zero discards whatever connecting has queued, so a test counts only
        // its own commands.
        vx::net::g_curSendSize = 0;
    }
    void TearDown() override
    {
        // The non-blocking calls can name a callback, and no reply arrives in these tests, so
        // whatever is still registered is dropped before the page fixture is torn down.
        scriptcall::ClearPendingCallbacks();
        WaitsPackageTest::TearDown();
    }
};

TEST_F(ScriptSendTest, DataBeyondTheRecordIsRefusedWithAConsoleLine)
{
    // A record holds 60000 bytes, including the fixed part and a closing NUL. The notify needs
    // 60000 - 59857 = 143 bytes besides its data, the non-blocking call 60000 - 59925 = 75. One
    // more data byte makes either too long, and then nothing may be queued.
    struct Case {
        const char* call;  // %u: the data size
        unsigned size;
        uint8_t byParam;
        bool sent;
    } cases[] = {
        {"r = SendNotifyToServer('notify_fit', string.rep('d', %u), 1)", 59857, 3, true},
        {"r = SendNotifyToServer('notify_over', string.rep('d', %u), 1)", 59858, 3, false},
        {"rcall_NoBlock('s_fit', string.rep('d', %u), 'cb')", 59925, 251, true},
        {"rcall_NoBlock('s_over', string.rep('d', %u))", 59926, 251, false},
    };
    for (const Case& c : cases) {
        char call[128];
        std::snprintf(call, sizeof(call), c.call, c.size);
        SCOPED_TRACE(call);
        vx::net::g_curSendSize = 0;
        // Clears the result of the previous case, so that a "true" read later comes from this
        // call.
        Lua("r = nil");
        const std::string log = Console([&] { Lua(call); });
        const std::vector<std::string> sent = QueuedOf(c.byParam);
        // Counts commands of every kind, so a refused call can't pass by queueing something else.
        EXPECT_EQ(c.sent ? 1u : 0u, QueuedCommands().size());
        if (c.sent) {
            ASSERT_EQ(1u, sent.size());
            EXPECT_EQ(60000u, sent[0].size()) << "a full record";
            // The last data byte sits just before the closing NUL, which shows the data wasn't
            // shortened to fit.
            EXPECT_EQ('d', sent[0][sent[0].size() - 2]);
            EXPECT_EQ('\0', sent[0].back());
            EXPECT_EQ(std::string::npos, log.find("refused"));
        } else {
            EXPECT_NE(std::string::npos, log.find("refused")) << log;
        }
        // The notify returns true even when it was refused, so a script can't tell from the
        // result; only the console line shows it.
        if (c.byParam == 3) {
            EXPECT_EQ("true", Eval("r")) << "always true";
        }
    }
}

TEST_F(ScriptSendTest, NamesAreCutOnACharacterBoundary)
{
    const std::string e = "\xC3\xA9";  // two bytes
    // `at` and `field` are the name's offset and size within the record, and one byte of the field
    // is kept for the NUL. With 126 letters and the two-byte character, 128 bytes don't fit into
    // 127, and cutting at 127 would split the character, so 126 remain. With 125 letters the total
    // is exactly 127 and the character stays. The 32-byte fields work alike with a limit of 31: 29
    // + 2 fits, and the `x` after it is dropped.
    struct Case {
        std::string call;
        uint8_t byParam;
        size_t at;
        size_t field;
        std::string name;
    } cases[] = {
        {"SendNotifyToServer('" + std::string(126, 'f') + e + "', '', 1)", 3, 10, 128, std::string(126, 'f')},
        {"SendNotifyToServer('" + std::string(125, 'f') + e + "', '', 1)", 3, 10, 128, std::string(125, 'f') + e},
        {"rcall_NoBlock('" + std::string(30, 'f') + e + "', '')", 251, 6, 32, std::string(30, 'f')},
        {"rcall_NoBlock('s', '', '" + std::string(29, 'c') + e + "x')", 251, 38, 32, std::string(29, 'c') + e},
        {"rcall_NoBlock('s', '', '" + std::string(30, 'c') + e + "')", 251, 38, 32, std::string(30, 'c')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call.substr(0, 40));
        vx::net::g_curSendSize = 0;
        Lua(c.call);
        const std::vector<std::string> sent = QueuedOf(c.byParam);
        ASSERT_EQ(1u, sent.size());
        const std::string field = sent[0].substr(c.at, c.field);
        EXPECT_EQ(c.name, std::string(field.c_str()));
        // The rest of the field must be zeros, so neither half a character nor leftover buffer
        // content is sent.
        EXPECT_EQ(std::string(c.field - c.name.size(), '\0'), field.substr(c.name.size()));
    }
}

// ---- Guides and texts ----

TEST_F(WaitsPackageTest, TouchRectangleFormsByArgumentKinds)
{
    m_pInterface->GetSimpleInfoPage()->ShowWindow(true);
    RECTF bag{0, 0, 0, 0};
    // The expected rectangle is read from the control itself, so the test doesn't depend on the
    // page's layout.
    m_pInterface->GetSimpleInfoPage()->GetControl(1004)->GetRect(&bag);
    // The forms without a rectangle must leave the preset 1, 2, 3, 4 alone. In Lua, `RECTF` takes
    // the right edge third, while the C++ initializer has it second, so `RECTF(10, 20, 30, 40)` is
    // expected as `{10, 30, 20, 40}`.
    struct Case {
        const char* call;
        bool anyTouch;
        const char* function;
        const char* argument;
        RECTF rect;
    } cases[] = {
        {"NewGuide_SetTouchRect(5, 's')", true, "5", "s", RECTF{1, 2, 3, 4}},  // a number passes as a text
        {"NewGuide_SetTouchRect()", true, "", "", RECTF{1, 2, 3, 4}},
        {"NewGuide_SetTouchRect('simpleinfopage', 1004, 'f', 'a')", false, "f", "a", bag},
        {"NewGuide_SetTouchRect(RECTF(10, 20, 30, 40), 'f')", false, "f", "", RECTF{10, 30, 20, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        m_pManager->NewGuide_IndicateRect = RECTF{1, 2, 3, 4};
        // Starts from the opposite of the expected value, so the call itself has to change the
        // flag.
        m_pManager->NewGuide_TouchScreen = !c.anyTouch;
        Lua(c.call);
        EXPECT_EQ(c.anyTouch, m_pManager->NewGuide_TouchScreen);
        EXPECT_EQ(c.function, m_pManager->NewGuide_RcallFunction);
        EXPECT_EQ(c.argument, m_pManager->NewGuide_RcallParam);
        EXPECT_FLOAT_EQ(c.rect.left, m_pManager->NewGuide_IndicateRect.left);
        EXPECT_FLOAT_EQ(c.rect.right, m_pManager->NewGuide_IndicateRect.right);
        EXPECT_FLOAT_EQ(c.rect.top, m_pManager->NewGuide_IndicateRect.top);
        EXPECT_FLOAT_EQ(c.rect.bottom, m_pManager->NewGuide_IndicateRect.bottom);
    }
    // Two texts after the number: the activity icon's form (no such icon here: an empty rectangle).
    Lua("NewGuide_SetTouchRect(5, 'a', 'b')");
    EXPECT_FALSE(m_pManager->NewGuide_TouchScreen);
    EXPECT_EQ("a", m_pManager->NewGuide_RcallFunction);
    EXPECT_EQ("b", m_pManager->NewGuide_RcallParam);
}

TEST_F(WaitsPackageTest, GuideStepWithDefaultsCountsAnyTouchAndBlocksInput)
{
    // An all-zero rectangle means that no area is given: any touch counts and input is disabled.
    Lua("NewGuide_Begin(false, RECTF(0, 0, 0, 0))");
    EXPECT_TRUE(m_pManager->NewGuide_TouchScreen);
    EXPECT_TRUE(m_pManager->m_bDisableInput);
    EXPECT_FALSE(m_pManager->m_bShowArrow);
    EXPECT_TRUE(m_pManager->NewGuide_GuideFlag);
    // The first step is ended and the input flag cleared by hand, so the checks after the second
    // call don't see what the first one left.
    m_pManager->NewGuide_EndGuideState();
    m_pManager->m_bDisableInput = false;
    Lua("NewGuide_Begin(false, RECTF(10, 20, 110, 70), -1, -1, 'f')");
    EXPECT_FALSE(m_pManager->NewGuide_TouchScreen);
    EXPECT_FALSE(m_pManager->m_bDisableInput);
    EXPECT_EQ("f", m_pManager->NewGuide_RcallFunction);
    EXPECT_FLOAT_EQ(110, m_pManager->NewGuide_IndicateRect.right);
}

TEST_F(WaitsPackageTest, ClearAllSceneGuideTurnsEveryGuideOff)
{
    // Only five numbers are passed; the image sets, icon and scale checked next are the values
    // used when the rest is left out.
    Lua("OpenTouchMoveGuide(0, 0, 100, 0, 1)");
    EXPECT_EQ(0, m_pManager->m_finger.nMarkImageSet);
    EXPECT_EQ(14u, m_pManager->m_finger.nFingerImageSet);
    EXPECT_EQ(13u, m_pManager->m_finger.nFingerIcon);
    EXPECT_FLOAT_EQ(1.6f, m_pManager->m_finger.fScale);
    // The other guides are switched on by hand, so that the clearing call has something to turn
    // off in each of them.
    m_pManager->m_bShowArrow = true;
    m_pManager->m_strArrowText = "here";
    m_pManager->m_bDisableInput = true;
    m_pManager->SetGuideState(true);
    ASSERT_TRUE(m_pManager->m_bTouchMoveGuide);
    Lua("ClearAllSceneGuide()");
    EXPECT_FALSE(m_pManager->m_bTouchMoveGuide);
    EXPECT_FALSE(m_pManager->m_bShowArrow);
    EXPECT_EQ("", m_pManager->m_strArrowText);
    EXPECT_FALSE(m_pManager->m_bDisableInput);
    EXPECT_FALSE(m_pManager->GetGuideState());
}

TEST_F(WaitsPackageTest, TextsByIdAndTimeTexts)
{
    SetString(194000, "a sample %s text");
    // The `%s` in the stored text must come back unfilled, and an unknown id gives an empty text.
    // 36000 s are exactly 10 hours, and the second argument doesn't show in the result. 3700 s are
    // 1 h 1 min 40 s; with false as the third argument the hour is left out, giving `01:40`. The
    // last two cases differ only in their final number, which alone decides the answer.
    struct Case {
        const char* expr;
        const char* value;
    } cases[] = {
        {"GetStringByID(194000)", "a sample %s text"},
        {"GetStringByID(-5)", ""},
        {"SetTimetoStr(59, '')", "00:00:59"},
        {"SetTimetoStr(36000, 'replaced')", "10:00:00"},
        {"SetTimetoStr(3700, '', false)", "01:40"},
        // The mentor names are GBK bytes.
        {"IsSameTaskNpc('N_\xBE\xAB\xC1\xE9\xB5\xBC\xCA\xA6', '\xB5\xBC\xCA\xA6', 4)", "true"},
        {"IsSameTaskNpc('N_\xBE\xAB\xC1\xE9\xB5\xBC\xCA\xA6', '\xB5\xBC\xCA\xA6', 7)", "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        EXPECT_EQ(c.value, Eval(c.expr));
    }
}

}  // namespace
