#include "keypad_dispatcher/CCKeypadHandler.h"

namespace cc {

CCKeypadHandler::CCKeypadHandler() : m_pDelegate(nullptr), m_pDelegateObject(nullptr) {}

CCKeypadHandler::~CCKeypadHandler() {
    CC_SAFE_RELEASE(m_pDelegateObject);
}

// Delegates that are not CCObjects are kept without a reference. The object is
// looked up once, so releasing never touches the delegate again.
void CCKeypadHandler::setDelegate(CCKeypadDelegate* pDelegate) {
    CCObject* object = dynamic_cast<CCObject*>(pDelegate);
    CC_SAFE_RETAIN(object);
    CC_SAFE_RELEASE(m_pDelegateObject);
    m_pDelegate = pDelegate;
    m_pDelegateObject = object;
}

bool CCKeypadHandler::initWithDelegate(CCKeypadDelegate* pDelegate) {
    setDelegate(pDelegate);
    return true;
}

CCKeypadHandler* CCKeypadHandler::handlerWithDelegate(CCKeypadDelegate* pDelegate) {
    CCKeypadHandler* handler = new CCKeypadHandler();
    handler->initWithDelegate(pDelegate);
    handler->autorelease();
    return handler;
}

}  // namespace cc
