#pragma once
// Edit boxes with placeholders on the login and register pages, and the
// lifting of a touched box (with its label) to the top of the screen.

#include <string>

namespace vx {
namespace ui {
class EditBox;
class Window;
}  // namespace ui
}  // namespace vx

namespace loginui {

// The language text of the id, "" when it has none.
std::string Text(int nID);
// The same without a copy (for drawing).
const char* CText(int nID);
// The box's text is neither empty nor its placeholder.
bool IsRealText(vx::ui::EditBox* pBox, int nPlaceholderID);
// One frame of a placeholder box: active → real colour, placeholder removed;
// real text → real colour (password boxes masked); empty → placeholder colour
// and placeholder text, unmasked.
void UpdatePlaceholderBox(vx::ui::EditBox* pBox, int nPlaceholderID, bool bPassword);

// Saved left and top of a window.
struct SavedPos {
    int x = 0, y = 0;
    void Take(vx::ui::Window* pWindow);
    void Restore(vx::ui::Window* pWindow) const;
};
// Lifts the box to the top of the screen with its label centred on it
// (bLift), or puts both back at their saved places.
void LiftBox(vx::ui::Window* pBox, const SavedPos& box, vx::ui::Window* pLabel, const SavedPos& label, bool bLift);
// The button or static reports a click (the read clears it).
bool Clicked(vx::ui::Window* pWindow);
// The touch point lies inside the window's rectangle (visible or not).
bool InRect(vx::ui::Window* pWindow, float x, float y);

}  // namespace loginui
