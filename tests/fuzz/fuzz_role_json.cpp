// The role JSON and goods JSON decoders: the role data of 1/9 (and of another
// player's display), and one item. Input: the JSON text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "scene/CGoods.h"
#include "scene/Player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPlayer player;
    player.json_decode(reinterpret_cast<const char*>(data), size);
    if (player.GetFreePosCountInBags() > CPlayer::kBagSlots) {
        __builtin_trap();
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    CGoods goods;
    goods.json_decode(text.c_str());
    return 0;
}
