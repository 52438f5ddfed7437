#pragma once
// The player's auto commands: walk to a point, touch an NPC, change scene,
// open the stage selection, deliver a delayed notify to the player script.
// The player's queue owns them; its head runs once a frame.

#include <cstdint>
#include <string>

class CMonster;
class CPlayer;
class CScene;

class CToLuaScript;
// Whether the name is a Lua function of the script (never a library or API function).
bool IsGameScriptFunction(CToLuaScript* pScript, const char* pszFunc);
bool IsPlayerScriptFunction(CPlayer* pPlayer, const char* pszFunc);
// Appends an open-map-guide command (a, b, true) after removing the same.
void QueueMapGuide(CPlayer* pPlayer, int a, int b);

class CShapeAutoCommandBase {
public:
    explicit CShapeAutoCommandBase(int nKind) : m_nKind(nKind) {}
    virtual ~CShapeAutoCommandBase() {}
    // 1 when the command is done.
    virtual int exec(CPlayer* pPlayer) = 0;
    int m_nKind;
};

// Enters the scene unless it is the current one.
class ACAutoTranser2Map : public CShapeAutoCommandBase {
public:
    ACAutoTranser2Map() : CShapeAutoCommandBase(0) {}
    int exec(CPlayer* pPlayer) override;
    int m_nSceneID = 0;
    std::string m_strText;
};

// A scene change the server ordered with a delay: requests the scene once the
// game clock reaches the due time.
class ACAutoChangeScene : public CShapeAutoCommandBase {
public:
    ACAutoChangeScene(int nSceneID, uint32_t dwDueTime)
        : CShapeAutoCommandBase(0), m_nSceneID(nSceneID), m_dwDueTime(dwDueTime)
    {
    }
    int exec(CPlayer* pPlayer) override;
    int m_nSceneID;
    uint32_t m_dwDueTime;
};

// Walks to the point; done on arrival within 0.5.
class ACAutoMoveTo : public CShapeAutoCommandBase {
public:
    ACAutoMoveTo() : CShapeAutoCommandBase(1) {}
    int exec(CPlayer* pPlayer) override;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    bool m_bStarted = false;
};

// Touches the NPC of that original name once it is in the current scene.
class ACAutoTouchNpC : public CShapeAutoCommandBase {
public:
    explicit ACAutoTouchNpC(const char* pszName) : CShapeAutoCommandBase(2), m_strName(pszName ? pszName : "") {}
    int exec(CPlayer* pPlayer) override;
    std::string m_strName;
    int m_nSceneID = -1;
};

// Opens the stage selection.
class ACAutoOpenMapGuild : public CShapeAutoCommandBase {
public:
    ACAutoOpenMapGuild() : CShapeAutoCommandBase(3) {}
    int exec(CPlayer* pPlayer) override;
    int m_nA = 0;
    int m_nB = 0;
    bool m_bFlag = false;
};

// A server notify for the player's script, delivered once the script is not
// suspended.
class ACDelayedNotify : public CShapeAutoCommandBase {
public:
    ACDelayedNotify(const char* pszFunc, const char* pszData)
        : CShapeAutoCommandBase(4), m_strFunc(pszFunc ? pszFunc : ""), m_strData(pszData ? pszData : "")
    {
    }
    int exec(CPlayer* pPlayer) override;
    std::string m_strFunc;
    std::string m_strData;
};
