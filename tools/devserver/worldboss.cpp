// devserver side of the world boss fight (scene 10, the "sceneid" of row
// 1000 of worldbosslist.csv): the scene request is admitted; once the scene
// is loaded the boss (monster 888) gets the hit points the server holds
// (1/52, --world-boss-hp N; none sent without it) and the role's line of the
// damage ranking (the public script's OnWorldBossHurt), and the fight's time
// runs (--world-boss-time MS, 300000 by default). The scene script's report of
// the boss's fall (notify "notify_worldboss_killed") ends the fight won: the
// reward (1000 money, 1/24) and the end text (OnWorldBossOver, which opens
// the end message); the time running out ends it with the time-limit text. A
// fallen role's free revival is the results topic's (s_reliveEx). The role
// leaving the scene (the name bar's escape, which moves it back to the town)
// ends the fight left. With
// --world-boss-fall the role falls (1/52, HP 0) once the scene is loaded.

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

constexpr uint32_t kWorldBossScene = 10;
constexpr uint32_t kBoss = 888;
constexpr uint32_t kMonsterKind = 2;
constexpr long kKillReward = 1000;
long g_timeMs = 300000;
long g_bossHp = 0;
bool g_fall = false;

struct Fight {
    std::chrono::steady_clock::time_point end;
    bool over = false;
};
std::map<int, Fight> g_fights;

void finish(Conn* c, Fight& f, const char* how, const std::string& text) {
    f.over = true;
    logLine("devserver: world boss fight %s", how);
    queue(c, clientCall("OnWorldBossOver", text), "(world boss over)");
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 63 && g_st.world && cmd.size() >= 67 && get32(cmd, 10) == kWorldBossScene) {
        if (get32(cmd, 26) != 0) c->roleId = get32(cmd, 26);
        logLine("devserver: scene request %u (world boss)", kWorldBossScene);
        c->scene = kWorldBossScene;
        c->instance = c->nextInstance++;
        g_fights.erase(c->id);
        queue(c, admission(kWorldBossScene, 0, c->instance), "(admitted)");
        worldEvent(c, WorldEvent::SceneAdmitted);
        return true;
    }
    if (param == 3 && cmd.size() >= 142 && getText(cmd, 10, 128) == "notify_worldboss_killed") {
        auto it = g_fights.find(c->id);
        if (c->scene != kWorldBossScene || it == g_fights.end() || it->second.over) {
            logLine("devserver: world boss fall out of its fight ignored");
            return true;
        }
        changeCurrency(c, "money", kKillReward, "(world boss reward)");
        finish(c, it->second, "won (boss killed)", "魔王已被击败！获得奖励：银两1000");
        return true;
    }
    return false;
}

void event(Conn* c, WorldEvent e) {
    // Leaving the scene (the escape's move to the town included) ends the fight left.
    if (e == WorldEvent::SceneAdmitted && c->scene != kWorldBossScene) {
        auto it = g_fights.find(c->id);
        if (it != g_fights.end() && !it->second.over) logLine("devserver: world boss fight left (escape)");
        g_fights.erase(c->id);
    }
    if (e != WorldEvent::SceneLoaded || c->scene != kWorldBossScene || g_fights.count(c->id)) return;
    g_fights[c->id] = Fight{std::chrono::steady_clock::now() + std::chrono::milliseconds(g_timeMs), false};
    if (g_bossHp > 0) {
        queue(c, hpChange(kMonsterKind, kBoss, static_cast<uint32_t>(g_bossHp)), "(world boss hp)");
    }
    queue(c, clientCall("OnWorldBossHurt", "1|1|" + std::to_string(c->roleId) + "|" + roleNameOf(c->roleId) + "|0|1|0"),
          "(world boss ranking)");
    if (g_fall) {
        roleFalls(c);
    }
    logLine("devserver: world boss fight of %ld ms begins (boss hp %ld)", g_timeMs, g_bossHp);
}

void tick(Conn* c) {
    auto it = g_fights.find(c->id);
    if (it == g_fights.end() || it->second.over || c->scene != kWorldBossScene) return;
    if (std::chrono::steady_clock::now() < it->second.end) return;
    finish(c, it->second, "over (time limit)", "挑战时间已到，魔王离去了。");
}

int option(int argc, char** argv, int i) {
    const std::string a = argv[i];
    if (a == "--world-boss-fall") {
        g_fall = true;
        return 1;
    }
    if (a != "--world-boss-time" && a != "--world-boss-hp") return 0;
    if (i + 1 >= argc) return -1;
    char* end = nullptr;
    const long v = std::strtol(argv[i + 1], &end, 10);
    if (*end != '\0' || v < 0 || v > 100000000) return -1;
    (a == "--world-boss-time" ? g_timeMs : g_bossHp) = v;
    return 2;
}

const RegisterTopic kWorldBoss(Topic{
    "worldboss", &handle, &option,
    "[--world-boss-time MS]   the world boss fight (scene 10) ends after MS ms (default 300000)\n"
    "  [--world-boss-hp N]   the world boss's hit points as the fight's scene loads (default: its table's)\n"
    "  [--world-boss-fall]   the role falls (1/52, HP 0) once the world boss's scene is loaded",
    &event, &tick});

}  // namespace
}  // namespace dev
