#pragma once
// A registered touch delegate with its priority. The delegate's object (when it
// is a CCObject) is retained while the handler lives.

#include "cocoa/CCObject.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"

namespace cc {

class CCSet;

class CCTouchHandler : public CCObject {
public:
    CCTouchHandler();
    ~CCTouchHandler() override;

    CCTouchDelegate* getDelegate() const { return m_pDelegate; }
    // Retains the new delegate's object, releases the old one.
    void setDelegate(CCTouchDelegate* pDelegate);

    // Lower values are served first.
    int getPriority() const { return m_nPriority; }
    void setPriority(int nPriority) { m_nPriority = nPriority; }

    int getEnabledSelectors() const { return m_nEnabledSelectors; }
    void setEnalbedSelectors(int nValue) { m_nEnabledSelectors = nValue; }

    virtual bool initWithDelegate(CCTouchDelegate* pDelegate, int nPriority);

protected:
    CCTouchDelegate* m_pDelegate;
    CCObject* m_pDelegateObject;  // the delegate as a CCObject (retained), or null
    int m_nPriority;
    int m_nEnabledSelectors;
};

// Receives the whole set of each phase.
class CCStandardTouchHandler : public CCTouchHandler {
public:
    // Autoreleased.
    static CCStandardTouchHandler* handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority);
};

// Receives one touch at a time; keeps the touches it claimed.
class CCTargetedTouchHandler : public CCTouchHandler {
public:
    CCTargetedTouchHandler();
    ~CCTargetedTouchHandler() override;

    // Autoreleased, with an empty claimed set.
    static CCTargetedTouchHandler* handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallow);

    bool initWithDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallow);

    bool isSwallowsTouches() const { return m_bSwallowsTouches; }
    void setSwallowsTouches(bool bSwallowsTouches) { m_bSwallowsTouches = bSwallowsTouches; }
    CCSet* getClaimedTouches() const { return m_pClaimedTouches; }

protected:
    bool m_bSwallowsTouches;
    CCSet* m_pClaimedTouches;
};

}  // namespace cc
