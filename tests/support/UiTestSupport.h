#pragma once
// Plumbing of the tests that drive pages through real SDL events, the touch
// dispatcher, the input queue and the UI manager. Main thread only.

#include <gtest/gtest.h>

#include <cstdint>

#include "touch_dispatcher/CCTouchDelegateProtocol.h"

namespace vx {
namespace ui {
class Window;
}
}  // namespace vx

// A window rectangle in the order RECTF keeps it.
struct WindowRect {
    float left, right, top, bottom;
};

// The window's rectangle equals r exactly; the message shows both.
::testing::AssertionResult WindowRectIs(const vx::ui::Window& w, const WindowRect& r);

// Viewport over the whole test view; projection in window pixels (y up, origin
// at the lower left, depth ±1024); identity model-view.
void UseWindowPixelSpace();

// Pushes a left-button mouse event (SDL_MOUSEBUTTONDOWN/UP or SDL_MOUSEMOTION
// with the button held) at window pixel x, y; fails the test when SDL refuses it.
void PushSdlMouse(std::uint32_t type, int x, int y);

// What the game layer does with each touch callback: one input-queue event per
// callback, the touch points refreshed first, then the event pushed.
class GameLayerStandIn : public cc::CCTouchDelegate {
public:
    void ccTouchesBegan(cc::CCSet* s, cc::CCEvent*) override;
    void ccTouchesMoved(cc::CCSet* s, cc::CCEvent*) override;
    void ccTouchesEnded(cc::CCSet* s, cc::CCEvent*) override;
    void ccTouchesCancelled(cc::CCSet* s, cc::CCEvent*) override;

private:
    void push(int type, cc::CCSet* set);
};
