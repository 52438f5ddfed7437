#pragma once
// What the elf attribute, feeding and star-up pages load for their look when
// they open: the nine-slice frames, the two background halves and the elf's
// picture.

#include <cstdint>

namespace elvescare {

struct Look {
    uint16_t wStatic1[9] = {};
    uint16_t wStatic6[9] = {};
    uint16_t wStatic12[9] = {};
    uint16_t wGroupBox[9] = {};
    unsigned int hBackLeft = 0;
    unsigned int hBackRight = 0;
    unsigned int hPicture = 0;

    // The frames, and afresh the halves and elf dwID's picture (none without one).
    void Load(uint32_t dwID);
    void Free();
};

}  // namespace elvescare
