#pragma once
// Reference-counted base of every shared engine object, plus the selector types
// the scheduler and notification centre call through.

#include <cstdint>

namespace cc {

class CCObject;
class CCAutoreleasePool;

// Placeholder argument of copyWithZone; no zone is ever used.
class CCZone {
public:
    explicit CCZone(CCObject* copyObject = nullptr) : m_pCopyObject(copyObject) {}
    CCObject* m_pCopyObject;
};

class CCCopying {
public:
    // Returns null unless a class can copy itself.
    virtual CCObject* copyWithZone(CCZone* zone);
    virtual ~CCCopying() {}
};

// Starts with one reference owned by the creator. release() deletes at zero;
// autorelease() hands that reference to the current pool, drained after each frame.
// Not thread-safe: a count may be changed on one thread at a time only.
class CCObject : public CCCopying {
public:
    unsigned int m_uID;    // process-wide, first object gets 1
    int m_nLuaID;          // script object id; always 0 here

protected:
    unsigned int m_uReference;
    unsigned int m_uAutoReleaseCount;  // entries of this object queued in pools

public:
    CCObject();
    // A copy is a new object: own id, one reference, not queued.
    CCObject(const CCObject& other);
    // Leaves id and counts alone.
    CCObject& operator=(const CCObject&) { return *this; }
    virtual ~CCObject();

    void release();
    void retain();
    CCObject* autorelease();
    CCObject* copy();
    bool isSingleReference() const { return m_uReference == 1; }
    unsigned int retainCount() const { return m_uReference; }
    unsigned int autoreleaseCount() const { return m_uAutoReleaseCount; }

    // Identity comparison unless a class overrides it.
    virtual bool isEqual(const CCObject* object);
    // Base per-frame update; does nothing.
    virtual void update(float dt);

    friend class CCAutoreleasePool;
};

typedef void (CCObject::*SEL_SCHEDULE)(float);
typedef void (CCObject::*SEL_CallFuncO)(CCObject*);

}  // namespace cc

#define schedule_selector(_SELECTOR) static_cast<::cc::SEL_SCHEDULE>(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) static_cast<::cc::SEL_CallFuncO>(&_SELECTOR)

#ifndef CC_SAFE_RETAIN
#define CC_SAFE_RETAIN(p) do { if (p) { (p)->retain(); } } while (0)
#endif
#ifndef CC_SAFE_RELEASE
#define CC_SAFE_RELEASE(p) do { if (p) { (p)->release(); } } while (0)
#endif
#ifndef CC_SAFE_RELEASE_NULL
#define CC_SAFE_RELEASE_NULL(p) do { if (p) { (p)->release(); (p) = nullptr; } } while (0)
#endif
