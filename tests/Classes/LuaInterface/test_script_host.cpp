// The script host with real Lua: running files as coroutines, the call family,
// the text cache and MD5 acceptance, the module loader, the closed libraries
// and the script pool.

#include "ScriptTestSupport.h"

#include "vxMath/vxMath.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"

namespace {

// Adds nothing to ScriptTest: the helpers used below (Put, Run, Console, Frame, Number, Text) are
// inherited, so a change to one of them reaches the tests here.
class ScriptHostTest : public ScriptTest {};

TEST_F(ScriptHostTest, WaitSuspendsTheFileUntilTheFirstFrameAfterItsDuration)
{
    Put("w.lua", "step = 1\nwait(1000)\nstep = 2\n");
    CToLuaScript host(false);
    // No status checked here is -9, so a call that never assigned the result cannot pass for a
    // real one.
    int status = -9;
    const uint32_t start = vx::time::GetCurTime();
    const std::string out = Console([&] { status = host.ExecuteScriptFile("w.lua"); });
    EXPECT_EQ(1, status);
    EXPECT_EQ(1, CountLines(out, "[LuaScriptModule]:w.lua"));
    EXPECT_EQ(1, host.IsYed());
    EXPECT_EQ(1, Number(host, "step"));
    // The refusal returns 0, the same as a text that ran, so only the unchanged step on the next
    // line proves the refusal.
    EXPECT_EQ(0, host.ExecuteString("step = 5"));
    EXPECT_EQ(1, Number(host, "step")) << "a suspended host refuses texts";

    // The wait ends only once more than its duration has passed: 500 + 500 = 1,000 ms still holds
    // it, and the extra 1 ms resumes it.
    Frame(500);
    Frame(500);  // exactly 1,000 ms: not yet over
    ASSERT_EQ(1000u, vx::time::GetCurTime() - start);
    EXPECT_EQ(1, Number(host, "step"));
    Frame(1);
    EXPECT_EQ(2, Number(host, "step"));
    EXPECT_EQ(0, host.IsYed());
    EXPECT_EQ(0u, CToLuaScriptMgr::GetInstance()->GetWaitCount());
}

TEST_F(ScriptHostTest, TwoWaitsDueTogetherResumeOnSuccessiveFrames)
{
    auto a = Run("a.lua", "done = 0\nwait(100)\ndone = 1\n");
    auto b = Run("b.lua", "done = 0\nwait(100)\ndone = 1\n");
    // Both waits of 100 ms are over at 200 ms, yet one frame resumes one host, the one that began
    // waiting first.
    Frame(200);
    EXPECT_EQ(1, Number(*a, "done"));
    EXPECT_EQ(0, Number(*b, "done"));
    // No time passes in this frame, so b resumes because its turn has come, not because more time
    // went by.
    Frame(0);
    EXPECT_EQ(1, Number(*b, "done"));
}

TEST_F(ScriptHostTest, TimerWaitHoldsWhileTheGuidesMustCloseAndEndsOnceTheConditionIsOver)
{
    auto host = Run("t.lua", "done = 0\nwait(3000)\ndone = 1\n");
    SetConnected(false);
    Frame(5000);
    Frame(5000);
    EXPECT_EQ(0, Number(*host, "done"));
    SetConnected(true);
    // The 3,000 ms ran out during the two long frames, so a frame of 0 ms is enough once the
    // connection is back.
    Frame(0);
    EXPECT_EQ(1, Number(*host, "done"));
}

TEST_F(ScriptHostTest, CallFamilyConvertsResultsAndRefusesASuspendedHost)
{
    auto host = Run("c.lua",
                    "function half(a, b) return 2.5 end\n"
                    "function sum(a, b, c) return a + b + c end\n"
                    "function echo(s) return s end\n"
                    "function numtext() return '7' end\n"
                    "function boom() error('bad') end\n"
                    "function join(a, b, c, d) return #(a .. b .. c .. d) end\n"
                    "notfunc = 3\n");
    CToLuaScript& h = *host;
    // The result type follows the overload: with two numbers the 2.5 comes back whole, with one
    // number it comes back as 2.
    EXPECT_FLOAT_EQ(2.5f, h.ExecuteGlobalFunction("half", 1, 2));
    EXPECT_EQ(2, h.ExecuteGlobalFunction("half", 1));
    EXPECT_EQ(6, h.call("sum", 1, 2, 3));
    EXPECT_EQ(6, h.ExecuteGlobalFunction("sum", 1, 2, 3));
    EXPECT_EQ(7, h.ExecuteGlobalFunction("numtext"));
    EXPECT_EQ(4, h.ExecuteGlobalFunction("join", "a", "b", "c", "d"));
    std::string out = "unchanged";
    EXPECT_EQ(0, h.call("echo", "hello", out));
    EXPECT_EQ("hello", out);
    out = "unchanged";
    // A failing call leaves the output text as it was, so a caller must not take its content for a
    // result.
    h.call("boom", "x", out);
    EXPECT_EQ("unchanged", out);

    // A global that is not a function gives 0 and no log line; an error is logged.
    std::string log = Console([&] {
        EXPECT_EQ(0, h.ExecuteGlobalFunction("notfunc"));
        // This flag tells the zeros apart: it stays true when the global is merely no function,
        // and is false after a Lua error or a refusal by a suspended host.
        EXPECT_TRUE(h.GetLastCallRan());
        EXPECT_EQ(0, h.call("missing", "x"));
    });
    EXPECT_EQ("", log);
    log = Console([&] {
        EXPECT_EQ(0, h.ExecuteGlobalFunction("boom"));
        EXPECT_FALSE(h.GetLastCallRan());
    });
    EXPECT_EQ(1, CountLines(log, "[FunctionName:boom][LuaScriptModule]:c.lua"));
    // A run-time error and a syntax error both give 1 here, whereas ExecuteScriptFile tells them
    // apart as 2 and 3.
    EXPECT_EQ(1, h.ExecuteString("error('x')"));
    EXPECT_EQ(1, h.ExecuteString("this is not lua"));

    // Suspended: every member refuses, the one-text call with -1.
    ASSERT_EQ(0, h.ExecuteString("w = coroutine"));
    // f is defined before the wait, so it exists by now and the refusals below come from the
    // suspension, not from a missing function.
    auto waiting = Run("s.lua", "function f() return 5 end\nwait(1000)\n");
    EXPECT_EQ(-1, waiting->call("f", "x"));
    EXPECT_EQ(0, waiting->ExecuteGlobalFunction("f"));
    EXPECT_FALSE(waiting->GetLastCallRan());
    EXPECT_EQ(0, waiting->call("f", 1, 2, 3));
    EXPECT_EQ(0.0f, waiting->ExecuteGlobalFunction("f", 1, 2));
    EXPECT_EQ(0, waiting->ExecuteScriptFile("c.lua"));
}

// Status 0 is a finished run, 2 an error while running and 3 a text that would not load; a file
// that suspends gives 1, as the wait test shows.
TEST_F(ScriptHostTest, StatusesOfExecuteScriptFile)
{
    struct Case {
        const char* name;
        const char* text;
        int status;
    } cases[] = {
        {"ok.lua", "x = 1", 0},
        {"syntax.lua", "x = = 1", 3},
        {"runtime.lua", "error('no')", 2},
        {"binary.lua", "\x1bLua\x51\x00 rest", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int status = -9;
        auto host = Run(c.name, c.text, false, &status);
        EXPECT_EQ(c.status, status);
        // A failed file must not leave its coroutine counted as suspended, or the host would
        // refuse all later work.
        EXPECT_EQ(0, host->IsYed());
    }
    CToLuaScript host(false);
    EXPECT_EQ(-1, host.ExecuteScriptFile(""));
    // A missing file also returns 0, so the log line is what tells it from a file that ran.
    const std::string out = Console([&] { EXPECT_EQ(0, host.ExecuteScriptFile("absent.lua")); });
    EXPECT_EQ(1, CountLines(out, "not found ScriptFile: absent.lua"));
}

TEST_F(ScriptHostTest, AFileIsReadAndCheckedOncePerProcess)
{
    Put("shared.lua", "n = (n or 0) + 1");
    CToLuaScript first(false);
    // This first run puts the text in the cache; the changes below must come after it to show that
    // neither the disk nor the list is consulted again.
    EXPECT_EQ(0, first.ExecuteScriptFile("shared.lua"));
    // Gone from disk and with a manifest that would refuse it: the cached text runs.
    Put("shared.lua", "n = 100");
    PublicDefineConfig::getInstance()->m_define.ResourceUpdate = 1;
    versionupdate::g_fileName2Code["shared.lua.vxzpk"] = "0123";
    CToLuaScript second(true);
    EXPECT_EQ(0, second.ExecuteScriptFile("shared.lua"));
    // Each host has its own globals, so the cached text gives 0 + 1 = 1; 100 would mean the file
    // was read again, and 2 that the hosts shared a state.
    EXPECT_EQ(1, Number(second, "n"));
}

TEST_F(ScriptHostTest, ResourceUpdateRunsOnlyTextsWhoseMd5MatchesTheList)
{
    const std::string text = "ran = 1";
    // The last row of the table keeps a pointer into this string, so it must outlive the table and
    // stay unchanged.
    const std::string md5 = vx::resource::CMd5::MD5String(text.data(), text.size());
    struct Case {
        int resourceUpdate;
        const char* code;  // null: not listed
        bool runs;
    } cases[] = {
        {0, nullptr, true},
        {0, "ffff", true},
        {1, nullptr, false},
        {1, "ffff", false},
        {1, md5.c_str(), true},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i);
        // Each row needs a name of its own: texts are cached for the whole process, so a repeated
        // name would skip the check under test.
        const std::string name = "dir/m" + std::to_string(i++) + ".lua";
        PublicDefineConfig::getInstance()->m_define.ResourceUpdate = c.resourceUpdate;
        versionupdate::g_fileName2Code.clear();
        if (c.code) {
            // The list's keys use a backslash and an added ending: substr(4) drops "dir/", so
            // dir/m1.lua is looked up as dir\m1.lua.vxzpk.
            versionupdate::g_fileName2Code["dir\\" + name.substr(4) + ".vxzpk"] = c.code;
        }
        auto host = Run(name, text);
        // A refused file leaves ran unset, which Number reads as 0.
        EXPECT_EQ(c.runs ? 1 : 0, Number(*host, "ran"));
    }
    // A missing file with resource update on is not run and not logged as empty.
    PublicDefineConfig::getInstance()->m_define.ResourceUpdate = 1;
    CToLuaScript host(false);
    const std::string out = Console([&] { EXPECT_EQ(0, host.ExecuteScriptFile("none.lua")); });
    EXPECT_EQ(0, CountLines(out, "not found ScriptFile"));
    EXPECT_EQ(1, CountLines(out, "script none.lua refused: not readable"));
}

TEST_F(ScriptHostTest, RequireReadsModulesThroughTheScriptLoaderOnly)
{
    // The dot stays part of the file name: require('a.b') reads a.b.lua, not a file b.lua in a
    // directory a.
    Put("a.b.lua", "return { v = 42 }");
    Put("bin.lua", "\x1bLuaQ");
    auto host = Run("r.lua",
                    "m = require('a.b').v\n"
                    "ok1, e1 = pcall(require, 'missing')\n"
                    "ok2, e2 = pcall(require, 'bin')\n"
                    "nloaders = #package.loaders\n"
                    "closed = tostring(dofile) .. tostring(loadfile) .. tostring(package.loadlib) .. tostring(io) .. "
                    "tostring(os) .. tostring(debug)\n"
                    "f, lerr = loadstring(string.dump(function() end))\n"
                    "g = loadstring('return 3')()\n"
                    "h = load(function() if not done then done = true return 'return 4' end end)()\n");
    EXPECT_EQ(42, Number(*host, "m"));
    EXPECT_NE(std::string::npos, Text(*host, "e1").find("module 'missing' not found"));
    EXPECT_NE(std::string::npos, Text(*host, "e2").find("error loading module bin from file bin.lua"));
    // Standard Lua 5.1 has four loaders; with two left, the usual searches of the file system for
    // Lua and C modules are out of reach.
    EXPECT_EQ(2, Number(*host, "nloaders"));
    EXPECT_EQ("nilnilnilnilnilnil", Text(*host, "closed"));
    EXPECT_EQ("<nil>", Text(*host, "f"));
    EXPECT_EQ("precompiled chunks are not accepted", Text(*host, "lerr"));
    // Only precompiled chunks are refused: source text still loads, both as one string and, for h,
    // in pieces from a function that returns nil at the end.
    EXPECT_EQ(3, Number(*host, "g"));
    EXPECT_EQ(4, Number(*host, "h"));
}

TEST_F(ScriptHostTest, PoolParksAndReusesHostsByFileName)
{
    // The count covers the hosts of the whole process, so the checks compare against this starting
    // value instead of 0.
    const int before = g_scriptNum;
    auto* a = new CToLuaScript(false);
    Put("p.lua", "count = (count or 0) + 1");
    a->ExecuteScriptFile("p.lua");
    // From here the pool owns the host, and the test must not delete it; finding it by name later
    // takes it out of the pool and hands it back.
    AddScriptObjToGarbage(a);
    AddScriptObjToGarbage(new CToLuaScript(false));  // never ran a file: destroyed at once
    EXPECT_EQ(before + 1, g_scriptNum);
    auto* waiting = new CToLuaScript(false);
    Put("q.lua", "wait(10)");
    waiting->ExecuteScriptFile("q.lua");
    AddScriptObjToGarbage(waiting);  // suspended: destroyed at once
    EXPECT_EQ(before + 1, g_scriptNum);
    EXPECT_EQ(1u, g_listDeleteLuaScript.size());

    EXPECT_EQ(nullptr, FindScriptObjFromGarbage("other.lua"));
    CToLuaScript* again = FindScriptObjFromGarbage("p.lua");
    EXPECT_EQ(a, again);
    EXPECT_EQ(1, Number(*again, "count")) << "a parked host keeps its globals";
    EXPECT_TRUE(g_listDeleteLuaScript.empty());

    AddScriptObjToGarbage(again);
    Put("p2.lua", "count = 10");
    auto* b = new CToLuaScript(true);
    b->ExecuteScriptFile("p2.lua");
    AddScriptObjToGarbage(b);
    // Each parked host is replaced by one with a new state that has run its file again, keeping
    // the order and the full-package flag. Had the old state been kept, count would be 2 instead
    // of 1. Pointers to hosts parked before this call must not be used after it.
    ReLoadGarbageScript();
    ASSERT_EQ(2u, g_listDeleteLuaScript.size());
    EXPECT_EQ("p.lua", g_listDeleteLuaScript.front()->GetFileName());
    EXPECT_EQ(1, Number(*g_listDeleteLuaScript.front(), "count")) << "a fresh state ran the file once";
    EXPECT_TRUE(g_listDeleteLuaScript.back()->IsFullPackage());
    CleanScriptObjGarbage();
    EXPECT_EQ(before, g_scriptNum);
}

TEST_F(ScriptHostTest, DestroyingAHostDropsItsWaitsAndNameCounts)
{
    const size_t names = g_scriptName.size();
    auto host = Run("d.lua", "wait(10)");
    EXPECT_EQ(names + 1, g_scriptName.size());
    EXPECT_EQ(1u, CToLuaScriptMgr::GetInstance()->GetWaitCount());
    host.reset();
    EXPECT_EQ(0u, CToLuaScriptMgr::GetInstance()->GetWaitCount());
    EXPECT_EQ(names, g_scriptName.size());
    // Runs well past the 10 ms of the dropped wait: an entry left behind would now resume a host
    // that no longer exists.
    Frame(100);
}

TEST_F(ScriptHostTest, SetVarPushesATypedObject)
{
    CToLuaScript host(true);
    RECTF rc{1, 2, 3, 4};
    EXPECT_EQ(0, host.SetVar(nullptr, "RECTF", &rc));
    EXPECT_EQ(1, host.SetVar("rc", "RECTF", &rc));
    EXPECT_EQ(0, host.ExecuteString("r = rc.right + rc.bottom; rc.left = 9"));
    EXPECT_EQ(6, Number(host, "r"));
    // The write made in Lua shows in the C++ variable, so the global refers to rc itself and not
    // to a copy; rc has to live as long as scripts use it.
    EXPECT_EQ(9.0f, rc.left);
}

// A script takes over only the objects the bindings made for it: a game object
// of any bound type stays the game's (its collector would free game memory).
TEST_F(ScriptHostTest, TakeOwnershipRefusesGameObjectsOfEveryType)
{
    // Each byte's address stands for one game object. The memory is static, so a collector that
    // wrongly took one over would free something that never came from the heap.
    static char s_gameMemory[8192];
    // The registry's tolua_gc table is keyed by object address, and an entry there means the
    // collector owns the object. Both pushed values are popped, so the caller's stack is
    // unchanged.
    auto owned = [](lua_State* L, const void* p) {
        lua_getfield(L, LUA_REGISTRYINDEX, "tolua_gc");
        lua_pushlightuserdata(L, const_cast<void*>(p));
        lua_rawget(L, -2);
        const bool bOwned = !lua_isnil(L, -1);
        lua_pop(L, 2);
        return bOwned;
    };
    for (bool bFull : {true, false}) {
        SCOPED_TRACE(bFull ? "full package" : "scene package");
        CToLuaScript host(bFull);
        lua_State* L = host.GetLuaState();
        std::vector<std::string> types;
        lua_pushnil(L);
        while (lua_next(L, LUA_REGISTRYINDEX)) {
            // tolua registers each metatable as a key with its type name as the value, so a table
            // key with a string value picks out the bound types.
            if (lua_istable(L, -2) && lua_type(L, -1) == LUA_TSTRING) {
                types.push_back(lua_tostring(L, -1));
            }
            // Removes only the value, because lua_next needs the key left on the stack to find the
            // next entry.
            lua_pop(L, 1);
        }
        // Guards against a scan that finds too little, which would let the loop below pass without
        // testing anything.
        ASSERT_GT(types.size(), 40u);
        ASSERT_LT(types.size(), sizeof s_gameMemory);
        for (size_t i = 0; i < types.size(); ++i) {
            lua_pushlightuserdata(L, s_gameMemory + i);
            lua_setglobal(L, "p");
            const std::string take = "taken = tostring(tolua.takeownership(tolua.cast(p, '" + types[i] + "')))";
            ASSERT_EQ(0, host.ExecuteString(take.c_str()));
            EXPECT_EQ("false", Text(host, "taken")) << types[i];
            EXPECT_FALSE(owned(L, s_gameMemory + i)) << types[i];
        }
        // Clears the last reference and collects while the host is alive, so a wrong takeover
        // shows up here.
        ASSERT_EQ(0, host.ExecuteString("p = nil; collectgarbage('collect'); collectgarbage('collect')"));
    }
    // The game's touch record and a control of a dialog; an object made with new
    // is taken over and freed by its collector.
    CToLuaScript host(true);
    lua_State* L = host.GetLuaState();
    ASSERT_EQ(0, host.ExecuteString("local e = GetCurTouchesEvent(); n0 = e.eTouchEventType; "
                                    "a = tostring(tolua.takeownership(e)); e = nil; "
                                    "collectgarbage('collect'); n = GetCurTouchesEvent().eTouchEventType; "
                                    "r = RECTF:new(1, 2, 3, 4); b = tostring(tolua.takeownership(r))"));
    EXPECT_EQ("false", Text(host, "a"));
    EXPECT_EQ(Number(host, "n0"), Number(host, "n")) << "the game's record is still there";
    EXPECT_EQ("true", Text(host, "b"));
    lua_getglobal(L, "r");
    // The userdata holds a pointer to the object, and it is that pointer, not the userdata's own
    // address, that tolua_gc is keyed by.
    const void* pRect = *static_cast<void**>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    EXPECT_TRUE(owned(L, pRect));
    ASSERT_EQ(0, host.ExecuteString("r = nil; collectgarbage('collect')"));
}

}  // namespace
