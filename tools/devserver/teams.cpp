// devserver side of teams and hiring: with --team-invite-hard a team
// invitation (1/82) to union-activity map 3301 at the hard difficulty, which
// needs role level 40, is sent once the town is loaded; with --hire-list the
// hireable list (1/104: five offline players as a deflated stream of two
// values, fight power and role JSON) follows it. Invitation refusals (1/83
// with answer 0, sent on their own or relayed inside 1/50) are logged and
// recorded as "invitation-refusal". Join-team requests (1/81) are recorded
// ("join-team"). With --team-line the "team opened" line (1/137: team 77 for
// dungeon 2001, led by Cira) is sent once the town is loaded.

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

bool g_inviteHard = false;
bool g_hireList = false;
bool g_teamLine = false;
constexpr uint32_t kTownScene = 1000;
constexpr uint32_t kUnionMap = 3301;
constexpr size_t kRefusalSize = 86;

void sendHardInvitation(Conn* c) {
    Bytes invite = command(1, 82, 60);
    put32(&invite, 6, 7003);        // inviter id
    put32(&invite, 10, kUnionMap);  // target map
    put32(&invite, 14, 1);          // difficulty: hard
    put32(&invite, 18, 4242);       // team key
    put32(&invite, 22, 1);          // value for the notice
    putText(&invite, 26, 32, "Cira");
    queue(c, invite, "(hard team invitation)");
}

void putStream32(std::string* s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s->push_back(static_cast<char>(v >> (8 * i)));
}

void sendHireList(Conn* c) {
    std::ifstream in(g_st.dataDir + "/offlinerole.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string base = text.str();
    std::string stream;
    for (uint32_t i = 0; i < 5; ++i) {
        // Each copy under its own role id.
        std::string role = base;
        const std::string key = "\"roleid\": 7002";
        const size_t at = role.find(key);
        if (at != std::string::npos) role.replace(at, key.size(), "\"roleid\": " + std::to_string(7610 + i));
        putStream32(&stream, 100 + i);            // first value
        putStream32(&stream, 200 + i);            // second value
        putStream32(&stream, 3000 + 100 * i);     // fight power
        putStream32(&stream, static_cast<uint32_t>(role.size()));
        stream += role;
    }
    const std::string z = deflateText(stream);
    Bytes list = command(1, 104, 14 + z.size());
    put32(&list, 6, 5);
    put32(&list, 10, static_cast<uint32_t>(z.size()));
    std::memcpy(&list[14], z.data(), z.size());
    queue(c, list, "(hireable list)");
}

void logRefusal(Conn* c, const Bytes& refusal) {
    if (get32(refusal, 6) != 0) return;
    logLine("devserver: invitation refused: inviter %u team key %u text %u (%zu bytes)", get32(refusal, 10),
            get32(refusal, 14), get32(refusal, 18), refusal.size());
    recordCommand(c, "invitation-refusal", refusal);
}

void sendTeamLine(Conn* c) {
    Bytes line = command(1, 137, 18);
    put32(&line, 6, 77);    // team id
    put32(&line, 10, 2001);  // scene
    put32(&line, 14, 0);     // difficulty
    queue(c, line + "Cira" + std::string(1, '\0'), "(team line)");
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 81) {
        if (cmd.size() >= 18) recordCommand(c, "join-team", cmd.substr(0, 18));
        return true;
    }
    if (param == 50 && cmd.size() >= 14 + 18 && static_cast<uint8_t>(cmd[15]) == 81) {
        recordCommand(c, "join-team", cmd.substr(14, 18));
    }
    if (param == 83 && cmd.size() >= kRefusalSize) {
        logRefusal(c, cmd.substr(0, kRefusalSize));
    } else if (param == 50 && cmd.size() >= 14 + kRefusalSize && static_cast<uint8_t>(cmd[15]) == 83) {
        logRefusal(c, cmd.substr(14, kRefusalSize));
    }
    // Only recorded: the town HUD topic answers these commands.
    return false;
}

void event(Conn* c, WorldEvent e) {
    if (e != WorldEvent::SceneLoaded || c->scene != kTownScene) return;
    if (g_inviteHard) sendHardInvitation(c);
    if (g_hireList) sendHireList(c);
    if (g_teamLine) sendTeamLine(c);
}

int option(int argc, char** argv, int i) {
    (void)argc;
    const std::string a = argv[i];
    if (a == "--team-invite-hard") {
        g_inviteHard = true;
        return 1;
    }
    if (a == "--team-line") {
        g_teamLine = true;
        return 1;
    }
    if (a == "--hire-list") {
        g_hireList = true;
        return 1;
    }
    return 0;
}

const RegisterTopic kTeams(Topic{
    "teams and hire", &handle, &option,
    "[--team-invite-hard]   a team invitation to union map 3301 at the hard difficulty (role level 40) once the\n"
    "  town is loaded; refusals (1/83) are logged\n"
    "  [--hire-list]   the hireable list (1/104, five offline players) once the town is loaded\n"
    "  [--team-line]   the \"team opened\" chat line (1/137, team 77 for dungeon 2001) once the town is loaded",
    &event});

}  // namespace
}  // namespace dev
