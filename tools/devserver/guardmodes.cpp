// devserver side of the eternal guard and the limit-kill caves: the flag
// reset notify "resetflagHP" (1/3, 142 + n bytes: target 0, the data
// {"playerid":id} with its zero) and the cave entry notify "s_payhuntbeast"
// (the 1-based cave number). Both are recorded with their bytes (the frame's
// padding cut at 142 + n); a malformed one is logged as such. The flag reset
// has no answer. In the world caves 1 and 2 (scenes 1401 and 1402 of
// starhuntbeast.csv) are admitted: the entry is paid (the cave's "paygold"
// times the entries made today plus one, ENTER_HUNTBEAST raised by one) and
// the player moved to the cave; the kills reported there (1/28) are counted
// and once the cave's three monsters are down the hunt ends (1/247 sub-id 276:
// the cave's row, the kills, no keys), as does the end of the cave's time
// (120 s of the game clock from the scene's load, --limit-kill-time MS) with the kills made so
// far. The result page's close asks for the
// lottery ("s_openkilloverlottery" with the scene id), answered by the move
// back to the town. Caves 3 and 4 are not in the sample world: refused with
// the scene-not-open notice (199100). The core still logs every notify.

#include <cstdlib>
#include <map>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

const size_t kNotifyHead = 142;
constexpr uint32_t kTownScene = 1000;
constexpr uint32_t kFirstCave = 1400;
constexpr int kCaveMonsters = 3;
// "paygold" of starhuntbeast.csv rows 1 and 2.
const long kCavePay[] = {50, 60};

long g_timeMs = 120000;

struct Hunt {
    int entries = 0;  // ENTER_HUNTBEAST
    int kills = 0;
    bool over = false;
    bool timed = false;  // the cave's time runs (its scene loaded)
    uint32_t end = 0;  // game clock
};
std::map<int, Hunt> g_hunts;  // by connection id

bool inCave(const Conn* c) { return c->scene == kFirstCave + 1 || c->scene == kFirstCave + 2; }

void enterCave(Conn* c, const std::string& data) {
    const int cave = data.size() == 1 ? data[0] - '0' : 0;
    if (cave != 1 && cave != 2) {
        logLine("devserver: limit-kill cave %s refused (scene not open)", data.c_str());
        queue(c, serverNotice(199100), "(limit-kill cave refused)");
        return;
    }
    Hunt& h = g_hunts[c->id];
    if (!changeCurrency(c, "gold", -kCavePay[cave - 1] * (h.entries + 1), "(limit-kill entry paid)")) {
        logLine("devserver: limit-kill cave %d refused (gold short)", cave);
        return;
    }
    ++h.entries;
    h.kills = 0;
    h.over = false;
    h.timed = false;
    sendRoleVar(c, "ENTER_HUNTBEAST", h.entries, "(limit-kill entries)");
    c->scene = kFirstCave + static_cast<uint32_t>(cave);
    c->instance = c->nextInstance++;
    logLine("devserver: limit-kill cave %d admitted (scene %u)", cave, c->scene);
    queue(c, admission(c->scene, 0, c->instance), "(limit-kill cave)");
}

void backToTown(Conn* c) {
    logLine("devserver: limit-kill lottery asked: back to town");
    c->scene = kTownScene;
    c->instance = c->nextInstance++;
    queue(c, admission(kTownScene, 0, c->instance), "(back to town)");
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 3 || cmd.size() < kNotifyHead) return false;
    const std::string func = getText(cmd, 10, 128);
    if (func == "s_openkilloverlottery" && g_st.world && inCave(c)) {
        backToTown(c);
        return false;
    }
    if (func != "resetflagHP" && func != "s_payhuntbeast") return false;
    const uint32_t n = get32(cmd, 138);
    if (n == 0 || cmd.size() - kNotifyHead < n || cmd[kNotifyHead + n - 1] != '\0') {
        logLine("devserver: %s notify with a bad data length %u", func.c_str(), n);
        return false;
    }
    const std::string data = cmd.substr(kNotifyHead, n - 1);
    if (func == "resetflagHP") {
        logLine("devserver: guard flag reset target %u data %s", get32(cmd, 6), data.c_str());
        recordCommand(c, "reset-flag-hp", cmd.substr(0, kNotifyHead + n));
    } else {
        logLine("devserver: limit-kill entry cave %s", data.c_str());
        recordCommand(c, "pay-hunt-beast", cmd.substr(0, kNotifyHead + n));
        if (g_st.world) enterCave(c, data);
    }
    return false;
}

// The hunt's end (1/247 sub-id 276): the cave's row, the kills, no keys.
void endHunt(Conn* c, Hunt& h, const char* why) {
    h.over = true;
    logLine("devserver: limit-kill hunt over (%s), %d kills", why, h.kills);
    Bytes over = extCommand(276, 22);
    put32(&over, 10, c->scene - kFirstCave);
    put32(&over, 14, static_cast<uint32_t>(h.kills));
    put32(&over, 18, 0);
    queue(c, over, "(limit-kill over)");
}

}  // namespace

// A death report (1/28: the scene at 6, the fallen object at 10, its kind at
// 14, 2 a monster): in a limit-kill cave a fallen monster counts; the third
// ends the hunt.
void limitKillDeath(Conn* c, const Bytes& report) {
    if (!g_st.world || !inCave(c) || report.size() < 18 || get32(report, 14) != 2) return;
    Hunt& h = g_hunts[c->id];
    if (h.over) return;
    ++h.kills;
    logLine("devserver: limit-kill kill %d of %d", h.kills, kCaveMonsters);
    if (h.kills >= kCaveMonsters) endHunt(c, h, "all monsters down");
}

namespace {

void event(Conn* c, WorldEvent e) {
    if (e != WorldEvent::SceneLoaded || !g_st.world || !inCave(c)) return;
    Hunt& h = g_hunts[c->id];
    if (h.over || h.timed) return;
    h.timed = true;
    h.end = clientGameClock() + static_cast<uint32_t>(g_timeMs);
    logLine("devserver: limit-kill cave time of %ld ms begins", g_timeMs);
}

void tick(Conn* c) {
    if (!inCave(c)) return;
    auto it = g_hunts.find(c->id);
    if (it == g_hunts.end() || it->second.over || !it->second.timed) return;
    if (static_cast<int32_t>(clientGameClock() - it->second.end) >= 0) endHunt(c, it->second, "time up");
}

int option(int argc, char** argv, int i) {
    if (std::string(argv[i]) != "--limit-kill-time") return 0;
    if (i + 1 >= argc) return -1;
    char* end = nullptr;
    const long v = std::strtol(argv[i + 1], &end, 10);
    if (*end != '\0' || v < 1000 || v > 3600000) return -1;
    g_timeMs = v;
    return 2;
}

const RegisterTopic kGuardModes(Topic{
    "guard modes", &handle, &option,
    "[--limit-kill-time MS]   a limit-kill cave (scene 1401, 1402) ends MS ms (game clock) after its scene loads (default 120000)",
    &event, &tick});

}  // namespace
}  // namespace dev
