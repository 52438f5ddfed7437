/*
 * Routes each touch phase to the registered handlers and keeps their lists stable meanwhile. The
 * four entry points funnel into touches(), which locks the lists, serves targeted handlers, passes
 * the remaining touches to standard handlers and then unlocks. Adds and removes that arrive while
 * locked are queued with a flag and applied at the end of touches() in a fixed order: removes,
 * adds, then a requested removal of everything. init() must run before the first registration,
 * since the lists don't exist until then.
 */
#include "touch_dispatcher/CCTouchDispatcher.h"

#include "cocoa/CCArray.h"
#include "cocoa/CCSet.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchHandler.h"

namespace cc {

// The lists stay null until init(); adding, removing and touches() return early in that state.
CCTouchDispatcher::CCTouchDispatcher()
    : m_pTargetedHandlers(nullptr),
      m_pStandardHandlers(nullptr),
      m_bLocked(false),
      m_bToAdd(false),
      m_bToRemove(false),
      m_pHandlersToAdd(nullptr),
      m_pHandlersToRemove(nullptr),
      m_bToQuit(false),
      m_bDispatchEvents(false) {
    // Each entry holds its own index, so touches() reads back the phase it was given.
    m_sHandlerHelperData[CCTOUCHBEGAN].m_type = CCTOUCHBEGAN;
    m_sHandlerHelperData[CCTOUCHMOVED].m_type = CCTOUCHMOVED;
    m_sHandlerHelperData[CCTOUCHENDED].m_type = CCTOUCHENDED;
    m_sHandlerHelperData[CCTOUCHCANCELLED].m_type = CCTOUCHCANCELLED;
}

CCTouchDispatcher::~CCTouchDispatcher() {
    CC_SAFE_RELEASE(m_pTargetedHandlers);
    CC_SAFE_RELEASE(m_pStandardHandlers);
    CC_SAFE_RELEASE(m_pHandlersToAdd);
    // A plain C array of delegate pointers rather than a CCArray, so it is freed, not released.
    ccCArrayFree(m_pHandlersToRemove);
}

bool CCTouchDispatcher::init() {
    m_bDispatchEvents = true;

    CC_SAFE_RELEASE(m_pTargetedHandlers);
    // createWithCapacity returns an autoreleased array; the retain keeps it beyond the current
    // pool. Releasing the old array first lets init() run again and start with empty lists.
    m_pTargetedHandlers = CCArray::createWithCapacity(8);
    m_pTargetedHandlers->retain();

    CC_SAFE_RELEASE(m_pStandardHandlers);
    m_pStandardHandlers = CCArray::createWithCapacity(4);
    m_pStandardHandlers->retain();

    CC_SAFE_RELEASE(m_pHandlersToAdd);
    m_pHandlersToAdd = CCArray::createWithCapacity(8);
    m_pHandlersToAdd->retain();

    ccCArrayFree(m_pHandlersToRemove);
    m_pHandlersToRemove = ccCArrayNew(8);

    m_bToRemove = false;
    m_bToAdd = false;
    m_bToQuit = false;
    m_bLocked = false;
    return m_pHandlersToRemove != nullptr;
}

// Goes before the handlers of equal priority: the one registered last is served first.
void CCTouchDispatcher::forceAddHandler(CCTouchHandler* pHandler, CCArray* pArray) {
    // Ends as the number of handlers with a lower priority, which is the right index only while
    // the list is sorted. With priorities -1, 0, 0, 5, a new 0 gets u = 1 and lands before both
    // zeros.
    unsigned int u = 0;
    for (unsigned int i = 0; i < pArray->count(); ++i) {
        CCTouchHandler* h = static_cast<CCTouchHandler*>(pArray->objectAtIndex(i));
        if (h->getPriority() < pHandler->getPriority()) {
            ++u;
        }
        // The insertion waits until the whole list has been searched, so a duplicate delegate
        // further down is still found. The new handler is then left to its autorelease.
        if (h->getDelegate() == pHandler->getDelegate()) {
            return;
        }
    }
    pArray->insertObject(pHandler, u);
}

void CCTouchDispatcher::addStandardDelegate(CCTouchDelegate* pDelegate, int nPriority) {
    if (!pDelegate || !m_pStandardHandlers) {
        return;
    }
    CCTouchHandler* pHandler = CCStandardTouchHandler::handlerWithDelegate(pDelegate, nPriority);
    // Outside a phase the list is changed at once. During one, adding a delegate that is queued
    // for removal cancels that removal and its present handler stays; otherwise the new handler is
    // queued, and the queue's reference keeps it alive until the phase ends.
    if (!m_bLocked) {
        forceAddHandler(pHandler, m_pStandardHandlers);
    } else if (ccCArrayContainsValue(m_pHandlersToRemove, pDelegate)) {
        ccCArrayRemoveValue(m_pHandlersToRemove, pDelegate);
    } else {
        m_pHandlersToAdd->addObject(pHandler);
        m_bToAdd = true;
    }
}

void CCTouchDispatcher::addTargetedDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallowsTouches) {
    if (!pDelegate || !m_pTargetedHandlers) {
        return;
    }
    CCTouchHandler* pHandler = CCTargetedTouchHandler::handlerWithDelegate(pDelegate, nPriority, bSwallowsTouches);
    if (!m_bLocked) {
        forceAddHandler(pHandler, m_pTargetedHandlers);
    } else if (ccCArrayContainsValue(m_pHandlersToRemove, pDelegate)) {
        ccCArrayRemoveValue(m_pHandlersToRemove, pDelegate);
    } else {
        // The queue is shared with standard handlers; touches() tells the two kinds apart by their
        // class when it empties it.
        m_pHandlersToAdd->addObject(pHandler);
        m_bToAdd = true;
    }
}

void CCTouchDispatcher::forceRemoveDelegate(CCTouchDelegate* pDelegate) {
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pStandardHandlers, pObj) {
        CCTouchHandler* pHandler = static_cast<CCTouchHandler*>(pObj);
        if (pHandler->getDelegate() == pDelegate) {
            // Removal shifts the array under the running loop, so the break must follow at once.
            // It also drops the list's reference, which may destroy the handler.
            m_pStandardHandlers->removeObject(pHandler);
            break;
        }
    }
    CCARRAY_FOREACH(m_pTargetedHandlers, pObj) {
        CCTouchHandler* pHandler = static_cast<CCTouchHandler*>(pObj);
        if (pHandler->getDelegate() == pDelegate) {
            m_pTargetedHandlers->removeObject(pHandler);
            break;
        }
    }
}

void CCTouchDispatcher::removeDelegate(CCTouchDelegate* pDelegate) {
    if (!pDelegate || !m_pHandlersToAdd) {
        return;
    }
    if (!m_bLocked) {
        forceRemoveDelegate(pDelegate);
        return;
    }
    // A registration still waiting in the add queue is withdrawn there and never reaches the
    // lists.
    CCTouchHandler* pHandler = findHandler(m_pHandlersToAdd, pDelegate);
    if (pHandler) {
        m_pHandlersToAdd->removeObject(pHandler);
        return;
    }
    // The handler stays listed until the phase is over, so its delegate may still be called in the
    // meantime. The queued pointer is later only compared with the handlers' delegates, not called
    // through.
    ccCArrayAppendValue(m_pHandlersToRemove, pDelegate);
    m_bToRemove = true;
}

void CCTouchDispatcher::forceRemoveAllDelegates() {
    if (m_pStandardHandlers) {
        m_pStandardHandlers->removeAllObjects();
    }
    if (m_pTargetedHandlers) {
        m_pTargetedHandlers->removeAllObjects();
    }
}

void CCTouchDispatcher::removeAllDelegates() {
    if (!m_bLocked) {
        forceRemoveAllDelegates();
    } else {
        // Clearing the lists now would pull them from under the loops in touches(), so only the
        // wish is recorded.
        m_bToQuit = true;
    }
}

CCTouchHandler* CCTouchDispatcher::findHandler(CCTouchDelegate* pDelegate) {
    // The targeted list wins when a delegate is in both. Handlers still waiting in the add queue
    // are not found.
    CCTouchHandler* pHandler = findHandler(m_pTargetedHandlers, pDelegate);
    return pHandler ? pHandler : findHandler(m_pStandardHandlers, pDelegate);
}

CCTouchHandler* CCTouchDispatcher::findHandler(CCArray* pArray, CCTouchDelegate* pDelegate) {
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(pArray, pObj) {
        CCTouchHandler* pHandler = static_cast<CCTouchHandler*>(pObj);
        if (pHandler->getDelegate() == pDelegate) {
            return pHandler;
        }
    }
    return nullptr;
}

void CCTouchDispatcher::touches(CCSet* pTouches, CCEvent* pEvent, unsigned int uIndex) {
    if (!pTouches || uIndex >= ccTouchMax || !m_pTargetedHandlers) {
        return;
    }
    // From here to the unlock, the add and remove methods only queue, so the loops and the counts
    // taken below stay valid while delegates run.
    m_bLocked = true;

    const unsigned int uTargetedHandlersCount = m_pTargetedHandlers->count();
    const unsigned int uStandardHandlersCount = m_pStandardHandlers->count();
    // A separate set is needed only when both kinds of handler exist. Without targeted handlers
    // nothing is swallowed, and without standard handlers nobody reads what is left.
    const bool bNeedsMutableSet = uTargetedHandlersCount && uStandardHandlersCount;

    CCSet* pMutableTouches = bNeedsMutableSet ? pTouches->mutableCopy() : pTouches;
    const int sHelper = m_sHandlerHelperData[uIndex].m_type;

    // Targeted handlers, one touch at a time. The working copy may lose swallowed
    // touches, so walk the caller's set.
    if (uTargetedHandlersCount > 0) {
        for (CCSetIterator setIter = pTouches->begin(); setIter != pTouches->end(); ++setIter) {
            CCTouch* pTouch = static_cast<CCTouch*>(*setIter);
            CCObject* pObj = nullptr;
            CCARRAY_FOREACH(m_pTargetedHandlers, pObj) {
                CCTargetedTouchHandler* pHandler = static_cast<CCTargetedTouchHandler*>(pObj);
                CCTouchDelegate* pDelegate = pHandler->getDelegate();
                bool bClaimed = false;
                if (sHelper == CCTOUCHBEGAN) {
                    // A touch is offered in priority order. A claim without swallowing lets later
                    // handlers be asked too, so several can hold the same touch.
                    bClaimed = pDelegate->ccTouchBegan(pTouch, pEvent);
                    if (bClaimed) {
                        // The claim is tied to this CCTouch object, so the later phases must carry
                        // the same object to reach the delegate.
                        pHandler->getClaimedTouches()->addObject(pTouch);
                    }
                } else if (pHandler->getClaimedTouches()->containsObject(pTouch)) {
                    // Set in later phases as well, so that a swallowing handler keeps the touch
                    // from the standard handlers until it ends.
                    bClaimed = true;
                    switch (sHelper) {
                        case CCTOUCHMOVED:
                            pDelegate->ccTouchMoved(pTouch, pEvent);
                            break;
                        case CCTOUCHENDED:
                            pDelegate->ccTouchEnded(pTouch, pEvent);
                            // Ends the claim after the delegate has been told; until then the set
                            // still lists the touch.
                            pHandler->getClaimedTouches()->removeObject(pTouch);
                            break;
                        case CCTOUCHCANCELLED:
                            pDelegate->ccTouchCancelled(pTouch, pEvent);
                            pHandler->getClaimedTouches()->removeObject(pTouch);
                            break;
                        default:
                            break;
                    }
                }

                // Swallowing hides the touch from the remaining targeted handlers and, through the
                // copy, from the standard ones. With touches A and B and A swallowed, standard
                // handlers get a set holding only B; if both are swallowed they are not called.
                if (bClaimed && pHandler->isSwallowsTouches()) {
                    if (bNeedsMutableSet) {
                        pMutableTouches->removeObject(pTouch);
                    }
                    break;
                }
            }
        }
    }

    // Standard handlers get what was not swallowed.
    if (uStandardHandlersCount > 0 && pMutableTouches->count() > 0) {
        CCObject* pObj = nullptr;
        CCARRAY_FOREACH(m_pStandardHandlers, pObj) {
            CCStandardTouchHandler* pHandler = static_cast<CCStandardTouchHandler*>(pObj);
            CCTouchDelegate* pDelegate = pHandler->getDelegate();
            switch (sHelper) {
                case CCTOUCHBEGAN:
                    pDelegate->ccTouchesBegan(pMutableTouches, pEvent);
                    break;
                case CCTOUCHMOVED:
                    pDelegate->ccTouchesMoved(pMutableTouches, pEvent);
                    break;
                case CCTOUCHENDED:
                    pDelegate->ccTouchesEnded(pMutableTouches, pEvent);
                    break;
                case CCTOUCHCANCELLED:
                    pDelegate->ccTouchesCancelled(pMutableTouches, pEvent);
                    break;
                default:
                    break;
            }
        }
    }

    if (bNeedsMutableSet) {
        // Balances the mutableCopy() above; the caller's own set is not released here.
        pMutableTouches->release();
    }

    // Unlocked before the queues are emptied, so an add or remove triggered from here on acts
    // directly on the lists.
    m_bLocked = false;

    if (m_bToRemove) {
        m_bToRemove = false;
        for (unsigned int i = 0; i < m_pHandlersToRemove->num; ++i) {
            forceRemoveDelegate(static_cast<CCTouchDelegate*>(m_pHandlersToRemove->arr[i]));
        }
        ccCArrayRemoveAllValues(m_pHandlersToRemove);
    }

    if (m_bToAdd) {
        m_bToAdd = false;
        CCObject* pObj = nullptr;
        CCARRAY_FOREACH(m_pHandlersToAdd, pObj) {
            CCTouchHandler* pHandler = static_cast<CCTouchHandler*>(pObj);
            // The add queue mixes both kinds, so the class decides the list. forceAddHandler puts
            // the handler at its sorted place and drops it if the delegate is already there.
            if (dynamic_cast<CCTargetedTouchHandler*>(pHandler) != nullptr) {
                forceAddHandler(pHandler, m_pTargetedHandlers);
            } else {
                forceAddHandler(pHandler, m_pStandardHandlers);
            }
        }
        m_pHandlersToAdd->removeAllObjects();
    }

    // Comes last, so handlers queued during the same phase are cleared along with the old ones.
    if (m_bToQuit) {
        m_bToQuit = false;
        forceRemoveAllDelegates();
    }
}

void CCTouchDispatcher::touchesBegan(CCSet* touches, CCEvent* pEvent) {
    // Read only on entry: a handler that turns dispatching off does not stop the phase already
    // running. Direct calls to touches() bypass this switch.
    if (m_bDispatchEvents) {
        this->touches(touches, pEvent, CCTOUCHBEGAN);
    }
}

void CCTouchDispatcher::touchesMoved(CCSet* touches, CCEvent* pEvent) {
    if (m_bDispatchEvents) {
        this->touches(touches, pEvent, CCTOUCHMOVED);
    }
}

void CCTouchDispatcher::touchesEnded(CCSet* touches, CCEvent* pEvent) {
    if (m_bDispatchEvents) {
        this->touches(touches, pEvent, CCTOUCHENDED);
    }
}

void CCTouchDispatcher::touchesCancelled(CCSet* touches, CCEvent* pEvent) {
    if (m_bDispatchEvents) {
        this->touches(touches, pEvent, CCTOUCHCANCELLED);
    }
}

}  // namespace cc
