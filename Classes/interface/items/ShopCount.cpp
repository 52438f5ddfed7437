// The shop pages' shared frame, held count buttons and list scrolling.

#include "interface/items/ShopCount.h"

#include <cstdio>
#include <string>
#include <vector>

#include "game/GameServices.h"
#include "interface/framework/FlingScroll.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "utility/FormatCut.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"

namespace shopui {

// Draws and drives the parts shared by the shop pages: the frame, the scrolling offer list, the
// details of the chosen offer and its count buttons. It keeps no state of its own: the page passes
// in its style images, held-button state, scroll state and text buffer. A touch only marks a
// button as held through PressCount; StepHeld then changes the count, once per call, for as long
// as the hold lasts. List rows are placed by RowRect from the scroll offset and moved by Local
// into the list's own coordinates before they are drawn.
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
    // The list frame reaches 5 units past the list below and above. RECTF takes left, right, top,
    // bottom, and top is the smaller y.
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
        // The held button is drawn 5 units larger, as feedback for the press.
        hud::Icon(0, 1, hold.bHeld && hold.nButton == 0 ? hud::Grow(rc, 5.0f) : rc);
    } else if (pMinus && pFont) {
        const RECTF rc = hud::Rect(pMinus);
        const float fs = static_cast<float>(pFont->GetFontSize());
        pFont->BeginRenderText();
        // Centres the text in the button's height: a height of 40 and a font size of 20 start it
        // 10 units above rc.top.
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
    // A hidden button takes no steps, so a hold that is still on when an offer without count
    // buttons gets selected leaves the new count alone.
    if (!pButton || !pButton->IsVisible()) {
        return;
    }
    int nToast = 0;
    // Step measures the hold in seconds, hence the division by 1000. From a count of 5 the first
    // frame gives 6; once a full second is reached, each frame adds 3, so 9, then 12, up to nMax.
    const int n = hold.Step(static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f, nCount, nMax, &nToast);
    if (nToast) {
        gm::TNoastL(nToast, 0x00CCFF);
    }
    // The box is rewritten only when the count really moved, not on each frame of the hold.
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
    // Must run after the page's controls are drawn, or they would paint over the cover.
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(pPage, 1006), art.wScrollbar, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
}

void FollowList(loginui::FlingScroll& list, bool bScrolls, float fMax, vx::ui::Window* pBar)
{
    // The fling moves first and is clamped afterwards, so an overshoot is pulled back before the
    // bar or the rows use the offset.
    list.Advance();
    if (!bScrolls) {
        return;
    }
    list.Clamp(fMax);
    if (auto* pScroll = dynamic_cast<vx::ui::Scrollbar*>(pBar)) {
        // Scales the offset to the bar's range: offset 147 of 294 with a bar maximum of 150 gives
        // 75. fMax must be above zero whenever bScrolls is true, since it is the divisor.
        pScroll->SetPos(static_cast<int>(list.fOffset / fMax * static_cast<float>(pScroll->GetMaxPos())));
    }
}

void ShowListBar(vx::ui::Dialog* pPage, size_t n, int nRowsShown)
{
    const bool bScroll = n > static_cast<size_t>(nRowsShown);
    if (vx::ui::Window* pStandIn = pPage->GetControl(1006)) {
        pStandIn->ShowWindow(!bScroll);
    }
    auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(pPage->GetControl(1005));
    if (!pBar) {
        return;
    }
    pBar->ShowWindow(bScroll);
    if (bScroll) {
        const float f = static_cast<float>(n);
        // The hidden share of the list, applied to the bar's height: 8 offers with 5 in view and a
        // bar of 400 units give 3 / 8 * 400 = 150.
        pBar->SetMaxPos(static_cast<int>((f - static_cast<float>(nRowsShown)) / f * hud::Height(hud::Rect(pBar))));
    }
}

RECTF RowRect(vx::ui::Dialog* pPage, unsigned int nTemplate, int nRow, float fOffset, float fStep)
{
    RECTF rc = hud::Rect(pPage, nTemplate);
    // With y pointing up, later rows lie lower and a growing offset lifts them all. With a step of
    // 98 and an offset of 49, row 2 moves by 49 - 196 = -147.
    const float dy = fOffset - fStep * static_cast<float>(nRow);
    rc.top += dy;
    rc.bottom += dy;
    return rc;
}

RECTF Local(const RECTF& list, RECTF rc)
{
    // Drawing inside the clip counts from the list's corner, while touches are tested against the
    // unshifted rectangle. A list at left 100 turns a left of 130 into 30.
    rc.left -= list.left;
    rc.right -= list.left;
    rc.top -= list.top;
    rc.bottom -= list.top;
    return rc;
}

void DrawPlate(const FrameArt& art, const RECTF& rcPlate, const RECTF* pSelected)
{
    vx::ui::Static::DrawImageBegin(16);
    vx::ui::Static::DrawImage(rcPlate, art.wStatic2, false, 0xFFFFFFFFu);
    if (pSelected) {
        // Drawn second so that the selection lies over the background.
        vx::ui::Static::DrawImage(*pSelected, art.wStatic3, false, 0xFFFFFFFFu);
    }
    vx::ui::Static::DrawImageEnd();
}

void DrawEmptyRows(vx::ui::Dialog* pPage, const FrameArt& art, int nFrom, int nRowsShown, float fOffset, float fStep)
{
    const RECTF list = hud::Rect(pPage, 2000);
    // Three offers in a view of five leave rows 3 and 4 to fill; with five or more offers the loop
    // does not run.
    for (int k = nFrom; k < nRowsShown; ++k) {
        DrawPlate(art, Local(list, RowRect(pPage, 4001, k, fOffset, fStep)), nullptr);
        hud::Icon(0, 83, Local(list, RowRect(pPage, 4000, k, fOffset, fStep)));
    }
}

void ShowCountButtons(vx::ui::Dialog* pPage, bool bButtons)
{
    for (unsigned int nID : {3007u, 3008u}) {
        if (vx::ui::Window* w = pPage->GetControl(nID)) {
            w->ShowWindow(bButtons);
        }
    }
    vx::ui::Window* pMinus = pPage->GetControl(3007);
    vx::ui::Window* pCount = pPage->GetControl(3006);
    if (pMinus && pCount) {
        RECTF rc = *pCount->GetRect();
        // The width is read before left changes, because right is rebuilt from it.
        const float w = hud::Width(rc);
        // The wider gap leaves room for the fixed text that DrawFrame puts in place of the hidden
        // minus button. With the minus button ending at 140, the box starts at 158, or at 215
        // without buttons.
        rc.left = pMinus->GetRect()->right + (bButtons ? 18.0f : 75.0f);
        rc.right = rc.left + w;
        pCount->SetRect(&rc);
    }
}

void ShowOfferTexts(vx::ui::Dialog* pPage, int nNameID, uint32_t dwColor, int nLevelLimit, int nOccText, char* szText,
                    size_t nSize)
{
    if (vx::ui::Window* pName = pPage->GetControl(3000)) {
        pName->SetTextColor(dwColor, dwColor, 0xFF000000u);
        hud::SetText(pName, pages::Text(nNameID));
    }
    if (nLevelLimit == 0) {
        hud::SetText(pPage->GetControl(3003), pages::Text(10263));
    } else {
        FormatCut(szText, nSize, pages::Text(10401), nLevelLimit);
        hud::SetText(pPage->GetControl(3003), szText);
    }
    // szText is used again here, so the level line has to be handed to its control first.
    FormatCut(szText, nSize, pages::Text(10402), pages::Text(nOccText));
    hud::SetText(pPage->GetControl(3004), szText);
}

bool PressCount(vx::ui::Dialog* pPage, HeldCount& hold, float x, float y)
{
    // k follows HeldCount's numbering, 0 for minus and 1 for plus. The count itself does not
    // change until the next StepHeld.
    for (int k = 0; k < 2; ++k) {
        const vx::ui::Window* pButton = pPage->GetControl(k == 0 ? 3007 : 3008);
        if (pButton && pButton->IsVisible() && hud::Inside(hud::Rect(pButton), x, y)) {
            hold.Press(k);
            return true;
        }
    }
    return false;
}

void Ask(vx::ui::Dialog* pPage, const char* pszText, unsigned int nYes, void (*pfnYes)(void*), void (*pfnNo)(void*))
{
    CInterface* t = gm::GetInterface();
    CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr;
    // Without a box nothing is asked, and neither answer function is called.
    if (!pBox) {
        return;
    }
    pBox->Open(pszText, EMSG_YESNO, pfnYes, pfnNo, nYes, 30137, 30140, false, false);
    pBox->SetParentDlg(pPage);
    pBox->SetCloseEvent(pfnNo);
}

void Toast(char* szText, size_t nSize, int nFormat, int nArg)
{
    FormatCut(szText, nSize, pages::Text(nFormat), pages::Text(nArg));
    // The line is copied into a string, so the caller may reuse szText right away.
    std::vector<std::string> lines{szText};
    gm::TNoastL(lines, 0x00CCFF);
}

}  // namespace shopui
