#pragma once
// Monsters and NPCs: the monster-table row they were built from, their kind
// type (2 = boss), the server-placement, AI and commander flags, the
// fixed-position flag and the walkability-grid block.

#include "scene/Shape.h"

class CMonster : public CShape {
public:
    CMonster();
    ~CMonster() override = default;

    // Monster table "FIXPOS" not 0: the monster never moves.
    bool IsFixPos() const { return m_nFixPos != 0; }
    // Monster table "BLOCK": 1 when the monster blocks grid cells.
    int GetBlock() const { return m_nBlock; }

    // Fills the monster from its monster-table row and that row's monsterbase
    // row; false when the row is missing.
    bool CreateByID(int nMonsterID, bool bFlag1, bool bFlag2);
    int GetMonsterID() const { return m_nMonsterID; }
    // 2 for a boss.
    int GetKindType() const { return m_nKindType; }
    uint32_t GetSleepTime() const { return m_dwSleepTime; }
    bool IsDefaultAI() const { return m_bDefaultAI; }
    void SetAIOn(bool bOn) { m_bAIOn = bOn; }
    void SetCommander(bool bOn) { m_bCommander = bOn; }
    bool IsCommander() const { return m_bCommander; }
    void SetTarget(CShape* pTarget) { m_pTarget = pTarget; }

    int m_nMonsterID = 0;
    int m_nKindType = 0;
    uint32_t m_dwSleepTime = 0;
    bool m_bDefaultAI = false;
    bool m_bAIOn = false;
    bool m_bCommander = false;
    bool m_bServerPlaced = false;
    CShape* m_pTarget = nullptr;
    int m_nFixPos = 0;
    int m_nBlock = 0;
    bool m_bBlockApplied = false;
    // "X_LEFT_DISTANCE", "Y_TOP_DISTANCE", "X_RIGHT_DISTANCE", "Y_BOTTOM_DISTANCE".
    float m_fBlockLeft = 0.0f;
    float m_fBlockTop = 0.0f;
    float m_fBlockRight = 0.0f;
    float m_fBlockBottom = 0.0f;
};
