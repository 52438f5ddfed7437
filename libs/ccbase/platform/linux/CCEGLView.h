#pragma once
// Linux GL view in place of the iOS EAGL view and its renderer: an SDL2 window
// with an OpenGL ES 2.0 context (RGBA8, 16-bit depth, no stencil, no
// multisampling). No keyboard show/hide notifications (a desktop keyboard has
// no on-screen frame) and no re-layout on content-scale changes.

#include "platform/CCEGLViewProtocol.h"

namespace cc {

class CCEGLView : public CCEGLViewProtocol {
public:
    // Opens the window and context on first use (or again after end()), with the
    // frame size = the drawable size in pixels. Null, with a console line, when
    // SDL or GL cannot provide them.
    static CCEGLView* sharedOpenGLView();
    // The shared view, or null; never opens a window.
    static CCEGLView* existingOpenGLView();
    // Size in pixels of the window the next opening creates; 1024 x 768 by default.
    static void setWindowSize(int width, int height);
    // Depth-buffer bits of the context the next opening creates: 16 by default,
    // 0 for none (a view that draws only 2-D needs none).
    static void setDepthBits(int bits);

    ~CCEGLView() override;

    // True while the window and context exist.
    bool isOpenGLReady() override;
    // Stops all frames and closes the window and context; the object stays.
    void end() override;
    void swapBuffers() override;
    // Starts or stops SDL text input; closing commits any text being composed.
    void setIMEKeyboardState(bool bOpen) override;
    bool getIMEKeyboardState() override;
    // Whether typing brings up an on-screen keyboard frame over the lower part
    // of the window, so that a page moves its text box out of the way. Never
    // here: the keys are a physical keyboard's. Tests of the pages' moves for
    // a touch device's keyboard switch a stand-in frame on.
    static bool hasKeyboardFrame();
    static void setKeyboardFrameStandIn(bool bOn);
    virtual bool setContentScaleFactor(float contentScaleFactor);

    // Makes the view's context current on the calling thread.
    void makeCurrent();

    // Called with the finished frame still in the back buffer, just before it is
    // presented (screenshots, frame counting). Null removes it.
    typedef void (*PresentHook)(void* user);
    void setPresentHook(PresentHook hook, void* user);

    // Sketched frames, for test runs that read few of their frames: a frame is
    // rasterised into one pixel only (every GL call is still made, but the
    // software rasteriser fills next to nothing), unless it was asked for whole.
    // Off by default.
    void setSketchFrames(bool bOn);
    // The next frame the director draws is drawn whole.
    void wantWholeFrame();
    // Called by the director before it clears a frame.
    void beginFrame();
    // Whether the frame last drawn (still in the back buffer) is a sketch, so
    // that reading its pixels would read nothing drawn.
    bool isFrameSketched() const;

private:
    CCEGLView();
    bool openSurface();

    bool m_bIMEKeyboardState;
    PresentHook m_pPresentHook;
    void* m_pPresentUser;
    bool m_bSketchFrames;
    bool m_bWholeWanted;
    bool m_bFrameSketched;
};

}  // namespace cc
