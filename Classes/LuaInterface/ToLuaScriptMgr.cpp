/*
 * Keeps a list of waits, one for a script suspended until a touch, timeout, answer, skill or talk
 * ends, and resumes the script with a result once its wait is over. Loop polls the waits through
 * exec, while touch and button events mostly just set flags that a later exec reads; a remote
 * answer resumes its script directly. A nonzero return from RunEntry's callback ends the wait and
 * deletes it. Resumed scripts can add or remove waits while the list is being walked, so slots are
 * nulled first and squeezed out only when no walk is running. A state must be registered, or its
 * waits are dropped instead of run.
 */
#include "LuaInterface/ToLuaScriptMgr.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <lua.h>
}

#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MainScenePage.h"
#include "LuaInterface/LuaProtect.h"
#include "LuaInterface/ScriptGuideGlue.h"
#include "LuaInterface/ToLuaScript.h"
#include "platform/CCClock.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Shape.h"
#include "scene/Skill.h"
#include "vxConsole.h"
#include "vxTime.h"

CToLuaScriptMgr* g_luaScriptMgr = nullptr;

namespace {

bool CloseGuide()
{
    return gm::IsGameInNeedCloseGuideState();
}

// Whole seconds, with the fraction cut off: 2999999 microseconds give 2. Limits compared against
// it are therefore accurate to about a second.
int64_t WallSeconds()
{
    return cc::clock::NowMicros() / 1000000;
}

// The shape of the current scene with that kind and id, or null.
CShape* FindSceneShape(int nType, int nID)
{
    CScene* pScene = gm::GetCurrentScene();
    // The cast also turns an object that is not a CShape into null, so callers need just one null
    // test.
    return pScene ? dynamic_cast<CShape*>(pScene->FindChildObject(nType, nID)) : nullptr;
}

// Clears the touch guide after its wait ends.
void EndTouchGuide()
{
    GameManager* gm = GameManager::GetInstance();
    gm->SetGuideState(false);
    gm->SetIsDoingWaitTouchGuide(false);
}

}  // namespace

// ---- luaYieldCB ----

bool luaYieldCB::IsStale() const
{
    // A state that is no longer suspended has nothing to resume. The exec methods test this first
    // and return 1, which deletes the wait without touching the script.
    return lua_status(m_pLuaState) != LUA_YIELD;
}

namespace {

// The nArgs values on top of L become the results of the call that yielded. Status 0 means the
// script finished and LUA_YIELD that it is waiting again; otherwise an error value is on top,
// which is logged unless it is the quiet end, and popped in both cases.
void ResumeWith(lua_State* L, int nArgs)
{
    const int status = lua_resume(L, nArgs);
    if (status == 0 || status == LUA_YIELD) {
        return;
    }
    if (!LuaIsQuietEnd(L, -1)) {
        char buf[32];
        vx::console::OutputEx(12, "[LuaScriptModule]: %s\n", LuaErrorText(L, -1, buf, sizeof(buf)));
    }
    lua_pop(L, 1);
}

}  // namespace

void luaYieldCB::Resume()
{
    ResumeWith(m_pLuaState, 0);
}

void luaYieldCB::ResumeNumber(double v)
{
    lua_pushnumber(m_pLuaState, v);
    ResumeWith(m_pLuaState, 1);
}

void luaYieldCB::ResumeText(const char* pszText)
{
    // If the text cannot be pushed, the script still goes on, but its waiting call returns no
    // value.
    ResumeWith(m_pLuaState, LuaPushTextProtected(m_pLuaState, pszText) ? 1 : 0);
}

// ---- wait kinds ----

int luaYieldWaitTouchScreen::ontouchscreen()
{
    m_bTouched = true;
    return 1;
}

int luaYieldWaitTouchScreen::exec()
{
    if (IsStale()) {
        return 1;
    }
    if (CloseGuide() || m_bTouched) {
        Resume();
        return 1;
    }
    return 0;
}

int luaYieldWaitTimeOut::exec()
{
    if (IsStale()) {
        return 1;
    }
    // Closing the guide does not cut this wait short: it holds the script for as long as that
    // state lasts, even past the duration.
    if (CloseGuide()) {
        return 0;
    }
    // The unsigned difference stays right when the clock wraps: start 0xFFFFFFF0 and now 0x10 give
    // 32. The limit itself still waits, so a duration of 100 ends at 101.
    if (static_cast<uint32_t>(vx::time::GetCurTime() - m_dwStart) > m_dwDuration) {
        ResumeNumber(0);
        return 1;
    }
    return 0;
}

int luaYieldSetTimeOut::exec()
{
    if (IsStale()) {
        return 1;
    }
    // Closing the guide ends the wait early, and the function below still runs.
    if (!CloseGuide() && static_cast<uint32_t>(vx::time::GetCurTime() - m_dwStart) <= m_dwDuration) {
        return 0;
    }
    // The function runs on a thread of its own over the script's globals (the
    // script itself is suspended); its result is dropped, an error logged.
    // Then the caller of settimeout goes on with 0.
    const char* pszFunc = m_strFunction.c_str();
    // pszFunc points into this wait's own string, so the wait must outlive the call. RunEntry
    // ensures that by putting off the deletion when the function removes this wait.
    LuaProtect(m_pLuaState, pszFunc, [pszFunc](lua_State* L) {
        lua_State* T = lua_newthread(L);  // kept on L's stack while it runs
        LuaProtect(T, pszFunc, [pszFunc](lua_State* S) {
            lua_getglobal(S, pszFunc);
            // A name that is not a function is passed over silently.
            if (lua_isfunction(S, -1) && lua_pcall(S, 0, 0, 0) != 0) {
                LuaLogError(S, pszFunc);
            }
        });
    });
    ResumeNumber(0);
    return 1;
}

luaYieldOnTouchFreeUseBtn::luaYieldOnTouchFreeUseBtn(int nObjectID) : m_nObjectID(nObjectID)
{
    CShape* pShape = FindSceneShape(2, nObjectID);
    if (pShape) {
        pShape->ShowFreeUseBtn(true);
        vx::console::OutputEx(14, "luaYieldOnTouchFreeUseBtn::luaYieldOnTouchFreeUseBtn(%d)\n", nObjectID);
    } else {
        // With no such shape the wait counts as already pressed, so the first exec resumes the
        // script with 1 instead of leaving it suspended.
        m_bPressed = true;
        m_nObjectID = 0;
    }
}

int luaYieldOnTouchFreeUseBtn::ontouchfreeusebutten(int nObjectID)
{
    if (nObjectID != m_nObjectID) {
        return 0;
    }
    vx::console::OutputEx(14, "luaYieldOnTouchFreeUseBtn::ontouchfreeusebutten(%d)\n", nObjectID);
    m_bPressed = true;
    return 1;
}

// The script gets 1 when the button was pressed or the guide closed, -1 when the shape is gone,
// has no HP or there is no main player, and 0 when the player moved too far away.
int luaYieldOnTouchFreeUseBtn::exec()
{
    if (IsStale()) {
        return 1;
    }
    if (CloseGuide()) {
        ResumeNumber(1);
        return 1;
    }
    if (m_bPressed) {
        ResumeNumber(1);
        // Reading m_nObjectID after the resume relies on RunEntry keeping this object alive until
        // exec returns, even if the resumed script removed the wait.
        vx::console::OutputEx(14, "luaYieldOnTouchFreeUseBtn::exec1(%d)\n", m_nObjectID);
        return 1;
    }
    CShape* pShape = FindSceneShape(2, m_nObjectID);
    if (!pShape || pShape->GetHP() == 0) {
        ResumeNumber(-1);
        vx::console::OutputEx(14, "luaYieldOnTouchFreeUseBtn::exec1(%d)\n", m_nObjectID);
        return 1;
    }
    CPlayer* pPlayer = gm::GetMainPlayer();
    if (!pPlayer) {
        // Without a main player nobody can press the button.
        ResumeNumber(-1);
        return 1;
    }
    const float dx = pPlayer->GetPosX() - pShape->GetPosX();
    const float dy = pPlayer->GetPosY() - pShape->GetPosY();
    // Distance in the x and y plane: offsets 2 and 2 give about 2.83 and keep waiting, 3 and 1
    // give about 3.16, which hides the button and ends the wait.
    if (std::sqrt(dx * dx + dy * dy) > 3.0f) {
        pShape->ShowFreeUseBtn(false);
        ResumeNumber(0);
        vx::console::OutputEx(12, "luaYieldOnTouchFreeUseBtn::exec(%d)\n", m_nObjectID);
        return 1;
    }
    return 0;
}

int luaYieldOnTouchOnRemoteCall::exec()
{
    if (IsStale()) {
        return 1;
    }
    // The limit is 1500 whole seconds, so the wait gives up when the difference reaches 1501.
    if (CloseGuide() || WallSeconds() - m_nStart > 1500) {
        // Set before the resume, so an answer that arrives while the script runs is not delivered
        // to this wait a second time.
        m_bAnswered = true;
        ResumeText("{\"ret\":-1}");
        return 1;
    }
    return 0;
}

// Takes just the answer whose id matches, and only once. Returning 1 makes RunEntry delete the
// wait; a stale wait returns 0 here and is left for exec to end.
int luaYieldOnTouchOnRemoteCall::onremoatecallreturn(int nUID, const char* pszText)
{
    if (IsStale()) {
        return 0;
    }
    vx::console::OutputEx(10, "%d,%s", nUID, pszText ? pszText : "");
    if (m_bAnswered || nUID != m_nUID) {
        return 0;
    }
    m_bAnswered = true;
    static char s_szReply[256];
    // The reply is cut to 255 bytes plus the terminator. An empty one is replaced below by the
    // same failure text that the timeout gives.
    snprintf(s_szReply, sizeof(s_szReply), "%s", pszText ? pszText : "");
    ResumeText(s_szReply[0] ? s_szReply : "{\"ret\":-1}");
    vx::console::OutputEx(10, "lua state rcall end,%s,%s\n", m_strFunction.c_str(), s_szReply);
    return 1;
}

int luaYieldSlowAnimUntilSkillEnd::exec()
{
    if (IsStale()) {
        return 1;
    }
    if (!CloseGuide()) {
        GameManager* gm = GameManager::GetInstance();
        CPlayer* pPlayer = gm->GetMainPlayer();
        CSkill* pSkill = (gm->GetCurrentScene() && pPlayer) ? pPlayer->GetCurSkill() : nullptr;
        // A missing scene, player or skill counts as finished, so the script cannot hang on a
        // skill that no longer exists.
        m_bSkillOver = !pSkill || pSkill->IsFinish();
        if (!m_bSkillOver) {
            return 0;
        }
    }
    // Called before the resume, so that a time effect the script starts next is not overwritten by
    // this one.
    TimeRadioEffect(1.0f, 0);
    ResumeNumber(0);
    return 1;
}

int luaYieldWaitTalkFinishState::exec()
{
    if (IsStale()) {
        return 1;
    }
    GameManager* gm = GameManager::GetInstance();
    // Closing the guide ends the talk itself; otherwise the wait lasts until the talk state
    // returns to 0.
    if (CloseGuide()) {
        gm->EndTalk();
    } else if (gm->getTalkState() != 0) {
        return 0;
    }
    m_bTalkOver = true;
    ResumeNumber(0);
    return 1;
}

int luaYieldWaitSkillFinish::exec()
{
    if (IsStale()) {
        return 1;
    }
    if (!CloseGuide()) {
        CShape* pShape = FindSceneShape(m_nObjectType, m_nObjectID);
        // A shape that has left the scene counts as having no skill, which ends the wait.
        CSkill* pSkill = pShape ? pShape->GetCurSkill() : nullptr;
        m_bSkillOver = !pSkill || pSkill->IsFinish();
        if (!m_bSkillOver) {
            return 0;
        }
    }
    ResumeNumber(0);
    return 1;
}

// Returns 0 because the touch is only noted here; exec picks it up and works out the result.
int luaYieldWaitTouchGuide::ontouchscreenguidecontrol()
{
    m_bTouched = true;
    return 0;
}

int luaYieldWaitTouchGuide::exec()
{
    if (IsStale()) {
        return 1;
    }
    GameManager* gm = GameManager::GetInstance();
    if (CloseGuide()) {
        ResumeNumber(-1);
        EndTouchGuide();
        if (CPlayer* pPlayer = gm->GetMainPlayer()) {
            pPlayer->BeginCannotMove(0);
        }
        return 1;
    }
    // A timeout of 0 or less means no limit. With start 1000 and timeout 30, the wait ends at
    // second 1031.
    if (m_nTimeOut > 0 && WallSeconds() > m_nStart + m_nTimeOut) {
        ResumeNumber(-1);
        EndTouchGuide();
        return 1;
    }
    if (!m_bTouched) {
        return 0;
    }
    // Worked out before EndTouchGuide changes the guide state. The script gets 0 for a touch in
    // the guide control or under GetIsQiangZhiGuide, else -1.
    const int v = (gm->GetIsQiangZhiGuide() || gm->GetIsTouchInGuideControl()) ? 0 : -1;
    EndTouchGuide();
    ResumeNumber(v);
    if (CPlayer* pPlayer = gm->GetMainPlayer()) {
        pPlayer->BeginCannotMove(0);
    }
    return 1;
}

int luaYieldWaitPicGuideTouchScreen::ontouchscreen()
{
    if (IsStale()) {
        return 1;
    }
    // Touches up to and including the minimum delay are ignored, so the picture cannot be
    // dismissed by a tap made too early: with a delay of 500, a touch at 500 is dropped and one at
    // 501 counts.
    if (static_cast<uint32_t>(vx::time::GetCurTime() - m_dwStart) <= m_dwMinDelay) {
        return 0;
    }
    m_bTouched = true;
    GameManager* gm = GameManager::GetInstance();
    gm->SetCanInput(true);
    gm->ClosePictureGuideNow();
    return 1;
}

int luaYieldWaitPicGuideTouchScreen::exec()
{
    if (IsStale()) {
        return 1;
    }
    if (CloseGuide() || m_bTouched) {
        ResumeNumber(0);
        return 1;
    }
    return 0;
}

int luaYieldFunctionGuildPage::onfunctionguildtouch()
{
    m_bPressed = true;
    return 1;
}

int luaYieldFunctionGuildPage::exec()
{
    if (IsStale()) {
        return 1;
    }
    if (CloseGuide() || m_bPressed) {
        ResumeNumber(0);
        return 1;
    }
    return 0;
}

int luaYieldWaitPlayerOrMonsterTalkEnd::ontouchscreen()
{
    if (IsStale()) {
        return 1;
    }
    vx::console::OutputEx(10, "touched scrren once ,%d!\n", 1);
    // Once the talk is over, further touches are still reported as taken but no longer reach
    // TouchTalkText.
    if (m_bTalkOver) {
        return 1;
    }
    m_bTalkOver = TouchTalkText();
    return m_bTalkOver ? 1 : 0;
}

int luaYieldWaitPlayerOrMonsterTalkEnd::exec()
{
    if (IsStale()) {
        return 1;
    }
    if (CloseGuide() || m_bTalkOver) {
        ResumeNumber(0);
        return 1;
    }
    return 0;
}

int luaYieldTalBox::ontalboxselected(const char* pszKey)
{
    // A null key leaves an earlier selection in place. The key is only stored here; exec looks up
    // its value.
    if (pszKey) {
        m_strSelectedKey = pszKey;
    }
    return 1;
}

int luaYieldTalBox::exec()
{
    if (IsStale()) {
        return 1;
    }
    if (CloseGuide()) {
        ResumeText("{error=1}");
        return 1;
    }
    if (m_strSelectedKey.empty()) {
        return 0;
    }
    // The value of the last option with that label answers.
    const std::string* pValue = nullptr;
    // The loop does not stop at the first match: for options a=1, b=2, a=3 the key a answers 3. A
    // label not in the list answers {error=1}, as closing the guide does.
    for (const tagString_String_Talkbox& o : m_vOptions) {
        if (o.first == m_strSelectedKey) {
            pValue = &o.second;
        }
    }
    if (pValue) {
        // At most 255 bytes of the value reach the script.
        ResumeText(pValue->substr(0, 255).c_str());
    } else {
        ResumeText("{error=1}");
    }
    return 1;
}

// ---- CToLuaScriptMgr ----

CToLuaScriptMgr::CToLuaScriptMgr()
{
    m_vWaits.reserve(256);
}

CToLuaScriptMgr::~CToLuaScriptMgr()
{
    g_luaScriptMgr = nullptr;
    for (luaYieldCB* p : m_vWaits) {
        delete p;
    }
}

// The manager is built on the first call. g_luaScriptMgr stays null until then and becomes null
// again in the destructor.
CToLuaScriptMgr* CToLuaScriptMgr::GetInstance()
{
    static CToLuaScriptMgr s_mgr;
    g_luaScriptMgr = &s_mgr;
    return &s_mgr;
}

bool CToLuaScriptMgr::IsRegistered(lua_State* L) const
{
    return std::find(m_vStates.begin(), m_vStates.end(), L) != m_vStates.end();
}

size_t CToLuaScriptMgr::GetWaitCount() const
{
    return static_cast<size_t>(std::count_if(m_vWaits.begin(), m_vWaits.end(), [](luaYieldCB* p) { return p; }));
}

// Sums the whole kilobytes each registered state still uses after its collection. The list of
// states must not change during this walk.
size_t CToLuaScriptMgr::CollectAndCountKB()
{
    size_t n = 0;
    for (lua_State* L : m_vStates) {
        LuaProtectedCollect(L);
        n += static_cast<size_t>(lua_gc(L, LUA_GCCOUNT, 0));
    }
    return n;
}

// Null and already registered states are ignored, so one removal is enough to unregister a state.
void CToLuaScriptMgr::AddToLuaState(lua_State* L)
{
    if (L && !IsRegistered(L)) {
        m_vStates.push_back(L);
    }
}

// Unregisters the state and drops its waits, so no later walk uses it. This may be called from the
// script being resumed; Drop and Compact handle that case.
void CToLuaScriptMgr::RemoveToLuaState(lua_State* L)
{
    m_vStates.erase(std::remove(m_vStates.begin(), m_vStates.end(), L), m_vStates.end());
    for (size_t i = 0; i < m_vWaits.size(); ++i) {
        if (m_vWaits[i] && m_vWaits[i]->m_pLuaState == L) {
            Drop(i);
        }
    }
    Compact();
}

// Takes ownership of the wait, which is deleted when it ends or is dropped. A walk in progress
// reads the size anew at each step, so it can still reach a wait added here.
void CToLuaScriptMgr::YieldNow(luaYieldCB* pWait, lua_State* L)
{
    if (!pWait || !L) {
        return;
    }
    pWait->m_pLuaState = L;
    m_vWaits.push_back(pWait);
}

// Empties the slot at once but spares the wait whose method is on the call stack; the flag tells
// RunEntry to delete that one after it returns.
void CToLuaScriptMgr::Drop(size_t i)
{
    luaYieldCB* p = m_vWaits[i];
    m_vWaits[i] = nullptr;
    if (p == m_pRunning) {
        m_bRunningDropped = true;
    } else {
        delete p;
    }
}

void CToLuaScriptMgr::Compact()
{
    // Walks hold plain indices into the list, so slots may shift only when the outermost walk has
    // no call running.
    if (m_nWalkDepth == 0) {
        m_vWaits.erase(std::remove(m_vWaits.begin(), m_vWaits.end(), nullptr), m_vWaits.end());
    }
}

namespace {

// Marks the wait that runs game or script code, so that a removal from inside
// (its host destroyed by the resumed script) waits until it has returned.
struct RunningScope {
    RunningScope(luaYieldCB*& running, bool& dropped, int& depth, luaYieldCB* p)
        : m_running(running), m_dropped(dropped), m_depth(depth), m_prev(running), m_prevDropped(dropped)
    {
        m_running = p;
        m_dropped = false;
        ++m_depth;
    }
    ~RunningScope()
    {
        m_running = m_prev;
        m_dropped = m_prevDropped;
        --m_depth;
    }
    luaYieldCB*& m_running;
    bool& m_dropped;
    int& m_depth;
    luaYieldCB* m_prev;
    bool m_prevDropped;
};

}  // namespace

// Runs one wait's method and settles its ownership afterwards. The slot must not be null on entry.
// The result of the call is returned even when the wait was dropped meanwhile.
template <class F>
int CToLuaScriptMgr::RunEntry(size_t i, F call)
{
    luaYieldCB* p = m_vWaits[i];
    if (!IsRegistered(p->m_pLuaState)) {
        Drop(i);
        return 0;
    }
    int r;
    bool bDropped;
    {
        RunningScope scope(m_pRunning, m_bRunningDropped, m_nWalkDepth, p);
        r = call(p);
        // Copied inside the block, because the scope's destructor puts the earlier flag back.
        bDropped = m_bRunningDropped;
    }
    // Drop or RemoveCB has already emptied the slot, so only the object is left to delete.
    if (bDropped) {
        delete p;
    } else if (r) {
        m_vWaits[i] = nullptr;
        delete p;
    }
    return r;
}

void CToLuaScriptMgr::Loop()
{
    for (size_t i = 0; i < m_vWaits.size(); ++i) {
        // Stops after the first wait that ends, so one call finishes at most one; the rest are
        // polled on the next call. A wait that the resumed script has just added is therefore not
        // tested in the same pass.
        if (m_vWaits[i] && RunEntry(i, [](luaYieldCB* p) { return p->exec(); })) {
            break;
        }
    }
    Compact();
}

int CToLuaScriptMgr::onremoatecallreturn(int nUID, const char* pszText)
{
    for (size_t i = 0; i < m_vWaits.size(); ++i) {
        if (m_vWaits[i]) {
            RunEntry(i, [&](luaYieldCB* p) { return p->onremoatecallreturn(nUID, pszText); });
        }
    }
    Compact();
    return 1;
}

// Gives the oldest wait of that state, or null. The list keeps ownership, so the pointer is valid
// only until the wait ends or is removed.
luaYieldCB* CToLuaScriptMgr::FindCB(lua_State* L) const
{
    for (luaYieldCB* p : m_vWaits) {
        if (p && p->m_pLuaState == L) {
            return p;
        }
    }
    return nullptr;
}

// Deletes the wait only if it is found in the list, so a pointer already removed is not deleted
// twice. The running wait is left for RunEntry to delete.
void CToLuaScriptMgr::RemoveCB(luaYieldCB* pWait)
{
    bool bFound = false;
    for (size_t i = 0; i < m_vWaits.size(); ++i) {
        if (m_vWaits[i] == pWait) {
            m_vWaits[i] = nullptr;
            bFound = true;
        }
    }
    if (bFound) {
        if (pWait == m_pRunning) {
            m_bRunningDropped = true;
        } else {
            delete pWait;
        }
    }
    Compact();
}

// Passes an event to the waits in the list. The raised depth keeps Compact from shifting slots
// under the index when a handler leads to a removal. Handler results do not end a wait here; that
// is left to exec.
template <class F>
void CToLuaScriptMgr::ForEachWait(F f)
{
    ++m_nWalkDepth;
    for (size_t i = 0; i < m_vWaits.size(); ++i) {
        if (m_vWaits[i]) {
            f(m_vWaits[i]);
        }
    }
    --m_nWalkDepth;
    Compact();
}

bool CToLuaScriptMgr::ontouchscreen()
{
    bool bTaken = false;
    // The handler stands before the || so that it runs for every wait, even after one has taken
    // the touch.
    ForEachWait([&](luaYieldCB* p) { bTaken = p->ontouchscreen() != 0 || bTaken; });
    return bTaken;
}

void CToLuaScriptMgr::ontalboxselected(const char* pszKey)
{
    ForEachWait([&](luaYieldCB* p) { p->ontalboxselected(pszKey); });
}

void CToLuaScriptMgr::ontouchfreeusebutten(int nObjectID)
{
    ForEachWait([&](luaYieldCB* p) { p->ontouchfreeusebutten(nObjectID); });
}

void CToLuaScriptMgr::ontouchscreenguidecontrol()
{
    ForEachWait([](luaYieldCB* p) { p->ontouchscreenguidecontrol(); });
}

void CToLuaScriptMgr::onfunctionguildtouch()
{
    ForEachWait([](luaYieldCB* p) { p->onfunctionguildtouch(); });
}
