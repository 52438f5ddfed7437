#pragma once
// Suspended scripts and their waits. A waiting global creates a luaYieldCB,
// hands it to the manager with the script's state and yields; the game sends
// the waits its notices (touches, talk-box choices, remote-call replies...), and
// once a frame Loop resumes at most one script whose wait is over. The manager
// owns the waits. Main thread only; Loop does not allocate.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct lua_State;

// A wait of a suspended script. exec: 1 = over (the manager deletes it), 0 = keep
// waiting; a wait whose state is no longer suspended is stale and over at once.
class luaYieldCB {
public:
    virtual ~luaYieldCB() {}
    virtual int exec() = 0;
    virtual int ontouchscreen() { return 0; }
    virtual int ontalboxselected(const char* /*pszKey*/) { return 1; }
    virtual int ontouchfreeusebutten(int /*nObjectID*/) { return 1; }
    virtual int ontouchscreenguidecontrol() { return 0; }
    virtual int onremoatecallreturn(int /*nUID*/, const char* /*pszText*/) { return 0; }
    virtual int onfunctionguildtouch() { return 1; }

    lua_State* m_pLuaState = nullptr;

protected:
    bool IsStale() const;
    // Pushes nothing / a number / a text and resumes the waiting script.
    void Resume();
    void ResumeNumber(double v);
    void ResumeText(const char* pszText);
};

class luaYieldWaitTouchScreen : public luaYieldCB {
public:
    int exec() override;
    int ontouchscreen() override;
    bool m_bTouched = false;
};

class luaYieldWaitTimeOut : public luaYieldCB {
public:
    luaYieldWaitTimeOut(uint32_t dwStart, uint32_t dwDuration) : m_dwStart(dwStart), m_dwDuration(dwDuration) {}
    int exec() override;
    uint32_t m_dwStart;
    uint32_t m_dwDuration;
};

class luaYieldSetTimeOut : public luaYieldCB {
public:
    luaYieldSetTimeOut(uint32_t dwStart, uint32_t dwDuration, const char* pszFunc)
        : m_dwStart(dwStart), m_dwDuration(dwDuration), m_strFunction(pszFunc ? pszFunc : "")
    {
    }
    int exec() override;
    uint32_t m_dwStart;
    uint32_t m_dwDuration;
    std::string m_strFunction;
};

class luaYieldOnTouchFreeUseBtn : public luaYieldCB {
public:
    explicit luaYieldOnTouchFreeUseBtn(int nObjectID);
    int exec() override;
    int ontouchfreeusebutten(int nObjectID) override;
    int m_nObjectID;
    bool m_bPressed = false;
};

class luaYieldOnTouchOnRemoteCall : public luaYieldCB {
public:
    luaYieldOnTouchOnRemoteCall(const char* pszFunc, const char* pszData, int64_t nStart, int nUID)
        : m_strFunction(pszFunc ? pszFunc : ""), m_strData(pszData ? pszData : ""), m_nStart(nStart), m_nUID(nUID)
    {
    }
    int exec() override;
    int onremoatecallreturn(int nUID, const char* pszText) override;
    std::string m_strFunction;
    std::string m_strData;
    int64_t m_nStart;  // wall clock, seconds
    int m_nUID;
    bool m_bAnswered = false;
};

class luaYieldSlowAnimUntilSkillEnd : public luaYieldCB {
public:
    int exec() override;
    bool m_bSkillOver = false;
};

class luaYieldWaitTalkFinishState : public luaYieldCB {
public:
    int exec() override;
    bool m_bTalkOver = false;
};

class luaYieldWaitSkillFinish : public luaYieldCB {
public:
    luaYieldWaitSkillFinish(int nType, int nID) : m_nObjectType(nType), m_nObjectID(nID) {}
    int exec() override;
    int m_nObjectType;
    int m_nObjectID;
    bool m_bSkillOver = false;
};

class luaYieldWaitTouchGuide : public luaYieldCB {
public:
    luaYieldWaitTouchGuide(int64_t nTimeOut, int64_t nStart) : m_nTimeOut(nTimeOut), m_nStart(nStart) {}
    int exec() override;
    int ontouchscreenguidecontrol() override;
    bool m_bTouched = false;
    int64_t m_nTimeOut;  // seconds
    int64_t m_nStart;    // wall clock, seconds
};

class luaYieldWaitPicGuideTouchScreen : public luaYieldCB {
public:
    explicit luaYieldWaitPicGuideTouchScreen(uint32_t dwStart) : m_dwStart(dwStart) {}
    int exec() override;
    int ontouchscreen() override;
    bool m_bTouched = false;
    uint32_t m_dwStart;
    uint32_t m_dwMinDelay = 1000;
};

class luaYieldFunctionGuildPage : public luaYieldCB {
public:
    int exec() override;
    int onfunctionguildtouch() override;
    bool m_bPressed = false;
};

class luaYieldWaitPlayerOrMonsterTalkEnd : public luaYieldCB {
public:
    int exec() override;
    int ontouchscreen() override;
    bool m_bTalkOver = false;
};

class luaYieldTalBox : public luaYieldCB {
public:
    typedef std::pair<std::string, std::string> tagString_String_Talkbox;  // label, value
    luaYieldTalBox(std::vector<tagString_String_Talkbox> options, uint32_t dwCreateTime)
        : m_vOptions(std::move(options)), m_dwCreateTime(dwCreateTime)
    {
    }
    int exec() override;
    int ontalboxselected(const char* pszKey) override;
    std::vector<tagString_String_Talkbox> m_vOptions;
    std::string m_strSelectedKey;
    uint32_t m_dwCreateTime;
};

class CToLuaScriptMgr {
public:
    static CToLuaScriptMgr* GetInstance();
    ~CToLuaScriptMgr();

    void AddToLuaState(lua_State* L);
    // Unregisters the state and deletes its pending waits without resuming them.
    void RemoveToLuaState(lua_State* L);
    // Takes ownership of the wait; null arguments are ignored.
    void YieldNow(luaYieldCB* pWait, lua_State* L);
    // Once a frame: resumes at most one script whose wait is over.
    void Loop();
    int onremoatecallreturn(int nUID, const char* pszText);
    void RemoveCB(luaYieldCB* pWait);
    // The pending wait of the state; null when it has none.
    luaYieldCB* FindCB(lua_State* L) const;

    // Notices to every pending wait. ontouchscreen: true when a wait took the touch.
    bool ontouchscreen();
    void ontalboxselected(const char* pszKey);
    void ontouchfreeusebutten(int nObjectID);
    void ontouchscreenguidecontrol();
    void onfunctionguildtouch();

    bool IsRegistered(lua_State* L) const;
    size_t GetWaitCount() const;
    // Registered hosts, and the Lua memory all of them still use in kilobytes:
    // each is fully collected first, so that garbage not yet swept is not
    // counted (how much of it is left depends on when the count is taken).
    size_t GetStateCount() const { return m_vStates.size(); }
    const std::vector<lua_State*>& GetStates() const { return m_vStates; }
    size_t CollectAndCountKB();

private:
    CToLuaScriptMgr();
    // Unlinks entry i and deletes its wait (later, when it is running).
    void Drop(size_t i);
    void Compact();
    // Runs call on entry i with removal guarded; unlinks and deletes the wait
    // when call returns 1 or its state is gone. Returns call's result (0 when gone).
    template <class F>
    int RunEntry(size_t i, F call);
    template <class F>
    void ForEachWait(F f);

    std::vector<lua_State*> m_vStates;
    std::vector<luaYieldCB*> m_vWaits;  // null entries are unlinked by the walks
    luaYieldCB* m_pRunning = nullptr;   // wait inside exec or a notice
    bool m_bRunningDropped = false;
    int m_nWalkDepth = 0;
};

extern CToLuaScriptMgr* g_luaScriptMgr;
