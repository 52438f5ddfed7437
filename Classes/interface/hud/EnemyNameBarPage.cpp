#include "interface/hud/EnemyNameBarPage.h"

#include <algorithm>
#include <cstdio>

#include "game/GameManager.h"
#include "interface/hud/HudDraw.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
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
    m_bActive = false;
    m_fTrailWidth = 0.0f;
    m_nFlashAlpha = 0;
    m_dwNextStep = 0;
}

CShape* CEnemyNameBarPage::Target()
{
    CScene* pScene = GameManager::GetInstance()->GetCurrentScene();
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
    m_nHP = std::min(static_cast<int>(pTarget->GetHP()), m_nMaxHP);
    m_nLevel = pTarget->GetLevel();
    return 1;
}

void CEnemyNameBarPage::Render()
{
    if (!IsVisible() || !GameManager::GetInstance()->GetMainPlayer()) {
        return;
    }
    if (UpdateEnemyInfo() == 0 && m_bAlive) {
        return;
    }
    ShowWindow(false);
    vx::ui::Window* pMark = GetControl(2004);
    if (pMark) {
        pMark->ShowWindow(false);
    }
    if (m_nBlinkShown >= 3) {
        m_bAlive = true;
        return;
    }
    hud::Icon(0, 21, hud::Rect(this, 2000));
    const RECTF rcBar = hud::Rect(this, 2002);
    // No maximum: no fill, trail or flash.
    m_fDrawnFill = -1.0f;
    if (m_nMaxHP > 0) {
        const float W = hud::Width(rcBar);
        m_fDrawnFill = W * static_cast<float>(m_nHP) / static_cast<float>(m_nMaxHP);
        BarIcon(22, rcBar.right - m_fDrawnFill, rcBar.top, m_fDrawnFill, hud::Height(rcBar));
        DrainAnimation(rcBar);
    }
    std::snprintf(m_szText[0], sizeof(m_szText[0]), "%d|%d", m_nHP, m_nMaxHP);
    hud::SetText(GetControl(2002), m_szText[0]);
    std::snprintf(m_szText[1], sizeof(m_szText[1]), "Lv%d", m_nLevel);
    hud::SetText(GetControl(2003), m_szText[1]);
    if (m_nHP > 0) {
        m_nBlinkFrames = 0;
        m_nBlinkShown = 0;
        m_bBlinkOn = true;
        m_bAlive = true;
    } else if (m_bAlive) {
        m_bAlive = false;
    }
    ShowWindow(true);
    if (!m_bAlive) {
        if (m_bBlinkOn) {
            if (pMark) {
                pMark->ShowWindow(true);
                hud::Icon(0, 96, hud::Rect(pMark));
            }
            if (++m_nBlinkFrames >= 15) {
                m_bBlinkOn = false;
                m_nBlinkFrames = 0;
                ++m_nBlinkShown;
            }
        } else if (++m_nBlinkFrames >= 15) {
            m_bBlinkOn = true;
            m_nBlinkFrames = 0;
        }
    }
    vx::ui::Dialog::Render();
}

void CEnemyNameBarPage::DrainAnimation(const RECTF& rcBar)
{
    // The level last shown: the monster's HP before its last hit; 0 for anything else.
    CScene* pScene = GameManager::GetInstance()->GetCurrentScene();
    CMonster* pMonster = pScene ? pScene->GetMonsterByID(m_dwEnemyID) : nullptr;
    m_nLastHP = pMonster ? static_cast<int>(pMonster->GetMonsterCurrentHP()) : 0;

    const float W = hud::Width(rcBar);
    const float fMax = static_cast<float>(m_nMaxHP);
    const float fFill = W * static_cast<float>(m_nHP) / fMax;
    const uint32_t dwNow = vx::time::GetCurTime();
    if (m_nHP != m_nLastHP) {
        m_nFlashAlpha = 255;
        m_dwNextStep = dwNow + 40;
        m_nSteps = 0;
        m_bActive = true;
        m_fFlashWidth = W * static_cast<float>(m_nLastHP) / fMax;
        m_fTrailWidth = m_fTrailWidthStart = std::max(0.0f, m_fFlashWidth - fFill);
        m_nLastHP = m_nHP;
    } else if (!m_bActive) {
        return;
    }
    if (dwNow >= m_dwNextStep) {
        m_fTrailWidth = std::max(0.0f, m_fTrailWidth - 0.125f * m_fTrailWidthStart);
        m_nFlashAlpha = std::max(0, m_nFlashAlpha - 31);
        m_dwNextStep = dwNow + 40;
        if (++m_nSteps >= 8) {
            m_bActive = false;
        }
    }
    const float fH = hud::Height(rcBar);
    BarIcon(5, rcBar.right - m_fFlashWidth, rcBar.top, m_fFlashWidth, fH,
            (static_cast<uint32_t>(m_nFlashAlpha) << 24) | 0xFFFFFF);
    BarIcon(22, rcBar.right - fFill - m_fTrailWidth, rcBar.top, fFill + m_fTrailWidth, fH);
}
