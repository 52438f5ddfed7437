#pragma once
// The concrete scene: turns the scene's event hooks into the messages that
// keep the other clients of a shared scene informed (deaths, moves, skills).

#include "scene/Scene.h"

class CPublicScene : public CScene {
public:
    CPublicScene() = default;
    ~CPublicScene() override = default;

    void OnShapeDied(CShape* pDead, CShape* pKiller) override;
    void OnPlayerMove(CPlayer* pPlayer) override;
    void OnShapeUseSkill(CShape* pShape) override;
    void OnShapeSkillStop(CShape* pShape) override;
    int CreateCallMonster(uint32_t dwTableID, CShape* pSource, float x, float y) override;
};
