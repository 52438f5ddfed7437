#pragma once
// A status effect on an actor. Only what the object pool and the actor's
// buffer operations call are here so far.

#include "scene/GameObject.h"

class CBuffer : public CGameObject {
public:
    CBuffer();
    explicit CBuffer(int nBufferID);
    ~CBuffer() override = default;

    void InitByBufferID(int nBufferID) { m_nBufferID = nBufferID; }
    int GetBufferID() const { return m_nBufferID; }
    void StartBuffer() { m_nStarted++; }
    void ReDoBuffer() { m_nRedone++; }
    void OnBufferDel() { m_bDelRun = true; }
    void UpdateBufferAddTime();
    void SetShiFangType(uint32_t dw) { m_dwCasterKind = dw; }
    void SetShiFangID(uint32_t dw) { m_dwCasterID = dw; }
    void SetHurtScale(float f) { m_fHurtScale = f; }
    void SetBufferLastTime(int n) { m_nLastTime = n; }
    void SetBufferElapse(uint32_t dw) { m_dwElapse = dw; }
    void SetBufferValue(uint32_t dw) { m_dwValue = dw; }
    void SetBufferHurtOneTime(uint32_t dw)
    {
        m_bHurtOnce = dw != 0;
        m_dwHurtOnce = dw;
    }
    float GetRebountRate() const { return m_fReboundRate; }
    int GetLastTime() const { return m_nLastTime; }
    float GetHurtScale() const { return m_fHurtScale; }
    bool IsDelRun() const { return m_bDelRun; }
    int GetStartCount() const { return m_nStarted; }
    int GetRedoCount() const { return m_nRedone; }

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
    int m_nBufferID = 0;
    uint32_t m_dwCasterKind = 0;
    uint32_t m_dwCasterID = 0;
    uint32_t m_dwBufferAddTime = 0;
    float m_fHurtScale = 1.0f;
    int m_nLastTime = 0;
    uint32_t m_dwElapse = 0;
    uint32_t m_dwValue = 0;
    bool m_bHurtOnce = false;
    uint32_t m_dwHurtOnce = 0;
    bool m_bDelRun = false;
    int m_nStarted = 0;
    int m_nRedone = 0;
};
