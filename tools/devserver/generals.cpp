// devserver side of the generals' growth systems: every login of the world
// role gets the formation (341) and its attributes (343) once its first scene
// has loaded; with --generals a client that has loaded the town also gets the
// horcrux (301) and the acupoints (361). (The general update, 334, comes with
// --role-updates.) The fighting-general request (1/247 sub-id 337) is
// recorded; the general named becomes the fighting general (the fighting one
// named is withdrawn) and a general update (334) carries both generals with
// their new states, also kept in the role data. --refuse-general records the
// request and sends nothing back.

#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>

#include "DevServer.h"

namespace dev {
namespace {

bool g_generals = false;
bool g_refuseGeneral = false;
constexpr uint32_t kTownScene = 1000;

// An extended command with 32-bit values from offset 10.
Bytes extValues(uint32_t sub, std::initializer_list<uint32_t> values) {
    Bytes b = extCommand(sub, 10 + 4 * values.size());
    size_t at = 10;
    for (uint32_t v : values) {
        put32(&b, at, v);
        at += 4;
    }
    return b;
}

// Formation level 2: general 2 at place 1, general 1 at place 2, general 4 at
// place 3; attack (2) +120, defence (3) +60.
void sendFormation(Conn* c) {
    queue(c, extValues(341, {2, 3, 1, 2, 2, 1, 3, 4}), "(formation list)");
    queue(c, extValues(343, {2, 2, 120, 3, 60}), "(formation attributes)");
}

void sendGenerals(Conn* c) {
    queue(c, extValues(301, {1, 3, 40, 2, 2, 1, 2}), "(horcrux)");
    // Acupoints 1 and 2: id, level, stage, experience.
    queue(c, extValues(361, {2, 1, 3, 1, 25, 2, 1, 1, 0}), "(acupoints)");
    logLine("devserver: generals sent");
}

// The general object {"index":id,...} of the role data's general list:
// its offset and length, or npos when there is none.
std::pair<size_t, size_t> generalObject(const std::string& role, uint32_t id) {
    const size_t list = role.find("\"generals\":{\"generals\":[");
    if (list == std::string::npos) return {std::string::npos, 0};
    // The list ends at the bracket matching its opening one.
    size_t end = std::string::npos;
    int brackets = 0;
    for (size_t i = role.find('[', list); i < role.size(); ++i) {
        if (role[i] == '[') ++brackets;
        if (role[i] == ']' && --brackets == 0) {
            end = i;
            break;
        }
    }
    const std::string key = "{\"index\":" + std::to_string(id) + ",";
    const size_t at = role.find(key, list);
    if (at == std::string::npos || at > end) return {std::string::npos, 0};
    int depth = 0;
    for (size_t i = at; i < role.size(); ++i) {
        if (role[i] == '{') ++depth;
        if (role[i] == '}' && --depth == 0) return {at, i + 1 - at};
    }
    return {std::string::npos, 0};
}

// The general's "state" in the role data; -1 when the general is missing.
int generalState(uint32_t id) {
    const auto obj = generalObject(g_st.roleData, id);
    if (obj.first == std::string::npos) return -1;
    const size_t at = g_st.roleData.find("\"state\":", obj.first);
    if (at == std::string::npos || at > obj.first + obj.second) return -1;
    return std::atoi(g_st.roleData.c_str() + at + 8);
}

// Sets a general's state in the role data and returns its object text ("" when missing).
std::string setGeneralState(uint32_t id, int state) {
    const auto obj = generalObject(g_st.roleData, id);
    if (obj.first == std::string::npos) return "";
    const size_t at = g_st.roleData.find("\"state\":", obj.first);
    if (at == std::string::npos || at > obj.first + obj.second) return "";
    size_t end = at + 8;
    while (end < g_st.roleData.size() && (std::isdigit(static_cast<unsigned char>(g_st.roleData[end])) ||
                                          g_st.roleData[end] == '-'))
        ++end;
    g_st.roleData.replace(at + 8, end - at - 8, std::to_string(state));
    const auto again = generalObject(g_st.roleData, id);
    return g_st.roleData.substr(again.first, again.second);
}

// 1/247 sub-id 337, 18 bytes: the general id at 10.
bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 247 || cmd.size() < 18 || get32(cmd, 6) != 337) return false;
    recordCommand(c, "fight-general", cmd.substr(0, 18));
    const uint32_t id = get32(cmd, 10);
    logLine("devserver: fighting general %u asked", id);
    if (g_refuseGeneral || generalState(id) < 0) return true;
    std::string list;
    uint32_t fighting = 0;
    for (uint32_t g = 1; g < 64; ++g) {
        if (generalState(g) == 1) fighting = g;
    }
    auto entry = [](uint32_t g, const std::string& data) {
        return "{\"geid\":" + std::to_string(g) + ",\"generaldata\":" + data + "}";
    };
    if (fighting != 0) list = entry(fighting, setGeneralState(fighting, 0));
    if (id != fighting) list += (list.empty() ? "" : ",") + entry(id, setGeneralState(id, 1));
    const std::string z = deflateText("[" + list + "]");
    Bytes b = extCommand(334, 22);
    put32(&b, 18, static_cast<uint32_t>(z.size()));
    queue(c, b + z, "(general update)");
    return true;
}

void event(Conn* c, WorldEvent e) {
    static std::set<int> s_formationSent;  // connections given the formation
    if (e != WorldEvent::SceneLoaded) return;
    if (g_st.world && c->roleId != 0 && s_formationSent.insert(c->id).second) sendFormation(c);
    if (c->scene == kTownScene && g_generals) sendGenerals(c);
}

int option(int argc, char** argv, int i) {
    (void)argc;
    const std::string arg = argv[i];
    if (arg == "--refuse-general") {
        g_refuseGeneral = true;
        return 1;
    }
    if (arg != "--generals") return 0;
    g_generals = true;
    return 1;
}

const RegisterTopic kGenerals(Topic{"generals", &handle, &option,
                                    "[--generals]   in the town: horcrux and acupoints\n"
                                    "  [--refuse-general]   the fighting-general request gets no answer",
                                    &event});

}  // namespace
}  // namespace dev
