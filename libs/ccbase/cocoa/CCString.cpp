/*
 * Keeps text in a std::string inside a reference-counted object. The create functions return
 * objects queued for autorelease, while copyWithZone leaves the new reference with the caller.
 */
#include "cocoa/CCString.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace cc {

CCString::CCString() {}

CCString::CCString(const char* str) : m_sString(str ? str : "") {}

CCString::CCString(const std::string& str) : m_sString(str) {}

CCString::~CCString() {}

CCString* CCString::create(const std::string& str) {
    CCString* result = new CCString(str);
    result->autorelease();
    return result;
}

CCString* CCString::createWithData(const unsigned char* bytes, unsigned long nLen) {
    if (!bytes) {
        return nullptr;
    }
    // Never reads past nLen, even when the data carries no terminating zero.
    const char* text = reinterpret_cast<const char*>(bytes);
    size_t used = strnlen(text, nLen);
    CCString* result = new CCString(std::string(text, used));
    result->autorelease();
    return result;
}

int CCString::intValue() const {
    if (m_sString.empty()) {
        return 0;
    }
    // strtol saturates at the range of long, which may be wider than int, so both bounds are
    // tested before the cast. With a 64-bit long, "3000000000" parses in full and is then cut to
    // 2147483647.
    long value = std::strtol(m_sString.c_str(), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

bool CCString::isEqual(const CCObject* object) {
    // The cast gives null for a null object or another type, so both compare unequal.
    const CCString* other = dynamic_cast<const CCString*>(object);
    return other != nullptr && m_sString == other->m_sString;
}

CCObject* CCString::copyWithZone(CCZone*) {
    return new CCString(m_sString);
}

}  // namespace cc
