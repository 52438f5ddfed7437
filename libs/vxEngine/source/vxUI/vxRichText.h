#pragma once
// vx::ui::RichText: lays out tagged wide text into lines of runs for TextEx,
// which draws the runs and hit-tests the links. Markup: <C RRGGBB>,
// <FONT color=#RRGGBB>, <STRONG>, <U>, <P>, <A target>, <Icon NNNN [#RRGGBB]>
// (each closed by </...>), <BR>, <TAB> and line feeds; plain text wraps at the
// line width. Layout only: nothing is drawn. Runs and link targets point into
// the source text, which must outlive the layout. Main thread only.
//
// EscapeRichText makes player-supplied text safe to embed in markup.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vxMath/vxMath.h"

namespace vx {
namespace ui {

class TypeFont;
class ImageSet;

// Player text (UTF-8) made inert for markup: every '<' becomes U+FF1C (the
// full-width less-than sign, which shows as "<" but opens no tag) and line feeds
// and carriage returns become spaces, so no tag and no line break can be injected.
std::string EscapeRichText(const std::string& text);

class RichText {
public:
    struct tagAnchor;

    // The style of a run. y grows downwards, line by line.
    struct tagRichTextProperty {
        int32_t x;
        int32_t y;
        uint32_t color;
        bool bold;
        bool underline;
        tagAnchor* link;
    };

    // One run. A text run's x is where its text starts; an icon run's x is the
    // right edge of the icon.
    struct tagRichTextNode : tagRichTextProperty {
        const wchar_t* text;
        int length;
        int32_t line;  // from 1
        bool image;
        uint32_t imageColor;
        RECTF imageRect;  // the icon's source rectangle in the image set
        tagRichTextNode* next;  // next run of the same line
    };

    // One line segment of a link; open while yEnd is 0. target points at the
    // link's attribute text in the source: the '>', the label and the closing
    // tag follow it.
    struct tagAnchor {
        int32_t x;
        int32_t xEnd;
        int32_t y;
        int32_t yEnd;
        const wchar_t* target;
        tagAnchor* next;
    };

    typedef std::map<int32_t, tagRichTextNode*> LineMap;

    RichText();
    virtual ~RichText();

    // Lays out the text; nothing changes unless the UI manager holds the font
    // (id 0-7) and the image set (id 0-199). Markup errors are logged and the
    // layout keeps what came before them. Answers 0.
    int ParseTaggedText(std::wstring& text, int nLineWidth, int nLineHeight, int nFontID, int nImageSetID,
                        unsigned int dwColor, float fScale);
    // The same with the font and image set in hand; without an image set the
    // icons take no room. Nothing changes without a font.
    int ParseTaggedText(std::wstring& text, int nLineWidth, int nLineHeight, TypeFont* pFont, ImageSet* pSet,
                        unsigned int dwColor, float fScale);
    // Deletes every run and link segment.
    void Clean();

    // 0xFF000000 | RRGGBB from characters 7-12 of "color=#RRGGBB" (hexadecimal,
    // either case; missing or other characters count 0).
    uint32_t TranslateColorCode(const wchar_t* pszArg);
    // 0xFF000000 | RRGGBB from six upper-case hexadecimal characters; any other
    // character (lower case included) and missing ones count 0.
    uint32_t TranslateOldColorCode(const wchar_t* pszArg);
    // Moves lines down so icons taller than the line height fit; answers the
    // height added.
    int ResetYPos(int nLineHeight);

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // Line index (from 0) to the line's first run.
    const LineMap& GetLineMap() const { return m_mapLine; }
    // The first link segment; every link's segments are chained.
    tagAnchor* GetAnchor() const { return m_pAnchor; }
    int GetLineIndex() const { return m_nLineIndex; }
    const wchar_t* GetText() const { return m_pText; }

private:
    RichText(const RichText&) = delete;
    RichText& operator=(const RichText&) = delete;

    // A run with the style of pFrom at (x, y), text starting at pAt; chained
    // after pFrom when bChain.
    tagRichTextNode* NewRun(tagRichTextNode* pFrom, const wchar_t* pAt, int x, int y, bool bChain);
    // Makes pRun the first run of the next line; the pen goes to x = 0.
    void NextLine(tagRichTextNode* pRun, int& x, int& y, int nLineHeight);
    // Closes pRun's open link segment at (xEnd, its y + nEndAdd) and gives pRun a
    // continuation at (xNew, yNew) with the same target.
    void SplitLink(tagRichTextNode* pRun, int xEnd, int nEndAdd, int xNew, int yNew);
    tagAnchor* NewAnchor(int x, int y, const wchar_t* pTarget);

    const wchar_t* m_pText;
    LineMap m_mapLine;
    tagAnchor* m_pAnchor;
    int32_t m_nWidth;
    int32_t m_nHeight;
    int32_t m_nLineIndex;

    // Styles of the open tags; kept between layouts to reuse its storage.
    std::vector<tagRichTextProperty> m_vStyleStack;
    // Last segment of the chain, for appending.
    tagAnchor* m_pLastAnchor;
};

}  // namespace ui
}  // namespace vx
