/*
 * Registers global Lua functions that set off something in the game and, in most cases, suspend
 * the calling script until it is over. A waiting global checks the close-guide condition, opens
 * its talk, guide or page if it has one, then packs what the wait needs into a luaYield object;
 * WaitFor gives that object to the script manager and yields. The remote call and the notifies
 * skip the guide check: they refuse a suspended state, build a record in a static buffer and send
 * it to the server. Of these, only the remote call yields.
 */
#include "LuaInterface/CostomLuaInterface.h"

#include <algorithm>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

#include "game/GameManager.h"
#include "LuaInterface/LuaBindingSupport.h"
#include "LuaInterface/ScriptGuideGlue.h"
#include "LuaInterface/ScriptRemoteCall.h"
#include "LuaInterface/ToLuaScript.h"
#include "LuaInterface/ToLuaScriptMgr.h"
#include "platform/CCClock.h"
#include "vxConsole.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"

namespace {

// 864000 / 86400 = 10 days, the limit used when a script gives no positive time.
const int64_t kGuideForever = 864000;  // seconds

// lua_tonumber gives 0 for a missing or non-numeric argument, so optional trailing arguments need
// no check of their own; the callers' tests are written with that 0 in mind.
int ArgInt(lua_State* L, int i)
{
    return LuaNumberTo<int>(lua_tonumber(L, i));
}

// Null for a missing argument, nil, a table or a boolean. A number is turned into text in place on
// the stack. The text belongs to Lua and must not be freed or kept beyond the life of the value.
const char* ArgText(lua_State* L, int i)
{
    return lua_tostring(L, i);
}

// A missing, zero or negative argument all end up as kGuideForever; 30 stays 30.
int64_t GuideTimeOut(lua_State* L, int i)
{
    const int64_t n = ArgInt(L, i);
    return n > 0 ? n : kGuideForever;
}

// Whole seconds, with the fraction cut off: 2,999,999 microseconds give 2.
int64_t WallSeconds()
{
    return cc::clock::NowMicros() / 1000000;
}

// Asked before a waiting global opens or shows anything, so a call that ends quietly leaves no
// talk box or guide behind.
bool CloseGuide()
{
    return gm::IsGameInNeedCloseGuideState();
}

// Hands the wait to the manager and suspends the caller with its arguments.
int WaitFor(lua_State* L, luaYieldCB* pWait)
{
    // The wait is registered first because lua_yield has to be the C function's returning step;
    // nothing placed after it can be relied on to run. The object is not deleted here.
    CToLuaScriptMgr::GetInstance()->YieldNow(pWait, L);
    return lua_yield(L, lua_gettop(L));
}

int talkboxex(lua_State* L)
{
    if (CloseGuide()) {
        return LuaRaiseQuietEnd(L);
    }
    int nNpcID = 0;
    int nTextID = 0;
    std::string strPic;
    std::vector<luaYieldTalBox::tagString_String_Talkbox> options;
    const int t = lua_gettop(L);
    // Only the last argument is looked at. Its index is positive, so it stays right while the loop
    // pushes and pops.
    if (t > 0 && lua_istable(L, t)) {
        lua_pushnil(L);
        while (lua_next(L, t)) {
            // lua_isstring also accepts numbers, so {name = 12} works like {name = "12"}. Pairs
            // holding a boolean, table or function are skipped.
            if (lua_isstring(L, -2) && lua_isstring(L, -1)) {
                lua_pushvalue(L, -2);  // a copy, so lua_tostring cannot disturb lua_next
                const std::string key = lua_tostring(L, -1);
                const std::string value = lua_tostring(L, -2);
                lua_pop(L, 1);
                if (key == "name") {
                    nNpcID = vx::math::str2int32(value.c_str());
                } else if (key == "content") {
                    nTextID = vx::math::str2int32(value.c_str());
                } else if (key == "npcpicpath") {
                    strPic = value;
                } else {
                    // Any key without a fixed meaning becomes a talk option: the key is its text,
                    // the value the number it is sorted by.
                    options.emplace_back(key, value);
                }
            }
            // Drops the value and leaves the key, which lua_next needs to find the next pair.
            lua_pop(L, 1);
        }
    }
    // Largest number first, compared as numbers: "3", "10", "1" become 10, 3, 1, where a text
    // comparison would put "3" in front. Equal values keep the order in which lua_next delivered
    // them, which Lua does not define, so scripts should give distinct values.
    std::stable_sort(options.begin(), options.end(), [](const auto& a, const auto& b) {
        return vx::math::str2uint32(a.second.c_str()) > vx::math::str2uint32(b.second.c_str());
    });
    // The box must be shown before the next line, which moves the options into the wait object.
    ShowNpcTalkBox(L, nNpcID, nTextID, options, strPic.c_str());
    return WaitFor(L, new luaYieldTalBox(std::move(options), vx::time::GetCurTime()));
}

int waittouch(lua_State* L)
{
    if (CloseGuide()) {
        return LuaRaiseQuietEnd(L);
    }
    return WaitFor(L, new luaYieldWaitTouchScreen());
}

int waitskilfinish(lua_State* L)
{
    if (CloseGuide()) {
        return LuaRaiseQuietEnd(L);
    }
    return WaitFor(L, new luaYieldWaitSkillFinish(ArgInt(L, 1), ArgInt(L, 2)));
}

int wait(lua_State* L)
{
    if (CloseGuide()) {
        return LuaRaiseQuietEnd(L);
    }
    const uint32_t dwDuration = LuaNumberTo<uint32_t>(lua_tonumber(L, 1));
    return WaitFor(L, new luaYieldWaitTimeOut(vx::time::GetCurTime(), dwDuration));
}

// The caller is suspended here just as in wait; the text of argument 2 travels in the wait object.
int settimeout(lua_State* L)
{
    if (CloseGuide()) {
        return LuaRaiseQuietEnd(L);
    }
    const uint32_t dwDuration = LuaNumberTo<uint32_t>(lua_tonumber(L, 1));
    return WaitFor(L, new luaYieldSetTimeOut(vx::time::GetCurTime(), dwDuration, ArgText(L, 2)));
}

int waitfreebtn(lua_State* L)
{
    if (CloseGuide()) {
        return LuaRaiseQuietEnd(L);
    }
    const int nID = ArgInt(L, 1);
    vx::console::OutputEx(12, "WaitPressFreeBtn(%d)\n", nID);
    return WaitFor(L, new luaYieldOnTouchFreeUseBtn(nID));
}

// The four guides: stop-player below 1 forces the guide, a second flag above 0
// shows the panel.
int WaitGuide(lua_State* L, bool bOpened, int nTimeOutArg)
{
    // A guide that did not open gets no wait object, as the script would otherwise wait on
    // something that is not on screen.
    if (!bOpened) {
        return LuaRaiseQuietEnd(L);
    }
    // nTimeOutArg is a stack position, not a time. Start and limit are both wall-clock seconds
    // here, unlike the vx::time stamps that wait and settimeout store.
    return WaitFor(L, new luaYieldWaitTouchGuide(GuideTimeOut(L, nTimeOutArg), WallSeconds()));
}

int waittouchguide(lua_State* L)
{
    if (CloseGuide()) {
        return LuaRaiseQuietEnd(L);
    }
    // Argument 4 is the time limit, read later by WaitGuide. With arguments 5 and 6 left out both
    // read as 0, so the guide is forced (0 < 1) and the panel stays hidden.
    const bool bOpened = GameManager::GetInstance()->OpenGuideNow(ArgText(L, 1), ArgInt(L, 2), ArgInt(L, 3),
                                                                  ArgInt(L, 5) < 1, ArgInt(L, 6) > 0);
    return WaitGuide(L, bOpened, 4);
}

int waittouchhuodongguide(lua_State* L)
{
    if (CloseGuide()) {
        return LuaRaiseQuietEnd(L);
    }
    // One identifying argument fewer than waittouchguide, so the time limit is argument 3 and the
    // flags are 4 and 5.
    const bool bOpened = OpenHuodongGuide(ArgInt(L, 1), ArgInt(L, 2), ArgInt(L, 4) < 1, ArgInt(L, 5) > 0) != 0;
    return WaitGuide(L, bOpened, 3);
}

int waittouchactivitypageguide(lua_State* L)
{
    if (CloseGuide()) {
        return LuaRaiseQuietEnd(L);
    }
    const bool bOpened = OpenActivityBarGuide(ArgInt(L, 1), ArgInt(L, 2), ArgInt(L, 4) < 1, ArgInt(L, 5) > 0) != 0;
    return WaitGuide(L, bOpened, 3);
}

int waittouchrectguide(lua_State* L)
{
    if (CloseGuide()) {
        return LuaRaiseQuietEnd(L);
    }
    // Script order left, right, top, bottom; the guide takes left, top, right, bottom.
    const bool bOpened = GameManager::GetInstance()->OpenGuideNow(ArgInt(L, 1), ArgInt(L, 3), ArgInt(L, 2),
                                                                  ArgInt(L, 4), ArgInt(L, 5), ArgInt(L, 7) < 1,
                                                                  ArgInt(L, 8) > 0);
    return WaitGuide(L, bOpened, 6);
}

// True means the caller must return at once, with nothing built or sent.
bool RefuseSuspended(lua_State* L)
{
    if (lua_status(L) == LUA_YIELD) {
        vx::console::OutputEx(12, "lua state is running when running rcall \n");
        return true;
    }
    return false;
}

int rcall(lua_State* L)
{
    if (RefuseSuspended(L)) {
        return 0;
    }
    // Reused by every call, so a record has to be handed to the send before the next one is built
    // over it.
    static uint8_t s_buf[scriptcall::MAX_RECORD];
    const char* pszFunc = ArgText(L, 1);
    const char* pszData = ArgText(L, 2);
    // The same number goes into the record and into the wait object, which ties the two together.
    const int nUID = scriptcall::TakeCallUID();
    const size_t n = scriptcall::BuildRemoteCall(s_buf, pszFunc, nUID, pszData);
    // A size of 0 means no record was built. The script then gets the error text as an immediate
    // result and is not suspended.
    if (!n) {
        lua_pushstring(L, "{\"ret\":-1}");
        return 1;
    }
    // Registered before the send, so the wait already exists whenever a reply is handled.
    CToLuaScriptMgr::GetInstance()->YieldNow(new luaYieldOnTouchOnRemoteCall(pszFunc, pszData, WallSeconds(), nUID),
                                             L);
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(s_buf), static_cast<int>(n));
    // num is the size without the fixed head. The null checks matter because %s must not be given
    // a null pointer.
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,uid:%d ,num:%d ,data:%s, funname:%s]\n", 1, 2,
                          nUID, static_cast<int>(n - scriptcall::REMOTECALL_HEAD), pszData ? pszData : "",
                          pszFunc ? pszFunc : "");
    vx::console::OutputEx(10, "lua state rcall begin %s,%s \n", pszFunc ? pszFunc : "", pszData ? pszData : "");
    // The same yield as in WaitFor, written out because the send has to come between registering
    // and suspending.
    return lua_yield(L, lua_gettop(L));
}

int Notify(lua_State* L, uint32_t nTarget)
{
    if (RefuseSuspended(L)) {
        return 0;
    }
    static uint8_t s_buf[scriptcall::MAX_RECORD];
    const char* pszFunc = ArgText(L, 1);
    const char* pszData = ArgText(L, 2);
    const size_t n = scriptcall::BuildNotify(s_buf, nTarget, pszFunc, pszData);
    // Nothing is sent and the script is not told: it receives no value on success either.
    if (!n) {
        return 0;
    }
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(s_buf), static_cast<int>(n));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,num:%d ,target:%d ,data:%s, funname:%s]\n", 1, 3,
                          static_cast<int>(n - scriptcall::NOTIFY_HEAD), static_cast<int>(nTarget),
                          pszData ? pszData : "", pszFunc ? pszFunc : "");
    return 0;
}

int scenenotify(lua_State* L)
{
    return Notify(L, 0);
}

int playernotify(lua_State* L)
{
    return Notify(L, 1);
}

int waitpicguide(lua_State* L)
{
    if (CloseGuide()) {
        return LuaRaiseQuietEnd(L);
    }
    GameManager* gm = GameManager::GetInstance();
    // Input stays enabled after the guide, even if it was off before the call; nothing here
    // restores the earlier setting.
    gm->SetCanInput(true);
    gm->OpenPictureGuideNow(ArgInt(L, 1), ArgInt(L, 2));
    return WaitFor(L, new luaYieldWaitPicGuideTouchScreen(vx::time::GetCurTime()));
}

int waitfunctionguidepage(lua_State* L)
{
    if (CloseGuide()) {
        return LuaRaiseQuietEnd(L);
    }
    OpenFunctionGuidePage(ArgInt(L, 1), ArgInt(L, 2));
    return WaitFor(L, new luaYieldFunctionGuildPage());
}

int slowanimuntilskillend(lua_State* L)
{
    if (CloseGuide()) {
        return LuaRaiseQuietEnd(L);
    }
    return WaitFor(L, new luaYieldSlowAnimUntilSkillEnd());
}

int waittalkfinish(lua_State* L)
{
    if (CloseGuide()) {
        return LuaRaiseQuietEnd(L);
    }
    return WaitFor(L, new luaYieldWaitTalkFinishState());
}

int waitplayerormonstertalkend(lua_State* L)
{
    if (CloseGuide()) {
        return LuaRaiseQuietEnd(L);
    }
    GameManager* gm = GameManager::GetInstance();
    const int nTalker = ArgInt(L, 1);
    // A missing, zero or negative talker means the player speaks, and argument 3 is then ignored.
    if (nTalker <= 0) {
        gm->PlayerTalkWithID(ArgInt(L, 2));
    } else {
        gm->NpcTalkWithID(nTalker, ArgInt(L, 2), ArgInt(L, 3));
    }
    return WaitFor(L, new luaYieldWaitPlayerOrMonsterTalkEnd());
}

int waitplayerormonstertalkendEx(lua_State* L)
{
    if (CloseGuide()) {
        return LuaRaiseQuietEnd(L);
    }
    GameManager* gm = GameManager::GetInstance();
    const int nTalker = ArgInt(L, 1);
    if (nTalker <= 0) {
        gm->PlayerTalkWithStr(ArgText(L, 2));
    } else {
        gm->NpcTalkWithStr(nTalker, ArgText(L, 2), ArgInt(L, 3));
    }
    return WaitFor(L, new luaYieldWaitPlayerOrMonsterTalkEnd());
}

int waitplayerormonstertalkendEx2(lua_State* L)
{
    if (CloseGuide()) {
        return LuaRaiseQuietEnd(L);
    }
    GameManager* gm = GameManager::GetInstance();
    const char* pszName = ArgText(L, 1);
    // Here nil or an empty name selects the player. A number 0 does not: ArgText turns it into
    // non-empty text, so it goes to the NPC branch, unlike in the two variants above.
    if (pszName && *pszName) {
        gm->NpcTalkWithStr(pszName, ArgText(L, 2), ArgInt(L, 3));
    } else {
        gm->PlayerTalkWithStr(ArgText(L, 2));
    }
    return WaitFor(L, new luaYieldWaitPlayerOrMonsterTalkEnd());
}

int waitouchgodgirlguide(lua_State* L)
{
    if (CloseGuide()) {
        return LuaRaiseQuietEnd(L);
    }
    // This opening call gives no result to test, so the wait is created directly instead of
    // through WaitGuide.
    GameManager::GetInstance()->OpenGodGirlGuideNow(ArgText(L, 1));
    return WaitFor(L, new luaYieldWaitTouchGuide(GuideTimeOut(L, 2), WallSeconds()));
}

}  // namespace

int tolua_CostomLuaInterface_open(lua_State* L)
{
    static const struct {
        const char* name;
        lua_CFunction fn;
    } globals[] = {
        {"talkboxex", talkboxex},
        {"waittouch", waittouch},
        {"waitskilfinish", waitskilfinish},
        {"wait", wait},
        {"settimeout", settimeout},
        {"waitfreebtn", waitfreebtn},
        {"waittouchguide", waittouchguide},
        {"waittouchhuodongguide", waittouchhuodongguide},
        {"waittouchactivitypageguide", waittouchactivitypageguide},
        {"waittouchrectguide", waittouchrectguide},
        {"rcall", rcall},
        {"scenenotify", scenenotify},
        {"playernotify", playernotify},
        {"waitpicguide", waitpicguide},
        {"waitfunctionguidepage", waitfunctionguidepage},
        {"slowanimuntilskillend", slowanimuntilskillend},
        {"waittalkfinish", waittalkfinish},
        {"waitplayerormonstertalkend", waitplayerormonstertalkend},
        {"waitplayerormonstertalkendEx", waitplayerormonstertalkendEx},
        {"waitplayerormonstertalkendEx2", waitplayerormonstertalkendEx2},
        {"waitouchgodgirlguide", waitouchgodgirlguide},
    };
    // lua_setglobal pops the function just pushed, so the stack does not grow over the loop. A
    // global that already has one of these names is replaced.
    for (const auto& g : globals) {
        lua_pushcfunction(L, g.fn);
        lua_setglobal(L, g.name);
    }
    return 1;
}
