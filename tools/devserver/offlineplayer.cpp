// devserver side of the offline players: a hire for the scene (1/97: object
// id at 6, money at 10, gold at 14) is answered with the hired copy (1/98):
// mode 1 (into the scene), alive, not timed out, revive price 20 at 9,
// re-hire price 50 at 13, not a star, knock-down-all 1 at 18, and the
// deflated role JSON of assets/devserver/offlinerole.json (length at 19,
// data at 23).

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

std::string offlineRole() {
    std::ifstream in(g_st.dataDir + "/offlinerole.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 97) return false;
    logLine("devserver: hire for the scene object %u money %u gold %u", get32(cmd, 6), get32(cmd, 10), get32(cmd, 14));
    if (cmd.size() >= 18) recordCommand(c, "hire-now", cmd.substr(0, 18));
    const std::string z = deflateText(offlineRole());
    if (z.empty()) {
        logLine("devserver: no offline role to send");
        return true;
    }
    Bytes r = command(1, 98, 23 + z.size());
    r[6] = 1;
    put32(&r, 9, 20);
    put32(&r, 13, 50);
    r[18] = 1;
    put32(&r, 19, static_cast<uint32_t>(z.size()));
    std::memcpy(&r[23], z.data(), z.size());
    queue(c, r, "(hired offline player)");
    worldEvent(c, WorldEvent::Hired);
    return true;
}

const RegisterTopic kOfflinePlayer(Topic{"offline players", &handle, nullptr, nullptr, nullptr});

}  // namespace
}  // namespace dev
