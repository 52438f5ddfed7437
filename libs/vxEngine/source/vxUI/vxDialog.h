#pragma once
// vx::ui::Dialog: the base of every game page. Loads its layout template
// ("interface/<design w>x<design h>/<file>"), owns an ordered list of controls
// (the last one is the active control: drawn last, gets keys and text), routes
// touches, keys and keyboard text to them, and draws a nine-piece frame with an
// optional caption bar from its image set. The UI manager renders it every
// frame and calls HandleInput once after it was touched; pages override
// HandleInput, Open, Close, Render and Destroy and poll their controls.
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxControl.h"
#include "vxUI/vxWindow.h"

namespace vx {
namespace ui {

// Frame and caption pieces of a dialog's image group, by index.
enum {
    DLG_FRAME_FILL = 0,
    DLG_FRAME_LEFT,
    DLG_FRAME_RIGHT,
    DLG_FRAME_TOP,
    DLG_FRAME_BOTTOM,
    DLG_FRAME_TOPLEFT,
    DLG_FRAME_TOPRIGHT,
    DLG_FRAME_BOTTOMLEFT,
    DLG_FRAME_BOTTOMRIGHT,
    DLG_CAPTION_FILL,
    DLG_CAPTION_LEFT,
    DLG_CAPTION_RIGHT,
    DLG_CAPTION_TOP,
    DLG_CAPTION_BOTTOM,
    DLG_CAPTION_TOPLEFT,
    DLG_CAPTION_TOPRIGHT,
    DLG_CAPTION_BOTTOMLEFT,
    DLG_CAPTION_BOTTOMRIGHT,
    DLG_IMAGE_RECT_COUNT = 18,
};

// The piece names (suffixes of the image group), in index order.
extern const char* const szConstDialogImageRectName[DLG_IMAGE_RECT_COUNT];

// Layout-editor keys of a dialog in edit mode (desktop virtual-key codes).
const unsigned int VK_KEY_A = 65;
const unsigned int VK_KEY_D = 68;
const unsigned int VK_KEY_S = 83;
const unsigned int VK_KEY_W = 87;
const unsigned int VK_KEY_X = 88;
const unsigned int VK_KEY_Y = 89;
const unsigned int VK_ENTER = 13;

class Dialog : public Window {
public:
    Dialog();
    // Frees the list, not the controls: Destroy deletes them.
    ~Dialog() override;

    using Window::UpdateTemplate;

    void SetBgImageColor(unsigned int dwColor) override;
    // Window attributes, frame pieces, then one control per child of "Control".
    bool Create(tinyxml2::XMLElement* pElement) override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void OnKeyDown(unsigned int nKey) override;
    void OnKeyUp(unsigned int nKey) override;
    void OnMouseWheel(short nDelta) override;
    // Destroys and deletes every control; the list is empty afterwards.
    void Destroy() override;
    // Edit outline, background, controls, foreground; nothing when hidden.
    void Render() override;
    void SetImageSetID(short nID) override;
    void SetImageRect(const char* pszName) override;
    // The window's result, else (when visible) the first control's that is not 0.
    int PtInRectF(const cc::CCPoint* pPoint) override;
    // Moves the dialog and every control.
    void MoveWindow(int dx, int dy) override;
    void MoveTo(int x, int y) override;
    void EditMode(bool bEdit) override;
    void SetTextColor(unsigned int dwNormal, unsigned int dwGray, unsigned int dwShadow) override;

    // The page's input step, called by the UI manager's Render after a touch or
    // keyboard text reached the dialog; empty in the base.
    virtual void HandleInput();
    // Loads "interface/<design w>x<design h>/<file>"; false (with a line on
    // standard output) when it cannot be opened.
    virtual bool Create(const char* pszFile);
    // Makes the dialog the UI manager's popup, brings it to the front and shows it.
    virtual void BeginPopup();
    // Clears the UI manager's popup and hides the dialog.
    virtual void EndPopup();
    virtual void Open();
    virtual void Close();
    // Writes the template back over m_strTemplate (layout editor); true.
    virtual bool UpdateTemplate();
    // Writes the rectangles mapped to width x height into
    // "interface/<width>x<height>/<file name>"; true.
    virtual bool UpdateTemplate(int nWidth, int nHeight);
    // Keyboard text to the active controls; sets m_bTouched outside edit mode.
    virtual void OnInputingResult(const char* pszText, int nLength);
    virtual void OnDeleteBackward();
    // The text of the first active visible control; the empty text when none.
    virtual const char* GetContentText();

    // Appends the control, takes ownership and makes it the only active control.
    // False (and a console line) for null or a control that already has a dialog.
    bool AddControl(Control* pControl);
    // Builds a control without a template; null for an unknown type, an id that
    // is not one whole number or a rect other than "%d,%d,%d,%d". A text longer
    // than 1,023 bytes is cut before a UTF-8 character.
    Control* AddControl(const char* pszType, const char* pszID, const char* pszRect, const char* pszImageRect,
                        const char* pszImageSetID, const char* pszText, const char* pszStyle,
                        const char* pszTextColor, const char* pszTextScale, const char* pszFontID);
    // The first control with the id; null when none.
    Control* GetControl(unsigned int nID);
    // Moves the first control with the id that can be active (any in edit mode)
    // to the end of the list and activates it.
    void ActiveControl(unsigned int nID);
    // Horizontal type 0 keeps x, 1 right-aligns, 2 centres (offset x) in the
    // director's visible size, any other keeps the left; the same vertically.
    void Align(unsigned int nHorType, int x, unsigned int nVerType, int y);
    void Center(bool bHorizontally, bool bVertically);
    void DrawBackGround();
    void DrawControl();
    void DrawForeground();

    std::string m_strTemplate;
    std::vector<Control*> m_listControl;
    bool m_bCloseOnKey;
    bool m_bCanMove;
    uint16_t m_wImageRect[DLG_IMAGE_RECT_COUNT];
    bool m_bTouched;

private:
    // Looks up the 18 pieces when the image is valid.
    void QueryImageRect();
    // Height of the caption bar: CaptionFill + 2 x CaptionTopLeft; 0 without the image set.
    float CaptionHeight();
    // Removes the control from the list when it is there.
    void RemoveFromList(Control* pControl);
    // Appends a control of this dialog and makes it the only active one.
    void AppendActive(Control* pControl);
    // Last control (list order) whose PtInRectF of m_ptTouch is not 0; null when none.
    Control* LastControlUnderTouch();
    // Last control of the list that is active; null when none.
    Control* LastActiveControl();
    // The touch to every active control, back to front (the size is read again
    // after each call, as a handler may remove controls); true when any took it.
    bool TouchActiveControls(bool (Control::*pfnTouch)(cc::CCTouch*, cc::CCEvent*), cc::CCTouch* pTouch,
                             cc::CCEvent* pEvent);
    bool WriteTemplate(const char* pszPath, bool bMapped, int nWidth, int nHeight);
};

}  // namespace ui
}  // namespace vx
