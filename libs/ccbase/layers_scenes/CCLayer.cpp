/*
 * Records whether a layer wants touches, acceleration and keys, and keeps the director's
 * dispatchers in step with those flags while the layer is running. The enabling setters store the
 * flag at once but contact a dispatcher only when m_bRunning is set; otherwise onEnter does the
 * registering later. onExit takes the registrations back. The event handlers are empty except for
 * ccTouchBegan, so a subclass overrides the ones it needs.
 */
#include "layers_scenes/CCLayer.h"

#include "CCDirector.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace cc {

CCLayer::CCLayer()
    : m_bTouchEnabled(false),
      m_bAccelerometerEnabled(false),
      m_bKeypadEnabled(false),
      m_pScriptTouchHandlerEntry(nullptr),
      m_pScriptKeypadHandlerEntry(nullptr),
      m_pScriptAccelerateHandlerEntry(nullptr),
      m_nTouchPriority(0),
      m_eTouchMode(kCCTouchesAllAtOnce) {
    // The position names the lower-left corner, while the anchor at the centre remains the pivot
    // for rotation and scaling.
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCLayer::~CCLayer() {}

CCLayer* CCLayer::create() {
    CCLayer* layer = new CCLayer();
    layer->init();
    // The creating reference passes to the autorelease pool, so a caller who keeps the layer must
    // retain it or add it to a parent.
    layer->autorelease();
    return layer;
}

bool CCLayer::init() {
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    // Written directly rather than through the setters, so no dispatcher is contacted.
    m_bTouchEnabled = false;
    m_bAccelerometerEnabled = false;
    return true;
}

void CCLayer::registerWithTouchDispatcher() {
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    if (!dispatcher) {
        return;
    }
    if (m_eTouchMode == kCCTouchesOneByOne) {
        dispatcher->addTargetedDelegate(this, m_nTouchPriority, true);
    } else {
        dispatcher->addStandardDelegate(this, 0);
    }
}

void CCLayer::registerScriptTouchHandler(int, bool, int, bool) {}

void CCLayer::unregisterScriptTouchHandler() {}

void CCLayer::setTouchEnabled(bool enabled) {
    // An unchanged value stops here, so repeated calls do not register the layer a second time.
    if (m_bTouchEnabled == enabled) {
        return;
    }
    m_bTouchEnabled = enabled;
    if (!m_bRunning) {
        return;
    }
    if (enabled) {
        registerWithTouchDispatcher();
    } else if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        dispatcher->removeDelegate(this);
    }
}

void CCLayer::setTouchMode(ccTouchesMode mode) {
    if (m_eTouchMode == mode) {
        return;
    }
    m_eTouchMode = mode;
    // The mode takes effect only on registration, so the layer is taken out and added again.
    // setTouchEnabled(true) alone would return early because the flag is already true. On a layer
    // that is not running, the two calls merely flip the flag and restore it.
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void CCLayer::setTouchPriority(int priority) {
    if (m_nTouchPriority == priority) {
        return;
    }
    m_nTouchPriority = priority;
    // Same off-and-on step as in setTouchMode, needed to hand the dispatcher the new priority.
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void CCLayer::setAccelerometerEnabled(bool enabled) {
    if (enabled == m_bAccelerometerEnabled) {
        return;
    }
    m_bAccelerometerEnabled = enabled;
    if (!m_bRunning) {
        return;
    }
    if (CCAccelerometer* accelerometer = CCDirector::sharedDirector()->getAccelerometer()) {
        accelerometer->setDelegate(enabled ? this : nullptr);
    }
}

void CCLayer::setAccelerometerInterval(double interval) {
    // The interval is not stored: a call made before the layer is both enabled and running has no
    // effect and must be repeated after it has entered.
    if (!m_bAccelerometerEnabled || !m_bRunning) {
        return;
    }
    if (CCAccelerometer* accelerometer = CCDirector::sharedDirector()->getAccelerometer()) {
        accelerometer->setAccelerometerInterval(static_cast<float>(interval));
    }
}

void CCLayer::setKeypadEnabled(bool enabled) {
    if (enabled == m_bKeypadEnabled) {
        return;
    }
    m_bKeypadEnabled = enabled;
    if (!m_bRunning) {
        return;
    }
    CCKeypadDispatcher* dispatcher = CCDirector::sharedDirector()->getKeypadDispatcher();
    if (!dispatcher) {
        return;
    }
    if (enabled) {
        dispatcher->addDelegate(this);
    } else {
        dispatcher->removeDelegate(this);
    }
}

void CCLayer::onEnter() {
    CCDirector* director = CCDirector::sharedDirector();
    // Touch registration comes before CCNode::onEnter, which enters the children, so this layer is
    // registered ahead of the layers beneath it. It calls registerWithTouchDispatcher directly,
    // since setTouchEnabled would return early on a flag that is already set.
    if (m_bTouchEnabled) {
        registerWithTouchDispatcher();
    }
    CCNode::onEnter();
    if (m_bAccelerometerEnabled && director->getAccelerometer()) {
        director->getAccelerometer()->setDelegate(this);
    }
    if (m_bKeypadEnabled && director->getKeypadDispatcher()) {
        director->getKeypadDispatcher()->addDelegate(this);
    }
}

void CCLayer::onExit() {
    CCDirector* director = CCDirector::sharedDirector();
    // The flags stay set while the registrations are removed, so the next onEnter registers the
    // layer again.
    if (m_bTouchEnabled && director->getTouchDispatcher()) {
        director->getTouchDispatcher()->removeDelegate(this);
    }
    if (m_bAccelerometerEnabled && director->getAccelerometer()) {
        director->getAccelerometer()->setDelegate(nullptr);
    }
    if (m_bKeypadEnabled && director->getKeypadDispatcher()) {
        director->getKeypadDispatcher()->removeDelegate(this);
    }
    CCNode::onExit();
}

void CCLayer::onEnterTransitionDidFinish() {
    // onEnter has already set the delegate, but another layer's onExit may since have cleared it
    // to null, as when one scene leaves after the next has entered. Setting it again restores
    // delivery to this layer.
    if (m_bAccelerometerEnabled) {
        if (CCAccelerometer* accelerometer = CCDirector::sharedDirector()->getAccelerometer()) {
            accelerometer->setDelegate(this);
        }
    }
    CCNode::onEnterTransitionDidFinish();
}

bool CCLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    // In one-by-one mode the result decides whether the layer receives the rest of the touch, so a
    // subclass that wants only some touches returns false for the others.
    return true;
}

void CCLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void CCLayer::ccTouchEnded(CCTouch*, CCEvent*) {}

void CCLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void CCLayer::ccTouchesBegan(CCSet*, CCEvent*) {}

void CCLayer::ccTouchesMoved(CCSet*, CCEvent*) {}

void CCLayer::ccTouchesEnded(CCSet*, CCEvent*) {}

void CCLayer::ccTouchesCancelled(CCSet*, CCEvent*) {}

void CCLayer::didAccelerate(CCAcceleration*) {}

void CCLayer::keyBackClicked() {}

void CCLayer::keyMenuClicked() {}

}  // namespace cc
