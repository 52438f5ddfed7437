#pragma once
// The side bar of feature entries that every full-screen page draws in eight
// of its own controls. The entries are the role page's list (the role function
// table, read once); a page names its first control and its own entry's
// function. A locked entry (its unlock variable below 1) is grey under a
// banner with text 11016 and cannot be pressed; the page's own entry carries
// the marker animation and cannot be pressed either; lifting a pressed entry
// runs its function in the public-function script (a missing one does nothing).
// Drawing reads the role variables again every frame and allocates nothing.

#include <cstdint>
#include <vector>

#include "vxUI/vxUIManager.h"

namespace vx::ui {
class Dialog;
class TypeFont;
}  // namespace vx::ui

class CFreshRoleAttributePage;

class FunctionBar {
public:
    static constexpr int kMaxEntries = 8;

    // nFirstID: the control of entry 0 (entry i is nFirstID + i); pszOwn: the
    // function name of the page's own entry (kept, not copied).
    FunctionBar(unsigned int nFirstID, const char* pszOwn);

    // Entries, grown pressed entry, locks and the own-entry marker.
    void Render(vx::ui::Dialog* pPage, vx::ui::TypeFont* pFont);
    // A touch beginning in an entry: true when it lies in one (the touch ends
    // there), pressing it when it is open and not the own entry (sound 3).
    bool TouchBegan(vx::ui::Dialog* pPage, float x, float y);
    // Leaving the pressed entry clears the press and returns true.
    bool TouchMoved(vx::ui::Dialog* pPage, float x, float y);
    // Runs the pressed entry; true when one was pressed. The press is cleared.
    bool TouchEnded();

    int GetPressed() const { return m_nPressed; }
    void Reset() { m_nPressed = -1; }
    void ResetMarker() { m_marker.dwCurTime = 0; }
    // Number of entries shown (at most eight).
    static int Count();
    // Whether entry i is locked for the main player.
    static bool IsLocked(int i);

private:
    int EntryAt(vx::ui::Dialog* pPage, float x, float y) const;

    unsigned int m_nFirstID;
    const char* m_pszOwn;
    int m_nPressed = -1;
    vx::ui::Manager::tagSequecenAnim m_marker;
};
