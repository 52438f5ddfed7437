#pragma once
// Actor base: hit points, camp, movement state and the per-frame checks the
// game frame and the scene ask of an actor.

#include <list>

#include "km/km.h"
#include "scene/GameObject.h"

class CSkill;

class CShape : public CGameObject {
public:
    CShape() = default;
    ~CShape() override;

    virtual bool IsInCannotMove() { return m_bCannotMove; }
    virtual void AutoMoveAI() {}
    virtual void CheckVisible() {}
    virtual uint32_t GetHP() { return m_dwHP; }
    virtual void SetHP(uint32_t dwHP) { m_dwHP = dwHP; }
    virtual uint32_t GetMaxHP() { return m_dwMaxHP; }
    void SetMaxHP(uint32_t dwHP) { m_dwMaxHP = dwHP; }
    virtual uint32_t GetMP() { return m_dwMP; }
    virtual void SetMP(uint32_t dwMP) { m_dwMP = dwMP; }
    virtual uint32_t GetMaxMP() { return m_dwMaxMP; }
    void SetMaxMP(uint32_t dwMP) { m_dwMaxMP = dwMP; }
    virtual void SetNq(int nNq) { m_nNq = nNq; }
    virtual int GetNq() { return m_nNq; }
    virtual int GetMaxNq() { return m_nMaxNq; }
    void SetMaxNq(int nNq) { m_nMaxNq = nNq; }
    // Shows or hides the actor's free-use button.
    virtual void ShowFreeUseBtn(bool bShow) { m_bShowFreeUseBtn = bShow; }
    // The skill the actor is using; null when none.
    CSkill* GetCurSkill() const { return m_pCurSkill; }
    int GetLevel() const { return m_nLevel; }
    void SetLevel(int nLevel) { m_nLevel = nLevel; }
    int GetCamp() const { return m_nCamp; }
    void SetCamp(int nCamp) { m_nCamp = nCamp; }
    bool IsFloating() const { return m_bFloating; }
    void SetFloating(bool bOn) { m_bFloating = bOn; }
    void ShowHpBar(bool bOn) { m_bShowHpBar = bOn; }
    void EnableCanBeAttack(bool bOn) { m_bCanBeAttack = bOn; }
    void SetVisible(bool bOn) { m_bVisible = bOn; }
    bool IsVisible() const { return m_bVisible; }
    float GetXSpeed() const { return m_fXSpeed; }
    void SetXSpeed(float fSpeed) { m_fXSpeed = fSpeed; }
    bool IsArrive() const { return m_bArrive; }
    void SetIsArrive(bool bArrive) { m_bArrive = bArrive; }
    const kmVec3& GetBeginPos() const { return m_vBeginPos; }
    const kmVec3& GetEndPos() const { return m_vEndPos; }
    bool GetIsMining() const { return m_bMining; }

    // The object that summoned this one (kind and id; TYPE_KNOWEN and 0 for none).
    int GetSummonSrcShapeType() const { return m_nSummonSrcType; }
    uint32_t GetSummonSrcShapeID() const { return m_dwSummonSrcID; }
    void SetSummonSourceShape(int nType, uint32_t dwID)
    {
        m_nSummonSrcType = nType;
        m_dwSummonSrcID = dwID;
    }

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
    int m_nLevel = 1;
    int m_nCamp = -1;
    int m_nSummonSrcType = TYPE_KNOWEN;
    uint32_t m_dwSummonSrcID = 0;
    bool m_bFloating = false;
    bool m_bShowHpBar = false;
    bool m_bCanBeAttack = true;
    bool m_bVisible = true;
    // One skill object per skill id used (owned; parked with the actor).
    std::list<CSkill*> m_listSkillCache;
};
