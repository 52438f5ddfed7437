#pragma once
// Keeps the delegates of the back and menu keys, in registration order.
// Additions and removals made while a message is dispatched wait until it ends.

#include "cocoa/CCObject.h"
#include "keypad_dispatcher/CCKeypadDelegate.h"

namespace cc {

class CCArray;
struct ccCArray;

typedef enum {
    kTypeBackClicked = 1,
    kTypeMenuClicked,
} ccKeypadMSGType;

class CCKeypadDispatcher : public CCObject {
public:
    CCKeypadDispatcher();
    ~CCKeypadDispatcher() override;

    // Ignores null. The same delegate added twice gets two handlers.
    void addDelegate(CCKeypadDelegate* pDelegate);
    // Ignores null. Removes (and releases) the first handler of the delegate.
    void removeDelegate(CCKeypadDelegate* pDelegate);

    // Calls keyBackClicked or keyMenuClicked of every handler in order; false when
    // there is no handler. Nothing on this platform produces these keys.
    bool dispatchKeypadMSG(ccKeypadMSGType nMsgType);

    CCArray* getHandlers() const { return m_pDelegates; }

protected:
    void forceAddDelegate(CCKeypadDelegate* pDelegate);
    void forceRemoveDelegate(CCKeypadDelegate* pDelegate);

    CCArray* m_pDelegates;
    bool m_bLocked;
    bool m_bToAdd;
    bool m_bToRemove;
    ccCArray* m_pHandlersToAdd;
    ccCArray* m_pHandlersToRemove;
};

}  // namespace cc
