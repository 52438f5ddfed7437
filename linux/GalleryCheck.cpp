#include "GalleryCheck.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "interface/framework/PageList.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxDialog.h"

namespace {

// Phases: 1 keyed and without texts, 2 without texts (a page without a
// background of its own: what lies behind its texts), 3 the normal frame.
const int kPhaseKeyed = 1;
const int kPhaseBare = 2;
const int kPhaseFull = 3;
// The key colour under the page's background.
const float kKey[3] = {1.0f, 0.0f, 1.0f};
const uint8_t kKeyRgb[3] = {255, 0, 255};
// Smallest readable glyph and icon, design pixels; smallest contrast ratio.
const float kMinPixels = 8.0f;
const double kMinContrast = 3.0;

struct PageName {
    int slot;
    const char* name;
};

#define VX_GALLERY_PAGE_NAME(slot, cls, layout, getter, blocking) {slot, #cls},
const PageName kPageNames[] = {VX_PAGE_LIST(VX_GALLERY_PAGE_NAME)};
#undef VX_GALLERY_PAGE_NAME

const char* ClassOfSlot(int nSlot)
{
    for (const PageName& page : kPageNames) {
        if (page.slot == nSlot) {
            return page.name;
        }
    }
    return "-";
}

// The framebuffer's pixel rectangle of a design rectangle, clipped to the frame.
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int Area() const { return Empty() ? 0 : (x1 - x0) * (y1 - y0); }
};

// The viewport (x, y, width, height) the design screen is drawn in; none (or
// an empty one): the whole image.
PixelBox ToPixels(const RECTF& r, const FrameImage& image, const int* pViewport)
{
    const bool bViewport = pViewport && pViewport[2] > 0 && pViewport[3] > 0;
    const float fW = static_cast<float>(bViewport ? pViewport[2] : image.width);
    const float fH = static_cast<float>(bViewport ? pViewport[3] : image.height);
    const float ox = bViewport ? static_cast<float>(pViewport[0]) : 0.0f;
    const float oy = bViewport ? static_cast<float>(pViewport[1]) : 0.0f;
    const float sx = fW / static_cast<float>(vx::graphics::GetDesignWidth());
    const float sy = fH / static_cast<float>(vx::graphics::GetDesignHeight());
    PixelBox b;
    b.x0 = std::max(0, static_cast<int>(std::floor(ox + r.left * sx)));
    b.x1 = std::min(image.width, static_cast<int>(std::ceil(ox + r.right * sx)));
    b.y0 = std::max(0, static_cast<int>(std::floor(oy + r.top * sy)));
    b.y1 = std::min(image.height, static_cast<int>(std::ceil(oy + r.bottom * sy)));
    return b;
}

const uint8_t* Pixel(const FrameImage& image, int x, int y)
{
    return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
}

int Diff(const uint8_t* a, const uint8_t* b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

double Linear(double c)
{
    c /= 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(double r, double g, double b)
{
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

double LuminanceOf(uint32_t argb)
{
    return Luminance((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

double Contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool Overlap(const RECTF& a, const RECTF& b, RECTF* pOut)
{
    RECTF o;
    o.left = std::max(a.left, b.left);
    o.right = std::min(a.right, b.right);
    o.top = std::max(a.top, b.top);
    o.bottom = std::min(a.bottom, b.bottom);
    if (o.right <= o.left || o.bottom <= o.top) {
        return false;
    }
    if (pOut) {
        *pOut = o;
    }
    return true;
}

float Area(const RECTF& r)
{
    return std::max(0.0f, r.right - r.left) * std::max(0.0f, r.bottom - r.top);
}

// Two boxes centred on each other, within 3 units.
bool GalleryCentred(const RECTF& a, const RECTF& b)
{
    return std::fabs((a.left + a.right) - (b.left + b.right)) <= 6.0f &&
           std::fabs((a.top + a.bottom) - (b.top + b.bottom)) <= 6.0f;
}

void Grow(RECTF& r, const RECTF& by)
{
    r.left = std::min(r.left, by.left);
    r.right = std::max(r.right, by.right);
    r.top = std::min(r.top, by.top);
    r.bottom = std::max(r.bottom, by.bottom);
}

// A run of glyphs drawn as one line of one text.
struct Run {
    size_t first = 0;
    size_t count = 0;
    RECTF box{};
    uint32_t color = 0;
    uint32_t outline = 0;
    bool hasOutline = false;
    bool isOutline = false;
    bool shown = false;  // a glyph of it inside its window
    RECTF shownBox{};    // its glyphs inside their window (a text partly clipped)
    vx::ui::Control* control = nullptr;
    std::string text;
};

void AppendUtf8(std::string& s, unsigned int code)
{
    if (code < 0x80) {
        s += static_cast<char>(code);
    } else if (code < 0x800) {
        s += static_cast<char>(0xC0 | (code >> 6));
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (code >> 12));
        s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The outline copy of glyph i: the outline glyph just before it, or, for a
// text laid out again whole as its outline, the copy of the same letter in
// the last outline pass, found past the letters of the text before it.
const GalleryCheck::GlyphRec* GalleryOutlineOf(const std::vector<GalleryCheck::GlyphRec>& glyphs, size_t i)
{
    const GalleryCheck::GlyphRec& g = glyphs[i];
    const size_t kMaxSkipped = 256;
    size_t nSkipped = 0;
    bool bInPass = false;
    for (size_t k = i; k-- > 0;) {
        const GalleryCheck::GlyphRec& o = glyphs[k];
        if (!o.outline) {
            if (bInPass || ++nSkipped > kMaxSkipped) {
                return nullptr;
            }
            continue;
        }
        if (k + 1 == i) {
            return &o;
        }
        bInPass = true;
        if (o.code == g.code && o.control == g.control && std::fabs(o.box.left - g.box.left) <= 3.0f &&
            std::fabs(o.box.top - g.box.top) <= 3.0f) {
            return &o;
        }
    }
    return nullptr;
}

// A glyph inside its window counts for where its text shows.
void TakeShown(Run* pRun, const GalleryCheck::GlyphRec& g)
{
    if (g.hidden) {
        return;
    }
    if (pRun->shown) {
        Grow(pRun->shownBox, g.box);
    } else {
        pRun->shownBox = g.box;
        pRun->shown = true;
    }
}

std::vector<Run> GroupRuns(const std::vector<GalleryCheck::GlyphRec>& glyphs)
{
    std::vector<Run> runs;
    float fLastRight = 0.0f;
    float fLastTop = 0.0f;
    const GalleryCheck::GlyphRec* pLastGlyph = nullptr;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const GalleryCheck::GlyphRec& g = glyphs[i];
        if (g.outline) {
            // An outline copy: the next main glyph's run carries its colour.
            continue;
        }
        Run* pLast = runs.empty() ? nullptr : &runs.back();
        // The same glyph again a pixel or two away in the same colour (a one-
        // letter text drawn several times as its own outline): one glyph.
        const GalleryCheck::GlyphRec* pPrev = pLastGlyph;
        pLastGlyph = &g;
        if (pLast && pPrev && pPrev->code == g.code && pPrev->color == g.color && pPrev->control == g.control &&
            std::fabs(pPrev->box.left - g.box.left) <= 3.0f && std::fabs(pPrev->box.top - g.box.top) <= 3.0f) {
            Grow(pLast->box, g.box);
            TakeShown(pLast, g);
            continue;
        }
        const float h = g.box.bottom - g.box.top;
        // The next glyph of the line: to the right of the last one, not far off.
        const bool bJoin = pLast && pLast->color == g.color && pLast->control == g.control &&
                           std::fabs(fLastTop - g.box.top) < h * 0.6f + 4.0f &&
                           g.box.left >= fLastRight - h * 0.5f && g.box.left - fLastRight < h * 1.5f + 4.0f;
        fLastRight = g.box.right;
        fLastTop = g.box.top;
        if (!bJoin) {
            runs.push_back(Run());
            pLast = &runs.back();
            pLast->first = i;
            pLast->box = g.box;
            pLast->color = g.color;
            pLast->control = g.control;
        }
        Grow(pLast->box, g.box);
        TakeShown(pLast, g);
        ++pLast->count;
        AppendUtf8(pLast->text, g.code);
        if (!pLast->hasOutline) {
            const GalleryCheck::GlyphRec* pOutline = GalleryOutlineOf(glyphs, i);
            if (pOutline) {
                pLast->hasOutline = true;
                pLast->outline = pOutline->color;
            }
        }
    }
    // A text partly clipped by its window (a marquee entering its strip) is
    // judged where it shows.
    for (Run& run : runs) {
        if (run.shown) {
            run.box = run.shownBox;
        }
    }
    // A whole text drawn again a pixel or two away in another colour is that
    // text's outline or shadow: the last copy drawn is the text.
    for (size_t i = 0; i < runs.size(); ++i) {
        for (size_t j = i + 1; j < runs.size(); ++j) {
            const Run& a = runs[i];
            Run& b = runs[j];
            if (b.isOutline || a.text != b.text || a.color == b.color) {
                continue;
            }
            if (std::fabs(a.box.left - b.box.left) <= 3.0f && std::fabs(a.box.top - b.box.top) <= 3.0f) {
                runs[i].isOutline = true;
                b.hasOutline = true;
                b.outline = a.color;
                break;
            }
        }
    }
    return runs;
}

// CJK punctuation and the full-width forms of the ASCII marks.
bool IsWideMark(unsigned int code)
{
    return (code >= 0x3000 && code <= 0x303F) || (code >= 0xFF01 && code <= 0xFF0F) ||
           (code >= 0xFF1A && code <= 0xFF20) || (code >= 0xFF3B && code <= 0xFF40) ||
           (code >= 0xFF5B && code <= 0xFF65);
}

std::string Hex(uint32_t rgb)
{
    char sz[16];
    std::snprintf(sz, sizeof(sz), "#%06x", rgb & 0xFFFFFF);
    return sz;
}

}  // namespace

GalleryCheck::~GalleryCheck()
{
    if (vx::ui::g_pDrawProbe == this) {
        vx::ui::g_pDrawProbe = nullptr;
    }
}

void GalleryCheck::Start(vx::ui::Dialog* pPage, int nSlot, const std::string& strShot, vx::ui::Dialog* pUnder,
                         bool bInPlace)
{
    m_pPage = pPage;
    m_pUnder = pUnder;
    m_bInPlace = bInPlace;
    m_nSlot = nSlot;
    m_strShot = strShot;
    m_vNotes.clear();
    Install(kPhaseKeyed);
}

void GalleryCheck::Install(int nPhase)
{
    m_nPhase = nPhase;
    m_bInPage = false;
    m_bShown = false;
    m_pControl = nullptr;
    if (nPhase == kPhaseKeyed) {
        m_bKeyed = false;
        m_bare = FrameImage();
    }
    m_vGlyphs.clear();
    m_vButtons.clear();
    m_vIcons.clear();
    m_vFrames.clear();
    m_nIconsDrawn = 0;
    vx::ui::g_pDrawProbe = nPhase == 0 ? nullptr : this;
}

bool GalleryCheck::AfterFrame()
{
    if (m_nPhase != 0 && m_bInPlace && !m_bShown) {
        // A page met in passing went before its check was done.
        vx::ui::g_pDrawProbe = nullptr;
        std::printf("gallery-missed %d %s\n", m_nSlot, m_strShot.c_str());
        std::fflush(stdout);
        m_nPhase = 0;
        m_pPage = nullptr;
        m_pUnder = nullptr;
        m_bMissed = true;
        return true;
    }
    switch (m_nPhase) {
    case kPhaseKeyed:
        ReadFrame(m_keyed);
        Install(m_pPage && !m_pPage->m_bImageValid ? kPhaseBare : kPhaseFull);
        return true;
    case kPhaseBare:
        ReadFrame(m_bare);
        Install(kPhaseFull);
        return true;
    case kPhaseFull:
        break;
    default:
        return true;
    }
    // The records of the normal frame stay until analysed; the probe is off.
    vx::ui::g_pDrawProbe = nullptr;
    ReadFrame(m_full);
    const std::string strLayout = m_pPage ? m_pPage->m_strTemplate : std::string();
    std::printf("gallery %d %s %s %s\n", m_nSlot, m_nSlot ? ClassOfSlot(m_nSlot) : "-",
                strLayout.empty() ? "-" : strLayout.c_str(), m_strShot.c_str());
    Analyse();
    // Every finding after its page's picture line, those the drawing met too.
    for (const std::string& strLine : m_vNotes) {
        std::printf("finding %d %s\n", m_nSlot, strLine.c_str());
    }
    m_nPhase = 0;
    m_pPage = nullptr;
    m_pUnder = nullptr;
    const bool bOk = WritePng(m_strShot, m_full);
    std::fflush(stdout);
    return bOk;
}

void GalleryCheck::Finding(int nID, const std::string& strWhat)
{
    // One line per fault: the same fault of a page is told once.
    const std::string strLine = std::to_string(nID) + " " + strWhat;
    if (std::find(m_vNotes.begin(), m_vNotes.end(), strLine) != m_vNotes.end()) {
        return;
    }
    m_vNotes.push_back(strLine);
    ++m_nFindings;
}

// ---- Probe ----

void GalleryCheck::DialogBegin(vx::ui::Dialog* pDialog)
{
    m_bInPage = pDialog == m_pPage;
    if (!m_bInPage) {
        return;
    }
    // The page's own viewport: a clipped part of it draws in its own.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::copy_n(viewport, 4, m_nPageViewport);
    if (m_nPhase != kPhaseKeyed) {
        return;
    }
    // Under the page: the key colour, where what the page covers of its frame
    // shows (with a background of the dialog's own: all of it).
    FrameImage size;
    size.width = viewport[0] + viewport[2];
    size.height = viewport[1] + viewport[3];
    const PixelBox b = ToPixels(pDialog->m_rect, size, m_nPageViewport);
    if (b.Empty()) {
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    glClearColor(kKey[0], kKey[1], kKey[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    m_bKeyed = true;
}

void GalleryCheck::DialogEnd(vx::ui::Dialog* pDialog)
{
    m_bShown = m_bShown || (pDialog == m_pPage && pDialog->IsVisible());
    m_bInPage = false;
}

void GalleryCheck::ControlBegin(vx::ui::Control* pControl)
{
    m_pControl = pControl;
}

void GalleryCheck::ControlEnd(vx::ui::Control* /*pControl*/)
{
    m_pControl = nullptr;
}

void GalleryCheck::Button(vx::ui::Control* pControl, const RECTF& rect, bool bImage, bool /*bText*/)
{
    if (m_bInPage && m_nPhase == kPhaseFull) {
        m_vButtons.push_back(ButtonRec{pControl, rect, bImage});
    }
}

bool GalleryCheck::ToScreen(float& x, float& y, float w, float h) const
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (m_nPageViewport[2] <= 0 || m_nPageViewport[3] <= 0 || std::equal(viewport, viewport + 4, m_nPageViewport)) {
        return false;
    }
    const float sx = static_cast<float>(vx::graphics::GetDesignWidth()) / static_cast<float>(m_nPageViewport[2]);
    const float sy = static_cast<float>(vx::graphics::GetDesignHeight()) / static_cast<float>(m_nPageViewport[3]);
    x += static_cast<float>(viewport[0] - m_nPageViewport[0]) * sx;
    y += static_cast<float>(viewport[1] - m_nPageViewport[1]) * sy;
    // Wholly above, below or beside the window (a row or card scrolled
    // away): not drawn.
    const float fBottom = static_cast<float>(viewport[1] - m_nPageViewport[1]) * sy;
    const float fLeft = static_cast<float>(viewport[0] - m_nPageViewport[0]) * sx;
    return y + h <= fBottom || y >= fBottom + static_cast<float>(viewport[3]) * sy || x + w <= fLeft ||
           x >= fLeft + static_cast<float>(viewport[2]) * sx;
}

bool GalleryCheck::Glyph(unsigned int code, float x, float y, float w, float h, uint32_t dwColor, bool bOutline)
{
    if (m_nPhase != kPhaseFull) {
        return false;
    }
    if (m_bInPage) {
        // A glyph drawn in a clipped part (its own viewport, its own origin):
        // moved to where it shows on the screen.
        const bool bHidden = ToScreen(x, y, w, h);
        m_vGlyphs.push_back(GlyphRec{code, RECTF{x, x + w, y, y + h}, dwColor, bOutline, m_pControl, bHidden});
    }
    return true;
}

void GalleryCheck::Icon(unsigned int nImageSet, unsigned int nIcon, float fTileW, float fTileH, float fW, float fH,
                        bool bMissing)
{
    if (!m_bInPage || m_nPhase != kPhaseFull) {
        return;
    }
    const int nID = m_pControl ? m_pControl->GetID() : -1;
    if (bMissing) {
        Finding(nID, "image set " + std::to_string(nImageSet) + " has no icon " + std::to_string(nIcon));
    } else if (fW < kMinPixels && fH < kMinPixels && fW > 0.0f && fH > 0.0f) {
        // Drawn as small as a dot (a solid tile stretched over a bar is a fill, not a sign).
        Finding(nID, "icon " + std::to_string(nIcon) + " of image set " + std::to_string(nImageSet) + " is " +
                         std::to_string(static_cast<int>(fTileW)) + "x" + std::to_string(static_cast<int>(fTileH)) +
                         " px, drawn " + std::to_string(static_cast<int>(fW)) + "x" +
                         std::to_string(static_cast<int>(fH)));
    }
}

void GalleryCheck::IconAt(unsigned int nImageSet, unsigned int nIcon, float x, float y, float fW, float fH)
{
    if (!m_bInPage || m_nPhase != kPhaseFull) {
        return;
    }
    ++m_nIconsDrawn;
    // Plates: a button's size, neither a dot nor a bar or a backdrop.
    if (fW < 24.0f || fH < 16.0f || fW > 240.0f || fH > 160.0f || fW > fH * 4.0f || fH > fW * 4.0f) {
        return;
    }
    if (ToScreen(x, y, fW, fH)) {
        return;
    }
    m_vIcons.push_back(IconRec{nImageSet, nIcon, RECTF{x, x + fW, y, y + fH}, m_pControl});
}

void GalleryCheck::Frame(const RECTF& rect)
{
    if (!m_bInPage || m_nPhase != kPhaseFull || m_pControl) {
        return;
    }
    float x = rect.left;
    float y = rect.top;
    const float w = rect.right - rect.left;
    const float h = rect.bottom - rect.top;
    if (!ToScreen(x, y, w, h)) {
        m_vFrames.push_back(RECTF{x, x + w, y, y + h});
    }
}

void GalleryCheck::MissingImageSet(unsigned int nImageSet)
{
    if (m_bInPage && m_nPhase == kPhaseFull) {
        Finding(m_pControl ? m_pControl->GetID() : -1, "image set " + std::to_string(nImageSet) + " is not loaded");
    }
}

// ---- Checks ----

int GalleryCheck::CheckSeeThrough()
{
    const PixelBox b = ToPixels(m_pPage->m_rect, m_full, m_nPageViewport);
    if (b.Area() <= 0) {
        return 0;
    }
    // Pixels of the page's texts (drawn in the normal frame only).
    std::vector<uint8_t> text(static_cast<size_t>(m_full.width) * m_full.height, 0);
    for (const GlyphRec& g : m_vGlyphs) {
        const PixelBox t = ToPixels(g.box, m_full, m_nPageViewport);
        if (t.Empty()) {
            continue;
        }
        for (int y = t.y0; y < t.y1; ++y) {
            std::fill_n(&text[static_cast<size_t>(y) * m_full.width + t.x0], t.x1 - t.x0, 1);
        }
    }
    int nThrough = 0;
    int nKey = 0;
    for (int y = b.y0; y < b.y1; ++y) {
        for (int x = b.x0; x < b.x1; ++x) {
            nKey += Diff(Pixel(m_keyed, x, y), kKeyRgb) < 60 ? 1 : 0;
            nThrough += !text[static_cast<size_t>(y) * m_full.width + x] &&
                                Diff(Pixel(m_keyed, x, y), Pixel(m_full, x, y)) > 60
                            ? 1
                            : 0;
        }
    }
    const int nKeyPercent = nKey * 100 / b.Area();
    if (m_pPage->m_bImageValid) {
        if (nThrough * 100 > b.Area() * 2) {
            Finding(-1, "the layers below show through " + std::to_string(nThrough * 100 / b.Area()) +
                            "% of the page's background");
        }
        return nKeyPercent;
    }
    // A page over the whole screen drawn as panels (a frame of a quarter of
    // the page or more) without a backdrop: the screen it leaves open between
    // and around its panels shows the layers below through the page.
    const float fPage = Area(m_pPage->m_rect);
    const float fScreen = static_cast<float>(vx::graphics::GetDesignWidth() * vx::graphics::GetDesignHeight());
    const bool bPanels = std::any_of(m_vFrames.begin(), m_vFrames.end(),
                                     [fPage](const RECTF& frame) { return Area(frame) * 4.0f >= fPage; });
    if (m_pUnder) {
        CheckPopupPanels(text);
    } else if (bPanels && fPage * 10.0f >= fScreen * 9.0f) {
        int nOpen = 0;
        for (int y = b.y0; y < b.y1; ++y) {
            for (int x = b.x0; x < b.x1; ++x) {
                nOpen += !text[static_cast<size_t>(y) * m_full.width + x] && Diff(Pixel(m_keyed, x, y), kKeyRgb) < 60
                             ? 1
                             : 0;
            }
        }
        if (nOpen * 10 > b.Area()) {
            Finding(-1, "the page's panels leave " + std::to_string(nOpen * 100 / b.Area()) +
                            "% of the screen see-through");
        }
    }
    // A large frame the page draws as its backdrop (a tenth of its frame or
    // more) whose inside the layers below show through: a frame without its
    // fill, or a backdrop that leaves a part of itself open.
    for (const RECTF& frame : m_vFrames) {
        if (Area(frame) * 10.0f < fPage) {
            continue;
        }
        const float fW = frame.right - frame.left;
        const float fH = frame.bottom - frame.top;
        const PixelBox f = ToPixels(RECTF{frame.left + fW * 0.1f, frame.right - fW * 0.1f, frame.top + fH * 0.1f,
                                          frame.bottom - fH * 0.1f},
                                    m_full, m_nPageViewport);
        if (f.Area() <= 0) {
            continue;
        }
        int nOpen = 0;
        for (int y = f.y0; y < f.y1; ++y) {
            for (int x = f.x0; x < f.x1; ++x) {
                nOpen += !text[static_cast<size_t>(y) * m_full.width + x] &&
                                 Diff(Pixel(m_keyed, x, y), Pixel(m_full, x, y)) > 60
                             ? 1
                             : 0;
            }
        }
        if (nOpen * 4 > f.Area()) {
            char sz[96];
            std::snprintf(sz, sizeof(sz), "the page's frame over %d,%d %dx%d leaves %d%% of it see-through",
                          static_cast<int>(frame.left), static_cast<int>(frame.top), static_cast<int>(fW),
                          static_cast<int>(fH), nOpen * 100 / f.Area());
            Finding(-1, sz);
        }
    }
    return nKeyPercent;
}

void GalleryCheck::CheckPopupPanels(const std::vector<uint8_t>& text)
{
    if (!m_pUnder->IsVisible()) {
        Finding(-1, "the page it is a popup over is not shown");
    }
    // The box its panels span: its large frames (a tenth of its frame or
    // more), or, without any, every pixel it draws.
    const float fPage = Area(m_pPage->m_rect);
    bool bBox = false;
    RECTF box{};
    for (const RECTF& frame : m_vFrames) {
        if (Area(frame) * 10.0f >= fPage) {
            if (bBox) {
                Grow(box, frame);
            } else {
                box = frame;
                bBox = true;
            }
        }
    }
    const PixelBox page = ToPixels(m_pPage->m_rect, m_full, m_nPageViewport);
    PixelBox b;
    if (bBox) {
        b = ToPixels(box, m_full, m_nPageViewport);
    } else {
        b.x0 = page.x1;
        b.y0 = page.y1;
        for (int y = page.y0; y < page.y1; ++y) {
            for (int x = page.x0; x < page.x1; ++x) {
                if (Diff(Pixel(m_keyed, x, y), kKeyRgb) >= 60) {
                    b.x0 = std::min(b.x0, x);
                    b.x1 = std::max(b.x1, x + 1);
                    b.y0 = std::min(b.y0, y);
                    b.y1 = std::max(b.y1, y + 1);
                }
            }
        }
    }
    if (b.Area() <= 0) {
        return;
    }
    int nOpen = 0;
    for (int y = b.y0; y < b.y1; ++y) {
        for (int x = b.x0; x < b.x1; ++x) {
            nOpen += !text[static_cast<size_t>(y) * m_full.width + x] && Diff(Pixel(m_keyed, x, y), kKeyRgb) < 60 ? 1
                                                                                                                  : 0;
        }
    }
    if (nOpen * 10 > b.Area()) {
        Finding(-1, "the popup's panels leave " + std::to_string(nOpen * 100 / b.Area()) +
                        "% of the box they span see-through");
    }
}

void GalleryCheck::Analyse()
{
    const int nDesignW = vx::graphics::GetDesignWidth();
    const int nDesignH = vx::graphics::GetDesignHeight();
    const bool bFrames = m_full.width > 0 && m_keyed.width == m_full.width && m_keyed.height == m_full.height;
    // What lies behind the texts: the keyed frame (texts left out), with the
    // normal frame's pixel where the key shows through (a finding of its own).
    if (bFrames && (m_bare.width != m_full.width || m_bare.height != m_full.height)) {
        m_bare.width = m_full.width;
        m_bare.height = m_full.height;
        m_bare.rgba = m_keyed.rgba;
        if (m_bKeyed) {
            for (size_t i = 0; i + 3 < m_bare.rgba.size(); i += 4) {
                if (Diff(&m_keyed.rgba[i], kKeyRgb) < 60) {
                    std::copy_n(&m_full.rgba[i], 3, &m_bare.rgba[i]);
                }
            }
        }
    }

    // What the page covers of its frame: the key must not show under a
    // background of the dialog's own, nor in a part of a frame the page
    // otherwise covers (the texts, missing from the keyed frame, left out).
    const int nKeyPercent = m_bKeyed && bFrames && m_pPage ? CheckSeeThrough() : 0;
    // A page that draws nothing at all (its frame keyed all over, no text, no
    // button) was reached in a state it shows nothing in: its checks would
    // pass without looking at anything.
    if (m_pPage && m_vGlyphs.empty() && m_vButtons.empty() && m_nIconsDrawn == 0 && nKeyPercent >= 99) {
        Finding(-1, "the page draws nothing");
    }

    std::vector<Run> runs = GroupRuns(m_vGlyphs);
    // Lines wholly clipped away by their window are not drawn.
    runs.erase(std::remove_if(runs.begin(), runs.end(), [](const Run& run) { return !run.shown; }), runs.end());
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        if (run.isOutline) {
            continue;
        }
        const int nID = run.control ? run.control->GetID() : -1;
        const std::string strText = "\"" + run.text + "\"";
        // Size: every glyph of a digit, and the text's tallest glyph.
        float fTallest = 0.0f;
        float fDigit = 1e9f;
        for (size_t k = run.first; k < m_vGlyphs.size() && k < run.first + run.count * 5; ++k) {
            const GlyphRec& g = m_vGlyphs[k];
            if (g.outline || g.control != run.control || g.color != run.color) {
                continue;
            }
            const float h = g.box.bottom - g.box.top;
            // Letters, digits and CJK characters; marks such as "-", "－" or "。"
            // are low by nature.
            const bool bLetter = (g.code >= '0' && g.code <= '9') || (g.code >= 'A' && g.code <= 'Z') ||
                                 (g.code >= 'a' && g.code <= 'z') || (g.code >= 0x2E80 && !IsWideMark(g.code));
            if (bLetter) {
                fTallest = std::max(fTallest, h);
            }
            if (g.code >= '0' && g.code <= '9') {
                fDigit = std::min(fDigit, h);
            }
        }
        if (fDigit < kMinPixels) {
            Finding(nID, strText + " digits are " + std::to_string(static_cast<int>(fDigit)) + " px tall");
        } else if (fTallest > 0.0f && fTallest < kMinPixels) {
            Finding(nID, strText + " is " + std::to_string(static_cast<int>(fTallest)) + " px tall");
        }
        // Inside the screen and its control.
        if (run.box.left < -2.0f || run.box.right > nDesignW + 2.0f || run.box.top < -2.0f ||
            run.box.bottom > nDesignH + 2.0f) {
            Finding(nID, strText + " runs off the screen");
        } else if (run.control && run.control->GetType() != vx::ui::CONTROL_CHECKBOX) {
            const RECTF& c = run.control->m_rect;
            const float fSlack = 4.0f;
            if (run.box.left < c.left - fSlack || run.box.right > c.right + fSlack ||
                run.box.top < c.top - fSlack || run.box.bottom > c.bottom + fSlack) {
                Finding(nID, strText + " runs out of its control");
            }
        }
        if (!bFrames) {
            continue;
        }
        // Contrast against what lies behind it, and whether it shows at all.
        const PixelBox b = ToPixels(run.box, m_full, m_nPageViewport);
        if (b.Empty()) {
            continue;
        }
        double r = 0;
        double g = 0;
        double bl = 0;
        int nShown = 0;
        for (int y = b.y0; y < b.y1; ++y) {
            for (int x = b.x0; x < b.x1; ++x) {
                const uint8_t* p = Pixel(m_bare, x, y);
                r += p[0];
                g += p[1];
                bl += p[2];
                nShown += Diff(p, Pixel(m_full, x, y)) > 45 ? 1 : 0;
            }
        }
        const double n = b.Area();
        const double fBack = Luminance(r / n, g / n, bl / n);
        double fRatio = Contrast(LuminanceOf(run.color), fBack);
        if (run.hasOutline) {
            fRatio = std::max(fRatio, Contrast(LuminanceOf(run.color), LuminanceOf(run.outline)));
        }
        const uint32_t nBack = (static_cast<uint32_t>(r / n) << 16) | (static_cast<uint32_t>(g / n) << 8) |
                               static_cast<uint32_t>(bl / n);
        if ((run.color >> 24) >= 0x80 && fRatio < kMinContrast) {
            char sz[32];
            std::snprintf(sz, sizeof(sz), "%.1f:1", fRatio);
            Finding(nID, strText + " has contrast " + sz + " (" + Hex(run.color) + " on " + Hex(nBack) + ")");
        } else if ((run.color >> 24) >= 0x80 && nShown * 50 < b.Area() && nShown < 6) {
            Finding(nID, strText + " is covered by what is drawn after it");
        }
    }
    // Texts drawn over each other; a clear text (a row's key drawn with alpha 0)
    // shows nothing.
    auto unseen = [](const Run& run) { return run.isOutline || (run.color >> 24) == 0; };
    for (size_t i = 0; i < runs.size(); ++i) {
        if (unseen(runs[i])) {
            continue;
        }
        for (size_t j = i + 1; j < runs.size(); ++j) {
            if (unseen(runs[j])) {
                continue;
            }
            RECTF o;
            if (!Overlap(runs[i].box, runs[j].box, &o)) {
                continue;
            }
            // The same text drawn twice in place (a bolder look, or a caption
            // drawn again over itself at another size, centred) is one text.
            if (runs[i].text == runs[j].text &&
                ((std::fabs(runs[i].box.left - runs[j].box.left) <= 3.0f &&
                  std::fabs(runs[i].box.top - runs[j].box.top) <= 3.0f) ||
                 GalleryCentred(runs[i].box, runs[j].box))) {
                continue;
            }
            const float fSmaller = std::min(Area(runs[i].box), Area(runs[j].box));
            if (Area(o) > fSmaller * 0.2f && Area(o) > 12.0f) {
                const int nID = runs[i].control ? runs[i].control->GetID() : -1;
                Finding(nID, "\"" + runs[i].text + "\" overlaps \"" + runs[j].text + "\"");
            }
        }
    }
    if (!bFrames) {
        return;
    }
    // A rectangle's inner part (the border left out) in one colour.
    auto blank = [this](const RECTF& rect) {
        const float fW = rect.right - rect.left;
        const float fH = rect.bottom - rect.top;
        const RECTF inner{rect.left + fW * 0.2f, rect.right - fW * 0.2f, rect.top + fH * 0.2f,
                          rect.bottom - fH * 0.2f};
        const PixelBox b = ToPixels(inner, m_full, m_nPageViewport);
        if (b.Area() < 4) {
            return false;
        }
        const uint8_t* pBase = Pixel(m_full, (b.x0 + b.x1) / 2, b.y0);
        int nSign = 0;
        for (int y = b.y0; y < b.y1; ++y) {
            for (int x = b.x0; x < b.x1; ++x) {
                nSign += Diff(Pixel(m_full, x, y), pBase) > 90 ? 1 : 0;
            }
        }
        return nSign * 100 < b.Area() * 3;
    };
    // Plates: an icon of a button's size, one colour inside, with no text on
    // it, and a text centred on it just above or below it, no wider than the
    // plate and on no other plate: its caption, drawn beside it.
    for (const IconRec& icon : m_vIcons) {
        auto onPlate = [this](const RECTF& box) {
            for (const IconRec& other : m_vIcons) {
                if (Overlap(other.rect, box, nullptr)) {
                    return true;
                }
            }
            return false;
        };
        bool bText = false;
        for (const Run& run : runs) {
            bText = bText || (!run.isOutline && Overlap(run.box, icon.rect, nullptr));
        }
        if (bText || !blank(icon.rect)) {
            continue;
        }
        for (const Run& run : runs) {
            if (run.isOutline || run.control != icon.control) {
                continue;
            }
            const float h = run.box.bottom - run.box.top;
            const float w = run.box.right - run.box.left;
            const float fAcross =
                std::min(run.box.right, icon.rect.right) - std::max(run.box.left, icon.rect.left);
            const float fGap = run.box.top >= icon.rect.bottom ? run.box.top - icon.rect.bottom
                                                                 : icon.rect.top - run.box.bottom;
            const float fPlateW = icon.rect.right - icon.rect.left;
            const float fPlateH = icon.rect.bottom - icon.rect.top;
            const float fOff = std::fabs((run.box.left + run.box.right) - (icon.rect.left + icon.rect.right)) / 2.0f;
            // Centred on the plate, no wider than it, touching its edge.
            if (fAcross >= w * 0.8f && w <= fPlateW * 1.2f && fPlateH >= h && fOff <= std::max(8.0f, fPlateW * 0.15f) &&
                fGap > -2.0f && fGap <= 4.0f && !onPlate(run.box)) {
                Finding(icon.control ? icon.control->GetID() : -1,
                        "icon " + std::to_string(icon.icon) + " of image set " + std::to_string(icon.set) +
                            " is a blank plate, its caption \"" + run.text + "\" drawn beside it");
                break;
            }
        }
    }
    // A button of a page drawn as panels that stands outside them, nothing of
    // its page around it (what lies under shows all round it: a close among
    // the town's icons, over another page's controls).
    std::vector<RECTF> panels;
    for (const RECTF& frame : m_vFrames) {
        if (m_pPage && Area(frame) * 10.0f >= Area(m_pPage->m_rect)) {
            panels.push_back(frame);
        }
    }
    for (const ButtonRec& button : m_bInPlace && m_bKeyed && m_pPage && !m_pPage->m_bImageValid ? m_vButtons
                                                                                    : std::vector<ButtonRec>()) {
        const float cx = (button.rect.left + button.rect.right) / 2.0f;
        const float cy = (button.rect.top + button.rect.bottom) / 2.0f;
        const bool bInside = std::any_of(panels.begin(), panels.end(), [cx, cy](const RECTF& r) {
            return cx >= r.left && cx <= r.right && cy >= r.top && cy <= r.bottom;
        });
        if (panels.empty() || bInside) {
            continue;
        }
        const float fRing = 8.0f;
        const PixelBox outer = ToPixels(RECTF{button.rect.left - fRing, button.rect.right + fRing,
                                              button.rect.top - fRing, button.rect.bottom + fRing},
                                        m_keyed, m_nPageViewport);
        const PixelBox inner = ToPixels(button.rect, m_keyed, m_nPageViewport);
        int nRing = 0;
        int nOpen = 0;
        for (int y = outer.y0; y < outer.y1; ++y) {
            for (int x = outer.x0; x < outer.x1; ++x) {
                if (x >= inner.x0 && x < inner.x1 && y >= inner.y0 && y < inner.y1) {
                    continue;
                }
                ++nRing;
                nOpen += Diff(Pixel(m_keyed, x, y), kKeyRgb) < 60 ? 1 : 0;
            }
        }
        if (nRing >= 16 && nOpen * 10 >= nRing * 9) {
            Finding(button.control ? button.control->GetID() : -1,
                    "button stands outside its page's panels, what lies under all round it");
        }
    }
    // Buttons: a caption, or a picture with a sign on it.
    for (const ButtonRec& button : m_vButtons) {
        bool bCaption = false;
        for (const GlyphRec& g : m_vGlyphs) {
            if (g.control == button.control) {
                bCaption = true;
                break;
            }
        }
        if (bCaption) {
            continue;
        }
        // The inner part (the border left out) must not be one colour.
        const float fW = button.rect.right - button.rect.left;
        const float fH = button.rect.bottom - button.rect.top;
        const RECTF inner{button.rect.left + fW * 0.2f, button.rect.right - fW * 0.2f, button.rect.top + fH * 0.2f,
                          button.rect.bottom - fH * 0.2f};
        const PixelBox b = ToPixels(inner, m_full, m_nPageViewport);
        if (b.Area() < 4) {
            continue;
        }
        const uint8_t* pBase = Pixel(m_full, (b.x0 + b.x1) / 2, b.y0);
        int nSign = 0;
        for (int y = b.y0; y < b.y1; ++y) {
            for (int x = b.x0; x < b.x1; ++x) {
                nSign += Diff(Pixel(m_full, x, y), pBase) > 90 ? 1 : 0;
            }
        }
        if (nSign * 100 < b.Area() * 3) {
            Finding(button.control->GetID(),
                    std::string(button.image ? "button is a blank plate" : "button draws nothing") +
                        " (no caption, no sign)");
        }
    }
}
