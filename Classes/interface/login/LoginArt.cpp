/*
 * Turns a notice text into lines, scrolls it and draws it, beside helpers for pictures, button
 * icons and a waiting view. SplitLines makes the lines; in a frame, ScrollNotice must bring the
 * offset into range before DrawNoticeLines picks its first line from it. No state is kept between
 * calls: scroll position, lines and windows belong to the caller. The y axis points up the screen,
 * so a rectangle's top is its smaller y.
 */
#include "interface/login/LoginArt.h"

#include "interface/login/LoginBoxes.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxUIManager.h"

namespace loginui {

const char* const kHeroTextures[3] = {"interfacetexture/nanman_dl.png", "interfacetexture/shenyi_dl.png",
                                      "interfacetexture/zhankuang_dl.png"};
// Row i belongs to kHeroTextures[i]. Unequal offsets stretch a picture: the first ends 8 wider and
// 4 taller. Equal ones only slide it, as the third does by 19 and 5.
const float kHeroStroke[3][4] = {{-9, -1, 1, 5}, {-2, -10, -1, -9}, {19, 19, 5, 5}};

void SplitLines(const std::string& strText, std::vector<std::string>& vLines)
{
    vLines.clear();
    size_t start = 0;
    for (;;) {
        const size_t end = strText.find("\r\n", start);
        vLines.push_back(strText.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        // Skips both characters of the break. "a\r\n" therefore gives "a" and an empty last line,
        // while a lone "\n" stays inside its line.
        start = end + 2;
    }
}

void DrawPicture(const RECTF& rc, unsigned int hTexture, const float* pEdge)
{
    static const float kNone[4] = {};
    const float* d = pEdge ? pEdge : kNone;
    const float l = rc.left + d[0], r = rc.right + d[1];
    const float t = rc.top + d[2], b = rc.bottom + d[3];
    vx::graphics::RenderTexture(l, t, r - l, b - t, 0xffffffff, hTexture, false);
}

bool ScrollNotice(FlingScroll& scroll, int nLines, int nFit, float fLineH, vx::ui::Scrollbar* pBar)
{
    if (nLines <= nFit || fLineH <= 0.0f) {
        scroll.fOffset = 0.0f;
        return false;
    }
    // The greatest offset puts the last line in the last visible row: 30 lines with 10 fitting at
    // height 20 give 400. The early return above keeps this non-zero for the division below.
    const float fMax = static_cast<float>(nLines - nFit) * fLineH;
    scroll.Advance();
    scroll.Clamp(fMax);
    if (pBar) {
        const float fTrack = pBar->m_rect.bottom - pBar->m_rect.top;
        // The bar's range is the hidden share of the track: 20 of 30 lines hidden on a track of
        // 300 give 200, and offset 100 of 400 then sets position 50.
        pBar->SetMaxPos(static_cast<int>(static_cast<float>(nLines - nFit) / static_cast<float>(nLines) * fTrack));
        pBar->SetPos(static_cast<int>(scroll.fOffset / fMax * static_cast<float>(pBar->GetMaxPos())));
    }
    return true;
}

void DrawNoticeLines(vx::ui::TypeFont* pFont, const RECTF& rcArea, const RECTF& rcLine, float fOffset,
                     const std::vector<std::string>& vLines, int nFit)
{
    const float fLineH = rcLine.bottom - rcLine.top;
    const int nLines = static_cast<int>(vLines.size());
    const int nFirst = static_cast<int>(fOffset / fLineH);
    const float fTextH = static_cast<float>(pFont->GetFontSize()) * 0.9f;
    // Inside the clip rectangle the area's corner is (0, 0).
    const float x = rcLine.left - rcArea.left;
    vx::graphics::BeginClipRectRender(&rcArea, 0);
    pFont->BeginRenderText();
    for (int i = nFirst; i <= nFirst + nFit && i < nLines; ++i) {
        const float y =
            rcLine.top - rcArea.top + fOffset - static_cast<float>(i) * fLineH + (fLineH - fTextH) * 0.5f;
        const char* pszLine = vLines[static_cast<size_t>(i)].c_str();
        pFont->RenderText(x + 1.0f, y - 1.0f, pszLine, 0xff000000, 0.9f);
        pFont->RenderText(x, y, pszLine, 0xffd47c25, 0.9f);
    }
    pFont->EndRenderText();
    vx::graphics::EndClipRectRender();
}

void DrawButtonIcon(vx::ui::Window* pButton, unsigned int nIcon, bool bPressed)
{
    if (!pButton) {
        return;
    }
    // A copy, so that growing the icon leaves the button's own rectangle, and its touch area,
    // unchanged.
    RECTF rc = pButton->m_rect;
    if (bPressed) {
        rc.left -= 5.0f;
        rc.right += 5.0f;
        rc.top -= 5.0f;
        rc.bottom += 5.0f;
    }
    vx::ui::Manager::GetInstance()->DrawIcon(&rc, 0xffffffff, nIcon);
}

void DrawWaiting(vx::ui::TypeFont* pFont, vx::ui::Window* pSpin, vx::ui::Window* pCancel, vx::ui::Window* pText,
                 float fAngle, int nQueuePos)
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pSpin) {
        const RECTF& rc = pSpin->m_rect;
        pUI->DrawIconBegin(5, false);
        pUI->DrawIconRotation(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, 0xffffffff, 43, fAngle);
        pUI->DrawIconEnd();
    }
    if (pCancel) {
        pUI->DrawIconBegin(15, false);
        pUI->DrawIcon(&pCancel->m_rect, 0xffffffff, 14);
        pUI->DrawIconEnd();
    }
    if (!pFont) {
        return;
    }
    pFont->BeginRenderText();
    if (pText) {
        char szText[256];
        if (nQueuePos < 0) {
            vx::format::Format(szText, sizeof(szText), "%s", CText(180067));
        } else {
            // The language text itself is the format here, so it must hold exactly one integer
            // placeholder. Place 0 also comes this way.
            vx::format::Format(szText, sizeof(szText), CText(180685), nQueuePos);
        }
        pFont->RenderText(pText->m_rect, szText, 0xff000000, 1.0f);
    }
    if (pCancel) {
        pFont->RenderText(pCancel->m_rect, CText(180687), 0xff000000, 1.0f);
    }
    pFont->EndRenderText();
}

}  // namespace loginui
