/*
 * Gives the interface pages shared helpers for rectangle arithmetic, icon and frame drawing, texts
 * and common page parts such as the resource bar and tabs. The functions keep no state of their
 * own; pages pass in their controls, fonts and text buffers. Larger helpers build on smaller ones:
 * ResourceBar fills the texts with CurrencyTexts and draws them with ValueBoxes, which uses Rect
 * and Icon. Rectangles are in screen coordinates with y growing upwards.
 */
#include "interface/hud/HudDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/login/NewCreateRolePage.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxTextEx.h"
#include "vxUI/vxUIManager.h"

namespace hud {

// A null window gives an all-zero rectangle, so callers may pass a control lookup straight in
// without testing it.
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

// Each side moves by the full amount, so the width grows by 2 * dx and the height by 2 * dy.
RECTF Grow(RECTF rc, float dx, float dy)
{
    rc.left -= dx;
    rc.right += dx;
    rc.top -= dy;
    rc.bottom += dy;
    return rc;
}

// The edges count as inside. The test needs top <= bottom; a rectangle stored the other way round
// contains no point.
bool Inside(const RECTF& rc, float x, float y)
{
    return x >= rc.left && x <= rc.right && y >= rc.top && y <= rc.bottom;
}

// A hidden or inactive page reports false, so it does not react to touches meant for others.
bool TouchedOutside(const vx::ui::Dialog* pPage, cc::CCTouch* pTouch)
{
    if (!pPage || !pTouch || !pPage->IsVisible() || !pPage->IsActive()) {
        return false;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    return !Inside(*pPage->GetRect(), pt.x, pt.y);
}

// Works with top and bottom in either order. Rectangles that merely share an edge do not overlap.
bool Overlap(const RECTF& a, const RECTF& b)
{
    const float aLo = std::min(a.top, a.bottom), aHi = std::max(a.top, a.bottom);
    const float bLo = std::min(b.top, b.bottom), bHi = std::max(b.top, b.bottom);
    return a.left < b.right && b.left < a.right && aLo < bHi && bLo < aHi;
}

// Finds the nearest place for box that touches none of the n rectangles and stays within bounds.
// It tries up, down, left and right in turn, jumping past each obstacle it meets, and keeps the
// shortest move. On a tie the earlier direction wins. If no direction works, or box starts outside
// bounds, box comes back unchanged.
RECTF StandClear(const RECTF& box, const RECTF* pAvoid, int n, const RECTF& bounds)
{
    const float kGap = 4.0f;
    const float bLo = std::min(bounds.top, bounds.bottom), bHi = std::max(bounds.top, bounds.bottom);
    RECTF best = box;
    // A negative value means that no place has been found yet.
    float fBest = -1.0f;
    for (int d = 0; d < 4; ++d) {
        RECTF c = box;
        // Each step passes one rectangle, so n + 1 steps are enough.
        for (int step = 0; step <= n; ++step) {
            const RECTF* pHit = nullptr;
            for (int i = 0; i < n && !pHit; ++i) {
                pHit = Overlap(c, pAvoid[i]) ? &pAvoid[i] : nullptr;
            }
            const float lo = std::min(c.top, c.bottom), hi = std::max(c.top, c.bottom);
            // Leaving the bounds ends this direction, since further steps would only lead farther
            // out.
            if (c.left < bounds.left || c.right > bounds.right || lo < bLo || hi > bHi) {
                break;
            }
            if (!pHit) {
                const float fMoved = std::fabs(c.left - box.left) + std::fabs(c.top - box.top);
                if (fBest < 0.0f || fMoved < fBest) {
                    fBest = fMoved;
                    best = c;
                }
                break;
            }
            const float hLo = std::min(pHit->top, pHit->bottom), hHi = std::max(pHit->top, pHit->bottom);
            switch (d) {
                case 0:  // up (y grows upwards)
                    // The box lands just beyond the obstacle plus the gap. A box from 0 to 20
                    // against an obstacle from 10 to 30 moves up by 30 + 4 - 0 = 34; case 1 would
                    // move it by 10 - 4 - 20 = -14.
                    c = Moved(c, 0.0f, hHi + kGap - lo);
                    break;
                case 1:
                    c = Moved(c, 0.0f, hLo - kGap - hi);
                    break;
                case 2:
                    c = Moved(c, pHit->left - kGap - c.right, 0.0f);
                    break;
                default:
                    c = Moved(c, pHit->right + kGap - c.left, 0.0f);
                    break;
            }
        }
    }
    return best;
}

// Fills pOut with at most nMax rectangles and returns how many were written. pOut needs room for
// nMax entries; further controls are dropped without notice. The result suits StandClear's pAvoid
// and n.
int VisibleControlRects(const vx::ui::Dialog& page, RECTF* pOut, int nMax)
{
    int n = 0;
    for (const vx::ui::Control* pControl : page.m_listControl) {
        if (pControl && pControl->IsVisible() && n < nMax) {
            pControl->GetRect(&pOut[n++]);
        }
    }
    return n;
}

float Width(const RECTF& rc)
{
    return rc.right - rc.left;
}

// The result is signed: it is negative if bottom is below top in value.
float Height(const RECTF& rc)
{
    return rc.bottom - rc.top;
}

// Draws nothing if the image set does not exist. Each call opens and closes its own batch, so it
// must not be placed inside another one.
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

// Like Icon but flipped, and set 0 means no portrait. HeadOf returns that set when it finds no
// role page, so its result can be passed on directly.
void Portrait(unsigned int nSet, unsigned int nIcon, const RECTF& rc, uint32_t dwColor, bool bGray)
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (nSet == 0 || !pUI->GetImageSet(nSet)) {
        return;
    }
    pUI->DrawIconBegin(nSet, false);
    if (bGray) {
        pUI->DrawIconFlipGray(rc.left, rc.top, Width(rc), Height(rc), dwColor, nIcon, true, false, true);
    } else {
        pUI->DrawIconFlip(rc.left, rc.top, Width(rc), Height(rc), dwColor, nIcon, true, false);
    }
    pUI->DrawIconEnd();
}

void HeadOf(uint32_t dwOcc, unsigned int* pSet, unsigned int* pIcon)
{
    *pSet = *pIcon = 0;
    CInterface* pPages = gm::GetInterface();
    if (CNewCreateRolePage* pRoles = pPages ? pPages->GetNewCreateRolePage() : nullptr) {
        CNewCreateRolePage::tagNewRoleInfo info;
        pRoles->GetModelInfo(static_cast<int>(dwOcc), info);
        *pSet = static_cast<unsigned int>(info.nMinHeadImageSet);
        *pIcon = static_cast<unsigned int>(info.nMinHeadIcon);
    }
}

RECTF Moved(RECTF rc, float dx, float dy)
{
    rc.left += dx;
    rc.right += dx;
    rc.top += dy;
    rc.bottom += dy;
    return rc;
}

// pPieces holds the piece indices that QueryStyleImageRectIndex delivers for a style of the same
// image set.
void Frame(int nSet, const uint16_t* pPieces, const RECTF& rc, uint32_t dwColor)
{
    vx::ui::Static::DrawImageBegin(nSet);
    vx::ui::Static::DrawImage(rc, pPieces, false, dwColor);
    vx::ui::Static::DrawImageEnd();
}

void Halves(unsigned int hLeft, unsigned int hRight)
{
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    // The values 1 and 0 are GL_ONE and GL_ZERO: the halves replace what is behind them instead of
    // blending.
    vx::graphics::BeginSelfAlphaBlendMode(1, 0);
    if (hLeft) {
        vx::graphics::RenderTexture(0.0f, 0.0f, fW / 2.0f, fH, 0xFFFFFFFFu, hLeft, false);
    }
    if (hRight) {
        vx::graphics::RenderTexture(fW / 2.0f, 0.0f, fW / 2.0f, fH, 0xFFFFFFFFu, hRight, false);
    }
    vx::graphics::EndSelfAlphaBlendMode();
}

void HpGauge(const RECTF& rc, uint32_t dwHP, uint32_t dwMaxHP)
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // A maximum of 0 would divide by zero below.
    if (dwMaxHP == 0 || !pUI->GetImageSet(13)) {
        return;
    }
    RECTF part;
    part.left = 0.0f;
    part.right = 70.0f;
    // Only the lower part of the 70 by 70 icon is drawn, in proportion to the health. With 30 of
    // 120 the top is (1 - 0.25) * 70 = 52.5, which leaves a strip of 17.5. dwHP should not exceed
    // dwMaxHP, or the part would begin above the icon.
    part.top = (1.0f - static_cast<float>(dwHP) / static_cast<float>(dwMaxHP)) * 70.0f;
    part.bottom = 70.0f;
    pUI->DrawIconBegin(13, false);
    pUI->DrawIcon(rc.left, rc.top, part, 1.0f, 0xFFFFFFFF, 8);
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

// Both outputs are zeroed first, so they are defined even when the set is missing and the result
// is false. The icon index is narrowed to 16 bits.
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

// Never returns null, so the result can go straight into formatting and string functions.
const char* Text(int nID)
{
    const char* p = vx::language::GetStringByID(nID);
    return p ? p : "";
}

// A null text leaves the old one in place; an empty string clears it.
void SetText(vx::ui::Window* pWindow, const char* pszText)
{
    // An unchanged text is not laid out again.
    if (!pWindow || !pszText || std::strcmp(pWindow->GetWindowText(), pszText) == 0) {
        return;
    }
    // The cast makes the call use the TextEx type's own SetWindowText where the control is one.
    if (vx::ui::TextEx* pBox = dynamic_cast<vx::ui::TextEx*>(pWindow)) {
        pBox->SetWindowText(pszText);
    } else {
        pWindow->SetWindowText(pszText);
    }
}

// Writes gold, money and stamina as "current/maximum" into three rows of 32 characters; longer
// text is cut off. p must not be null.
void CurrencyTexts(CPlayer* p, char (*pszTexts)[32])
{
    const tagPlayerProperty& prop = p->GetPlayerProperty();
    std::snprintf(pszTexts[0], 32, "%d", static_cast<int>(p->GetGold()));
    std::snprintf(pszTexts[1], 32, "%d", static_cast<int>(p->GetMoney()));
    std::snprintf(pszTexts[2], 32, "%d/%d", p->GetVarInt("VIT_POINT"), static_cast<int>(prop.maxvit + prop.vitadd));
}

// pFont must not be null, and nIDs and pszTexts need n entries each. The box is drawn before its
// text, which is centred vertically.
void ValueBoxes(vx::ui::Dialog* pPage, vx::ui::TypeFont* pFont, const unsigned int* nIDs, const char (*pszTexts)[32],
                int n)
{
    const float fs = static_cast<float>(pFont->GetFontSize());
    for (int i = 0; i < n; ++i) {
        const RECTF rc = Rect(pPage, nIDs[i]);
        Icon(25, 21, rc);
        pFont->BeginRenderText();
        pFont->RenderText(rc.left + 5.0f, rc.top + (Height(rc) - fs) / 2.0f, pszTexts[i], 0xFFFFFFFFu, 1.0f);
        pFont->EndRenderText();
    }
}

// Icons and boxes alternate in the control IDs: with nFirstID 3004 the icons stand at 3004, 3006
// and 3008 and the values at 3005, 3007 and 3009. Without a player or font only the icons appear.
// pszTexts is the caller's buffer of three rows.
void ResourceBar(vx::ui::Dialog* pPage, vx::ui::TypeFont* pFont, unsigned int nFirstID, CPlayer* p,
                 char (*pszTexts)[32])
{
    for (unsigned int i = 0; i < 3; ++i) {
        Icon(0, 29 + i, Rect(pPage, nFirstID + 2 * i));
    }
    if (!p || !pFont) {
        return;
    }
    CurrencyTexts(p, pszTexts);
    const unsigned int nIDs[3] = {nFirstID + 1, nFirstID + 3, nFirstID + 5};
    ValueBoxes(pPage, pFont, nIDs, pszTexts, 3);
}

void TitleBand(vx::ui::Dialog* pPage)
{
    Icon(0, 189, Rect(pPage, 2001));
    Icon(12, 3, Rect(pPage, 2002));
    // The caption control is rendered last so that it stands on the band.
    if (vx::ui::Window* p = pPage ? pPage->GetControl(2000) : nullptr) {
        p->Render();
    }
}

// Draws four tabs at consecutive control IDs. The pressed one grows by 5 on each side and the one
// at nOwn gets a different icon; an index outside 0 to 3 marks none. pFont must not be null.
void GeneralTabs(vx::ui::Dialog* pPage, vx::ui::TypeFont* pFont, unsigned int nFirstID, int nPressed, int nOwn)
{
    static const int kCaptions[4] = {11960, 11961, 11962, 11734};
    for (int i = 0; i < 4; ++i) {
        RECTF rc = Rect(pPage, nFirstID + static_cast<unsigned int>(i));
        if (nPressed == i) {
            rc = Grow(rc, 5.0f);
        }
        Icon(15, i == nOwn ? 10u : 11u, rc);
        pFont->BeginRenderText();
        pFont->RenderText(rc, Text(kCaptions[i]), 0xFFFED7A7u, 0xFFFED7A7u, 0xFFC7995Fu, 0xFFC7995Fu, 0xFF000000u, 1.0f,
                          1.1f);
        pFont->EndRenderText();
    }
}

}  // namespace hud
