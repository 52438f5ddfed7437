#pragma once
// vx::ui::Window: the root of every dialog and control of the UI toolkit. It
// holds the rectangle, style bits, text with its colours, alignment and scale,
// the image-set image that skins it, the font id, the state flags and the
// layout attributes read from one element of a layout template, and the
// default touch behaviour (drag by a touch inside, resize by the 2-unit border
// band). Coordinates are design units of the 2-D pass, y growing upwards.
// Colours are 0xAARRGGBB. Main thread only.

#include <cstdint>
#include <string>

#include "cocoa/CCGeometry.h"
#include "vxMath/vxMath.h"

namespace cc {
class CCTouch;
class CCEvent;
}  // namespace cc

namespace tinyxml2 {
class XMLElement;
}

namespace vx {
namespace ui {

class ParticleSystemQuad;

// Geometry a window is given from outside (a script, a caller's numbers) is
// held within range: a coordinate within +-2^24, where a float still holds
// every whole number, and a position or offset in whole numbers within
// +-2^22, so that sums and sizes of them convert to int. NaN counts as 0.
const float MAX_WINDOW_COORD = 16777216.0f;
const int MAX_WINDOW_STEP = 4194304;

inline float HeldCoord(float v)
{
    if (!(v == v))
        return 0.0f;
    return v < -MAX_WINDOW_COORD ? -MAX_WINDOW_COORD : (v > MAX_WINDOW_COORD ? MAX_WINDOW_COORD : v);
}

inline int HeldStep(int v)
{
    return v < -MAX_WINDOW_STEP ? -MAX_WINDOW_STEP : (v > MAX_WINDOW_STEP ? MAX_WINDOW_STEP : v);
}

inline void HoldRect(RECTF& rc)
{
    rc.left = HeldCoord(rc.left);
    rc.right = HeldCoord(rc.right);
    rc.top = HeldCoord(rc.top);
    rc.bottom = HeldCoord(rc.bottom);
}

// Style bits of m_dwStyle.
// Largest text scale a template may give; larger values are clamped to it.
const float MAX_TEXT_SCALE = 16.0f;

const uint32_t HWS_DEFAULT = 0x0;
const uint32_t HWS_TOPMOST = 0x1;
const uint32_t HWS_VISIBLE = 0x2;
const uint32_t HWS_DRAG = 0x4;
const uint32_t HWS_SIZE = 0x8;
const uint32_t HWS_CAPTION = 0x10;
const uint32_t HWS_AUTOGRIP = 0x1000;
const uint32_t HWS_FLOAT = 0x20;
const uint32_t HWS_SBS_VERTICAL = 0x2000;
const uint32_t HWS_LBS_CHECK = 0x4000;
const uint32_t HWS_EBS_TITLE = 0x8000;
const uint32_t HWS_CBS_TITLE = 0x10000;
const uint32_t HWS_LVS_CHECK = 0x20000;
const uint32_t HWS_LVS_GRID = 0x40000;
const uint32_t HWS_TILE = 0x80000;
const uint32_t HWS_TEXTOUTLINE = 0x100000;
const uint32_t HWS_FRAMEFILL_OPAQUE = 0x200000;

// The style names of layout files and their masks, in the same order.
const unsigned int STYLE_COUNT = 17;
extern const char* const CONST_szStyleString[STYLE_COUNT];
extern const uint32_t CONST_dwStyleMask[STYLE_COUNT];

// Alignment values of m_byHorAlign and m_byVerAlign.
enum { ALIGN_HOR_LEFT = 0, ALIGN_HOR_RIGHT = 1, ALIGN_HOR_CENTER = 2 };
enum { ALIGN_VER_TOP = 0, ALIGN_VER_BOTTOM = 1, ALIGN_VER_CENTER = 2 };

// Edge bits of m_byResizeEdge.
enum { EDGE_LEFT = 1, EDGE_RIGHT = 2, EDGE_TOP = 4, EDGE_BOTTOM = 8 };

// Width of the border band around a window that hits with result 2.
const int WINDOW_BORDER_BAND = 2;

// Highest image set id and font id held by the UI manager.
const unsigned int MAX_IMAGESET_ID = 199;
const unsigned int MAX_FONT_ID = 7;

class Window {
public:
    Window();
    // Deletes the particle effect when there is one, after telling the gone
    // hook that the window goes.
    virtual ~Window();

    // Called with each window about to be freed (its own part, sizeof(Window)
    // bytes from the pointer, still whole): the game drops what its scripts
    // hold of it. One hook; null for none.
    using GoneHook = void (*)(Window* pWindow);
    static void SetGoneHook(GoneHook pfn);

    // Virtual operations in slot order; derived classes keep it and append their own.
    virtual uint32_t GetBgImageColor();
    virtual void SetBgImageColor(unsigned int dwColor);
    virtual void SetCanBeActive(bool bCanBeActive);
    virtual bool CanBeActive();
    // Reads the layout attributes of the element; never fails (bad numbers read 0).
    virtual bool Create(tinyxml2::XMLElement* pElement);
    // Writes the layout attributes back into the element (layout editor).
    virtual void UpdateTemplate(tinyxml2::XMLElement* pElement);
    // The same with the rectangle mapped from the design resolution onto width x height.
    virtual void UpdateTemplate(tinyxml2::XMLElement* pElement, int nWidth, int nHeight);
    // Touch handlers: the touch's location is read with CCTouch::getLocation.
    virtual bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent);
    virtual bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent);
    virtual bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent);
    virtual bool TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent);
    virtual void keyBackClicked();
    virtual void keyMenuClicked();
    virtual float GetTextScale();
    virtual void OnKeyDown(unsigned int nKey);
    virtual void OnKeyUp(unsigned int nKey);
    virtual void OnMouseWheel(short nDelta);
    // Releases what the window holds before its owner deletes it; nothing in the base.
    virtual void Destroy();
    // The edit-mode outline; nothing outside edit mode.
    virtual void Render();
    virtual void Enable(bool bEnable);
    virtual bool IsEnable();
    virtual void SetImageSetID(short nID);
    virtual void SetImageRect(const char* pszName);
    virtual void SetActive(bool bActive);
    // Hiding the UI manager's popup also ends the popup.
    virtual void ShowWindow(bool bShow);
    // style = (style | dwAdd) & ~dwRemove.
    virtual void ModifyStyle(unsigned int dwAdd, unsigned int dwRemove);
    virtual void SetRect(const RECTF* pRect);
    // 0 miss (or hidden), 1 strictly inside, 2 on the border band (2 units each side).
    virtual int PtInRectF(const cc::CCPoint* pPoint);
    virtual void SizeWindow(int dw, int dh);
    virtual void MoveWindow(int dx, int dy);
    // Left and top to (x, y), keeping the width and height truncated to integers.
    virtual void MoveTo(int x, int y);
    virtual void EditMode(bool bEdit);
    virtual bool IsEditMode();
    virtual void SetTextColor(unsigned int dwNormal, unsigned int dwGray, unsigned int dwShadow);

    void SetHover(bool bHover) { m_bHover = bHover; }
    bool IsHover() const { return m_bHover; }
    bool IsActive() const { return m_bActive; }
    bool IsVisible() const { return (m_dwStyle & HWS_VISIBLE) != 0; }
    void SetWindowText(const char* pszUtf8);
    const char* GetWindowText() const { return m_strText.c_str(); }
    uint32_t GetTextColor() const { return m_dwTextColor; }
    void SetTextAlign(unsigned int nHor, unsigned int nVer);
    void SetHorAlign(unsigned int nHor);
    void SetVerAlign(unsigned int nVer);
    void GetRect(RECTF* pRect) const;
    const RECTF* GetRect() const { return &m_rect; }

    // Layout state, read by the containers, the UI manager and the pages.
    std::string m_strText;
    std::string m_strTextKey;
    std::string m_strParticle;
    ParticleSystemQuad* m_pParticle;
    uint32_t m_dwTextColor;
    uint32_t m_dwTextColorGray;
    uint32_t m_dwTextColorShadow;
    uint32_t m_dwBgImageColor;
    RECTF m_rect;
    uint32_t m_dwStyle;
    uint8_t m_byHorAlign;
    uint8_t m_byVerAlign;
    float m_fTextScale;
    bool m_bActive;
    bool m_bHover;
    bool m_bEnable;
    bool m_bDragging;
    uint8_t m_byResizeEdge;
    bool m_bEditMode;
    std::string m_strImageRect;
    bool m_bImageValid;
    int16_t m_sImageSetID;
    uint32_t m_dwFontID;
    cc::CCPoint m_ptTouch;
    cc::CCPoint m_ptTouchBegin;
    bool m_bCanBeActive;

protected:
    // The window is active, enabled and visible: it takes touches.
    bool IsUsable() const { return m_bActive && m_bEnable && IsVisible(); }
    // The wire outline of edit mode (Render of the base).
    void RenderEditOutline();

private:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Stamps the set and validates m_strImageRect against it; quiet unless bReport.
    void CheckImage(bool bReport);
    // The style names of the set bits, each followed by a comma.
    std::string StyleToString() const;
    void WriteAttributes(tinyxml2::XMLElement* pElement, int x, int y, int w, int h);
};

}  // namespace ui
}  // namespace vx
