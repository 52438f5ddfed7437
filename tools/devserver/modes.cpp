// devserver side of the trial, boss and team-room pages: the team-list ask
// (1/88, relayed to the player inside 1/50) is recorded and answered with two
// teams (N with --teams N; the same list answers the team challenge, see
// campaign.cpp) on the asked scene and level (1/88: count at 10, 52-byte records from
// 14: name, scene, level, team id, members, number); the boss summon (1/247
// sub-id 289) is recorded and granted with the boss's scene from
// worldbosslist.csv (scene at 14, 1 at 18), or refused (0 at 18) with
// --refuse-summon; the server time ask (1/117) is answered with the clock,
// or with --server-time HH:MM with that time of today in the local time zone,
// which is also sent once the town is loaded. The boss list's notifies are answered with client
// calls of the public script's OnEliteBossSchedule (it opens the elite boss
// page; the day's schedule runs from a connection's first ask: boss 1 current
// for 300 s, boss 2 next in 3 s and then current for 600 s) and OnSummonBossList
// (the summon boss page; bosses 1 and 2 open, none summoned), the activity
// bar's "notify_BossState" with OnBossState "1|1|1" (the boss challenge page,
// all three open); the elite boss fight
// (1/247 sub-id 287, 18 bytes: the boss at 10) is recorded and, in the world,
// answered with the admission to the elite boss's scene 976 while the boss is
// current, else refused with the scene-not-open notice (199100). The trial
// challenge (1/247 sub-id 39) is the campaign topic's, the trial land's
// notifies the trial land topic's (trialland.cpp). In the world the machine
// city (scene 973) has three entries a day: DW_MUTONG_TODAY_NUM, the entries
// made (0, or as --var sets it), is sent once the town is loaded and raised by each admitted scene
// request (1/63) for 973; a fourth request is refused (no instance, the
// scene-not-open notice 199100).

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

constexpr uint32_t kEliteBossScene = 976;
constexpr uint32_t kMachineCity = 973;
constexpr long kMachineCityEntries = 3;
const char* const kMachineCityVar = "DW_MUTONG_TODAY_NUM";  // entries made today

// A scene request (1/63: scene at 10, level at 14) for the machine city:
// counted while entries are left (the core admits it), else refused.
bool machineCityRequest(Conn* c, const Bytes& cmd) {
    if (!g_st.world || cmd.size() < 67 || get32(cmd, 10) != kMachineCity) return false;
    const long made = roleVarOf(kMachineCityVar);
    if (made >= kMachineCityEntries) {
        logLine("devserver: machine city entries of the day spent (%ld)", made);
        queue(c, admission(kMachineCity, get32(cmd, 14), 0), "(refused)");
        queue(c, serverNotice(199100), "(machine city entries spent)");
        return true;
    }
    sendRoleVar(c, kMachineCityVar, made + 1, "(machine city entries)");
    return false;
}

constexpr uint32_t kTownScene = 1000;
constexpr size_t kTeamRecord = 52;
bool g_refuseSummon = false;
uint32_t g_teamCount = 2;
bool g_serverTime = false;
int g_hour = 0, g_minute = 0;

uint32_t serverTime() {
    const time_t now = time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    t.tm_hour = g_hour;
    t.tm_min = g_minute;
    t.tm_sec = 0;
    t.tm_isdst = -1;
    return static_cast<uint32_t>(mktime(&t));
}

void sendServerTime(Conn* c) {
    Bytes clock = command(1, 117, 10);
    put32(&clock, 6, worldServerTime());
    queue(c, clock, "(server time)");
}

void answerTeamList(Conn* c, const Bytes& ask) {
    const uint32_t scene = get32(ask, 6);
    const uint32_t level = get32(ask, 10);
    recordCommand(c, "team-list", ask.substr(0, 14));
    logLine("devserver: team list of scene %u level %u", scene, level);
    queue(c, visibleTeams(scene, level), "(team list)");
}

}  // namespace

Bytes visibleTeams(uint32_t scene, uint32_t level) {
    Bytes list = command(1, 88, 14 + g_teamCount * kTeamRecord);
    put32(&list, 10, g_teamCount);
    const char* names[2] = {"Cira", "Bram"};
    for (uint32_t i = 0; i < g_teamCount; ++i) {
        const size_t at = 14 + kTeamRecord * i;
        putText(&list, at, 32, i < 2 ? names[i] : "Team" + std::to_string(i + 1));
        put32(&list, at + 32, scene);
        put32(&list, at + 36, level);
        put32(&list, at + 40, 501 + i);
        put32(&list, at + 44, 1 + i % 3);
        put32(&list, at + 48, 7 + i);
    }
    return list;
}

namespace {

void answerSummon(Conn* c, const Bytes& cmd) {
    const uint32_t boss = get32(cmd, 10);
    recordCommand(c, "summon-boss", cmd.substr(0, 22));
    const std::map<std::string, std::string> row = dataRow("worldbosslist.csv", std::to_string(boss));
    const auto scene = row.find("sceneid");
    const uint32_t sceneId = scene == row.end() ? 0u : static_cast<uint32_t>(std::strtoul(scene->second.c_str(), nullptr, 10));
    Bytes answer = extCommand(289, 22);
    put32(&answer, 10, boss);
    put32(&answer, 14, sceneId);
    put32(&answer, 18, g_refuseSummon ? 0u : 1u);
    logLine("devserver: summon of boss %u %s (scene %u)", boss, g_refuseSummon ? "refused" : "granted", sceneId);
    queue(c, answer, "(summon answer)");
}

// The elite bosses' day, from a connection's first ask of the schedule, in
// the client's game time (its page counts down on it): boss 1 is current for
// 300 s, boss 2 comes 3 s on and is current for 600 s.
std::map<int, uint32_t> g_eliteDayStart;

// The asks of the schedule, per connection: the page asks again once its own
// count of boss 2's turn has run out, so boss 2's turn has come by a second
// ask whatever devserver's estimate of the client's clock says.
std::map<int, int> g_eliteAsks;

// The game ms since the day's start.
long eliteMsIn(const Conn* c) {
    const auto it = g_eliteDayStart.find(c->id);
    if (it == g_eliteDayStart.end()) return 0;
    return static_cast<long>(clientGameClock() - it->second);
}

bool bossTwoCame(const Conn* c, long ms) { return ms >= 3000 || g_eliteAsks[c->id] >= 2; }

bool eliteCurrent(const Conn* c, uint32_t boss) {
    const long ms = eliteMsIn(c);
    return (boss == 1 && ms < 300000) || (boss == 2 && bossTwoCame(c, ms) && ms < 603000);
}

std::string eliteSchedule(const Conn* c) {
    const long ms = eliteMsIn(c);
    const auto entry = [](int cur, long curTime, int next, long nextTime) {
        return "{\"curbossid\":" + std::to_string(cur) + ",\"curbosstime\":" + std::to_string(curTime) +
               ",\"nextbossid\":" + std::to_string(next) + ",\"nextbosstime\":" + std::to_string(nextTime) + "}";
    };
    // Whole seconds left, rounded up: the clock may move between the day's
    // start and this count.
    const auto secondsTo = [ms](long end) { return (end - ms + 999) / 1000; };
    std::string list;
    if (ms < 300000) {
        list += bossTwoCame(c, ms) ? entry(1, secondsTo(300000), 0, 0)
                                   : entry(1, secondsTo(300000), 2, std::max(1L, secondsTo(3000)));
    }
    if (bossTwoCame(c, ms) && ms < 603000) list += (list.empty() ? "" : ",") + entry(2, secondsTo(603000), 0, 0);
    return "[" + list + "]";
}

bool answerBossNotify(Conn* c, const Bytes& cmd) {
    const std::string func = getText(cmd, 10, 128);
    if (func == "notify_requestelitebossdata") {
        recordCommand(c, "elite-schedule", cmd.substr(0, 142));
        g_eliteDayStart.emplace(c->id, clientGameClock());
        ++g_eliteAsks[c->id];
        const std::string schedule = eliteSchedule(c);
        logLine("devserver: elite boss schedule asked (notify_requestelitebossdata): %s", schedule.c_str());
        queue(c, clientCall("OnEliteBossSchedule", schedule), "(elite schedule)");
        return true;
    }
    if (func == "notify_BossState") {
        logLine("devserver: boss states asked (notify_BossState)");
        queue(c, clientCall("OnBossState", "1|1|1"), "(boss states)");
        return true;
    }
    if (func == "notify_requestsummonbossdata") {
        logLine("devserver: summon boss list asked (notify_requestsummonbossdata)");
        queue(c, clientCall("OnSummonBossList",
                            "[{\"bossindex\":1,\"isopen\":1,\"haveboss\":0,\"bosslev\":30},"
                            "{\"bossindex\":2,\"isopen\":1,\"haveboss\":0,\"bosslev\":30}]"),
              "(summon list)");
        return true;
    }
    return false;
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 3 && cmd.size() >= 142 && answerBossNotify(c, cmd)) return true;
    if (param == 63) return machineCityRequest(c, cmd);
    if (param == 247 && cmd.size() >= 18 && get32(cmd, 6) == 287) {
        recordCommand(c, "elite-fight", cmd.substr(0, 18));
        const uint32_t boss = get32(cmd, 10);
        logLine("devserver: elite boss fight boss %u", boss);
        if (g_st.openFights || (g_st.world && eliteCurrent(c, boss))) {
            // The elite boss's scene, as the server moves a player there.
            c->scene = kEliteBossScene;
            c->instance = c->nextInstance++;
            queue(c, admission(kEliteBossScene, 0, c->instance), "(elite boss scene)");
        } else if (g_st.world) {
            logLine("devserver: elite boss %u is not current: refused", boss);
            queue(c, serverNotice(199100), "(elite boss refused)");
        }
        return true;
    }
    // The team-list ask reaches the topics as sent by the player (the role
    // topic unwraps 1/50).
    if (param == 88 && cmd.size() >= 14) {
        answerTeamList(c, cmd);
        return true;
    }
    if (param == 247 && cmd.size() >= 22 && get32(cmd, 6) == 289) {
        answerSummon(c, cmd);
        return true;
    }
    if (param == 117) {
        sendServerTime(c);
        return false;  // the account topic records the ask
    }
    return false;
}

void event(Conn* c, WorldEvent e) {
    if (e == WorldEvent::SceneLoaded && g_serverTime && c->scene == kTownScene) sendServerTime(c);
    // The machine city's entries of the day, for the activity list and the
    // trial entry page.
    if (e == WorldEvent::SceneLoaded && g_st.world && c->scene == kTownScene) {
        sendRoleVar(c, kMachineCityVar, roleVarOf(kMachineCityVar), "(machine city entries)");
    }
}

int option(int argc, char** argv, int i) {
    const std::string a = argv[i];
    if (a == "--refuse-summon") {
        g_refuseSummon = true;
        return 1;
    }
    if (a == "--teams") {
        if (i + 1 >= argc) return -1;
        const int n = std::atoi(argv[i + 1]);
        if (n < 0 || n > 50) return -1;
        g_teamCount = static_cast<uint32_t>(n);
        return 2;
    }
    if (a != "--server-time") return 0;
    if (i + 1 >= argc) return -1;
    const std::string v = argv[i + 1];
    if (v.size() != 5 || v[2] != ':') return -1;
    for (size_t k : {0u, 1u, 3u, 4u})
        if (v[k] < '0' || v[k] > '9') return -1;
    g_hour = (v[0] - '0') * 10 + (v[1] - '0');
    g_minute = (v[3] - '0') * 10 + (v[4] - '0');
    if (g_hour > 23 || g_minute > 59) return -1;
    g_serverTime = true;
    return 2;
}

const RegisterTopic kModes(Topic{
    "trials, bosses and team rooms", &handle, &option,
    "[--refuse-summon]   boss summons (1/247 sub-id 289) are refused\n"
    "  [--server-time HH:MM]   the server time (1/117; else the clock) is HH:MM today, local time, sent\n"
    "  once the town is loaded and on every ask\n"
    "  [--teams N]   the team list (1/88) holds N teams (default 2)",
    &event});

}  // namespace

uint32_t worldServerTime() { return g_serverTime ? serverTime() : static_cast<uint32_t>(time(nullptr)); }

}  // namespace dev
