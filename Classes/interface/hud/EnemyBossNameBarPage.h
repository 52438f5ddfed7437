#pragma once
// The current boss's bar (page-table slot 25, "enemybossnamebarpage.xml"):
// frame, name, level, an HP bar of coloured layers with a layer counter, a
// drain when HP falls, the boss's buffs with their time left and a death
// blink. Follows the boss by object kind and id; draws nothing during a talk
// or the scene loading.

#include <cstdint>

#include "interface/hud/BarDrain.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

class CShape;

class CEnemyBossNameBarPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override;
    void Render() override;

    // Clears the bar and enables it.
    void Rest();
    // Names the boss the bar follows.
    void SetEnemyBossInfo(uint32_t dwID, int nKind)
    {
        m_dwBossID = dwID;
        m_nBossKind = nKind;
    }
    // 0 hides the boss bar.
    void SetBloodVisible(int nVisible) { m_bBloodVisible = nVisible != 0; }
    void SetID(int nMonsterID);
    // 1 when the boss's data were read this frame.
    int UpdateEnemyBossInfo();
    void BloodAnimation(const RECTF& rcBar, int nHP, int nMax, int nMonsterTableID);

    // Layer colour after a loss: 91 to 94 by the layers lost.
    static int LayerColour(int nMax, int nHP, int nLayerHP);

    bool m_bBloodVisible = false;
    uint32_t m_dwBossID = 0;
    int m_nBossKind = -1;
    uint32_t m_dwLastBossID = 0;
    int m_nLayers = 0;
    int m_nAnimLayers = 0;
    int m_nHP = 0;
    int m_nMaxHP = 0;
    int m_nLevel = 0;
    int m_nFull = 0;
    int m_nColour = 91;
    int m_nLastHP = 0;
    hud::BarDrain m_drain;
    int m_nTrailColour = 91;
    hud::DeathBlink m_blink;
    bool m_bAlive = true;
    // Layer drawn last frame: k, the fill width and the two icons.
    int m_nDrawnK = 0;
    float m_fDrawnFill = 0.0f;
    int m_nDrawnBack = 0;
    int m_nDrawnFront = 0;
    int m_nBuffsShown = 0;

private:
    CShape* Boss();
    char m_szText[2][16] = {};
};
