// devserver side of the campaign pages: the stage requests (1/63) and team
// challenges ((1,247)/39, 18 bytes) are recorded; with --sweep-result a
// two-round sweep result ((1,247)/311) of stage 1001 is sent once the town is
// loaded. The role's stage scores come with the role data (role.json "maps").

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
    if (param == 247 && cmd.size() >= 18 && get32(cmd, 6) == 39) {
        logLine("devserver: team challenge scene %u level %u", get32(cmd, 10), get32(cmd, 14));
        recordCommand(c, "team-challenge", cmd.substr(0, 18));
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
    return 0;
}

const RegisterTopic kCampaign(Topic{
    "campaign", &handle, &option,
    "[--sweep-result]   a two-round sweep result of stage 1001 is sent once the town is loaded",
    &event});

}  // namespace
}  // namespace dev
