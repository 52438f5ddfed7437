/*
 * Binds a touch delegate to its priority and, for targeted handlers, to the touches it has
 * claimed. The factories create and initialise a handler and return it autoreleased, so a caller
 * must retain it or put it in a retaining array to keep it past the pool.
 */
#include "touch_dispatcher/CCTouchHandler.h"

#include "cocoa/CCSet.h"

namespace cc {

CCTouchHandler::CCTouchHandler()
    : m_pDelegate(nullptr), m_pDelegateObject(nullptr), m_nPriority(0), m_nEnabledSelectors(0) {}

CCTouchHandler::~CCTouchHandler() {
    CC_SAFE_RELEASE(m_pDelegateObject);
}

// Delegates that are not CCObjects (plain listeners) are kept without a reference.
// The object is looked up once, so releasing never touches the delegate again.
void CCTouchHandler::setDelegate(CCTouchDelegate* pDelegate) {
    // CCTouchDelegate does not derive from CCObject; the dynamic cast finds that base when the
    // delegate's class has both.
    CCObject* object = dynamic_cast<CCObject*>(pDelegate);
    // Retaining before releasing keeps an object alive when the same delegate is set again and
    // this handler holds its last reference.
    CC_SAFE_RETAIN(object);
    CC_SAFE_RELEASE(m_pDelegateObject);
    m_pDelegate = pDelegate;
    m_pDelegateObject = object;
}

bool CCTouchHandler::initWithDelegate(CCTouchDelegate* pDelegate, int nPriority) {
    setDelegate(pDelegate);
    m_nPriority = nPriority;
    m_nEnabledSelectors = 0;
    return true;
}

CCStandardTouchHandler* CCStandardTouchHandler::handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority) {
    CCStandardTouchHandler* handler = new CCStandardTouchHandler();
    handler->initWithDelegate(pDelegate, nPriority);
    handler->autorelease();
    return handler;
}

CCTargetedTouchHandler::CCTargetedTouchHandler() : m_bSwallowsTouches(false), m_pClaimedTouches(nullptr) {}

CCTargetedTouchHandler::~CCTargetedTouchHandler() {
    CC_SAFE_RELEASE(m_pClaimedTouches);
}

CCTargetedTouchHandler* CCTargetedTouchHandler::handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority,
                                                                    bool bSwallow) {
    CCTargetedTouchHandler* handler = new CCTargetedTouchHandler();
    handler->initWithDelegate(pDelegate, nPriority, bSwallow);
    handler->autorelease();
    return handler;
}

bool CCTargetedTouchHandler::initWithDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallow) {
    CCTouchHandler::initWithDelegate(pDelegate, nPriority);
    // Initialising again discards earlier claims. The new set's first reference belongs to this
    // handler and is released in the destructor.
    CC_SAFE_RELEASE(m_pClaimedTouches);
    m_pClaimedTouches = new CCSet();
    m_bSwallowsTouches = bSwallow;
    return true;
}

}  // namespace cc
