/*
 * Rounds up to a power of two by copying the top bit downwards.
 */
#include "support/ccUtils.h"

namespace cc {

unsigned long ccNextPOT(unsigned long x)
{
    x = x - 1;
    x = x | (x >> 1);
    x = x | (x >> 2);
    x = x | (x >> 4);
    x = x | (x >> 8);
    x = x | (x >> 16);
    // Shifts twice by 16, because one shift by 32 is undefined where long has 32 bits.
    x = x | (x >> 16 >> 16);
    return x + 1;
}

} // namespace cc
