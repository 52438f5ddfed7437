/*
 * Turns design points and focus changes into SDL events and sends them through SDL's own queue.
 * PushFinger only queues; FingerDown, FingerMove and FingerUp also pump, as do the focus
 * functions. The director must already have its view, whose viewport and scale drive the
 * conversion.
 */
#include "FingerTouch.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "CCDirector.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/SdlPlatform.h"

void PushFinger(std::uint32_t type, std::int64_t nFinger, float x, float y)
{
    // Unrounded drawable pixels, so a design point comes back as it went in.
    cc::CCEGLView* pView = cc::CCDirector::sharedDirector()->getOpenGLView();
    const cc::CCRect& vp = pView->getViewPortRect();
    const float px = vp.origin.x + x * pView->getScaleX();
    // Design y grows upwards and SDL's downwards: with a frame 640 high, no offset and scale 1, y
    // = 100 becomes 540.
    const float py = pView->getFrameSize().height - (vp.origin.y + y * pView->getScaleY());
    int w = 0, h = 0;
    cc::sdl::GetDrawableSize(&w, &h);
    ASSERT_GT(w, 0) << "no surface";
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = nFinger;
    // SDL finger positions are fractions of the window: 480 of 960 pixels is 0.5.
    e.tfinger.x = px / static_cast<float>(w);
    e.tfinger.y = py / static_cast<float>(h);
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PumpFingers()
{
    cc::sdl::PumpEvents();
}

void FingerDown(std::int64_t nFinger, float x, float y)
{
    PushFinger(SDL_FINGERDOWN, nFinger, x, y);
    PumpFingers();
}

void FingerMove(std::int64_t nFinger, float x, float y)
{
    PushFinger(SDL_FINGERMOTION, nFinger, x, y);
    PumpFingers();
}

void FingerUp(std::int64_t nFinger, float x, float y)
{
    PushFinger(SDL_FINGERUP, nFinger, x, y);
    PumpFingers();
}

void LoseFocus()
{
    // The window's id is taken from the current GL window below, so the context has to be current
    // first.
    cc::sdl::MakeCurrent();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    cc::sdl::PumpEvents();
}

void RegainFocus()
{
    cc::sdl::MakeCurrent();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    cc::sdl::PumpEvents();
}
