#pragma once
// Hands each phase of touches from the GL view to the registered handlers:
// targeted handlers one touch at a time (claiming, swallowing), then standard
// handlers the remaining set. Both lists are sorted by priority, ascending.
// Registrations changed from inside a handler take effect after the phase.

#include "cocoa/CCObject.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"

namespace cc {

class CCArray;
class CCSet;
class CCEvent;
class CCTouchHandler;
struct ccCArray;

enum {
    CCTOUCHBEGAN = 0,
    CCTOUCHMOVED = 1,
    CCTOUCHENDED = 2,
    CCTOUCHCANCELLED = 3,
    ccTouchMax = 4,
};

struct ccTouchHandlerHelperData {
    int m_type;  // the phase above
};

class CCTouchDispatcher : public CCObject, public EGLTouchDelegate {
public:
    CCTouchDispatcher();
    ~CCTouchDispatcher() override;

    // Dispatching on, empty lists, not locked.
    bool init();

    bool isDispatchEvents() const { return m_bDispatchEvents; }
    // While off, the four entry points do nothing.
    void setDispatchEvents(bool bDispatchEvents) { m_bDispatchEvents = bDispatchEvents; }

    // Null delegates are ignored; a delegate already registered keeps its first handler.
    void addStandardDelegate(CCTouchDelegate* pDelegate, int nPriority);
    void addTargetedDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallowsTouches);
    // Ignores null. Removes the first standard and the first targeted handler of the delegate.
    void removeDelegate(CCTouchDelegate* pDelegate);
    void removeAllDelegates();

    // Null when the delegate has no handler.
    CCTouchHandler* findHandler(CCTouchDelegate* pDelegate);

    // One phase (CCTOUCHBEGAN ... CCTOUCHCANCELLED) of a set of touches.
    void touches(CCSet* pTouches, CCEvent* pEvent, unsigned int uIndex);

    void touchesBegan(CCSet* touches, CCEvent* pEvent) override;
    void touchesMoved(CCSet* touches, CCEvent* pEvent) override;
    void touchesEnded(CCSet* touches, CCEvent* pEvent) override;
    void touchesCancelled(CCSet* touches, CCEvent* pEvent) override;

    // The sorted handler lists, for inspection.
    CCArray* getTargetedHandlers() const { return m_pTargetedHandlers; }
    CCArray* getStandardHandlers() const { return m_pStandardHandlers; }

protected:
    void forceRemoveDelegate(CCTouchDelegate* pDelegate);
    void forceAddHandler(CCTouchHandler* pHandler, CCArray* pArray);
    void forceRemoveAllDelegates();
    CCTouchHandler* findHandler(CCArray* pArray, CCTouchDelegate* pDelegate);

    CCArray* m_pTargetedHandlers;
    CCArray* m_pStandardHandlers;

    bool m_bLocked;
    bool m_bToAdd;
    bool m_bToRemove;
    CCArray* m_pHandlersToAdd;
    ccCArray* m_pHandlersToRemove;

    bool m_bToQuit;
    bool m_bDispatchEvents;

    ccTouchHandlerHelperData m_sHandlerHelperData[ccTouchMax];
};

}  // namespace cc
