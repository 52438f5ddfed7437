// The shop pages' shared frame, held count buttons and list scrolling.

#include "interface/items/ShopCount.h"

#include <cstdio>

#include "game/GameServices.h"
#include "interface/framework/FlingScroll.h"
#include "interface/hud/HudDraw.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"

namespace shopui {

void FrameArt::Load()
{
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", wStatic8);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", wScrollbar);
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal2", wStatic2);
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal3", wStatic3);
}

void DrawFrame(vx::ui::Dialog* pPage, const FrameArt& art, unsigned int nCostSet, unsigned int nCostIcon,
               const HeldCount& hold, vx::ui::TypeFont* pFont, const char* szFixed)
{
    const RECTF list = hud::Rect(pPage, 2000);
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(pPage, 1000), art.wGroupBox, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImage(RECTF{list.left - 5.0f, list.right, list.top - 5.0f, list.bottom + 5.0f}, art.wStatic1,
                              false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    hud::Icon(13, 1, hud::Rect(pPage, 3001));
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(pPage, 3002), art.wStatic8, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    hud::Icon(0, 189, hud::Rect(pPage, 1002));
    hud::Icon(nCostSet, nCostIcon, hud::Rect(pPage, 1003));

    const vx::ui::Window* pMinus = pPage->GetControl(3007);
    const vx::ui::Window* pPlus = pPage->GetControl(3008);
    if (pMinus && pMinus->IsVisible()) {
        const RECTF rc = hud::Rect(pMinus);
        hud::Icon(0, 1, hold.bHeld && hold.nButton == 0 ? hud::Grow(rc, 5.0f) : rc);
    } else if (pMinus && pFont) {
        const RECTF rc = hud::Rect(pMinus);
        const float fs = static_cast<float>(pFont->GetFontSize());
        pFont->BeginRenderText();
        pFont->RenderText(rc.left, rc.top + (hud::Height(rc) - fs) / 2.0f, szFixed, 0xFFF3CE9Fu, 1.0f);
        pFont->EndRenderText();
    }
    if (pPlus && pPlus->IsVisible()) {
        const RECTF rc = hud::Rect(pPlus);
        hud::Icon(0, 48, hold.bHeld && hold.nButton == 1 ? hud::Grow(rc, 5.0f) : rc);
    }
}

void StepHeld(vx::ui::Dialog* pPage, HeldCount& hold, int& nCount, int nMax, char* szText, int nTextSize)
{
    if (!hold.bHeld) {
        return;
    }
    const vx::ui::Window* pButton = pPage->GetControl(hold.nButton == 0 ? 3007 : 3008);
    if (!pButton || !pButton->IsVisible()) {
        return;
    }
    int nToast = 0;
    const int n = hold.Step(static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f, nCount, nMax, &nToast);
    if (nToast) {
        gm::TNoastL(nToast, 0x00CCFF);
    }
    if (n != nCount) {
        nCount = n;
        std::snprintf(szText, static_cast<size_t>(nTextSize), "%d", n);
        hud::SetText(pPage->GetControl(3006), szText);
    }
}

void CoverScrollbar(vx::ui::Dialog* pPage, const FrameArt& art, bool bScrolls)
{
    if (bScrolls) {
        return;
    }
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(pPage, 1006), art.wScrollbar, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
}

void FollowList(loginui::FlingScroll& list, bool bScrolls, float fMax, vx::ui::Window* pBar)
{
    list.Advance();
    if (!bScrolls) {
        return;
    }
    list.Clamp(fMax);
    if (auto* pScroll = dynamic_cast<vx::ui::Scrollbar*>(pBar)) {
        pScroll->SetPos(static_cast<int>(list.fOffset / fMax * static_cast<float>(pScroll->GetMaxPos())));
    }
}

}  // namespace shopui
