#include "platform/linux/SdlPlatform.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "CCDirector.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "platform/CCCommon.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/ccGLStateCache.h"
#include "text_input_node/CCIMEDispatcher.h"

namespace cc {
namespace sdl {

namespace {

bool s_videoReady = false;
SDL_Window* s_window = nullptr;
SDL_GLContext s_context = nullptr;

bool s_textInputOn = false;
char s_markedText[256] = {};
// Escape is the device back key unless the desktop debug keys take it.
bool s_escapeIsBack = true;

// Touch sources: the left mouse button is platform touch id 0; fingers get ids
// 1..kMaxFingers from a fixed table keyed by SDL's 64-bit device and finger ids.
constexpr int kMaxTouches = 5;  // as many as the view tracks
constexpr int kMouseTouchId = 0;
constexpr int kMaxFingers = kMaxTouches;

struct FingerSlot {
    bool used;
    SDL_TouchID device;
    SDL_FingerID finger;
};
FingerSlot s_fingers[kMaxFingers] = {};
bool s_mouseDown = false;

enum TouchPhase { kBegin, kMove, kEnd, kCancel };

int activeTouches() {
    int n = s_mouseDown ? 1 : 0;
    for (const FingerSlot& slot : s_fingers) {
        n += slot.used ? 1 : 0;
    }
    return n;
}

int findFinger(SDL_TouchID device, SDL_FingerID finger) {
    for (int i = 0; i < kMaxFingers; ++i) {
        if (s_fingers[i].used && s_fingers[i].device == device && s_fingers[i].finger == finger) {
            return i;
        }
    }
    return -1;
}

int freeFinger() {
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!s_fingers[i].used) {
            return i;
        }
    }
    return -1;
}

// Touches of one phase gathered from consecutive events of one pump, handed
// to the view as one call, as a touch screen reports the fingers of one event.
constexpr int kMaxBatch = 10;
struct TouchBatch {
    TouchPhase phase;
    int count;
    int ids[kMaxBatch];
    float xs[kMaxBatch];
    float ys[kMaxBatch];
};
TouchBatch s_batch = {};

// The gathered touches to the view in drawable pixels, y down. Nothing
// without a window.
void flushTouches() {
    if (s_batch.count == 0) {
        return;
    }
    // A copy: a handler may close the window, which sends touches of its own.
    TouchBatch batch = s_batch;
    s_batch.count = 0;
    CCEGLView* view = CCEGLView::existingOpenGLView();
    if (!view || !s_window) {
        return;
    }
    switch (batch.phase) {
        case kBegin:
            view->handleTouchesBegin(batch.count, batch.ids, batch.xs, batch.ys);
            break;
        case kMove:
            view->handleTouchesMove(batch.count, batch.ids, batch.xs, batch.ys);
            break;
        case kEnd:
            view->handleTouchesEnd(batch.count, batch.ids, batch.xs, batch.ys);
            break;
        case kCancel:
            view->handleTouchesCancel(batch.count, batch.ids, batch.xs, batch.ys);
            break;
    }
}

// Adds a touch to the batch. Another phase, a touch already in the batch (a
// second move of one finger) or a full batch sends what was gathered first,
// so the view sees the events in their order.
void sendTouch(TouchPhase phase, int id, float x, float y) {
    bool flush = s_batch.count > 0 && (s_batch.phase != phase || s_batch.count == kMaxBatch);
    for (int i = 0; i < s_batch.count && !flush; ++i) {
        flush = s_batch.ids[i] == id;
    }
    if (flush) {
        flushTouches();
    }
    s_batch.phase = phase;
    s_batch.ids[s_batch.count] = id;
    s_batch.xs[s_batch.count] = x;
    s_batch.ys[s_batch.count] = y;
    ++s_batch.count;
}

bool isTouchEvent(Uint32 type) {
    return type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP || type == SDL_MOUSEMOTION ||
           type == SDL_FINGERDOWN || type == SDL_FINGERMOTION || type == SDL_FINGERUP;
}

// Window coordinates (mouse) to drawable pixels.
void windowToPixels(int wx, int wy, float* px, float* py) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    if (s_window) {
        SDL_GetWindowSize(s_window, &ww, &wh);
        SDL_GL_GetDrawableSize(s_window, &dw, &dh);
    }
    *px = (ww > 0) ? static_cast<float>(wx) * static_cast<float>(dw) / static_cast<float>(ww) : static_cast<float>(wx);
    *py = (wh > 0) ? static_cast<float>(wy) * static_cast<float>(dh) / static_cast<float>(wh) : static_cast<float>(wy);
}

// Normalised finger coordinates to drawable pixels.
void fingerToPixels(float nx, float ny, float* px, float* py) {
    int dw = 0, dh = 0;
    GetDrawableSize(&dw, &dh);
    *px = nx * static_cast<float>(dw);
    *py = ny * static_cast<float>(dh);
}

bool acceptNewTouch() {
    if (activeTouches() >= kMaxTouches) {
        CCLog("touch dropped: already %d touches down", kMaxTouches);
        return false;
    }
    return true;
}

void handleMouseButton(const SDL_MouseButtonEvent& e, bool down) {
    if (e.button != SDL_BUTTON_LEFT || e.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    float x = 0.0f, y = 0.0f;
    windowToPixels(e.x, e.y, &x, &y);
    if (down) {
        if (s_mouseDown || !acceptNewTouch()) {
            return;
        }
        s_mouseDown = true;
        sendTouch(kBegin, kMouseTouchId, x, y);
    } else if (s_mouseDown) {
        s_mouseDown = false;
        sendTouch(kEnd, kMouseTouchId, x, y);
    }
}

void handleMouseMotion(const SDL_MouseMotionEvent& e) {
    if (!s_mouseDown || e.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    float x = 0.0f, y = 0.0f;
    windowToPixels(e.x, e.y, &x, &y);
    sendTouch(kMove, kMouseTouchId, x, y);
}

void handleFinger(const SDL_TouchFingerEvent& e) {
    float x = 0.0f, y = 0.0f;
    fingerToPixels(e.x, e.y, &x, &y);
    if (e.type == SDL_FINGERDOWN) {
        if (findFinger(e.touchId, e.fingerId) >= 0 || !acceptNewTouch()) {
            return;
        }
        const int slot = freeFinger();
        if (slot < 0) {
            return;
        }
        s_fingers[slot] = FingerSlot{true, e.touchId, e.fingerId};
        sendTouch(kBegin, 1 + slot, x, y);
        return;
    }
    const int slot = findFinger(e.touchId, e.fingerId);
    if (slot < 0) {
        return;  // a finger that was dropped at its start
    }
    if (e.type == SDL_FINGERMOTION) {
        sendTouch(kMove, 1 + slot, x, y);
    } else {
        s_fingers[slot].used = false;
        sendTouch(kEnd, 1 + slot, x, y);
    }
}

void dropMarkedText() {
    s_markedText[0] = '\0';
}

// Keeps at most what the buffer holds, cut at a UTF-8 character boundary.
void setMarkedText(const char* text, size_t maxLen) {
    const size_t len = strnlen(text, maxLen);
    size_t keep = len < sizeof(s_markedText) - 1 ? len : sizeof(s_markedText) - 1;
    while (keep < len && keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) {
        --keep;
    }
    std::memcpy(s_markedText, text, keep);
    s_markedText[keep] = '\0';
}

void insertText(const char* text, int len) {
    CCIMEDispatcher* dispatcher = CCIMEDispatcher::sharedDispatcher();
    if (dispatcher) {
        dispatcher->dispatchInsertText(text, len);
    }
}

// Desktop virtual-key code of a key, 0 for keys without one.
unsigned int virtualKeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return 'A' + static_cast<unsigned int>(key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return '0' + static_cast<unsigned int>(key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return 112 + static_cast<unsigned int>(key - SDLK_F1);
    }
    switch (key) {
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return 13;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return 17;
        case SDLK_LALT:
        case SDLK_RALT: return 18;
        case SDLK_PAUSE: return 19;
        case SDLK_ESCAPE: return 27;
        case SDLK_SPACE: return 32;
        case SDLK_PAGEUP: return 33;
        case SDLK_PAGEDOWN: return 34;
        case SDLK_END: return 35;
        case SDLK_HOME: return 36;
        case SDLK_LEFT: return 37;
        case SDLK_UP: return 38;
        case SDLK_RIGHT: return 39;
        case SDLK_DOWN: return 40;
        case SDLK_INSERT: return 45;
        case SDLK_DELETE: return 46;
        default: return 0;
    }
}

bool isBackKey(SDL_Keycode key) {
    return (key == SDLK_BACKSPACE && !s_textInputOn) || (key == SDLK_ESCAPE && s_escapeIsBack);
}

void handleKey(const SDL_KeyboardEvent& e, bool down) {
    const SDL_Keycode key = e.keysym.sym;
    if (down && s_textInputOn) {
        if (key == SDLK_BACKSPACE) {
            dropMarkedText();
            CCIMEDispatcher* dispatcher = CCIMEDispatcher::sharedDispatcher();
            if (dispatcher) {
                dispatcher->dispatchDeleteBackward();
            }
        } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
            dropMarkedText();
            insertText("\n", 1);
        }
    }
    // Held keys repeat only as text editing, not as key presses.
    if (e.repeat) {
        return;
    }
    // The desktop's device back key.
    if (down && isBackKey(key)) {
        if (CCDirector* director = CCDirector::sharedDirector()) {
            director->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked);
        }
    }
    const unsigned int vk = virtualKeyOf(key);
    CCApplication* app = CCApplication::sharedApplication();
    if (vk == 0 || !app) {
        return;
    }
    // While a text box has the keyboard the keys type: no presses reach the
    // game's keys (W walks), Escape excepted. Releases still pass, so a key
    // held before the box took the focus stops.
    if (down && s_textInputOn && key != SDLK_ESCAPE) {
        return;
    }
    if (down) {
        app->OnKeyDown(vk);
    } else {
        app->OnKeyUp(vk);
    }
}

void handleWheel(const SDL_MouseWheelEvent& e) {
    int steps = e.y;
    if (e.direction == SDL_MOUSEWHEEL_FLIPPED) {
        steps = -steps;
    }
    CCApplication* app = CCApplication::sharedApplication();
    if (steps != 0 && app) {
        // 120 per notch, two's complement in the unsigned argument.
        app->OnMouseWheel(static_cast<unsigned int>(steps * 120));
    }
}

// Lifecycle of the window as the application sees it: active while it has
// the input focus, in the background while minimised.
bool s_active = true;
bool s_background = false;

void cancelActiveTouches();

void resignActive(CCApplication* app) {
    if (s_active) {
        s_active = false;
        app->applicationWillResignActive();
    }
}

// Focus lost and gained pause and resume; minimised and restored are the
// background and foreground steps. A minimised window is inactive too, as a
// backgrounded application is; it becomes active again with the focus.
void handleWindowEvent(const SDL_WindowEvent& e) {
    if (!s_window || e.windowID != SDL_GetWindowID(s_window)) {
        return;
    }
    if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Touches held then never end: the view is told they were cancelled.
        cancelActiveTouches();
    }
    CCApplication* app = CCApplication::sharedApplication();
    if (!app) {
        return;
    }
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            resignActive(app);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!s_active) {
                s_active = true;
                app->applicationDidBecomeActive();
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            resignActive(app);
            if (!s_background) {
                s_background = true;
                app->applicationDidEnterBackground();
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:  // also sent when a maximised window is restored
            if (s_background) {
                s_background = false;
                app->applicationWillEnterForeground();
            }
            break;
        default:
            break;
    }
}

void handleEvent(SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            CCDirector::sharedDirector()->end();
            break;
        case SDL_MOUSEBUTTONDOWN:
            handleMouseButton(e.button, true);
            break;
        case SDL_MOUSEBUTTONUP:
            handleMouseButton(e.button, false);
            break;
        case SDL_MOUSEMOTION:
            handleMouseMotion(e.motion);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(e.tfinger);
            break;
        case SDL_TEXTINPUT:
            if (s_textInputOn) {
                dropMarkedText();
                insertText(e.text.text, static_cast<int>(strnlen(e.text.text, sizeof(e.text.text))));
            }
            break;
        case SDL_TEXTEDITING:
            if (s_textInputOn) {
                setMarkedText(e.edit.text, sizeof(e.edit.text));
            }
            break;
        case SDL_TEXTEDITING_EXT:
            if (s_textInputOn && e.editExt.text) {
                setMarkedText(e.editExt.text, SIZE_MAX);
            }
            SDL_free(e.editExt.text);
            break;
        case SDL_KEYDOWN:
            handleKey(e.key, true);
            break;
        case SDL_KEYUP:
            handleKey(e.key, false);
            break;
        case SDL_MOUSEWHEEL:
            handleWheel(e.wheel);
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(e.window);
            break;
        case SDL_APP_LOWMEMORY:
            if (CCApplication* app = CCApplication::sharedApplication()) {
                app->applicationDidReceiveMemoryWarning();
            }
            break;
        default:
            break;  // audio, device and user events are not ours
    }
}

// Ends every touch the pump holds, so that no view slot stays taken when the
// window goes away.
void cancelActiveTouches() {
    if (s_mouseDown) {
        s_mouseDown = false;
        sendTouch(kCancel, kMouseTouchId, 0.0f, 0.0f);
    }
    for (int i = 0; i < kMaxFingers; ++i) {
        if (s_fingers[i].used) {
            s_fingers[i].used = false;
            sendTouch(kCancel, 1 + i, 0.0f, 0.0f);
        }
    }
    flushTouches();
}

void setGLAttributes(int depthBits) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

bool ensureVideo() {
    if (s_videoReady) {
        return true;
    }
    // Touches arrive once: no mouse events made from touches, no touches from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        CCLog("SDL video init failed: %s", SDL_GetError());
        return false;
    }
    setGLAttributes(16);
    // The video subsystem and the GL library stay loaded until process exit:
    // unloading Mesa (SDL_Quit, or destroying the last GL window while SDL holds
    // the only reference) leaves allocations that LeakSanitizer reports from an
    // unknown module and cannot suppress.
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        CCLog("SDL GL library load failed: %s", SDL_GetError());
        return false;
    }
    s_videoReady = true;
    return true;
}

}  // namespace

bool CreateSurface(int width, int height, const char* title, int depthBits) {
    if (s_window) {
        return true;
    }
    if (!ensureVideo()) {
        return false;
    }
    setGLAttributes(depthBits);
    s_window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!s_window) {
        CCLog("SDL window %dx%d failed: %s", width, height, SDL_GetError());
        return false;
    }
    s_context = SDL_GL_CreateContext(s_window);
    if (!s_context) {
        CCLog("OpenGL ES 2.0 context failed: %s", SDL_GetError());
        SDL_DestroyWindow(s_window);
        s_window = nullptr;
        return false;
    }
    if (SDL_GL_MakeCurrent(s_window, s_context) != 0) {
        CCLog("OpenGL ES context not current: %s", SDL_GetError());
        DestroySurface();
        return false;
    }
    // Vertex array objects are extension entry points; the state cache loads them through SDL.
    ccGLSetProcLoader(SDL_GL_GetProcAddress);
    // Frames are paced by the refresh clock, not by the swap.
    SDL_GL_SetSwapInterval(0);
    // SDL starts text input with the video subsystem; the keyboard starts closed.
    SDL_StopTextInput();
    s_textInputOn = false;
    dropMarkedText();
    s_active = true;
    s_background = false;

    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s_window, &w, &h);
    CCLog("cc: surface size: %dx%d", w, h);
    return true;
}

void DestroySurface() {
    cancelActiveTouches();
    if (s_textInputOn) {
        SDL_StopTextInput();
        s_textInputOn = false;
    }
    dropMarkedText();
    if (s_context) {
        SDL_GL_MakeCurrent(s_window, nullptr);
        SDL_GL_DeleteContext(s_context);
        s_context = nullptr;
    }
    if (s_window) {
        SDL_DestroyWindow(s_window);
        s_window = nullptr;
    }
}

bool HasSurface() {
    return s_window != nullptr && s_context != nullptr;
}

void MakeCurrent() {
    if (HasSurface() && SDL_GL_GetCurrentContext() != s_context) {
        SDL_GL_MakeCurrent(s_window, s_context);
    }
}

void SwapBuffers() {
    if (HasSurface()) {
        SDL_GL_SwapWindow(s_window);
        // The offscreen driver draws into a pixel buffer, whose swap does
        // nothing: the frame goes to GL here, as a window's swap sends it, or
        // the software GL keeps frame after frame queued in its heap.
        glFlush();
    }
}

void GetDrawableSize(int* width, int* height) {
    int w = 0, h = 0;
    if (s_window) {
        SDL_GL_GetDrawableSize(s_window, &w, &h);
    }
    if (width) {
        *width = w;
    }
    if (height) {
        *height = h;
    }
}

void SetEscapeIsBackKey(bool on)
{
    s_escapeIsBack = on;
}

void SetTextInput(bool on) {
    if (!s_videoReady || on == s_textInputOn) {
        return;
    }
    if (on) {
        SDL_StartTextInput();
        s_textInputOn = true;
        return;
    }
    // Closing ends the composition: what was being composed counts as typed.
    if (s_markedText[0] != '\0') {
        char text[sizeof(s_markedText)];
        std::memcpy(text, s_markedText, sizeof(text));
        dropMarkedText();
        insertText(text, static_cast<int>(std::strlen(text)));
    }
    SDL_StopTextInput();
    s_textInputOn = false;
}

const char* GetMarkedText() {
    return s_markedText;
}

int PumpEvents() {
    if (!s_videoReady) {
        return 0;
    }
    int handled = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ++handled;
        if (!isTouchEvent(e.type)) {
            flushTouches();  // touches before keys, text and window events
        }
        handleEvent(e);
    }
    flushTouches();
    return handled;
}

int ActiveTouchCount() {
    return activeTouches();
}

void SleepMicros(int64_t micros) {
    if (micros <= 0) {
        return;
    }
    timespec ts;
    ts.tv_sec = static_cast<time_t>(micros / 1000000);
    ts.tv_nsec = static_cast<long>((micros % 1000000) * 1000);
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

}  // namespace sdl
}  // namespace cc
