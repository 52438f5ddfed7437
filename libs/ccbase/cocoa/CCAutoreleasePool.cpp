/*
 * Implements deferred release: an object handed to the current pool lives until that pool is
 * cleared. The manager keeps the pools in a retaining array used as a stack and creates the first
 * one on demand. Each pool entry is matched by one step of the object's m_uAutoReleaseCount, and
 * removeObject lets an entry be withdrawn without a release.
 */
#include "cocoa/CCAutoreleasePool.h"

#include "cocoa/CCArray.h"

namespace cc {

namespace {
CCPoolManager* s_pPoolManager = nullptr;
}

CCAutoreleasePool::CCAutoreleasePool() : m_pManagedObjectArray(new CCArray()) {}

CCAutoreleasePool::~CCAutoreleasePool() {
    clear();
    m_pManagedObjectArray->release();
}

// The array's retain must come before the release: an object with one reference goes 1, 2, 1 and
// survives, whereas the reverse order would destroy it. The same object may be added several times
// and then has several entries.
void CCAutoreleasePool::addObject(CCObject* object) {
    m_pManagedObjectArray->addObject(object);
    ++object->m_uAutoReleaseCount;
    object->release();
}

bool CCAutoreleasePool::removeObject(CCObject* object) {
    unsigned int index = m_pManagedObjectArray->indexOfObject(object);
    if (index == CC_INVALID_INDEX) {
        return false;
    }
    // Passing false skips the release, since the object is already being destroyed.
    m_pManagedObjectArray->removeObjectAtIndex(index, false);
    return true;
}

void CCAutoreleasePool::clear() {
    // Entry by entry from the last: count down, then release. An object that was
    // over-released dies with its remaining entries still counted, and its
    // destructor takes them out, so no entry outlives its object.
    ccArray* data = m_pManagedObjectArray->data;
    // Objects that a destructor adds to this pool during the loop raise num and are drained too.
    // The elements are reached through data on each pass because such an addition may reallocate
    // arr.
    while (data->num > 0) {
        CCObject* object = data->arr[--data->num];
        if (object) {
            --object->m_uAutoReleaseCount;
            object->release();
        }
    }
}

unsigned int CCAutoreleasePool::count() const {
    return m_pManagedObjectArray->count();
}

CCPoolManager* CCPoolManager::sharedPoolManager() {
    if (!s_pPoolManager) {
        s_pPoolManager = new CCPoolManager();
    }
    return s_pPoolManager;
}

CCPoolManager* CCPoolManager::existingPoolManager() {
    return s_pPoolManager;
}

void CCPoolManager::purgePoolManager() {
    // Stays reachable while it is torn down: dying objects still find their entries.
    delete s_pPoolManager;
    // Once this is null, the next sharedPoolManager call builds a new manager.
    s_pPoolManager = nullptr;
}

CCPoolManager::CCPoolManager() : m_pReleasePoolStack(new CCArray()), m_pCurReleasePool(nullptr) {}

CCPoolManager::~CCPoolManager() {
    // The pools are emptied while the stack still holds them, because removeObject walks that
    // stack when a dying object withdraws its entries.
    for (unsigned int i = 0; i < m_pReleasePoolStack->count(); ++i) {
        static_cast<CCAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(i))->clear();
    }
    m_pCurReleasePool = nullptr;
    if (m_pReleasePoolStack->count() > 0) {
        m_pReleasePoolStack->removeObjectAtIndex(0);
    }
    m_pReleasePoolStack->release();
}

void CCPoolManager::push() {
    CCAutoreleasePool* pool = new CCAutoreleasePool();
    m_pCurReleasePool = pool;
    m_pReleasePoolStack->addObject(pool);
    // The stack's reference now keeps the pool alive, and m_pCurReleasePool merely borrows it.
    pool->release();
}

void CCPoolManager::pop() {
    if (!m_pCurReleasePool) {
        return;
    }
    m_pCurReleasePool->clear();
    unsigned int count = m_pReleasePoolStack->count();
    if (count > 1) {
        m_pReleasePoolStack->removeObjectAtIndex(count - 1);
        // With three pools, the one at index 2 was just removed and index 1 becomes current. A
        // lone pool is cleared but stays in place, ready for new objects.
        m_pCurReleasePool = static_cast<CCAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(count - 2));
    }
}

void CCPoolManager::addObject(CCObject* object) {
    if (!m_pCurReleasePool) {
        push();
    }
    m_pCurReleasePool->addObject(object);
}

// Takes out at most one entry per call, so an object with several entries needs one call for each.
void CCPoolManager::removeObject(CCObject* object) {
    if (m_pCurReleasePool && m_pCurReleasePool->removeObject(object)) {
        return;
    }
    // Not in the current pool: look in the others, newest first.
    for (unsigned int i = m_pReleasePoolStack->count(); i > 0; --i) {
        CCAutoreleasePool* pool = static_cast<CCAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(i - 1));
        if (pool != m_pCurReleasePool && pool->removeObject(object)) {
            return;
        }
    }
}

unsigned int CCPoolManager::poolCount() const {
    return m_pReleasePoolStack->count();
}

}  // namespace cc
