// devserver side of the eternal guard and the limit-kill caves: the flag
// reset notify "resetflagHP" (1/3, 142 + n bytes: target 0, the data
// {"playerid":id} with its zero) and the cave entry notify "s_payhuntbeast"
// (the 1-based cave number). Both are recorded with their bytes (the frame's
// padding cut at 142 + n); a malformed one is logged as such. The flag reset
// has no answer. In the world caves 1 and 2 (scenes 1401 and 1402, rows 1 and
// 2 of data/starhuntbeast.csv) are admitted: the entry costs what the page
// shows, the row's "paygold" times the entries made today plus one
// (ENTER_HUNTBEAST, then raised by one) and its "PayEnergy" in stamina, both
// checked before either is taken (a refusal is told), and the player is moved
// to the cave. A cave holds the monsters its four goals ("task1"-"task4")
// need together; the kills reported there (1/28) are counted and once all are
// down the hunt ends (1/247 sub-id 276: the cave's row, the kills, no keys),
// as does the end of the cave's time (120 s of the game clock from the
// scene's load, --limit-kill-time MS) with the kills made so far. The end pays
// as the result page counts: each goal takes its kills from those left by the
// earlier ones, and once the first is reached the cave's outputs ("Output")
// are paid, its experience raised by the reached goals' "expadd" percent. The
// result page's close asks for the lottery ("s_openkilloverlottery" with the
// scene id), answered by the move back to the town. Caves 3 and 4 are not in
// the sample world: refused with the scene-not-open notice (199100). The core
// still logs every notify.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

const size_t kNotifyHead = 142;
constexpr uint32_t kTownScene = 1000;
constexpr uint32_t kFirstCave = 1400;
constexpr uint32_t kNoGoldText = 10506;

long g_timeMs = 120000;

struct Hunt {
    int kills = 0;
    bool over = false;
    bool timed = false;  // the cave's time runs (its scene loaded)
    uint32_t end = 0;  // game clock
};
std::map<int, Hunt> g_hunts;  // by connection id

bool inCave(const Conn* c) { return c->scene == kFirstCave + 1 || c->scene == kFirstCave + 2; }

long cell(const std::map<std::string, std::string>& row, const std::string& column) {
    const auto it = row.find(column);
    return it == row.end() ? 0 : std::strtol(it->second.c_str(), nullptr, 10);
}

// The cave's row of data/starhuntbeast.csv (1-based cave number).
std::map<std::string, std::string> caveRow(uint32_t cave) { return dataRow("starhuntbeast.csv", std::to_string(cave)); }

// The monsters a cave holds: what its four goals need together.
int caveMonsters(uint32_t cave) {
    const std::map<std::string, std::string> row = caveRow(cave);
    int n = 0;
    for (int goal = 1; goal <= 4; ++goal) n += static_cast<int>(cell(row, "task" + std::to_string(goal)));
    return n;
}

void enterCave(Conn* c, const std::string& data) {
    const int cave = data.size() == 1 ? data[0] - '0' : 0;
    if (cave != 1 && cave != 2) {
        logLine("devserver: limit-kill cave %s refused (scene not open)", data.c_str());
        queue(c, serverNotice(199100), "(limit-kill cave refused)");
        return;
    }
    const std::map<std::string, std::string> row = caveRow(static_cast<uint32_t>(cave));
    const long entries = roleVarOf("ENTER_HUNTBEAST");
    const long gold = cell(row, "paygold") * (entries + 1);
    if (roleBase("gold") < gold) {
        logLine("devserver: limit-kill cave %d refused (gold short)", cave);
        queue(c, serverNotice(kNoGoldText), "(limit-kill cave refused)");
        return;
    }
    if (!chargeStamina(c, cell(row, "PayEnergy"), "limit-kill entry")) return;
    changeCurrency(c, "gold", -gold, "(limit-kill entry paid)");
    g_hunts[c->id] = Hunt{};
    sendRoleVar(c, "ENTER_HUNTBEAST", entries + 1, "(limit-kill entries)");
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

// An output of the cave paid: experience, money or gold, else goods.
void payOutput(Conn* c, const std::string& key, long n) {
    if (key == "exp") changeCurrency(c, "exp64", n, "(limit-kill experience)");
    else if (key == "money" || key == "gold") changeCurrency(c, key, n, "(limit-kill output)");
    else giveGoods(c, key, static_cast<int>(n));
}

// The hunt's pay, as the result page counts the goals: once the first is
// reached the cave's outputs, the experience raised by the reached goals'
// bonus percent.
void payHunt(Conn* c, uint32_t cave, int kills) {
    const std::map<std::string, std::string> row = caveRow(cave);
    int left = kills, reached = 0;
    long bonus = 0;
    for (int goal = 1; goal <= 4; ++goal) {
        const long need = cell(row, "task" + std::to_string(goal));
        if (left < need) break;
        left -= static_cast<int>(need);
        bonus += cell(row, "expadd" + std::to_string(goal));
        ++reached;
    }
    logLine("devserver: limit-kill goals reached %d, bonus %ld%%", reached, bonus);
    if (reached == 0) return;
    const std::string outputs = row.count("Output") ? row.at("Output") : "";
    for (size_t at = 0; at < outputs.size();) {
        const size_t next = std::min(outputs.find('@', at), outputs.size());
        const std::string item = outputs.substr(at, next - at);
        at = next + 1;
        const size_t hash = item.find('#');
        if (hash == std::string::npos) continue;
        const std::string key = item.substr(0, hash);
        const long n = std::strtol(item.c_str() + hash + 1, nullptr, 10);
        if (n > 0) payOutput(c, key, key == "exp" ? n * (100 + bonus) / 100 : n);
    }
}

// The hunt's end (1/247 sub-id 276): the cave's row, the kills, no keys.
void endHunt(Conn* c, Hunt& h, const char* why) {
    h.over = true;
    const uint32_t cave = c->scene - kFirstCave;
    logLine("devserver: limit-kill hunt over (%s), %d kills", why, h.kills);
    payHunt(c, cave, h.kills);
    Bytes over = extCommand(276, 22);
    put32(&over, 10, cave);
    put32(&over, 14, static_cast<uint32_t>(h.kills));
    put32(&over, 18, 0);
    queue(c, over, "(limit-kill over)");
}

}  // namespace

// A death report (1/28: the scene at 6, the fallen object at 10, its kind at
// 14, 2 a monster): in a limit-kill cave a fallen monster counts; the cave's
// last ends the hunt.
void limitKillDeath(Conn* c, const Bytes& report) {
    if (!g_st.world || !inCave(c) || report.size() < 18 || get32(report, 14) != 2) return;
    Hunt& h = g_hunts[c->id];
    if (h.over) return;
    ++h.kills;
    const int all = caveMonsters(c->scene - kFirstCave);
    logLine("devserver: limit-kill kill %d of %d", h.kills, all);
    if (h.kills >= all) endHunt(c, h, "all monsters down");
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
