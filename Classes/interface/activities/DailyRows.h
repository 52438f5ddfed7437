#pragma once
// What the two daily task pages share: the built-in rows' states from the
// role's variables and the server clock, and a row button's click.

#include <cstddef>
#include <string>
#include <vector>

#include "vxMath/vxMath.h"

class CPlayer;
namespace vx::ui {
class Dialog;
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
};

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
