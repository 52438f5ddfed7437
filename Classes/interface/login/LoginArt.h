#pragma once
// Drawing shared by the account login page and the platform login page: the
// hero pictures, the scrolling notice, and the waiting view with its spinner.

#include <string>
#include <vector>

#include "interface/framework/FlingScroll.h"

struct RECTF;

namespace vx {
namespace ui {
class TypeFont;
class Scrollbar;
class Window;
}  // namespace ui
}  // namespace vx

namespace loginui {

// The three hero pictures and how far each edge (left, right, top, bottom)
// has moved at the far end of its stroke.
extern const char* const kHeroTextures[3];
extern const float kHeroStroke[3][4];

// The text cut at every "\r\n" (an empty text gives one empty line).
void SplitLines(const std::string& strText, std::vector<std::string>& vLines);

// The texture over the rectangle, each edge (left, right, top, bottom) moved
// by its offset (none when pEdge is null).
void DrawPicture(const RECTF& rc, unsigned int hTexture, const float* pEdge = nullptr);

// One frame of the notice's scrolling: a list longer than nFit lines flings on,
// stays within its range and moves the bar; a shorter one goes back to the top.
// Returns whether the list scrolls.
bool ScrollNotice(FlingScroll& scroll, int nLines, int nFit, float fLineH, vx::ui::Scrollbar* pBar);

// The notice lines from the scroll offset on, clipped to the area, each with a
// dark shadow; rcLine is the first line's cell (of non-zero height).
void DrawNoticeLines(vx::ui::TypeFont* pFont, const RECTF& rcArea, const RECTF& rcLine, float fOffset,
                     const std::vector<std::string>& vLines, int nFit);

// The button's icon (inside DrawIconBegin/End), 5 units larger on every side
// while pressed; nothing for a null button.
void DrawButtonIcon(vx::ui::Window* pButton, unsigned int nIcon, bool bPressed);

// The waiting view: the spinner at fAngle, the cancel button and the queue
// place (or the plain waiting text while nQueuePos < 0). Any window may be null.
void DrawWaiting(vx::ui::TypeFont* pFont, vx::ui::Window* pSpin, vx::ui::Window* pCancel, vx::ui::Window* pText,
                 float fAngle, int nQueuePos);

}  // namespace loginui
