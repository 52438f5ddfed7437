#pragma once
// A status effect on an actor, a child of kind 30 of the actor: its id, hurt
// scale, duration and parameters, and what it adds to recovery.

#include "scene/GameObject.h"

class CBuffer : public CGameObject {
public:
    CBuffer();
    ~CBuffer() override = default;

    int GetBufferID() const { return static_cast<int>(m_property.dwID); }
    float GetHurtScale() const { return m_fHurtScale; }
    uint32_t GetBufferLastTime() const { return m_dwLastTime; }
    uint32_t GetBufferElapse() const { return m_dwElapse; }
    uint32_t GetFixedValue() const { return m_dwFixedValue; }
    int GetCasterKind() const { return m_nCasterKind; }
    uint32_t GetCasterID() const { return m_dwCasterID; }
    // HP and MP recovery the buffer adds.
    int GetHpRecover() const { return m_nHpRecover; }
    int GetMpRecover() const { return m_nMpRecover; }

    float m_fHurtScale = 0.0f;
    uint32_t m_dwLastTime = 0;
    uint32_t m_dwElapse = 0;
    uint32_t m_dwFixedValue = 0;
    int m_nCasterKind = 0;
    uint32_t m_dwCasterID = 0;
    uint32_t m_dwParam[5] = {0, 0, 0, 0, 0};
    int m_nHpRecover = 0;
    int m_nMpRecover = 0;
};
