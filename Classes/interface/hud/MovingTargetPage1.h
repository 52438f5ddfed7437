#pragma once
// Page of page-table slot 131 (layout "movingtargetpage1.xml"): the scene
// objective caption whose title zooms in from far, or, in scroll mode, whose
// two stage lines zoom in first and are pushed out to the left by the three
// objective lines on a tap. The scene sleeps and the main player is held
// while it is shown; a tap on a finished caption closes it.

#include <cstdint>

#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

class CMovingTargetPage1 : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Nothing when line 1 is 0.
    void Open(int nLine1, int nLine2, int nLine3, bool bScrollMode, int nStageLine1, int nStageLine2);
    using vx::ui::Dialog::Open;
    // Releases the scene and the player and hides the page.
    void Close() override;
    void Render() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Lines 1-3, then the two first-stage lines.
    int m_nLine[5] = {0, 0, 0, 0, 0};
    bool m_bScrollMode = false;
    bool m_bClosable = false;
    int m_nFrameAlpha = 0;
    int m_nTextAlpha = 0;
    float m_fTitleScale = 10.0f;
    uint32_t m_dwOpenTime = 0;
    bool m_bDone = false;
    bool m_bFirstStageDone = false;
    float m_fOffset[2] = {0.0f, 0.0f};
    int m_nHintAlpha = 127;
    int m_nHintStep = 5;
    uint16_t m_wStyle8[9] = {};
    uint16_t m_wStyle9[9] = {};

private:
    void RenderZoom(vx::ui::TypeFont* pFont, int nFirst, int nSecond, int nThird, int nAlphaStep, bool& bDone);
    void RenderScroll(vx::ui::TypeFont* pFont);
};
