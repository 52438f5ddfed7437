#pragma once
// What the general-skill, role-skill and meridian pages share: a skill
// level's stage and step, the pages' textures, the resource bar with the
// critters and the marks before the current and next level lines.

#include "vxMath/vxMath.h"

namespace vx::ui {
class Dialog;
class TypeFont;
}  // namespace vx::ui

namespace skillpages {

// (stage, step) of a level, five steps a stage; a level of 0 or less is
// stage 1 step 0.
void StageOf(int nLevel, int& nStage, int& nStep);
// Deletes the textures held and clears their handles.
void FreeTextures(unsigned int* pHandles, int n);
// The resource bar over controls 2000-2007: the gold, money, stamina and
// critters signs (icons 29, 30, 31 and 134 of set 0) and the main player's
// values in value boxes.
void CurrencyBar(vx::ui::Dialog* pPage, vx::ui::TypeFont* pFont);
// The plates before the current level's line nCur and, when bNext, the next
// level's line nNext: icon 189 of set 0 from 60 to 4 units left of the line,
// named "current" (kCurrentMark) and "next stage" (kNextMark) in white.
constexpr int kCurrentMark = 11957;
constexpr int kNextMark = 11958;
RECTF LevelMarkRect(vx::ui::Dialog* pPage, unsigned int nLine);
void LevelMarks(vx::ui::Dialog* pPage, vx::ui::TypeFont* pFont, unsigned int nCur, unsigned int nNext, bool bNext);

}  // namespace skillpages
