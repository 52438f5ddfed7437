#pragma once
// The player as an actor: the four key flags of the stick and the keyboard,
// the per-frame move and the role variables the game manager reads.

#include <deque>
#include <map>
#include <string>

#include "scene/Shape.h"

class CPlayer;
namespace Cmd {
struct t_NullCmd;
}

// A command of the player's auto-command queue; exec returns 1 when done.
class ACAutoCommand {
public:
    explicit ACAutoCommand(int nKind) : m_nKind(nKind) {}
    virtual ~ACAutoCommand() {}
    virtual int exec(CPlayer* pPlayer) = 0;
    int m_nKind;
};

// A server notify for the player's script (kind 4), delivered once the script
// is not suspended.
class ACDelayedNotify : public ACAutoCommand {
public:
    ACDelayedNotify(const char* pszFunc, const char* pszData)
        : ACAutoCommand(4), m_strFunc(pszFunc ? pszFunc : ""), m_strData(pszData ? pszData : "")
    {
    }
    int exec(CPlayer* pPlayer) override;
    std::string m_strFunc;
    std::string m_strData;
};
class CSpirit;

// Final fighting values of a player.
struct tagPlayerFinalProperty {
    uint32_t attack = 0;
    uint32_t defense = 0;
    uint32_t hp = 0;
    uint32_t mp = 0;
    uint32_t hprecover = 0;
    uint32_t mprecover = 0;
    uint32_t baoji = 0;
    uint32_t kangbao = 0;
    uint32_t sanbi = 0;
    uint32_t hit = 0;
    float baojihurt = 0.0f;
    float baojidef = 0.0f;
};

class CPlayer : public CShape {
public:
    CPlayer();
    ~CPlayer() override;

    // Runs the auto-command queue each frame.
    void AutoMoveAI() override { CheckAutoCommands(); }
    // Appends a command (owned from now on).
    void AddAutoCommand(ACAutoCommand* pCommand);
    // Runs the queue from the front; a command not done stays, and so do the ones behind it.
    void CheckAutoCommands();
    size_t GetAutoCommandCount() const { return m_queAutoCommand.size(); }
    // Runs the player script's function with the text: 1 when there is no
    // script or the call was not refused, 0 while the script is suspended.
    int OnNotify(const char* pszFunc, const char* pszData);
    // -1 (or any non-zero) locks the player in place, 0 releases it.
    void BeginCannotMove(int nValue) { m_bCannotMove = nValue != 0; }
    // A fresh pet record in place of the current one (created when there is none).
    void NewSprit();
    CSpirit* GetSpirit() const { return m_pSpirit; }

    // One movement step from the key flags (the world fills this in).
    virtual void PlayerMove() {}
    // Clears the four key flags.
    void KeyMoveClear();
    // 1 while the player fights on its own (idle fight).
    int InGuaJi() const { return m_bGuaJi ? 1 : 0; }

    // A role variable as int; 0 when missing.
    int GetVarInt(const char* pszName) const;
    // Stores a role variable locally.
    void SaveVarInt(const char* pszName, int nValue);

    tagPlayerFinalProperty& GetPlayerFinalProperty() { return m_finalProperty; }

    // The player is a member of a team.
    bool IsMeInTeam() const { return m_bInTeam; }
    int GetGold() const { return m_nGold; }
    int GetMoney() const { return m_nMoney; }
    // Sends a command of this player to the game server.
    void SendCmdToMe(Cmd::t_NullCmd* pCmd, int nLen);

    // Held directions, written by the stick and the keyboard.
    bool m_bKeyLeft = false;
    bool m_bKeyRight = false;
    bool m_bKeyUp = false;
    bool m_bKeyDown = false;
    bool m_bGuaJi = false;
    bool m_bInTeam = false;
    int m_nGold = 0;
    int m_nMoney = 0;

private:
    std::map<std::string, int> m_mapVar;
    tagPlayerFinalProperty m_finalProperty;
    std::deque<ACAutoCommand*> m_queAutoCommand;
    CSpirit* m_pSpirit = nullptr;
};
