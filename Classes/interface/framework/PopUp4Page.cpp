/*
 * Draws a popup with two text columns and icon marks, and closes it on touch. Render takes its
 * positions from the layout's controls and skips an icon or column whose control is missing. The
 * lines and the highlight come from public fields that are read anew on each Render.
 */
#include "interface/framework/PopUp4Page.h"

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

void DrawIconOver(vx::ui::Manager* pUI, vx::ui::Window* pWindow, unsigned int nSet, unsigned int nIcon, bool bGray)
{
    if (!pWindow) {
        return;
    }
    pUI->DrawIconBegin(nSet, false);
    pUI->DrawIconGray(&pWindow->m_rect, 0xFFFFFFFFu, nIcon, bGray);
    pUI->DrawIconEnd();
}

// Stacks the lines upwards from the anchor's bottom edge, so the first line is the lowest. With
// font size 20 and a bottom of 300, the lines start at y 280, 258 and 236.
void DrawColumn(vx::ui::TypeFont* pFont, vx::ui::Window* pAnchor, const std::vector<std::string>& lines,
                uint32_t dwColor)
{
    if (!pAnchor) {
        return;
    }
    const float fSize = static_cast<float>(pFont->GetFontSize());
    float fY = pAnchor->m_rect.bottom - fSize;
    for (const std::string& line : lines) {
        pFont->RenderTextEx(pAnchor->m_rect.left, fY, line.c_str(), dwColor, 1.0f);
        fY -= fSize + 2.0f;
    }
}

}  // namespace

bool CPopUp4Page::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    return bLoaded;
}

void CPopUp4Page::Close()
{
    PlayUiSoundEffect(2);
    ShowWindow(false);
    // One touch can close the page twice, from TouchMoved and then TouchEnded; clearing the parent
    // keeps the second Close from calling BeginPopup again.
    if (m_pParent) {
        m_pParent->BeginPopup();
        m_pParent = nullptr;
    }
}

void CPopUp4Page::Render()
{
    if (!IsVisible()) {
        return;
    }
    DrawBackGround();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    DrawIconOver(pUI, GetControl(1000), 5, 40, false);
    if (!m_vRight.empty()) {
        DrawIconOver(pUI, GetControl(2000), 5, 29, true);
    }
    if (m_bHighlight) {
        DrawIconOver(pUI, GetControl(1003), 3, 11, false);
    }
    DrawIconOver(pUI, GetControl(3001), 0, 25, false);
    if (vx::ui::TypeFont* pFont = pUI->GetTypeFont(0)) {
        pFont->BeginRenderText();
        // The highlight changes only the alpha byte, from 0x80 to 0xFF; the right column stays at
        // 0x80.
        DrawColumn(pFont, GetControl(1002), m_vLeft, (m_bHighlight ? 0xFF000000u : 0x80000000u) | 0xF3CE9Fu);
        DrawColumn(pFont, GetControl(2002), m_vRight, 0x80000000u | 0xF3CE9Fu);
        pFont->EndRenderText();
    }
    DrawControl();
    DrawForeground();
}

bool CPopUp4Page::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bHandled = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    CInterface* pTable = gm::GetInterface();
    vx::ui::Dialog* pRolePage = pTable ? pTable->GetFreshRoleAttributePage() : nullptr;
    // A move closes the popup only while this other page is visible, whereas the end of a touch
    // closes it in either case.
    if (pRolePage && pRolePage->IsVisible()) {
        Close();
    }
    return bHandled;
}

bool CPopUp4Page::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bHandled = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    Close();
    return bHandled;
}
