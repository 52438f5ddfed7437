/*
 * Creates controls from type names and gives them shared behaviour for ids, touches, layout
 * editing and the on-screen keyboard. CreateControl builds the object and stamps its type; Create
 * then reads the attributes, and the owning dialog activates the control. Touch methods let Window
 * handle the event first and then answer by whether the control is usable. The type set by the
 * factory matters later, since SetActive uses it to decide between attaching and detaching the
 * keyboard, with g_bCreateDlg holding that off while a dialog is built.
 */
#include "vxUI/vxControl.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vxUI/vxFont.h"
#include "vxInput/vxInput.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxComboBox.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxImage.h"
#include "vxUI/vxListBox.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxTextEx.h"
#include "vxUI/vxTreeView.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {

bool g_bCreateDlg = false;
bool g_bTouchedInEditBox = false;

namespace {

// Indexed by CONTROL_TYPE, so the order must match the enum. The names are also the element names
// in layout templates, which makes renaming one break existing layouts.
const char* const szControlTypeString[CONTROL_ENDOFTYPE] = {
    "Button",  "Static",   "CheckBox", "ComboBox", "EditBox", "ListBox", "Scrollbar",
    "TreeView", "ListView", "GroupBox", "Icon",     "Image",   "TextEx",
};

// The UI manager's font under the id; null for ids above 7 or an empty slot.
TypeFont* FindFont(uint32_t dwFontID)
{
    if (dwFontID > MAX_FONT_ID)
        return nullptr;
    return Manager::GetInstance()->GetTypeFont(dwFontID);
}

}  // namespace

Control::Control() : m_pParentDlg(nullptr), m_eType(CONTROL_ENDOFTYPE), m_nID(-1) {}

Control::~Control() {}

const char* Control::GetTypeString(CONTROL_TYPE eType)
{
    // Checked as an int because the type may be CONTROL_ENDOFTYPE, as it is for a control made
    // without the factory, and that would index past the table.
    const int nType = static_cast<int>(eType);
    if (nType < 0 || nType >= CONTROL_ENDOFTYPE)
        return "";
    return szControlTypeString[nType];
}

Control* Control::CreateControl(const char* pszTypeName)
{
    int nType = CONTROL_ENDOFTYPE;
    if (pszTypeName) {
        for (int i = 0; i < CONTROL_ENDOFTYPE; ++i) {
            if (std::strcmp(pszTypeName, szControlTypeString[i]) == 0) {
                nType = i;
                break;
            }
        }
    }
    // "ListView" has a name and a number but no class to create, so it is refused together with
    // unknown names.
    if (nType == CONTROL_ENDOFTYPE || nType == CONTROL_LISTVIEW) {
        std::printf("vx::ui: Create Control Type %s error.\n", pszTypeName ? pszTypeName : "");
        return nullptr;
    }
    // One line per type: the class each type name creates.
    Control* pControl = nullptr;
    switch (nType) {
    case CONTROL_BUTTON: pControl = new Button(); break;
    case CONTROL_STATIC: pControl = new Static(); break;
    case CONTROL_CHECKBOX: pControl = new CheckBox(); break;
    case CONTROL_COMBOBOX: pControl = new ComboBox(); break;
    case CONTROL_EDITBOX: pControl = new EditBox(); break;
    case CONTROL_LISTBOX: pControl = new ListBox(); break;
    case CONTROL_SCROLLBAR: pControl = new Scrollbar(); break;
    case CONTROL_TREEVIEW: pControl = new TreeView(); break;
    case CONTROL_GROUPBOX: pControl = new GroupBox(); break;
    case CONTROL_ICON: pControl = new Icon(); break;
    case CONTROL_IMAGE: pControl = new Image(); break;
    case CONTROL_TEXTEX: pControl = new TextEx(); break;
    default: return nullptr;
    }
    // The Control constructor leaves CONTROL_ENDOFTYPE, so without this line an edit box would
    // detach the keyboard on activation and WriteTemplate would leave the control out.
    pControl->m_eType = static_cast<CONTROL_TYPE>(nType);
    return pControl;
}

bool Control::Create(tinyxml2::XMLElement* pElement)
{
    if (!pElement)
        return false;
    const char* pszID = pElement->Attribute("id");
    // strtol stops at the first character that is not a digit, so "12a" gives 12 and text without
    // a leading number gives 0.
    m_nID = pszID ? static_cast<int32_t>(std::strtol(pszID, nullptr, 10)) : 0;
    Window::Create(pElement);
    return true;
}

void Control::UpdateTemplate(tinyxml2::XMLElement* pElement)
{
    if (!pElement)
        return;
    pElement->SetAttribute("id", static_cast<int>(m_nID));
    Window::UpdateTemplate(pElement);
}

void Control::UpdateTemplate(tinyxml2::XMLElement* pElement, int nWidth, int nHeight)
{
    if (!pElement)
        return;
    pElement->SetAttribute("id", static_cast<int>(m_nID));
    Window::UpdateTemplate(pElement, nWidth, nHeight);
}

bool Control::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = Window::TouchBegan(pTouch, pEvent);
    // Window has handled the touch by now, even for a control that is not usable; only the answer
    // is held back.
    return IsUsable() ? bResult : false;
}

bool Control::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Window::TouchMoved(pTouch, pEvent);
    return IsUsable();
}

bool Control::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Window::TouchEnded(pTouch, pEvent);
    return IsUsable();
}

bool Control::TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Window::TouchCancelled(pTouch, pEvent);
    return IsUsable();
}

void Control::OnKeyDown(unsigned int nKey)
{
    if (!m_bEditMode)
        return;
    // With left Ctrl held, the arrow and numpad keys change nothing.
    if (vx::input::Manager::GetInstance()->GetKeyState(static_cast<unsigned char>(VK_LEFT_CONTROL)))
        return;
    switch (nKey) {
    case VK_LEFT_ARROW:
        MoveWindow(-1, 0);
        break;
    case VK_RIGHT_ARROW:
        MoveWindow(1, 0);
        break;
    case VK_UP_ARROW:
        // Y grows upward, so the up arrow adds to it; numpad 8 likewise raises the upper edge.
        MoveWindow(0, 1);
        break;
    case VK_DOWN_ARROW:
        MoveWindow(0, -1);
        break;
    case VK_NUMPAD4:
        SizeWindow(-1, 0);
        break;
    case VK_NUMPAD6:
        SizeWindow(1, 0);
        break;
    case VK_NUMPAD8:
        SizeWindow(0, 1);
        break;
    case VK_NUMPAD2:
        SizeWindow(0, -1);
        break;
    default:
        break;
    }
}

void Control::OnKeyUp(unsigned int /*nKey*/) {}

void Control::Destroy() {}

void Control::Render()
{
    RenderEditOutline();
    if (!m_bEditMode || !m_bActive)
        return;
    TypeFont* pFont = FindFont(m_dwFontID);
    if (!pFont)
        return;

    float x = m_rect.left;
    float y = m_rect.top;
    // Controls keep screen coordinates. The label shows the position relative to the dialog: a
    // control at 130 in a dialog at 100 reads 30.
    if (m_pParentDlg) {
        x -= m_pParentDlg->m_rect.left;
        y -= m_pParentDlg->m_rect.top;
    }
    char szLabel[256];
    std::snprintf(szLabel, sizeof(szLabel), "%s,ID[%d] Rect[%d %d %d %d]", GetTypeString(m_eType),
                  static_cast<int>(m_nID), static_cast<int>(x), static_cast<int>(y),
                  static_cast<int>(m_rect.right - m_rect.left), static_cast<int>(m_rect.bottom - m_rect.top));
    pFont->BeginRenderText();
    pFont->RenderText(m_rect.left, m_rect.bottom, szLabel, 0xFFFFFFFF, 0x80808080, 1.0f, 1.0f);
    pFont->EndRenderText();
}

void Control::SetActive(bool bActive)
{
    m_bActive = bActive;
    // Giving up activity leaves the keyboard alone. Dialog deactivates its whole list before
    // activating one control, so the keyboard is switched once, by the control that ends up
    // active.
    if (!bActive || g_bCreateDlg)
        return;
    Manager* pManager = Manager::GetInstance();
    if (m_eType == CONTROL_EDITBOX) {
        // Set before the keyboard is attached, to record that this touch belongs to an edit box.
        g_bTouchedInEditBox = true;
        pManager->attachWithIME();
    } else {
        pManager->detachWithIME();
    }
}

void Control::OnInputingResult(const char* /*pszText*/, int /*nLength*/) {}

void Control::OnDeleteBackward() {}

const char* Control::GetContentText()
{
    return "";
}

}  // namespace ui
}  // namespace vx
