#ifndef CC_SUPPORT_CCUTILS_H
#define CC_SUPPORT_CCUTILS_H

namespace cc {

// Smallest power of two not below x; 0 gives 0, 1 gives 1, a value above the highest power of two gives 0.
unsigned long ccNextPOT(unsigned long x);

} // namespace cc

#endif
