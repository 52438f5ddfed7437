#include "cocoa/CCSet.h"

namespace cc {

CCSet::CCSet() : m_pSet(new std::set<CCObject*>()) {}

CCSet::CCSet(const CCSet& other) : CCObject(other), m_pSet(new std::set<CCObject*>(*other.m_pSet)) {
    for (CCObject* member : *m_pSet) {
        CC_SAFE_RETAIN(member);
    }
}

CCSet::~CCSet() {
    // A null member sorts first; skip it rather than stop, so no member leaks.
    for (CCObject* member : *m_pSet) {
        CC_SAFE_RELEASE(member);
    }
    delete m_pSet;
}

CCSet* CCSet::create() {
    CCSet* result = new CCSet();
    result->autorelease();
    return result;
}

CCSet* CCSet::copy() {
    return new CCSet(*this);
}

CCSet* CCSet::mutableCopy() {
    return copy();
}

CCObject* CCSet::copyWithZone(CCZone*) {
    return copy();
}

void CCSet::addObject(CCObject* object) {
    // A member already present keeps its one reference.
    if (m_pSet->insert(object).second) {
        CC_SAFE_RETAIN(object);
    }
}

void CCSet::removeObject(CCObject* object) {
    if (m_pSet->erase(object) > 0) {
        CC_SAFE_RELEASE(object);
    }
}

bool CCSet::containsObject(CCObject* object) const {
    return m_pSet->find(object) != m_pSet->end();
}

}  // namespace cc
