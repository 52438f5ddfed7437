// devserver side of the town HUD: the line list (1/249, 13 lines, or with
// --refuse-lines an empty list), the HUD notices with --hud-notices (a team
// invitation 1/82, a friend request 1/31 and a ladder defeat (1,247)/298 sent
// once the town is loaded), and records of the team-invitation answer (1/83,
// also relayed inside 1/50), stop idle fight ((1,247)/277; the panel's stop,
// mode 2, is answered with the fight's end) and trial end ((1,247)/113).

#include <string>

#include "DevServer.h"

namespace dev {
namespace {

bool g_refuseLines = false;
bool g_hudNotices = false;
constexpr uint32_t kTownScene = 1000;
constexpr uint32_t kLineCount = 13;

Bytes lineList(uint32_t count) {
    Bytes r = command(1, 249, 14 + 8 * count);
    put32(&r, 6, 0);
    put32(&r, 10, count);
    for (uint32_t i = 0; i < count; ++i) {
        put32(&r, 14 + 8 * i, i + 1);   // line id
        put32(&r, 18 + 8 * i, i % 3);   // load: below 2 is free
    }
    return r;
}

void sendNotices(Conn* c) {
    Bytes invite = command(1, 82, 60);
    put32(&invite, 6, 7002);            // inviter id
    put32(&invite, 10, 3301);           // union-activity map any role may join at difficulty 0
    put32(&invite, 14, 0);              // difficulty
    put32(&invite, 22, 2);              // inviter occupation
    putText(&invite, 26, 32, "Bram");
    queue(c, invite, "(team invitation)");
    Bytes add = command(1, 31, 82);
    putText(&add, 6, 32, "Dorn");       // a stranger: not among the role's friends
    putText(&add, 38, 32, roleName());
    put32(&add, 70, 7105);              // requester id
    put32(&add, 74, 1);                 // requester occupation
    put32(&add, 78, 4242);              // request key
    queue(c, add, "(friend request)");
    Bytes ladder = command(1, 247, 30);
    put32(&ladder, 6, 298);
    put32(&ladder, 22, 17);             // rank after the defeat
    queue(c, ladder, "(ladder defeat)");
    logLine("devserver: HUD notices sent");
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 249 && cmd.size() >= 14) {
        recordCommand(c, "line-request", cmd.substr(0, 14));
        const int32_t line = static_cast<int32_t>(get32(cmd, 6));
        if (line == -1) {
            queue(c, lineList(g_refuseLines ? 0 : kLineCount), g_refuseLines ? "(no lines)" : "(line list)");
        }
        return true;
    }
    if (param == 83 && cmd.size() >= 86) {
        recordCommand(c, "invitation-answer", cmd.substr(0, 86));
    } else if (param == 50 && cmd.size() >= 14 + 86 && static_cast<uint8_t>(cmd[15]) == 83) {
        recordCommand(c, "invitation-answer", cmd.substr(14, 86));
    } else if (param == 247 && cmd.size() >= 30 && get32(cmd, 6) == 277) {
        recordCommand(c, "stop-idle-fight", cmd.substr(0, 30));
        // The idle-fight panel's stop (mode 2) ends the fight: kind 2 with
        // 120 s fought, 500 experience and 70 energy.
        if (get32(cmd, 10) == 2) {
            Bytes end = extCommand(277, 30);
            put32(&end, 10, 2);
            put32(&end, 14, 120);
            put32(&end, 18, 500);
            put32(&end, 26, 70);
            queue(c, end, "(idle fight ended)");
        }
        return true;
    } else if (param == 247 && cmd.size() >= 10 && get32(cmd, 6) == 113) {
        recordCommand(c, "trial-end", cmd.substr(0, 10));
        return true;
    }
    return false;
}

void event(Conn* c, WorldEvent e) {
    if (e == WorldEvent::SceneLoaded && g_hudNotices && c->scene == kTownScene) sendNotices(c);
}

int option(int argc, char** argv, int i) {
    (void)argc;
    const std::string a = argv[i];
    if (a == "--refuse-lines") {
        g_refuseLines = true;
        return 1;
    }
    if (a == "--hud-notices") {
        g_hudNotices = true;
        return 1;
    }
    return 0;
}

const RegisterTopic kTownHud(Topic{
    "town hud", &handle, &option,
    "[--refuse-lines] [--hud-notices]   the line list (1/249) comes empty; a team invitation, a friend\n"
    "  request and a ladder defeat are sent once the town is loaded",
    &event});

}  // namespace
}  // namespace dev
