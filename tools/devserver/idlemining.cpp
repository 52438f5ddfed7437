// devserver side of the idle fight, the mining and the partner choice.
// Records the hire-page look-up (1/116), the member list request (1/156), the
// mining start (1/127) and stop (1/132), and the partner confirmation
// (247/252), offline idle-fight information (247/278) and speed-up (247/279);
// the idle-fight stop (247/277) is recorded by scriptrequests.cpp and
// townhud.cpp. Answers:
//   1/156 with 1 at 6 (the partner page): five members besides the role;
//          any other with --training: the training union's nine members;
//   1/127: the start (mine, 3600 s left, result 0), then one reward message
//          (1/135) every second of the main loop until a stop;
//   1/132: stopped (result 0 at 10).
// With --idle-fight a client that has loaded the town gets the idle-fight
// start (247/277 kind 1, 600 s, counter 3); with --idle-fight-after-hire it
// gets it once it has hired a player there (so the hire list's popup is gone).

#include <chrono>
#include <map>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

constexpr uint32_t kTownScene = 1000;
bool g_idleFight = false;
bool g_idleFightAfterHire = false;

struct Mining {
    uint32_t mine = 0;
    uint32_t left = 0;
    uint32_t rewards = 0;
    std::chrono::steady_clock::time_point next;
};
// Running minings by connection id.
std::map<int, Mining> g_mining;

Bytes memberRecord(uint32_t roleId, const std::string& name, uint32_t power, uint32_t level, uint32_t occ) {
    Bytes r(78, '\0');
    put32(&r, 0, roleId);
    putText(&r, 4, 32, name);
    put32(&r, 36, power);
    put32(&r, 40, 1);
    put32(&r, 44, level);
    put32(&r, 48, occ);
    put32(&r, 52, kTownScene);
    r[77] = 1;
    return r;
}

Bytes partnerMembers(const Conn* c) {
    Bytes b = command(1, 156, 18);
    put32(&b, 6, 1);
    put32(&b, 14, 6);
    return b + memberRecord(7101, "Bram", 5200, 40, 1) + memberRecord(c->roleId, roleName(), 3000, 20, 1) +
           memberRecord(7102, "Cira", 4100, 32, 2) + memberRecord(7103, "Dara", 6100, 45, 3) +
           memberRecord(7104, "Edda", 2500, 25, 4) + memberRecord(7105, "Fenn", 3300, 28, 5);
}

Bytes reward(const Mining& m) {
    // Kinds in turn: money, experience, nothing, goods index 1001.
    static const uint32_t kKinds[4] = {1, 2, 0, 1001};
    Bytes b = command(1, 135, 18);
    put32(&b, 6, m.left);
    put32(&b, 10, kKinds[m.rewards % 4]);
    put32(&b, 14, 10 + m.rewards);
    return b;
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 116 && cmd.size() >= 10) {
        recordCommand(c, "hire-look-up", cmd.substr(0, cmd.size() < 14 ? cmd.size() : 14));
        return false;
    }
    if (param == 156 && cmd.size() >= 18) {
        recordCommand(c, "union-members", cmd.substr(0, 18));
        if (get32(cmd, 6) != 1) {
            if (unionOwn(c)) {
                queue(c, unionMemberList(c), "(union members)");
                return true;
            }
            if (!unionTraining()) return false;
            queue(c, trainingMemberList(c), "(training members)");
            return true;
        }
        queue(c, partnerMembers(c), "(partner members)");
        return true;
    }
    if (param == 127 && cmd.size() >= 18) {
        recordCommand(c, "begin-mining", cmd.substr(0, 18));
        Mining m;
        m.mine = get32(cmd, 6);
        m.left = 3600;
        m.next = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        g_mining[c->id] = m;
        Bytes r = command(1, 127, 18);
        put32(&r, 6, m.mine);
        put32(&r, 10, m.left);
        queue(c, r, "(mining started)");
        return true;
    }
    if (param == 132 && cmd.size() >= 14) {
        recordCommand(c, "stop-mining", cmd.substr(0, 14));
        g_mining.erase(c->id);
        Bytes r = command(1, 132, 14);
        put32(&r, 6, get32(cmd, 6));
        queue(c, r, "(mining stopped)");
        return true;
    }
    if (param == 247 && cmd.size() >= 10) {
        const uint32_t sub = get32(cmd, 6);
        if (sub == 252 && cmd.size() >= 14) recordCommand(c, "partner-chosen", cmd.substr(0, 14));
        if (sub == 278) recordCommand(c, "offline-idle-info", cmd.substr(0, 10));
        if (sub == 279 && cmd.size() >= 14) recordCommand(c, "idle-speed-up", cmd.substr(0, 14));
    }
    return false;
}

void tick(Conn* c) {
    auto it = g_mining.find(c->id);
    if (it == g_mining.end()) return;
    Mining& m = it->second;
    const auto now = std::chrono::steady_clock::now();
    if (now < m.next) return;
    m.next = now + std::chrono::seconds(1);
    if (m.left > 0) --m.left;
    queue(c, reward(m), "(mining reward)");
    ++m.rewards;
}

void event(Conn* c, WorldEvent e) {
    if (e == WorldEvent::SceneAdmitted) g_mining.erase(c->id);
    const WorldEvent start = g_idleFightAfterHire ? WorldEvent::Hired : WorldEvent::SceneLoaded;
    if (e != start || c->scene != kTownScene || !g_idleFight) return;
    Bytes b = extCommand(277, 22);
    put32(&b, 10, 1);
    put32(&b, 14, 600);
    put32(&b, 18, 3);
    queue(c, b, "(idle fight started)");
}

int option(int argc, char** argv, int i) {
    (void)argc;
    if (std::string(argv[i]) == "--idle-fight" || std::string(argv[i]) == "--idle-fight-after-hire") {
        g_idleFight = true;
        g_idleFightAfterHire = std::string(argv[i]) == "--idle-fight-after-hire";
        return 1;
    }
    return 0;
}

const RegisterTopic kIdleMining(Topic{
    "idle fight and mining", &handle, &option,
    "[--idle-fight]   in the town: the idle fight starts (247/277 kind 1, 600 s)\n"
    "  [--idle-fight-after-hire]   the same once a player is hired for the town (1/97)", &event, &tick});

}  // namespace
}  // namespace dev
