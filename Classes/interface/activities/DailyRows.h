#pragma once
// What the task list pages share: the built-in rows' states from the role's
// variables and the server clock, a row button's click, the list's touches,
// scroll bar and clipped rows, and the reward line of a row.

#include <cstddef>
#include <string>
#include <vector>

#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"

class CPlayer;
namespace cc {
class CCTouch;
}
namespace vx::ui {
class Dialog;
class TypeFont;
}

namespace dailyrows {

constexpr int kMonthCardRow = 300017;
constexpr int kMiddayRow = 300018;
constexpr int kTimedRow = 300019;
constexpr int kEveningRow = 300040;

// The parts of the text between the separators (one empty part for "").
std::vector<std::string> Split(const std::string& s, char c);
// The server's local hour (0 without a game manager).
int ServerHour();
// A stamina or activity row: claimable (2) inside the hours while the flag is
// below 1, else taken (4); outside the hours 9.
int StaminaState(CPlayer* pMain, int nHour, int nFirst, int nLast, const char* pszFlag);
// The month-card row's state (7 no card, 2 claimable, 8 claimed with at most
// three days left, else 4) and its description, cut to the buffer.
int MonthCardState(CPlayer* pMain, char* pszDesc, size_t nSize);
// A row button's click (mining and auto-fight refuse it and close the page):
// the month card claimed or the mall opened, the daily stamina taken on a
// stamina row, a task handed in or gone to.
void Click(vx::ui::Dialog* pPage, int nTaskID, int nState, bool bStaminaRow);

// A list's press: where the finger came down inside the list and where it
// lifted within 50 units of that height ((0, 0) for none), and the pressed
// row's key (-1 for none).
struct ListPress {
    POINTF down{0.0f, 0.0f};
    POINTF up{0.0f, 0.0f};
    int pressed = -1;

    void Clear();
    void Began(const RECTF& rcList, float x, float y);
    // A finger more than 50 units from where it came down presses nothing.
    void Moved(float y);
    // No row pressed yet and the finger came down on the button.
    bool Presses(const RECTF& rcButton) const;
    // The row of the key pressed and the finger lifted on its button.
    bool Taps(int nKey, const RECTF& rcButton) const;
    void Ended(const RECTF& rcList, float x, float y);
    // The frame's press and tap of row nKey's button: a press plays sound 3
    // and keeps the key; true when the row is tapped.
    bool PressOrTap(int nKey, const RECTF& rcButton);
};

// A page opened while the player is in a team first asks (text 150000)
// whether to leave it; pfnYes reopens the page. True when it asked.
bool AskLeaveTeam(bool bCheckTeam, void (*pfnYes)(void*));
// Hides the page, giving up the popup when it holds it.
void HidePopup(vx::ui::Dialog* pPage);

// The list 2000's part of the touch handlers (a null touch does nothing):
// where the finger came down and where it lifted.
void TouchDown(vx::ui::Dialog* pPage, ListPress& press, cc::CCTouch* pTouch);
void TouchUp(vx::ui::Dialog* pPage, ListPress& press, cc::CCTouch* pTouch);
// A finger moving within the list 2000 of four rows or more drags the offset
// with it: true when it did (the caller limits the offset).
bool Drag(vx::ui::Dialog* pPage, cc::CCTouch* pTouch, size_t nRows, float& fOffset);

// Rows wholly inside the list are drawn at their screen places, rows partly
// inside it under the list's clip (moved into the clip), rows wholly outside
// not at all: draw(key, row, i, dx, dy) for row i at rowRect(i).
template <class Map, class RowRect, class Draw>
void DrawClipped(const RECTF& rcList, Map& rows, RowRect rowRect, Draw draw)
{
    int i = 0;
    for (auto& entry : rows) {
        const RECTF rcRow = rowRect(i);
        if (rcRow.top >= rcList.top && rcRow.bottom <= rcList.bottom) {
            draw(entry.first, entry.second, i, 0.0f, 0.0f);
        } else if (rcRow.bottom > rcList.top && rcRow.top < rcList.bottom) {
            vx::graphics::BeginClipRectRender(&rcList, 18);
            draw(entry.first, entry.second, i, -rcList.left, -rcList.top);
            vx::graphics::EndClipRectRender();
        }
        ++i;
    }
}

// The empty track 1006 in the style's pieces, when shown.
void DrawTrack(vx::ui::Dialog* pPage, const uint16_t* pPieces);

// The label 30670 at 0.9 of the font's size; the x after it.
float RewardLabel(vx::ui::TypeFont* pFont, float x, float y);
// One reward: the amount (into the buffer) at 0.9 of the font's size, then
// icon nIcon of set nSet as high as the text; the x after it.
float RewardItem(char* pszBuf, size_t nSize, float x, float y, int nAmount, unsigned int nSet, unsigned int nIcon);
// The reward label ("" when bLabel is false), then the row's amounts (money,
// gold, experience, mljh, ryz, stamina) and goods, the occupation's too.
template <class Row>
void RewardLine(vx::ui::TypeFont* pFont, char* pszBuf, size_t nSize, float x, float y, const Row& row, bool bLabel)
{
    if (bLabel) {
        x = RewardLabel(pFont, x, y);
    }
    const int amounts[6] = {row.money, row.gold, row.exp, row.mljh, row.ryz, row.tl};
    static const unsigned int kIcons[6] = {30, 29, 98, 134, 123, 31};
    for (int k = 0; k < 6; ++k) {
        if (amounts[k] != 0) {
            x = RewardItem(pszBuf, nSize, x, y, amounts[k], 0, kIcons[k]);
        }
    }
    for (const auto* pList : {&row.goods, &row.occgoods}) {
        for (const auto& g : *pList) {
            x = RewardItem(pszBuf, nSize, x, y, g.count, static_cast<unsigned int>(g.imagesetid),
                           static_cast<unsigned int>(g.iconid));
        }
    }
}

// A row's button: 150 x 49, 30 in from the row's right, centred on it.
RECTF RowButton(const RECTF& rcRow);
// The page's scroll bar as created: style bit 0x2000, position and maximum 0,
// hidden and disabled.
void HideScrollbar(vx::ui::Dialog* pPage, unsigned int nID);

// The list's scroll bar 1005 and empty track 1006 for n rows, three in view:
// the track below four rows, else the bar at position 0.
void ShowListBar(vx::ui::Dialog* pPage, int n);
// The offset kept within 0 .. (n - 3) x pitch, and the bar's position set from it.
float LimitOffset(vx::ui::Dialog* pPage, float fOffset, int n, float fRowHeight, float fPitch);

}  // namespace dailyrows
