#include "platform/linux/CCEGLView.h"

#include "platform/linux/CCDirectorCaller.h"
#include "platform/linux/SdlPlatform.h"

namespace cc {

namespace {

CCEGLView* s_pEglView = nullptr;
int s_windowWidth = 1024;
int s_windowHeight = 768;
int s_depthBits = 16;

}  // namespace

CCEGLView::CCEGLView() : m_bIMEKeyboardState(false), m_pPresentHook(nullptr), m_pPresentUser(nullptr) {}

CCEGLView::~CCEGLView() {
    if (s_pEglView == this) {
        s_pEglView = nullptr;
        sdl::DestroySurface();
    }
}

CCEGLView* CCEGLView::sharedOpenGLView() {
    if (!s_pEglView) {
        s_pEglView = new CCEGLView();
    }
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
    sdl::GetDrawableSize(&width, &height);
    m_bIMEKeyboardState = false;
    setFrameSize(static_cast<float>(width), static_cast<float>(height));
    return true;
}

bool CCEGLView::isOpenGLReady() {
    return s_pEglView == this && sdl::HasSurface();
}

void CCEGLView::end() {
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
}

void CCEGLView::setIMEKeyboardState(bool bOpen) {
    m_bIMEKeyboardState = bOpen;
    sdl::SetTextInput(bOpen);
}

bool CCEGLView::getIMEKeyboardState() {
    return m_bIMEKeyboardState;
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
