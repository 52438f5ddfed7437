/*
 * Plays an animated caption in one of two modes and holds the scene and the player meanwhile. Open
 * resets the whole animation state; Render then advances it by one fixed step per frame, so the
 * speed follows the frame rate. In plain mode the three lines zoom in and a tap closes the page.
 * In scroll mode with a stage line, m_bClosable starts false, the stage lines zoom in, and the
 * first tap sets the flag, which switches Render to the scrolling part. A tap after m_bDone is set
 * then closes it.
 */
#include "interface/hud/MovingTargetPage1.h"

#include <algorithm>

#include "game/GameServices.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MovingTargetPage.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr uint32_t kTitleColor = 0xCADEB4u;
constexpr float kTitleScale = 2.2f;
constexpr float kLineScale = 1.1f;

}  // namespace

void CMovingTargetPage1::Open(int nLine1, int nLine2, int nLine3, bool bScrollMode, int nStageLine1,
                              int nStageLine2)
{
    // Leaving before any member changes keeps a caption that is already showing intact.
    if (nLine1 == 0) {
        return;
    }
    const int nLines[5] = {nLine1, nLine2, nLine3, nStageLine1, nStageLine2};
    std::copy(nLines, nLines + 5, m_nLine);
    m_bScrollMode = bScrollMode;
    // False means a first stage is still to be tapped away. Scroll mode without a stage line
    // starts closable, so Render goes straight to RenderScroll, whose first frame puts the lines
    // at rest.
    m_bClosable = !(bScrollMode && nStageLine1 > 0);
    m_nFrameAlpha = m_nTextAlpha = 0;
    m_fTitleScale = 10.0f;
    m_bDone = m_bFirstStageDone = false;
    m_nHintAlpha = 127;
    m_nHintStep = 5;
    m_dwOpenTime = vx::time::GetCurTime();
    m_fOffset[0] = m_fOffset[1] = 0.0f;
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (bScrollMode && nStageLine1 > 0 && pFont) {
        // Starts the objective lines beyond the right edge of the clip. With a stage text 200 wide
        // and a clip of 600 this is 440 + 600 = 1040.
        m_fOffset[0] = kTitleScale * pFont->GetRichTextWidth(hud::Text(nStageLine1)) + hud::Width(hud::Rect(this, 1001));
    }
    caption::Freeze(true);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal9", m_wStyle9);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStyle8);
    PlayUiSoundEffect(1);
    ShowWindow(true);
    BeginPopup();
}

void CMovingTargetPage1::Close()
{
    caption::Freeze(false);
    EndPopup();
    ShowWindow(false);
}

void CMovingTargetPage1::RenderZoom(vx::ui::TypeFont* pFont, int nFirst, int nSecond, int nThird, int nAlphaStep,
                                    bool& bDone)
{
    // From 10.0 the scale passes below 2.2 on the tenth frame and is held there. The text needs 26
    // frames to turn opaque at step 10, or 13 at step 20, so bDone is set while it is still fading
    // in.
    m_fTitleScale -= 0.8f;
    if (m_fTitleScale <= kTitleScale) {
        m_fTitleScale = kTitleScale;
        bDone = true;
    }
    m_nTextAlpha = std::min(255, m_nTextAlpha + nAlphaStep);
    // The alpha sits alone in the top byte, so adding the colour cannot carry into it. Used by
    // itself it is a black outline that fades in with the text.
    const uint32_t dwAlpha = static_cast<uint32_t>(m_nTextAlpha) * 0x1000000u;
    const unsigned int nIDs[3] = {2000, 2001, 2002};
    const int nTexts[3] = {nFirst, nSecond, nThird};
    for (int i = 0; i < 3; ++i) {
        if (nTexts[i] != 0) {
            caption::DrawLine(pFont, hud::Rect(this, nIDs[i]), hud::Text(nTexts[i]), dwAlpha + kTitleColor, dwAlpha,
                              i == 0 ? m_fTitleScale : kLineScale);
        }
    }
}

void CMovingTargetPage1::RenderScroll(vx::ui::TypeFont* pFont)
{
    m_fOffset[0] -= 60.0f;
    m_fOffset[1] -= 60.0f;
    // The last stretch is skipped: 1040 falls by 60 to 80 after 16 frames, and the next value, 20,
    // becomes 0. At rest each frame gives -60 and is set back to 0.
    if (m_fOffset[0] <= 60.0f) {
        m_fOffset[0] = 0.0f;
        m_bDone = true;
    }
    const RECTF clip = hud::Rect(this, 1001);
    // The caller has a text pass open and will end it. It is closed around the clip and reopened
    // at the end, so both sides stay paired.
    pFont->EndRenderText();
    vx::graphics::BeginClipRectRender(&clip, 0);
    pFont->BeginRenderText();
    // Inside the clip, drawing is relative to the clip rectangle's corner.
    auto local = [&](unsigned int nID, float dx) {
        RECTF rc = hud::Rect(this, nID);
        rc.left += dx - clip.left;
        rc.right += dx - clip.left;
        rc.top -= clip.top;
        rc.bottom -= clip.top;
        return rc;
    };
    caption::DrawLine(pFont, local(2000, -m_fOffset[1]), hud::Text(m_nLine[3]), 0xFF000000u | kTitleColor,
                      0xFF000000u, kTitleScale);
    caption::DrawLine(pFont, local(2001, -m_fOffset[1]), hud::Text(m_nLine[4]), 0xFF000000u | kTitleColor,
                      0xFF000000u, kLineScale);
    caption::DrawLine(pFont, local(2000, m_fOffset[0]), hud::Text(m_nLine[0]), 0xFF000000u | kTitleColor,
                      0xFF000000u, kTitleScale);
    caption::DrawLine(pFont, local(2001, m_fOffset[0]), hud::Text(m_nLine[1]), 0xFFFFFFFFu, 0xFF000000u, kLineScale);
    caption::DrawLine(pFont, local(2002, m_fOffset[0]), hud::Text(m_nLine[2]), 0xFFFFFFFFu, 0xFF000000u, kLineScale);
    pFont->EndRenderText();
    vx::graphics::EndClipRectRender();
    pFont->BeginRenderText();
}

void CMovingTargetPage1::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Dialog::Render();
    // Nine frames bring the frame to full alpha. The texts wait until more than 500 has passed on
    // the clock since Open.
    m_nFrameAlpha = std::min(255, m_nFrameAlpha + 30);
    const uint32_t dwFrame = (static_cast<uint32_t>(m_nFrameAlpha) << 24) | 0xFFFFFFu;
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1000), m_wStyle9, false, dwFrame);
    vx::ui::Static::DrawImage(hud::Rect(this, 1001), m_wStyle8, false, dwFrame);
    vx::ui::Static::DrawImageEnd();
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        return;
    }
    pFont->BeginRenderText();
    if (vx::time::GetCurTime() - m_dwOpenTime > 500) {
        if (!m_bScrollMode) {
            RenderZoom(pFont, m_nLine[0], m_nLine[1], m_nLine[2], 10, m_bDone);
        } else if (!m_bClosable) {
            RenderZoom(pFont, m_nLine[3], m_nLine[4], 0, 20, m_bFirstStageDone);
        } else {
            RenderScroll(pFont);
        }
    }
    caption::DrawHint(pFont, GetControl(1002), m_nHintAlpha, m_nHintStep);
    pFont->EndRenderText();
}

bool CMovingTargetPage1::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    return IsVisible();
}

bool CMovingTargetPage1::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!IsVisible()) {
        return bResult;
    }
    if (vx::ui::Manager::GetInstance()->IsEditMode()) {
        return true;
    }
    // A tap during an animation matches neither branch and is swallowed.
    if (m_bClosable && m_bDone) {
        Close();
    } else if (!m_bClosable && m_bFirstStageDone) {
        m_bClosable = true;
    }
    return true;
}
