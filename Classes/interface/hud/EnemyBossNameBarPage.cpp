/*
 * Follows one boss by id and kind and draws its HP as stacked layers. Each Render looks the boss
 * up again, lets UpdateEnemyBossInfo copy its name, level and HP into members, draws the current
 * layer from those copies, and hands over to BloodAnimation for the drain and the buff row. The
 * copies outlast the update, so the bar can still be drawn while the death mark blinks. Rest comes
 * before SetEnemyBossInfo, because Rest clears the id.
 */
#include "interface/hud/EnemyBossNameBarPage.h"

#include <algorithm>
#include <cstdio>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/NameBarPage.h"
#include "scene/Buffer.h"
#include "scene/Monster.h"
#include "scene/Scene.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

int BloodBars(int nMonsterTableID)
{
    zConfigTable* pTable = GetMonsterTable();
    return pTable ? pTable->cellToInt32(static_cast<uint32_t>(nMonsterTableID), "NUMOFBLOODBAR") : 0;
}

void BarIcon(unsigned int nIcon, float x, float y, float w, float h, uint32_t dwColor = 0xFFFFFFFF)
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(0, false);
    pUI->DrawIcon(x, y, w, h, dwColor, nIcon);
    pUI->DrawIconEnd();
}

}  // namespace

bool CEnemyBossNameBarPage::Create(const char* pszFile)
{
    return vx::ui::Dialog::Create(pszFile);
}

// Name a boss before the next drawn frame: a Render that finds no boss switches m_bBloodVisible
// off again. Zero animation layers make BloodAnimation read the count from the table anew.
void CEnemyBossNameBarPage::Rest()
{
    m_dwBossID = 0;
    m_nBossKind = -1;
    m_nAnimLayers = 0;
    m_bBloodVisible = true;
    m_drain.Reset();
    m_nTrailColour = 91;
}

// The object is searched for on each call and no pointer is kept, so a boss removed from the scene
// simply yields null. The type test is what makes the cast to CShape valid.
CShape* CEnemyBossNameBarPage::Boss()
{
    CScene* pScene = gm::GetCurrentScene();
    CGameObject* p = pScene ? pScene->FindChildObject(m_nBossKind, m_dwBossID) : nullptr;
    return p && (p->GetType() == TYPE_MONSTER || p->GetType() == TYPE_PLAYER) ? static_cast<CShape*>(p) : nullptr;
}

// Sets the HP level from which BloodAnimation starts its first drain; 0 when the scene has no such
// monster.
void CEnemyBossNameBarPage::SetID(int nMonsterID)
{
    CScene* pScene = gm::GetCurrentScene();
    CMonster* p = pScene ? pScene->GetMonsterByID(static_cast<uint32_t>(nMonsterID)) : nullptr;
    m_nLastHP = p ? static_cast<int>(p->GetMonsterCurrentHP()) : 0;
}

// The four colours repeat with the layers lost. With a maximum of 1000 and layers of 100, HP 700
// means 3 lost and colour 94, while HP 600 means 4 lost and colour 91 again. A layer below 1 HP
// returns early, which avoids a division by zero.
int CEnemyBossNameBarPage::LayerColour(int nMax, int nHP, int nLayerHP)
{
    if (nLayerHP < 1) {
        return 91;
    }
    const int c = 91 + ((nMax - nHP) / nLayerHP) % 4;
    return c >= 95 ? 91 : c;
}

int CEnemyBossNameBarPage::UpdateEnemyBossInfo()
{
    CShape* pBoss = m_bBloodVisible ? Boss() : nullptr;
    if (!pBoss) {
        return 0;
    }
    const bool bMonster = pBoss->GetType() == TYPE_MONSTER;
    // A changed id marks a new boss: the drain level, layer counts, colour and blink start afresh.
    // Otherwise they carry over from frame to frame.
    if (m_dwBossID != m_dwLastBossID) {
        m_dwLastBossID = m_dwBossID;
        if (bMonster) {
            CMonster* pMonster = static_cast<CMonster*>(pBoss);
            SetID(static_cast<int>(pBoss->GetID()));
            m_nLayers = m_nAnimLayers = BloodBars(pMonster->GetMonsterID());
            m_nColour = 91;
        }
        m_blink.Reset();
        m_bAlive = true;
    }
    if (!bMonster) {
        // Forgetting the last id makes the next monster count as new, even if it is the one shown
        // before.
        m_dwLastBossID = 0;
        m_nLayers = 0;
        m_nColour = 91;
        return 0;
    }
    CMonster* pMonster = static_cast<CMonster*>(pBoss);
    hud::SetText(GetControl(1001), pMonster->GetName());
    m_nMaxHP = static_cast<int>(pMonster->GetFinalHP());
    m_nHP = static_cast<int>(pMonster->GetHP());
    m_nLevel = pMonster->GetLevel();
    if (m_nLayers == 0) {
        // The table may give no layer count; at least one layer is needed for the division below.
        m_nLayers = std::max(BloodBars(pMonster->GetMonsterID()), 1);
    }
    const int nLayerHP = m_nMaxHP / m_nLayers;
    m_nFull = nLayerHP >= 1 ? m_nHP / nLayerHP : 0;
    return 1;
}

void CEnemyBossNameBarPage::Render()
{
    if (!m_bBloodVisible || !IsVisible() || gm::GetGameState() == E_WAITINGENTERSCENE ||
        gm::getTalkState() != 0) {
        return;
    }
    CShape* pBoss = Boss();
    CScene* pScene = gm::GetCurrentScene();
    // Boss() is null without a scene, so pScene is dereferenced only when there is one. Once the
    // boss is gone the bar stays off until Rest or SetBloodVisible enables it.
    if (!pBoss || !pScene->GetMonsterByID(pBoss->GetID())) {
        m_dwLastBossID = 0;
        m_nLayers = 0;
        m_nColour = 91;
        m_bBloodVisible = false;
        return;
    }
    if (UpdateEnemyBossInfo() == 0 && m_bAlive) {
        return;
    }
    // The page is hidden here and shown again further down. When the blink is over, the return in
    // between leaves it hidden, which ends the bar for this boss.
    ShowWindow(false);
    for (unsigned int nID : {1004u, 1005u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->ShowWindow(false);
        }
    }
    if (m_blink.Done()) {
        m_bAlive = true;
        return;
    }
    const RECTF rcBar = hud::Rect(this, 1002);
    const float W = hud::Width(rcBar);
    const float H = hud::Height(rcBar);
    const int nLayers = std::max(m_nLayers, 1);
    // No maximum: no layers, fill or gauge.
    const float L = static_cast<float>(m_nMaxHP) / static_cast<float>(nLayers);
    const int nL = static_cast<int>(L);
    int k = 0;
    float fFill = 0.0f;
    if (m_nMaxHP > 0 && L >= 1.0f) {
        // k counts the full layers under the current one. With a maximum of 1000, 10 layers, HP
        // 750 and a bar 200 wide, k is 7 and the fill is 200 * 50 / 100 = 100. The layer beneath
        // shows as the background in the next colour; the last layer has colour 95 and no
        // background.
        k = m_nHP / nL;
        fFill = W * (static_cast<float>(m_nHP) - static_cast<float>(k) * L) / L;
        m_nDrawnBack = k == 0 ? 0 : k == 1 ? 95 : (m_nColour >= 94 ? 91 : m_nColour + 1);
        m_nDrawnFront = k == 0 ? 95 : m_nColour;
        if (m_nDrawnBack) {
            BarIcon(static_cast<unsigned int>(m_nDrawnBack), rcBar.left, rcBar.top, W, H);
        }
        // The fill is anchored at the right edge, so the bar empties from left to right.
        BarIcon(static_cast<unsigned int>(m_nDrawnFront), rcBar.right - fFill, rcBar.top, fFill, H);
        BloodAnimation(rcBar, m_nHP, m_nMaxHP, static_cast<CMonster*>(pBoss)->GetMonsterID());
    }
    m_nDrawnK = k;
    m_fDrawnFill = fFill;
    hud::Icon(0, 90, hud::Rect(this, 1000));
    m_nColour = LayerColour(m_nMaxHP, m_nHP, nL);
    if (m_nHP == 0) {
        m_bAlive = false;
    }
    std::snprintf(m_szText[0], sizeof(m_szText[0]), "Lv%d", m_nLevel);
    hud::SetText(GetControl(1003), m_szText[0]);
    // The current layer counts too, so k = 7 shows "X8". At full HP k already equals the layer
    // count, and the cap prevents one too many.
    std::snprintf(m_szText[1], sizeof(m_szText[1]), "X%d", k + 1 >= nLayers || m_nHP == m_nMaxHP ? nLayers : k + 1);
    hud::SetText(GetControl(1005), m_szText[1]);
    ShowWindow(true);
    if (vx::ui::Window* p = GetControl(1005)) {
        p->ShowWindow(k >= 1);
    }
    if (!m_bAlive && m_blink.Step()) {
        if (vx::ui::Window* pMark = GetControl(1004)) {
            pMark->ShowWindow(true);
            hud::Icon(0, 96, hud::Rect(pMark));
        }
    }
    vx::ui::Dialog::Render();
}

void CEnemyBossNameBarPage::BloodAnimation(const RECTF& rcBar, int nHP, int nMax, int nMonsterTableID)
{
    if (m_nAnimLayers == 0) {
        m_nAnimLayers = BloodBars(nMonsterTableID);
    }
    if (m_nAnimLayers == 0 || nMax <= 0) {
        return;
    }
    const int w = std::max(nMax / m_nAnimLayers, 1);
    const int v = std::min(nHP, nMax);
    if (nHP >= nMax) {
        // At full HP the old level is set equal to the new one, so healing to the maximum starts
        // no drain.
        m_nLastHP = nMax;
    }
    const int W = static_cast<int>(hud::Width(rcBar));
    const int H = static_cast<int>(hud::Height(rcBar));
    const int x = static_cast<int>(rcBar.left);
    const int y = static_cast<int>(rcBar.top);
    const int k = v / w;
    const int fill = W * (v - k * w) / w;
    const uint32_t dwNow = vx::time::GetCurTime();
    if (v != m_nLastHP) {
        // Both widths are measured inside a layer. With layers of 100 and a bar 200 wide, a fall
        // from 780 to 750 drains from 160 to 100.
        const int old = W * (m_nLastHP - (m_nLastHP / w) * w) / w;
        m_drain.Start(static_cast<float>(old), static_cast<float>(fill), dwNow);
        m_nLastHP = v;
    }
    if (m_drain.Step(dwNow)) {
        const float fx = static_cast<float>(x);
        BarIcon(5, fx + static_cast<float>(W) - m_drain.fFlashWidth, static_cast<float>(y), m_drain.fFlashWidth,
                static_cast<float>(H), m_drain.FlashColour());
        const float fTrail = m_drain.fTrailWidth;
        // This icon spans the fill and the trail to its left, both ending at the right edge. Being
        // drawn after the flash, it covers the flash where they overlap.
        BarIcon(static_cast<unsigned int>(k == 0 ? 95 : m_nTrailColour),
                fx + static_cast<float>(W - fill) - fTrail, static_cast<float>(y), static_cast<float>(fill) + fTrail,
                static_cast<float>(H));
        m_nTrailColour = LayerColour(nMax, v, w);
    }
    // Buff row: ten to a row, right to left, rows upward; walked, not copied.
    CShape* pBoss = Boss();
    m_nBuffsShown = 0;
    vx::ui::Window* pAnchor = GetControl(1006);
    if (!pBoss || !pAnchor) {
        return;
    }
    m_nBuffsShown = CNameBarPage::DrawBuffRow(
        pBoss, hud::Rect(pAnchor),
        [](const RECTF& rc, int i) {
            RECTF slot;
            // Slots are 32 wide with a gap of 6. Buff 12 is the third in the second row: its right
            // edge lies 76 left of the anchor's, its bottom 38 higher.
            slot.left = rc.right - 32.0f - static_cast<float>(i % 10) * 38.0f;
            slot.right = slot.left + 32.0f;
            slot.bottom = rc.bottom - static_cast<float>(i / 10) * 38.0f;
            slot.top = slot.bottom - 32.0f;
            return slot;
        },
        dwNow);
}
