#pragma once
// vx::ui::Image and vx::ui::Icon: single-image controls. An Image stretches one
// image of its set over its rectangle, tinted and optionally mirrored, with an
// optional particle effect; it is touch-transparent outside layout edit mode.
// An Icon is a touchable image with four looks (normal, pushed, hover,
// disabled), a tint, mirroring, a line of text, a particle effect restarted on
// each press, a click flag polled with TestClick (read clears it) and blink and
// check switches for scripts. Both draw nothing without a font.
// Main thread only.

#include <cstdint>

#include "vxUI/vxControl.h"

namespace vx {
namespace ui {

const unsigned int IMAGE_IMAGE_RECT_COUNT = 1;
const unsigned int ICON_IMAGE_RECT_COUNT = 5;

// "FrameFill".
extern const char* const szConstImageImageRect[IMAGE_IMAGE_RECT_COUNT];
// "Normal", "Push", "Hover", "Check", "Disable".
extern const char* const szConstIconImageRectName[ICON_IMAGE_RECT_COUNT];

class Image : public Control {
public:
    Image();
    ~Image() override;

    // The control's attributes; the image is the group's "Normal" piece when
    // the name is valid; the particle emitter, created stopped.
    bool Create(tinyxml2::XMLElement* pElement) override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // Nothing: the window releases the particle emitter.
    void Destroy() override;
    // The image over the rectangle, tinted MulColor(background colour, colour)
    // (alpha always opaque) and mirrored; own batch in the opaque blend mode
    // with HWS_FRAMEFILL_OPAQUE. Then the particle effect.
    void Render() override;
    void SetImageSetID(short nID) override;
    // When the name is valid, the image becomes the group's "FrameFill" piece.
    void SetImageRect(const char* pszName) override;
    // The window's hit test in edit mode; 0 otherwise.
    int PtInRectF(const cc::CCPoint* pPoint) override;

    // The click flag, cleared by the read.
    virtual bool TestClick();

    uint32_t m_dwColor;
    bool m_bFlipX;
    bool m_bFlipY;
    bool m_bClicked;
    int32_t m_nState;
    uint16_t m_wImageIndex;
};

class Icon : public Control {
public:
    enum { PIECE_NORMAL = 0, PIECE_PUSH, PIECE_HOVER, PIECE_CHECK, PIECE_DISABLE };

    Icon();
    ~Icon() override;

    // The control's attributes; the five pieces when the name is valid; the
    // particle emitter, created stopped.
    bool Create(tinyxml2::XMLElement* pElement) override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // A click also switches the blink off.
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // Nothing: the window releases the particle emitter.
    void Destroy() override;
    // The piece of the look over the rectangle (10% larger, centred, while
    // pushed), tinted and mirrored; the text and the particle effect on the
    // unenlarged rectangle. The Check piece is never drawn.
    void Render() override;
    void SetImageSetID(short nID) override;
    void SetImageRect(const char* pszName) override;

    // The click flag, cleared by the read.
    virtual bool TestClick();

    void SetFlip(bool bFlipX, bool bFlipY)
    {
        m_bFlipX = bFlipX;
        m_bFlipY = bFlipY;
    }
    void SetBlinkDelay(uint32_t dwDelay) { m_dwBlinkDelay = dwDelay; }
    void SetBlink(bool bBlink) { m_bBlink = bBlink; }
    void SetCheck(bool bCheck) { m_bCheck = bCheck; }
    void SetColor(uint32_t dwColor) { m_dwColor = dwColor; }

    int32_t m_nState;
    bool m_bBlink;
    int32_t m_nBlinkPhase;
    uint32_t m_dwBlinkDelay;
    uint32_t m_dwColor;
    bool m_bFlipX;
    bool m_bFlipY;
    bool m_bClicked;
    bool m_bCheck;
    uint16_t m_wImageRect[ICON_IMAGE_RECT_COUNT];

private:
    void QueryImageRect();
};

}  // namespace ui
}  // namespace vx
