#pragma once
// Drawing steps the elf attribute, feeding, star-up and catalogue pages share:
// the black backdrop with the two background halves, nine-slice frames, the
// mirrored divider and title banner, and centred texts.

#include <cstdint>
#include <cstring>

#include "interface/growth/ElvesDraw.h"
#include "interface/hud/HudDraw.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

namespace elvescare {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kPale = 0xFFD8CAB4u;
constexpr uint32_t kGold = 0xFFF3CE9Fu;
constexpr unsigned int kToastColour = 0x00CCFFu;

// A rectangle from its left, lower (top field), right and upper (bottom) edges.
inline RECTF Rect4(float l, float t, float r, float b)
{
    RECTF rc;
    rc.left = l;
    rc.top = t;
    rc.right = r;
    rc.bottom = b;
    return rc;
}

using hud::Moved;

// Opaque black over the design size, then the two halves (self-alpha blend).
inline void Backdrop(unsigned int hLeft, unsigned int hRight)
{
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    vx::graphics::RenderSolidQuad(0.0f, 0.0f, fW, fH, kBlack);
    hud::Halves(hLeft, hRight);
}

inline void Frame(const uint16_t* pPieces, const RECTF& rc, uint32_t dwColour = kWhite)
{
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(rc, pPieces, false, dwColour);
    vx::ui::Static::DrawImageEnd();
}

// Two half-width gradient quads, 2 units high, dark at the ends.
inline void Divider(const RECTF& rc)
{
    const float fHalf = hud::Width(rc) / 2.0f;
    RECTF l = Rect4(rc.left, rc.top, rc.left + fHalf, rc.top + 2.0f);
    RECTF r = Rect4(rc.left + fHalf, rc.top, rc.right, rc.top + 2.0f);
    vx::graphics::RenderSolidQuad(&l, 0xFF201913u, 0xFF4E473Du, 0xFF201913u, 0xFF4E473Du);
    vx::graphics::RenderSolidQuad(&r, 0xFF4E473Du, 0xFF201913u, 0xFF4E473Du, 0xFF201913u);
}

// Text centred horizontally in the rectangle and vertically at its middle.
inline void Centred(vx::ui::TypeFont* pFont, const RECTF& rc, const char* pszText, uint32_t dwColour, float fScale,
                    bool bShadow = true)
{
    if (!pFont || !pszText) {
        return;
    }
    const float w = pFont->GetRichTextWidth(pszText) * fScale;
    const float h = static_cast<float>(pFont->GetFontSize()) * fScale;
    const float x = rc.left + (hud::Width(rc) - w) / 2.0f;
    const float y = rc.top + (hud::Height(rc) - h) / 2.0f;
    pFont->BeginRenderText();
    if (bShadow) {
        pFont->RenderTextShadowEx(x, y, pszText, dwColour, kBlack, 1.0f, fScale);
    } else {
        pFont->RenderTextEx(x, y, pszText, dwColour, fScale);
    }
    pFont->EndRenderText();
}

// Text centred as above, outlined in the given colour (a dark text on a dark panel).
inline void CentredOutlined(vx::ui::TypeFont* pFont, const RECTF& rc, const char* pszText, uint32_t dwColour,
                            uint32_t dwOutline, float fScale)
{
    if (!pFont || !pszText) {
        return;
    }
    const float w = pFont->GetRichTextWidth(pszText) * fScale;
    const float h = static_cast<float>(pFont->GetFontSize()) * fScale;
    pFont->BeginRenderText();
    pFont->RenderText(rc.left + (hud::Width(rc) - w) / 2.0f, rc.top + (hud::Height(rc) - h) / 2.0f, pszText, dwColour,
                      dwOutline, 1.0f, fScale);
    pFont->EndRenderText();
}

// Text at a point, optionally with a black shadow.
inline void TextAt(vx::ui::TypeFont* pFont, float x, float y, const char* pszText, uint32_t dwColour, float fScale,
                   bool bShadow = false)
{
    if (!pFont || !pszText) {
        return;
    }
    pFont->BeginRenderText();
    if (bShadow) {
        pFont->RenderTextShadowEx(x, y, pszText, dwColour, kBlack, 1.0f, fScale);
    } else {
        pFont->RenderTextEx(x, y, pszText, dwColour, fScale);
    }
    pFont->EndRenderText();
}

// Text at a point, outlined in the given colour.
inline void TextAtOutlined(vx::ui::TypeFont* pFont, float x, float y, const char* pszText, uint32_t dwColour,
                           uint32_t dwOutline, float fScale)
{
    if (!pFont || !pszText) {
        return;
    }
    pFont->BeginRenderText();
    pFont->RenderText(x, y, pszText, dwColour, dwOutline, 1.0f, fScale);
    pFont->EndRenderText();
}

// Icon 24 of set 25 over the banner (right half mirrored) and the title text.
inline void Banner(vx::ui::TypeFont* pFont, const RECTF& rc, int nTextID)
{
    const float fHalf = hud::Width(rc) / 2.0f;
    hud::Icon(25, 24, Rect4(rc.left, rc.top, rc.left + fHalf, rc.bottom));
    // A mirrored icon: its rectangle runs right to left.
    hud::Icon(25, 24, Rect4(rc.right, rc.top, rc.left + fHalf, rc.bottom));
    Centred(pFont, rc, vx::language::GetStringByID(nTextID), 0xFFE2E7C6u, 1.5f, false);
}

// Part of a bar: the fraction of the rectangle's width from its left edge.
inline RECTF Fraction(const RECTF& rc, float f)
{
    f = f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f;
    return Rect4(rc.left, rc.top, rc.left + hud::Width(rc) * f, rc.bottom);
}

}  // namespace elvescare
