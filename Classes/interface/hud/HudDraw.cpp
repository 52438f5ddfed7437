#include "interface/hud/HudDraw.h"

#include <cstring>

#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxTextEx.h"
#include "vxUI/vxUIManager.h"

namespace hud {

RECTF Rect(const vx::ui::Window* pWindow)
{
    RECTF rc{0.0f, 0.0f, 0.0f, 0.0f};
    if (pWindow) {
        pWindow->GetRect(&rc);
    }
    return rc;
}

RECTF Rect(vx::ui::Dialog* pPage, unsigned int nID)
{
    return Rect(pPage ? pPage->GetControl(nID) : nullptr);
}

RECTF Grow(RECTF rc, float d)
{
    return Grow(rc, d, d);
}

RECTF Grow(RECTF rc, float dx, float dy)
{
    rc.left -= dx;
    rc.right += dx;
    rc.top -= dy;
    rc.bottom += dy;
    return rc;
}

bool Inside(const RECTF& rc, float x, float y)
{
    return x >= rc.left && x <= rc.right && y >= rc.top && y <= rc.bottom;
}

float Width(const RECTF& rc)
{
    return rc.right - rc.left;
}

float Height(const RECTF& rc)
{
    return rc.bottom - rc.top;
}

void Icon(unsigned int nSet, unsigned int nIcon, const RECTF& rc, uint32_t dwColor, bool bGray)
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (!pUI->GetImageSet(nSet)) {
        return;
    }
    pUI->DrawIconBegin(nSet, false);
    pUI->DrawIconGray(rc.left, rc.top, Width(rc), Height(rc), dwColor, nIcon, bGray);
    pUI->DrawIconEnd();
}

void IconAt(unsigned int nSet, unsigned int nIcon, float x, float y, float fScale)
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (!pUI->GetImageSet(nSet)) {
        return;
    }
    pUI->DrawIconBegin(nSet, false);
    pUI->DrawIcon(x, y, fScale, 0xFFFFFFFF, nIcon);
    pUI->DrawIconEnd();
}

bool IconSize(unsigned int nSet, unsigned int nIcon, float* pW, float* pH)
{
    *pW = 0.0f;
    *pH = 0.0f;
    vx::ui::ImageSet* pSet = vx::ui::Manager::GetInstance()->GetImageSet(nSet);
    if (!pSet) {
        return false;
    }
    RECTF rc{0.0f, 0.0f, 0.0f, 0.0f};
    pSet->GetIconRect(static_cast<unsigned short>(nIcon), &rc);
    *pW = rc.right - rc.left;
    *pH = rc.bottom - rc.top;
    return true;
}

const char* Text(int nID)
{
    const char* p = vx::language::GetStringByID(nID);
    return p ? p : "";
}

void SetText(vx::ui::Window* pWindow, const char* pszText)
{
    // An unchanged text is not laid out again.
    if (!pWindow || !pszText || std::strcmp(pWindow->GetWindowText(), pszText) == 0) {
        return;
    }
    if (vx::ui::TextEx* pBox = dynamic_cast<vx::ui::TextEx*>(pWindow)) {
        pBox->SetWindowText(pszText);
    } else {
        pWindow->SetWindowText(pszText);
    }
}

}  // namespace hud
