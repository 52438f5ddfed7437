// Fight syncs of the sample world: the key-move, hit, stagger, push, charge
// and buffer commands a client relays (1/35) are recorded by name, and the
// buffers' HP and MP report (1/247 sub-id 95, layout 2) and the potion's heal
// (layout 1) are taken apart; the heal is given to the role (1/53, a heal of
// itself). The core relays every (1/35) to the other
// players of the scene.

#include <algorithm>

#include "DevServer.h"

namespace dev {
namespace {

// Fight commands inside relays: byParam, length, name.
struct FightSync {
    uint8_t param;
    size_t len;
    const char* name;
};
const FightSync kFightSyncs[] = {
    {36, 38, "key-move"},        {222, 18, "charge-end"}, {224, 26, "hard-straight"},
    {225, 42, "move-offset"},    {226, 43, "add-buffer"},
};

bool handleCombat(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 35 && cmd.size() >= 12) {
        const size_t n = std::min<size_t>(get32(cmd, 6), cmd.size() - 10);
        const Bytes inner = cmd.substr(10, n);
        for (const FightSync& f : kFightSyncs) {
            if (inner.size() == f.len && static_cast<uint8_t>(inner[1]) == f.param) recordCommand(c, f.name, inner);
        }
        return false;  // the core records and relays it
    }
    // The buffers' report (layout 2): maximum HP and MP at 14 and 18, HP and MP
    // at 22 and 26. Layout 0 (the role's reset) is the core's.
    if (param == 247 && cmd.size() >= 46 && get32(cmd, 6) == 95 && get32(cmd, 10) == 2) {
        logLine("devserver: buffer hp maxhp %u maxmp %u hp %u mp %u hprec %u mprec %u", get32(cmd, 14),
                get32(cmd, 18), get32(cmd, 22), get32(cmd, 26), get32(cmd, 30), get32(cmd, 34));
        recordCommand(c, "buffer-hp", cmd.substr(0, 46));
        return true;
    }
    // The potion's heal (layout 1): the HP and MP gained, negated, at 38 and 42.
    if (param == 247 && cmd.size() >= 46 && get32(cmd, 6) == 95 && get32(cmd, 10) == 1) {
        logLine("devserver: potion heal hp %d mp %d", -static_cast<int32_t>(get32(cmd, 38)),
                -static_cast<int32_t>(get32(cmd, 42)));
        recordCommand(c, "potion-heal", cmd.substr(0, 46));
        // The role gets the heal: a heal of itself (1/53, change kind 15), so
        // its HP rises on the client.
        const int32_t heal = -static_cast<int32_t>(get32(cmd, 38));
        if (heal > 0) {
            Bytes b = command(1, 53, 32);
            put32(&b, 6, 1);
            put32(&b, 10, c->roleId);
            put32(&b, 14, 1);
            put32(&b, 18, c->roleId);
            put32(&b, 22, 15);
            put32(&b, 26, static_cast<uint32_t>(heal));
            queue(c, b, "(potion heal)");
        }
        return true;
    }
    return false;
}

Topic combatTopic() {
    Topic t;
    t.name = "combat";
    t.game = handleCombat;
    return t;
}

static RegisterTopic s_combat(combatTopic());

}  // namespace
}  // namespace dev
