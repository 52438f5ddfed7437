#pragma once
// Dialogs that cover what lies under them: the UI manager's touch routing
// gives a touch inside such a dialog's frame to no dialog behind it, except a
// dialog whose began had that touch (it follows its touch to the end), and
// brings no dialog behind it to the front. A dialog that draws a backdrop over
// the whole screen around its frame covers every point. The page table marks
// the pages that cover the town. Main thread only.

namespace vx {
namespace ui {

class Dialog;

// Marks or unmarks a dialog; the marks are dropped with the manager's dialogs
// (Manager::Destroy).
void SetCoverTouches(const Dialog* pDialog, bool bCover);
bool CoversTouches(const Dialog* pDialog);
// Marks or unmarks a covering dialog whose backdrop fills the screen: it then
// covers points outside its frame as well.
void SetCoverScreen(const Dialog* pDialog, bool bWhole);

}  // namespace ui
}  // namespace vx
