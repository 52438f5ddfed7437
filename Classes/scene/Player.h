#pragma once
// The player as an actor: the four key flags of the stick and the keyboard,
// the per-frame move and the role variables the game manager reads.

#include <map>
#include <string>

#include "scene/Shape.h"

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

    // Held directions, written by the stick and the keyboard.
    bool m_bKeyLeft = false;
    bool m_bKeyRight = false;
    bool m_bKeyUp = false;
    bool m_bKeyDown = false;
    bool m_bGuaJi = false;

private:
    std::map<std::string, int> m_mapVar;
    tagPlayerFinalProperty m_finalProperty;
    CSpirit* m_pSpirit = nullptr;
};
