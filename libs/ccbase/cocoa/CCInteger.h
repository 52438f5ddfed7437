#pragma once
// Boxed signed 32-bit value.

#include "cocoa/CCObject.h"

namespace cc {

class CCInteger : public CCObject {
public:
    explicit CCInteger(int value) : m_nValue(value) {}

    // Autoreleased.
    static CCInteger* create(int value);

    int getValue() const { return m_nValue; }

private:
    int m_nValue;
};

}  // namespace cc
