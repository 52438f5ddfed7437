/*
 * Draws and measures text from glyph bitmaps copied on demand from a font's sheet into cache
 * pages, each with a texture. Loading fills a table of source glyphs by character code;
 * GetGlyphByCharacter copies one into a page cell when first needed, and layout queues quads in
 * that page's list. BeginRenderText empties the lists, the RenderText calls fill them, and
 * EndRenderText uploads changed pages and draws. All fonts take glyph records from one pool, so a
 * lookup, even for measuring, can empty every font's cache after drawing what is queued.
 */
#include "vxUI/vxFont.h"

#include <GLES2/gl2.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <new>

#include "cocoa/CCGeometry.h"
#include "platform/CCFileUtils.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"
#include "vxConsole.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxResource/vxResource.h"
#include "vxUI/vxDrawProbe.h"

namespace vx {
namespace ui {

// ---- Glyph record pool ----

tagTTFontGlyph* g_FontGlyphCaches = nullptr;
// Records handed out at present, to source tables and caches together. It also fixes the top of
// the free stack, so it may change only together with a push or a pop.
unsigned int g_curUsedFont = 0;

namespace {

// Slots in each glyph table, one per 16-bit code. Characters from 0x10000 up have no slot and are
// treated as having no glyph.
const unsigned int kCodeCount = 0x10000;
// The character and kind of the glyph quad being laid out, for the draw probe.
unsigned int s_nProbeCode = 0;
bool s_bProbeOutline = false;
// Set while a whole text is laid out again as its outline (an outline pass):
// its glyphs are outline glyphs to the probe.
bool s_bOutlinePass = false;
// One byte per pixel, since the pages hold opacity only.
const int kPagePixels = TypeFont::PAGE_SIZE * TypeFont::PAGE_SIZE;

// Free record indices; the top of the stack is at MAX_FONT_GLYPH - g_curUsedFont - 1.
uint16_t s_freeGlyph[MAX_FONT_GLYPH];
// Every live font, for emptying all glyph caches when the pool runs dry.
TypeFont* s_pFontList = nullptr;

void ReleaseFontGlyph(tagTTFontGlyph* pGlyph)
{
    // The record's index is its distance from the pool's start, so the pointer must come from
    // GetFontGlyph and may be given back once. Example: with 3 records in use the index goes to
    // slot MAX_FONT_GLYPH - 3, and with the count then at 2 the next GetFontGlyph reads that same
    // slot.
    const size_t nIndex = static_cast<size_t>(pGlyph - g_FontGlyphCaches);
    pGlyph->page = FONT_GLYPH_NOT_CACHED;
    s_freeGlyph[MAX_FONT_GLYPH - g_curUsedFont] = static_cast<uint16_t>(nIndex);
    --g_curUsedFont;
}

int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

int ReadInt(const tinyxml2::XMLElement* pElement, const char* pszName)
{
    return vx::math::str2int32(pElement->Attribute(pszName));
}

int HexValue(unsigned int c)
{
    if (c >= '0' && c <= '9') {
        return static_cast<int>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<int>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<int>(c - 'A' + 10);
    }
    return 0;
}

// RRGGBB of up to six characters; a missing or non-hexadecimal character counts 0.
template <class CharT>
uint32_t ParseColorCode(const CharT* p, int nAvailable)
{
    uint32_t rgb = 0;
    for (int k = 0; k < 6; ++k) {
        // Missing digits count as zeros at the end, so "F8" gives F80000.
        const unsigned int c = k < nAvailable ? static_cast<unsigned int>(p[k]) : 0u;
        rgb = (rgb << 4) | static_cast<uint32_t>(HexValue(c));
    }
    return rgb;
}

// Shortens n so that p[0, n) does not end inside a UTF-8 sequence continued at p[n].
size_t Utf8Boundary(const char* p, size_t n)
{
    // Bytes of the form 10xxxxxx continue a character. If a three-byte character starts at byte 4
    // and n is 5, p[5] is such a byte and n goes back to 4, leaving the character out whole. p[n]
    // is read, so n must lie within the text.
    while (n > 0 && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) {
        --n;
    }
    return n;
}

}  // namespace

tagTTFontGlyph* GetFontGlyph()
{
    // The pool is made at first need. The free stack is filled backwards, so record 0 is handed
    // out first.
    if (!g_FontGlyphCaches) {
        g_FontGlyphCaches = new (std::nothrow) tagTTFontGlyph[MAX_FONT_GLYPH];
        if (!g_FontGlyphCaches) {
            return nullptr;
        }
        for (unsigned int i = 0; i < MAX_FONT_GLYPH; ++i) {
            std::memset(&g_FontGlyphCaches[i], 0, sizeof(tagTTFontGlyph));
            g_FontGlyphCaches[i].page = FONT_GLYPH_NOT_CACHED;
            s_freeGlyph[i] = static_cast<uint16_t>(MAX_FONT_GLYPH - 1 - i);
        }
        g_curUsedFont = 0;
    }
    // Emptying the caches gives back cached records only; source glyphs stay held. If those alone
    // fill the pool the answer is null. After such a flush any cached glyph pointer from earlier
    // is stale, so callers use a glyph before looking up the next.
    if (g_curUsedFont >= MAX_FONT_GLYPH) {
        vx::console::OutputEx(14, "Font glyph records used up: glyph caches emptied\n");
        for (TypeFont* pFont = s_pFontList; pFont; pFont = pFont->m_pNextFont) {
            pFont->FlushGlyphCache();
        }
        if (g_curUsedFont >= MAX_FONT_GLYPH) {
            return nullptr;
        }
    }
    tagTTFontGlyph* pGlyph = &g_FontGlyphCaches[s_freeGlyph[MAX_FONT_GLYPH - g_curUsedFont - 1]];
    ++g_curUsedFont;
    // Only the page mark is reset; the other fields may be left from an earlier use, and the
    // caller has to fill them.
    pGlyph->page = FONT_GLYPH_NOT_CACHED;
    return pGlyph;
}

void ResetFontGlyphPool()
{
    // Source glyphs stay loaded, so the fonts fill their caches again as text is drawn.
    for (TypeFont* pFont = s_pFontList; pFont; pFont = pFont->m_pNextFont) {
        pFont->FlushGlyphCache();
    }
}

void DestroyFontGlyphPool()
{
    ResetFontGlyphPool();
    // Loaded fonts still point at their source records, and freeing the array would leave those
    // pointers dangling. Fonts therefore have to be destroyed first; once the pool is gone, the
    // next GetFontGlyph makes a new one.
    if (g_curUsedFont != 0) {
        vx::console::OutputEx(12, "Font glyph pool kept: %u records still held by fonts\n", g_curUsedFont);
        return;
    }
    delete[] g_FontGlyphCaches;
    g_FontGlyphCaches = nullptr;
    g_curUsedFont = 0;
}

// ---- Pages and quad lists ----

TypeFont::tagOGL_FontTexture::tagOGL_FontTexture() : pTexture(nullptr), pPixels(nullptr), bDirty(false) {}

TypeFont::tagOGL_FontTexture::~tagOGL_FontTexture()
{
    DestroyFontTexture();
}

bool TypeFont::tagOGL_FontTexture::CreateFontTexture()
{
    DestroyFontTexture();
    // The pixels start at zero, fully transparent, and stay in memory after the texture is made,
    // because later glyphs are written into them and the page is uploaded again.
    pPixels = new (std::nothrow) unsigned char[kPagePixels]();
    if (!pPixels) {
        return false;
    }
    pTexture = new cc::CCTexture2D();
    if (!pTexture->initWithData(pPixels, cc::kCCTexture2DPixelFormat_A8, PAGE_SIZE, PAGE_SIZE,
                                cc::CCSize(static_cast<float>(PAGE_SIZE), static_cast<float>(PAGE_SIZE))) ||
        pTexture->getName() == 0) {
        // Takes down whichever half exists, so a page has both pixels and texture or neither.
        DestroyFontTexture();
        return false;
    }
    bDirty = false;
    return true;
}

void TypeFont::tagOGL_FontTexture::UpdateTexture()
{
    if (!pTexture || !pPixels) {
        return;
    }
    cc::ccGLBindTexture2D(pTexture->getName());
    // Rows are one byte per pixel without padding; alignment 1 tells GL not to expect rows padded
    // to its default of four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Sends the whole page. The dirty mark is not cleared here; DrawPendingQuads does that after
    // the call.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, PAGE_SIZE, PAGE_SIZE, GL_ALPHA, GL_UNSIGNED_BYTE, pPixels);
}

void TypeFont::tagOGL_FontTexture::DestroyFontTexture()
{
    if (pTexture) {
        pTexture->release();
        pTexture = nullptr;
    }
    delete[] pPixels;
    pPixels = nullptr;
    bDirty = false;
}

TypeFont::tagFontCharInfo::tagFontCharInfo() : count(0), capacity(2), quads(nullptr) {}

TypeFont::tagFontCharInfo::~tagFontCharInfo()
{
    Free();
}

vx::graphics::tagRenderQuad* TypeFont::tagFontCharInfo::GetCurQuad()
{
    // The list is allocated when its first quad is needed, so pages that go unused cost nothing.
    if (!quads) {
        quads = new (std::nothrow) vx::graphics::tagRenderQuad[capacity];
        if (!quads) {
            return nullptr;
        }
    }
    if (count >= capacity) {
        if (capacity > 0x7FFFFFFF - 100) {
            return nullptr;
        }
        // Grows from 2 to 102, then 202 and so on. If there is no memory, the old list stays
        // intact and only the new quad is lost. Growing moves the quads, so a returned pointer
        // must be filled before the next call.
        vx::graphics::tagRenderQuad* pGrown = new (std::nothrow) vx::graphics::tagRenderQuad[capacity + 100];
        if (!pGrown) {
            return nullptr;
        }
        std::memcpy(pGrown, quads, sizeof(vx::graphics::tagRenderQuad) * static_cast<size_t>(count));
        delete[] quads;
        quads = pGrown;
        capacity += 100;
    }
    return &quads[count++];
}

void TypeFont::tagFontCharInfo::Free()
{
    // Back to the state after construction, so the list can be used again when the font is
    // reloaded.
    delete[] quads;
    quads = nullptr;
    count = 0;
    capacity = 2;
}

// ---- Loading ----

TypeFont::TypeFont()
    : m_pFontData(nullptr),
      m_pGlyphSource(new tagTTFontGlyph*[kCodeCount]()),
      m_pGlyphCache(new tagTTFontGlyph*[kCodeCount]()),
      m_fKerningWidth(0.0f),
      m_fKerningHeight(0.0f),
      m_nFontSize(0),
      m_pPage(),
      m_nPageGlyphCount(0),
      m_nCurPage(0),
      m_nFontDataRows(0),
      m_pPrevFont(nullptr),
      m_pNextFont(s_pFontList)
{
    // New fonts go to the front of the list; m_pNextFont already points at the old front.
    // Membership in this list is how a flush of all caches reaches the font.
    if (s_pFontList) {
        s_pFontList->m_pPrevFont = this;
    }
    s_pFontList = this;
}

TypeFont::~TypeFont()
{
    // Destroy comes first to give the font's records back to the pool; then the font leaves the
    // list, so that no later flush visits it.
    Destroy();
    if (m_pPrevFont) {
        m_pPrevFont->m_pNextFont = m_pNextFont;
    } else {
        s_pFontList = m_pNextFont;
    }
    if (m_pNextFont) {
        m_pNextFont->m_pPrevFont = m_pPrevFont;
    }
}

bool TypeFont::CreateFont(const char* pszFile)
{
    // Starting from an emptied font lets a loaded one be loaded again from another file.
    Destroy();
    m_pPage[0] = new tagOGL_FontTexture();
    if (!m_pPage[0]->CreateFontTexture()) {
        delete m_pPage[0];
        m_pPage[0] = nullptr;
        return false;
    }
    // The result tells only whether the first page could be made. When the file cannot be read,
    // the console gets a message and the font has no source glyphs.
    LoadFontFile(pszFile);
    return true;
}

void TypeFont::LoadFontFile(const char* pszFile)
{
    tinyxml2::XMLDocument doc;
    if (!pszFile || !vx::resource::OpenXMLDocument(pszFile, &doc) || !doc.RootElement()) {
        vx::console::OutputEx(12, "TypeFont: cannot read font file %s\n", pszFile ? pszFile : "(null)");
        return;
    }
    const tinyxml2::XMLElement* pRoot = doc.RootElement();

    const int nSize = ReadInt(pRoot, "fontSize");
    // A cache cell is the font size plus 2 and has to fit into a page. The limit also keeps
    // CacheCharacter from computing zero cells per row and dividing by it.
    if (nSize < 1 || nSize > PAGE_SIZE - 2) {
        vx::console::OutputEx(12, "TypeFont: font size %d of %s is outside 1-%d\n", nSize, pszFile, PAGE_SIZE - 2);
        return;
    }
    m_nFontSize = nSize;

    const char* pszData = pRoot->Attribute("fontdata");
    if (pszData) {
        unsigned long nBytes = 0;
        unsigned char* pData = vx::resource::OpenFile(pszData, &nBytes);
        // Bytes after the last full row are ignored.
        const unsigned long nRows = nBytes / SHEET_WIDTH;
        if (pData && nRows > 0) {
            // y positions are 16-bit: rows beyond 65,536 cannot be addressed.
            m_nFontDataRows = static_cast<unsigned int>(nRows > 0x10000 ? 0x10000 : nRows);
            // This buffer is the file utilities' shared one, so the font copies the rows it needs.
            // Any other buffer is taken over as it is, and pData is cleared so that CloseFile
            // below does not get what the font now owns and Destroy deletes.
            if (pData == cc::GetUnCompressBytesCache()) {
                const size_t nKeep = static_cast<size_t>(m_nFontDataRows) * SHEET_WIDTH;
                m_pFontData = new (std::nothrow) unsigned char[nKeep];
                if (m_pFontData) {
                    std::memcpy(m_pFontData, pData, nKeep);
                } else {
                    m_nFontDataRows = 0;
                }
            } else {
                m_pFontData = pData;
                pData = nullptr;
            }
        } else {
            vx::console::OutputEx(12, "TypeFont: glyph sheet %s is missing or shorter than one row\n", pszData);
        }
        vx::resource::CloseFile(pData);
    }

    const int nCell = m_nFontSize + 2;
    for (const tinyxml2::XMLElement* pElem = pRoot->FirstChildElement(); pElem; pElem = pElem->NextSiblingElement()) {
        const int nCode = ReadInt(pElem, "ucs2code");
        if (nCode < 0 || nCode > 0xFFFF) {
            continue;
        }
        // A second entry for the same code writes over the first one's record instead of taking
        // another.
        tagTTFontGlyph* pGlyph = m_pGlyphSource[nCode];
        if (!pGlyph) {
            pGlyph = GetFontGlyph();
            if (!pGlyph) {
                vx::console::OutputEx(12, "TypeFont: no glyph records left for %s\n", pszFile);
                // Glyphs read so far stay usable; the rest of the file is given up.
                break;
            }
            m_pGlyphSource[nCode] = pGlyph;
        }
        int x = ReadInt(pElem, "x");
        int y = ReadInt(pElem, "y");
        int w = 0;
        int h = 0;
        // The bitmap must lie in the sheet and fit one cache cell.
        if (x >= 0 && y >= 0 && x < SHEET_WIDTH && static_cast<unsigned int>(y) < m_nFontDataRows) {
            // With font size 24 a cell is 26, so a width of 30 is cut to 26, or to less near the
            // sheet's right edge. CacheCharacter copies without checks of its own and relies on
            // these limits.
            w = Clamp(ReadInt(pElem, "w"), 0, std::min(SHEET_WIDTH - x, nCell));
            h = Clamp(ReadInt(pElem, "h"), 0, std::min(static_cast<int>(m_nFontDataRows) - y, nCell));
        } else {
            // A glyph outside the sheet keeps a size of 0: it draws nothing but still moves the
            // pen by its advance.
            x = 0;
            y = 0;
        }
        pGlyph->left = static_cast<float>(ReadInt(pElem, "left"));
        pGlyph->top = static_cast<float>(ReadInt(pElem, "top"));
        pGlyph->width = static_cast<float>(w);
        pGlyph->height = static_cast<float>(h);
        // The record holds the advance in one byte, hence the limit of 255.
        pGlyph->advance = static_cast<uint8_t>(Clamp(ReadInt(pElem, "advancew"), 0, 255));
        // In a source glyph x and y are the place in the sheet; in a cached glyph they are the
        // place in its page.
        pGlyph->x = static_cast<uint16_t>(x);
        pGlyph->y = static_cast<uint16_t>(y);
        pGlyph->page = FONT_GLYPH_NOT_CACHED;
    }
}

void TypeFont::Destroy()
{
    for (int i = 0; i < MAX_PAGE; ++i) {
        delete m_pPage[i];
        m_pPage[i] = nullptr;
        // Quads still queued are dropped, not drawn.
        m_charInfo[i].Free();
    }
    if (m_pFontData) {
        delete[] m_pFontData;
        m_pFontData = nullptr;
    }
    m_nFontDataRows = 0;
    // Both tables hold records of the shared pool, so every one has to go back, or the pool would
    // stay short for all fonts. The font size and the kerning are left as they were.
    for (unsigned int code = 0; code < kCodeCount; ++code) {
        if (m_pGlyphCache[code]) {
            ReleaseFontGlyph(m_pGlyphCache[code]);
            m_pGlyphCache[code] = nullptr;
        }
        if (m_pGlyphSource[code]) {
            ReleaseFontGlyph(m_pGlyphSource[code]);
            m_pGlyphSource[code] = nullptr;
        }
    }
    m_nPageGlyphCount = 0;
    m_nCurPage = 0;
}

void TypeFont::SetKerningWidth(float fWidth)
{
    m_fKerningWidth = fWidth;
}

void TypeFont::SetKerningHeight(float fHeight)
{
    m_fKerningHeight = fHeight;
}

float TypeFont::GetKerningWidth()
{
    return m_fKerningWidth;
}

float TypeFont::GetKerningHeight()
{
    return m_fKerningHeight;
}

int TypeFont::GetFontSize()
{
    return m_nFontSize;
}

// ---- Glyph cache ----

tagTTFontGlyph* TypeFont::GetGlyphByCharacter(wchar_t code)
{
    // The type wchar_t is signed on some platforms, so a negative value has to be kept from
    // indexing before the table.
    if (code < 0 || static_cast<unsigned long>(code) >= kCodeCount) {
        return nullptr;
    }
    // This pointer stays good through a flush, which releases cached records but no source ones.
    const tagTTFontGlyph* pSource = m_pGlyphSource[code];
    if (!pSource) {
        return nullptr;
    }
    tagTTFontGlyph* pGlyph = m_pGlyphCache[code];
    if (pGlyph) {
        if (pGlyph->page != FONT_GLYPH_NOT_CACHED) {
            return pGlyph;
        }
        // Taken out of the table for the refill: a flush releases every record it finds there, and
        // this one would then be in use and free at once.
        m_pGlyphCache[code] = nullptr;
    } else {
        // May empty every font's cache, this one's included.
        pGlyph = GetFontGlyph();
        if (!pGlyph) {
            return nullptr;
        }
    }
    // The record is held here, outside the table, while a refill may run.
    if (!CacheCharacter(pSource, pGlyph)) {
        // The table slot is already empty here, so giving the record back leaves nothing pointing
        // at it, and the next lookup tries again.
        ReleaseFontGlyph(pGlyph);
        return nullptr;
    }
    m_pGlyphCache[code] = pGlyph;
    return pGlyph;
}

bool TypeFont::IsExistCharacter(unsigned short code)
{
    // Asks the source table only, so the check neither caches the glyph nor causes a flush.
    return m_pGlyphSource[code] != nullptr;
}

bool TypeFont::CacheCharacter(const tagTTFontGlyph* pSource, tagTTFontGlyph* pGlyph)
{
    const unsigned int nCell = static_cast<unsigned int>(m_nFontSize + 2);
    const unsigned int nPerRow = PAGE_SIZE / nCell;
    if (!m_pPage[m_nCurPage]) {
        m_pPage[m_nCurPage] = new tagOGL_FontTexture();
        if (!m_pPage[m_nCurPage]->CreateFontTexture()) {
            delete m_pPage[m_nCurPage];
            m_pPage[m_nCurPage] = nullptr;
            return false;
        }
    }
    // Cells are filled row by row. Were a page 256 wide, font size 24 would give cells of 26 and 9
    // per row, and slot 10, counted from 0, would land in column 1 of row 1, at (26, 26).
    unsigned int x = nCell * (m_nPageGlyphCount % nPerRow);
    unsigned int y = nCell * (m_nPageGlyphCount / nPerRow);
    // In that example the page is full at slot 81: row 9 starts at 234, and 234 + 26 is beyond
    // 256.
    if (x + nCell > static_cast<unsigned int>(PAGE_SIZE) || y + nCell > static_cast<unsigned int>(PAGE_SIZE)) {
        if (m_nCurPage + 1 >= static_cast<unsigned int>(MAX_PAGE)) {
            vx::console::OutputEx(14, "TypeFont: glyph pages full, glyph cache emptied\n");
            // With the last page full everything starts over on page 0. The flush draws queued
            // quads first and resets the page and glyph counters.
            FlushGlyphCache();
        } else {
            ++m_nCurPage;
            m_nPageGlyphCount = 0;
        }
        if (!m_pPage[m_nCurPage]) {
            m_pPage[m_nCurPage] = new tagOGL_FontTexture();
            if (!m_pPage[m_nCurPage]->CreateFontTexture()) {
                delete m_pPage[m_nCurPage];
                m_pPage[m_nCurPage] = nullptr;
                // The current page number has already moved on, so the next call meets the missing
                // page at the top and tries to make it again.
                return false;
            }
        }
        x = 0;
        y = 0;
    }

    // The record is filled only once a page is certain, so a failed call leaves it unchanged for
    // the caller to give back.
    tagOGL_FontTexture* pPage = m_pPage[m_nCurPage];
    pGlyph->left = pSource->left;
    pGlyph->top = pSource->top;
    pGlyph->width = pSource->width;
    pGlyph->height = pSource->height;
    pGlyph->advance = pSource->advance;
    pGlyph->x = static_cast<uint16_t>(x);
    pGlyph->y = static_cast<uint16_t>(y);
    pGlyph->page = static_cast<uint8_t>(m_nCurPage);
    ++m_nPageGlyphCount;

    // Sizes were clamped to the sheet and to one cell when the font was loaded.
    const int w = static_cast<int>(pSource->width);
    const int h = static_cast<int>(pSource->height);
    // Without a sheet the cell stays transparent, yet the glyph still counts as cached with its
    // size and advance.
    if (m_pFontData) {
        for (int i = 0; i < h; ++i) {
            const unsigned char* pSrc = m_pFontData + (static_cast<size_t>(pSource->y) + i) * SHEET_WIDTH + pSource->x;
            // Copied row by row, as a row of the sheet and a row of the page have different
            // lengths.
            std::memcpy(pPage->pPixels + (y + i) * PAGE_SIZE + x, pSrc, static_cast<size_t>(w));
        }
    }
    // The upload waits until the page is drawn, so many new glyphs share one.
    pPage->bDirty = true;
    return true;
}

void TypeFont::FlushGlyphCache()
{
    // Has to come first: the queued quads refer to cells whose pixels are erased below, and drawn
    // later they would show blanks or other glyphs.
    DrawPendingQuads();
    for (unsigned int code = 0; code < kCodeCount; ++code) {
        if (m_pGlyphCache[code]) {
            ReleaseFontGlyph(m_pGlyphCache[code]);
            m_pGlyphCache[code] = nullptr;
        }
    }
    for (int i = 0; i < MAX_PAGE; ++i) {
        if (m_pPage[i] && m_pPage[i]->pPixels) {
            // Cells are reused by glyphs that may be smaller than the old ones, so leftovers of
            // the old pixels have to go.
            std::memset(m_pPage[i]->pPixels, 0, kPagePixels);
            m_pPage[i]->bDirty = true;
        }
    }
    m_nCurPage = 0;
    m_nPageGlyphCount = 0;
}

// ---- Batches ----

void TypeFont::BeginRenderText()
{
    for (int i = 0; i < MAX_PAGE; ++i) {
        // Only the counts are reset. Quads left from before are discarded and the memory is kept
        // for the next text.
        m_charInfo[i].count = 0;
    }
}

void TypeFont::EndRenderText()
{
    DrawPendingQuads();
}

void TypeFont::DrawPendingQuads()
{
    for (int i = 0; i < MAX_PAGE; ++i) {
        tagFontCharInfo& info = m_charInfo[i];
        tagOGL_FontTexture* pPage = m_pPage[i];
        // Each page takes one texture bind and one drawing call. Quads therefore keep their layout
        // order within a page, but not between glyphs of different pages.
        if (pPage && pPage->pTexture && info.count > 0) {
            // The upload must precede the drawing, or glyphs cached since the last one would be
            // missing from the texture.
            if (pPage->bDirty) {
                pPage->UpdateTexture();
                pPage->bDirty = false;
            }
            cc::ccGLBindTexture2D(pPage->pTexture->getName());
            vx::graphics::RenderQuadArray(vx::graphics::MST_POSITION_TEXTURE_A8_COLOR, info.quads,
                                          static_cast<unsigned int>(info.count));
        }
        // Reset even when nothing could be drawn, so a list cannot carry over into the next text.
        info.count = 0;
    }
}

// ---- Layout ----

int TypeFont::ToUcs2(const char* pszText, int nBytes, unsigned short* pBuf)
{
    if (!pszText || nBytes <= 0) {
        // Null answers -1 and an empty text 0; callers treat both as nothing to do.
        return pszText ? 0 : -1;
    }
    int nIn = nBytes;
    int nOut = MAX_TEXT_CHARS;
    if (!vx::language::utf8_to_ucs2(pszText, &nIn, pBuf, &nOut)) {
        return -1;
    }
    return nOut;
}

int TypeFont::ToUcs2(const char* pszText, unsigned short* pBuf)
{
    if (!pszText) {
        return -1;
    }
    const size_t n = std::strlen(pszText);
    return ToUcs2(pszText, n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(n), pBuf);
}

float TypeFont::CharAdvance(unsigned int code)
{
    // Looks the glyph up through the cache, so measuring a text also prepares it for drawing.
    // Kerning is not part of the answer; the layout methods add it to each step themselves.
    const tagTTFontGlyph* pGlyph = code < kCodeCount ? GetGlyphByCharacter(static_cast<wchar_t>(code)) : nullptr;
    if (pGlyph) {
        return pGlyph->advance;
    }
    return code < 0x2000 ? m_nFontSize * 0.5f : static_cast<float>(m_nFontSize);
}

void TypeFont::PutGlyphQuad(const tagTTFontGlyph* pGlyph, float x, float y, float w, float h, float fCutL,
                            float fCutR, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3)
{
    // The probe sees the quad before it is queued, and its refusal keeps the quad out of the list.
    // The pen is moved by the caller, so the following glyphs keep their places.
    if (g_pDrawProbe && !g_pDrawProbe->Glyph(s_nProbeCode, x, y, w, h, c0, s_bProbeOutline)) {
        return;
    }
    vx::graphics::tagRenderQuad* pQuad = m_charInfo[pGlyph->page].GetCurQuad();
    if (!pQuad) {
        return;
    }
    const float fInv = 1.0f / PAGE_SIZE;
    // The cuts narrow the texture part from both sides, while w is expected to be narrowed
    // already. Example: a glyph at page x 52, 20 wide, with 5 cut on the left reads from 57 to 72,
    // divided by the page size.
    vx::graphics::GenerateQuad(pQuad, x, y, w, h, c0, c1, c2, c3, (pGlyph->x + fCutL) * fInv,
                               (pGlyph->x + pGlyph->width - fCutR) * fInv, pGlyph->y * fInv,
                               (pGlyph->y + pGlyph->height) * fInv);
}

// Walks a pen through the text and queues a quad for each glyph that has a bitmap. A character
// without a glyph moves the pen by the fallback advance and draws nothing. The answer counts every
// character passed, line breaks and missing glyphs included.
template <class CharT>
int TypeFont::LayoutCodes(float x, float y, const CharT* pText, int nCount, uint32_t c0, uint32_t c1, uint32_t c2,
                          uint32_t c3, float fScaleX, float fScaleY, bool bRoundAdvance, uint32_t dwOutline,
                          float fOffset)
{
    float fPenX = x;
    float fPenY = y;
    int n = 0;
    for (int i = 0; i < nCount; ++i, ++n) {
        const unsigned int code = static_cast<unsigned int>(pText[i]);
        if (code == 10 || code == 13) {
            fPenX = x;
            // The y axis points up, so the next line lies at a lower y: font size 24 at scale 1
            // with a kerning height of 2 moves it by 26.
            fPenY -= m_fKerningHeight + fScaleY * m_nFontSize;
            continue;
        }
        const tagTTFontGlyph* pGlyph = code < kCodeCount ? GetGlyphByCharacter(static_cast<wchar_t>(code)) : nullptr;
        float fAdvance;
        if (pGlyph) {
            const float qx = fPenX + fScaleX * pGlyph->left;
            // The quad's lower edge: the top bearing less the bitmap's height, above the pen line.
            const float qy = fPenY + fScaleY * (pGlyph->top - pGlyph->height + 2.0f);
            const float qw = fScaleX * pGlyph->width;
            const float qh = fScaleY * pGlyph->height;
            // Glyphs with an empty bitmap, such as a space may have, queue nothing and only move
            // the pen.
            if (qw > 0.0f && qh > 0.0f) {
                if (g_pDrawProbe) {
                    s_nProbeCode = code;
                    s_bProbeOutline = true;
                }
                if (dwOutline != 0) {
                    // Four copies, shifted left, down, right and up, are queued before the glyph
                    // itself. All five are in the same page list, so the glyph is drawn over its
                    // outline.
                    PutGlyphQuad(pGlyph, qx - fOffset, qy, qw, qh, 0, 0, dwOutline, dwOutline, dwOutline, dwOutline);
                    PutGlyphQuad(pGlyph, qx, qy - fOffset, qw, qh, 0, 0, dwOutline, dwOutline, dwOutline, dwOutline);
                    PutGlyphQuad(pGlyph, qx + fOffset, qy, qw, qh, 0, 0, dwOutline, dwOutline, dwOutline, dwOutline);
                    PutGlyphQuad(pGlyph, qx, qy + fOffset, qw, qh, 0, 0, dwOutline, dwOutline, dwOutline, dwOutline);
                }
                // The main quad is normally no outline, except when RenderOutlined lays out the
                // whole text once more as one.
                s_bProbeOutline = s_bOutlinePass;
                PutGlyphQuad(pGlyph, qx, qy, qw, qh, 0, 0, c0, c1, c2, c3);
            }
            fAdvance = pGlyph->advance;
        } else {
            fAdvance = code < 0x2000 ? m_nFontSize * 0.5f : static_cast<float>(m_nFontSize);
        }
        float fStep = fAdvance + m_fKerningWidth;
        if (bRoundAdvance) {
            // Rounds the step before scaling: an advance of 11 with kerning 0.5 gives 11.5 and
            // moves the pen by 12 at scale 1.
            fStep = std::ceil(fStep);
        }
        fPenX += fScaleX * fStep;
    }
    return n;
}

// Draws the part of a line between clip.left and clip.right, which are distances from the start of
// the text. o runs along the text and fPen along the screen. Example: glyphs 10 wide and a clip of
// 15 to 35: the first is skipped, the second loses its left 5, the third is whole, the fourth
// loses its right 5, and the fifth ends the loop with an answer of 4.
template <class CharT>
int TypeFont::LayoutClipped(float x, float y, const CharT* pText, int nCount, const RECTF& clip, uint32_t dwColor)
{
    float fPen = x;
    float fPenY = y;
    float o = 0.0f;
    int n = 0;
    for (int i = 0; i < nCount; ++i, ++n) {
        const unsigned int code = static_cast<unsigned int>(pText[i]);
        if (code == 10 || code == 13) {
            fPen = x;
            fPenY -= m_fKerningHeight + m_nFontSize;
            continue;
        }
        const tagTTFontGlyph* pGlyph = code < kCodeCount ? GetGlyphByCharacter(static_cast<wchar_t>(code)) : nullptr;
        if (!pGlyph) {
            const float fStep =
                (code < 0x2000 ? m_nFontSize * 0.5f : static_cast<float>(m_nFontSize)) + m_fKerningWidth;
            fPen += fStep;
            o += fStep;
            continue;
        }
        // The glyph would start beyond the right edge, so the rest of the line is not laid out.
        if (clip.right < o + pGlyph->left) {
            break;
        }
        const float fCutL = clip.left - o > 0.0f ? clip.left - o : 0.0f;
        const float e = o + pGlyph->advance + m_fKerningWidth;
        // Moved on before the test below, so a skipped glyph still counts towards the text
        // position. The pen stays, which makes the first visible part start at x.
        o = e;
        if (e <= clip.left) {
            continue;
        }
        const float fCutR = clip.right < e ? e - clip.right : 0.0f;
        // A cut wider than the bitmap leaves nothing of it to draw.
        const float fVisible = pGlyph->width - fCutL - fCutR;
        if (fVisible > 0.0f && pGlyph->height > 0.0f) {
            if (g_pDrawProbe) {
                s_nProbeCode = code;
                s_bProbeOutline = false;
            }
            PutGlyphQuad(pGlyph, fPen + pGlyph->left, fPenY + pGlyph->top - pGlyph->height + 2.0f, fVisible,
                         pGlyph->height, fCutL, fCutR, dwColor, dwColor, dwColor, dwColor);
        }
        // The pen moves by the visible part of the step only, so the next glyph joins the cut one
        // without a gap.
        fPen += pGlyph->advance + m_fKerningWidth - (fCutL + fCutR);
    }
    return n;
}

int TypeFont::RenderText(float x, float y, const char* pszText, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3,
                         float fScale)
{
    return RenderText(x, y, pszText, c0, c1, c2, c3, fScale, fScale);
}

int TypeFont::RenderText(float x, float y, const char* pszText, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3,
                         float fScaleX, float fScaleY)
{
    // The UTF-8 forms convert into a local buffer and then lay out 16-bit units. They answer the
    // number of units laid out, or 0 for a text that is null, empty or cannot be converted.
    unsigned short buf[MAX_TEXT_CHARS];
    const int n = ToUcs2(pszText, buf);
    if (n <= 0) {
        return 0;
    }
    return LayoutCodes(x, y, buf, n, c0, c1, c2, c3, fScaleX, fScaleY, false, 0, 0.0f);
}

int TypeFont::RenderText(float x, float y, const char* pszText, uint32_t dwColor, float fScale)
{
    return RenderText(x, y, pszText, dwColor, dwColor, dwColor, dwColor, fScale, fScale);
}

int TypeFont::RenderText(float x, float y, const char* pszText, uint32_t dwColor, float fScaleX, float fScaleY)
{
    return RenderText(x, y, pszText, dwColor, dwColor, dwColor, dwColor, fScaleX, fScaleY);
}

int TypeFont::RenderText(float x, float y, const wchar_t* pszText, uint32_t c0, uint32_t c1, uint32_t c2,
                         uint32_t c3, float fScale)
{
    if (!pszText) {
        return 0;
    }
    const size_t n = std::wcslen(pszText);
    // Wide text is laid out without conversion and with each step rounded up, unlike the UTF-8
    // forms, so the same text can come out wider here.
    return LayoutCodes(x, y, pszText, n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(n), c0, c1, c2, c3, fScale,
                       fScale, true, 0, 0.0f);
}

int TypeFont::RenderText(float x, float y, const wchar_t* pszText, uint32_t dwColor, float fScale)
{
    return RenderText(x, y, pszText, dwColor, dwColor, dwColor, dwColor, fScale);
}

int TypeFont::RenderOutlined(float x, float y, const char* pszText, int nBytes, uint32_t dwColor,
                             uint32_t dwOutline, float fOffset, float fScaleX, float fScaleY)
{
    unsigned short buf[MAX_TEXT_CHARS];
    const int n = ToUcs2(pszText, nBytes, buf);
    if (n <= 0) {
        return 0;
    }
    if (dwOutline != 0) {
        const float dx[4] = {-fOffset, 0.0f, fOffset, 0.0f};
        const float dy[4] = {0.0f, -fOffset, 0.0f, fOffset};
        // The outline is laid out as four passes of the whole text, so within a page no letter's
        // outline covers its neighbour. At (100, 50) with offset 1 the passes start at (99, 50),
        // (100, 49), (101, 50) and (100, 51). The flag marks their glyphs as outline for the probe
        // and has to be off again before the main pass.
        s_bOutlinePass = true;
        for (int k = 0; k < 4; ++k) {
            LayoutCodes(x + dx[k], y + dy[k], buf, n, dwOutline, dwOutline, dwOutline, dwOutline, fScaleX, fScaleY,
                        false, 0, 0.0f);
        }
        s_bOutlinePass = false;
    }
    return LayoutCodes(x, y, buf, n, dwColor, dwColor, dwColor, dwColor, fScaleX, fScaleY, false, 0, 0.0f);
}

int TypeFont::RenderText(float x, float y, const char* pszText, uint32_t dwColor, uint32_t dwOutline, float fOffset,
                         float fScale)
{
    if (!pszText) {
        return 0;
    }
    const size_t n = std::strlen(pszText);
    return RenderOutlined(x, y, pszText, n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(n), dwColor, dwOutline,
                          fOffset, fScale, fScale);
}

int TypeFont::RenderText(const RECTF& rect, const char* pszText, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3,
                         uint32_t dwOutline, float fOffset, float fScale)
{
    unsigned short buf[MAX_TEXT_CHARS];
    const int n = ToUcs2(pszText, buf);
    if (n <= 0) {
        return 0;
    }
    // Widths are measured at scale 1, so the scale is applied here.
    const float w = fScale * GetWidthFromU16Array(buf, n);
    const float fRoom = rect.right - rect.left;
    float fHeight = rect.bottom - rect.top;
    float x;
    if (w <= fRoom) {
        // Centred both ways when it fits: in a rectangle 200 by 40 a text 120 wide at font size 24
        // starts 40 from the left and 8 above rect.top.
        x = rect.left + (fRoom - w) * 0.5f;
        fHeight -= fScale * m_nFontSize;
    } else {
        // Too wide to centre: the text starts at the left edge, and its height is taken as the
        // number of times it fills the width.
        x = rect.left;
        // Lines the text would take; an empty rectangle counts none.
        const float fLines = fRoom > 0.0f ? std::min(w / fRoom, static_cast<float>(MAX_TEXT_CHARS)) : 0.0f;
        fHeight -= fScale * m_nFontSize * vx::math::MathFloatToInt(fLines);
    }
    const float y = rect.top + fHeight * 0.5f;
    return LayoutCodes(x, y, buf, n, c0, c1, c2, c3, fScale, fScale, false, dwOutline, fOffset);
}

int TypeFont::RenderText(const RECTF& rect, const char* pszText, uint32_t dwColor, float fScale)
{
    // An outline colour of 0 switches the outline off, so the offset passed here has no effect.
    return RenderText(rect, pszText, dwColor, dwColor, dwColor, dwColor, 0, 1.0f, fScale);
}

int TypeFont::RenderText(const RECTF& rect, const char* pszText, uint32_t dwColor, uint32_t dwOutline, float fOffset,
                         float fScale)
{
    return RenderText(rect, pszText, dwColor, dwColor, dwColor, dwColor, dwOutline, fOffset, fScale);
}

int TypeFont::RenderText(float x, float y, const char* pszText, const RECTF& clip, uint32_t dwColor)
{
    unsigned short buf[MAX_TEXT_CHARS];
    const int n = ToUcs2(pszText, buf);
    if (n <= 0) {
        return 0;
    }
    return LayoutClipped(x, y, buf, n, clip, dwColor);
}

int TypeFont::RenderText(float x, float y, const wchar_t* pszText, const RECTF& clip, uint32_t dwColor)
{
    if (!pszText) {
        return 0;
    }
    const size_t n = std::wcslen(pszText);
    return LayoutClipped(x, y, pszText, n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(n), clip, dwColor);
}

void TypeFont::RenderTextShadowEx(float x, float y, const char* pszText, uint32_t dwColor, uint32_t dwOutline,
                                  float fOffset, float fScale)
{
    RenderTextShadowEx(x, y, pszText, dwColor, dwOutline, fOffset, fScale, fScale);
}

void TypeFont::RenderTextShadowEx(float x, float y, const char* pszText, uint32_t dwColor, uint32_t dwOutline,
                                  float fOffset, float fScaleX, float fScaleY)
{
    // Splits the text at "#RRGGBB" codes and draws each run in its colour. Example: "ab#FF0000cd"
    // draws "ab" in dwColor and "cd" in 0xFFFF0000, starting where "ab" ends.
    if (!pszText) {
        return;
    }
    const char* p = pszText;
    uint32_t dwRunColor = dwColor;
    float fPen = x;
    for (;;) {
        size_t nRun = 0;
        while (p[nRun] != '\0' && p[nRun] != '#') {
            ++nRun;
        }
        // A run longer than the run buffer is cut at a character boundary.
        const size_t nTake = nRun > static_cast<size_t>(MAX_RUN_BYTES) ? Utf8Boundary(p, MAX_RUN_BYTES) : nRun;
        if (nTake > 0) {
            RenderOutlined(fPen, y, p, static_cast<int>(nTake), dwRunColor, dwOutline, fOffset, fScaleX, fScaleY);
            // RenderOutlined does not answer where its pen stopped, so the run is measured again
            // to place the next one.
            fPen += fScaleX * WidthOfUtf8(p, static_cast<int>(nTake));
        }
        // Skips the whole run, including a part that was cut off for length.
        p += nRun;
        if (*p != '#') {
            return;
        }
        for (int k = 1; k <= 6; ++k) {
            // A code with fewer than six characters after the "#" ends the text. Testing them one
            // by one stops at the terminator, so nothing behind it is read.
            if (p[k] == '\0') {
                return;
            }
        }
        // Codes carry no opacity and the run becomes opaque; the opacity of dwColor lasts until
        // the first code only.
        dwRunColor = 0xFF000000u | ParseColorCode(p + 1, 6);
        p += 7;
    }
}

void TypeFont::RenderTextEx(float x, float y, const char* pszText, uint32_t dwColor, float fScale)
{
    RenderTextShadowEx(x, y, pszText, dwColor, 0, 0.0f, fScale, fScale);
}

void TypeFont::RenderTextEx(float x, float y, const char* pszText, uint32_t dwColor, float fScaleX, float fScaleY)
{
    RenderTextShadowEx(x, y, pszText, dwColor, 0, 0.0f, fScaleX, fScaleY);
}

// ---- Measuring ----

float TypeFont::WidthOfUtf8(const char* pszText, int nBytes)
{
    unsigned short buf[MAX_TEXT_CHARS];
    const int n = ToUcs2(pszText, nBytes, buf);
    // A text that cannot be converted counts as width 0.
    return n > 0 ? GetWidthFromU16Array(buf, n) : 0.0f;
}

float TypeFont::GetWidthFromString(const char* pszText)
{
    unsigned short buf[MAX_TEXT_CHARS];
    const int n = ToUcs2(pszText, buf);
    return n > 0 ? GetWidthFromU16Array(buf, n) : 0.0f;
}

float TypeFont::GetWidthFromString(const wchar_t* pszText)
{
    float fWidth = 0.0f;
    for (const wchar_t* p = pszText; p && *p; ++p) {
        // Codes beyond 16 bits are allowed here: CharAdvance gives them the full font size.
        fWidth += CharAdvance(static_cast<unsigned int>(*p));
    }
    return fWidth;
}

float TypeFont::GetWidthFromU16Array(const unsigned short* pText, int nCount)
{
    float fWidth = 0.0f;
    for (int i = 0; pText && i < nCount; ++i) {
        fWidth += CharAdvance(pText[i]);
    }
    return fWidth;
}

float TypeFont::GetRichTextWidth(const char* pszText)
{
    if (!pszText) {
        return 0.0f;
    }
    // The text is copied without its colour codes and measured as one piece: "ab#FF0000cd" is
    // measured as "abcd". What does not fit into the buffer is not counted.
    char buf[MAX_RUN_BYTES + 1];
    size_t n = 0;
    const char* p = pszText;
    while (*p != '\0') {
        if (*p == '#') {
            // The "#" and up to six characters after it.
            int k = 0;
            for (++p; k < 6 && *p != '\0'; ++k) {
                ++p;
            }
            continue;
        }
        if (n == static_cast<size_t>(MAX_RUN_BYTES)) {
            // Full: drop a character that would be cut in two.
            if ((static_cast<unsigned char>(*p) & 0xC0) == 0x80) {
                // The next byte continues a character whose start is already in the buffer. With
                // E4 BD stored and A0 to come, the loop removes BD and the step after it removes
                // the lead byte E4.
                while (n > 0 && (static_cast<unsigned char>(buf[n - 1]) & 0xC0) == 0x80) {
                    --n;
                }
                if (n > 0) {
                    --n;
                }
            }
            break;
        }
        buf[n++] = *p++;
    }
    buf[n] = '\0';
    return GetWidthFromString(buf);
}

// ---- Line breaking ----

void TypeFont::SplitText(const char* pszText, float fWidth, std::vector<std::string>& lines, float fScale)
{
    // Narrower than one font size, the call adds no lines. Lines are appended to the vector, so
    // whatever the caller had in it stays.
    if (!pszText || fWidth < static_cast<float>(m_nFontSize)) {
        return;
    }
    static const char kBreak[] = "#BR#";
    const size_t nBreak = sizeof(kBreak) - 1;

    // Prefix of every following line while a colour code is in force: "#RRGGBB".
    bool bColor = false;
    unsigned short prefix[7];
    unsigned short para[MAX_TEXT_CHARS];
    // The extra room holds the seven units of a colour prefix put before the characters of a
    // paragraph.
    unsigned short line[MAX_TEXT_CHARS + 8];
    char utf8[4 * (MAX_TEXT_CHARS + 8)];

    auto emit = [&](int nLen) {
        int nIn = nLen;
        int nOut = static_cast<int>(sizeof(utf8));
        vx::language::ucs2_to_utf8(line, &nIn, utf8, &nOut);
        lines.emplace_back(utf8, static_cast<size_t>(nOut));
    };

    const char* p = pszText;
    for (;;) {
        // Paragraphs are cut at the break mark before colours are looked for, so its "#" is not
        // taken for a colour code.
        const char* pEnd = std::strstr(p, kBreak);
        const size_t nBytes = pEnd ? static_cast<size_t>(pEnd - p) : std::strlen(p);
        const int n = ToUcs2(p, nBytes > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(nBytes), para);

        int nLen = 0;
        int nMeasured = 0;
        float fLine = 0.0f;
        // The colour outlives a break: a paragraph after "#FF0000" starts with that code again, so
        // every line can be drawn on its own.
        if (bColor) {
            std::memcpy(line, prefix, sizeof(prefix));
            nLen = 7;
        }
        for (int i = 0; i < n; ++i) {
            if (para[i] == '#') {
                // Near the end of the paragraph fewer than six characters may follow; "#F0" at the
                // end takes two. The code is copied into the line but adds no width.
                const int nCode = std::min(6, n - i - 1);
                std::memcpy(line + nLen, para + i, sizeof(unsigned short) * static_cast<size_t>(nCode + 1));
                nLen += nCode + 1;
                static const char kHex[] = "0123456789ABCDEF";
                const uint32_t rgb = ParseColorCode(para + i + 1, nCode);
                prefix[0] = '#';
                for (int k = 0; k < 6; ++k) {
                    // The prefix is written anew from the parsed value, so it has six upper-case
                    // digits even when the code was short or lower case.
                    prefix[1 + k] = static_cast<unsigned short>(kHex[(rgb >> (20 - 4 * k)) & 0xF]);
                }
                bColor = true;
                i += nCode;
                continue;
            }
            const float fAdvance = fScale * CharAdvance(para[i]);
            // Lines are filled character by character, and a break may fall between any two. With
            // a width of 50 and advances of 12, four characters take 48 and the fifth starts the
            // next line.
            if (fLine + fAdvance <= fWidth) {
                line[nLen++] = para[i];
                fLine += fAdvance;
                ++nMeasured;
                continue;
            }
            // A first character wider than the line gets a line of its own, without an empty one
            // before it.
            if (nMeasured > 0) {
                emit(nLen);
            }
            nLen = 0;
            if (bColor) {
                std::memcpy(line, prefix, sizeof(prefix));
                nLen = 7;
            }
            line[nLen++] = para[i];
            fLine = fAdvance;
            nMeasured = 1;
        }
        // A paragraph without a measured character adds no line, so "a#BR##BR#b" gives two lines,
        // not three.
        if (nMeasured > 0) {
            emit(nLen);
        }
        if (!pEnd) {
            return;
        }
        p = pEnd + nBreak;
    }
}

}  // namespace ui
}  // namespace vx
