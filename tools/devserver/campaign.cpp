// devserver side of the campaign pages: the stage requests (1/63) and team
// challenges ((1,247)/39, 18 bytes) are recorded, a team challenge answered
// with the visible teams of its scene and level (1/88, modes.cpp); with --sweep-result a
// two-round sweep result ((1,247)/311) of stage 1001 is sent once the town is
// loaded. A sweep request ((1,247)/310, 26 bytes: count, scene, mode, paid
// option) is recorded and answered with a result of that many rounds; the
// sweeping list's "s_shaodang" (scene, 0, option) is answered with a client
// call of "OnSweepingReward" carrying one row. The role's stage scores come
// with the role data (role.json "maps"). With --open-fights the stage 1001, the
// first summoned boss's scene 975 and the spider cave of scene 1502 are
// admitted, not refused (devserver.cpp's scene request).

#include <algorithm>
#include <string>
#include <vector>

#include "DevServer.h"

namespace dev {
namespace {

constexpr uint32_t kTownScene = 1000;
bool g_sweepResult = false;
std::vector<int> g_sweepSent;

struct SweepEntry {
    const char* name;
    uint32_t value;
    uint32_t round;
    uint32_t extra;
};

// (1,247)/311: two stored values, the entries, the rounds, the scene and its mode.
Bytes sweepResult(uint32_t scene, uint32_t mode, uint32_t rounds, const std::vector<SweepEntry>& entries) {
    Bytes b = extCommand(311, 34 + 80 * entries.size());
    put32(&b, 10, 7);
    put32(&b, 14, 9);
    put32(&b, 18, static_cast<uint32_t>(entries.size()));
    put32(&b, 22, rounds);
    put32(&b, 26, scene);
    put32(&b, 30, mode);
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t at = 34 + 80 * i;
        putText(&b, at, 64, entries[i].name);
        put32(&b, at + 64, entries[i].value);
        put32(&b, at + 68, entries[i].round);
        put32(&b, at + 72, entries[i].extra);
    }
    return b;
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 63 && cmd.size() >= 67) {
        logLine("devserver: campaign stage request %u", get32(cmd, 10));
        recordCommand(c, "stage-request", cmd.substr(0, 67));
    }
    if (param == 247 && cmd.size() >= 26 && get32(cmd, 6) == 310) {
        const uint32_t count = get32(cmd, 10), scene = get32(cmd, 14), mode = get32(cmd, 18);
        logLine("devserver: sweep of scene %u mode %u, %u times, paid %u", scene, mode, count, get32(cmd, 22));
        recordCommand(c, "sweep", cmd.substr(0, 26));
        std::vector<SweepEntry> entries;
        const uint32_t rounds = count > 10 ? 10 : count;
        for (uint32_t r = 1; r <= rounds; ++r) {
            entries.push_back({"exp", 100, r, 0});
            entries.push_back({"potion_hp", 1, r, 0});
        }
        queue(c, sweepResult(scene, mode, rounds, entries), "(sweep result)");
        return true;
    }
    if (param == 3 && cmd.size() >= 142 && getText(cmd, 10, 128) == "s_shaodang") {
        const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
        const std::string data = cmd.substr(142, n).substr(0, cmd.substr(142, n).find('\0'));
        logLine("devserver: notify s_shaodang %s", data.c_str());
        recordCommand(c, "sweeping", cmd.substr(0, 142 + n));
        queue(c, clientCall("OnSweepingReward", "100|300|0|potion_hp|1||0"), "(sweeping row)");
        return true;
    }
    if (param == 247 && cmd.size() >= 18 && get32(cmd, 6) == 39) {
        logLine("devserver: team challenge scene %u level %u", get32(cmd, 10), get32(cmd, 14));
        recordCommand(c, "team-challenge", cmd.substr(0, 18));
        queue(c, visibleTeams(get32(cmd, 10), get32(cmd, 14)), "(team list)");
        return true;
    }
    return false;
}

bool sweepSent(const Conn* c) {
    for (int id : g_sweepSent)
        if (id == c->id) return true;
    return false;
}

void event(Conn* c, WorldEvent e) {
    if (e == WorldEvent::SceneLoaded && g_sweepResult && c->scene == kTownScene && !sweepSent(c)) {
        queue(c,
              sweepResult(1001, 0, 2,
                          {{"exp", 100, 1, 0}, {"money", 300, 1, 0}, {"potion_hp", 2, 1, 0},
                           {"exp", 100, 2, 0}, {"potion_hp", 1, 2, 0}, {"potion_hp", 3, 2, 1}}),
              "(sweep result)");
        g_sweepSent.push_back(c->id);
        logLine("devserver: sweep result sent");
    }
}

int option(int argc, char** argv, int i) {
    (void)argc;
    if (std::string(argv[i]) == "--sweep-result") {
        g_sweepResult = true;
        return 1;
    }
    if (std::string(argv[i]) == "--refuse-stage") {
        g_st.refuseStage = true;
        return 1;
    }
    if (std::string(argv[i]) == "--open-fights") {
        g_st.openFights = true;
        return 1;
    }
    return 0;
}

const RegisterTopic kCampaign(Topic{
    "campaign", &handle, &option,
    "[--sweep-result]   a two-round sweep result of stage 1001 is sent once the town is loaded\n"
    "  [--refuse-stage]   the campaign's stage 1001 is refused (the world admits it)\n"
    "  [--open-fights]   the campaign's stage 1001 (with --world alone too), the first summoned boss's scene 975 and the spider cave\n"
    "      of scene 1502 are admitted, an\n"
    "      elite boss fight request moves the player to the elite boss's scene 976, the drill ground's\n"
    "      challenge 3 at difficulty 3 to its scene 975 (their monsters are the\n"
    "      client's to fight)",
    &event});

}  // namespace
}  // namespace dev
