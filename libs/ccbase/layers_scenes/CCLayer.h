#pragma once
// A full-window node that can receive touches, the back and menu keys and
// acceleration. Registration with the director's dispatchers follows the stage:
// it happens on enter (when enabled) and is undone on exit.

#include "base_nodes/CCNode.h"
#include "keypad_dispatcher/CCKeypadDelegate.h"
#include "platform/linux/CCAccelerometer.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"

namespace cc {

typedef enum {
    // Standard delegate: each phase's whole set.
    kCCTouchesAllAtOnce = 0,
    // Targeted delegate: one touch at a time, claimed in ccTouchBegan.
    kCCTouchesOneByOne = 1,
} ccTouchesMode;

class CCScriptHandlerEntry;
class CCTouchScriptHandlerEntry;

class CCLayer : public CCNode, public CCTouchDelegate, public CCAccelerometerDelegate, public CCKeypadDelegate {
public:
    // Anchor (0.5, 0.5), placed by its lower-left corner.
    CCLayer();
    ~CCLayer() override;

    // Autoreleased, initialised layer.
    static CCLayer* create();

    // Content size = the director's window size; touch and accelerometer off.
    bool init() override;
    // Registers with the dispatchers that are enabled.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    // Leaves the dispatchers that are enabled.
    void onExit() override;

    // Claims every touch.
    bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchesBegan(CCSet* pTouches, CCEvent* pEvent) override;
    void ccTouchesMoved(CCSet* pTouches, CCEvent* pEvent) override;
    void ccTouchesEnded(CCSet* pTouches, CCEvent* pEvent) override;
    void ccTouchesCancelled(CCSet* pTouches, CCEvent* pEvent) override;

    void didAccelerate(CCAcceleration* pAccelerationValue) override;

    // One by one: targeted with the layer's priority, swallowing; otherwise a
    // standard delegate at priority 0.
    virtual void registerWithTouchDispatcher();
    // No script engine is attached: these change nothing.
    virtual void registerScriptTouchHandler(int nHandler, bool bIsMultiTouches = false, int nPriority = 0,
                                            bool bSwallowsTouches = false);
    virtual void unregisterScriptTouchHandler();

    virtual bool isTouchEnabled() const { return m_bTouchEnabled; }
    virtual void setTouchEnabled(bool value);
    // A change re-registers an enabled layer.
    virtual void setTouchMode(ccTouchesMode mode);
    virtual int getTouchMode() const { return m_eTouchMode; }
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority() const { return m_nTouchPriority; }

    virtual bool isAccelerometerEnabled() const { return m_bAccelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool value);
    virtual void setAccelerometerInterval(double interval);

    virtual bool isKeypadEnabled() const { return m_bKeypadEnabled; }
    virtual void setKeypadEnabled(bool value);

    void keyBackClicked() override;
    void keyMenuClicked() override;

protected:
    bool m_bTouchEnabled;
    bool m_bAccelerometerEnabled;
    bool m_bKeypadEnabled;

private:
    CCTouchScriptHandlerEntry* m_pScriptTouchHandlerEntry;
    CCScriptHandlerEntry* m_pScriptKeypadHandlerEntry;
    CCScriptHandlerEntry* m_pScriptAccelerateHandlerEntry;
    int m_nTouchPriority;
    ccTouchesMode m_eTouchMode;
};

}  // namespace cc
