// devserver side of the drill ground and the spider caves' entry purchase:
// once the town is loaded the role is dealt three drill tasks (1/247 sub-id
// 401: count at 10, 13-byte tasks from 14: difficulty, challenge id, state,
// one byte); a refresh (sub-id 400, 14 bytes) is recorded and answered with a
// new deal, or refused (no answer) with --refuse-drill-refresh; entering a
// challenge (sub-id 402, the challenge id at 10) is recorded; in the world a
// challenge whose scene at its dealt difficulty (yanwu.csv) the sample world
// holds moves the player there: challenge 1 at difficulty 1 to 997 (the
// wooden dummy), challenge 3 at difficulty 1 to 973 and at 3 to 975; any other
// is refused with the scene-not-open notice (199100). The entry
// purchase "s_requestbuyzzdnumber" raises the role variable BUY_ZZD by one.
// The drill result (sub-id 403) is the quests topic's.

#include <map>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

constexpr uint32_t kTownScene = 1000;
constexpr uint32_t kRefresh = 400;
constexpr uint32_t kUpdate = 401;
constexpr uint32_t kEnter = 402;
constexpr size_t kTask = 13;
// The scenes of challenges 1-3 at difficulties 1-3 (yanwu.csv "scenedesc").
constexpr uint32_t kDrillScenes[3][3] = {{997, 980, 981}, {984, 985, 986}, {973, 974, 975}};

bool drillSceneInWorld(uint32_t scene) { return scene == 997 || scene == 973 || scene == 975; }
bool g_refuseRefresh = false;

struct SideVars {
    int deals = 0;
    int boughtEntries = 0;
};
std::map<const Conn*, SideVars> g_vars;

// Three tasks: challenges 1-3 at difficulties 1-3, turned by the deals made.
Bytes drillTasks(int deal) {
    Bytes b = extCommand(kUpdate, 14 + 3 * kTask);
    put32(&b, 10, 3);
    for (uint32_t i = 0; i < 3; ++i) {
        const size_t at = 14 + kTask * i;
        put32(&b, at, 1 + (i + static_cast<uint32_t>(deal)) % 3);
        put32(&b, at + 4, 1 + i);
        put32(&b, at + 8, 0);
    }
    return b;
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 3 && cmd.size() >= 142 && getText(cmd, 10, 128) == "s_requestbuyzzdnumber") {
        SideVars& v = g_vars[c];
        ++v.boughtEntries;
        logLine("devserver: cave entry bought (BUY_ZZD %d)", v.boughtEntries);
        queue(c, roleVar("BUY_ZZD", v.boughtEntries), "(cave entries bought)");
        return true;
    }
    if (param != 247 || cmd.size() < 14) return false;
    const uint32_t sub = get32(cmd, 6);
    if (sub == kRefresh) {
        recordCommand(c, "drill-refresh", cmd.substr(0, 14));
        if (g_refuseRefresh) {
            logLine("devserver: drill refresh refused");
            return true;
        }
        SideVars& v = g_vars[c];
        ++v.deals;
        logLine("devserver: drill refresh, deal %d", v.deals);
        queue(c, drillTasks(v.deals), "(drill tasks)");
        return true;
    }
    if (sub == kEnter) {
        recordCommand(c, "drill-enter", cmd.substr(0, 14));
        const uint32_t challenge = get32(cmd, 10);
        logLine("devserver: drill enter challenge %u", challenge);
        const uint32_t difficulty = 1 + (challenge + 2 + static_cast<uint32_t>(g_vars[c].deals)) % 3;
        const uint32_t scene = challenge >= 1 && challenge <= 3 ? kDrillScenes[challenge - 1][difficulty - 1] : 0;
        if ((g_st.openFights || g_st.world) && drillSceneInWorld(scene)) {
            c->scene = scene;
            c->instance = c->nextInstance++;
            queue(c, admission(scene, 0, c->instance), "(drill scene)");
        } else if (g_st.world) {
            logLine("devserver: drill challenge %u at difficulty %u refused (scene not open)", challenge, difficulty);
            queue(c, serverNotice(199100), "(drill refused)");
        }
        return true;
    }
    return false;
}

void event(Conn* c, WorldEvent e) {
    if (e != WorldEvent::SceneLoaded || c->scene != kTownScene) return;
    queue(c, drillTasks(g_vars[c].deals), "(drill tasks)");
}

int option(int, char** argv, int i) {
    if (std::string(argv[i]) != "--refuse-drill-refresh") return 0;
    g_refuseRefresh = true;
    return 1;
}

const RegisterTopic kSideModes(Topic{
    "drill ground and cave entries", &handle, &option,
    "[--refuse-drill-refresh]   drill refreshes (1/247 sub-id 400) get no new deal", &event});

}  // namespace
}  // namespace dev
