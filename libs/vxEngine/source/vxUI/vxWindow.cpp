/*
 * Implements the base behaviour that the toolkit's windows share. Create fills the fields from a
 * layout element, and both UpdateTemplate overloads send them back through WriteAttributes. A
 * touch runs TouchBegan, TouchMoved, then TouchEnded or TouchCancelled: the first picks dragging
 * or resize edges, the second turns finger steps into SizeWindow and MoveWindow calls, and the
 * last two drop the choice. The methods here that change the rectangle pass it through HoldRect,
 * so it stays in a range that converts to int. Image changes go through CheckImage, which keeps
 * m_bImageValid in step with the set id and image name.
 */
#include "vxUI/vxWindow.h"

#include <tinyxml2.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {

// Paired by index with CONST_dwStyleMask. A new style needs an entry in both tables and a larger
// STYLE_COUNT; raising the count alone would leave a null name here, which ContainsNoCase would
// pass to strlen.
const char* const CONST_szStyleString[STYLE_COUNT] = {
    "DEFAULT",         "HWS_TOPMOST",     "HWS_VISIBLE",   "HWS_DRAG",          "HWS_SIZE",
    "HWS_CAPTION",     "HWS_AUTOGRIP",    "HWS_FLOAT",     "HWS_SBS_VERTICAL",  "HWS_LBS_CHECK",
    "HWS_EBS_TITLE",   "HWS_CBS_TITLE",   "HWS_LVS_CHECK", "HWS_LVS_GRID",      "HWS_TILE",
    "HWS_TEXTOUTLINE", "HWS_FRAMEFILL_OPAQUE",
};

const uint32_t CONST_dwStyleMask[STYLE_COUNT] = {
    HWS_DEFAULT,      HWS_TOPMOST,     HWS_VISIBLE,   HWS_DRAG,         HWS_SIZE,
    HWS_CAPTION,      HWS_AUTOGRIP,    HWS_FLOAT,     HWS_SBS_VERTICAL, HWS_LBS_CHECK,
    HWS_EBS_TITLE,    HWS_CBS_TITLE,   HWS_LVS_CHECK, HWS_LVS_GRID,     HWS_TILE,
    HWS_TEXTOUTLINE,  HWS_FRAMEFILL_OPAQUE,
};

namespace {

// The position of each name is its ALIGN_ value: Create stores the index found here as the
// alignment and WriteAttributes indexes by it, so reordering the names would change the meaning of
// existing layouts.
const char* const kHorAlignName[3] = {"left", "right", "center"};
const char* const kVerAlignName[3] = {"top", "bottom", "center"};

// The attribute's text; the empty text when it is missing.
const char* AttributeText(const tinyxml2::XMLElement* pElement, const char* pszName)
{
    const char* pszValue = pElement->Attribute(pszName);
    return pszValue ? pszValue : "";
}

// The text scale of a template: 1 when missing, not above 0.0001 or not a
// number (NaN, infinities); values above MAX_TEXT_SCALE are clamped, so font
// size x scale always converts to an int. Unusual values get a console line.
float ReadTextScale(const char* pszText)
{
    const float f = vx::math::str2float(pszText);
    // Tested ahead of the upper limit, so an infinite value gives 1 and not MAX_TEXT_SCALE.
    if (!std::isfinite(f)) {
        vx::console::OutputEx(12, "Window: text-scale \"%s\" is not a number; 1 is used\n", pszText);
        return 1.0f;
    }
    if (!(f >= 0.0001f))
        return 1.0f;
    if (f > MAX_TEXT_SCALE) {
        vx::console::OutputEx(12, "Window: text-scale %g is above %g; %g is used\n", static_cast<double>(f),
                              static_cast<double>(MAX_TEXT_SCALE), static_cast<double>(MAX_TEXT_SCALE));
        return MAX_TEXT_SCALE;
    }
    return f;
}

// pszNeedle occurs in pszText, ASCII case ignored.
bool ContainsNoCase(const char* pszText, const char* pszNeedle)
{
    // A plain substring search, so any separator between style names works: "hws_drag|HWS_SIZE"
    // matches both names. The unsigned char casts matter because tolower is undefined for negative
    // char values, which UTF-8 bytes can be.
    const size_t n = std::strlen(pszNeedle);
    for (const char* p = pszText; *p; ++p) {
        size_t i = 0;
        while (i < n && p[i] &&
               std::tolower(static_cast<unsigned char>(p[i])) == std::tolower(static_cast<unsigned char>(pszNeedle[i])))
            ++i;
        if (i == n)
            return true;
    }
    return false;
}

// Index of the name in the three alignment names; -1 when it is none of them.
int AlignIndex(const char* const names[3], const char* pszValue)
{
    // Unlike the style names, alignment names must match exactly, case included.
    for (int i = 0; i < 3; ++i) {
        if (std::strcmp(names[i], pszValue) == 0)
            return i;
    }
    return -1;
}

// The set under the id (stamped as used); null for ids outside 0-199 or an empty slot.
ImageSet* FindImageSet(int16_t nID)
{
    // The unsigned cast lets one comparison reject both ends: the constructor's -1 becomes 65535,
    // which is above MAX_IMAGESET_ID.
    const uint16_t id = static_cast<uint16_t>(nID);
    if (id > MAX_IMAGESET_ID)
        return nullptr;
    return Manager::GetInstance()->GetImageSet(id);
}

}  // namespace

Window::Window()
    : m_pParticle(nullptr),
      m_dwTextColor(0xFFFFFFFF),
      m_dwTextColorGray(0xFF808080),
      m_dwTextColorShadow(0xC0000000),
      m_dwBgImageColor(0xFFFFFFFF),
      m_rect{0.0f, 0.0f, 0.0f, 0.0f},
      m_dwStyle(0),
      m_byHorAlign(ALIGN_HOR_LEFT),
      m_byVerAlign(ALIGN_VER_CENTER),
      m_fTextScale(1.0f),
      m_bActive(false),
      m_bHover(false),
      m_bEnable(true),
      m_bDragging(false),
      m_byResizeEdge(0),
      m_bEditMode(false),
      m_bImageValid(false),
      // No image set and no font until Create reads them.
      m_sImageSetID(-1),
      m_dwFontID(0xFFFFFFFF),
      m_ptTouch(0.0f, 0.0f),
      m_ptTouchBegin(0.0f, 0.0f),
      m_bCanBeActive(true)
{
}

namespace {

// One hook shared by all windows; setting another replaces it, and null turns the call off.
Window::GoneHook g_pfnWindowGone = nullptr;

}  // namespace

void Window::SetGoneHook(GoneHook pfn)
{
    g_pfnWindowGone = pfn;
}

Window::~Window()
{
    // Derived destructors have already run here, so the hook can rely on the Window part only, and
    // virtual calls reach the Window versions. It runs before the particle is deleted, while
    // m_pParticle still points to a live object.
    if (g_pfnWindowGone)
        g_pfnWindowGone(this);
    // The window owns the particle effect: whoever sets m_pParticle gives it up and must not
    // delete it as well. Null is fine for delete.
    delete m_pParticle;
}

uint32_t Window::GetBgImageColor()
{
    return m_dwBgImageColor;
}

void Window::SetBgImageColor(unsigned int dwColor)
{
    m_dwBgImageColor = dwColor;
}

void Window::SetCanBeActive(bool bCanBeActive)
{
    m_bCanBeActive = bCanBeActive;
}

bool Window::CanBeActive()
{
    return m_bCanBeActive;
}

// Only a null element returns false. Texts, colours, scale, rectangle, image and font are
// overwritten, while alignments keep their former value when the name is missing or unknown, and
// style bits are only added.
bool Window::Create(tinyxml2::XMLElement* pElement)
{
    if (!pElement)
        return false;

    const char* pszText = AttributeText(pElement, "text");
    m_strText = vx::language::GetStringByID(vx::math::str2int32(pszText));

    m_dwTextColor = vx::math::str2uint32(AttributeText(pElement, "text-color"));
    m_dwTextColorGray = vx::math::str2uint32(AttributeText(pElement, "text-color-gray"));
    m_dwTextColorShadow = vx::math::str2uint32(AttributeText(pElement, "text-color-shadow"));

    // Keeps the attribute as written, not the looked-up text, so that WriteAttributes saves the
    // string id again and the layout stays independent of the language.
    m_strTextKey = pszText;

    const int nHor = AlignIndex(kHorAlignName, AttributeText(pElement, "text-align-hori"));
    if (nHor >= 0)
        m_byHorAlign = static_cast<uint8_t>(nHor);
    const int nVer = AlignIndex(kVerAlignName, AttributeText(pElement, "text-align-vert"));
    if (nVer >= 0)
        m_byVerAlign = static_cast<uint8_t>(nVer);

    m_fTextScale = ReadTextScale(AttributeText(pElement, "text-scale"));

    const char* pszStyle = AttributeText(pElement, "style");
    for (unsigned int i = 0; i < STYLE_COUNT; ++i) {
        // Bits are added to those already set, so styles a derived constructor chose survive, and
        // a second Create does not clear earlier ones.
        if (ContainsNoCase(pszStyle, CONST_szStyleString[i]))
            m_dwStyle |= CONST_dwStyleMask[i];
    }

    int x = 0, y = 0, w = 0, h = 0;
    // sscanf stops at the first part it cannot read and the rest stay 0: "10,20" gives x 10, y 20
    // and an empty size.
    std::sscanf(AttributeText(pElement, "rect"), "%d,%d,%d,%d", &x, &y, &w, &h);
    RECTF rect;
    rect.left = static_cast<float>(x);
    // Adding as floats avoids the int overflow that x + w could hit with huge template values;
    // SetRect then brings the result into range. For "10,20,100,50" the rectangle is left 10,
    // right 110, top 20, bottom 70.
    rect.right = static_cast<float>(x) + static_cast<float>(w);
    rect.top = static_cast<float>(y);
    rect.bottom = static_cast<float>(y) + static_cast<float>(h);
    SetRect(&rect);

    m_strImageRect = AttributeText(pElement, "image_rect");

    m_sImageSetID = static_cast<int16_t>(vx::math::str2uint32(AttributeText(pElement, "imagesetID")));
    // Needs both the image name and the set id, so it comes after the two reads.
    CheckImage(true);

    m_dwFontID = vx::math::str2uint32(AttributeText(pElement, "fontID"));
    m_strParticle = AttributeText(pElement, "particle");
    return true;
}

void Window::CheckImage(bool bReport)
{
    // Starts from invalid, so a missing set or an empty image name leaves the flag false. The set
    // is looked up even when the name is empty, since the lookup also stamps it as used.
    m_bImageValid = false;
    ImageSet* pSet = FindImageSet(m_sImageSetID);
    if (!pSet) {
        if (bReport)
            std::printf("ID:%d ImageSet not found!\n", static_cast<int>(static_cast<uint16_t>(m_sImageSetID)));
        return;
    }
    if (!m_strImageRect.empty()) {
        m_bImageValid = pSet->Validate(m_strImageRect.c_str());
        if (!m_bImageValid && bReport)
            std::printf("%s not found\n", m_strImageRect.c_str());
    }
}

std::string Window::StyleToString() const
{
    std::string strStyle;
    // Starts at 1 because the mask of "DEFAULT" is 0, which would match every style value. With
    // HWS_VISIBLE and HWS_DRAG set the result is "HWS_VISIBLE,HWS_DRAG,"; Create reads that back,
    // as it searches for names and ignores the commas.
    for (unsigned int i = 1; i < STYLE_COUNT; ++i) {
        if ((m_dwStyle & CONST_dwStyleMask[i]) == CONST_dwStyleMask[i]) {
            strStyle += CONST_szStyleString[i];
            strStyle += ',';
        }
    }
    return strStyle;
}

void Window::WriteAttributes(tinyxml2::XMLElement* pElement, int x, int y, int w, int h)
{
    char szBuf[64];
    pElement->SetAttribute("text", m_strTextKey.c_str());
    std::snprintf(szBuf, sizeof(szBuf), "0x%x", static_cast<unsigned int>(m_dwTextColor));
    pElement->SetAttribute("text-color", szBuf);
    std::snprintf(szBuf, sizeof(szBuf), "0x%x", static_cast<unsigned int>(m_dwTextColorGray));
    pElement->SetAttribute("text-color-gray", szBuf);
    std::snprintf(szBuf, sizeof(szBuf), "0x%x", static_cast<unsigned int>(m_dwTextColorShadow));
    pElement->SetAttribute("text-color-shadow", szBuf);
    // An alignment outside the names is left as the element has it.
    if (m_byHorAlign < 3)
        pElement->SetAttribute("text-align-hori", kHorAlignName[m_byHorAlign]);
    if (m_byVerAlign < 3)
        pElement->SetAttribute("text-align-vert", kVerAlignName[m_byVerAlign]);
    pElement->SetAttribute("text-scale", m_fTextScale);
    pElement->SetAttribute("image_rect", m_strImageRect.c_str());
    pElement->SetAttribute("style", StyleToString().c_str());
    std::snprintf(szBuf, sizeof(szBuf), "%d,%d,%d,%d", x, y, w, h);
    pElement->SetAttribute("rect", szBuf);
    pElement->SetAttribute("imagesetID", static_cast<int>(m_sImageSetID));
    pElement->SetAttribute("fontID", static_cast<unsigned int>(m_dwFontID));
}

void Window::UpdateTemplate(tinyxml2::XMLElement* pElement)
{
    if (!pElement)
        return;
    WriteAttributes(pElement, static_cast<int>(m_rect.left), static_cast<int>(m_rect.top),
                    static_cast<int>(m_rect.right - m_rect.left), static_cast<int>(m_rect.bottom - m_rect.top));
}

// Scales evenly by the smaller ratio and centres the rest. With a design of 800x600 and a target
// of 1600x900 the ratios are 2 and 1.5, so s is 1.5, ox is 200 and oy is 0; a left of 100 and a
// right of 200 become x 350 and w 150.
void Window::UpdateTemplate(tinyxml2::XMLElement* pElement, int nWidth, int nHeight)
{
    if (!pElement)
        return;
    const float wd = static_cast<float>(vx::graphics::GetDesignWidth());
    const float hd = static_cast<float>(vx::graphics::GetDesignHeight());
    // Without a design resolution the rectangle is written unmapped.
    float s = 1.0f, ox = 0.0f, oy = 0.0f;
    if (wd > 0.0f && hd > 0.0f) {
        const float sx = static_cast<float>(nWidth) / wd;
        const float sy = static_cast<float>(nHeight) / hd;
        s = sx < sy ? sx : sy;
        ox = (static_cast<float>(nWidth) - s * wd) / 2.0f;
        oy = (static_cast<float>(nHeight) - s * hd) / 2.0f;
    }
    const int x = static_cast<int>(s * m_rect.left + ox);
    const int y = static_cast<int>(s * m_rect.top + oy);
    // Measured from the truncated x, not from the scaled width, so that for positive coordinates x
    // + w lands on the truncated right edge and rounding does not add up.
    const int w = static_cast<int>(s * m_rect.right + ox - static_cast<float>(x));
    const int h = static_cast<int>(s * m_rect.bottom + oy - static_cast<float>(y));
    WriteAttributes(pElement, x, y, w, h);
}

// Returns true when the touch hits the window or its border band, even if neither dragging nor
// resizing starts. The touch point is stored before the hit test, so a miss updates it too.
bool Window::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* /*pEvent*/)
{
    if (!pTouch || !IsUsable())
        return false;
    m_ptTouch = pTouch->getLocation();
    m_ptTouchBegin = m_ptTouch;

    // The qualified call uses the base hit test even where a derived class overrides PtInRectF;
    // the edge tests below depend on its meaning of 1 and 2.
    const int nHit = Window::PtInRectF(&m_ptTouch);
    if (nHit == 0)
        return false;
    if (nHit == 2) {
        if ((m_dwStyle & HWS_SIZE) || m_bEditMode) {
            const float x = m_ptTouch.x;
            const float y = m_ptTouch.y;
            const float band = static_cast<float>(WINDOW_BORDER_BAND);
            // Each side is tested on its own, so a corner sets two bits. For a rectangle from
            // (100,50) to (200,80), a touch at (201,81) sets EDGE_RIGHT and EDGE_BOTTOM, 2 + 8 =
            // 10, and both sides then follow the finger.
            if (m_rect.left - band <= x && x <= m_rect.left)
                m_byResizeEdge |= EDGE_LEFT;
            if (m_rect.right <= x && x <= m_rect.right + band)
                m_byResizeEdge |= EDGE_RIGHT;
            if (m_rect.top - band <= y && y <= m_rect.top)
                m_byResizeEdge |= EDGE_TOP;
            if (m_rect.bottom <= y && y <= m_rect.bottom + band)
                m_byResizeEdge |= EDGE_BOTTOM;
        }
    } else if ((m_dwStyle & HWS_DRAG) || m_bEditMode) {
        m_bDragging = true;
    }
    return true;
}

bool Window::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* /*pEvent*/)
{
    if (!pTouch || !IsUsable())
        return false;
    m_ptTouch = pTouch->getLocation();
    const cc::CCPoint ptPrev = pTouch->getPreviousLocation();
    const int dx = static_cast<int>(m_ptTouch.x - ptPrev.x);
    const int dy = static_cast<int>(m_ptTouch.y - ptPrev.y);

    if (m_byResizeEdge & EDGE_LEFT) {
        // SizeWindow moves only the right edge, so dragging the left edge takes two steps. From
        // left 100 and right 200 with dx 5, sizing gives right 195 and moving gives 105 to 200:
        // the right edge stays put. The top edge below works the same way.
        SizeWindow(-dx, 0);
        MoveWindow(dx, 0);
    }
    if (m_byResizeEdge & EDGE_RIGHT)
        SizeWindow(dx, 0);
    if (m_byResizeEdge & EDGE_TOP) {
        SizeWindow(0, -dy);
        MoveWindow(0, dy);
    }
    if (m_byResizeEdge & EDGE_BOTTOM)
        SizeWindow(0, dy);
    if (m_bDragging)
        MoveWindow(dx, dy);
    return true;
}

bool Window::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* /*pEvent*/)
{
    if (!pTouch || !IsUsable())
        return false;
    m_ptTouch = pTouch->getLocation();
    m_bDragging = false;
    m_byResizeEdge = 0;
    return true;
}

// Has no usable check, so a cancelled touch ends the drag or resize even after the window was
// hidden or disabled.
bool Window::TouchCancelled(cc::CCTouch* /*pTouch*/, cc::CCEvent* /*pEvent*/)
{
    m_bDragging = false;
    m_byResizeEdge = 0;
    return true;
}

void Window::keyBackClicked() {}

void Window::keyMenuClicked() {}

float Window::GetTextScale()
{
    return m_fTextScale;
}

// The base ignores keys and the wheel; a derived class that wants them overrides these.
void Window::OnKeyDown(unsigned int /*nKey*/) {}

void Window::OnKeyUp(unsigned int /*nKey*/) {}

void Window::OnMouseWheel(short /*nDelta*/) {}

void Window::Destroy() {}

void Window::Render()
{
    RenderEditOutline();
}

void Window::RenderEditOutline()
{
    if (!m_bEditMode || !IsVisible())
        return;
    // Green marks an inactive window. An active one is yellow while resizing, magenta when the
    // last touch lies on the border band and red otherwise.
    uint32_t dwColor = 0xFF00FF00;
    if (m_bActive) {
        if (m_byResizeEdge != 0)
            dwColor = 0xFFFFFF00;
        else if (Window::PtInRectF(&m_ptTouch) == 2)
            dwColor = 0xFFFF00FF;
        else
            dwColor = 0xFFFF0000;
    }
    // Drawn one unit outside the rectangle on each side, hence the 2 added to width and height.
    vx::graphics::RenderWireQuad(m_rect.left - 1.0f, m_rect.top - 1.0f, (m_rect.right - m_rect.left) + 2.0f,
                                 (m_rect.bottom - m_rect.top) + 2.0f, dwColor);
}

void Window::Enable(bool bEnable)
{
    m_bEnable = bEnable;
}

bool Window::IsEnable()
{
    return m_bEnable;
}

// When both set and image change, the flag is settled only after the second setter: the first
// check pairs the new value with the old other one.
void Window::SetImageSetID(short nID)
{
    m_sImageSetID = nID;
    CheckImage(false);
}

void Window::SetImageRect(const char* pszName)
{
    m_strImageRect = pszName ? pszName : "";
    CheckImage(false);
}

void Window::SetActive(bool bActive)
{
    m_bActive = bActive;
}

void Window::ShowWindow(bool bShow)
{
    if (bShow) {
        ModifyStyle(HWS_VISIBLE, 0);
        return;
    }
    // The popup is ended while this window still has its visible bit; the bit is cleared last.
    Manager* pManager = Manager::GetInstance();
    Dialog* pPopup = pManager->GetPopUpDialog();
    if (pPopup && static_cast<Window*>(pPopup) == this)
        pManager->EndPopup();
    ModifyStyle(0, HWS_VISIBLE);
}

void Window::ModifyStyle(unsigned int dwAdd, unsigned int dwRemove)
{
    // Removal is applied last, so a bit given in both arguments ends up cleared.
    m_dwStyle = (m_dwStyle | dwAdd) & ~dwRemove;
}

void Window::SetRect(const RECTF* pRect)
{
    if (pRect) {
        m_rect = *pRect;
        HoldRect(m_rect);
    }
}

// The fraction is cut off before comparing, and the exact edge counts as band. With left 100 and
// right 200 and y well inside, x 150 gives 1, x 98 or 200 gives 2, and x 97 gives 0.
int Window::PtInRectF(const cc::CCPoint* pPoint)
{
    if (!pPoint || !IsVisible())
        return 0;
    const float x = static_cast<float>(static_cast<int>(pPoint->x));
    const float y = static_cast<float>(static_cast<int>(pPoint->y));
    const float band = static_cast<float>(WINDOW_BORDER_BAND);
    if (x < m_rect.left - band || y < m_rect.top - band || x > m_rect.right + band || y > m_rect.bottom + band)
        return 0;
    if (m_rect.left < x && x < m_rect.right && m_rect.top < y && y < m_rect.bottom)
        return 1;
    return 2;
}

void Window::SizeWindow(int dw, int dh)
{
    // m_rect is public and may have been written directly, so it is held before the sum, where NaN
    // would spread, and again after it: 16777216 plus the largest step 4194304 is brought back to
    // 16777216.
    HoldRect(m_rect);
    m_rect.right += static_cast<float>(HeldStep(dw));
    m_rect.bottom += static_cast<float>(HeldStep(dh));
    HoldRect(m_rect);
}

void Window::MoveWindow(int dx, int dy)
{
    HoldRect(m_rect);
    dx = HeldStep(dx);
    dy = HeldStep(dy);
    m_rect.left += static_cast<float>(dx);
    m_rect.right += static_cast<float>(dx);
    m_rect.top += static_cast<float>(dy);
    m_rect.bottom += static_cast<float>(dy);
    HoldRect(m_rect);
}

void Window::MoveTo(int x, int y)
{
    HoldRect(m_rect);
    x = HeldStep(x);
    y = HeldStep(y);
    // Cannot overflow: held edges are at most 33554432 apart, and adding the largest position
    // 4194304 still fits an int. A window from 10 to 60.9 has w 50, so MoveTo with x 100 puts its
    // right edge at 150.
    const int w = static_cast<int>(m_rect.right - m_rect.left);
    const int h = static_cast<int>(m_rect.bottom - m_rect.top);
    m_rect.left = static_cast<float>(x);
    m_rect.top = static_cast<float>(y);
    m_rect.right = static_cast<float>(x + w);
    m_rect.bottom = static_cast<float>(y + h);
    HoldRect(m_rect);
}

// Lets TouchBegan drag and resize without HWS_DRAG or HWS_SIZE; the window must still be active,
// enabled and visible to take the touch.
void Window::EditMode(bool bEdit)
{
    m_bEditMode = bEdit;
}

bool Window::IsEditMode()
{
    return m_bEditMode;
}

void Window::SetTextColor(unsigned int dwNormal, unsigned int dwGray, unsigned int dwShadow)
{
    m_dwTextColor = dwNormal;
    m_dwTextColorGray = dwGray;
    m_dwTextColorShadow = dwShadow;
}

void Window::SetWindowText(const char* pszUtf8)
{
    // Changes the shown text only. m_strTextKey keeps the template's value, so WriteAttributes
    // does not save text set at run time.
    m_strText = pszUtf8 ? pszUtf8 : "";
}

void Window::SetTextAlign(unsigned int nHor, unsigned int nVer)
{
    SetHorAlign(nHor);
    SetVerAlign(nVer);
}

void Window::SetHorAlign(unsigned int nHor)
{
    // Only the low byte is kept, so 258 is stored as 2.
    m_byHorAlign = static_cast<uint8_t>(nHor);
}

void Window::SetVerAlign(unsigned int nVer)
{
    m_byVerAlign = static_cast<uint8_t>(nVer);
}

void Window::GetRect(RECTF* pRect) const
{
    if (pRect)
        *pRect = m_rect;
}

}  // namespace ui
}  // namespace vx
