#pragma once
// Platform-independent half of the GL view: frame size, design resolution and
// the policy mapping one onto the other, viewport and scissor in design points,
// and the platform's raw touches turned into CCTouch objects in design
// coordinates (at most five at a time, tracked process-wide by platform id).

#include "cocoa/CCGeometry.h"

namespace cc {

class CCSet;
class EGLTouchDelegate;

enum ResolutionPolicy {
    // The whole design area fills the frame; each axis scaled on its own.
    kResolutionExactFit = 0,
    // Fills the frame keeping the aspect; the overflow is cut off.
    kResolutionNoBorder = 1,
    // The whole design area is shown keeping the aspect; bars fill the rest.
    kResolutionShowAll = 2,
    // Until a design resolution is set.
    kResolutionUnKnown = 3,
};

// Simultaneous touches tracked by the view.
constexpr int CC_MAX_TOUCHES = 5;

class CCEGLViewProtocol {
public:
    CCEGLViewProtocol();
    virtual ~CCEGLViewProtocol();

    // Supplied by the platform half.
    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool bOpen) = 0;
    virtual bool getIMEKeyboardState() = 0;

    virtual const CCSize& getFrameSize() const;
    // Logs the size, then sets both the frame size and the design resolution size.
    virtual void setFrameSize(float width, float height);
    virtual CCSize getVisibleSize() const;
    virtual CCPoint getVisibleOrigin() const;
    // A zero side is refused without a message. Updates the director's window size
    // and projection when the director draws through this view.
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy);
    virtual const CCSize& getDesignResolutionSize() const;
    // Not owned; receives every touch phase.
    virtual void setTouchDelegate(EGLTouchDelegate* pDelegate);
    // Design points to the GL viewport / scissor box in pixels.
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual void setViewName(const char* pszViewName);

    // Parallel arrays of num platform ids and positions in frame units (y down).
    virtual void handleTouchesBegin(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesEnd(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesCancel(int num, int ids[], float xs[], float ys[]);

    const CCRect& getViewPortRect() const { return m_obViewPortRect; }
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    ResolutionPolicy GetResolutionPolicy() const { return m_eResolutionPolicy; }

private:
    // Frame point (x, y) in design coordinates (y still growing downwards).
    CCPoint convertToDesign(float x, float y) const;

    // Moves the known touches of a batch to their new points and adds them to
    // set; with bEnd they also leave the tracking table. False when a tracked id
    // without a touch cut the batch short.
    bool updateTouches(CCSet& set, int num, int ids[], float xs[], float ys[], bool bEnd);

    // Takes the known touches of an end or cancel batch out of the tracking table.
    void getSetOfTouchesEndOrCancel(CCSet& set, int num, int ids[], float xs[], float ys[]);

protected:
    EGLTouchDelegate* m_pDelegate;
    CCSize m_obScreenSize;
    CCSize m_obDesignResolutionSize;
    CCRect m_obViewPortRect;
    char m_szViewName[256];
    float m_fScaleX;
    float m_fScaleY;
    ResolutionPolicy m_eResolutionPolicy;
};

}  // namespace cc
