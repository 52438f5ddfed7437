#pragma once
// Frame driver in place of the iOS display link: an emulated 60 Hz refresh
// clock on cc::clock's monotonic reading, so setting the time of day does not
// stall or rush the frames. The director's mainLoop runs on every
// frame-interval-th refresh; refreshes missed while a frame ran are dropped.

#include <cstdint>

namespace cc {

class CCDirectorCaller {
public:
    static constexpr int kRefreshRate = 60;

    // Created on first use.
    static CCDirectorCaller* sharedDirectorCaller();
    // Null when none exists (never created, or destroyed).
    static CCDirectorCaller* existingDirectorCaller();
    // Stops all frames and frees the shared instance (after the running frame, when
    // called from inside one).
    static void destroy();

    // New display link calling every trunc(seconds * 60) refreshes (at least 1).
    void setAnimationInterval(double seconds);
    // New display link with the current frame interval.
    void startMainLoop();
    // Makes the view's GL context current and runs the director's mainLoop.
    void doCaller();

    int getFrameInterval() const { return m_nFrameInterval; }
    // True while a display link exists.
    bool isRunning() const { return m_bLinkActive; }
    // Refresh number of a monotonic time on this caller's refresh clock.
    int64_t refreshAt(int64_t micros) const;
    // Monotonic time (cc::clock::MonotonicMicros) at which the next frame is
    // due; meaningless when not running.
    int64_t nextFrameMicros() const;
    // Runs one frame when the due refresh has been reached at the monotonic
    // time nowMicros; true when it ran.
    bool tick(int64_t nowMicros);

private:
    CCDirectorCaller();
    ~CCDirectorCaller();
    void createDisplayLink();

    int m_nFrameInterval;     // refreshes per frame
    bool m_bLinkActive;
    int64_t m_epochMicros;    // refresh 0 of this caller's clock
    int64_t m_nextRefresh;    // refresh at which the next frame is due
    bool m_bInCall;           // inside doCaller
    bool m_bDeletePending;    // destroy() was called from inside doCaller
};

}  // namespace cc
