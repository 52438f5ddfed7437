#pragma once
// A timed status effect on an actor: a child of kind 30 of the actor (its
// owner) keyed by its buffer id. Its id chooses what it changes at the start,
// on a re-add, while it lives (ticks of damage or healing, auras) and at its
// removal; its numbers come from the buffer table and from whoever adds it.
// Main thread only.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "scene/GameObject.h"

class CShape;

class CBuffer : public CGameObject {
public:
    CBuffer();
    explicit CBuffer(int nBufferID);
    ~CBuffer() override;

    void InitByBufferID(int nBufferID);
    void Reset() override;
    void AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum) override;
    virtual void StartScript(const char* pszName);
    void StartBuffer();
    void ReDoBuffer();
    void OnBufferDel();

    int GetBufferID() const { return m_nBufferID; }
    void UpdateBufferAddTime();
    uint32_t GetBufferAddTime() const { return GetAddTime(); }
    CShape* GetSrcShape() const;
    CShape* GetShiFangShape() const;
    static bool IsNeedCompareHardStraight(int nBufferID);
    void RefreshPlayerHPRecover();
    void RefreshPlayerMPRecover();

    // ---- Setters and getters ----
    void SetShiFangType(uint32_t dw) { m_dwCasterKind = dw; }
    void SetShiFangID(uint32_t dw) { m_dwCasterID = dw; }
    int GetCasterKind() const { return static_cast<int>(m_dwCasterKind); }
    uint32_t GetCasterID() const { return m_dwCasterID; }
    // A scale that is not a finite number is refused (console line); the
    // previous one stays.
    void SetHurtScale(float f);
    float GetHurtScale() const { return m_fHurtScale; }
    float GetPreHurtScale() const { return m_fPreHurtScale; }
    void SetBufferLastTime(uint32_t dw) { m_dwLastTime = dw; }
    uint32_t GetBufferLastTime() const { return m_dwLastTime; }
    void SetBufferElapse(uint32_t dw) { m_dwElapse = dw; }
    uint32_t GetBufferElapse() const { return m_dwElapse; }
    void SetFixNum(uint32_t dw) { m_dwValue = dw; }
    uint32_t GetFixNum() const { return m_dwValue; }
    void SetBufferValue(uint32_t dw) { m_dwValue = dw; }
    uint32_t GetFixedValue() const { return m_dwValue; }
    // A damage per tick given by the adder is kept by the start.
    void SetBufferHurtOneTime(uint32_t dw)
    {
        m_dwHurtOneTime = dw;
        m_bFixedDamage = true;
    }
    uint32_t GetBufferHurtOneTime() const { return m_dwHurtOneTime; }
    uint32_t GetBufferLostHPColor() const { return m_dwLostHPColor; }
    float GetSpeedScale() const { return m_fSpeedFactor; }
    void SetSpeedScale(float f) { m_fSpeedFactor = f; }
    float GetRebountRate() const { return m_fReboundRate; }
    float GetAttackAdd() const { return m_fAttackAdd; }
    float GetDefenseAdd() const { return m_fDefenseAdd; }
    float GetAttackSub() const { return m_fAttackSub; }
    float GetDefenseSub() const { return m_fDefenseSub; }
    float GetBaojiAdd() const { return m_fBaojiAdd; }
    int GetHPAdd() const { return m_nHPAdd; }
    int GetMPAdd() const { return m_nMPAdd; }
    int GetAttackAddNum() const { return m_nAttackAddNum; }
    uint32_t GetHPRecover() const { return m_dwHPRecover; }
    uint32_t GetMPRecover() const { return m_dwMPRecover; }
    int GetHpRecover() const { return static_cast<int>(m_dwHPRecover); }
    int GetMpRecover() const { return static_cast<int>(m_dwMPRecover); }
    void AddHPRecover(uint32_t dw) { m_dwHPRecover = dw > m_dwHPRecover ? dw : m_dwHPRecover; }
    void AddMPRecover(uint32_t dw) { m_dwMPRecover = dw > m_dwMPRecover ? dw : m_dwMPRecover; }
    // Bonuses and reductions only grow; the attack count and HP value are set.
    void AddAttack(float f) { m_fAttackAdd = std::max(m_fAttackAdd, f); }
    void AddDefenseAdd(float f) { m_fDefenseAdd = std::max(m_fDefenseAdd, f); }
    void AddBaoji(float f) { m_fBaojiAdd = std::max(m_fBaojiAdd, f); }
    void SubAttack(float f) { m_fAttackSub = std::max(m_fAttackSub, f); }
    void SubDefense(float f) { m_fDefenseSub = std::max(m_fDefenseSub, f); }
    void AddRebountRate(float f) { m_fReboundRate = std::max(m_fReboundRate, f); }
    void AddPoisonAttack(uint32_t dw) { m_nPosionAttack = static_cast<int>(std::max(GetPoisonAttackAdd(), dw)); }
    uint32_t GetPoisonAttackAdd() const { return static_cast<uint32_t>(m_nPosionAttack); }
    void AddAttackNum(int n) { m_nAttackAddNum = n; }
    void AddHP(uint32_t dw) { m_nHPAdd = static_cast<int>(dw); }
    uint32_t GetImageSetId() const { return static_cast<uint32_t>(m_nImageSetID); }
    uint32_t GetIconId() const { return static_cast<uint32_t>(m_nIconID); }
    uint32_t GetEffectID() const { return m_dwEffectID; }
    int GetBaseHP() const { return m_nBaseHP; }
    size_t GetTickSlotCount() const { return m_vTick.size(); }
    int GetImageSetID() const { return m_nImageSetID; }
    int GetIconID() const { return m_nIconID; }
    // Counters kept for the object-leak and re-add checks.
    bool IsDelRun() const { return m_bDelRun; }
    int GetStartCount() const { return m_nStarted; }
    int GetRedoCount() const { return m_nRedone; }

    // What the owner's buffer sums add up.
    float m_fAttackAdd = 0.0f;
    float m_fAttackSub = 0.0f;
    float m_fDefenseAdd = 0.0f;
    float m_fDefenseSub = 0.0f;
    float m_fBaojiAdd = 0.0f;
    int m_nPosionAttack = 0;
    int m_nAttackAddNum = 0;
    int m_nHPAdd = 0;
    int m_nMPAdd = 0;
    float m_fSpeedFactor = 1.0f;
    float m_fReboundRate = 0.0f;

private:
    void MakeTicks();
    // The owner, with the tick slots remade for the ticking ids.
    CShape* OwnerWithTicks();
    void StepTick(CShape* pOwner, uint32_t dwNow);
    void CatchUpTicks(CShape* pOwner, uint32_t dwNow);
    void Tick(CShape* pOwner);
    void RaiseTo(float& f) const { f = m_fHurtScale > f ? m_fHurtScale : f; }
    void KeptEffect(CShape* pOwner, uint32_t& dwEffectID, uint32_t dwModel, int nAttach);
    uint32_t RememberedEffect(CShape* pOwner, uint32_t dwModel, int nAttach);
    void DeleteEffect(CShape* pOwner, uint32_t dwEffectID);
    void Transform(CShape* pOwner, int nModel, uint32_t dwWeapon, bool bCannotHard);
    void Untransform(CShape* pOwner, int nModel);
    void Bind(CShape* pOwner, uint32_t dwModel, int nAttach, uint32_t dwMove, uint32_t dwSkill, const char* pszAction);
    void SendHPToServer(CShape* pOwner);
    void TickDamage(CShape* pOwner, int nBlood);
    void DamageAround(CShape* pOwner, float dx, float dy, int nBlood, uint32_t dwEffect, int nBuffer);
    void RecoveryAura(int nBufferID, bool bHP);
    void AuraTick(CShape* pOwner, uint32_t dwNow);
    bool IsExpired(uint32_t dwNow) const;
    bool Behaves() const;

    int m_nBufferID = 0;
    uint32_t m_dwHPRecover = 0;
    uint32_t m_dwMPRecover = 0;
    uint32_t m_dwLostHPColor = 0xFF00FF00u;
    uint32_t m_dwLastTime = 1000;
    float m_fHurtScale = 1.0f;
    uint32_t m_dwElapse = 500;
    uint32_t m_dwHurtOneTime = 0;
    bool m_bCompareHardStraight = false;
    float m_fRange = 1.0f;
    uint32_t m_dwCasterKind = 0;
    uint32_t m_dwCasterID = 0;
    uint32_t m_dwTickTime = 0;
    uint32_t m_dwEffectID = 0;
    int m_nBaseHP = 0;
    int m_nBaseMP = 0;
    float m_fPreHurtScale = 1.0f;
    uint32_t m_dwSecondEffectID = 0;
    uint32_t m_dwSavedWeapon = 0;
    std::vector<uint8_t> m_vTick;
    int m_nLastSoundLoop = 0;
    int m_nSavedGroup = 0;
    int m_nReAddCount = 0;
    uint32_t m_dwValue = 0;
    int m_nImageSetID = 0;
    int m_nIconID = 0;
    bool m_bFixedDamage = false;
    bool m_bDelRun = false;
    int m_nStarted = 0;
    int m_nRedone = 0;
};

// Live buffer objects.
extern int g_curBufferNum;
