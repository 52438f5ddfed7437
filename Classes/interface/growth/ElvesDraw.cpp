// Text placing of the elf pages.

#include "interface/growth/ElvesDraw.h"

#include "interface/hud/HudDraw.h"
#include "vxUI/vxFont.h"

namespace elves {

// Measures one-line texts, places them at a point or inside a rectangle, and splits a number into
// its decimal digits. The text height is taken as the font size times the scale, and the width
// comes from TextWidth. Left and CentreShadow work out a pen position and leave the drawing to At,
// while Centre draws by itself because it can also leave the outline out.
float TextWidth(vx::ui::TypeFont* pFont, const char* pszText, float fScale)
{
    return pFont && pszText ? pFont->GetWidthFromString(pszText) * fScale : 0.0f;
}

void At(vx::ui::TypeFont* pFont, float x, float y, const char* pszText, uint32_t dwColour, float fScale, bool bShadow)
{
    if (!pFont || !pszText || !*pszText) {
        return;
    }
    pFont->BeginRenderText();
    if (bShadow) {
        pFont->RenderTextShadowEx(x, y, pszText, dwColour, kBlack, 1.0f, fScale);
    } else {
        pFont->RenderText(x, y, pszText, dwColour, kBlack, 1.0f, fScale);
    }
    pFont->EndRenderText();
}

void Centre(vx::ui::TypeFont* pFont, const RECTF& rc, const char* pszText, uint32_t dwColour, float fScale,
            bool bOutline)
{
    if (!pFont || !pszText || !*pszText) {
        return;
    }
    const float w = TextWidth(pFont, pszText, fScale);
    // A font of size 20 at scale 0.8 gives a height of 16, so in a rectangle 40 high the text
    // starts 12 from its top.
    const float h = static_cast<float>(pFont->GetFontSize()) * fScale;
    const float x = (rc.left + rc.right - w) / 2.0f;
    const float y = rc.top + (hud::Height(rc) - h) / 2.0f;
    pFont->BeginRenderText();
    pFont->RenderText(x, y, pszText, dwColour, bOutline ? kBlack : 0u, 1.0f, fScale);
    pFont->EndRenderText();
}

void CentreShadow(vx::ui::TypeFont* pFont, const RECTF& rc, const char* pszText, uint32_t dwColour, float fScale)
{
    if (!pFont || !pszText || !*pszText) {
        return;
    }
    const float w = TextWidth(pFont, pszText, fScale);
    const float h = static_cast<float>(pFont->GetFontSize()) * fScale;
    At(pFont, (rc.left + rc.right - w) / 2.0f, rc.top + (hud::Height(rc) - h) / 2.0f, pszText, dwColour, fScale,
       true);
}

void Left(vx::ui::TypeFont* pFont, const RECTF& rc, const char* pszText, uint32_t dwColour, float fScale, bool bShadow)
{
    if (!pFont) {
        return;
    }
    const float h = static_cast<float>(pFont->GetFontSize()) * fScale;
    At(pFont, rc.left, rc.top + (hud::Height(rc) - h) / 2.0f, pszText, dwColour, fScale, bShadow);
}

int Digits(int64_t n, int* pDigits, int nMax)
{
    if (n < 0) {
        n = 0;
    }
    // An int64_t has at most 19 decimal digits, so 24 places are enough.
    int tmp[24];
    int count = 0;
    // The body runs before the test, so 0 still gives one digit.
    do {
        tmp[count++] = static_cast<int>(n % 10);
        n /= 10;
    } while (n > 0 && count < 24);
    // The lowest nMax digits are kept: 12345 with nMax 3 gives 3, 4, 5.
    if (count > nMax) {
        count = nMax;
    }
    for (int i = 0; i < count; ++i) {
        pDigits[i] = tmp[count - 1 - i];
    }
    return count;
}

}  // namespace elves
