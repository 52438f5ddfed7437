#pragma once
// A receiver of text input. Constructing one registers it with the text-input
// dispatcher; destroying it unregisters it (and gives up the keyboard).

#include "cocoa/CCGeometry.h"

namespace cc {

// What the platform view tells about the keyboard's appearance.
typedef struct {
    CCRect begin;     // keyboard rectangle at the start of the animation
    CCRect end;       // keyboard rectangle at the end of the animation
    float duration;   // animation length in seconds
} CCIMEKeyboardNotificationInfo;

class CCIMEDelegate {
public:
    virtual ~CCIMEDelegate();

    // Asks the dispatcher for the keyboard; true when this delegate now owns it.
    virtual bool attachWithIME();
    // Gives the keyboard back; true when this delegate owned it and agreed.
    virtual bool detachWithIME();

protected:
    friend class CCIMEDispatcher;

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}

    // UTF-8 text; len > 0.
    virtual void insertText(const char* text, int len) { (void)text; (void)len; }
    virtual void deleteBackward() {}
    // Null unless overridden.
    virtual const char* getContentText() { return nullptr; }

    virtual void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardDidShow(CCIMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardWillHide(CCIMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardDidHide(CCIMEKeyboardNotificationInfo& info) { (void)info; }

    CCIMEDelegate();
};

}  // namespace cc
