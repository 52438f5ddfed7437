#pragma once
// Taps and typing as a player makes them: SDL mouse and text events pushed at
// window pixels and pumped into the view's touch dispatcher and keyboard
// service. Positions are design (UI) points, y up, mapped through the view's
// current design resolution. Main thread only.

#include <string>
#include <vector>

#include "GLTestContext.h"

namespace vx {
namespace ui {
class Window;
}
}  // namespace vx

// Window pixel (origin top left) of a design point.
void DesignToWindowPixel(float x, float y, int* pX, int* pY);
// The pixels the last frame drew inside a design rectangle (left, top, right,
// bottom with y up; a one-pixel border left out), rows from the bottom.
std::vector<Rgba> ReadDesignRect(float left, float top, float right, float bottom);
// Light pixels (every channel 200 or more, such as white caption strokes)
// inside a design rectangle of the last frame: their number, the share of the
// rectangle they cover and the centre of their box as fractions of the
// rectangle's width and height (0.5, 0.5 when centred).
struct LightStrokes {
    int count = 0;
    float share = 0.0f;
    float cx = 0.0f;
    float cy = 0.0f;
};
LightStrokes ReadLightStrokes(float left, float top, float right, float bottom);
// How many pixels of two reads of one rectangle differ in some channel by more than the tolerance.
int CountChangedPixels(const std::vector<Rgba>& a, const std::vector<Rgba>& b, int nTolerance = 24);
// The lower left corner of the window (its right and top pixel, GL rows bottom
// up) where the HUD draws the idle stick's ring over every scene.
void StickCornerPixels(int* pRight, int* pTop);
// Pushes a press at the design point and pumps it.
void PressAt(float x, float y);
// Pushes a move with the button held to the design point and pumps it.
void DragTo(float x, float y);
// Pushes a release at the design point and pumps it.
void ReleaseAt(float x, float y);
// The centre of the window's rectangle.
void WindowCentre(const vx::ui::Window& w, float* pX, float* pY);
// Pushes one SDL text event and pumps it (the keyboard must be attached).
void TypeSdlText(const std::string& strUtf8);
