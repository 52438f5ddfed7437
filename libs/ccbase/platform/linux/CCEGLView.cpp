/*
 * Keeps one shared view object on top of the SDL window and GL context, which can be closed and
 * reopened while the object stays. Opening reads the file-level size and depth settings, so
 * changing them affects only the next opening. For a frame, beginFrame decides whether drawing is
 * cut to one pixel, and swapBuffers runs the present hook, shows the result and lifts that cut.
 */
#include "platform/linux/CCEGLView.h"

#include <GLES2/gl2.h>

#include "platform/linux/CCDirectorCaller.h"
#include "platform/linux/SdlPlatform.h"

namespace cc {

namespace {

CCEGLView* s_pEglView = nullptr;
int s_windowWidth = 1024;
int s_windowHeight = 768;
int s_depthBits = 16;

}  // namespace

CCEGLView::CCEGLView()
    : m_bIMEKeyboardState(false),
      m_pPresentHook(nullptr),
      m_pPresentUser(nullptr),
      m_bSketchFrames(false),
      m_bWholeWanted(false),
      m_bFrameSketched(false) {}

CCEGLView::~CCEGLView() {
    // The shared pointer is cleared so that the next sharedOpenGLView call builds a new object
    // instead of using a freed one.
    if (s_pEglView == this) {
        s_pEglView = nullptr;
        sdl::DestroySurface();
    }
}

CCEGLView* CCEGLView::sharedOpenGLView() {
    if (!s_pEglView) {
        s_pEglView = new CCEGLView();
    }
    // A failed opening still leaves the object in s_pEglView, so existingOpenGLView returns it,
    // and the next call here tries to open again.
    if (!s_pEglView->isOpenGLReady() && !s_pEglView->openSurface()) {
        return nullptr;
    }
    return s_pEglView;
}

CCEGLView* CCEGLView::existingOpenGLView() {
    return s_pEglView;
}

void CCEGLView::setWindowSize(int width, int height) {
    if (width > 0 && height > 0) {
        s_windowWidth = width;
        s_windowHeight = height;
    }
}

void CCEGLView::setDepthBits(int bits) {
    if (bits >= 0) {
        s_depthBits = bits;
    }
}

bool CCEGLView::openSurface() {
    if (!sdl::CreateSurface(s_windowWidth, s_windowHeight, "veilclient", s_depthBits)) {
        return false;
    }
    int width = 0;
    int height = 0;
    // The frame takes the size that the surface reports, which may differ from the window size
    // asked for.
    sdl::GetDrawableSize(&width, &height);
    m_bIMEKeyboardState = false;
    setFrameSize(static_cast<float>(width), static_cast<float>(height));
    return true;
}

bool CCEGLView::isOpenGLReady() {
    return s_pEglView == this && sdl::HasSurface();
}

void CCEGLView::end() {
    // The frame driver stops first, so no later tick draws after the surface is gone.
    CCDirectorCaller::destroy();
    if (s_pEglView == this) {
        sdl::DestroySurface();
    }
    m_bIMEKeyboardState = false;
}

void CCEGLView::swapBuffers() {
    if (!isOpenGLReady()) {
        return;
    }
    if (m_pPresentHook) {
        m_pPresentHook(m_pPresentUser);
    }
    sdl::SwapBuffers();
    if (m_bFrameSketched) {
        // Whatever is drawn between frames is drawn whole.
        glDisable(GL_SCISSOR_TEST);
    }
}

void CCEGLView::setSketchFrames(bool bOn) {
    m_bSketchFrames = bOn;
}

void CCEGLView::wantWholeFrame() {
    m_bWholeWanted = true;
}

void CCEGLView::beginFrame() {
    // A request for a whole frame counts once: it is used up here even when sketching is off. The
    // result stays readable after the swap, until the next beginFrame.
    m_bFrameSketched = m_bSketchFrames && !m_bWholeWanted;
    m_bWholeWanted = false;
    if (m_bFrameSketched) {
        // The frame's clear and draws are cut to the bottom-left pixel; code
        // that sets a scissor of its own draws that part whole.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    }
}

bool CCEGLView::isFrameSketched() const {
    return m_bFrameSketched;
}

void CCEGLView::setIMEKeyboardState(bool bOpen) {
    m_bIMEKeyboardState = bOpen;
    sdl::SetTextInput(bOpen);
}

bool CCEGLView::getIMEKeyboardState() {
    return m_bIMEKeyboardState;
}

namespace {
bool s_bKeyboardFrameStandIn = false;
}  // namespace

bool CCEGLView::hasKeyboardFrame() {
    return s_bKeyboardFrameStandIn;
}

void CCEGLView::setKeyboardFrameStandIn(bool bOn) {
    s_bKeyboardFrameStandIn = bOn;
}

bool CCEGLView::setContentScaleFactor(float contentScaleFactor) {
    m_fScaleX = m_fScaleY = contentScaleFactor;
    return true;
}

void CCEGLView::makeCurrent() {
    if (isOpenGLReady()) {
        sdl::MakeCurrent();
    }
}

void CCEGLView::setPresentHook(PresentHook hook, void* user) {
    m_pPresentHook = hook;
    m_pPresentUser = user;
}

}  // namespace cc
