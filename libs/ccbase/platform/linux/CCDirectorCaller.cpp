#include "platform/linux/CCDirectorCaller.h"

#include <cmath>

#include "CCDirector.h"
#include "platform/CCClock.h"
#include "platform/linux/SdlPlatform.h"

namespace cc {

namespace {

CCDirectorCaller* s_sharedDirectorCaller = nullptr;

// First microsecond of refresh n on a clock whose refresh 0 starts at epoch.
int64_t refreshStartMicros(int64_t epoch, int64_t refresh) {
    const int64_t scaled = refresh * 1000000;
    const int64_t rate = CCDirectorCaller::kRefreshRate;
    // Rounded up, so that the time returned already lies in refresh n.
    return epoch + (scaled > 0 ? (scaled + rate - 1) / rate : scaled / rate);
}

}  // namespace

CCDirectorCaller::CCDirectorCaller()
    : m_nFrameInterval(1),
      m_bLinkActive(false),
      m_epochMicros(clock::MonotonicMicros()),
      m_nextRefresh(0),
      m_bInCall(false),
      m_bDeletePending(false) {}

CCDirectorCaller::~CCDirectorCaller() {}

CCDirectorCaller* CCDirectorCaller::sharedDirectorCaller() {
    if (!s_sharedDirectorCaller) {
        s_sharedDirectorCaller = new CCDirectorCaller();
    }
    return s_sharedDirectorCaller;
}

CCDirectorCaller* CCDirectorCaller::existingDirectorCaller() {
    return s_sharedDirectorCaller;
}

void CCDirectorCaller::destroy() {
    CCDirectorCaller* caller = s_sharedDirectorCaller;
    if (!caller) {
        return;
    }
    s_sharedDirectorCaller = nullptr;
    caller->m_bLinkActive = false;
    if (caller->m_bInCall) {
        caller->m_bDeletePending = true;  // doCaller frees it when the frame returns
    } else {
        delete caller;
    }
}

int64_t CCDirectorCaller::refreshAt(int64_t micros) const {
    const int64_t elapsed = micros - m_epochMicros;
    const int64_t scaled = elapsed * kRefreshRate;
    // Floor division, so times before the epoch stay on refreshes below 0.
    int64_t refresh = scaled / 1000000;
    if (scaled % 1000000 != 0 && scaled < 0) {
        --refresh;
    }
    return refresh;
}

void CCDirectorCaller::createDisplayLink() {
    m_bLinkActive = true;
    m_nextRefresh = refreshAt(clock::MonotonicMicros()) + m_nFrameInterval;
}

void CCDirectorCaller::setAnimationInterval(double seconds) {
    m_bLinkActive = false;
    const double refreshes = seconds * kRefreshRate;
    // Truncated; an interval below one refresh (or not a number) runs every refresh.
    int interval = 1;
    if (refreshes >= 1.0 && refreshes < 1.0e6) {
        interval = static_cast<int>(refreshes);
    }
    m_nFrameInterval = interval;
    createDisplayLink();
}

void CCDirectorCaller::startMainLoop() {
    m_bLinkActive = false;
    createDisplayLink();
}

int64_t CCDirectorCaller::nextFrameMicros() const {
    return refreshStartMicros(m_epochMicros, m_nextRefresh);
}

bool CCDirectorCaller::tick(int64_t nowMicros) {
    if (!m_bLinkActive) {
        return false;
    }
    const int64_t refresh = refreshAt(nowMicros);
    if (refresh < m_nextRefresh) {
        return false;
    }
    m_nextRefresh = refresh + m_nFrameInterval;
    doCaller();
    return true;
}

void CCDirectorCaller::doCaller() {
    m_bInCall = true;
    sdl::MakeCurrent();
    CCDirector::sharedDirector()->mainLoop();
    m_bInCall = false;
    if (m_bDeletePending) {
        delete this;
    }
}

}  // namespace cc
