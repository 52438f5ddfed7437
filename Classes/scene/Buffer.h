#pragma once
// A status effect on an actor, a child of kind 30 of the actor keyed by its
// buffer id: hurt scale, duration and parameters, what it adds to its
// actor's sums and to recovery.

#include "scene/GameObject.h"

class CBuffer : public CGameObject {
public:
    CBuffer();
    explicit CBuffer(int nBufferID);
    ~CBuffer() override = default;

    void InitByBufferID(int nBufferID) { m_property.dwID = static_cast<uint32_t>(nBufferID); }
    int GetBufferID() const { return static_cast<int>(m_property.dwID); }
    void StartBuffer() { m_nStarted++; }
    void ReDoBuffer() { m_nRedone++; }
    void OnBufferDel() { m_bDelRun = true; }
    void UpdateBufferAddTime();
    void SetShiFangType(uint32_t dw) { m_nCasterKind = static_cast<int>(dw); }
    void SetShiFangID(uint32_t dw) { m_dwCasterID = dw; }
    void SetHurtScale(float f) { m_fHurtScale = f; }
    void SetBufferLastTime(uint32_t dw) { m_dwLastTime = dw; }
    void SetBufferElapse(uint32_t dw) { m_dwElapse = dw; }
    void SetBufferValue(uint32_t dw) { m_dwFixedValue = dw; }
    void SetBufferHurtOneTime(uint32_t dw)
    {
        m_bHurtOnce = dw != 0;
        m_dwHurtOnce = dw;
    }
    float GetRebountRate() const { return m_fReboundRate; }
    float GetHurtScale() const { return m_fHurtScale; }
    uint32_t GetBufferLastTime() const { return m_dwLastTime; }
    uint32_t GetBufferElapse() const { return m_dwElapse; }
    uint32_t GetFixedValue() const { return m_dwFixedValue; }
    int GetCasterKind() const { return m_nCasterKind; }
    uint32_t GetCasterID() const { return m_dwCasterID; }
    // HP and MP recovery the buffer adds.
    int GetHpRecover() const { return m_nHpRecover; }
    int GetMpRecover() const { return m_nMpRecover; }
    bool IsDelRun() const { return m_bDelRun; }
    int GetStartCount() const { return m_nStarted; }
    int GetRedoCount() const { return m_nRedone; }

    float m_fHurtScale = 1.0f;
    uint32_t m_dwLastTime = 0;
    uint32_t m_dwElapse = 0;
    uint32_t m_dwFixedValue = 0;
    int m_nCasterKind = 0;
    uint32_t m_dwCasterID = 0;
    int m_nHpRecover = 0;
    int m_nMpRecover = 0;
    // What the buffer adds to its actor's sums.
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
    uint32_t m_dwBufferAddTime = 0;
    bool m_bHurtOnce = false;
    uint32_t m_dwHurtOnce = 0;
    bool m_bDelRun = false;
    int m_nStarted = 0;
    int m_nRedone = 0;
};
