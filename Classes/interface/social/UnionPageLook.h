#pragma once
// The look the own-union and training-union pages draw with: the two
// background halves and the frame styles.

#include <cstdint>

namespace unionpages {

struct Look {
    unsigned int hTextures[2] = {0, 0};
    uint16_t wStaticNormal1[9] = {};
    uint16_t wStaticNormal6[9] = {};
    uint16_t wStaticNormal12[9] = {};
    uint16_t wScrollbarNormal[9] = {};
    uint16_t wGroupBoxNormal[9] = {};

    // Frees the backgrounds held, then loads them and the styles afresh.
    void Load();
    void Release();
};

}  // namespace unionpages
