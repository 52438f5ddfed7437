/*
 * Builds a dialog from a layout template, routes touches, keys and text to its controls, draws
 * them and can write the layout back. The order of m_listControl is the shared state behind most
 * of it: activating a control moves it to the end, which makes it the last drawn and the first
 * choice for touches. Events go to active controls. The dialog owns the controls in the list and
 * frees them in Destroy. Rectangles are in screen coordinates with y growing upward, so
 * m_rect.bottom is the upper edge, where the caption is drawn.
 */
#include "vxUI/vxDialog.h"

#include <GLES2/gl2.h>
#include <tinyxml2.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "CCDirector.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxInput/vxInput.h"
#include "vxResource/vxResource.h"
#include "vxUI/vxDrawProbe.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {

// QueryImageRect stores the piece number of entry i in m_wImageRect[i], and drawing reads it
// through the DLG_ constants, so both orders must stay the same.
const char* const szConstDialogImageRectName[DLG_IMAGE_RECT_COUNT] = {
    "FrameFill",          "FrameLeft",         "FrameRight",      "FrameTop",          "FrameBottom",
    "FrameTopLeft",       "FrameTopRight",     "FrameBottomLeft", "FrameBottomRight",  "CaptionFill",
    "CaptionLeft",        "CaptionRight",      "CaptionTop",      "CaptionBottom",     "CaptionTopLeft",
    "CaptionTopRight",    "CaptionBottomLeft", "CaptionBottomRight",
};

namespace {

ImageSet* FindImageSet(int16_t nID)
{
    // A negative id turns into a large unsigned one, -1 into 65535, so one upper bound rejects
    // both kinds of bad id.
    const uint16_t id = static_cast<uint16_t>(nID);
    if (id > MAX_IMAGESET_ID)
        return nullptr;
    return Manager::GetInstance()->GetImageSet(id);
}

TypeFont* FindFont(uint32_t dwFontID)
{
    if (dwFontID > MAX_FONT_ID)
        return nullptr;
    return Manager::GetInstance()->GetTypeFont(dwFontID);
}

float Trunc(float f)
{
    return static_cast<float>(static_cast<int>(f));
}

// One frame piece of the set: its source rectangle and size.
struct Piece {
    RECTF src;
    float w;
    float h;
};

Piece GetPiece(ImageSet* pSet, uint16_t wIndex)
{
    Piece piece;
    // Starts as an empty rectangle, so w and h are zero rather than garbage if GetRect writes
    // nothing.
    piece.src = RECTF{0.0f, 0.0f, 0.0f, 0.0f};
    pSet->GetRect(wIndex, &piece.src);
    piece.w = piece.src.right - piece.src.left;
    piece.h = piece.src.bottom - piece.src.top;
    return piece;
}

// A corner at its natural size.
void SendCorner(const Piece& piece, float x, float y, uint32_t dwColor)
{
    vx::graphics::SendUIQuadToCache(Trunc(x), Trunc(y), &piece.src, dwColor);
}

// An edge or fill stretched, or tiled, over w x h; nothing for an empty area.
void SendArea(const Piece& piece, float x, float y, float w, float h, bool bTile, uint32_t dwColor)
{
    // Written as a negated test so that NaN is refused too. In a dialog 20 wide with corners of
    // 16, the edge between them would be -12 wide and is left out.
    if (!(w > 0.0f) || !(h > 0.0f))
        return;
    if (bTile)
        vx::graphics::SendUIQuadToCacheTile(Trunc(x), Trunc(y), w, h, &piece.src, dwColor);
    else
        vx::graphics::SendUIQuadToCache(Trunc(x), Trunc(y), w, h, &piece.src, dwColor);
}

bool IsUnderlayType(CONTROL_TYPE eType)
{
    // Types that lie beneath the other controls. DrawBackGround draws them, and DrawControl skips
    // them in its pass over inactive controls.
    return eType == CONTROL_GROUPBOX || eType == CONTROL_IMAGE;
}

}  // namespace

Dialog::Dialog() : m_bCloseOnKey(false), m_bCanMove(true), m_wImageRect{}, m_bTouched(false) {}

Dialog::~Dialog() {}

// ---- Loading and building ----

bool Dialog::Create(const char* pszFile)
{
    char szPrefix[64];
    // The design size selects the folder: 960 by 640 reads from "interface/960x640/".
    std::snprintf(szPrefix, sizeof(szPrefix), "interface/%dx%d/", vx::graphics::GetDesignWidth(),
                  vx::graphics::GetDesignHeight());
    m_strTemplate = szPrefix;
    m_strTemplate += pszFile ? pszFile : "";

    tinyxml2::XMLDocument doc;
    if (!vx::resource::OpenXMLDocument(m_strTemplate.c_str(), &doc) || !doc.RootElement()) {
        std::printf("Can't Load Template File \"%s\"!\n", m_strTemplate.c_str());
        return false;
    }
    Create(doc.RootElement());
    return true;
}

bool Dialog::Create(tinyxml2::XMLElement* pElement)
{
    if (!pElement)
        return false;
    // AddControl activates each control as it arrives. While this flag is set, that leaves the
    // keyboard alone; the null check stands before it so that no return can leave it set.
    g_bCreateDlg = true;
    Window::Create(pElement);
    if (m_bImageValid)
        QueryImageRect();

    // The controls are the children of a single "Control" element, each named after its type.
    // Without that element the dialog is simply empty.
    tinyxml2::XMLElement* pControls = pElement->FirstChildElement("Control");
    for (tinyxml2::XMLElement* pChild = pControls ? pControls->FirstChildElement() : nullptr; pChild;
         pChild = pChild->NextSiblingElement()) {
        Control* pControl = Control::CreateControl(pChild->Name());
        if (!pControl)
            continue;
        const bool bCreated = pControl->Create(pChild);
        // A layout that repeats an id keeps the first control: GetControl finds that one.
        const bool bRepeated = bCreated && GetControl(static_cast<unsigned int>(pControl->m_nID));
        if (bCreated && !bRepeated) {
            AddControl(pControl);
            continue;
        }
        if (bRepeated)
            std::printf("vx::ui: \"%s\" repeats control id %d; the first is kept.\n", m_strTemplate.c_str(),
                        static_cast<int>(pControl->m_nID));
        // This control never entered the list, so Destroy would not reach it and it has to be
        // freed here.
        pControl->Destroy();
        delete pControl;
    }
    g_bCreateDlg = false;
    return true;
}

void Dialog::QueryImageRect()
{
    // If the set is missing, the piece numbers found earlier stay in place.
    ImageSet* pSet = FindImageSet(m_sImageSetID);
    if (!pSet)
        return;
    for (int i = 0; i < DLG_IMAGE_RECT_COUNT; ++i)
        m_wImageRect[i] = pSet->QueryIndex(m_strImageRect.c_str(), szConstDialogImageRectName[i]);
}

void Dialog::SetImageSetID(short nID)
{
    Window::SetImageSetID(nID);
    if (m_bImageValid)
        QueryImageRect();
}

void Dialog::SetImageRect(const char* pszName)
{
    Window::SetImageRect(pszName);
    if (m_bImageValid)
        QueryImageRect();
}

void Dialog::Destroy()
{
    // The destructor is empty, so this is what frees the controls: call it before deleting a
    // dialog. Each control releases its own contents before it is deleted.
    for (Control* pControl : m_listControl) {
        pControl->Destroy();
        delete pControl;
    }
    m_listControl.clear();
}

// ---- Controls ----

void Dialog::RemoveFromList(Control* pControl)
{
    // Takes the pointer out without deleting the control or clearing its parent; the callers put
    // it straight back with AppendActive.
    for (size_t i = 0; i < m_listControl.size(); ++i) {
        if (m_listControl[i] == pControl) {
            m_listControl.erase(m_listControl.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

bool Dialog::AddControl(Control* pControl)
{
    if (!pControl)
        return false;
    // The dialog deletes its controls: one in two lists, or twice in one, would
    // be deleted twice.
    if (pControl->m_pParentDlg) {
        vx::console::OutputEx(12, "AddControl: control %d already belongs to a dialog\n",
                              static_cast<int>(pControl->m_nID));
        return false;
    }
    // Marks the control as owned, which is what makes a second AddControl fail. From here on the
    // dialog deletes it.
    pControl->m_pParentDlg = this;
    AppendActive(pControl);
    return true;
}

void Dialog::AppendActive(Control* pControl)
{
    // Everything is deactivated, the new entry included, before the last one is activated. That
    // leaves one active control, at the end of the list, where drawing and hit tests treat it as
    // topmost.
    m_listControl.push_back(pControl);
    for (size_t i = 0; i < m_listControl.size(); ++i)
        m_listControl[i]->SetActive(false);
    pControl->SetActive(true);
}

namespace {

// Longest text a control added from strings keeps, in bytes.
const size_t MAX_ADDCONTROL_TEXT = 1023;

// The whole text is one decimal integer within 32 bits.
bool ParseWholeInt(const char* psz, int* pOut)
{
    if (!psz || !*psz)
        return false;
    char* pEnd = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would be
    // taken for a new one.
    errno = 0;
    const long v = std::strtol(psz, &pEnd, 10);
    // "12px" fails because parsing stops before the end. The 32-bit limits matter where long is
    // wider than int.
    if (errno != 0 || *pEnd != '\0' || v < INT32_MIN || v > INT32_MAX)
        return false;
    *pOut = static_cast<int>(v);
    return true;
}

// The layout's "%d,%d,%d,%d", nothing more.
bool IsLayoutRect(const char* psz)
{
    if (!psz)
        return false;
    const char* p = psz;
    for (int i = 0; i < 4; ++i) {
        // A comma is required before the second, third and fourth numbers, so "1,2,3" fails here
        // when the end of the text is found in its place.
        if (i > 0 && *p++ != ',')
            return false;
        char* pEnd = nullptr;
        errno = 0;
        const long v = std::strtol(p, &pEnd, 10);
        // If strtol consumed nothing there was no number, as in "1,,3,4".
        if (pEnd == p || errno != 0 || v < INT32_MIN || v > INT32_MAX)
            return false;
        p = pEnd;
    }
    return *p == '\0';
}

// At most nMax bytes, cut before a UTF-8 continuation byte.
std::string CutUtf8(const char* psz, size_t nMax)
{
    size_t n = std::strlen(psz);
    if (n <= nMax)
        return psz;
    n = nMax;
    // psz[n] is the first byte dropped. If it continues a character, the cut moves back to that
    // character's start: "abc" plus a two-byte letter, limited to 4, becomes "abc" and not half a
    // letter.
    while (n > 0 && (static_cast<unsigned char>(psz[n]) & 0xC0) == 0x80)
        --n;
    return std::string(psz, n);
}

}  // namespace

Control* Dialog::AddControl(const char* pszType, const char* pszID, const char* pszRect, const char* pszImageRect,
                            const char* pszImageSetID, const char* pszText, const char* pszStyle,
                            const char* pszTextColor, const char* pszTextScale, const char* pszFontID)
{
    int nID = 0;
    // Tested before anything is created, so a refusal has nothing to free.
    if (!ParseWholeInt(pszID, &nID) || !IsLayoutRect(pszRect)) {
        vx::console::OutputEx(12, "AddControl: bad id or rect [%s] [%s]\n", pszID ? pszID : "",
                              pszRect ? pszRect : "");
        return nullptr;
    }
    Control* pControl = Control::CreateControl(pszType);
    // A null type also ends here, so pszType can be used as the element name below.
    if (!pControl)
        return nullptr;
    pControl->m_nID = nID;

    auto text = [](const char* psz) { return psz ? psz : ""; };
    const std::string strText = CutUtf8(text(pszText), MAX_ADDCONTROL_TEXT);
    // Points at the local copy, which lives until the function returns.
    pszText = strText.c_str();
    // The strings are put into a temporary element so that the control goes through the same
    // Create as one from a template. The element dies with doc on return, so Create must take what
    // it needs from it.
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* pElement = doc.NewElement(pszType);
    doc.InsertEndChild(pElement);
    pElement->SetAttribute("id", text(pszID));
    pElement->SetAttribute("text", text(pszText));
    pElement->SetAttribute("text-color", text(pszTextColor));
    pElement->SetAttribute("text-color-gray", "0x80808080");
    pElement->SetAttribute("text-color-shadow", "0x80808080");
    pElement->SetAttribute("text-scale", text(pszTextScale));
    // With no style given the control would have no flags, so it is at least made visible.
    pElement->SetAttribute("style", (pszStyle && pszStyle[0]) ? pszStyle : "HWS_VISIBLE,");
    pElement->SetAttribute("rect", text(pszRect));
    pElement->SetAttribute("image_rect", text(pszImageRect));
    pElement->SetAttribute("imagesetID", text(pszImageSetID));
    pElement->SetAttribute("fontID", text(pszFontID));
    pElement->SetAttribute("text-align-hori", "center");
    pElement->SetAttribute("text-align-vert", "center");
    pControl->Create(pElement);

    vx::console::OutputEx(10, "AddControl[%d] [%s]", static_cast<int>(pControl->m_nID), pszType);
    // g_bCreateDlg is normally clear here, so becoming active also switches the keyboard: an edit
    // box attaches it, another type detaches it. The pointer returned stays owned by the dialog.
    AddControl(pControl);
    return pControl;
}

Control* Dialog::GetControl(unsigned int nID)
{
    for (Control* pControl : m_listControl) {
        // Ids are stored signed, so 0xFFFFFFFF finds the control whose id is -1.
        if (pControl->m_nID == static_cast<int32_t>(nID))
            return pControl;
    }
    return nullptr;
}

void Dialog::ActiveControl(unsigned int nID)
{
    for (Control* pControl : m_listControl) {
        // In edit mode a control that cannot normally be active is accepted too, so that it can
        // still be selected and arranged.
        if (pControl->m_nID == static_cast<int32_t>(nID) && (pControl->CanBeActive() || pControl->IsEditMode())) {
            RemoveFromList(pControl);
            AppendActive(pControl);
            // Must follow the change at once: the loop's iterators are no longer valid after the
            // list has been edited.
            return;
        }
    }
}

Control* Dialog::LastControlUnderTouch()
{
    Control* pFound = nullptr;
    for (Control* pControl : m_listControl) {
        // The search goes on after a hit, so among overlapping controls the one drawn later is
        // returned.
        if (pControl->PtInRectF(&m_ptTouch) != 0)
            pFound = pControl;
    }
    return pFound;
}

Control* Dialog::LastActiveControl()
{
    // Counts down with an unsigned index: the test comes before the decrement, so i runs from size
    // - 1 to 0 and an empty list is never entered.
    for (size_t i = m_listControl.size(); i-- > 0;) {
        if (m_listControl[i]->IsActive())
            return m_listControl[i];
    }
    return nullptr;
}

// ---- Hit test and touches ----

int Dialog::PtInRectF(const cc::CCPoint* pPoint)
{
    const int nHit = Window::PtInRectF(pPoint);
    if (nHit != 0 || !IsVisible())
        return nHit;
    // A control may reach outside the dialog's rectangle, as an open combo box list does, and a
    // touch there still has to count as a touch on the dialog.
    for (Control* pControl : m_listControl) {
        const int nControlHit = pControl->PtInRectF(pPoint);
        if (nControlHit != 0)
            return nControlHit;
    }
    return 0;
}

float Dialog::CaptionHeight()
{
    ImageSet* pSet = FindImageSet(m_sImageSetID);
    if (!pSet)
        return 0.0f;
    // Two corner heights plus the fill: a fill of 20 and corners of 6 make 32. It has to match the
    // height DrawBackGround gives the bar, or the area that can be dragged differs from the one
    // seen.
    return GetPiece(pSet, m_wImageRect[DLG_CAPTION_FILL]).h + 2.0f * GetPiece(pSet, m_wImageRect[DLG_CAPTION_TOPLEFT]).h;
}

bool Dialog::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // Runs first because it updates m_ptTouch, which is read below for choosing the control.
    bool bResult = Window::TouchBegan(pTouch, pEvent);
    if (!IsUsable())
        return false;

    const cc::CCPoint pt = m_ptTouch;
    Control* pWinner = nullptr;
    if (!m_bEditMode) {
        // No break: the last hit wins, which is the control drawn on top.
        for (Control* pControl : m_listControl) {
            if (pControl->PtInRectF(&pt) != 0 && pControl->CanBeActive())
                pWinner = pControl;
        }
    } else {
        for (Control* pControl : m_listControl) {
            if (pControl->PtInRectF(&pt) != 0) {
                pWinner = pControl;
                // Edit mode takes the first hit, and raising it moves it to the end of the list.
                // Repeated touches thus step through overlapping controls: with A and B in that
                // order the first touch takes A, the next one B.
                break;
            }
        }
    }
    if (pWinner) {
        RemoveFromList(pWinner);
        AppendActive(pWinner);
        // A touch on a control must not move the dialog, even if the window's handling has just
        // started a drag.
        m_bDragging = false;
        bResult = true;
    }

    // Comes after the winner was raised, so the touch that activates a control also reaches it.
    const bool bControlTook = TouchActiveControls(&Control::TouchBegan, pTouch, pEvent);
    if (bControlTook)
        bResult = true;

    // A touch on the dialog itself: with a caption bar only the bar (along the
    // upper edge, where it is drawn) starts a drag; edit mode drags anywhere.
    if (!pWinner && !bControlTook && m_bImageValid && Window::PtInRectF(&pt) == 1) {
        if (m_bEditMode) {
            m_bDragging = true;
        } else if (m_dwStyle & HWS_DRAG) {
            if (m_dwStyle & HWS_CAPTION) {
                const float fCaption = CaptionHeight();
                // The bar hangs down from the upper edge: with bottom 400 and a caption of 32, y
                // from 368 to 400 starts a drag.
                m_bDragging = m_rect.left <= pt.x && pt.x <= m_rect.right && m_rect.bottom - fCaption <= pt.y &&
                              pt.y <= m_rect.bottom;
            } else {
                m_bDragging = true;
            }
        }
    }

    if (!m_bEditMode)
        m_bTouched = true;
    return bResult;
}

bool Dialog::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // Has to come before Window::TouchMoved, which would otherwise still move the dialog for this
    // event.
    if (!m_bCanMove && !m_bEditMode)
        m_bDragging = false;
    Window::TouchMoved(pTouch, pEvent);
    if (!IsUsable())
        return false;

    // Hover is refreshed on inactive controls as well, while the move itself goes only to active
    // ones.
    for (Control* pControl : m_listControl)
        pControl->SetHover(pControl->PtInRectF(&m_ptTouch) != 0);
    TouchActiveControls(&Control::TouchMoved, pTouch, pEvent);
    if (!m_bEditMode)
        m_bTouched = true;
    return true;
}

bool Dialog::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Window::TouchEnded(pTouch, pEvent);
    if (!IsUsable())
        return false;

    for (size_t i = m_listControl.size(); i-- > 0;) {
        // A handler may change the list while it is being walked, so the index is compared with
        // the current size before use.
        if (i >= m_listControl.size())
            continue;
        Control* pControl = m_listControl[i];
        pControl->SetHover(pControl->PtInRectF(&m_ptTouch) != 0);
        if (pControl->IsActive())
            pControl->TouchEnded(pTouch, pEvent);
    }
    if (!m_bEditMode)
        m_bTouched = true;
    return true;
}

bool Dialog::TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The drag and resize state is dropped before the usable test, so a dialog hidden in the
    // middle of a drag does not resume it later.
    m_bDragging = false;
    m_byResizeEdge = 0;
    if (!IsUsable())
        return false;

    TouchActiveControls(&Control::TouchCancelled, pTouch, pEvent);
    if (!m_bEditMode)
        m_bTouched = true;
    return true;
}

bool Dialog::TouchActiveControls(bool (Control::*pfnTouch)(cc::CCTouch*, cc::CCEvent*), cc::CCTouch* pTouch,
                                 cc::CCEvent* pEvent)
{
    bool bTook = false;
    for (size_t i = m_listControl.size(); i-- > 0;) {
        if (i >= m_listControl.size())
            continue;
        Control* pControl = m_listControl[i];
        // The result does not end the loop: each active control sees the event, and bTook only
        // records whether one of them accepted it.
        if (pControl->IsActive() && (pControl->*pfnTouch)(pTouch, pEvent))
            bTook = true;
    }
    return bTook;
}

// ---- Keys and keyboard text ----

void Dialog::OnKeyDown(unsigned int nKey)
{
    if (!IsUsable())
        return;
    // Any key closes such a dialog. The call does not end there, so active controls still get the
    // key.
    if (m_bCloseOnKey)
        Close();
    for (size_t i = m_listControl.size(); i-- > 0;) {
        if (i >= m_listControl.size())
            continue;
        Control* pControl = m_listControl[i];
        if (pControl->IsActive())
            pControl->OnKeyDown(nKey);
    }
    if (!m_bEditMode)
        return;

    const bool bControlHeld =
        vx::input::Manager::GetInstance()->GetKeyState(static_cast<unsigned char>(VK_LEFT_CONTROL));
    int dx = 0, dy = 0;
    switch (nKey) {
    case VK_KEY_A:
        dx = -1;
        break;
    case VK_KEY_D:
        dx = 1;
        break;
    case VK_KEY_S:
        dy = -1;
        break;
    case VK_KEY_W:
        dy = 1;
        break;
    default:
        break;
    }
    // A, D, S and W shift all controls by one unit inside the dialog, whose own rectangle stays
    // put. With left Ctrl held nothing moves.
    if (dx != 0 || dy != 0) {
        if (!bControlHeld) {
            for (Control* pControl : m_listControl)
                pControl->MoveWindow(dx, dy);
        }
        return;
    }

    if (nKey != VK_KEY_X && nKey != VK_KEY_Y && nKey != VK_ENTER)
        return;
    // The control under the last touch is the one changed; the active control serves as the model.
    Control* pTarget = LastControlUnderTouch();
    Control* pActive = LastActiveControl();
    if (!pTarget || !pActive)
        return;
    const RECTF& a = pActive->m_rect;
    const RECTF& t = pTarget->m_rect;
    if (nKey == VK_KEY_X) {
        // X lines up the left edges and leaves the vertical position; Y does the reverse.
        pTarget->MoveTo(static_cast<int>(a.left), static_cast<int>(t.top));
    } else if (nKey == VK_KEY_Y) {
        pTarget->MoveTo(static_cast<int>(t.left), static_cast<int>(a.top));
    } else {
        // Enter copies the size only. A model of 80 by 24 and a target at 10, 50 give a right of
        // 90 and a bottom of 74.
        RECTF r;
        r.left = t.left;
        r.top = t.top;
        r.right = t.left + (a.right - a.left);
        r.bottom = t.top + (a.bottom - a.top);
        pTarget->SetRect(&r);
    }
}

void Dialog::OnKeyUp(unsigned int nKey)
{
    if (!IsUsable())
        return;
    for (size_t i = m_listControl.size(); i-- > 0;) {
        if (i < m_listControl.size() && m_listControl[i]->IsActive())
            m_listControl[i]->OnKeyUp(nKey);
    }
}

void Dialog::OnMouseWheel(short nDelta)
{
    if (!IsUsable())
        return;
    for (size_t i = m_listControl.size(); i-- > 0;) {
        if (i < m_listControl.size() && m_listControl[i]->IsActive())
            m_listControl[i]->OnMouseWheel(nDelta);
    }
}

void Dialog::OnInputingResult(const char* pszText, int nLength)
{
    for (size_t i = 0; i < m_listControl.size(); ++i) {
        if (m_listControl[i]->IsActive())
            m_listControl[i]->OnInputingResult(pszText, nLength);
    }
    if (!m_bEditMode)
        m_bTouched = true;
}

void Dialog::OnDeleteBackward()
{
    for (size_t i = 0; i < m_listControl.size(); ++i) {
        if (m_listControl[i]->IsActive() && m_listControl[i]->IsVisible())
            m_listControl[i]->OnDeleteBackward();
    }
}

const char* Dialog::GetContentText()
{
    for (Control* pControl : m_listControl) {
        // The first active, visible control answers, even if its text is empty.
        if (pControl->IsActive() && pControl->IsVisible())
            return pControl->GetContentText();
    }
    return "";
}

void Dialog::HandleInput() {}

// ---- Popups ----

void Dialog::BeginPopup()
{
    Manager::GetInstance()->BeginPopup(this);
}

void Dialog::EndPopup()
{
    // The manager is not told which dialog is ending; only the hiding below is tied to this one.
    Manager::GetInstance()->EndPopup();
    ShowWindow(false);
}

void Dialog::Open()
{
    BeginPopup();
}

void Dialog::Close()
{
    EndPopup();
}

// ---- Placement and colours ----

void Dialog::MoveWindow(int dx, int dy)
{
    // Controls hold screen coordinates rather than offsets, so they must move by the same amount
    // or they would stay behind.
    Window::MoveWindow(dx, dy);
    for (Control* pControl : m_listControl)
        pControl->MoveWindow(dx, dy);
}

void Dialog::MoveTo(int x, int y)
{
    HoldRect(m_rect);
    // MoveWindow takes whole steps, so a distance of 59.5 moves 59 and the fraction stays in the
    // rectangle. Going through MoveWindow also carries the controls along.
    MoveWindow(static_cast<int>(static_cast<float>(HeldStep(x)) - m_rect.left),
               static_cast<int>(static_cast<float>(HeldStep(y)) - m_rect.top));
}

void Dialog::Center(bool bHorizontally, bool bVertically)
{
    HoldRect(m_rect);
    const cc::CCSize visible = cc::CCDirector::sharedDirector()->getVisibleSize();
    const int w = static_cast<int>(m_rect.right - m_rect.left);
    const int h = static_cast<int>(m_rect.bottom - m_rect.top);
    // A visible width of 960 and a dialog 400 wide give 280. An axis that is not asked for keeps
    // its present position.
    const int x = bHorizontally ? (static_cast<int>(visible.width) - w) / 2 : static_cast<int>(m_rect.left);
    const int y = bVertically ? (static_cast<int>(visible.height) - h) / 2 : static_cast<int>(m_rect.top);
    MoveTo(x, y);
}

void Dialog::Align(unsigned int nHorType, int x, unsigned int nVerType, int y)
{
    HoldRect(m_rect);
    x = HeldStep(x);
    y = HeldStep(y);
    const cc::CCSize visible = cc::CCDirector::sharedDirector()->getVisibleSize();
    const int w = static_cast<int>(m_rect.right - m_rect.left);
    const int h = static_cast<int>(m_rect.bottom - m_rect.top);
    const int vw = static_cast<int>(visible.width);
    const int vh = static_cast<int>(visible.height);
    // Here x is an offset from the chosen anchor: 0 is the left edge, 2 the centre, 1 the right
    // edge, and another value keeps the position and ignores x. With 960 visible, width 400, type
    // 1 and x -10 the result is 550.
    if (nHorType == 2)
        x += (vw - w) / 2;
    else if (nHorType == 1)
        x += vw - w;
    else if (nHorType != 0)
        x = static_cast<int>(m_rect.left);
    // The same scheme vertically. Since y grows upward, type 1 puts the dialog against the upper
    // edge of the screen and 0 against the lower one.
    if (nVerType == 2)
        y += (vh - h) / 2;
    else if (nVerType == 1)
        y += vh - h;
    else if (nVerType != 0)
        y = static_cast<int>(m_rect.top);
    MoveTo(x, y);
}

void Dialog::SetTextColor(unsigned int dwNormal, unsigned int dwGray, unsigned int dwShadow)
{
    Window::SetTextColor(dwNormal, dwGray, dwShadow);
    // Replaces the colours each control read from its own template attributes.
    for (Control* pControl : m_listControl)
        pControl->SetTextColor(dwNormal, dwGray, dwShadow);
}

void Dialog::SetBgImageColor(unsigned int dwColor)
{
    Window::SetBgImageColor(dwColor);
    for (Control* pControl : m_listControl)
        pControl->SetBgImageColor(dwColor);
}

void Dialog::EditMode(bool bEdit)
{
    Window::EditMode(bEdit);
    for (Control* pControl : m_listControl)
        pControl->EditMode(bEdit);
}

// ---- Drawing ----

void Dialog::Render()
{
    if (!IsVisible())
        return;
    // The three passes overlap on purpose: frame and underlay controls first, the other controls
    // over them, the caption text last.
    RenderEditOutline();
    DrawBackGround();
    DrawControl();
    DrawForeground();
}

void Dialog::DrawBackGround()
{
    ImageSet* pSet = m_bImageValid ? FindImageSet(m_sImageSetID) : nullptr;
    // A set whose atlas cannot be loaded draws no frame.
    const unsigned int hTexture = pSet ? pSet->GetImageTexture() : 0;
    if (hTexture != 0) {
        const bool bTile = (m_dwStyle & HWS_TILE) != 0;
        const uint32_t c = m_dwBgImageColor;
        const float L = m_rect.left;
        const float R = m_rect.right;
        const float T = m_rect.top;
        const float W = R - L;
        // Not const, because the caption bar takes its height off the upper edge before the frame
        // is drawn.
        float B = m_rect.bottom;

        vx::graphics::BeginUIQuad(hTexture, false);
        if (m_dwStyle & HWS_CAPTION) {
            const Piece tl = GetPiece(pSet, m_wImageRect[DLG_CAPTION_TOPLEFT]);
            const float cw = tl.w;
            const float ch = tl.h;
            // Corner height twice plus the fill height; the pieces below are placed from this
            // total, with their y measured down from B.
            const float hc = GetPiece(pSet, m_wImageRect[DLG_CAPTION_FILL]).h + 2.0f * ch;
            SendCorner(tl, L, B - ch, c);
            SendCorner(GetPiece(pSet, m_wImageRect[DLG_CAPTION_TOPRIGHT]), R - cw, B - ch, c);
            SendCorner(GetPiece(pSet, m_wImageRect[DLG_CAPTION_BOTTOMLEFT]), L, B - hc, c);
            SendCorner(GetPiece(pSet, m_wImageRect[DLG_CAPTION_BOTTOMRIGHT]), R - cw, B - hc, c);
            SendArea(GetPiece(pSet, m_wImageRect[DLG_CAPTION_TOP]), L + cw, B - ch, W - 2.0f * cw, ch, bTile, c);
            SendArea(GetPiece(pSet, m_wImageRect[DLG_CAPTION_BOTTOM]), L + cw, B - hc, W - 2.0f * cw, ch, bTile, c);
            SendArea(GetPiece(pSet, m_wImageRect[DLG_CAPTION_LEFT]), L, B - hc + ch, cw, hc - 2.0f * ch, bTile, c);
            SendArea(GetPiece(pSet, m_wImageRect[DLG_CAPTION_RIGHT]), R - cw, B - hc + ch, cw, hc - 2.0f * ch, bTile,
                     c);
            SendArea(GetPiece(pSet, m_wImageRect[DLG_CAPTION_FILL]), L + cw, B - hc + ch, W - 2.0f * cw,
                     hc - 2.0f * ch, bTile, c);
            // The frame begins under the bar: 400 less a caption of 32 leaves 368 as its upper
            // edge.
            B -= hc;
        }

        const Piece tl = GetPiece(pSet, m_wImageRect[DLG_FRAME_TOPLEFT]);
        // The top-left corner's size is used for the other corners and the edges too, so the
        // pieces of a set need matching sizes to join up.
        const float cw = tl.w;
        const float ch = tl.h;
        const float H = B - T;
        SendCorner(tl, L, B - ch, c);
        SendCorner(GetPiece(pSet, m_wImageRect[DLG_FRAME_TOPRIGHT]), R - cw, B - ch, c);
        SendCorner(GetPiece(pSet, m_wImageRect[DLG_FRAME_BOTTOMLEFT]), L, T, c);
        SendCorner(GetPiece(pSet, m_wImageRect[DLG_FRAME_BOTTOMRIGHT]), R - cw, T, c);
        SendArea(GetPiece(pSet, m_wImageRect[DLG_FRAME_TOP]), L + cw, B - ch, W - 2.0f * cw, ch, bTile, c);
        SendArea(GetPiece(pSet, m_wImageRect[DLG_FRAME_BOTTOM]), L + cw, T, W - 2.0f * cw, ch, bTile, c);
        SendArea(GetPiece(pSet, m_wImageRect[DLG_FRAME_LEFT]), L, T + ch, cw, H - 2.0f * ch, bTile, c);
        SendArea(GetPiece(pSet, m_wImageRect[DLG_FRAME_RIGHT]), R - cw, T + ch, cw, H - 2.0f * ch, bTile, c);
        const Piece fill = GetPiece(pSet, m_wImageRect[DLG_FRAME_FILL]);
        const bool bOpaqueFill = (m_dwStyle & HWS_FRAMEFILL_OPAQUE) != 0;
        // An opaque fill is held back because it needs another blend mode, and this batch has to
        // be closed before the mode changes.
        if (!bOpaqueFill)
            SendArea(fill, L + cw, T + ch, W - 2.0f * cw, H - 2.0f * ch, bTile, c);
        vx::graphics::EndUIQuad(false);

        if (bOpaqueFill) {
            // GL_ONE with GL_ZERO writes the fill's colour and alpha in place of what is behind
            // it, so nothing shows through. The normal mode is restored right after, for the text
            // and controls that follow.
            vx::graphics::BeginSelfAlphaBlendMode(GL_ONE, GL_ZERO);
            vx::graphics::BeginUIQuad(hTexture, false);
            SendArea(fill, L + cw, T + ch, W - 2.0f * cw, H - 2.0f * ch, bTile, c);
            vx::graphics::EndUIQuad(false);
            vx::graphics::EndSelfAlphaBlendMode();
        }
    }

    if (m_bEditMode) {
        TypeFont* pFont = FindFont(m_dwFontID);
        if (pFont) {
            char szLabel[512];
            std::snprintf(szLabel, sizeof(szLabel), "[%d,%d,%d,%d] (%s)", static_cast<int>(m_rect.left),
                          static_cast<int>(m_rect.top), static_cast<int>(m_rect.right - m_rect.left),
                          static_cast<int>(m_rect.bottom - m_rect.top), m_strTemplate.c_str());
            pFont->BeginRenderText();
            pFont->RenderText(m_rect.left, m_rect.bottom - static_cast<float>(pFont->GetFontSize()), szLabel,
                              m_dwTextColor, m_dwTextColorShadow, 1.0f, 1.0f);
            pFont->EndRenderText();
        }
    }

    // Group boxes and images go down with the background, so later controls are not covered by
    // them.
    for (size_t i = 0; i < m_listControl.size(); ++i) {
        if (IsUnderlayType(m_listControl[i]->GetType()))
            m_listControl[i]->Render();
    }
}

namespace {

// Draws the control, telling the installed draw probe which control draws.
void RenderControl(Control* pControl)
{
    // Kept in a local so that begin and end reach the same probe even if the global changes during
    // Render.
    DrawProbe* pProbe = g_pDrawProbe;
    if (pProbe)
        pProbe->ControlBegin(pControl);
    pControl->Render();
    if (pProbe)
        pProbe->ControlEnd(pControl);
}

}  // namespace

void Dialog::DrawControl()
{
    for (size_t i = 0; i < m_listControl.size(); ++i) {
        Control* pControl = m_listControl[i];
        if (!pControl->IsActive() && !IsUnderlayType(pControl->GetType()))
            RenderControl(pControl);
    }
    // The active control comes last, which lets an open combo box list lie over its neighbours. A
    // group box stays in the background even when active, as it could otherwise cover what it
    // surrounds.
    Control* pActive = LastActiveControl();
    if (pActive && pActive->GetType() != CONTROL_GROUPBOX)
        RenderControl(pActive);
}

void Dialog::DrawForeground()
{
    // The outline is drawn again here because the controls may have covered the first one.
    RenderEditOutline();
    if (!(m_dwStyle & HWS_CAPTION) || !m_bImageValid || m_strText.empty())
        return;
    ImageSet* pSet = FindImageSet(m_sImageSetID);
    TypeFont* pFont = FindFont(m_dwFontID);
    if (!pSet || !pFont)
        return;

    const Piece left = GetPiece(pSet, m_wImageRect[DLG_CAPTION_LEFT]);
    const float cw = left.w;
    const float hc = left.h + 2.0f * GetPiece(pSet, m_wImageRect[DLG_CAPTION_TOPLEFT]).h;
    const int t = vx::math::MathFloatToInt(static_cast<float>(pFont->GetFontSize()) * m_fTextScale);
    const int w = static_cast<int>(m_rect.right - m_rect.left);
    const int textW = static_cast<int>(pFont->GetWidthFromString(m_strText.c_str()));

    // Left alignment is the default and starts one side piece in; right alignment leaves the same
    // gap at the other end.
    float x = m_rect.left + cw;
    if (m_byHorAlign == ALIGN_HOR_CENTER)
        x = m_rect.left + static_cast<float>((w - textW) / 2);
    else if (m_byHorAlign == ALIGN_HOR_RIGHT)
        x = m_rect.left + static_cast<float>(w - textW) - cw;

    // Centred in the bar: with bottom 400, bar 32 and text 20 high, y is 368 + 6 = 374.
    float y = m_rect.bottom - hc + (hc - static_cast<float>(t)) / 2.0f;
    // Text is placed by its lower edge, so top alignment subtracts the text height from the bar's
    // upper edge.
    if (m_byVerAlign == ALIGN_VER_TOP)
        y = m_rect.bottom - static_cast<float>(t);
    else if (m_byVerAlign == ALIGN_VER_BOTTOM)
        y = m_rect.bottom - hc;

    const uint32_t dwColor = m_bEnable ? m_dwTextColor : m_dwTextColorGray;
    pFont->BeginRenderText();
    pFont->RenderText(x, y, m_strText.c_str(), dwColor, m_dwTextColorShadow, 1.0f, m_fTextScale);
    pFont->EndRenderText();
}

// ---- Writing the template back ----

bool Dialog::WriteTemplate(const char* pszPath, bool bMapped, int nWidth, int nHeight)
{
    // Written from the live objects into a fresh document, so whatever the old file held that no
    // UpdateTemplate writes is not carried over.
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* pRoot = doc.NewElement("Dialog");
    doc.InsertEndChild(pRoot);
    if (bMapped)
        Window::UpdateTemplate(pRoot, nWidth, nHeight);
    else
        Window::UpdateTemplate(pRoot);

    tinyxml2::XMLElement* pControls = doc.NewElement("Control");
    pRoot->InsertEndChild(pControls);
    // Saved in the current list order, which activation changes, so the last active control is
    // loaded last and is again on top.
    for (Control* pControl : m_listControl) {
        const int nType = static_cast<int>(pControl->GetType());
        // A control without a factory type has no element name from which it could be created
        // again.
        if (nType < 0 || nType >= CONTROL_ENDOFTYPE)
            continue;
        tinyxml2::XMLElement* pElement = doc.NewElement(Control::GetTypeString(pControl->GetType()));
        pControls->InsertEndChild(pElement);
        if (bMapped)
            pControl->UpdateTemplate(pElement, nWidth, nHeight);
        else
            pControl->UpdateTemplate(pElement);
    }

    const std::string strFolder = vx::resource::SplitePath(std::string(pszPath));
    // The target folder may not exist yet, for example with a new size, and SaveFile would then
    // fail.
    if (!strFolder.empty() && strFolder != ".")
        vx::resource::CreateDirEx(strFolder.c_str());
    if (doc.SaveFile(pszPath) != tinyxml2::XML_SUCCESS) {
        std::printf("Can't Save Template File \"%s\"!\n", pszPath);
        return false;
    }
    return true;
}

bool Dialog::UpdateTemplate()
{
    const std::string strPath = vx::resource::GetFileFullPath(m_strTemplate.c_str());
    if (strPath.empty()) {
        std::printf("Can't Save Template File \"%s\"!\n", m_strTemplate.c_str());
        return false;
    }
    return WriteTemplate(strPath.c_str(), false, 0, 0);
}

bool Dialog::UpdateTemplate(int nWidth, int nHeight)
{
    // The mapped copy goes into the same resource root as the template it was read from.
    const std::string strFull = vx::resource::GetFileFullPath(m_strTemplate.c_str());
    std::string strRoot;
    // Cuts the template name off the end of the full path to get the root:
    // "/data/interface/960x640/a.xml" less "interface/960x640/a.xml" leaves "/data/". If the path
    // does not end that way the root stays empty and the result is a relative path.
    if (strFull.size() >= m_strTemplate.size() &&
        strFull.compare(strFull.size() - m_strTemplate.size(), m_strTemplate.size(), m_strTemplate) == 0)
        strRoot = strFull.substr(0, strFull.size() - m_strTemplate.size());

    char szPrefix[64];
    // The folder is named after the target size, not the design size, so the template the dialog
    // was read from is left alone unless both sizes are equal.
    std::snprintf(szPrefix, sizeof(szPrefix), "interface/%dx%d/", nWidth, nHeight);
    const std::string strPath = strRoot + szPrefix + vx::resource::SpliteName(m_strTemplate);
    return WriteTemplate(strPath.c_str(), true, nWidth, nHeight);
}

}  // namespace ui
}  // namespace vx
