#pragma once
// Monsters and NPCs: the monster-table row they were built from, their kind
// type (2 = boss), the server-placement and AI flags, the fixed-position flag
// and the walkability-grid block.

#include <jansson.h>

#include <string>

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
    int GetMonsterKind() const override { return m_nKindType; }
    // Monster table "SEVERMONSTER" 1.
    bool IsServerMonster() const override { return m_bServerMonster; }
    uint32_t GetSleepTime() const { return m_dwSleepTime; }
    bool IsDefaultAI() const { return m_bDefaultAI; }
    void SetAIOn(bool bOn) { m_bAIOn = bOn; }
    void SetCommander(bool bOn) { SetIsCommander(bOn); }
    void SetTarget(CShape* pTarget) { m_pTarget = pTarget; }

    int m_nMonsterID = 0;
    int m_nKindType = 0;
    uint32_t m_dwSleepTime = 0;
    bool m_bDefaultAI = false;
    bool m_bAIOn = false;
    bool m_bServerPlaced = false;
    bool m_bServerMonster = false;
    CShape* m_pTarget = nullptr;
    int m_nBlock = 0;
    bool m_bBlockApplied = false;
    // "X_LEFT_DISTANCE", "Y_TOP_DISTANCE", "X_RIGHT_DISTANCE", "Y_BOTTOM_DISTANCE".
    float m_fBlockLeft = 0.0f;
    float m_fBlockTop = 0.0f;
    float m_fBlockRight = 0.0f;
    float m_fBlockBottom = 0.0f;

    // ---- Monsters the server sends ----

    // Builds the monster from its server JSON ("index", "hp", "maxhp",
    // "monsterid", "xpos", "ypos" and the optional keys); 1 on success, 0 when
    // the text is no JSON object.
    int json_decode(const std::string& strText);
    // The same from a parsed object (not released here).
    int json_decode(json_t* pRoot);
    void SetExtraValue(int nIndex, int nValue);
    // 0 outside 0 to 4.
    int GetExtraValue(int nIndex) const;
    bool IsMine() const { return m_bMine; }
    int GetMineIndex() const { return m_nMineIndex; }
    int GetIgnoreOnStage() const { return m_nIgnoreOnStage; }

    int m_nExtraValue[5] = {0, 0, 0, 0, 0};
    bool m_bMine = false;
    int m_nMineIndex = 0;
    int m_nIgnoreOnStage = 0;

    // Combat: shield ("SHIELD_VALUE"), power, and the touch flag that makes
    // every hit take exactly one point.
    uint32_t m_dwShield = 0;
    float m_fPower = 1.0f;
    int m_nTouchFlag = 0;
};
