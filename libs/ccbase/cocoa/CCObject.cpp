#include "cocoa/CCObject.h"

#include <atomic>

#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCCommon.h"

namespace cc {

namespace {
// Atomic because the HTTP worker creates its own objects off the main thread.
std::atomic<unsigned int> s_objectCount{0};
}  // namespace

CCObject* CCCopying::copyWithZone(CCZone*) {
    return nullptr;
}

CCObject::CCObject()
    : m_uID(++s_objectCount), m_nLuaID(0), m_uReference(1), m_uAutoReleaseCount(0) {}

CCObject::CCObject(const CCObject&) : CCObject() {}

CCObject::~CCObject() {
    // Released more often than owned while still queued: drop the stale pool
    // entries without releasing again.
    if (m_uAutoReleaseCount > 0) {
        CCPoolManager* manager = CCPoolManager::existingPoolManager();
        while (m_uAutoReleaseCount > 0) {
            --m_uAutoReleaseCount;
            if (manager) {
                manager->removeObject(this);
            }
        }
    }
}

void CCObject::release() {
    if (m_uReference == 0) {
        CCLog("CCObject: release of object %u with no reference", m_uID);
        return;
    }
    if (--m_uReference == 0) {
        delete this;
    }
}

void CCObject::retain() {
    ++m_uReference;
}

CCObject* CCObject::autorelease() {
    CCPoolManager::sharedPoolManager()->addObject(this);
    return this;
}

CCObject* CCObject::copy() {
    return copyWithZone(nullptr);
}

bool CCObject::isEqual(const CCObject* object) {
    return this == object;
}

void CCObject::update(float) {}

}  // namespace cc
