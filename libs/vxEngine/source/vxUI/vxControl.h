#pragma once
// vx::ui::Control: the base of every control a dialog holds. Adds to the window
// the control id, its type, the owning dialog, the keyboard-text hooks, the
// layout editor's label and keys, and the rule that activating a control
// attaches (edit box) or detaches the on-screen keyboard. Control::CreateControl
// turns the element name of a layout template into a control. Controls call no
// page code: pages find them with Dialog::GetControl and poll them.
// Main thread only.

#include <cstdint>

#include "vxUI/vxWindow.h"

namespace vx {
namespace ui {

class Dialog;

enum CONTROL_TYPE {
    CONTROL_BUTTON = 0,
    CONTROL_STATIC = 1,
    CONTROL_CHECKBOX = 2,
    CONTROL_COMBOBOX = 3,
    CONTROL_EDITBOX = 4,
    CONTROL_LISTBOX = 5,
    CONTROL_SCROLLBAR = 6,
    CONTROL_TREEVIEW = 7,
    CONTROL_LISTVIEW = 8,
    CONTROL_GROUPBOX = 9,
    CONTROL_ICON = 10,
    CONTROL_IMAGE = 11,
    CONTROL_TEXTEX = 12,
    CONTROL_ENDOFTYPE = 13,
};

// True while a dialog builds its controls from a template: activation then
// leaves the keyboard alone.
extern bool g_bCreateDlg;
// True when the current touch activated an edit box; the UI manager clears it
// at every touch-began and detaches the keyboard when it stays false.
extern bool g_bTouchedInEditBox;

// Layout-editor keys (desktop virtual-key codes).
const unsigned int VK_LEFT_ARROW = 37;
const unsigned int VK_UP_ARROW = 38;
const unsigned int VK_RIGHT_ARROW = 39;
const unsigned int VK_DOWN_ARROW = 40;
const unsigned int VK_NUMPAD2 = 98;
const unsigned int VK_NUMPAD4 = 100;
const unsigned int VK_NUMPAD6 = 102;
const unsigned int VK_NUMPAD8 = 104;
const unsigned int VK_LEFT_CONTROL = 162;

class Control : public Window {
public:
    // Window defaults, no dialog, id -1, type CONTROL_ENDOFTYPE until the factory sets it.
    Control();
    ~Control() override;

    // id attribute (decimal, 0 when not a number), then the window attributes; always true.
    bool Create(tinyxml2::XMLElement* pElement) override;
    // id, then the window attributes.
    void UpdateTemplate(tinyxml2::XMLElement* pElement) override;
    void UpdateTemplate(tinyxml2::XMLElement* pElement, int nWidth, int nHeight) override;
    // The window's handling (drag and resize); false unless active, enabled and visible.
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // Layout-editor keys in edit mode.
    void OnKeyDown(unsigned int nKey) override;
    void OnKeyUp(unsigned int nKey) override;
    void Destroy() override;
    // Edit-mode outline and, for the active control, its label.
    void Render() override;
    // Outside template building, activating an edit box attaches the keyboard,
    // activating any other control detaches it.
    void SetActive(bool bActive) override;

    // Keyboard text; nothing in the base.
    virtual void OnInputingResult(const char* pszText, int nLength);
    virtual void OnDeleteBackward();
    // The editable text; the empty text in the base.
    virtual const char* GetContentText();

    int GetID() const { return m_nID; }
    void SetID(int nID) { m_nID = nID; }
    CONTROL_TYPE GetType() const { return m_eType; }
    // The type name; the empty text for CONTROL_ENDOFTYPE and values outside the table.
    static const char* GetTypeString(CONTROL_TYPE eType);

    // A new, unconfigured control of the named type (exact, case-sensitive
    // name); the caller owns it and calls its Create. Null, with a line on
    // standard output, for an unknown name and for "ListView".
    static Control* CreateControl(const char* pszTypeName);

    Dialog* m_pParentDlg;
    CONTROL_TYPE m_eType;
    int32_t m_nID;
};

}  // namespace ui
}  // namespace vx
