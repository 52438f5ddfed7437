#pragma once
// A visual effect in the scene: a permanent road-cell model or a short-lived one.

#include "scene/Shape.h"

class CEffect : public CShape {
public:
    CEffect();
    ~CEffect() override = default;

    void SetModelID(uint32_t dwModel) { m_dwModelID = dwModel; }
    uint32_t GetModelID() const { return m_dwModelID; }
    void SetDisplayNumber(int n) { m_nDisplayNumber = n; }
    int GetDisplayNumber() const { return m_nDisplayNumber; }

    uint32_t m_dwModelID = 0;
    int m_nEffectType = 0;
    int m_nLife = -1;
    float m_fAnimScale = 1.0f;
    int m_nCellIndex = -1;
    float m_fAngleX = 0.0f;
    bool m_bShadow = true;
    int m_nDisplayNumber = 0;
};
