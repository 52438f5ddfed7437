#pragma once
// Monsters and NPCs. Only what the object tree asks of a monster is here so
// far: the fixed-position flag and the walkability-grid block.

#include "scene/Shape.h"

class CMonster : public CShape {
public:
    CMonster();
    ~CMonster() override = default;

    // Monster table "FIXPOS" not 0: the monster never moves.
    bool IsFixPos() const { return m_nFixPos != 0; }
    int GetMonsterKind() const override { return m_nMonsterType; }
    bool IsServerMonster() const override { return m_bServerMonster; }
    // Monster table type: 0 NPC, 1 normal, 2 boss, 3 elite, 4 pet.
    int m_nMonsterType = 1;
    // The monster table row the monster was made from.
    int m_nMonsterID = 0;
    bool m_bServerMonster = false;
    // Monster table "BLOCK": 1 when the monster blocks grid cells.
    int GetBlock() const { return m_nBlock; }

    int m_nBlock = 0;
    bool m_bBlockApplied = false;
    // "X_LEFT_DISTANCE", "Y_TOP_DISTANCE", "X_RIGHT_DISTANCE", "Y_BOTTOM_DISTANCE".
    float m_fBlockLeft = 0.0f;
    float m_fBlockTop = 0.0f;
    float m_fBlockRight = 0.0f;
    float m_fBlockBottom = 0.0f;
};
