#pragma once
// The SDL2 side of the Linux platform layer: window with its GL ES 2.0 context,
// and the event pump. Stands in for EAGLView, CCES2Renderer and UIKit's event
// delivery. Runs headless with SDL_VIDEODRIVER=offscreen (EGL). Main thread only.

#include <cstdint>

namespace cc {
namespace sdl {

// Opens the window and context (with a depth buffer of depthBits, 0 for none)
// and makes it current; false with a console line. SDL's video subsystem, once
// started, stays loaded until process exit.
bool CreateSurface(int width, int height, const char* title, int depthBits = 16);
// Deletes the context and destroys the window.
void DestroySurface();
bool HasSurface();
void MakeCurrent();
// Presents the frame and hands it to GL (also where the swap does not).
void SwapBuffers();
// Drawable size in pixels; 0 x 0 without a surface.
void GetDrawableSize(int* width, int* height);

// The device back key (the keypad dispatcher's back click) is Backspace while
// the keyboard is closed, and Escape unless this is switched off (the desktop
// debug keys take Escape). On by default.
void SetEscapeIsBackKey(bool on);

// Starts or stops text input. Stopping first hands any text being composed to
// the text-input dispatcher.
void SetTextInput(bool on);
// Text being composed (SDL_TEXTEDITING), empty when none.
const char* GetMarkedText();

// Handles every queued SDL event; returns how many were taken off the queue.
// Left mouse button: touch id 0 (moves while pressed); fingers: ids 1-5 from a
// fixed table (a sixth simultaneous touch is logged and dropped). Positions in
// drawable pixels, y down, to the shared GL view; touches of one phase that
// follow one another in the queue reach it as one call (three fingers down
// together: one began with three touches). While the keyboard is open:
// text input to the text-input dispatcher, Backspace as delete-backward, Return
// as "\n". The back key (see SetEscapeIsBackKey). Keys (as desktop virtual-key codes) and the wheel to the
// application's OnKeyDown / OnKeyUp / OnMouseWheel. Window close ends the
// director. The window's focus lost / gained reach the application as
// applicationWillResignActive / applicationDidBecomeActive, minimised /
// restored as applicationDidEnterBackground / applicationWillEnterForeground
// (each once per change), low memory as applicationDidReceiveMemoryWarning.
// Anything else is ignored.
int PumpEvents();

// Touches the pump holds down now (mouse and fingers).
int ActiveTouchCount();

// Sleeps the calling thread.
void SleepMicros(int64_t micros);

}  // namespace sdl
}  // namespace cc
