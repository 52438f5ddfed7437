#pragma once
// The one object that owns the frame: once per display-link tick it measures the
// time since the previous frame, advances the game millisecond clock, runs the
// scheduler, draws the running scene, presents the frame and drains the
// autorelease pool. Main thread only; the clock fields are plain values.

#include <cstdint>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCTime.h"

namespace cc {

class CCScheduler;
class CCActionManager;
class CCTouchDispatcher;
class CCKeypadDispatcher;
class CCAccelerometer;
class CCEGLView;
class CCEGLViewProtocol;
class CCScene;
class CCArray;

typedef enum {
    kCCDirectorProjection2D = 0,
    kCCDirectorProjectionDefault = kCCDirectorProjection2D,
} ccDirectorProjection;

// Classes that can name their type by a hash.
class TypeInfo {
public:
    virtual long getClassTypeInfo() = 0;
    virtual ~TypeInfo() {}
};

class CCDirector : public CCObject, public TypeInfo {
public:
    CCDirector();
    ~CCDirector() override;

    // Created (as the display-link director) and initialised on the first call.
    static CCDirector* sharedDirector();

    // Creates the scheduler (with the action manager's update at the system
    // priority), the dispatchers and the accelerometer, pushes the autorelease
    // pool. Returns true.
    virtual bool init();
    long getClassTypeInfo() override;

    virtual void setAnimationInterval(double dValue) = 0;
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
    virtual void mainLoop() = 0;

    virtual CCScheduler* getScheduler() { return m_pScheduler; }
    virtual void setScheduler(CCScheduler* pScheduler);
    virtual CCActionManager* getActionManager() { return m_pActionManager; }
    virtual void setActionManager(CCActionManager* pActionManager);
    virtual CCTouchDispatcher* getTouchDispatcher() { return m_pTouchDispatcher; }
    virtual void setTouchDispatcher(CCTouchDispatcher* pTouchDispatcher);
    virtual CCKeypadDispatcher* getKeypadDispatcher() { return m_pKeypadDispatcher; }
    virtual void setKeypadDispatcher(CCKeypadDispatcher* pKeypadDispatcher);
    virtual CCAccelerometer* getAccelerometer() { return m_pAccelerometer; }
    virtual void setAccelerometer(CCAccelerometer* pAccelerometer);
    // Real seconds of the last frame (not scaled by the time ratio).
    virtual float getDeltaTime() { return m_fDeltaTime; }
    virtual CCPoint getCurMousePosition() { return m_obCurMousePosition; }
    virtual void setCurMousePosition(CCPoint point) { m_obCurMousePosition = point; }

    CCScene* getRunningScene() const { return m_pRunningScene; }
    double getAnimationInterval() const { return m_dAnimationInterval; }
    bool isDisplayStats() const { return m_bDisplayStats; }
    // Only a flag: no statistics are drawn.
    void setDisplayStats(bool bDisplayStats) { m_bDisplayStats = bDisplayStats; }
    bool isPaused() const { return m_bPaused; }
    unsigned int getTotalFrames() const { return m_uTotalFrames; }

    // Game clock, in milliseconds; wraps modulo 2^32.
    uint32_t getCurTime() const { return m_uCurrentTime; }
    // The server's login replies set the game clock to their value.
    void setCurTime(uint32_t ms) { m_uCurrentTime = ms; }
    // Game milliseconds added by the last frame.
    uint32_t getFrameTime() const { return m_uFrameTime; }
    float getTimeRatio() const { return m_fTimeRatio; }
    // Speed of the game clock only; delta time and the scheduler stay real.
    void setTimeRatio(float ratio) { m_fTimeRatio = ratio; }

    CCEGLView* getOpenGLView() { return m_pobOpenGLView; }
    // Takes ownership of a new view (the previous one is deleted), sizes the
    // window from its design resolution, applies the GL defaults and makes the
    // touch dispatcher its touch delegate. A null view is refused.
    void setOpenGLView(CCEGLView* pobOpenGLView);
    void setGLDefaultValues();
    // Viewport (when there is a view) and the 2-D orthographic projection over
    // the window size; model-view stack current with the identity.
    void setProjection(ccDirectorProjection kProjection);
    ccDirectorProjection getProjection() const { return m_eProjection; }
    void setViewport();

    // Window size in points: the view's design resolution size.
    CCSize getWinSize() const { return m_obWinSizeInPoints; }
    CCSize getWinSizeInPixels() const;
    // Zero without a view.
    CCSize getVisibleSize();
    float getContentScaleFactor() const { return m_fContentScaleFactor; }

    // Screen point (y down from the top edge) to GL coordinates (y up) through
    // the current projection and model-view matrices. Without a view, or with a
    // singular matrix, the point comes back unchanged.
    CCPoint convertToGL(const CCPoint& obPoint);

    // The scene becomes the running scene at the next drawn frame.
    void runWithScene(CCScene* pScene);
    // Takes effect at the next mainLoop, which purges the director.
    void end();
    // Four frames a second with the scheduler stopped; the scene is still drawn.
    void pause();
    void resume();
    void purgeCachedData();

    // One frame: scheduler, clear, scene switch, visit, overlay, present.
    void drawScene();

    // Drawn after the running scene every frame (the intro video); null removes it.
    typedef void (*OverlayHook)(void* user);
    void setOverlayHook(OverlayHook hook, void* user)
    {
        m_pOverlayHook = hook;
        m_pOverlayUser = user;
    }
    OverlayHook getOverlayHook() const { return m_pOverlayHook; }

protected:
    void purgeDirector();
    void setNextScene();
    // Frame time and game clock from the time of day.
    void calculateDeltaTime();

    // Sizes the window and re-applies the GL defaults when the view's design
    // resolution changes.
    void updateWinSizeFromView();

    CCScheduler* m_pScheduler;
    CCActionManager* m_pActionManager;
    CCTouchDispatcher* m_pTouchDispatcher;
    CCKeypadDispatcher* m_pKeypadDispatcher;
    CCAccelerometer* m_pAccelerometer;
    float m_fDeltaTime;
    CCPoint m_obCurMousePosition;
    bool m_bPurgeDirectorInNextLoop;
    uint32_t m_uCurrentTime;
    uint32_t m_uFrameTime;
    float m_fTimeRatio;
    CCEGLView* m_pobOpenGLView;
    double m_dAnimationInterval;
    double m_dOldAnimationInterval;
    bool m_bDisplayStats;
    bool m_bPaused;
    unsigned int m_uTotalFrames;
    CCScene* m_pRunningScene;
    CCScene* m_pNextScene;
    bool m_bSendCleanupToScene;
    CCArray* m_pobScenesStack;
    cc_timeval* m_pLastUpdate;
    // The first frame of a director measures from itself (delta 0).
    bool m_bNextDeltaTimeZero;
    OverlayHook m_pOverlayHook = nullptr;
    void* m_pOverlayUser = nullptr;
    ccDirectorProjection m_eProjection;
    CCSize m_obWinSizeInPoints;
    float m_fContentScaleFactor;

    friend class CCEGLViewProtocol;
};

// Drives the director from the platform's display link.
class CCDisplayLinkDirector : public CCDirector {
public:
    CCDisplayLinkDirector() : m_bInvalid(false) {}

    // Calculates the frame time; then purges, skips (while stopped) or draws the
    // frame and drains the autorelease pool.
    void mainLoop() override;
    // Re-bases the frame time on the moment of the change unless stopped.
    void setAnimationInterval(double dValue) override;
    // Re-bases the frame time and asks the application to drive the display link.
    void startAnimation() override;
    // Frames still tick the clock but draw nothing.
    void stopAnimation() override;

    bool isInvalid() const { return m_bInvalid; }

protected:
    bool m_bInvalid;
};

}  // namespace cc
