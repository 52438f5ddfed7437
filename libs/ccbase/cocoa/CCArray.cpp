/*
 * Implements two growable pointer arrays over malloc storage. CCArray retains what it stores and
 * releases it on removal, while the ccCArray functions move untyped pointers and never touch
 * reference counts. Both double their capacity, but at different moments: CCArray grows before a
 * store that would not fit, ccCArray right after the store that fills it. Elements past num are
 * leftovers that no code here reads, so num alone decides what the array holds.
 */
#include "cocoa/CCArray.h"

#include <cstdlib>
#include <cstring>

#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCCommon.h"

namespace cc {

namespace {

// A zero capacity becomes 1 because growth works by doubling, and doubling 0 would never get
// anywhere. Either allocation may fail alone, and free accepts null, so one failure path covers
// both cases.
ccArray* newStorage(unsigned int capacity) {
    if (capacity == 0) {
        capacity = 1;
    }
    ccArray* data = static_cast<ccArray*>(std::malloc(sizeof(ccArray)));
    CCObject** arr = static_cast<CCObject**>(std::calloc(capacity, sizeof(CCObject*)));
    if (!data || !arr) {
        std::free(data);
        std::free(arr);
        CCLog("CCArray: out of memory for %u elements", capacity);
        return nullptr;
    }
    data->num = 0;
    data->max = capacity;
    data->arr = arr;
    return data;
}

// The count drops before each release, and num and arr are read again on every pass. An object's
// destructor that looks at the array therefore no longer finds that object in it.
void releaseAll(ccArray* data) {
    while (data->num > 0) {
        CCObject* object = data->arr[--data->num];
        if (object) {
            object->release();
        }
    }
}

void freeStorage(ccArray* data) {
    if (data) {
        releaseAll(data);
        std::free(data->arr);
        std::free(data);
    }
}

}  // namespace

CCArray* CCArray::create() {
    CCArray* array = new CCArray();
    array->autorelease();
    return array;
}

// The constructor has already allocated storage for one element, and initWithCapacity replaces it.
// If that fails, the array is still returned with its capacity of 1.
CCArray* CCArray::createWithCapacity(unsigned int capacity) {
    CCArray* array = new CCArray();
    array->initWithCapacity(capacity);
    array->autorelease();
    return array;
}

// data must be null before init runs, because initWithCapacity frees whatever storage it finds
// there.
CCArray::CCArray() : data(nullptr) {
    init();
}

CCArray::~CCArray() {
    freeStorage(data);
}

bool CCArray::init() {
    return initWithCapacity(1);
}

// The new storage is installed before the old one is freed, so destructors run by the releases see
// an empty, usable array. On failure the old storage and its elements stay as they were.
bool CCArray::initWithCapacity(unsigned int capacity) {
    ccArray* fresh = newStorage(capacity);
    if (!fresh) {
        return false;
    }
    ccArray* old = data;
    data = fresh;
    freeStorage(old);
    return true;
}

// Doubles until the request fits: with num 4, max 4 and extra 1, needed is 5 and the capacity goes
// from 4 to 8. The check against UINT_MAX / 2 stops the doubling before it wraps round.
bool CCArray::ensureExtraCapacity(unsigned int extra) {
    unsigned int needed = data->num + extra;
    if (data->max >= needed) {
        return true;
    }
    unsigned int capacity = data->max;
    while (capacity < needed) {
        if (capacity > UINT_MAX / 2) {
            CCLog("CCArray: capacity overflow");
            return false;
        }
        capacity *= 2;
    }
    // The result goes into a separate pointer because a failed realloc leaves the old block valid,
    // and data->arr must keep pointing at it.
    void* grown = std::realloc(data->arr, sizeof(CCObject*) * capacity);
    if (!grown) {
        CCLog("CCArray: out of memory growing to %u elements", capacity);
        return false;
    }
    data->arr = static_cast<CCObject**>(grown);
    data->max = capacity;
    return true;
}

unsigned int CCArray::indexOfObject(const CCObject* object) const {
    for (unsigned int i = 0; i < data->num; ++i) {
        if (data->arr[i] == object) {
            return i;
        }
    }
    return CC_INVALID_INDEX;
}

bool CCArray::containsObject(const CCObject* object) const {
    return indexOfObject(object) != CC_INVALID_INDEX;
}

// When growth fails the object is neither stored nor retained, so the caller's reference count is
// unchanged.
void CCArray::addObject(CCObject* object) {
    if (!ensureExtraCapacity(1)) {
        return;
    }
    CC_SAFE_RETAIN(object);
    data->arr[data->num++] = object;
}

// An index past the end is clamped, which turns the call into an append. With num 3 and index 1,
// two pointers move up one slot before the new one is written.
void CCArray::insertObject(CCObject* object, unsigned int index) {
    if (index > data->num) {
        index = data->num;
    }
    if (!ensureExtraCapacity(1)) {
        return;
    }
    std::memmove(data->arr + index + 1, data->arr + index, sizeof(CCObject*) * (data->num - index));
    CC_SAFE_RETAIN(object);
    data->arr[index] = object;
    ++data->num;
}

void CCArray::removeObjectAtIndex(unsigned int index, bool releaseObj) {
    if (index >= data->num) {
        return;
    }
    CCObject* object = data->arr[index];
    // With num already lowered, num - index is the number of elements behind the gap: for 5
    // elements and index 1, num becomes 4 and 3 pointers move down.
    --data->num;
    std::memmove(data->arr + index, data->arr + index + 1, sizeof(CCObject*) * (data->num - index));
    // Released after the gap is closed, so a destructor that touches this array sees it whole.
    if (releaseObj && object) {
        object->release();
    }
}

void CCArray::removeObject(CCObject* object, bool releaseObj) {
    unsigned int index = indexOfObject(object);
    if (index != CC_INVALID_INDEX) {
        removeObjectAtIndex(index, releaseObj);
    }
}

void CCArray::removeLastObject(bool releaseObj) {
    if (data->num > 0) {
        removeObjectAtIndex(data->num - 1, releaseObj);
    }
}

void CCArray::removeAllObjects() {
    releaseAll(data);
}

CCObject* CCArray::copyWithZone(CCZone*) {
    CCArray* copied = new CCArray();
    copied->initWithCapacity(data->num > 0 ? data->num : 1);
    for (unsigned int i = 0; i < data->num; ++i) {
        CCObject* element = data->arr[i] ? data->arr[i]->copy() : nullptr;
        copied->addObject(element);
        // copy() hands over a reference and addObject takes another, so the first is dropped here.
        // A null element stays null in the copy, which keeps the indexes aligned.
        CC_SAFE_RELEASE(element);
    }
    return copied;
}

ccCArray* ccCArrayNew(unsigned int capacity) {
    if (capacity == 0) {
        capacity = 1;
    }
    ccCArray* array = static_cast<ccCArray*>(std::malloc(sizeof(ccCArray)));
    void** arr = static_cast<void**>(std::calloc(capacity, sizeof(void*)));
    if (!array || !arr) {
        std::free(array);
        std::free(arr);
        CCLog("ccCArray: out of memory for %u values", capacity);
        return nullptr;
    }
    array->num = 0;
    array->max = capacity;
    array->arr = arr;
    return array;
}

void ccCArrayFree(ccCArray* array) {
    if (array) {
        std::free(array->arr);
        std::free(array);
    }
}

namespace {
// On failure the old block and max are left alone, so the values already stored remain usable.
bool doubleCapacity(ccCArray* array) {
    if (array->max > UINT_MAX / 2) {
        return false;
    }
    unsigned int capacity = array->max * 2;
    void* grown = std::realloc(array->arr, sizeof(void*) * capacity);
    if (!grown) {
        CCLog("ccCArray: out of memory growing to %u values", capacity);
        return false;
    }
    array->arr = static_cast<void**>(grown);
    array->max = capacity;
    return true;
}
}  // namespace

void ccCArrayAppendValue(ccCArray* array, void* value) {
    // A previous growth failed: try once more before storing.
    if (array->num >= array->max && !doubleCapacity(array)) {
        return;
    }
    // The value is stored first, so a failed doubling here does not lose it. With max 4, the
    // fourth append fills the array and raises max to 8.
    array->arr[array->num++] = value;
    if (array->num == array->max) {
        doubleCapacity(array);
    }
}

void ccCArrayRemoveValue(ccCArray* array, void* value) {
    for (unsigned int i = 0; i < array->num; ++i) {
        if (array->arr[i] == value) {
            --array->num;
            std::memmove(array->arr + i, array->arr + i + 1, sizeof(void*) * (array->num - i));
            return;
        }
    }
}

// Only the count is reset, and the capacity stays for the next round of appends.
void ccCArrayRemoveAllValues(ccCArray* array) {
    array->num = 0;
}

bool ccCArrayContainsValue(const ccCArray* array, const void* value) {
    for (unsigned int i = 0; i < array->num; ++i) {
        if (array->arr[i] == value) {
            return true;
        }
    }
    return false;
}

}  // namespace cc
