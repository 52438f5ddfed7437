// devserver side of the arena: once the town is loaded, with --arena-fighters
// the arena's opponent list 1/56 (zlib JSON array of role JSON texts: the role
// itself, the opponent of assets/devserver/offlinerole.json and a third
// player); with --mentor-trial the mentor trial's opponent, extended sub-id
// 275 (a JSON array of that opponent's role text).

#include <fstream>
#include <sstream>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

bool g_fighters = false;
bool g_mentorTrial = false;
constexpr uint32_t kTownScene = 1000;

const char kThirdRole[] =
    "{\"rolebase\":{\"rname\":\"Cira\",\"roleid\":7003,\"accid\":503,\"datainit\":1,\"occ\":2,\"occlevel\":1,"
    "\"level\":14},\"svars\":{\"vars\":[{\"varsname\":\"PLAYER_HP\",\"varvalue\":3000}]}}";

std::string opponentRole() {
    std::ifstream in(g_st.dataDir + "/offlinerole.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text as a JSON string.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

Bytes fighters() {
    const std::string list = "[" + quoted(g_st.roleData) + "," + quoted(opponentRole()) + "," + quoted(kThirdRole) + "]";
    const std::string z = deflateText(list);
    Bytes b = command(1, 56, 14);
    put32(&b, 6, static_cast<uint32_t>(z.size()));
    return b + z;
}

Bytes mentorTrial() {
    const std::string z = deflateText("[" + quoted(opponentRole()) + "]");
    Bytes b = extCommand(275, 18);
    put32(&b, 10, static_cast<uint32_t>(z.size()));
    return b + z;
}

void event(Conn* c, WorldEvent e) {
    if (e != WorldEvent::SceneLoaded || c->scene != kTownScene) return;
    if (g_fighters) {
        queue(c, fighters(), "(arena opponents)");
        logLine("devserver: arena opponents sent");
    }
    if (g_mentorTrial) {
        queue(c, mentorTrial(), "(mentor trial opponent)");
        logLine("devserver: mentor trial opponent sent");
    }
}

int option(int argc, char** argv, int i) {
    (void)argc;
    const std::string a = argv[i];
    if (a == "--arena-fighters") {
        g_fighters = true;
        return 1;
    }
    if (a == "--mentor-trial") {
        g_mentorTrial = true;
        return 1;
    }
    return 0;
}

const RegisterTopic kArena(Topic{
    "arena", nullptr, &option,
    "[--arena-fighters] [--mentor-trial]   once the town is loaded: the arena's opponents (the role, an\n"
    "  opponent and a third player); the mentor trial's opponent",
    &event});

}  // namespace
}  // namespace dev
