#pragma once
// Object dictionary keyed either by text or by integer (fixed by the first
// insertion). Holds one reference per value; iterates in insertion order.

#include <string>

#include <uthash.h>

#include "cocoa/CCObject.h"

namespace cc {

class CCArray;
class CCDictionary;

class CCDictElement {
public:
    // Longest text key kept; a longer key keeps its last characters.
    static constexpr size_t MAX_KEY_LEN = 256;

    const char* getStrKey() const { return m_szKey; }
    int getIntKey() const { return m_iKey; }
    CCObject* getObject() const { return m_pObject; }
    // Next element in insertion order, or null.
    CCDictElement* next() const { return static_cast<CCDictElement*>(hh.next); }

private:
    friend class CCDictionary;
    CCDictElement(const char* key, CCObject* object);
    CCDictElement(int key, CCObject* object);
    ~CCDictElement();

    char m_szKey[MAX_KEY_LEN + 1];
    int m_iKey;
    CCObject* m_pObject;

public:
    UT_hash_handle hh;
};

class CCDictionary : public CCObject {
public:
    enum CCDictType { kCCDictUnknown = 0, kCCDictStr, kCCDictInt };

    CCDictionary();
    ~CCDictionary() override;

    // Autoreleased empty dictionary.
    static CCDictionary* create();
    // Autoreleased dictionary read from a property-list file through the file
    // utilities; empty when the file is missing or its root is not a dictionary.
    static CCDictionary* createWithContentsOfFile(const char* pFileName);

    unsigned int count() const;
    CCDictType getType() const { return m_eDictType; }

    // Retains object (a null object is ignored). Replacing a different value
    // releases it and moves the key to the end of the insertion order. A key of
    // the other kind than the dictionary's is refused with a console line.
    void setObject(CCObject* object, const char* key);
    void setObject(CCObject* object, const std::string& key);
    void setObject(CCObject* object, int key);

    // Null when absent or when the dictionary holds the other key kind.
    CCObject* objectForKey(const char* key) const;
    CCObject* objectForKey(const std::string& key) const;
    CCObject* objectForKey(int key) const;

    void removeObjectForKey(const char* key);
    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(int key);
    // Each CCString of keys in turn.
    void removeObjectsForKeys(CCArray* keys);
    void removeAllObjects();

    // Autoreleased array of the keys (CCString or CCInteger) holding object,
    // in insertion order; null when the dictionary is empty.
    CCArray* allKeysForObject(CCObject* object);

    // First element in insertion order, or null.
    CCDictElement* firstElement() const { return m_pElements; }

    // A new dictionary, owned by the caller, with copy() of every value.
    CCObject* copyWithZone(CCZone* zone) override;

private:
    // Fixes the key kind on first use; false (with a console line) for the other kind.
    bool acceptKeyType(CCDictType type);
    // Stores object under key in place of element's value (element null: a new key).
    template <class Key>
    void replaceObject(CCDictElement* element, CCObject* object, Key key);
    void setObjectUnSafe(CCObject* object, const char* key);
    void setObjectUnSafe(CCObject* object, int key);
    void removeElement(CCDictElement* element);
    CCDictElement* findStr(const char* key) const;
    CCDictElement* findInt(int key) const;

    CCDictElement* m_pElements;
    CCDictType m_eDictType;
};

}  // namespace cc

// Walks the elements in insertion order; the current element may be removed.
#define CCDICT_FOREACH(dict_, element_)                                                      \
    for (::cc::CCDictElement *element_ = (dict_) ? (dict_)->firstElement() : nullptr,        \
                             *element_##Next_ = element_ ? element_->next() : nullptr;       \
         element_ != nullptr;                                                                 \
         element_ = element_##Next_, element_##Next_ = element_ ? element_->next() : nullptr)
