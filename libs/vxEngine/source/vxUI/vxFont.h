#pragma once
// vx::ui::TypeFont: bitmap fonts. A font is a pre-rendered glyph sheet (8-bit
// alpha, rows of 1,024 pixels) with an XML table of its glyphs by UCS-2 code.
// Glyphs are copied on first use into 256 x 256 alpha pages (at most 32 per
// font); text is laid out into per-page quad lists and drawn page by page by
// EndRenderText. When the pages or the shared glyph records run out, the glyph
// cache is emptied (pending quads are drawn first) and refilled, so new
// characters keep drawing. Main thread only.
//
// Index
//   glyph record and shared record pool
//   TypeFont: pages and quad lists, loading, glyph cache, layout, measuring, line breaking

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"

namespace cc {
class CCTexture2D;
}

namespace vx {
namespace ui {

// ---- Glyph record and shared record pool ----

// One glyph: offset from the pen and bitmap size in pixels, advance, and its
// cell in a page once cached (its sheet position while it is a font-file glyph).
struct tagTTFontGlyph {
    float left;
    float top;
    float width;
    float height;
    uint8_t advance;
    uint16_t x;
    uint16_t y;
    uint8_t page;
};

const unsigned int MAX_FONT_GLYPH = 30000;
const uint8_t FONT_GLYPH_NOT_CACHED = 255;

// The process-wide pool: 30,000 records shared by every font's glyph table and
// glyph cache; allocated on first use. g_curUsedFont counts records in use.
extern tagTTFontGlyph* g_FontGlyphCaches;
extern unsigned int g_curUsedFont;

// A free record (page = 255). When none is free, every font's glyph cache is
// emptied first; null only when the fonts' glyph tables hold every record.
tagTTFontGlyph* GetFontGlyph();
// Empties every font's glyph cache; records of the fonts' glyph tables stay.
// (The UI manager's ResetFontUse.)
void ResetFontGlyphPool();
// Frees the pool once no font holds records; otherwise keeps it (console line).
// (The UI manager's DestroyFontUseBuffer.)
void DestroyFontGlyphPool();

// ---- TypeFont ----

class TypeFont {
public:
    static constexpr int PAGE_SIZE = 256;
    static constexpr int MAX_PAGE = 32;
    static constexpr int SHEET_WIDTH = 1024;
    // UCS-2 characters converted per UTF-8 call; bytes of text runs.
    static constexpr int MAX_TEXT_CHARS = 1024;
    static constexpr int MAX_RUN_BYTES = 2047;

    // A glyph page: texture, 256 x 256 alpha pixels, changed since the last upload.
    struct tagOGL_FontTexture {
        cc::CCTexture2D* pTexture;
        unsigned char* pPixels;
        bool bDirty;

        tagOGL_FontTexture();
        ~tagOGL_FontTexture();
        // Zeroed pixels uploaded as an A8 texture; false (nothing kept) on failure.
        bool CreateFontTexture();
        // Replaces the texture's image with the pixels.
        void UpdateTexture();
        void DestroyFontTexture();
    };

    // The pending quads of one page during a text batch.
    struct tagFontCharInfo {
        int count;
        int capacity;
        vx::graphics::tagRenderQuad* quads;

        tagFontCharInfo();
        ~tagFontCharInfo();
        // The next free quad (counted), growing the array by 100; null when memory runs out.
        vx::graphics::tagRenderQuad* GetCurQuad();
        void Free();
    };

    TypeFont();
    virtual ~TypeFont();

    // Creates page 0 (false when its texture cannot be made), then reads the
    // font file. A file that cannot be read still answers true: a font without glyphs.
    virtual bool CreateFont(const char* pszFile);
    // Frees the pages, quad lists, glyph sheet and the font's glyph records.
    virtual void Destroy();
    virtual void SetKerningWidth(float fWidth);
    virtual void SetKerningHeight(float fHeight);
    virtual float GetKerningWidth();
    virtual float GetKerningHeight();
    virtual int GetFontSize();

    // The cached glyph of the code, caching it now if needed; null when the font
    // has no glyph for it or no page can be made. Valid until the next call of
    // any font's GetGlyphByCharacter (a refill may reuse the record).
    tagTTFontGlyph* GetGlyphByCharacter(wchar_t code);
    bool IsExistCharacter(unsigned short code);

    // A text batch: BeginRenderText, any number of RenderText calls, EndRenderText.
    void BeginRenderText();
    // Uploads changed pages and draws each page's quads with one call.
    void EndRenderText();

    // Layout into the quad lists. Colours are 0xAARRGGBB for the upper-left,
    // upper-right, lower-left and lower-right corners of each glyph. (x, y) is
    // the pen; lines go downwards (y grows upwards). Answer: characters laid out.
    int RenderText(float x, float y, const char* pszText, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3,
                   float fScale);
    int RenderText(float x, float y, const char* pszText, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3,
                   float fScaleX, float fScaleY);
    int RenderText(float x, float y, const char* pszText, uint32_t dwColor, float fScale);
    int RenderText(float x, float y, const char* pszText, uint32_t dwColor, float fScaleX, float fScaleY);
    // Wide text: each advance + kerning is rounded up before scaling.
    int RenderText(float x, float y, const wchar_t* pszText, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3,
                   float fScale);
    int RenderText(float x, float y, const wchar_t* pszText, uint32_t dwColor, float fScale);
    // With an outline colour other than 0: four copies in it offset by ±offset, then the text.
    int RenderText(float x, float y, const char* pszText, uint32_t dwColor, uint32_t dwOutline, float fOffset,
                   float fScale);
    // Centred horizontally in the rectangle when it fits, baseline at its middle;
    // outline quads per glyph when the outline colour is not 0.
    int RenderText(const RECTF& rect, const char* pszText, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3,
                   uint32_t dwOutline, float fOffset, float fScale);
    int RenderText(const RECTF& rect, const char* pszText, uint32_t dwColor, float fScale);
    int RenderText(const RECTF& rect, const char* pszText, uint32_t dwColor, uint32_t dwOutline, float fOffset,
                   float fScale);
    // Unscaled text cut to the horizontal window [clip.left, clip.right] of the text's own offsets.
    int RenderText(float x, float y, const char* pszText, const RECTF& clip, uint32_t dwColor);
    int RenderText(float x, float y, const wchar_t* pszText, const RECTF& clip, uint32_t dwColor);
    // Inline colour codes: "#RRGGBB" colours the following run; the first run uses dwColor.
    void RenderTextShadowEx(float x, float y, const char* pszText, uint32_t dwColor, uint32_t dwOutline,
                            float fOffset, float fScale);
    void RenderTextShadowEx(float x, float y, const char* pszText, uint32_t dwColor, uint32_t dwOutline,
                            float fOffset, float fScaleX, float fScaleY);
    void RenderTextEx(float x, float y, const char* pszText, uint32_t dwColor, float fScale);
    void RenderTextEx(float x, float y, const char* pszText, uint32_t dwColor, float fScaleX, float fScaleY);

    // Sum of the advances of the first 1,024 characters (no kerning, no scale);
    // 0 when the text does not convert. A character without a glyph advances by
    // the font size, halved below U+2000.
    float GetWidthFromString(const char* pszText);
    float GetWidthFromString(const wchar_t* pszText);
    float GetWidthFromU16Array(const unsigned short* pText, int nCount);
    // Width with every "#" and the six characters after it left out.
    float GetRichTextWidth(const char* pszText);
    // Breaks text into lines of at most fWidth (scaled advances). "#BR#" starts a
    // new paragraph; a colour code in force starts each following line again.
    // Lines are appended. Nothing happens when fWidth is below the font size.
    void SplitText(const char* pszText, float fWidth, std::vector<std::string>& lines, float fScale);

private:
    TypeFont(const TypeFont&) = delete;
    TypeFont& operator=(const TypeFont&) = delete;

    friend tagTTFontGlyph* GetFontGlyph();
    friend void ResetFontGlyphPool();
    friend void DestroyFontGlyphPool();

    void LoadFontFile(const char* pszFile);
    // Copies the source glyph into the next cell, emptying the cache first when
    // all pages are full. False when no page can be made.
    bool CacheCharacter(const tagTTFontGlyph* pSource, tagTTFontGlyph* pGlyph);
    // Draws the pending quads, returns every cached record and clears the pages.
    void FlushGlyphCache();
    // Draws and empties the pending quad lists.
    void DrawPendingQuads();
    // The glyph's advance, or the fallback of a character without one.
    float CharAdvance(unsigned int code);
    // UTF-8 into at most MAX_TEXT_CHARS units; -1 when it does not convert.
    static int ToUcs2(const char* pszText, unsigned short* pBuf);
    static int ToUcs2(const char* pszText, int nBytes, unsigned short* pBuf);
    float WidthOfUtf8(const char* pszText, int nBytes);
    // Basic layout of code units (UTF-16 or wide); optional outline quads per glyph.
    template <class CharT>
    int LayoutCodes(float x, float y, const CharT* pText, int nCount, uint32_t c0, uint32_t c1, uint32_t c2,
                    uint32_t c3, float fScaleX, float fScaleY, bool bRoundAdvance, uint32_t dwOutline,
                    float fOffset);
    template <class CharT>
    int LayoutClipped(float x, float y, const CharT* pText, int nCount, const RECTF& clip, uint32_t dwColor);
    // One glyph quad in its page's list; the cuts trim the bitmap's left and right.
    void PutGlyphQuad(const tagTTFontGlyph* pGlyph, float x, float y, float w, float h, float fCutL, float fCutR,
                      uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3);
    // The whole text four times in the outline colour (when not 0), then in the colour.
    int RenderOutlined(float x, float y, const char* pszText, int nBytes, uint32_t dwColor, uint32_t dwOutline,
                       float fOffset, float fScaleX, float fScaleY);

    unsigned char* m_pFontData;
    std::unique_ptr<tagTTFontGlyph*[]> m_pGlyphSource;
    std::unique_ptr<tagTTFontGlyph*[]> m_pGlyphCache;
    float m_fKerningWidth;
    float m_fKerningHeight;
    int m_nFontSize;
    tagOGL_FontTexture* m_pPage[MAX_PAGE];
    unsigned int m_nPageGlyphCount;
    unsigned int m_nCurPage;
    tagFontCharInfo m_charInfo[MAX_PAGE];

    // Rows of the glyph sheet (its size / 1,024).
    unsigned int m_nFontDataRows;
    // Live fonts, for emptying every cache when the record pool runs out.
    TypeFont* m_pPrevFont;
    TypeFont* m_pNextFont;
};

}  // namespace ui
}  // namespace vx
