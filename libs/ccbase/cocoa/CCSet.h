#pragma once
// Set of object references ordered by address; holds one reference per member.

#include <set>

#include "cocoa/CCObject.h"

namespace cc {

typedef std::set<CCObject*>::iterator CCSetIterator;

class CCSet : public CCObject {
public:
    CCSet();
    // Same members, each retained once more.
    CCSet(const CCSet& other);
    CCSet& operator=(const CCSet&) = delete;
    ~CCSet() override;

    // Autoreleased empty set.
    static CCSet* create();

    // New sets with the same members, owned by the caller.
    CCSet* copy();
    CCSet* mutableCopy();
    CCObject* copyWithZone(CCZone* zone) override;

    int count() const { return static_cast<int>(m_pSet->size()); }
    // Retains when not null; a member already present is not added again.
    void addObject(CCObject* object);
    // Erases and releases when present.
    void removeObject(CCObject* object);
    bool containsObject(CCObject* object) const;

    // Address order.
    CCSetIterator begin() { return m_pSet->begin(); }
    CCSetIterator end() { return m_pSet->end(); }

private:
    std::set<CCObject*>* m_pSet;
};

}  // namespace cc
