// The role JSON and goods JSON decoders: the role data of 1/9 (and of another
// player's display), one item, one general and one pet. Input: the JSON text.

#include <jansson.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "scene/CGeneral.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Spirit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPlayer player;
    player.json_decode(reinterpret_cast<const char*>(data), size);
    const int nFree = player.GetFreePosCountInBags();
    if (nFree > CPlayer::kBagSlots || nFree < -1 || player.GetBagsEmptyPosNum() > CPlayer::kBagSlots) {
        __builtin_trap();
    }
    for (int i = -1; i <= CPlayer::kEquipSlots; ++i) {
        player.GetGoodsByPosInEquip(i);
    }
    player.GetFinalOccName();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CGoods goods;
    goods.json_decode(text);
    goods.GetNextGradeEuipProperty(EGP_EXTRA_ATTACK);
    if (json_t* pRoot = json_loadb(text.data(), text.size(), 0, nullptr)) {
        CGeneral general;
        general.GeneralJsonDecode(pRoot, &player);
        CSpirit spirit;
        spirit.json_decode(pRoot);
        json_decref(pRoot);
    }
    return 0;
}
