/*
 * Passes back and menu key messages to registered delegates, each wrapped in a handler held by
 * m_pDelegates. Outside a dispatch, additions and removals change that array at once. During one,
 * m_bLocked diverts them into two pending lists, which dispatchKeypadMSG applies after its loop,
 * so the array keeps its contents while it is being walked.
 */
#include "keypad_dispatcher/CCKeypadDispatcher.h"

#include "cocoa/CCArray.h"
#include "keypad_dispatcher/CCKeypadHandler.h"

namespace cc {

CCKeypadDispatcher::CCKeypadDispatcher()
    : m_pDelegates(nullptr),
      m_bLocked(false),
      m_bToAdd(false),
      m_bToRemove(false),
      m_pHandlersToAdd(nullptr),
      m_pHandlersToRemove(nullptr) {
    m_pDelegates = CCArray::create();
    // This is the reference the destructor gives back.
    m_pDelegates->retain();
    m_pHandlersToAdd = ccCArrayNew(8);
    m_pHandlersToRemove = ccCArrayNew(8);
}

CCKeypadDispatcher::~CCKeypadDispatcher() {
    CC_SAFE_RELEASE(m_pDelegates);
    ccCArrayFree(m_pHandlersToAdd);
    ccCArrayFree(m_pHandlersToRemove);
}

void CCKeypadDispatcher::removeDelegate(CCKeypadDelegate* pDelegate) {
    if (!pDelegate) {
        return;
    }
    if (!m_bLocked) {
        forceRemoveDelegate(pDelegate);
    } else if (m_pHandlersToRemove) {
        ccCArrayAppendValue(m_pHandlersToRemove, pDelegate);
        m_bToRemove = true;
    }
}

void CCKeypadDispatcher::addDelegate(CCKeypadDelegate* pDelegate) {
    if (!pDelegate) {
        return;
    }
    if (!m_bLocked) {
        forceAddDelegate(pDelegate);
    } else if (m_pHandlersToAdd) {
        ccCArrayAppendValue(m_pHandlersToAdd, pDelegate);
        m_bToAdd = true;
    }
}

void CCKeypadDispatcher::forceAddDelegate(CCKeypadDelegate* pDelegate) {
    m_pDelegates->addObject(CCKeypadHandler::handlerWithDelegate(pDelegate));
}

void CCKeypadDispatcher::forceRemoveDelegate(CCKeypadDelegate* pDelegate) {
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pDelegates, pObj) {
        CCKeypadHandler* pHandler = static_cast<CCKeypadHandler*>(pObj);
        if (pHandler->getDelegate() == pDelegate) {
            m_pDelegates->removeObject(pHandler);
            // Stops here because the array has just changed under the loop; a delegate added twice
            // keeps its second handler.
            break;
        }
    }
}

bool CCKeypadDispatcher::dispatchKeypadMSG(ccKeypadMSGType nMsgType) {
    m_bLocked = true;

    // Taken before pending removals run, so the result is true even if every delegate unregisters
    // itself during this message.
    const bool bHadHandlers = m_pDelegates->count() > 0;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pDelegates, pObj) {
        CCKeypadDelegate* pDelegate = static_cast<CCKeypadHandler*>(pObj)->getDelegate();
        switch (nMsgType) {
            case kTypeBackClicked:
                pDelegate->keyBackClicked();
                break;
            case kTypeMenuClicked:
                pDelegate->keyMenuClicked();
                break;
            default:
                break;
        }
    }

    m_bLocked = false;

    // Removals run before additions. A delegate that removes and re-adds itself in one callback
    // loses its old handler first and then gets a new one at the end of the order; the reverse
    // order would add a second handler and then drop the first.
    if (m_bToRemove) {
        m_bToRemove = false;
        for (unsigned int i = 0; i < m_pHandlersToRemove->num; ++i) {
            forceRemoveDelegate(static_cast<CCKeypadDelegate*>(m_pHandlersToRemove->arr[i]));
        }
        ccCArrayRemoveAllValues(m_pHandlersToRemove);
    }

    if (m_bToAdd) {
        m_bToAdd = false;
        for (unsigned int i = 0; i < m_pHandlersToAdd->num; ++i) {
            forceAddDelegate(static_cast<CCKeypadDelegate*>(m_pHandlersToAdd->arr[i]));
        }
        ccCArrayRemoveAllValues(m_pHandlersToAdd);
    }

    return bHadHandlers;
}

}  // namespace cc
