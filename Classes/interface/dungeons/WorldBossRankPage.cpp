// World boss damage ranking overlay.

#include "interface/dungeons/WorldBossRankPage.h"

#include <algorithm>

#include "game/GameServices.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

// Shows a ranking as ten stacked lines of bar, name and damage, using values pushed in beforehand.
// Create looks up the three layout controls that place the first line, and Render derives the
// other nine from them by a fixed pitch. AddHurtInfo writes one line per call and may empty
// others, and Close empties them all.
bool CWorldBossRankPage::Create(const char* pszFile)
{
    vx::ui::Dialog::Create(pszFile);
    m_pBar = GetControl(1001);
    m_pName = GetControl(1002);
    m_pHurt = GetControl(1003);
    return true;
}

void CWorldBossRankPage::Open() { ShowWindow(true); }

void CWorldBossRankPage::Close()
{
    ClearData();
    ShowWindow(false);
}

void CWorldBossRankPage::AddHurtInfo(int nCount, int nPlace, int nPlayerID, const char* pszName, int nHurt,
                                     int nNumber, float fShare)
{
    if (nPlace < 1 || nPlace > kLines) {
        return;
    }
    // A negative count empties every line, as 0 does.
    const int nKept = std::clamp(nCount, 0, kLines);
    for (int i = nKept; i < kLines; ++i) {
        HurtInfo& h = m_lines[i];
        h.nPlayerID = 0;
        h.strName.clear();
        h.nHurt = 0;
        h.fShare = 0.0f;
        h.nNumber = nNumber;
    }
    HurtInfo& h = m_lines[nPlace - 1];
    h.nPlayerID = nPlayerID;
    h.strName = pszName ? pszName : "";
    h.nHurt = nHurt;
    h.nNumber = nNumber;
    h.fShare = fShare;
}

void CWorldBossRankPage::ClearData()
{
    for (HurtInfo& h : m_lines) {
        h.nPlayerID = 0;
        h.strName.clear();
        h.nHurt = 0;
        h.fShare = 0.0f;
        h.nNumber = 0;
    }
}

void CWorldBossRankPage::HurtText(const HurtInfo& h, char* pszOut, size_t nSize)
{
    // A share of 0.256 prints as 25.60% and 1.5 as 100.00%; the stored share stays as given.
    FormatCut(pszOut, nSize, "%d(%.2f%%)", h.nHurt, static_cast<double>(std::min(h.fShare, 1.0f) * 100.0f));
}

void CWorldBossRankPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Dialog::Render();
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        return;
    }
    const RECTF bar = hud::Rect(m_pBar);
    const RECTF name = hud::Rect(m_pName);
    const RECTF hurt = hud::Rect(m_pHurt);
    // Below zero means not measured yet. The height is cut to a whole number, 24.6 to 24, and then
    // kept for the life of the page.
    if (m_fLineHeight < 0.0f) {
        m_fLineHeight = static_cast<float>(static_cast<int>(hud::Height(name)));
    }
    CPlayer* pMain = gm::GetMainPlayer();
    // Without a main player this is 0, which matches no drawn line because the text loop skips ids
    // below 1.
    const int nMe = pMain ? static_cast<int>(pMain->GetID()) : 0;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(0);
    for (int i = 0; i < kLines; ++i) {
        const float fShare = std::max(0.0f, std::min(m_lines[i].fShare, 1.0f));
        pUI->DrawIcon(bar.left, bar.top - static_cast<float>(i) * m_fLineHeight, fShare * hud::Width(bar),
                      hud::Height(bar), 0xFFFFFFFFu, 187);
    }
    pUI->DrawIconEnd();
    char sz[160];
    pFont->BeginRenderText();
    for (int i = 0; i < kLines; ++i) {
        const HurtInfo& h = m_lines[i];
        if (h.nPlayerID < 1) {
            continue;
        }
        const float dy = static_cast<float>(i) * m_fLineHeight;
        const uint32_t dwColor = h.nPlayerID == nMe ? 0xFFD47C25u : 0xFFD8CAB4u;
        FormatCut(sz, sizeof(sz), "%d  %s", h.nNumber, h.strName.c_str());
        pFont->RenderText(name.left, name.top - dy, sz, dwColor, 0xFF000000u, 1.0f, 0.8f);
        HurtText(h, sz, sizeof(sz));
        pFont->RenderText(hurt.left, hurt.top - dy, sz, dwColor, 0xFF000000u, 1.0f, 0.8f);
    }
    pFont->EndRenderText();
}
