// devserver side of the monster fights: with --fights, once the dungeon 2001
// is loaded it sends the scene's drop list (1/247 sub-id 94, result 0), the
// monster commander (1/247 sub-id 36: every monster ours, one player) and an
// empty player show list (1/247 sub-id 253). It records the client's fight
// reports: deaths (1/28), moves (1/20), kill counts (1/112), the player-down
// sync (sub-id 62), summon requests (99), the scene-wide no-attack notice
// (115), player requests (254) and the scene-over report (94), whose length
// must be 26 + 136 n for its n reward items. In the shared dungeon 2002 it
// shows the go sign and opens the next stage when the player walks to the
// first stage's end. With --short-dungeon, 2001 is admitted at its short level
// (one weak key monster), so a client run reaches the result quickly. With
// --fall-once the role falls once 2001 is loaded (an HP change to 0,
// 1/52), once per run, so that a run meets the defeat page and, revived, fights on;
// with --open-fights also once a stage, boss or cave scene it admits is loaded.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "DevServer.h"

namespace dev {
namespace {

bool g_fights = false;
// --fall-once: the role's fall in 2001 is still to come.
bool g_fallPending = false;

// The dungeon's drop list: entries of 68 bytes (monster id, count, name).
Bytes dropList()
{
    struct Drop {
        uint32_t monster, count;
        const char* name;
    } const drops[] = {{5, 2, "sword_01"}, {8, 1, "armor_01"}};
    const uint32_t n = sizeof(drops) / sizeof(drops[0]);
    Bytes b = command(1, 247, 26 + 68 * n);
    put32(&b, 6, 94);
    put32(&b, 14, 0);
    put32(&b, 18, n);
    for (uint32_t i = 0; i < n; ++i) {
        const size_t off = 26 + 68 * static_cast<size_t>(i);
        put32(&b, off, drops[i].monster);
        put32(&b, off + 4, drops[i].count);
        putText(&b, off + 8, 60, drops[i].name);
    }
    return b;
}

// ---- The shared dungeon 2002: the go sign, then the next stage ----
// Once the client has loaded it, the go sign for 30 s (1/65); when the player's move
// (1/20, its target x at 22) reaches the first stage's end, the next stage
// (1/68: its left bound 20, the new right bound 35), once per entry.
constexpr uint32_t kSharedDungeon = 2002;
constexpr float kStageEnd = 15.0f;
std::vector<int> g_nextStageSent;  // connection ids

void showGo(Conn* c)
{
    g_nextStageSent.erase(std::remove(g_nextStageSent.begin(), g_nextStageSent.end(), c->id), g_nextStageSent.end());
    Bytes go = command(1, 65, 10);
    put32(&go, 6, 30);  // seconds
    queue(c, go, "(show go)");
}

void nextStageOnMove(Conn* c, const Bytes& move)
{
    if (c->scene != kSharedDungeon || move.size() < 34 ||
        std::find(g_nextStageSent.begin(), g_nextStageSent.end(), c->id) != g_nextStageSent.end()) {
        return;
    }
    float x = 0.0f;
    const uint32_t bits = get32(move, 22);
    std::memcpy(&x, &bits, sizeof(x));
    if (!(x >= kStageEnd)) return;
    g_nextStageSent.push_back(c->id);
    Bytes next = command(1, 68, 14);
    putF(&next, 6, 20.0f);
    putF(&next, 10, 35.0f);
    queue(c, next, "(next stage)");
}

// The main player's HP change to 0 (kind 1, its id, HP 0, MP left alone),
// once a run.
void fallOnce(Conn* c)
{
    if (!g_fallPending) return;
    g_fallPending = false;
    roleFalls(c);
}

void onEvent(Conn* c, WorldEvent e)
{
    if (g_fights && e == WorldEvent::SceneLoaded && c->scene == kSharedDungeon) showGo(c);
    const bool openFight = c->scene == 1001 || c->scene == 975 || c->scene == 976 || c->scene == 1502;
    if (g_st.openFights && openFight && e == WorldEvent::SceneLoaded) fallOnce(c);
    // The wooden-man scenes and the limit-kill caves of the world.
    const bool worldFight = c->scene == 973 || c->scene == 997 || c->scene == 1401 || c->scene == 1402;
    if (worldFight && e == WorldEvent::SceneLoaded) fallOnce(c);
    if (!g_fights || e != WorldEvent::SceneLoaded || c->scene != 2001) return;
    queue(c, dropList(), "(drop list)");
    Bytes commander = command(1, 247, 26);
    put32(&commander, 6, 36);
    put32(&commander, 18, c->roleId);
    put32(&commander, 22, 1);
    queue(c, commander, "(monster commander)");
    Bytes show = command(1, 247, 14);
    put32(&show, 6, 253);
    queue(c, show, "(player show list)");
    fallOnce(c);
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd)
{
    if (param == 28 || param == 20 || param == 112) {
        const char* name = param == 28 ? "death-report" : param == 20 ? "move" : "kill-count";
        recordCommand(c, name, cmd);
        if (g_fights && param == 20) nextStageOnMove(c, cmd);
        if (param == 28) limitKillDeath(c, cmd);
        if (param == 28) bountyKill(c, cmd);
        return true;
    }
    if (param != 247) return false;
    const uint32_t sub = get32(cmd, 6);
    switch (sub) {
    case 62: recordCommand(c, "player-down", cmd); return true;
    case 99: recordCommand(c, "summon-request", cmd); return true;
    case 115: recordCommand(c, "cannot-be-attacked", cmd); return true;
    case 254: recordCommand(c, "player-request", cmd); return true;
    case 94: {
        // The report carries n items of 136 bytes after its 26-byte head.
        const uint32_t n = get32(cmd, 18);
        if (n > 1000 || cmd.size() < 26 + 136 * static_cast<size_t>(n)) {
            logLine("devserver: scene-over report of %zu bytes for %u items refused\n", cmd.size(), n);
            return true;
        }
        recordCommand(c, "scene-over", cmd.substr(0, 26 + 136 * static_cast<size_t>(n)));
        answerSceneOver(c, cmd);
        return true;
    }
    default: return false;
    }
}

int option(int, char** argv, int i)
{
    if (std::strcmp(argv[i], "--fall-once") == 0) {
        g_fallPending = true;
        g_st.world = true;
        return 1;
    }
    if (std::strcmp(argv[i], "--short-dungeon") == 0) {
        g_st.shortDungeon = true;
        g_st.world = true;
        return 1;
    }
    if (std::strcmp(argv[i], "--fights") != 0) return 0;
    g_fights = true;
    g_st.world = true;
    return 1;
}

const RegisterTopic kFights(Topic{"fights", &handle, &option,
                                  "[--fights]   the dungeon's drop list, monster commander and show list; fight "
                                  "reports recorded; the shared dungeon's go sign and next stage\n"
                                  "  [--short-dungeon]   dungeon 2001 is admitted at its short level (2: one weak "
                                  "key monster) whatever level is asked for\n"
                                  "  [--fall-once]   the role falls (1/52, HP 0) once dungeon 2001 (with --open-fights also scene 1001, 975,\n"
                                  "      976 or 1502), wooden-man scene 973 or 997 or limit-kill cave 1401 or 1402 is\n"
                                  "      first loaded",
                                  &onEvent});

}  // namespace
}  // namespace dev
