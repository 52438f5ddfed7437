// devserver side of teams and hiring: with --team-invite-hard a team
// invitation (1/82) to union-activity map 3301 at the hard difficulty, which
// needs role level 40, is sent once the town is loaded; with --hire-list the
// hireable list (1/104: five offline players as a deflated stream of two
// values, fight power and role JSON) follows it. Invitation refusals (1/83
// with answer 0, sent on their own or relayed inside 1/50) are logged and
// recorded as "invitation-refusal".
// Teams (inner commands of 1/50, unwrapped by the role topic): with --team N
// the role is put in a team of N members for stage 1001, led by another
// member (1/86: team id at 6, target scene and level at 10 and 14, count at
// 18, name at 22, 57-byte members from 54), once the town is loaded. Create
// (1/80) is answered with its result (1/80, 1 at 14) and a team the role
// leads; join (1/81) with a team the role is in, or a refusal (1/83, -1 at 6)
// under --refuse-team-join; kick (1/84) with the list without that member;
// leave (1/85) with 1/85. A team line (1/247 sub-id 91) is echoed as the
// role's. Each is recorded.
// With --team-line the "team opened" line (1/137: team 77 for dungeon 2001,
// led by Cira) is sent once the town is loaded.

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>
#include <fstream>
#include <sstream>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

bool g_inviteHard = false;
bool g_hireList = false;
int g_teamSize = 0;
bool g_refuseJoin = false;
constexpr uint32_t kTeamStage = 1001;
constexpr size_t kMemberFirst = 54;
constexpr size_t kMemberRecord = 57;

struct TeamMember {
    std::string name;
    uint32_t id;
    uint32_t occ;
    uint32_t level;
    bool leader;
};
struct Team {
    uint32_t id = 0;
    uint32_t scene = 0;
    uint32_t level = 0;
    std::vector<TeamMember> members;
};
// The team of each game connection (by its id).
std::map<int, Team> g_teams;

Bytes memberList(const Team& t) {
    Bytes b = command(1, 86, kMemberFirst + kMemberRecord * t.members.size());
    put32(&b, 6, t.id);
    put32(&b, 10, t.scene);
    put32(&b, 14, t.level);
    put32(&b, 18, static_cast<uint32_t>(t.members.size()));
    putText(&b, 22, 32, "Wolves");
    for (size_t i = 0; i < t.members.size(); ++i) {
        const size_t at = kMemberFirst + kMemberRecord * i;
        putText(&b, at, 32, t.members[i].name);
        put32(&b, at + 32, t.members[i].occ);
        put32(&b, at + 44, t.members[i].id);
        put32(&b, at + 48, t.members[i].leader ? 1u : 0u);
        put32(&b, at + 52, t.members[i].level);
    }
    return b;
}

void sendTeam(Conn* c, const Team& t) {
    g_teams[c->id] = t;
    queue(c, memberList(t), "(team member list)");
    logLine("devserver: team %u of %zu members for scene %u level %u", t.id, t.members.size(), t.scene, t.level);
}

// The role itself as a member: its name and level as the role document holds them.
TeamMember ownMember(const Conn* c, bool leader) {
    return {roleNameOf(c->roleId), c->roleId, 1, static_cast<uint32_t>(roleBase("level")), leader};
}

// N members, the role among them, led by another member (the leader in the middle of the list).
Team sampleTeam(const Conn* c, int n) {
    // Occupation 1 for all: the sample art signs only that occupation on the team panel.
    static const TeamMember kOthers[] = {{"Cira", 7003, 1, 14, false}, {"Bram", 7002, 1, 13, true}};
    Team t;
    t.id = 31;
    t.scene = kTeamStage;
    t.members.push_back(ownMember(c, n < 2));
    if (n >= 2) t.members.insert(t.members.begin(), kOthers[1]);
    if (n >= 3) t.members.insert(t.members.begin(), kOthers[0]);
    return t;
}

void answerTeamCommand(Conn* c, uint8_t param, const Bytes& cmd) {
    Team& t = g_teams[c->id];
    if (param == 80) {
        recordCommand(c, "team-create", cmd.substr(0, 50));
        Bytes result = command(1, 80, 18);
        put32(&result, 14, 1);
        queue(c, result, "(team created)");
        Team created;
        created.id = 41;
        created.scene = get32(cmd, 6);
        created.level = get32(cmd, 10);
        created.members.push_back(ownMember(c, true));
        sendTeam(c, created);
    } else if (param == 81) {
        recordCommand(c, "team-join", cmd.substr(0, 18));
        if (g_refuseJoin) {
            Bytes refusal = command(1, 83, 22);
            put32(&refusal, 6, static_cast<uint32_t>(-1));
            queue(c, refusal, "(join refused)");
            return;
        }
        Team joined = sampleTeam(c, 2);
        joined.id = get32(cmd, 6);
        sendTeam(c, joined);
    } else if (param == 84) {
        recordCommand(c, "team-kick", cmd.substr(0, 42));
        const uint32_t id = get32(cmd, 6);
        for (size_t i = 0; i < t.members.size(); ++i) {
            if (t.members[i].id == id && id != c->roleId) {
                t.members.erase(t.members.begin() + static_cast<long>(i));
                break;
            }
        }
        sendTeam(c, t);
    } else if (param == 85) {
        recordCommand(c, "team-leave", cmd.substr(0, 10));
        g_teams.erase(c->id);
        queue(c, command(1, 85, 10), "(team left)");
    }
}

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
    if ((param == 80 && cmd.size() >= 50) || (param == 81 && cmd.size() >= 18) || (param == 84 && cmd.size() >= 42) ||
        (param == 85 && cmd.size() >= 10)) {
        answerTeamCommand(c, param, cmd);
        return true;
    }
    if (param == 247 && cmd.size() >= 18 && get32(cmd, 6) == 91) {
        recordCommand(c, "team-line", cmd.substr(0, 18));
        logLine("devserver: team line %u", get32(cmd, 10));
        Bytes echo = extCommand(91, 18);
        put32(&echo, 10, get32(cmd, 10));
        put32(&echo, 14, c->roleId);
        queue(c, echo, "(team line)");
        return true;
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
    if (g_teamSize > 0 && !g_teams.count(c->id)) sendTeam(c, sampleTeam(c, g_teamSize));
    if (g_inviteHard) sendHardInvitation(c);
    if (g_hireList) sendHireList(c);
    if (g_teamLine) sendTeamLine(c);
}

int option(int argc, char** argv, int i) {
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
    if (a == "--refuse-team-join") {
        g_refuseJoin = true;
        return 1;
    }
    if (a == "--team") {
        if (i + 1 >= argc) return -1;
        g_teamSize = std::atoi(argv[i + 1]);
        return g_teamSize >= 1 && g_teamSize <= 3 ? 2 : -1;
    }
    return 0;
}

const RegisterTopic kTeams(Topic{
    "teams and hire", &handle, &option,
    "[--team-invite-hard]   a team invitation to union map 3301 at the hard difficulty (role level 40) once the\n"
    "  town is loaded; refusals (1/83) are logged\n"
    "  [--hire-list]   the hireable list (1/104, five offline players) once the town is loaded\n"
    "  [--team N]   the role in a team of N (1-3) members for stage 1001, led by another, once the town is loaded\n"
    "  [--refuse-team-join]   a team join (1/81) is refused (1/83)\n"
    "  [--team-line]   the \"team opened\" chat line (1/137, team 77 for dungeon 2001) once the town is loaded",
    &event});

}  // namespace
}  // namespace dev
