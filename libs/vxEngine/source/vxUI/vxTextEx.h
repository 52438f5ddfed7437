#pragma once
// vx::ui::TextEx: the multi-line rich-text box of the pages. Lays out tagged
// text (colours, icons, links, bold and underlined runs; see RichText) inside
// its frame, draws the lines that fit, scrolls by whole lines through an inner
// scroll bar whose position is the first line shown (the box never draws the
// bar: pages drive it), can reveal its text character by character on the game
// clock, and reports a touch that lands on a link (IsOnLinkText, with the
// link's target and label). Player text (names, chat) must be passed through
// EscapeRichText before it is embedded in markup. Drawing does not allocate.
// Main thread only.

#include <cstdint>
#include <string>

#include "vxUI/vxControl.h"

namespace vx {
namespace ui {

class RichText;
class Scrollbar;
class TypeFont;
class ImageSet;

const unsigned int TEXTEX_IMAGE_RECT_COUNT = 9;

class TextEx : public Control {
public:
    // Characters kept by SetText.
    static constexpr int MAX_TEXT_CHARS = 1023;
    // Fastest fade-in rate, characters a second: every text at once.
    static constexpr float MAX_FADE_RATE = 1e6f;
    // Width of the inner scroll bar, placed right of the box.
    static constexpr int SCROLLBAR_WIDTH = 12;
    // Lowest line drawn by Render (x, y), in units below the origin.
    static constexpr int FREE_LINE_BOUND = 40690;

    // One line, line height 16, underlines shown, no layout, no scroll bar
    // until Create.
    TextEx();
    // Deletes the layout; destroys and deletes the scroll bar.
    ~TextEx() override;

    // The control's attributes, the frame pieces, the wrapping width, the
    // hidden inner scroll bar and the line height; then the window text.
    bool Create(tinyxml2::XMLElement* pElement) override;
    // A touch on the box counts for link hits from here on.
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // Re-wraps the text at the current width, keeping the scroll position.
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // The released touch still counts for the next drawing, then no more.
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // Nothing: the destructor releases the layout and the scroll bar.
    void Destroy() override;
    // Frame and the lines that fit, aligned in the box; nothing when hidden.
    void Render() override;
    void SetImageSetID(short nID) override;
    void SetImageRect(const char* pszName) override;
    // Stores the rectangle and recomputes the wrapping width; the text is
    // wrapped again only by the next SetText.
    void SetRect(const RECTF* pRect) override;
    // 0 outside edit mode; in edit mode the window's test, or the scroll bar's.
    int PtInRectF(const cc::CCPoint* pPoint) override;

    // The frame and the lines with the first line's top at (x, y), whether the
    // box is visible or not; no horizontal alignment.
    virtual void Render(float x, float y);
    // Sets the window text and shows it.
    virtual void SetWindowText(const char* pszUtf8);

    // UTF-8 text (at most 1,023 characters kept); a text that does not
    // convert changes nothing.
    void SetText(const char* pszUtf8);
    // Lays the text out and resets the scroll bar: position 0, shown with the
    // number of lines that do not fit as its maximum, else hidden.
    void SetText(const wchar_t* pszText);
    const std::wstring& GetText() const { return m_wstrText; }

    // Starts revealing the text at nRate characters per second from now.
    void BeginTextFadeOut(float fRate);
    // Shows all text at once.
    void EndTextFadeOut() { m_bTextFadeOut = false; }
    bool IsTextFadeOut() const { return m_bTextFadeOut; }

    // True once per touch whose point lay on a link in a drawing; the link's
    // target and label are then in m_wstrLinkTarget and m_wstrLinkLabel.
    bool IsOnLinkText();
    const std::wstring& GetLinkTarget() const { return m_wstrLinkTarget; }
    const std::wstring& GetLinkLabel() const { return m_wstrLinkLabel; }

    // Frame TopLeft piece size; 0 without an image set or a valid image name.
    int GetBorderWidth();
    int GetBorderHeight();
    // Lines of the current layout (1 before any).
    int GetLines() const { return m_nLines; }
    int GetLineWidthLimit() const { return m_nLineWidthLimit; }
    void SetLineWidthLimit(int nWidth) { m_nLineWidthLimit = nWidth; }
    int GetLineHeight() const { return m_nLineHeight; }
    void SetLineHeight(int nHeight) { m_nLineHeight = nHeight; }
    void ShowUnderLine(bool bShow) { m_bShowUnderLine = bShow; }
    Scrollbar* GetScrollBar() const { return m_pScrollBar; }
    RichText* GetRichText() const { return m_pRichText; }
    // The laid-out text's size, or the box's when there is no text.
    float GetWidth() const;
    float GetHeight() const;

    uint16_t m_wImageRect[TEXTEX_IMAGE_RECT_COUNT];
    std::wstring m_wstrText;
    int32_t m_nLines;
    int32_t m_nLineWidthLimit;
    int32_t m_nLineHeight;
    int32_t m_nDrawX;
    int32_t m_nDrawY;
    RichText* m_pRichText;
    bool m_bOnLink;
    std::wstring m_wstrLinkTarget;
    std::wstring m_wstrLinkLabel;
    Scrollbar* m_pScrollBar;
    bool m_bShowUnderLine;
    bool m_bTextFadeOut;
    float m_fFadeSpeed;
    uint32_t m_dwFadeStart;

private:
    // Lays m_wstrText out and resets the scroll bar.
    void ApplyText();
    // The rich-text layout of the text; an empty layout when the font or the
    // image set is missing (the old one would point into replaced text).
    void Refeash();
    void RecalcLineWidthLimit();
    void DrawBg();
    // The lines, from the box's own origin (Render) or from (x, y).
    void DrawLines(bool bAtPoint, float fX, float fY);
    // Copies the target and the label of the link that starts at pTarget.
    void CaptureLink(const wchar_t* pTarget);

    // The last touch point belongs to a touch the box took, and counts for link hits.
    bool m_bTouchLive;
    // The touch ended: its point counts for one more drawing.
    bool m_bTouchReleased;
    // IsOnLinkText already answered true for the current touch.
    bool m_bLinkReported;
};

}  // namespace ui
}  // namespace vx
