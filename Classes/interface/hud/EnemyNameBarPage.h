#pragma once
// The bar of one other target (page-table slot 24, "enemynamebarpage.xml"):
// frame, name, level, one HP layer with its "HP|maximum" text, a drain when
// HP falls and a death blink. Follows a monster or player by kind and id.

#include <cstdint>

#include "interface/hud/BarDrain.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

class CShape;

class CEnemyNameBarPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override;
    void Render() override;

    // Clears the bar.
    void Rest();
    // Names the target the bar follows.
    void SetEnemyInfo(uint32_t dwID, int nKind)
    {
        m_dwEnemyID = dwID;
        m_nEnemyKind = nKind;
    }
    // 1 when the target's data were read this frame.
    int UpdateEnemyInfo();

    uint32_t m_dwEnemyID = 0;
    int m_nEnemyKind = -1;
    int m_nHP = 0;
    int m_nMaxHP = 0;
    int m_nLevel = 0;
    int m_nLastHP = 0;
    hud::BarDrain m_drain;
    hud::DeathBlink m_blink;
    bool m_bAlive = true;
    // Fill width drawn last frame (-1: none).
    float m_fDrawnFill = -1.0f;

private:
    CShape* Target();
    void DrainAnimation(const RECTF& rcBar);
    char m_szText[2][32] = {};
};
