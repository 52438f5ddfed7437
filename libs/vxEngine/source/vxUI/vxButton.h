#pragma once
// vx::ui::Button: the push button of every page. A nine-piece frame in one of
// four looks, a line of text, an optional particle effect restarted on each
// press, and a click flag the page polls with TestClick (read clears it). A
// click is a touch that began on the usable button and ended inside it. Its
// static DrawImage* functions draw button-looking frames for page render code.
// vx::ui::CheckBox: a box image with a check mark and a label to its right;
// the check flips on the press, the click flag follows on a release inside.
// Main thread only.

#include <cstdint>

#include "vxUI/vxControl.h"

namespace vx {
namespace ui {

const unsigned int BUTTON_IMAGE_RECT_COUNT = 36;
const unsigned int CHECKBOX_IMAGE_RECT_COUNT = 5;

// Four nine-piece runs: "NormalFill" ... "NormalBottomRight", then the Push,
// Hover and Disable runs.
extern const char* const szConstButtonImageRectName[BUTTON_IMAGE_RECT_COUNT];
// "Normal", "Hover", "Push", "Check", "Disable".
extern const char* const szConstCheckBoxImageRectName[CHECKBOX_IMAGE_RECT_COUNT];

// Pressed buttons and icons are drawn enlarged (true; nothing changes it).
extern bool g_bZoomBtn;
// The image set of the page button painter (Button::DrawImageBegin).
extern int g_curButtonDrawImageSetID;

class Button : public Control {
public:
    // Button look, numbered as the press state; 3 only for DrawImage.
    enum BTNSTATUS { BTN_HOVER = 0, BTN_NORMAL = 1, BTN_PUSHED = 2, BTN_DISABLED = 3 };

    // Start of each run in m_wImageRect.
    enum { RUN_NORMAL = 0, RUN_PUSH = 9, RUN_HOVER = 18, RUN_DISABLE = 27 };

    // Window defaults, no dialog, id -1, press state 1, no click.
    Button();
    ~Button() override;

    // The control's attributes, the 36 pieces (when the set exists), and the
    // particle emitter of the particle file, created stopped (none when it
    // cannot be created).
    bool Create(tinyxml2::XMLElement* pElement) override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // Clears drag and resize; answers whether the button is usable.
    bool TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // Frame of the look, text and particle effect; a pushed button is drawn 5%
    // larger on each side for the frame only, its stored rectangle unchanged.
    void Render() override;
    // Enabling a disabled button also sets the press state to normal.
    void Enable(bool bEnable) override;
    void SetImageSetID(short nID) override;
    void SetImageRect(const char* pszName) override;

    // The click flag, cleared by the read.
    virtual bool TestClick();

    // Page button painter. Fills pOut with the 36 pieces of the group; leaves
    // it untouched for an id above 199 or a missing set.
    static void QueryStyleImageRectIndex(int nImageSetID, const char* pszGroup, uint16_t* pOut);
    // Makes the set current and begins a UI quad batch on its texture (when it exists).
    static void DrawImageBegin(int nImageSetID);
    // The run of the look (0 Hover, 1 Normal, 2 Push, 3 Disable) of the 36
    // pieces into the rectangle; nothing for another look or without a set.
    static void DrawImage(RECTF rc, const uint16_t* pPieces, BTNSTATUS eLook, bool bTile, uint32_t dwColor);
    static void DrawImageEnd();

    int32_t m_nState;
    bool m_bClicked;
    uint16_t m_wImageRect[BUTTON_IMAGE_RECT_COUNT];

private:
    void QueryImageRect();
};

class CheckBox : public Control {
public:
    enum { PIECE_NORMAL = 0, PIECE_HOVER, PIECE_PUSH, PIECE_CHECK, PIECE_DISABLE };

    CheckBox();
    ~CheckBox() override;

    // The control's attributes and the five pieces (when the set exists).
    bool Create(tinyxml2::XMLElement* pElement) override;
    // A press on the box flips the check.
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // A release inside after a press sets the click flag.
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // Clears drag and resize; answers whether the box is active and usable.
    bool TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // The box piece of the state and the check mark over it (disabled: the
    // Disable piece only), then the label to the right of the box. Pieces are
    // drawn whenever the set exists.
    void Render() override;
    void SetImageSetID(short nID) override;
    void SetImageRect(const char* pszName) override;

    void SetCheck(bool bCheck) { m_bCheck = bCheck; }
    bool GetCheck() const { return m_bCheck; }
    // The click flag, cleared by the read.
    bool TestClick();

    int32_t m_nState;
    bool m_bCheck;
    bool m_bClicked;
    uint16_t m_wImageRect[CHECKBOX_IMAGE_RECT_COUNT];

private:
    void QueryImageRect();
};

}  // namespace ui
}  // namespace vx
