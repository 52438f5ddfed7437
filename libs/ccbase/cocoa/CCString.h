#pragma once
// Boxed text value.

#include <string>

#include "cocoa/CCObject.h"

namespace cc {

class CCString : public CCObject {
public:
    CCString();
    // A null text gives the empty string.
    explicit CCString(const char* str);
    explicit CCString(const std::string& str);
    ~CCString() override;

    static CCString* create(const std::string& str);
    // Null when bytes is null; the text ends at the first zero byte or after
    // nLen bytes, whichever comes first. Autoreleased.
    static CCString* createWithData(const unsigned char* bytes, unsigned long nLen);
    // Autoreleased string of the whole file (packed files inflated), ending at the
    // first zero byte; null when the file cannot be read.
    static CCString* createWithContentsOfFile(const char* pszFileName);

    const char* getCString() const { return m_sString.c_str(); }
    // Length in bytes.
    unsigned int length() const { return static_cast<unsigned int>(m_sString.length()); }
    // Leading decimal digits as atoi reads them (clamped to the int range); 0 when empty.
    int intValue() const;

    // True when object is a CCString with byte-equal text.
    bool isEqual(const CCObject* object) override;
    // A new string with the same text, owned by the caller.
    CCObject* copyWithZone(CCZone* zone) override;

    std::string m_sString;
};

}  // namespace cc
