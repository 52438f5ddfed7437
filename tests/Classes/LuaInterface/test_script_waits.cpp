// The waiting globals and their waits, and the non-blocking wait records, with
// real Lua hosts and the manual clock.

#include "ScriptTestSupport.h"

#include <cstring>

#include "game/GameServices.h"
#include "LuaInterface/ScriptRemoteCall.h"
#include "vxTime.h"

namespace {

class ScriptWaitTest : public ScriptTest {};

// Each call stands between two assignments in a script of its own, so `before` set and `after`
// still nil show that the run stopped at the call itself. A quiet end means status 0, nothing on
// the console, no yielded script and no wait left in the manager.
TEST_F(ScriptWaitTest, UnderTheCloseGuideConditionEveryWaitingGlobalEndsTheRunQuietly)
{
    const char* calls[] = {
        "talkboxex({a = '1'})",
        "waittouch()",
        "waitskilfinish(2, 1)",
        "wait(10)",
        "settimeout(10, 'f')",
        "waitfreebtn(1)",
        "waittouchguide('page', 5, 100, 0, 0, 1)",
        "waittouchhuodongguide(1, 100, 0, 0, 1)",
        "waittouchactivitypageguide(1, 100, 0, 0, 1)",
        "waittouchrectguide(1, 2, 3, 4, 100, 0, 0, 1)",
        "waitpicguide(1, 2)",
        "waitfunctionguidepage(1, 2)",
        "slowanimuntilskillend()",
        "waittalkfinish()",
        "waitplayerormonstertalkend(0, 55)",
        "waitplayerormonstertalkendEx(0, 'hi')",
        "waitplayerormonstertalkendEx2('', 'hi')",
        "waitouchgodgirlguide('text', 0)",
    };
    // The condition is switched on before the first host runs, so each call meets it at its start,
    // not halfway through a wait.
    SetWaitingToEnterScene(true);
    int i = 0;
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        // Every case gets its own file, q0.lua, q1.lua and so on, and a new host, so `before` and
        // `after` can only come from the call under test.
        const std::string name = "q" + std::to_string(i++) + ".lua";
        Put(name, std::string("before = 1\n") + call + "\nafter = 1\n");
        auto host = std::make_unique<CToLuaScript>(true);
        // -9 stands apart from the expected 0, so a status that was never written fails the check.
        int status = -9;
        const std::string log = Console([&] { status = host->ExecuteScriptFile(name.c_str()); });
        EXPECT_EQ(0, status);
        EXPECT_EQ("", log);
        EXPECT_EQ(1, Number(*host, "before"));
        EXPECT_EQ("<nil>", Text(*host, "after"));
        EXPECT_EQ(0, host->IsYed());
        EXPECT_EQ(0u, CToLuaScriptMgr::GetInstance()->GetWaitCount());
        // The host stays usable.
        EXPECT_EQ(0, host->ExecuteString("later = 2"));
        EXPECT_EQ(2, Number(*host, "later"));
    }
}

// Here the close-guide condition is off. The unknown page name alone ends the run, again with
// status 0 and no wait registered.
TEST_F(ScriptWaitTest, AGuideThatCannotOpenEndsTheRunAtOnce)
{
    int status = -9;
    auto host = Run("g.lua", "waittouchguide('nopage', 5, 100, 0, 0, 1)\nafter = 1\n", true, &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ("<nil>", Text(*host, "after"));
    EXPECT_EQ(0u, CToLuaScriptMgr::GetInstance()->GetWaitCount());
}

TEST_F(ScriptWaitTest, GuideWaitsResumeWithZeroOnAGuidedTouchAndMinusOneOnTimeOut)
{
    // `result` is the text of the script's `r` after the last frame; "<nil>" means that the script
    // is still waiting.
    struct Case {
        const char* call;
        bool touch;
        int64_t advanceSeconds;
        const char* result;
    } cases[] = {
        {"waittouchrectguide(0, 100, 0, 50, 7, 0, 0, 1)", true, 0, "0"},  // forced: a touch completes it
        {"waittouchrectguide(0, 100, 0, 50, 7, 5, 0, 1)", false, 6, "-1"},
        {"waittouchrectguide(0, 100, 0, 50, 7, 0, 0, 1)", false, 863000, "<nil>"},  // 864,000 s by default
        {"waitouchgodgirlguide('look', 5)", false, 6, "-1"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        auto host = Run("guide" + std::to_string(i++) + ".lua", std::string("r = ") + c.call + "\n", true);
        ASSERT_EQ(1, host->IsYed());
        // The flag is read off the call's own text: the three rectangle guides end in ", 0, 1)"
        // and run forced, while the god girl guide ends in ", 5)" and does not.
        m_pManager->m_bForceGuide = std::strstr(c.call, ", 0, 1)") != nullptr;
        Frame(5000);
        EXPECT_EQ("<nil>", Text(*host, "r"));
        if (c.touch) {
            CToLuaScriptMgr::GetInstance()->ontouchscreenguidecontrol();
        }
        // The clock counts microseconds. `advanceSeconds` is 64 bits wide because 863000 * 1000000
        // is 863,000,000,000, far beyond a 32-bit int.
        m_clock.Advance(c.advanceSeconds * 1000000);
        // A frame of no length lets the manager act on the touch or the new time without moving
        // the clock any further.
        Frame(0);
        EXPECT_EQ(c.result, Text(*host, "r"));
        // The third case is still yielded here. Its host goes before the next case starts, so the
        // frames of that case find no script of this one.
        host.reset();
    }
}

// The limit is exclusive: touches are refused at 0 ms and at 500 + 500 = 1000 ms, and the one at
// 1010 ms is taken.
TEST_F(ScriptWaitTest, PictureGuideTakesNoTouchWithinItsFirstSecond)
{
    auto host = Run("pic.lua", "r = waitpicguide(3, 4)\n", true);
    EXPECT_FALSE(CToLuaScriptMgr::GetInstance()->ontouchscreen());
    Frame(500);
    Frame(500);
    EXPECT_FALSE(CToLuaScriptMgr::GetInstance()->ontouchscreen());
    // A frame after the refused touch shows that it was dropped, not stored for later: `r` stays
    // nil.
    Frame(0);
    EXPECT_EQ("<nil>", Text(*host, "r"));
    Frame(10);
    EXPECT_TRUE(CToLuaScriptMgr::GetInstance()->ontouchscreen());
    Frame(0);
    EXPECT_EQ("0", Text(*host, "r"));
}

// `select('#', ...)` counts the values the call returns, so 0 means none at all; a returned nil
// would count as 1.
TEST_F(ScriptWaitTest, TouchWaitTakesTheTouchAndResumesWithoutAValue)
{
    auto host = Run("t.lua", "n = select('#', waittouch())\n", true);
    Frame(100);
    EXPECT_EQ("<nil>", Text(*host, "n"));
    // The touch is only accepted here. The script goes on in the next frame, which is why `n` is
    // read after Frame(0).
    EXPECT_TRUE(CToLuaScriptMgr::GetInstance()->ontouchscreen());
    Frame(0);
    EXPECT_EQ(0, Number(*host, "n"));
}

// `fired` counts the calls, so a function run twice would give 2. At exactly 100 ms nothing has
// happened; at 101 ms the function runs and the caller resumes in the same frame.
TEST_F(ScriptWaitTest, SetTimeOutRunsItsFunctionThenResumesItsCallerWithZero)
{
    auto host = Run("st.lua", "function later() fired = (fired or 0) + 1 end\nr = settimeout(100, 'later')\nafter = 1\n",
                    true);
    Frame(100);
    EXPECT_EQ("<nil>", Text(*host, "fired"));
    Frame(1);
    EXPECT_EQ(1, Number(*host, "fired"));
    EXPECT_EQ(0, Number(*host, "r"));
    EXPECT_EQ(1, Number(*host, "after"));
    EXPECT_EQ(0, host->IsYed());
}

// A number (b = 10) and a string (a = '2') both serve as option values. A key that is no option,
// such as "zz", resumes the script with the table {error=1}.
TEST_F(ScriptWaitTest, TalkBoxOrdersOptionsAndAnswersWithTheChosenValue)
{
    struct Case {
        const char* key;
        const char* result;
    } cases[] = {
        {"b", "10"},
        {"a", "2"},
        {"zz", "{error=1}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto host = Run(std::string("tb") + c.key + ".lua",
                        "r = talkboxex({name = 12, content = 3001, a = '2', b = 10})\n", true);
        ASSERT_EQ(1, host->IsYed());
        Frame(10);
        EXPECT_EQ("<nil>", Text(*host, "r"));
        CToLuaScriptMgr::GetInstance()->ontalboxselected(c.key);
        Frame(0);
        EXPECT_EQ(c.result, Text(*host, "r"));
    }
    auto host = Run("tbclose.lua", "r = talkboxex({a = '1'})\n", true);
    // The condition comes on while the box is already open. The script is then resumed with the
    // error table, whereas a box called for under the condition ends the run instead.
    SetWaitingToEnterScene(true);
    Frame(0);
    EXPECT_EQ("{error=1}", Text(*host, "r"));
}

// Neither notify waits: both return zero values, and the script reaches its last line within the
// first run.
TEST_F(ScriptWaitTest, NotifiesReturnNothingAndTheScriptGoesOn)
{
    auto host = Run("n.lua", "n = select('#', scenenotify('f', 'd'))\nm = select('#', playernotify('f', 'd'))\nafter = 1\n",
                    true);
    EXPECT_EQ(0, Number(*host, "n"));
    EXPECT_EQ(0, Number(*host, "m"));
    EXPECT_EQ(1, Number(*host, "after"));
    EXPECT_EQ(0, host->IsYed());
}

// The three calls run one after another, each starting once the one before it has its reply, so
// the uids follow in order.
TEST_F(ScriptWaitTest, RemoteCallResumesWithTheReplyOfItsUidOrAfterItsTimeOut)
{
    auto host = Run("rc.lua", "r1 = rcall('svr', '{}')\nr2 = rcall('svr', 'again')\nr3 = rcall('svr', 'x')\n", true);
    ASSERT_EQ(1, host->IsYed());
    const int uid = scriptcall::TakeCallUID() - 1;  // the uid the script's call took
    CToLuaScriptMgr* mgr = CToLuaScriptMgr::GetInstance();
    // A reply with a uid that no script waits for leaves the call pending.
    mgr->onremoatecallreturn(uid + 7, "{\"ret\":5}");
    EXPECT_EQ("<nil>", Text(*host, "r1"));
    // A matching reply resumes the script inside this call, without a frame, so the second remote
    // call is already under way when it returns.
    mgr->onremoatecallreturn(uid, "{\"ret\":5}");
    EXPECT_EQ("{\"ret\":5}", Text(*host, "r1"));
    mgr->onremoatecallreturn(uid, "late");  // answered already: dropped
    // If the first call took 10000, the test's own TakeCallUID took 10001 and the second call got
    // 10002.
    const int uid2 = uid + 2;               // one uid was taken by this test
    // An empty reply reaches the script as the same {"ret":-1} that a time-out gives.
    mgr->onremoatecallreturn(uid2, "");
    EXPECT_EQ("{\"ret\":-1}", Text(*host, "r2"));
    // After exactly 1500 s the call is still waiting; one second more ends it.
    m_clock.Advance(1500LL * 1000000);
    Frame(0);
    EXPECT_EQ("<nil>", Text(*host, "r3"));
    m_clock.Advance(1000000);
    Frame(0);
    EXPECT_EQ("{\"ret\":-1}", Text(*host, "r3"));
    EXPECT_EQ(0, host->IsYed());
}

TEST_F(ScriptWaitTest, RemoteCallRecordLayout)
{
    static uint8_t buf[scriptcall::MAX_RECORD];
    std::string longName(40, 'n');
    // 47 bytes are a head of 46 and the closing zero of the empty text. The name field at 6 ends
    // before the uid at 38, so 32 bytes hold 31 characters and a zero. The uid 10000 is 0x2710,
    // stored low byte first as 0x10, 0x27. The length at 42 counts the zero.
    size_t n = scriptcall::BuildRemoteCall(buf, longName.c_str(), 10000, "");
    EXPECT_EQ(47u, n);
    EXPECT_EQ(1, buf[0]);
    EXPECT_EQ(2, buf[1]);
    EXPECT_EQ(std::string(31, 'n'), std::string(reinterpret_cast<char*>(buf + 6)));
    EXPECT_EQ(0x10, buf[38]);
    EXPECT_EQ(0x27, buf[39]);
    EXPECT_EQ(1, buf[42]);
    // A notify has room for the full 40-character name at 10. Its length at 138 is 4, "abc" and
    // the zero, and 142 + 4 gives 146.
    n = scriptcall::BuildNotify(buf, 1, longName.c_str(), "abc");
    EXPECT_EQ(146u, n);
    EXPECT_EQ(1, buf[6]);
    EXPECT_EQ(longName, std::string(reinterpret_cast<char*>(buf + 10)));
    EXPECT_EQ(4, buf[138]);
    n = scriptcall::BuildNoBlock(buf, "f", "cb", "xy");
    EXPECT_EQ(77u, n);
    EXPECT_EQ(251, buf[1]);
    EXPECT_STREQ("cb", reinterpret_cast<char*>(buf + 38));
    // The text alone is as long as a whole record, so with the head it cannot fit and the builder
    // returns 0.
    std::string big(scriptcall::MAX_RECORD, 'x');
    EXPECT_EQ(0u, scriptcall::BuildRemoteCall(buf, "f", 1, big.c_str()));
}

TEST_F(ScriptWaitTest, ReceivedRecordsAreBoundedByLengthFieldBytesAndLimit)
{
    std::vector<uint8_t> rec(scriptcall::REMOTECALL_HEAD + 300, 'z');
    // The low bytes 0x11, 0x27 make the uid 0x2711, which is 10001.
    rec[38] = 0x11;
    rec[39] = 0x27;
    rec[40] = rec[41] = 0;
    auto setLen = [&](uint32_t v) {
        memcpy(&rec[42], &v, 4);
    };
    struct Case {
        uint32_t lenField;
        size_t received;
        size_t expect;
        bool cut;
    } cases[] = {
        {256, 46 + 300, 255, true},  // 255 characters and the zero: whole, with its zero cut off
        {10, 46 + 300, 10, false},
        {100000, 46 + 20, 20, false},
        {0, 46, 0, false},
    };
    // The text's size is the smallest of the length field, the bytes received after the 46-byte
    // head, and 255. For a field of 100000 with 20 bytes behind the head that is 20.
    for (const Case& c : cases) {
        setLen(c.lenField);
        scriptcall::RemoteCallReply r;
        ASSERT_TRUE(scriptcall::ReadRemoteCallReply(rec.data(), c.received, r));
        EXPECT_EQ(10001, r.nUID);
        EXPECT_EQ(c.expect, r.strData.size());
    }
    scriptcall::RemoteCallReply r;
    // One byte short of the head is refused, while the bare head of 46 bytes above is a valid
    // empty reply.
    EXPECT_FALSE(scriptcall::ReadRemoteCallReply(rec.data(), 45, r));
    std::vector<uint8_t> huge(scriptcall::MAX_RECORD + 1, 0);
    EXPECT_FALSE(scriptcall::ReadRemoteCallReply(huge.data(), huge.size(), r));
}

// ---- non-blocking waits ----

class CallbackTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_page = Run("CommonPage.lua",
                     "calls = ''\n"
                     "function cb(a) calls = calls .. '[' .. tostring(a) .. ']' end\n"
                     "function cb2() calls = calls .. '<none>' end\n",
                     true)
                     .release();
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, m_page);  // the game manager owns it
    }
    // The callback is set before the record enters the list, so no frame can meet a record without
    // one. Callers pass a record made with new and do not delete it.
    template <class T>
    T* Add(T* p, const char* fn = "cb", const char* arg = "")
    {
        p->setcallbackfunction(fn, arg);
        LuaCallbackManage::GetInstance()->addtocallbacklist(p);
        return p;
    }
    std::string Calls() { return Text(*m_page, "calls"); }
    CToLuaScript* m_page = nullptr;
};

TEST_F(CallbackTest, RecordsDueTogetherFireInTheSameFrameOldestFirst)
{
    // The deadline is worked out once, so all three records share it. They fire at exactly 100 ms,
    // unlike tagwaittouch(100) below, which needs 101.
    const uint32_t due = CallbackDeadline(100);
    Add(new tagwait(due), "cb", "first");
    Add(new tagwait(due), "cb", "second");
    Add(new tagwait(due), "cb2");
    Frame(50);
    EXPECT_EQ("", Calls());
    Frame(50);
    EXPECT_EQ("[first][second]<none>", Calls());
    EXPECT_EQ(0u, LuaCallbackManage::GetInstance()->GetRecordCount());
}

TEST_F(CallbackTest, TouchWaitsAndTheSwallowedTouch)
{
    EXPECT_FALSE(LuaCallbackManage::GetInstance()->OnTouScreen());
    // A deadline of -1 lies two days ahead, so this record stays pending through the whole test
    // and never adds to the log.
    Add(new tagwait(CallbackDeadline(-1)));
    EXPECT_TRUE(LuaCallbackManage::GetInstance()->OnTouScreen()) << "any pending record swallows the touch";
    Add(new tagwaittouch(100), "cb", "timeout");
    Frame(100);
    EXPECT_EQ("", Calls());
    Frame(1);
    EXPECT_EQ("[timeout]", Calls());
    Add(new tagwaittouch(-1), "cb", "touched");
    Frame(0);
    LuaCallbackManage::GetInstance()->OnTouScreen();
    Frame(0);
    EXPECT_EQ("[timeout][touched]", Calls());
}

// Numbers come back bare and strings quoted with their inner quotes escaped again. A value of 0
// and a key that is not in the box both answer -1.
TEST_F(CallbackTest, TalkBoxAnswersWithJsonOfTheChosenValue)
{
    struct Case {
        const char* key;
        const char* result;
    } cases[] = {
        {"a", "{\"ret\":10}"},
        {"t", "{\"ret\":\"some \\\"text\\\"\"}"},
        {"zero", "{\"ret\":-1}"},
        {"-1", "{\"ret\":-1}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The page host lives through all the cases, so its log is emptied before each one.
        ASSERT_EQ(0, m_page->ExecuteString("calls = ''"));
        auto* box = new tagtalkbox();
        ASSERT_EQ(1, box->checkisright("{\"name\": 12, \"content\": \"3001\", \"a\": 10, \"t\": \"some \\\"text\\\"\", "
                                       "\"zero\": 0}"));
        Add(box);
        Frame(0);
        EXPECT_EQ("", Calls());
        LuaCallbackManage::GetInstance()->OnTalkBoxSelect(c.key);
        Frame(0);
        EXPECT_EQ(std::string("[") + c.result + "]", Calls());
    }
    // This box is never added to the list and so can live on the stack.
    tagtalkbox bad;
    EXPECT_EQ(0, bad.checkisright("{not json"));
}

TEST_F(CallbackTest, CallbackTextsAreCutToTheirFields)
{
    tagwait w;
    const std::string name(300, 'n');
    const std::string arg(2000, 'a');
    w.setcallbackfunction(name.c_str(), arg.c_str());
    // The fields hold 260 and 1024 bytes, closing zero included. A deadline of -1 is 172,800,000
    // ms from now, which is 48 hours.
    EXPECT_EQ(259u, strlen(w.m_szFunction));
    EXPECT_EQ(1023u, strlen(w.m_szArgument));
    EXPECT_EQ(vx::time::GetCurTime() + 172800000u, CallbackDeadline(-1));
}

TEST_F(CallbackTest, CloseGuideConditionCompletesRecordsAtOnce)
{
    Add(new tagwait(CallbackDeadline(-1)), "cb", "w");
    Add(new tagwaittouch(-1), "cb", "t");
    Add(new tagsettimeout(CallbackDeadline(-1)), "cb", "s");
    Add(new tagwaittalkfinish(), "cb", "talk");
    // None of the timed records is due for two days, and Frame(0) adds no time, so losing the
    // connection alone completes all four, oldest first.
    SetConnected(false);
    Frame(0);
    EXPECT_EQ("[w][t][s][talk]", Calls());
}

TEST_F(CallbackTest, AMissingPageScriptDeletesCompleteRecordsWithoutCalls)
{
    // With the slot empty there is no log to read, so the record count alone tells that the due
    // record is gone.
    m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, nullptr);
    Add(new tagwait(CallbackDeadline(0)));
    Frame(1);
    EXPECT_EQ(0u, LuaCallbackManage::GetInstance()->GetRecordCount());
}

}  // namespace
