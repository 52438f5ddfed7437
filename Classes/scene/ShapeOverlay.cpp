// The 2D overlay over an actor's head: the name line and the HP bar.

#include "GameManager.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Shape.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxUIManager.h"

namespace {

float IconSize(unsigned int nSet, unsigned int nIcon, bool bWidth)
{
    vx::ui::ImageSet* pSet = vx::ui::Manager::GetInstance()->GetImageSet(nSet);
    if (!pSet) {
        return 0.0f;
    }
    RECTF rc{0, 0, 0, 0};
    pSet->GetIconRect(static_cast<unsigned short>(nIcon), &rc);
    return bWidth ? rc.right - rc.left : rc.bottom - rc.top;
}

}  // namespace

void CShape::Display2DContent()
{
    CGameObject::Display2DContent();
    if (!CheckVisible() || !m_bShow2DContent || !m_bInFrustum) {
        return;
    }
    GameManager* pManager = GameManager::GetInstance();
    kmVec2 head{0.0f, 0.0f};
    pManager->Coordinate3DTo2D(kmVec3{GetPosX(), GetPosY(), GetPosZ()}, head);
    const int nState = pManager->GetGameState();
    if (nState == 0 || nState == 1 || nState == 2 || nState == 5 || nState == 6) {
        return;
    }
    pManager->Begin2DRender();
    const float ax = head.x + (m_rcShape.right - m_rcShape.left) / 2.0f;
    const float ay = head.y + (m_rcShape.bottom - m_rcShape.top);
    float y = ay;
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    CScene* pScene = GetCurrentScene();
    const int nFight = pScene ? pScene->isfightmap : 0;
    CPlayer* pMain = GetMainPlayer();
    if (m_bShowName && pFont) {
        const float fh = static_cast<float>(pFont->GetFontSize());
        // Names are drawn as plain text: the line is formatted, never parsed as markup.
        char szLine[160];
        uint32_t dwColor = 0xFFE69D00u;
        if (GetType() == TYPE_PLAYER) {
            const char* pszFormat = vx::language::GetStringByID(72);
            if (!pszFormat || !*pszFormat ||
                vx::format::Format(szLine, sizeof(szLine), pszFormat, GetLevel(), GetName()) < 0) {
                vx::format::Format(szLine, sizeof(szLine), "%s", GetName());
            }
            const bool bAlly = nFight == 1 && pMain && GetID() != pMain->GetID() && GetCamp() == pMain->GetCamp();
            dwColor = bAlly ? 0xFF0096FFu : 0xFF10E600u;
        } else {
            vx::format::Format(szLine, sizeof(szLine), "%s", GetName());
        }
        const float w = pFont->GetWidthFromString(szLine);
        pFont->BeginRenderText();
        pFont->RenderText(ax - w / 2.0f, ay, szLine, dwColor, 0xFF000000u, 1.0f, 1.0f);
        pFont->EndRenderText();
        y = ay + fh;
    }
    if (nFight == 1 && m_bShowHpBar && CheckVisible()) {
        const float fMax = static_cast<float>(GetMaxHP());
        float ratio = fMax > 0.0f ? static_cast<float>(GetHP()) / fMax : 0.0f;
        if (ratio > 1.0f) ratio = 1.0f;
        const float x0 = ax - IconSize(0, 4, true) / 2.0f;
        unsigned int nFill = 22;
        if (pMain && GetID() == pMain->GetID()) {
            nFill = 127;
        } else if (pMain && GetCamp() == pMain->GetCamp()) {
            nFill = 23;
        } else if (pMain && GetType() == TYPE_MONSTER && GetID() == pMain->GetID() + 200000) {
            nFill = 127;
        }
        vx::ui::Manager* ui = vx::ui::Manager::GetInstance();
        const bool bFull = GetType() != TYPE_MONSTER || GetMonsterKind() == 2;
        ui->DrawIconBegin(0, false);
        if (bFull) {
            ui->DrawIcon(x0, y, m_fHpBar[1], m_fHpBar[3], 0xFFFFFFFFu, 4);
            ui->DrawIcon(x0 + 14.0f, y + 7.0f, m_fHpBar[5] * ratio, m_fHpBar[7], 0xFFFFFFFFu, nFill);
        } else {
            ui->DrawIcon(x0, y, m_fHpBar[1], m_fHpBar[3] * 0.5f, 0xFFFFFFFFu, 4);
            ui->DrawIcon(x0 + 14.0f, y + 3.5f, (m_fHpBar[1] - 28.0f) * ratio, m_fHpBar[7] * 0.5f, 0xFFFFFFFFu,
                         nFill);
        }
        ui->DrawIconEnd();
    }
    pManager->End2DRender();
}
