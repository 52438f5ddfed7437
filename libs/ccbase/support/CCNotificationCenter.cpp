/*
 * Keeps a list of observer records, each tying a target pointer and a name to a selector, in one
 * shared instance created on first use. Adding looks for the same target and name first, so a
 * target holds at most one record per name. Removal relies on that and stops at the first match.
 * Both searches walk the array from the start.
 */
#include "support/CCNotificationCenter.h"

#include <cstring>

#include "cocoa/CCArray.h"

namespace cc {

namespace {
CCNotificationCenter* s_sharedNotificationCenter = nullptr;

// Null equals "", matching the observer constructor, which stores a null name as "".
bool sameName(const char* a, const char* b) {
    return std::strcmp(a ? a : "", b ? b : "") == 0;
}
}  // namespace

CCNotificationObserver::CCNotificationObserver(CCObject* target, SEL_CallFuncO selector, const char* name,
                                               CCObject* object)
    : m_target(target), m_selector(selector), m_name(name ? name : ""), m_object(object) {}

CCNotificationObserver::~CCNotificationObserver() {}

CCNotificationCenter::CCNotificationCenter() : m_observers(new CCArray()), m_scriptHandler(0) {
    m_observers->initWithCapacity(3);
}

CCNotificationCenter::~CCNotificationCenter() {
    m_observers->release();
}

CCNotificationCenter* CCNotificationCenter::sharedNotificationCenter() {
    if (!s_sharedNotificationCenter) {
        s_sharedNotificationCenter = new CCNotificationCenter();
    }
    return s_sharedNotificationCenter;
}

void CCNotificationCenter::purgeNotificationCenter() {
    // The static pointer is cleared before the release, so a request for the shared centre made
    // meanwhile cannot return the one being destroyed.
    CCNotificationCenter* centre = s_sharedNotificationCenter;
    s_sharedNotificationCenter = nullptr;
    CC_SAFE_RELEASE(centre);
}

bool CCNotificationCenter::observerExisted(CCObject* target, const char* name) const {
    for (unsigned int i = 0; i < m_observers->count(); ++i) {
        CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(m_observers->objectAtIndex(i));
        if (observer->getTarget() == target && sameName(observer->getName(), name)) {
            return true;
        }
    }
    return false;
}

void CCNotificationCenter::addObserver(CCObject* target, SEL_CallFuncO selector, const char* name,
                                       CCObject* object) {
    // Selector and sender are not compared: a second call with another selector for the same
    // target and name leaves the first record in force.
    if (observerExisted(target, name)) {
        return;
    }
    CCNotificationObserver* observer = new CCNotificationObserver(target, selector, name, object);
    // Gives up the creation reference, which leaves the array as the record's owner.
    observer->autorelease();
    m_observers->addObject(observer);
}

void CCNotificationCenter::removeObserver(CCObject* target, const char* name) {
    for (unsigned int i = 0; i < m_observers->count(); ++i) {
        CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(m_observers->objectAtIndex(i));
        if (observer->getTarget() == target && sameName(observer->getName(), name)) {
            m_observers->removeObjectAtIndex(i);
            return;
        }
    }
}

unsigned int CCNotificationCenter::observerCount() const {
    return m_observers->count();
}

}  // namespace cc
