#pragma once
// Frame-end release of autoreleased objects. The director pushes one pool at
// start-up and pops it after every drawn frame; nothing else pushes or pops.

#include "cocoa/CCObject.h"

namespace cc {

class CCArray;

// Holds one reference per autorelease call; clear() releases them, last first.
class CCAutoreleasePool : public CCObject {
public:
    CCAutoreleasePool();
    ~CCAutoreleasePool() override;

    // Takes over one reference of the caller: retains, counts the entry, releases.
    void addObject(CCObject* object);
    // Drops one entry of a dying object without releasing it; false when absent.
    bool removeObject(CCObject* object);
    void clear();
    unsigned int count() const;

private:
    CCArray* m_pManagedObjectArray;
};

// One per process: a stack of pools whose last entry is the current pool.
class CCPoolManager {
public:
    static CCPoolManager* sharedPoolManager();
    // The manager when one exists, else null (never creates it).
    static CCPoolManager* existingPoolManager();
    static void purgePoolManager();

    CCPoolManager();
    ~CCPoolManager();

    void push();
    // Clears the current pool; removes it as well unless it is the only one.
    void pop();
    void addObject(CCObject* object);
    void removeObject(CCObject* object);

    CCAutoreleasePool* getCurReleasePool() const { return m_pCurReleasePool; }
    unsigned int poolCount() const;

private:
    CCArray* m_pReleasePoolStack;
    CCAutoreleasePool* m_pCurReleasePool;
};

}  // namespace cc
