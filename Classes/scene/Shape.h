#pragma once
// Actor base: hit points, movement state and the per-frame checks the game
// frame asks of an actor.

#include "km/km.h"
#include "scene/GameObject.h"

class CSkill;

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
    virtual uint32_t GetMaxHP() { return m_dwMaxHP; }
    virtual uint32_t GetMP() { return m_dwMP; }
    virtual void SetMP(uint32_t dwMP) { m_dwMP = dwMP; }
    virtual uint32_t GetMaxMP() { return m_dwMaxMP; }
    virtual void SetNq(int nNq) { m_nNq = nNq; }
    virtual int GetNq() { return m_nNq; }
    virtual int GetMaxNq() { return m_nMaxNq; }
    // Shows or hides the actor's free-use button.
    virtual void ShowFreeUseBtn(bool bShow) { m_bShowFreeUseBtn = bShow; }
    // The skill the actor is using; null when none.
    CSkill* GetCurSkill() const { return m_pCurSkill; }

    // Movement state as the world sets it.
    bool m_bCannotMove = false;
    bool m_bArrive = true;
    bool m_bMining = false;
    float m_fXSpeed = 0.0f;
    kmVec3 m_vBeginPos{0.0f, 0.0f, 0.0f};
    kmVec3 m_vEndPos{0.0f, 0.0f, 0.0f};
    uint32_t m_dwHP = 1;
    uint32_t m_dwMaxHP = 1;
    uint32_t m_dwMP = 0;
    uint32_t m_dwMaxMP = 0;
    int m_nNq = 0;
    int m_nMaxNq = 0;
    bool m_bShowFreeUseBtn = false;
    CSkill* m_pCurSkill = nullptr;
};
