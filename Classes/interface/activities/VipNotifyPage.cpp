/*
 * Shows a pop-up with a level and a second value under a spinning halo, and lets one button lead
 * on to the VIP page. SetData only stores the two numbers, so Render picks them up on its next
 * pass. Open loads the halo texture and resets the angle and alpha that DrawVipHalo then advances;
 * Close and the destructor release the texture.
 */
#include "interface/activities/VipNotifyPage.h"

#include <algorithm>

#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

void DrawVipHalo(vx::ui::Dialog* pPage, unsigned int hHalo, float* pAngle, int* pAlpha)
{
    const RECTF rc = hud::Rect(pPage, 1001);
    // Alpha goes in the top byte over white, so 128 gives 0x80ffffff and the texture keeps its own
    // colours.
    const uint32_t dwColor = (static_cast<uint32_t>(*pAlpha) << 24) | 0x00ffffffu;
    if (hHalo != 0) {
        vx::graphics::RenderTextureRotation(rc.left, rc.top, hud::Width(rc), hud::Height(rc), dwColor, hHalo, *pAngle,
                                            false);
    }
    *pAngle += 1.0f;
    *pAlpha = std::min(*pAlpha + 3, 255);
}

// ---- The level-up notice ----

CVipNotifyPage::~CVipNotifyPage()
{
    vx::graphics::DeleteTexture(m_hHalo);
}

bool CVipNotifyPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    return bLoaded;
}

void CVipNotifyPage::Open()
{
    vx::graphics::DeleteTexture(m_hHalo);
    m_hHalo = vx::graphics::CreateTexture("interfacetexture/quan_3.png", false);
    m_fAngle = 1.0f;
    m_nAlpha = 255;
    BeginPopup();
}

void CVipNotifyPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Ends the pop-up only when this page is the current one, so another page's pop-up is left
    // alone.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    vx::graphics::DeleteTexture(m_hHalo);
}

void CVipNotifyPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(GetControl(2001))) {
        OpenVipPage(nullptr);
        Close();
    }
}

void CVipNotifyPage::Render()
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!IsVisible() || !pFont) {
        return;
    }
    vx::ui::Dialog::Render();
    DrawVipHalo(this, m_hHalo, &m_fAngle, &m_nAlpha);
    const RECTF rcEmblem = hud::Rect(this, 1002);
    hud::Icon(2, 13, hud::Grow(rcEmblem, 15.0f));
    // Level 2 has its own emblem, 45; other levels share 44.
    hud::Icon(23, m_nLevel == 2 ? 45 : 44, rcEmblem);
    const float fs = static_cast<float>(pFont->GetFontSize());
    char sz[256];
    pFont->BeginRenderText();
    const RECTF rc3 = hud::Rect(this, 1003);
    FormatCut(sz, sizeof(sz), hud::Text(180551), m_nLevel);
    // Centres text drawn at 1.5 times the font size: height 50 and size 20 leave (50 - 30) / 2 =
    // 10 above it.
    pFont->RenderText(rc3.left, rc3.top + (hud::Height(rc3) - 1.5f * fs) / 2.0f, sz, 0xfff3ce9fu, 0xff000000u, 1.0f,
                      1.5f);
    const RECTF rc4 = hud::Rect(this, 1004);
    FormatCut(sz, sizeof(sz), hud::Text(180552), m_nValue);
    pFont->RenderText(rc4.left, rc4.top + (hud::Height(rc4) - fs) / 2.0f, sz, 0xff682828u, 1.0f);
    pFont->EndRenderText();
}
