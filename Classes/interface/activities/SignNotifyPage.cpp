/*
 * Shows a pop-up notice for a VIP level with its emblem, a headline and a list of privileges.
 * SetData supplies the level and the text ids, while Open loads the halo texture and shows the
 * dialog, so a caller needs both before Render has the right content. Close releases the texture
 * and hands the pop-up back to the parent given to Open.
 */
#include "interface/activities/SignNotifyPage.h"

#include <cstdlib>
#include <cstring>

#include "data/zConfigDB.h"
#include "interface/activities/VipNotifyPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

CSignNotifyPage::~CSignNotifyPage()
{
    vx::graphics::DeleteTexture(m_hHalo);
}

bool CSignNotifyPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    return bLoaded;
}

// Without the VIP table nothing changes, and the data of the last call stays.
void CSignNotifyPage::SetData(int nLevel)
{
    const zConfigTable* t = GetVipListTable();
    if (!t) {
        return;
    }
    m_vPrivilege.clear();
    m_nLevel = nLevel;
    const char* p = nLevel >= 0 ? t->cell(static_cast<uint32_t>(nLevel), "privilegethat") : "";
    // Splits the cell at "<BR>" into text ids: "12<BR>15" gives 12 and 15, as atoi stops at the
    // "<". A trailing "<BR>" adds nothing, but an empty piece between two of them adds 0.
    while (*p) {
        m_vPrivilege.push_back(std::atoi(p));
        const char* pNext = std::strstr(p, "<BR>");
        if (!pNext) {
            break;
        }
        p = pNext + 4;
    }
    // Only levels 1 and 2 have an emblem of their own; others keep the last one.
    if (nLevel == 2) {
        m_nEmblemSet = 23;
        m_nEmblemIcon = 45;
    } else if (nLevel == 1) {
        m_nEmblemSet = 23;
        m_nEmblemIcon = 44;
    }
}

void CSignNotifyPage::Open(vx::ui::Dialog* pParent)
{
    // Drops the texture of an earlier opening, which would otherwise be lost when the handle is
    // overwritten.
    vx::graphics::DeleteTexture(m_hHalo);
    m_hHalo = vx::graphics::CreateTexture("interfacetexture/quan_3.png", false);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal9", m_wDim);
    m_nAlpha = 255;
    m_fAngle = 1.0f;
    // Kept as a plain pointer and used in Close, so the parent must outlive this showing.
    m_pParent = pParent;
    BeginPopup();
}

void CSignNotifyPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    vx::graphics::DeleteTexture(m_hHalo);
    // Comes after this page's own pop-up has ended, so that the parent becomes the current one. A
    // parent hidden in the meantime is not brought back.
    if (m_pParent && m_pParent->IsVisible()) {
        m_pParent->BeginPopup();
    }
    m_pParent = nullptr;
}

void CSignNotifyPage::HandleInput()
{
    if (IsVisible() && loginui::Clicked(GetControl(2000))) {
        Close();
    }
}

void CSignNotifyPage::Render()
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!IsVisible() || !pFont) {
        return;
    }
    const RECTF rcScreen{0.0f, static_cast<float>(vx::graphics::GetDesignWidth()), 0.0f,
                         static_cast<float>(vx::graphics::GetDesignHeight())};
    hud::Frame(0, m_wDim, rcScreen);
    vx::ui::Dialog::Render();
    DrawVipHalo(this, m_hHalo, &m_fAngle, &m_nAlpha);
    const RECTF rcEmblem = hud::Rect(this, 1002);
    hud::Icon(2, 13, hud::Grow(rcEmblem, 15.0f));
    // Leaves before text drawing begins, so no begin call is left without its end.
    if (m_nLevel <= 0) {
        return;
    }
    hud::Icon(static_cast<unsigned int>(m_nEmblemSet), static_cast<unsigned int>(m_nEmblemIcon), rcEmblem);
    const float fs = static_cast<float>(pFont->GetFontSize());
    pFont->BeginRenderText();
    const RECTF rc3 = hud::Rect(this, 1003);
    const char* pszFirst = hud::Text(180548);
    const char* pszLast = hud::Text(180549);
    FormatCut(m_szText, sizeof(m_szText), hud::Text(180530), m_nLevel);
    // Scale 2, or less when the three parts would run past the headline's control.
    const float fWidth = pFont->GetWidthFromString(pszFirst) + pFont->GetWidthFromString(m_szText) +
                         pFont->GetWidthFromString(pszLast);
    // Parts 200 wide in a control of 300 would need 400 at scale 2, so the scale becomes 1.5;
    // parts 120 wide keep 2. The test for a width above 0 guards the division.
    const float fScale = fWidth * 2.0f > hud::Width(rc3) && fWidth > 0.0f ? hud::Width(rc3) / fWidth : 2.0f;
    const float y3 = rc3.top + (hud::Height(rc3) - fScale * fs) / 2.0f;
    float x = rc3.left;
    pFont->RenderText(x, y3, pszFirst, 0xffffebddu, 0xffffebddu, 0xffff6b09u, 0xffff6b09u, fScale);
    // Moves on by the scaled width, so the three parts join without a gap.
    x += pFont->GetWidthFromString(pszFirst) * fScale;
    pFont->RenderText(x, y3, m_szText, 0xffffdafcu, 0xffffdafcu, 0xffff33ecu, 0xffff33ecu, fScale);
    x += pFont->GetWidthFromString(m_szText) * fScale;
    pFont->RenderText(x, y3, pszLast, 0xffffebddu, 0xffffebddu, 0xffff6b09u, 0xffff6b09u, fScale);
    const RECTF rc4 = hud::Rect(this, 1004);
    // Reuses the headline's buffer, so it has to wait until the headline is measured and drawn.
    FormatCut(m_szText, sizeof(m_szText), hud::Text(180697), m_nLevel);
    pFont->RenderText(rc4.left, rc4.top + (hud::Height(rc4) - 1.1f * fs) / 2.0f, m_szText, 0xfff3ce9fu, 1.1f);
    const RECTF rc5 = hud::Rect(this, 1005);
    // Each further privilege lies one control height lower in y than the one before.
    for (size_t i = 0; i < m_vPrivilege.size(); ++i) {
        pFont->RenderText(rc5.left, rc5.top - static_cast<float>(i) * hud::Height(rc5), hud::Text(m_vPrivilege[i]),
                          0xff00ff00u, 0xff000000u, 1.0f, 0.9f);
    }
    pFont->EndRenderText();
}
