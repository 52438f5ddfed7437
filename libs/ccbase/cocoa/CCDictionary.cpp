/*
 * Implements a retaining dictionary on a uthash table whose elements carry their own key. Public
 * setters check the arguments and the key kind, look the key up, and let replaceObject decide
 * between inserting, swapping and doing nothing. setObjectUnSafe takes the reference on a value
 * and removeElement gives it back, so table changes go through that pair. uthash links elements in
 * the order they were added, which gives the iteration order.
 */
#include "cocoa/CCDictionary.h"

#include <cstring>

#include "cocoa/CCArray.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"

namespace cc {

namespace {
// The stored form of a text key: its last MAX_KEY_LEN characters. Used for
// lookups too, so a long key finds what it stored.
const char* storedKey(const char* key) {
    size_t len = std::strlen(key);
    return len > CCDictElement::MAX_KEY_LEN ? key + (len - CCDictElement::MAX_KEY_LEN) : key;
}
}  // namespace

// The element does not retain the object; setObjectUnSafe has done so before constructing it. The
// shortened key is at most 256 characters, so it fits the buffer together with its terminator.
CCDictElement::CCDictElement(const char* key, CCObject* object) : m_iKey(0), m_pObject(object) {
    const char* stored = storedKey(key);
    size_t len = std::strlen(stored);
    std::memcpy(m_szKey, stored, len);
    m_szKey[len] = '\0';
    std::memset(&hh, 0, sizeof(hh));
}

CCDictElement::CCDictElement(int key, CCObject* object) : m_iKey(key), m_pObject(object) {
    m_szKey[0] = '\0';
    std::memset(&hh, 0, sizeof(hh));
}

CCDictElement::~CCDictElement() {}

CCDictionary::CCDictionary() : m_pElements(nullptr), m_eDictType(kCCDictUnknown) {}

CCDictionary::~CCDictionary() {
    removeAllObjects();
}

CCDictionary* CCDictionary::create() {
    CCDictionary* result = new CCDictionary();
    result->autorelease();
    return result;
}

unsigned int CCDictionary::count() const {
    return HASH_COUNT(m_pElements);
}

// The kind check comes first because the table is hashed by one key field, and searching it with
// the other kind would be meaningless.
CCDictElement* CCDictionary::findStr(const char* key) const {
    if (m_eDictType != kCCDictStr || !m_pElements || !key) {
        return nullptr;
    }
    CCDictElement* element = nullptr;
    const char* stored = storedKey(key);
    HASH_FIND_STR(m_pElements, stored, element);
    return element;
}

CCDictElement* CCDictionary::findInt(int key) const {
    if (m_eDictType != kCCDictInt || !m_pElements) {
        return nullptr;
    }
    CCDictElement* element = nullptr;
    HASH_FIND_INT(m_pElements, &key, element);
    return element;
}

// The kind, once fixed, stays even after all elements are removed.
bool CCDictionary::acceptKeyType(CCDictType type) {
    if (m_eDictType == kCCDictUnknown) {
        m_eDictType = type;
    }
    if (m_eDictType == type) {
        return true;
    }
    CCLog(type == kCCDictStr ? "CCDictionary: text key on an integer-keyed dictionary"
                             : "CCDictionary: integer key on a text-keyed dictionary");
    return false;
}

template <class Key>
void CCDictionary::replaceObject(CCDictElement* element, CCObject* object, Key key) {
    // Storing the same object again changes nothing, so the key keeps its place in the order. Key
    // selects the matching setObjectUnSafe overload.
    if (!element) {
        setObjectUnSafe(object, key);
    } else if (element->m_pObject != object) {
        // Keep the old value alive in case it owns the new one or the key text.
        CCObject* old = element->m_pObject;
        old->retain();
        removeElement(element);
        setObjectUnSafe(object, key);
        old->release();
    }
}

void CCDictionary::setObject(CCObject* object, const char* key) {
    // The null checks run before acceptKeyType, so an ignored call does not fix the key kind of a
    // new dictionary.
    if (!object || !key || !acceptKeyType(kCCDictStr)) {
        return;
    }
    replaceObject(findStr(key), object, key);
}

void CCDictionary::setObject(CCObject* object, const std::string& key) {
    setObject(object, key.c_str());
}

void CCDictionary::setObject(CCObject* object, int key) {
    if (!object || !acceptKeyType(kCCDictInt)) {
        return;
    }
    replaceObject(findInt(key), object, key);
}

// Does not look for an existing entry, and uthash does not reject duplicates, so the caller must
// have made sure that the key is absent.
void CCDictionary::setObjectUnSafe(CCObject* object, const char* key) {
    object->retain();
    CCDictElement* element = new CCDictElement(key, object);
    // The table refers to the key inside the element rather than copying it, so m_szKey must not
    // change while the element is linked.
    HASH_ADD_STR(m_pElements, m_szKey, element);
}

void CCDictionary::setObjectUnSafe(CCObject* object, int key) {
    object->retain();
    CCDictElement* element = new CCDictElement(key, object);
    HASH_ADD_INT(m_pElements, m_iKey, element);
}

// The returned object is not retained; a caller that needs it beyond the entry's lifetime must
// retain it.
CCObject* CCDictionary::objectForKey(const char* key) const {
    CCDictElement* element = findStr(key);
    return element ? element->m_pObject : nullptr;
}

CCObject* CCDictionary::objectForKey(const std::string& key) const {
    return objectForKey(key.c_str());
}

CCObject* CCDictionary::objectForKey(int key) const {
    CCDictElement* element = findInt(key);
    return element ? element->m_pObject : nullptr;
}

void CCDictionary::removeElement(CCDictElement* element) {
    // Unlinked before the release, so a value's destructor sees a consistent table.
    HASH_DEL(m_pElements, element);
    // The pointer is saved because the element that holds it is deleted before the value is
    // released.
    CCObject* object = element->m_pObject;
    delete element;
    object->release();
}

void CCDictionary::removeObjectForKey(const char* key) {
    CCDictElement* element = findStr(key);
    if (element) {
        removeElement(element);
    }
}

void CCDictionary::removeObjectForKey(const std::string& key) {
    removeObjectForKey(key.c_str());
}

void CCDictionary::removeObjectForKey(int key) {
    CCDictElement* element = findInt(key);
    if (element) {
        removeElement(element);
    }
}

// Entries that are not a CCString are skipped. On an integer-keyed dictionary the text lookups
// find nothing, so the call has no effect.
void CCDictionary::removeObjectsForKeys(CCArray* keys) {
    if (!keys) {
        return;
    }
    for (unsigned int i = 0; i < keys->count(); ++i) {
        CCString* key = dynamic_cast<CCString*>(keys->objectAtIndex(i));
        if (key) {
            removeObjectForKey(key->getCString());
        }
    }
}

void CCDictionary::removeAllObjects() {
    // Starts from the head again on each pass instead of following next pointers, so it copes with
    // a value's destructor removing other entries. Deleting the last element sets the head to null
    // and ends the loop.
    while (m_pElements) {
        removeElement(m_pElements);
    }
}

// Values are compared by address. A dictionary with elements but no match gives an empty array,
// not null.
CCArray* CCDictionary::allKeysForObject(CCObject* object) {
    if (!m_pElements) {
        return nullptr;
    }
    CCArray* keys = CCArray::create();
    for (CCDictElement* element = m_pElements; element; element = element->next()) {
        if (element->m_pObject != object) {
            continue;
        }
        if (m_eDictType == kCCDictStr) {
            CCString* key = new CCString(element->m_szKey);
            keys->addObject(key);
            // The array holds its own reference by now, so the one from new is dropped.
            key->release();
        } else {
            CCInteger* key = new CCInteger(element->m_iKey);
            keys->addObject(key);
            key->release();
        }
    }
    return keys;
}

CCObject* CCDictionary::copyWithZone(CCZone*) {
    CCDictionary* copied = new CCDictionary();
    for (CCDictElement* element = m_pElements; element; element = element->next()) {
        CCObject* value = element->m_pObject->copy();
        if (!value) {
            // Values that cannot copy themselves leave their key out.
            continue;
        }
        if (m_eDictType == kCCDictStr) {
            copied->setObject(value, element->m_szKey);
        } else {
            copied->setObject(value, element->m_iKey);
        }
        // setObject retained the value, so releasing the reference from copy() leaves the new
        // dictionary as its holder.
        value->release();
    }
    // Needed when nothing was inserted, for example when the source was emptied: the copy then
    // still accepts the same key kind as the source.
    copied->m_eDictType = m_eDictType;
    return copied;
}

}  // namespace cc
