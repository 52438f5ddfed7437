#pragma once
// Process-wide registry of text-input delegates. At most one delegate owns the
// keyboard; typed text and deletions go to it, keyboard notifications to all.

#include "text_input_node/CCIMEDelegate.h"

namespace cc {

class CCIMEDispatcher {
public:
    ~CCIMEDispatcher();

    // Created on first use, destroyed at process exit (null from then on).
    static CCIMEDispatcher* sharedDispatcher();

    // Ignored for null text or len <= 0; otherwise the owner's insertText.
    void dispatchInsertText(const char* pText, int nLen);
    // The owner's deleteBackward.
    void dispatchDeleteBackward();

    // Every listed delegate, most recently registered first.
    void dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info);

    // The delegate that owns the keyboard, or null.
    CCIMEDelegate* getKeyboardOwner() const;

protected:
    friend class CCIMEDelegate;

    // Ignores null and delegates already listed; inserts at the front.
    void addDelegate(CCIMEDelegate* pDelegate);
    // False for an unlisted delegate or when either side refuses.
    bool attachDelegateWithIME(CCIMEDelegate* pDelegate);
    bool detachDelegateWithIME(CCIMEDelegate* pDelegate);
    // An owner that leaves gives up the keyboard first.
    void removeDelegate(CCIMEDelegate* pDelegate);

private:
    CCIMEDispatcher();

    class Impl;
    Impl* m_pImpl;
};

}  // namespace cc
