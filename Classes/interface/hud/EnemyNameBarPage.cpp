/*
 * Shows the HP of one targeted monster or player. Render has UpdateEnemyInfo copy the target's
 * data into members, draws frame, fill and drain from them, then writes the texts and draws the
 * controls on top. When HP reaches 0, m_bAlive turns false and the copies keep the bar going
 * through the blink, even if the target has left the scene.
 */
#include "interface/hud/EnemyNameBarPage.h"

#include <algorithm>
#include <cstdio>

#include "game/GameServices.h"
#include "interface/hud/HudDraw.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxUIManager.h"

namespace {

void BarIcon(unsigned int nIcon, float x, float y, float w, float h, uint32_t dwColor = 0xFFFFFFFF)
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(0, false);
    pUI->DrawIcon(x, y, w, h, dwColor, nIcon);
    pUI->DrawIconEnd();
}

}  // namespace

bool CEnemyNameBarPage::Create(const char* pszFile)
{
    return vx::ui::Dialog::Create(pszFile);
}

void CEnemyNameBarPage::Rest()
{
    m_dwEnemyID = static_cast<uint32_t>(-1);
    m_nEnemyKind = -1;
    m_drain.Reset();
}

// Null covers a missing scene, a missing object and an object of another type, so callers have one
// case to test.
CShape* CEnemyNameBarPage::Target()
{
    CScene* pScene = gm::GetCurrentScene();
    CGameObject* p = pScene ? pScene->FindChildObject(m_nEnemyKind, m_dwEnemyID) : nullptr;
    return p && (p->GetType() == TYPE_MONSTER || p->GetType() == TYPE_PLAYER) ? static_cast<CShape*>(p) : nullptr;
}

int CEnemyNameBarPage::UpdateEnemyInfo()
{
    CShape* pTarget = Target();
    if (!pTarget) {
        return 0;
    }
    hud::SetText(GetControl(2001), pTarget->GetName());
    m_nMaxHP = static_cast<int>(pTarget->GetFinalHP());
    // Capping HP at the maximum keeps the fill from becoming wider than the bar.
    m_nHP = std::min(static_cast<int>(pTarget->GetHP()), m_nMaxHP);
    m_nLevel = pTarget->GetLevel();
    return 1;
}

void CEnemyNameBarPage::Render()
{
    if (!IsVisible() || !gm::GetMainPlayer()) {
        return;
    }
    // A lost target ends the drawing only while it counts as alive; after a death the last values
    // are drawn until the blink is done.
    if (UpdateEnemyInfo() == 0 && m_bAlive) {
        return;
    }
    ShowWindow(false);
    vx::ui::Window* pMark = GetControl(2004);
    if (pMark) {
        pMark->ShowWindow(false);
    }
    // The page was hidden just above, so this return leaves it hidden until someone shows it
    // again.
    if (m_blink.Done()) {
        m_bAlive = true;
        return;
    }
    hud::Icon(0, 21, hud::Rect(this, 2000));
    const RECTF rcBar = hud::Rect(this, 2002);
    // No maximum: no fill, trail or flash.
    m_fDrawnFill = -1.0f;
    if (m_nMaxHP > 0) {
        const float W = hud::Width(rcBar);
        // HP 250 of 1000 on a bar 200 wide gives a fill of 50, drawn against the right edge.
        m_fDrawnFill = W * static_cast<float>(m_nHP) / static_cast<float>(m_nMaxHP);
        BarIcon(22, rcBar.right - m_fDrawnFill, rcBar.top, m_fDrawnFill, hud::Height(rcBar));
        DrainAnimation(rcBar);
    }
    std::snprintf(m_szText[0], sizeof(m_szText[0]), "%d|%d", m_nHP, m_nMaxHP);
    hud::SetText(GetControl(2002), m_szText[0]);
    std::snprintf(m_szText[1], sizeof(m_szText[1]), "Lv%d", m_nLevel);
    hud::SetText(GetControl(2003), m_szText[1]);
    if (m_nHP > 0) {
        // A target with HP left rewinds the blink, so its later death starts from the beginning.
        m_blink.Reset();
        m_bAlive = true;
    } else if (m_bAlive) {
        m_bAlive = false;
    }
    ShowWindow(true);
    // Step runs before the test of pMark, so the blink advances even without a mark control.
    if (!m_bAlive && m_blink.Step() && pMark) {
        pMark->ShowWindow(true);
        hud::Icon(0, 96, hud::Rect(pMark));
    }
    vx::ui::Dialog::Render();
}

void CEnemyNameBarPage::DrainAnimation(const RECTF& rcBar)
{
    // The level last shown: the monster's HP before its last hit; 0 for anything else.
    CScene* pScene = gm::GetCurrentScene();
    CMonster* pMonster = pScene ? pScene->GetMonsterByID(m_dwEnemyID) : nullptr;
    m_nLastHP = pMonster ? static_cast<int>(pMonster->GetMonsterCurrentHP()) : 0;

    const float W = hud::Width(rcBar);
    const float fMax = static_cast<float>(m_nMaxHP);
    const float fFill = W * static_cast<float>(m_nHP) / fMax;
    const uint32_t dwNow = vx::time::GetCurTime();
    if (m_nHP != m_nLastHP) {
        // The maximum is above 0 here because Render checks it first. On a bar 200 wide, a fall
        // from 800 to 600 of 1000 drains from 160 to 120.
        m_drain.Start(W * static_cast<float>(m_nLastHP) / fMax, fFill, dwNow);
        m_nLastHP = m_nHP;
    }
    if (!m_drain.Step(dwNow)) {
        return;
    }
    const float fH = hud::Height(rcBar);
    BarIcon(5, rcBar.right - m_drain.fFlashWidth, rcBar.top, m_drain.fFlashWidth, fH, m_drain.FlashColour());
    BarIcon(22, rcBar.right - fFill - m_drain.fTrailWidth, rcBar.top, fFill + m_drain.fTrailWidth, fH);
}
