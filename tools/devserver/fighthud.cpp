// devserver side of the fight HUD: the potion heal ((1,247)/95 in the potion
// form, value 1 at 10, minus the HP at 38 and minus the MP at 42) is recorded
// beside the other two forms of sub-id 95 (the role's reset, layout 0, and the
// buffers' report, layout 2, which their own files take). The escape
// cancellation (1,247)/92 is recorded by the core with the scene commands.

#include "DevServer.h"

namespace dev {
namespace {

bool handleFightHud(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 247 && cmd.size() >= 46 && get32(cmd, 6) == 95 && get32(cmd, 10) == 1) {
        logLine("devserver: potion heal hp %d mp %d", -static_cast<int32_t>(get32(cmd, 38)),
                -static_cast<int32_t>(get32(cmd, 42)));
        recordCommand(c, "potion-heal", cmd.substr(0, 46));
        return true;
    }
    return false;
}

Topic fightHudTopic() {
    Topic t;
    t.name = "fight hud";
    t.game = handleFightHud;
    return t;
}

static RegisterTopic s_fightHud(fightHudTopic());

}  // namespace
}  // namespace dev
