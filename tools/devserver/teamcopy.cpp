// devserver side of the team copy: the request for its room's scene 1301
// (1/63, at any of its levels: alone after the team page's question, or with
// the team) is admitted, or refused short of its stamina (stamina.cpp, which
// charges it once admitted); the room's fight itself is the client's stage (its
// key monster down: won; the role down and the defeat page left: lost; the
// name bar's escape: devserver's escape answer). With
// --team-copy-fall the role falls (1/52, HP 0) once the room is loaded.

#include <string>

#include "DevServer.h"

namespace dev {
namespace {

constexpr uint32_t kTeamCopyScene = 1301;
bool g_fall = false;
bool g_fallPending = false;

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 63 || cmd.size() < 67 || get32(cmd, 10) != kTeamCopyScene) return false;
    const uint32_t level = get32(cmd, 14);
    if (get32(cmd, 26) != 0) c->roleId = get32(cmd, 26);
    recordCommand(c, "team-copy-enter", cmd.substr(0, 67));
    if (staminaRefused(c, kTeamCopyScene, level)) return true;
    logLine("devserver: team copy %u level %u admitted", kTeamCopyScene, level);
    c->scene = kTeamCopyScene;
    c->instance = c->nextInstance++;
    c->admissionAnswer = {admission(kTeamCopyScene, level, c->instance)};
    queue(c, c->admissionAnswer[0], "(team copy admitted)");
    worldEvent(c, WorldEvent::SceneAdmitted);
    return true;
}

void event(Conn* c, WorldEvent e) {
    if (e == WorldEvent::LoggedIn) g_fallPending = g_fall;
    if (e != WorldEvent::SceneLoaded || c->scene != kTeamCopyScene || !g_fallPending) return;
    g_fallPending = false;
    roleFalls(c);
}

int option(int, char** argv, int i) {
    if (std::string(argv[i]) != "--team-copy-fall") return 0;
    g_fall = true;
    g_fallPending = true;
    return 1;
}

const RegisterTopic kTeamCopy(Topic{
    "team copy", &handle, &option,
    "[--team-copy-fall]   the role falls (1/52, HP 0) once, when the team copy's scene 1301 is loaded", &event});

}  // namespace
}  // namespace dev
