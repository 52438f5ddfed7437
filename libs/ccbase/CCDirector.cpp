/*
 * Turns each mainLoop() call into one frame of the game and owns the objects that frame needs.
 * Control enters through CCDisplayLinkDirector, which takes the time and then purges, returns
 * early or calls drawScene(). Requests are only recorded when made: runWithScene() fills
 * m_pNextScene and end() sets a flag, and a frame acts on them later. m_bInvalid stops drawing
 * altogether, while m_bPaused holds back only the scheduler. init() has to come first, since the
 * frame code uses the scheduler and m_pLastUpdate without checking them.
 */
#include "CCDirector.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <typeinfo>

#include "CCConfiguration.h"
#include "CCScheduler.h"
#include "actions/CCActionManager.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "km/GL/matrix.h"
#include "km/mat4.h"
#include "km/vec3.h"
#include "layers_scenes/CCScene.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCAccelerometer.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "support/CCNotificationCenter.h"
#include "support/user_default/CCUserDefault.h"
#include "textures/CCTextureCache.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace cc {

namespace {
// Cleared again by the destructor, so a sharedDirector() call after a purge builds a fresh
// director.
CCDisplayLinkDirector* s_sharedDirector = nullptr;

// FNV-1a over a type name.
long hashTypeName(const char* name) {
    // Xor comes before the multiply, which is what makes this the 1a variant. The unsigned product
    // wraps modulo 2^64, as the hash intends, and an empty name returns the starting value.
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        hash = (hash ^ *p) * 1099511628211ull;
    }
    return static_cast<long>(hash);
}
}  // namespace

CCDirector* CCDirector::sharedDirector() {
    if (!s_sharedDirector) {
        // The pointer is set before init() runs, so a sharedDirector() call made during init()
        // gets this object instead of creating a second one.
        s_sharedDirector = new CCDisplayLinkDirector();
        s_sharedDirector->init();
    }
    return s_sharedDirector;
}

// Leaves every helper null; they exist only once init() has run.
CCDirector::CCDirector()
    : m_pScheduler(nullptr),
      m_pActionManager(nullptr),
      m_pTouchDispatcher(nullptr),
      m_pKeypadDispatcher(nullptr),
      m_pAccelerometer(nullptr),
      m_fDeltaTime(0.0f),
      m_bPurgeDirectorInNextLoop(false),
      m_uCurrentTime(0),
      m_uFrameTime(0),
      m_fTimeRatio(1.0f),
      m_pobOpenGLView(nullptr),
      m_dAnimationInterval(1.0 / 60),
      m_dOldAnimationInterval(1.0 / 60),
      m_bDisplayStats(false),
      m_bPaused(false),
      m_uTotalFrames(0),
      m_pRunningScene(nullptr),
      m_pNextScene(nullptr),
      m_bSendCleanupToScene(false),
      m_pobScenesStack(nullptr),
      m_pLastUpdate(nullptr),
      m_bNextDeltaTimeZero(true),
      m_eProjection(kCCDirectorProjection2D),
      m_fContentScaleFactor(1.0f) {}

bool CCDirector::init() {
    m_pRunningScene = nullptr;
    m_pNextScene = nullptr;
    m_pobScenesStack = new CCArray();
    m_pobScenesStack->initWithCapacity(15);

    m_dOldAnimationInterval = m_dAnimationInterval = 1.0 / 60;
    m_bDisplayStats = false;
    m_uTotalFrames = 0;
    m_pLastUpdate = new cc_timeval();
    m_pLastUpdate->tv_sec = 0;
    m_pLastUpdate->tv_usec = 0;
    m_bNextDeltaTimeZero = true;
    m_bPaused = false;
    m_bPurgeDirectorInNextLoop = false;
    m_obWinSizeInPoints = CCSize();
    m_pobOpenGLView = nullptr;
    m_fContentScaleFactor = 1.0f;
    m_eProjection = kCCDirectorProjection2D;

    m_pScheduler = new CCScheduler();
    m_pActionManager = new CCActionManager();
    // The scheduler retains the action manager here, on top of the reference the director holds
    // from new. Actions therefore advance only when the scheduler updates, and pausing the
    // director freezes them too.
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);

    m_pTouchDispatcher = new CCTouchDispatcher();
    m_pTouchDispatcher->init();
    m_pKeypadDispatcher = new CCKeypadDispatcher();
    m_pAccelerometer = new CCAccelerometer();

    m_fTimeRatio = 1.0f;
    CCPoolManager::sharedPoolManager()->push();
    return true;
}

// After purgeDirector() the running scene is already null, so it is not released a second time
// here. Dropping the scheduler lets its own destructor give back the references it holds on its
// targets, the action manager among them.
CCDirector::~CCDirector() {
    CC_SAFE_RELEASE(m_pRunningScene);
    CC_SAFE_RELEASE(m_pobScenesStack);
    CC_SAFE_RELEASE(m_pScheduler);
    CC_SAFE_RELEASE(m_pActionManager);
    CC_SAFE_RELEASE(m_pTouchDispatcher);
    CC_SAFE_RELEASE(m_pKeypadDispatcher);
    delete m_pAccelerometer;

    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::purgePoolManager();

    delete m_pLastUpdate;
    if (s_sharedDirector == this) {
        s_sharedDirector = nullptr;
    }
}

// The hash is computed on the first call and kept. It names CCDirector itself, not the dynamic
// type, so CCDisplayLinkDirector answers with the same value.
long CCDirector::getClassTypeInfo() {
    static const long id = hashTypeName(typeid(CCDirector).name());
    return id;
}

// ---------------------------------------------------------------- owned objects

void CCDirector::setScheduler(CCScheduler* pScheduler) {
    // The new object is retained before the old one is released, and the setters below follow the
    // same order. Whatever was scheduled on the old scheduler stays with it; nothing is moved
    // across.
    if (m_pScheduler != pScheduler) {
        CC_SAFE_RETAIN(pScheduler);
        CC_SAFE_RELEASE(m_pScheduler);
        m_pScheduler = pScheduler;
    }
}

void CCDirector::setActionManager(CCActionManager* pActionManager) {
    if (m_pActionManager != pActionManager) {
        CC_SAFE_RETAIN(pActionManager);
        CC_SAFE_RELEASE(m_pActionManager);
        m_pActionManager = pActionManager;
    }
}

void CCDirector::setTouchDispatcher(CCTouchDispatcher* pTouchDispatcher) {
    if (m_pTouchDispatcher != pTouchDispatcher) {
        CC_SAFE_RETAIN(pTouchDispatcher);
        CC_SAFE_RELEASE(m_pTouchDispatcher);
        m_pTouchDispatcher = pTouchDispatcher;
    }
}

void CCDirector::setKeypadDispatcher(CCKeypadDispatcher* pKeypadDispatcher) {
    // There is no equality test here, so the order matters: passing the current dispatcher raises
    // its count before lowering it. Releasing first could destroy the object that is about to be
    // stored.
    CC_SAFE_RETAIN(pKeypadDispatcher);
    CC_SAFE_RELEASE(m_pKeypadDispatcher);
    m_pKeypadDispatcher = pKeypadDispatcher;
}

void CCDirector::setAccelerometer(CCAccelerometer* pAccelerometer) {
    if (m_pAccelerometer != pAccelerometer) {
        // The accelerometer is owned outright and not reference counted, so it is deleted. The
        // test above keeps the current object from being deleted and then stored again.
        delete m_pAccelerometer;
        m_pAccelerometer = pAccelerometer;
    }
}

// ---------------------------------------------------------------- view and projection

void CCDirector::setOpenGLView(CCEGLView* pobOpenGLView) {
    if (!pobOpenGLView) {
        CCLog("CCDirector: setOpenGLView needs a view");
        return;
    }
    // Setting the same view again must stop here, because the delete below would destroy the very
    // object passed in.
    if (m_pobOpenGLView == pobOpenGLView) {
        return;
    }
    delete m_pobOpenGLView;
    m_pobOpenGLView = pobOpenGLView;
    // The size has to be stored before the GL defaults are applied, since setProjection() builds
    // both viewport and matrix from it.
    m_obWinSizeInPoints = m_pobOpenGLView->getDesignResolutionSize();
    setGLDefaultValues();
    m_pobOpenGLView->setTouchDelegate(m_pTouchDispatcher);
    m_pTouchDispatcher->setDispatchEvents(true);
}

void CCDirector::updateWinSizeFromView() {
    if (!m_pobOpenGLView) {
        return;
    }
    m_obWinSizeInPoints = m_pobOpenGLView->getDesignResolutionSize();
    setGLDefaultValues();
}

void CCDirector::setGLDefaultValues() {
    // This blend function expects colours already multiplied by their alpha: the source is added
    // as it stands and the destination keeps 1 - alpha. A half-transparent white is stored as 0.5,
    // and over a white background gives 0.5 + 1.0 * 0.5 = 1.0.
    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // With no depth test, overlap is decided by drawing order alone.
    glDisable(GL_DEPTH_TEST);
    setProjection(m_eProjection);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void CCDirector::setProjection(ccDirectorProjection kProjection) {
    const CCSize size = m_obWinSizeInPoints;
    setViewport();

    if (kProjection == kCCDirectorProjection2D) {
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLLoadIdentity();
        kmMat4 orthoMatrix;
        // Maps one unit to one point with the origin at the bottom left. For a window of 960 x
        // 640, x = 480 lands at clip 0 and y = 640 at clip 1; z from -1024 to 1024 stays visible.
        kmMat4OrthographicProjection(&orthoMatrix, 0, size.width, 0, size.height, -1024, 1024);
        kmGLMultMatrix(&orthoMatrix);
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
    }
    m_eProjection = kProjection;
    ccSetProjectionMatrixDirty();
}

void CCDirector::setViewport() {
    if (m_pobOpenGLView) {
        m_pobOpenGLView->setViewPortInPoints(0, 0, m_obWinSizeInPoints.width, m_obWinSizeInPoints.height);
    }
}

CCSize CCDirector::getWinSizeInPixels() const {
    return CCSize(m_obWinSizeInPoints.width * m_fContentScaleFactor,
                  m_obWinSizeInPoints.height * m_fContentScaleFactor);
}

CCSize CCDirector::getVisibleSize() {
    if (m_pobOpenGLView) {
        return m_pobOpenGLView->getVisibleSize();
    }
    return CCSize();
}

// Runs the drawing transform backwards: the screen point becomes a clip-space point, which the
// inverse of projection times model-view carries back. With a 960 x 640 window, the 2-D projection
// and an identity model-view, (240, 160) becomes clip (-0.5, 0.5) and then (240, 480).
CCPoint CCDirector::convertToGL(const CCPoint& uiPoint) {
    if (!m_pobOpenGLView) {
        return uiPoint;
    }
    const CCSize glSize = m_pobOpenGLView->getDesignResolutionSize();
    // A zero dimension would divide by zero below.
    if (glSize.width == 0.0f || glSize.height == 0.0f) {
        return uiPoint;
    }

    kmMat4 projection, modelview, transform, transformInv;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    kmMat4Multiply(&transform, &projection, &modelview);
    if (!kmMat4Inverse(&transformInv, &transform)) {
        return uiPoint;
    }

    // Elements 14 and 15 are the z and w that the transform gives the origin, so their quotient is
    // the clip depth of that point. Using it puts the converted point at the depth where the
    // origin is drawn.
    const float zClip = transform.mat[14] / transform.mat[15];
    kmVec3 clipCoord(2.0f * uiPoint.x / glSize.width - 1.0f, 1.0f - 2.0f * uiPoint.y / glSize.height, zClip);
    kmVec3 glCoord;
    kmVec3TransformCoord(&glCoord, &clipCoord, &transformInv);
    return CCPoint(glCoord.x, glCoord.y);
}

// ---------------------------------------------------------------- scenes and states

void CCDirector::runWithScene(CCScene* pScene) {
    if (!pScene) {
        CCLog("CCDirector: runWithScene needs a scene");
        return;
    }
    // The scene being replaced will get its exit calls but no cleanup().
    m_bSendCleanupToScene = false;
    // The stack's reference keeps the scene alive until setNextScene() takes one of its own.
    m_pobScenesStack->addObject(pScene);
    m_pNextScene = pScene;
    startAnimation();
}

void CCDirector::end() {
    // The purge may destroy this director, so it waits for the next mainLoop() and the code
    // calling end() can still finish its frame.
    m_bPurgeDirectorInNextLoop = true;
}

void CCDirector::pause() {
    // A second pause must not get past this test: it would save the slow interval as the old one,
    // and resume() would then restore 0.25 instead of, say, 1/60.
    if (m_bPaused) {
        return;
    }
    m_dOldAnimationInterval = m_dAnimationInterval;
    setAnimationInterval(1 / 4.0);
    m_bPaused = true;
}

void CCDirector::resume() {
    if (!m_bPaused) {
        return;
    }
    setAnimationInterval(m_dOldAnimationInterval);
    // setAnimationInterval() restarts the measurement only while the director is not stopped, so
    // it is done here for both cases. The next delta then leaves out the time before the resume.
    CCTime::gettimeofdayCC(m_pLastUpdate, nullptr);
    m_bPaused = false;
    m_fDeltaTime = 0.0f;
    m_uFrameTime = 0;
}

void CCDirector::purgeCachedData() {
    // No bitmap-font configurations exist to purge.
    if (m_pobOpenGLView) {
        CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    }
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
}

// Needs a non-null m_pNextScene, which drawScene() checks. The old scene leaves completely before
// the new one enters, so the two are never active together.
void CCDirector::setNextScene() {
    if (m_pRunningScene) {
        m_pRunningScene->onExitTransitionDidStart();
        m_pRunningScene->onExit();
        if (m_bSendCleanupToScene) {
            m_pRunningScene->cleanup();
        }
        // Gives back the reference taken below when this scene became the running one.
        m_pRunningScene->release();
    }
    m_pRunningScene = m_pNextScene;
    m_pNextScene->retain();
    // Cleared before onEnter(), so a runWithScene() call made from there is kept and handled in
    // the next frame instead of being wiped out.
    m_pNextScene = nullptr;
    m_pRunningScene->onEnter();
    m_pRunningScene->onEnterTransitionDidFinish();
}

// Takes things down from their users to what they use: callbacks stop first, then the scene exits,
// then the shared caches go, and the view ends after them. The final release() gives up the
// reference from creation, so no member may be used after it.
void CCDirector::purgeDirector() {
    m_pScheduler->unscheduleAll();
    m_pTouchDispatcher->removeAllDelegates();

    if (m_pRunningScene) {
        m_pRunningScene->onExitTransitionDidStart();
        m_pRunningScene->onExit();
        m_pRunningScene->cleanup();
        m_pRunningScene->release();
    }
    m_pRunningScene = nullptr;
    m_pNextScene = nullptr;
    m_pobScenesStack->removeAllObjects();

    stopAnimation();

    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
    CCFileUtils::purgeFileUtils();
    CCConfiguration::purgeConfiguration();
    CCUserDefault::purgeSharedUserDefault();
    CCNotificationCenter::purgeNotificationCenter();
    ccGLInvalidateStateCache();

    if (m_pobOpenGLView) {
        m_pobOpenGLView->end();
        m_pobOpenGLView = nullptr;
    }
    release();
}

// ---------------------------------------------------------------- frame

void CCDirector::calculateDeltaTime() {
    cc_timeval now;
    CCTime::gettimeofdayCC(&now, nullptr);

    // Making both times equal gives a delta of 0, so the time spent before the first frame does
    // not reach the game.
    if (m_bNextDeltaTimeZero) {
        *m_pLastUpdate = now;
        m_bNextDeltaTimeZero = false;
    }

    // The two parts are subtracted separately and may differ in sign. From 10.9 s to 11.1 s,
    // seconds is 1 and micros is -800000, which add up to 0.2 s, or 200 ms at a ratio of 1.
    const int32_t seconds = static_cast<int32_t>(static_cast<int64_t>(now.tv_sec) - m_pLastUpdate->tv_sec);
    const int32_t micros = static_cast<int32_t>(static_cast<int64_t>(now.tv_usec) - m_pLastUpdate->tv_usec);
    m_fDeltaTime = static_cast<float>(seconds) + static_cast<float>(micros) / 1000000.0f;
    // The time of day can be set back; such a frame counts as 0 instead of running time in
    // reverse.
    if (!(m_fDeltaTime > 0.0f)) {
        m_fDeltaTime = 0.0f;
    }

    // Fractions of a millisecond are dropped, not carried. The milliseconds come from
    // the whole microsecond count: a float sum of seconds and microseconds rounds
    // differently on either side of a second boundary and could lose one. A product
    // beyond the counter's range wraps like the counter itself instead of overflowing.
    const double elapsedMicros = static_cast<double>(seconds) * 1000000.0 + static_cast<double>(micros);
    // At 16667 microseconds and a ratio of 1.5 this is 25.0005, so the clock advances by 25. A
    // zero, negative or NaN ratio fails the test below and leaves the clock standing.
    const double product = elapsedMicros * static_cast<double>(m_fTimeRatio) / 1000.0;
    if (!(m_fDeltaTime > 0.0f) || !(product > 0.0)) {
        m_uFrameTime = 0;
    } else if (product >= 4294967296.0) {
        // Converting a double that does not fit the target type is undefined, so the remainder is
        // taken first: 4294967301 becomes 5.
        m_uFrameTime = static_cast<uint32_t>(std::fmod(product, 4294967296.0));
    } else {
        m_uFrameTime = static_cast<uint32_t>(product);
    }
    m_uCurrentTime += m_uFrameTime;

    *m_pLastUpdate = now;
}

void CCDirector::drawScene() {
    if (!m_bPaused) {
        // Runs before the scene switch below, so a runWithScene() call made from a timer or update
        // takes effect in this same frame.
        m_pScheduler->update(m_fDeltaTime);
    }

    // Without a view there is no context to clear or present.
    if (m_pobOpenGLView) {
        m_pobOpenGLView->beginFrame();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    if (m_pNextScene) {
        setNextScene();
    }

    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    if (m_pRunningScene) {
        m_pRunningScene->visit();
    }
    // Drawing may have left another matrix stack selected, and the pop has to hit the stack that
    // was pushed above.
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
    if (m_pOverlayHook) {
        m_pOverlayHook(m_pOverlayUser);
    }

    m_uTotalFrames++;

    if (m_pobOpenGLView) {
        m_pobOpenGLView->swapBuffers();
    }
    // The settings changed during the frame go to storage once.
    CCUserDefault::flushShared();
}

// ---------------------------------------------------------------- display link director

void CCDisplayLinkDirector::mainLoop() {
    // Measured before the checks below, so that a stopped director does not build up one long
    // delta for its first frame after restarting.
    calculateDeltaTime();

    if (m_bPurgeDirectorInNextLoop) {
        m_bPurgeDirectorInNextLoop = false;
        // Releases this director: nothing may touch it afterwards.
        purgeDirector();
        return;
    }
    if (m_bInvalid) {
        return;
    }
    drawScene();
    // Objects autoreleased during the frame stay usable until this point. The stopped path returns
    // earlier and leaves them for the next drawn frame.
    CCPoolManager::sharedPoolManager()->pop();
}

void CCDisplayLinkDirector::setAnimationInterval(double dValue) {
    m_dAnimationInterval = dValue;
    if (!m_bInvalid) {
        // Stopping and starting again hands the new interval to the application. While stopped,
        // the value is just stored, and the next startAnimation() passes it on.
        stopAnimation();
        startAnimation();
    }
}

void CCDisplayLinkDirector::startAnimation() {
    CCTime::gettimeofdayCC(m_pLastUpdate, nullptr);
    m_bInvalid = false;
    // Without an application object (tools, tests) nothing drives frames.
    if (CCApplication* application = CCApplication::sharedApplication()) {
        application->setAnimationInterval(m_dAnimationInterval);
    }
}

void CCDisplayLinkDirector::stopAnimation() {
    // The application is not told, so mainLoop() may still be called and has to test this flag
    // itself.
    m_bInvalid = true;
}

}  // namespace cc
