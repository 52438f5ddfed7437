#pragma once
// Reference-holding object array, and the non-owning value array used for the
// dispatchers' deferred lists.

#include <climits>

#include "cocoa/CCObject.h"

namespace cc {

constexpr unsigned int CC_INVALID_INDEX = UINT_MAX;

// Growable storage: count, capacity (at least 1) and the elements.
struct ccArray {
    unsigned int num;
    unsigned int max;
    CCObject** arr;
};

// Holds one reference to each element. Indexes are not checked: callers keep
// them below count(). Grows by doubling before it would overflow, never shrinks.
class CCArray : public CCObject {
public:
    static CCArray* create();
    static CCArray* createWithCapacity(unsigned int capacity);

    CCArray();
    ~CCArray() override;

    // Drops every element and starts again at capacity 1.
    bool init();
    bool initWithCapacity(unsigned int capacity);

    unsigned int count() const { return data->num; }
    unsigned int capacity() const { return data->max; }
    CCObject* objectAtIndex(unsigned int index) const { return data->arr[index]; }
    // Null when empty.
    CCObject* lastObject() const { return data->num > 0 ? data->arr[data->num - 1] : nullptr; }
    // CC_INVALID_INDEX when absent; compared by address.
    unsigned int indexOfObject(const CCObject* object) const;
    bool containsObject(const CCObject* object) const;

    void addObject(CCObject* object);
    void insertObject(CCObject* object, unsigned int index);
    // Takes the element out (keeping the order), then releases it when asked.
    void removeObjectAtIndex(unsigned int index, bool releaseObj = true);
    // First element equal by address; nothing when absent.
    void removeObject(CCObject* object, bool releaseObj = true);
    void removeLastObject(bool releaseObj = true);
    // Releases from the last to the first; the storage stays.
    void removeAllObjects();

    // A new array (capacity max(count, 1)) of copy() of every element, in order.
    CCObject* copyWithZone(CCZone* zone) override;

    ccArray* data;

private:
    // False when the storage could not grow.
    bool ensureExtraCapacity(unsigned int extra);
};

// Non-owning array of untyped values: nothing is retained or released.
struct ccCArray {
    unsigned int num;
    unsigned int max;
    void** arr;
};

// Capacity at least 1; null when out of memory.
ccCArray* ccCArrayNew(unsigned int capacity);
void ccCArrayFree(ccCArray* array);
// Stores the value, then doubles the capacity once the array is full.
void ccCArrayAppendValue(ccCArray* array, void* value);
// Removes the first equal value, keeping the order; nothing when absent.
void ccCArrayRemoveValue(ccCArray* array, void* value);
void ccCArrayRemoveAllValues(ccCArray* array);
bool ccCArrayContainsValue(const ccCArray* array, const void* value);

}  // namespace cc

// Walks an array in order, stopping at the end or at the first null element.
// The array must not change during the walk.
#define CCARRAY_FOREACH(array_, object_)                                                      \
    for (::cc::CCObject **ccArrIt_##object_ = ((array_) && (array_)->data->num > 0)          \
                                                  ? (array_)->data->arr                        \
                                                  : nullptr,                                   \
                        **ccArrEnd_##object_ = ccArrIt_##object_                               \
                                                   ? ccArrIt_##object_ + (array_)->data->num - 1 \
                                                   : nullptr;                                  \
         ccArrIt_##object_ && ccArrIt_##object_ <= ccArrEnd_##object_ &&                       \
         ((object_) = *ccArrIt_##object_) != nullptr;                                          \
         ++ccArrIt_##object_)
