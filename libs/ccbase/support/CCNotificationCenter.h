#pragma once
// Observers registered by notification name. Nothing in the engine posts, so
// observers are only kept; targets and senders are not retained.

#include <string>

#include "cocoa/CCObject.h"

namespace cc {

class CCArray;

class CCNotificationObserver : public CCObject {
public:
    // name null is taken as "".
    CCNotificationObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* object);
    ~CCNotificationObserver() override;

    CCObject* getTarget() const { return m_target; }
    SEL_CallFuncO getSelector() const { return m_selector; }
    const char* getName() const { return m_name.c_str(); }
    CCObject* getObject() const { return m_object; }

private:
    CCObject* m_target;
    SEL_CallFuncO m_selector;
    std::string m_name;
    CCObject* m_object;
};

class CCNotificationCenter : public CCObject {
public:
    CCNotificationCenter();
    ~CCNotificationCenter() override;

    static CCNotificationCenter* sharedNotificationCenter();
    static void purgeNotificationCenter();

    // Nothing happens when target already observes name (byte comparison).
    void addObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* object);
    // Drops target's observer of name; a target must call this before it dies.
    void removeObserver(CCObject* target, const char* name);
    bool observerExisted(CCObject* target, const char* name) const;
    unsigned int observerCount() const;

    int getScriptHandler() const { return m_scriptHandler; }
    // Script hook; no script engine is attached, so it does nothing.
    void unregisterScriptObserver() {}

private:
    CCArray* m_observers;
    int m_scriptHandler;
};

}  // namespace cc
