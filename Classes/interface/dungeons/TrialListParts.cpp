/*
 * Shared behaviour for list pages: control set-up, closing, title drawing and a list scrolled by
 * one finger. Nothing is kept here between calls, so the calling page owns the touch id, the fling
 * state and the bar's maximum and hands them in. ShowBar returns the maximum that Follow takes as
 * nScrollMax. TouchDown claims the finger, TouchMove drags with it, and Tapped frees it and
 * reports a tap.
 */
#include "interface/dungeons/TrialListParts.h"

#include "game/GameServices.h"
#include "interface/dungeons/EndlessTrialPage.h"
#include "interface/framework/FlingScroll.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxUIManager.h"

namespace triallist {

void SetUp(vx::ui::Dialog* pPage, unsigned int nTitle, unsigned int nBar)
{
    pPage->Center(true, true);
    if (vx::ui::Window* w = pPage->GetControl(nTitle)) {
        w->SetCanBeActive(false);
    }
    if (vx::ui::Window* w = pPage->GetControl(nBar)) {
        w->ModifyStyle(0, 8192);
        w->Enable(false);
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(w)) {
            pBar->SetMaxPos(0);
            pBar->SetPos(0);
        }
    }
}

void CloseToTower(vx::ui::Dialog* pPage)
{
    pPage->ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // The popup is ended only when this page holds it, so another page's popup stays up.
    if (pUI->GetPopUpDialog() == pPage) {
        pUI->EndPopup();
    }
    CInterface* t = pages::Table();
    if (CEndlessTrialPage* pTower = t ? t->GetEndlessTrialPage() : nullptr) {
        pTower->Open();
    }
}

void HandleClose(vx::ui::Dialog* pPage)
{
    if (pPage->IsVisible() && loginui::Clicked(pPage->GetControl(1002))) {
        PlayUiSoundEffect(2);
        pPage->Close();
    }
}

void DrawTitleBand(const RECTF& rcTitle)
{
    const float fHalf = hud::Width(rcTitle) / 2.0f;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(25, false);
    pUI->DrawIcon(rcTitle.left, rcTitle.top, fHalf, hud::Height(rcTitle), 0xFFFFFFFF, 24);
    pUI->DrawIconFlip(rcTitle.left + fHalf, rcTitle.top, fHalf, hud::Height(rcTitle), 0xFFFFFFFF, 24, true, false);
    pUI->DrawIconEnd();
}

void DrawTitle(vx::ui::TypeFont* pFont, const RECTF& rcTitle, const char* pszText, uint32_t dwFace, uint32_t dwEdge)
{
    DrawTitleBand(rcTitle);
    if (!pFont) {
        return;
    }
    pFont->BeginRenderText();
    pFont->RenderText(rcTitle, pszText, dwFace, dwFace, dwEdge, dwEdge, 0xFF000000, 1.5f, 1.0f);
    pFont->EndRenderText();
}

int ShowBar(vx::ui::Dialog* pPage, unsigned int nBar, unsigned int nBack, bool bScrolls, float fShare)
{
    vx::ui::Window* pBar = pPage->GetControl(nBar);
    vx::ui::Window* pBack = pPage->GetControl(nBack);
    if (pBar) pBar->ShowWindow(bScrolls);
    if (pBack) pBack->ShowWindow(!bScrolls);
    if (!bScrolls) {
        return 0;
    }
    // A bar 400 high with fShare 0.5 gives 200; fractions are cut off.
    const int nMax = static_cast<int>(fShare * hud::Height(hud::Rect(pBar)));
    if (auto* p = dynamic_cast<vx::ui::Scrollbar*>(pBar)) {
        p->SetMaxPos(nMax);
        p->SetPos(0);
    }
    return nMax;
}

// Clamping comes after the advance, so the bar is set from the limited offset. An offset of 150
// with fMax 600 and nScrollMax 200 puts the bar at 50. fMax is a divisor and must be above zero
// when the bar exists.
void Follow(loginui::FlingScroll& scroll, float fMax, vx::ui::Dialog* pPage, unsigned int nBar, int nScrollMax)
{
    scroll.Advance();
    scroll.Clamp(fMax);
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(pPage->GetControl(nBar))) {
        pBar->SetPos(static_cast<int>(scroll.fOffset / fMax * static_cast<float>(nScrollMax)));
    }
}

void TouchDown(vx::ui::Dialog* pPage, unsigned int nList, int& nTouchID, loginui::FlingScroll& scroll,
               cc::CCTouch* pTouch, bool bScrolls)
{
    // The finger is claimed before the list is tested, so one that lands outside the list is
    // followed too, but starts no scroll.
    if (!pTouch || !loginui::TakeTouch(nTouchID, pTouch->getID())) {
        return;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (hud::Inside(hud::Rect(pPage, nList), pt.x, pt.y)) {
        scroll.Touch(pt.x, pt.y, bScrolls);
    }
}

void TouchMove(int nTouchID, loginui::FlingScroll& scroll, cc::CCTouch* pTouch)
{
    if (!pTouch || pTouch->getID() != nTouchID) {
        return;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (scroll.bDrag) {
        scroll.Move(pt.x, pt.y);
    }
}

bool Tapped(vx::ui::Dialog* pPage, unsigned int nList, int& nTouchID, loginui::FlingScroll& scroll,
            cc::CCTouch* pTouch, bool bScrolls, POINTF* pPoint)
{
    if (!pTouch || pTouch->getID() != nTouchID) {
        return false;
    }
    // Freed before the tap test, so a drag or a lift outside the list also lets the next finger
    // in.
    nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    // Tap runs first and so sees the lift even when it falls outside the list. pPoint is written
    // only on success.
    if (!scroll.Tap(pt.x, pt.y, bScrolls) || !hud::Inside(hud::Rect(pPage, nList), pt.x, pt.y)) {
        return false;
    }
    *pPoint = POINTF{pt.x, pt.y};
    return true;
}

}  // namespace triallist
