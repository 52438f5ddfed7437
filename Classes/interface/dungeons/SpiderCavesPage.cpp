// Limit-kill cave page: the recommended-power drawing other pages share.

#include "interface/dungeons/SpiderCavesPage.h"

#include <cstdio>

#include "interface/hud/HudDraw.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

void CSpiderCavesPage::RenderRecommendedPower(const RECTF* pRect, unsigned int nPower)
{
    if (!pRect) {
        return;
    }
    float w = 0.0f, h = 0.0f;
    hud::IconSize(11, 193, &w, &h);
    const float fH = hud::Height(*pRect);
    hud::IconAt(11, 193, pRect->left, pRect->top + (fH - h) / 2.0f);
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        return;
    }
    char sz[16];
    std::snprintf(sz, sizeof(sz), "%u", nPower);
    pFont->BeginRenderText();
    pFont->RenderText(pRect->left + w + 4.0f, pRect->top + (fH - pFont->GetFontSize()) / 2.0f, sz, 0xFFFFFFFFu, 1.0f);
    pFont->EndRenderText();
}
