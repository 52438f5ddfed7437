// devserver side of the formation and the generals catalogue. The formation
// starts as every login gets it (generals.cpp: level 2; general 2 at place 1,
// general 1 at place 2, general 4 at place 3; attack +120, defence +60).
//   1/247 sub-id 340 (22 bytes: place at 10, general at 14): recorded as
//     "mount-general-test"; a place 1-10 and a general the role owns take the
//     place (the general leaves any other place), then the formation (341)
//     and its attributes (343) are sent again.
//   1/247 sub-id 342 (14 bytes): recorded as "zhenfa-upgrade-test"; below
//     level 10 the level rises: result 1 (342), then 341 and 343; at level 10
//     result 0.
//   1/247 sub-id 333 (14 bytes: general at 10): recorded as "general-challenge".
//   1/247 sub-id 335 (18 bytes: general at 10): recorded as "general-collect";
//     the result (335: general at 10, result at 14) is 0 for a general the
//     role owns, -1 otherwise.
// --role-level N sets the role's level in the role data.

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <iterator>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

int g_level = 2;
std::map<uint32_t, uint32_t> g_places = {{1, 2}, {2, 1}, {3, 4}};
int g_roleLevel = -1;

Bytes extValues(uint32_t sub, std::initializer_list<uint32_t> values) {
    Bytes b = extCommand(sub, 10 + 4 * values.size());
    size_t at = 10;
    for (uint32_t v : values) {
        put32(&b, at, v);
        at += 4;
    }
    return b;
}

// The role data holds a general object {"index":id,...}.
bool owned(uint32_t id) {
    return g_st.roleData.find("{\"index\":" + std::to_string(id) + ",") != std::string::npos;
}

void sendFormation(Conn* c) {
    Bytes b = extCommand(341, 18 + 8 * g_places.size());
    put32(&b, 10, static_cast<uint32_t>(g_level));
    put32(&b, 14, static_cast<uint32_t>(g_places.size()));
    size_t at = 18;
    for (const auto& p : g_places) {
        put32(&b, at, p.first);
        put32(&b, at + 4, p.second);
        at += 8;
    }
    queue(c, b, "(formation list)");
    // Attack and defence grow with the level (level 2: +120, +60).
    const uint32_t level = static_cast<uint32_t>(g_level);
    queue(c, extValues(343, {2, 2, 60 * level, 3, 30 * level}), "(formation attributes)");
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 247 || cmd.size() < 14) return false;
    const uint32_t sub = get32(cmd, 6);
    if (sub == 340 && cmd.size() >= 22) {
        recordCommand(c, "mount-general-test", cmd.substr(0, 22));
        const uint32_t place = get32(cmd, 10), general = get32(cmd, 14);
        logLine("devserver: formation place %u general %u", place, general);
        if (place < 1 || place > 10 || !owned(general)) return true;
        for (auto it = g_places.begin(); it != g_places.end();) {
            it = it->second == general ? g_places.erase(it) : std::next(it);
        }
        g_places[place] = general;
        sendFormation(c);
        return true;
    }
    if (sub == 342) {
        recordCommand(c, "zhenfa-upgrade-test", cmd.substr(0, 14));
        logLine("devserver: formation upgrade from level %d", g_level);
        if (g_level >= 10) {
            queue(c, extValues(342, {0}), "(formation upgrade)");
            return true;
        }
        ++g_level;
        queue(c, extValues(342, {1}), "(formation upgrade)");
        sendFormation(c);
        return true;
    }
    if (sub == 333) {
        recordCommand(c, "general-challenge", cmd.substr(0, 14));
        logLine("devserver: general challenge %u", get32(cmd, 10));
        return true;
    }
    if (sub == 335 && cmd.size() >= 18) {
        recordCommand(c, "general-collect", cmd.substr(0, 18));
        const uint32_t general = get32(cmd, 10);
        logLine("devserver: general collect %u", general);
        queue(c, extValues(335, {general, owned(general) ? 0u : 0xFFFFFFFFu}), "(general collect)");
        return true;
    }
    return false;
}

// "level":N of the role's base record.
void applyRoleLevel() {
    if (g_roleLevel < 0) return;
    std::string& t = g_st.roleData;
    const size_t base = t.find("\"rolebase\":{");
    const std::string key = "\"level\":";
    const size_t at = base == std::string::npos ? base : t.find(key, base);
    if (at == std::string::npos) {
        logLine("devserver: no role level in the role data");
        return;
    }
    const size_t from = at + key.size();
    t.replace(from, t.find_first_of(",}", from) - from, std::to_string(g_roleLevel));
}

void event(Conn*, WorldEvent e) {
    if (e == WorldEvent::LoggedIn) applyRoleLevel();
}

int option(int argc, char** argv, int i) {
    if (std::strcmp(argv[i], "--role-level") != 0) return 0;
    if (i + 1 >= argc) return -1;
    char* end = nullptr;
    const long n = std::strtol(argv[i + 1], &end, 10);
    if (end == argv[i + 1] || *end || n < 1 || n > 200) return -1;
    g_roleLevel = static_cast<int>(n);
    return 2;
}

const RegisterTopic kFormation(Topic{"formation", &handle, &option,
                                     "[--role-level N]   the role's level is N (1-200) in the role data", &event});

}  // namespace
}  // namespace dev
