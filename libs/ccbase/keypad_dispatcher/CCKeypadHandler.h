#pragma once
// A registered keypad delegate; its object (when it is a CCObject) is retained
// while the handler lives.

#include "cocoa/CCObject.h"
#include "keypad_dispatcher/CCKeypadDelegate.h"

namespace cc {

class CCKeypadHandler : public CCObject {
public:
    CCKeypadHandler();
    ~CCKeypadHandler() override;

    // Autoreleased handler of the delegate.
    static CCKeypadHandler* handlerWithDelegate(CCKeypadDelegate* pDelegate);

    bool initWithDelegate(CCKeypadDelegate* pDelegate);
    CCKeypadDelegate* getDelegate() const { return m_pDelegate; }
    // Retains the new delegate's object, releases the old one.
    void setDelegate(CCKeypadDelegate* pDelegate);

protected:
    CCKeypadDelegate* m_pDelegate;
    CCObject* m_pDelegateObject;  // the delegate as a CCObject (retained), or null
};

}  // namespace cc
