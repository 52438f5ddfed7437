#pragma once
// Actor base: hit points, movement state and the per-frame checks the game
// frame asks of an actor.

#include "km/km.h"
#include "scene/GameObject.h"

class CShape : public CGameObject {
public:
    CShape() = default;
    ~CShape() override = default;

    virtual bool IsInCannotMove() { return m_bCannotMove; }
    virtual void AutoMoveAI() {}
    virtual void CheckVisible() {}
    virtual uint32_t GetHP() { return m_dwHP; }
    virtual void SetHP(uint32_t dwHP) { m_dwHP = dwHP; }
    float GetXSpeed() const { return m_fXSpeed; }
    void SetXSpeed(float fSpeed) { m_fXSpeed = fSpeed; }
    bool IsArrive() const { return m_bArrive; }
    void SetIsArrive(bool bArrive) { m_bArrive = bArrive; }
    const kmVec3& GetBeginPos() const { return m_vBeginPos; }
    const kmVec3& GetEndPos() const { return m_vEndPos; }
    bool GetIsMining() const { return m_bMining; }

    // Movement state as the world sets it.
    bool m_bCannotMove = false;
    bool m_bArrive = true;
    bool m_bMining = false;
    float m_fXSpeed = 0.0f;
    kmVec3 m_vBeginPos{0.0f, 0.0f, 0.0f};
    kmVec3 m_vEndPos{0.0f, 0.0f, 0.0f};
    uint32_t m_dwHP = 1;
};
