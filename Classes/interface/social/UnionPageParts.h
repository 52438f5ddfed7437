#pragma once
// What the own-union page and the training-union page share: the union
// command sender, the look both draw (backgrounds and frame styles), the page
// counter and turning of the eight-row lists, the member texts, the record
// sorting and drawing, the member row taps and the three battle entries.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "interface/social/MyGameUnionInfoPage.h"
#include "interface/social/UnionPageLook.h"
#include "vxMath/vxMath.h"

class CInterface;

namespace vx::ui {
class Dialog;
class TypeFont;
}  // namespace vx::ui

namespace unionpages {

using Member = CMyGameUnionInfoPage::tagUnionMemberInfo;
using Record = CMyGameUnionInfoPage::tagUnionRecord;

// Union command 1/byParam, zero-filled to nLen bytes (at most 552).
void Send(uint8_t byParam, size_t nLen);

// Pages of eight rows.
unsigned int PageCount(size_t n);

float CentreX(const RECTF& rc);

// The title band, the group box 3000 and the frames of 3001-3003 shown.
void RenderFrames(vx::ui::Dialog* pPage, const Look& look);
// The list's frame over 6000 and the white sheet inside it.
void RenderListFrame(vx::ui::Dialog* pPage, const Look& look);

// "cur/count" in control 6301.
void ShowPageText(vx::ui::Dialog* pPage, unsigned int nCurPage, unsigned int nPageCount);
// One page back (nStep < 0) or on within 1..nPageCount, the counter shown;
// bClearRows empties the row controls' texts.
void TurnPage(vx::ui::Dialog* pPage, unsigned int& nCurPage, unsigned int nPageCount, int nStep, bool bClearRows);

// The member's own-role fields (the role's position, the current scene) and
// its texts: power, level, contribution, role id, position and the name of
// its scene (left as it is for an unknown scene).
void FillMemberTexts(Member& m);

// Newest first, at most kMaxRecords kept; the number of pages.
unsigned int SortRecords(std::vector<Record>& list);

// The records of the page (1-based; 0 reads as 1): date centred under 7000
// in dwDateColor, text under 7001 in dwTextColor.
void RenderRecords(vx::ui::Dialog* pPage, vx::ui::TypeFont* pFont, const std::vector<Record>& list,
                   unsigned int nCurPage, uint32_t dwDateColor, uint32_t dwTextColor);
// n texts centred on the columns' centres, on one line.
void RenderCentred(vx::ui::TypeFont* pFont, const float* pCols, const char* const* pTexts, int n, float y,
                   uint32_t dwColor);

// A tapped member row (its text holds the role id): selects the member and
// opens its pop-up over the page; sound 3 first when bSound. True when a row
// was tapped.
bool TapMemberRow(vx::ui::Dialog* pPage, CInterface* pPages, const std::vector<Member>& list, uint32_t& dwSelect,
                  bool bSound);

// Battle entry i (0 online, 1 offline of kind nOffline, 2 overlord), after
// sound 3 and closing the page.
void OpenBattle(vx::ui::Dialog* pPage, CInterface* pPages, int i, int nOffline);

}  // namespace unionpages
