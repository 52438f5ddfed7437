/*
 * Creates boxed integers whose first reference already belongs to the autorelease pool.
 */
#include "cocoa/CCInteger.h"

namespace cc {

CCInteger* CCInteger::create(int value) {
    CCInteger* result = new CCInteger(value);
    result->autorelease();
    return result;
}

}  // namespace cc
