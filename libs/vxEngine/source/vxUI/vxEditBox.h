#pragma once
// vx::ui::EditBox: the single-line text entry of the pages (account and
// password, role names, chat, numbers, gift codes). Keeps its text as UCS-2
// characters, shows it scrolled horizontally inside its frame, masks it for
// passwords, places the cursor and a selection with the finger and blinks the
// cursor on the game clock. Typed text arrives from the on-screen keyboard
// through the UI manager and the active dialog (OnInputingResult,
// OnDeleteBackward); pages read the text with GetEditText* and poll TestEnter.
// A password box answers only its owner with the plain text: what it hands the
// keyboard service (GetContentText) and draws is the mask. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxControl.h"

namespace vx {
namespace ui {

class ImageSet;
class TypeFont;

const unsigned int EDITBOX_IMAGE_RECT_COUNT = 20;

// Frame run, FrameDisable run, "CursorFill", "SelectFill".
extern const char* const szConstEditBoxImageRectName[EDITBOX_IMAGE_RECT_COUNT];

// The toolkit's shared text buffer: GetContentText answers into it; valid
// until the next use.
const unsigned int UI_SHARED_BUFFER_SIZE = 2048;
extern char g_buffer[UI_SHARED_BUFFER_SIZE];

class EditBox : public Control {
public:
    // Start of each run in m_wImageRect, and the two single pieces.
    enum { RUN_FRAME = 0, RUN_FRAME_DISABLE = 9, PIECE_CURSOR = 18, PIECE_SELECT = 19 };

    // Characters the UTF-8 forms convert per call; characters GetEditTextUTF8
    // and GetContentText answer at most.
    static constexpr int MAX_INSERT_CHARS = 512;
    static constexpr int MAX_UTF8_CHARS = 1024;
    static constexpr int MAX_CONTENT_CHARS = 1023;
    // A touch held this long shows "Paste" until the second limit.
    static constexpr uint32_t PASTE_SHOW_MS = 4999;
    static constexpr uint32_t PASTE_HIDE_MS = 14999;
    static constexpr uint32_t SELECTION_COLOR = 0x88008800;
    static constexpr uint32_t PASTE_COLOR = 0xff00ff00;

    // Empty text, offsets [0], no selection, scroll 0, cursor 0, all flags false.
    EditBox();
    ~EditBox() override;

    // The control's attributes and the 20 pieces (when the set exists).
    bool Create(tinyxml2::XMLElement* pElement) override;
    // Inside the box: the cursor goes to the nearest character boundary and a
    // selection starts there.
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // The cursor and the selection end follow the finger; the scroll keeps
    // the cursor visible. A read-only box only extends a running selection.
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // Detaches the keyboard and clears the drag flags; true.
    bool TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void OnKeyDown(unsigned int nKey) override;
    // Frame, the hint of an empty box, text, selection and blinking cursor
    // (active box), title, the long-press hint, then the edit-mode outline.
    // Nothing when hidden.
    void Render() override;
    void SetImageSetID(short nID) override;
    // Refills the pieces when the set exists; else keeps them.
    void SetImageRect(const char* pszName) override;
    // The window's hit test.
    int PtInRectF(const cc::CCPoint* pPoint) override;

    // Keyboard text: "\n" alone sets the entered flag; otherwise inserted at
    // the cursor, replacing a selection. Dropped for a hidden, disabled or
    // read-only box, and in number-only mode unless the first byte is "+",
    // "-", "." or a digit.
    void OnInputingResult(const char* pszText, int nLength) override;
    // BackSpace.
    void OnDeleteBackward() override;
    // The text as UTF-8 in g_buffer (at most 1,023 characters); the mask in
    // password mode.
    const char* GetContentText() override;

    // Inserts at the position (0 … length), moving the cursor behind the new
    // text. False, changing nothing, when the box is disabled, read only or in
    // edit mode, the position is out of range or nothing is left to insert.
    // The UTF-8 forms take at most 512 characters and drop control characters
    // and characters outside the 16-bit range.
    bool InsertText(int nPos, const char* pszText);
    bool InsertText(const char* pszText);
    bool InsertText(int nPos, const wchar_t* pszText);
    bool InsertText(const wchar_t* pszText);
    // "%d" at position 0, or at the position.
    bool InsertInt(int nValue);
    bool InsertInt(int nPos, int nValue);
    // "%.4f" at the cursor; "%f" at the position.
    bool InsertFloat(float fValue);
    bool InsertFloat(int nPos, float fValue);

    const std::wstring& GetEditText() const { return m_wstrEditText; }
    // The first 1,024 characters as UTF-8 (cut at a character boundary to fit
    // 2,048 bytes), held until the next call.
    const char* GetEditTextUTF8();
    int GetLength() const { return static_cast<int>(m_wstrEditText.size()); }
    // Decimal, or hexadecimal after "0x"; 0 when not a number.
    int GetEditTextByInt();
    float GetEditTextByFloat();

    void Clear();
    // Cursor and scroll to the start, no selection.
    void Begin();
    // Cursor to the end, scrolled so that it is visible.
    void End();
    void SelectAll();
    // Erases the selected characters; nothing without a selection.
    void DeleteMark();
    // Erases the selection, or the character before the cursor. Nothing for a
    // read-only or disabled box.
    void BackSpace();

    // A prompt drawn dim while the box is empty; never part of the text, so an
    // untouched box answers "". UTF-8; null or "" for none.
    void SetHint(const char* pszHint) { m_strHint = pszHint ? pszHint : ""; }
    const std::string& GetHint() const { return m_strHint; }
    // The hint's colour: the text colour at a third of its opacity.
    uint32_t HintColor() const;

    void SetReadOnly(bool bReadOnly) { m_bReadOnly = bReadOnly; }
    // Switching re-runs the layout, so the display text follows at once.
    void SetPassword(bool bPassword);
    void SetNumberOnly(bool bNumberOnly) { m_bNumberOnly = bNumberOnly; }
    bool IsPassword() const { return m_bPassword; }
    // The flags, cleared by the read. The change flag is set by every edit
    // that changes the text.
    bool TestEnter();
    bool TestChange();

    uint16_t m_wImageRect[EDITBOX_IMAGE_RECT_COUNT];
    int32_t m_dwCursorHideTime;
    int32_t m_dwCursorShowTime;
    uint32_t m_dwBlinkStart;
    std::wstring m_wstrEditText;
    std::wstring m_wstrShowText;
    std::string m_strUTF8;
    std::vector<int32_t> m_vecCharOffset;
    int32_t m_nSelStart;
    int32_t m_nSelEnd;
    bool m_bSelecting;
    int32_t m_nScrollOffset;
    int32_t m_nCursor;
    bool m_bEnter;
    bool m_bReadOnly;
    bool m_bPassword;
    bool m_bNumberOnly;
    bool m_bChanged;
    uint32_t m_dwTouchTime;
    std::string m_strHint;

private:
    // Rebuilds the display text and the offsets; nothing without a font.
    void CalRect();
    // Moves the cursor right by n, scrolling so that it stays visible.
    void RightScroll(int n);
    // Moves the cursor left by n, scrolling back when it leaves the view.
    void LeftScroll(int n);
    // The character boundary nearest to x.
    int GetCursorPos(float x);
    // Width of the Frame TopLeft piece; 0 without an image set.
    int BorderWidth();
    // trunc(W) - 2 x border width.
    int InnerWidth();
    // Offset of boundary i, clamped to the offsets held.
    int Offset(int i) const;
    bool CanEdit() const;
    bool InsertUtf8(int nPos, const char* pszText, int nBytes);
    // Puts the flag on while the text changed.
    void Erase(int nFrom, int nCount);
};

}  // namespace ui
}  // namespace vx
