#pragma once
// vx::ui::Static and vx::ui::GroupBox, and what every control shares: the
// style-piece suffix tables, the nine-piece frame painter, piece look-up and
// the control text painter. A Static is a framed panel with one line of text,
// touch-transparent outside layout edit mode; its static DrawImage* functions
// are the page render functions' general frame painter. A GroupBox is a frame
// of eight border pieces around an optional inset solid background.
// Main thread only; nothing here allocates while drawing.

#include <cstdint>

#include "vxUI/vxControl.h"

namespace vx {
namespace ui {

class ImageSet;
class TypeFont;

// ---- Shared piece tables and nine-piece runs ----

// Position of each piece in a nine-piece run.
enum {
    PIECE_FILL = 0,
    PIECE_LEFT,
    PIECE_RIGHT,
    PIECE_TOP,
    PIECE_BOTTOM,
    PIECE_TOPLEFT,
    PIECE_TOPRIGHT,
    PIECE_BOTTOMLEFT,
    PIECE_BOTTOMRIGHT,
    NINE_PIECE_COUNT = 9,
};

const unsigned int STATIC_IMAGE_RECT_COUNT = 9;
const unsigned int GROUPBOX_IMAGE_RECT_COUNT = 8;

// "FrameFill", "FrameLeft", ... "FrameBottomRight" (a nine-piece run).
extern const char* const szConstStaticImageRect[STATIC_IMAGE_RECT_COUNT];
// The Frame run without "FrameFill": Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight.
extern const char* const szConstGroupBoxImageRect[GROUPBOX_IMAGE_RECT_COUNT];

// Image set held by the UI manager under the id; null above 199 or for an empty
// slot. A found set has its last-use time stamped.
ImageSet* GetControlImageSet(int nImageSetID);
// Font held by the UI manager under the id; null above 7 or for an empty slot.
TypeFont* GetControlFont(uint32_t dwFontID);

// Fills pOut[i] with the index of group + suffix i in the set, for every suffix
// of the table (0, with the image set's console line, for a missing name).
// Nothing is written when pSet is null.
void QueryPieces(ImageSet* pSet, const char* pszGroup, const char* const* pszSuffix, unsigned int nCount,
                 uint16_t* pOut);
// Width and height of a piece of the set, truncated to whole pixels; either
// out pointer may be null. 0 x 0 when pSet is null.
void PieceSize(ImageSet* pSet, uint16_t wPiece, int* pWidth, int* pHeight);

// Rounding of the nine-piece rule.
enum NINE_PIECE_ROUNDING {
    NINE_PIECE_EXACT = 0,       // sizes and positions as they are
    NINE_PIECE_TRUNC_CORNER,    // corner width and height truncated, positions exact
    NINE_PIECE_TRUNC_ALL,       // corner size, rectangle size and every position truncated
};

// Appends a nine-piece frame to the current UI quad batch, which must be open
// on the set's texture. pPieces holds a run in the order Fill, Left, Right,
// Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight. Corners are drawn at
// natural size; edges and fill stretched, or tiled at natural size when bTile.
// bFill false leaves the Fill out. Sizes are not clamped: a rectangle narrower
// than two corners gives negative edge widths. Writes the corner size used
// (TopLeft's natural size, after rounding) to the optional outputs. Nothing is
// drawn (corner size 0) when pSet or pPieces is null.
void DrawNinePiece(ImageSet* pSet, const RECTF& rc, const uint16_t* pPieces, bool bTile, uint32_t dwColor,
                   NINE_PIECE_ROUNDING eRound, bool bFill, float* pCornerW = nullptr, float* pCornerH = nullptr);

// One line of control text as its own text batch of the font: outlined in the
// shadow colour (offset 1) when bOutline, else once in the colour. Nothing for
// a null font or an empty text.
void RenderControlText(TypeFont* pFont, float x, float y, const char* pszText, uint32_t dwColor,
                       uint32_t dwShadow, bool bOutline, float fScale);

// Replaces the window's particle emitter with one read from m_strParticle and
// left stopped (inactive, elapsed = duration, no pending emission); none when
// the name is empty or the file cannot be read.
void CreateControlParticle(Window* pWindow);
// Moves the window's particle emitter (if any) to (x, y), advances it by the
// frame's game time and draws it.
void RenderControlParticle(Window* pWindow, float x, float y);

// The image set of the page frame painter (Static::DrawImageBegin).
extern int g_curStaticDrawImageSetID;

// ---- Static ----

class Static : public Control {
public:
    // Press states (the numbering of Button::BTNSTATUS).
    enum { STATE_HOVER = 0, STATE_NORMAL = 1, STATE_PUSHED = 2 };

    Static();
    ~Static() override;

    // Press state 1, no click, the control's attributes, the pieces when the
    // image name is valid; never becomes active.
    bool Create(tinyxml2::XMLElement* pElement) override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // Edit outline, then frame and text; nothing when hidden.
    void Render() override;
    void SetImageSetID(short nID) override;
    // Refills the pieces when the name is valid in the set; else keeps them.
    void SetImageRect(const char* pszName) override;
    // The window's hit test in edit mode; 0 otherwise (touch-transparent).
    int PtInRectF(const cc::CCPoint* pPoint) override;

    // The click flag, cleared by the read.
    virtual bool TestClick();
    // Frame in the background image colour, then the text; both arguments are unused.
    virtual void DrawStaticFrame(bool bUnused, float fUnused);

    // Page frame painter. Fills pOut with the nine Frame pieces of the group;
    // leaves it untouched for an id above 199 or a missing set.
    static void QueryStyleImageRectIndex(int nImageSetID, const char* pszGroup, uint16_t* pOut);
    // Makes the set current and begins a UI quad batch on its texture (when it exists).
    static void DrawImageBegin(int nImageSetID);
    // The nine-piece frame of the current set's pieces into the rectangle;
    // nothing without a current set.
    static void DrawImage(RECTF rc, const uint16_t* pPieces, bool bTile, uint32_t dwColor);
    // The same, looking the group's nine Frame pieces up on every call.
    static void DrawImage(RECTF rc, const char* pszGroup, bool bTile, uint32_t dwColor);
    static void DrawImageEnd();

    int32_t m_nState;
    uint16_t m_wImageRect[STATIC_IMAGE_RECT_COUNT];
    bool m_bClicked;

private:
    void QueryImageRect();
};

// ---- GroupBox ----

class GroupBox : public Control {
public:
    GroupBox();
    ~GroupBox() override;

    // The control's attributes and the pieces (when the set exists); background
    // drawn, in the text colour.
    bool Create(tinyxml2::XMLElement* pElement) override;
    // Eight border pieces on whole units, then the inset background quad.
    // Nothing but the edit outline when the image name is not valid.
    void Render() override;
    void SetImageSetID(short nID) override;
    void SetImageRect(const char* pszName) override;
    // 0 outside edit mode. In edit mode the window's test, with a hit inside
    // the frame's opening answering 0: the box is grabbed by its border only.
    int PtInRectF(const cc::CCPoint* pPoint) override;

    void SetDrawBackground(bool bDraw) { m_bDrawBackground = bDraw; }
    void SetBackgroundColor(uint32_t dwColor) { m_dwBackgroundColor = dwColor; }

    uint16_t m_wImageRect[GROUPBOX_IMAGE_RECT_COUNT];
    bool m_bDrawBackground;
    uint32_t m_dwBackgroundColor;

private:
    void QueryImageRect();
};

}  // namespace ui
}  // namespace vx
