/*
 * Compares window rectangles, sets up drawing in pixel coordinates and feeds input to UI tests at
 * two levels. Mouse events go into SDL's own queue and wait there until they are polled. The touch
 * callbacks share one push method, which turns a whole touch set into a single event for the input
 * manager.
 */
#include "UiTestSupport.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "GLTestContext.h"
#include "cocoa/CCSet.h"
#include "km/GL/matrix.h"
#include "km/km.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxInput/vxInput.h"
#include "vxUI/vxWindow.h"

::testing::AssertionResult WindowRectIs(const vx::ui::Window& w, const WindowRect& r)
{
    RECTF got;
    w.GetRect(&got);
    // Edges are compared without tolerance, so even a rounding difference in a computed edge is a
    // mismatch.
    if (got.left == r.left && got.right == r.right && got.top == r.top && got.bottom == r.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rect (" << got.left << ", " << got.right << ", " << got.top << ", "
                                         << got.bottom << "), expected (" << r.left << ", " << r.right << ", "
                                         << r.top << ", " << r.bottom << ")";
}

void UseWindowPixelSpace()
{
    glViewport(0, 0, GLTestContext::kWidth, GLTestContext::kHeight);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    // This multiplies onto the current matrix, so without the identity loaded above an earlier
    // projection would remain in the result.
    kmGLMultMatrix(
        kmMat4OrthographicProjection(&ortho, 0, GLTestContext::kWidth, 0, GLTestContext::kHeight, -1024, 1024));
    // The model-view stack is left current, so later matrix calls do not alter the projection.
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
}

void PushSdlMouse(std::uint32_t type, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        // Every type other than motion is filled in as a button event, and anything but
        // SDL_MOUSEBUTTONDOWN counts as a release.
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    // SDL returns 0 when an event filter drops the event and a negative value on error, so both
    // fail. The assertion leaves only this function; the calling test runs on.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void GameLayerStandIn::ccTouchesBegan(cc::CCSet* s, cc::CCEvent*)
{
    push(vx::input::TOUCHES_BEGAN, s);
}

void GameLayerStandIn::ccTouchesMoved(cc::CCSet* s, cc::CCEvent*)
{
    push(vx::input::TOUCHES_MOVED, s);
}

void GameLayerStandIn::ccTouchesEnded(cc::CCSet* s, cc::CCEvent*)
{
    push(vx::input::TOUCHES_ENDED, s);
}

void GameLayerStandIn::ccTouchesCancelled(cc::CCSet* s, cc::CCEvent*)
{
    push(vx::input::TOUCHES_CANCELLED, s);
}

void GameLayerStandIn::push(int type, cc::CCSet* set)
{
    vx::input::tagTouchesEvent e;
    e.type = type;
    vx::input::tagTouchesPointInfo points[vx::input::MAX_EVENT_TOUCHES];
    // Touches past MAX_EVENT_TOUCHES are dropped, which keeps points within its bounds.
    for (cc::CCSetIterator it = set->begin(); it != set->end() && e.count < vx::input::MAX_EVENT_TOUCHES; ++it) {
        cc::CCTouch* t = static_cast<cc::CCTouch*>(*it);
        e.touches[e.count] = *t;
        // The first member is true for ended and cancelled touches alike, and false for began and
        // moved.
        points[e.count] = {type == vx::input::TOUCHES_ENDED || type == vx::input::TOUCHES_CANCELLED, t->getID(),
                           t->getLocation()};
        ++e.count;
    }
    vx::input::Manager::GetInstance()->RefleshTouchPoint(points, e.count);
    vx::input::Manager::GetInstance()->PushTouchesEvent(e);
}
