// devserver side of the ladder and the duel: with --duel-invite a duel
// invitation (1,247)/50 from "Bram" (7002) once the town is loaded; with
// --ladder the ladder's five opponents as zlib role JSON (292), a rank list
// (294), a fight record (295) and the ranks (297); the fight's report (293)
// is answered with its result, won or lost as reported. The duel answer (51,
// 22 bytes) and cancel (80, 10 bytes) are recorded byte for byte; a player's
// challenge (50) and its withdrawal (80) go on to the challenged player's
// connection, under the challenger's logged-in name and id. The invited
// player's answer is told to the inviter: a yes (51, result 0) starts the duel
// in scene 1112 (the invited player is sent there; once it has loaded the
// inviter stands in it, the hero fight begins and the countdown notify
// "BeginDaoShu" follows), a refusal (80) or a busy answer (51, result 2) goes
// to an inviter on line as 51 with result 1 (refused) or 2 (busy).

#include <algorithm>
#include <ctime>
#include <map>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

bool g_duelInvite = false;
bool g_ladder = false;
bool g_ladderLose = false;
int g_opponentHp = 0;
int g_opponentAttack = 0;
constexpr uint32_t kTownScene = 1000;
constexpr uint32_t kDuelScene = 1112;
constexpr uint32_t kInviterId = 7002;
constexpr size_t kLadderRecord = 74;

// One ladder player record: level, name, rank, role id, grade, points, power.
void putLadderRecord(Bytes* b, size_t at, uint32_t level, const std::string& name, uint32_t rank, uint32_t roleId,
                     uint32_t grade, uint32_t points, uint32_t power) {
    put32(b, at, level);
    put32(b, at + 4, rank * 10);
    putText(b, at + 8, 32, name);
    put32(b, at + 40, rank);
    put32(b, at + 44, roleId);
    put32(b, at + 48, grade);
    put32(b, at + 52, points);
    put32(b, at + 56, power);
}

const char* const kNames[5] = {"Bram", "Cira", "Dorn", "Eli", "Fay"};

// A role JSON of one opponent, as a JSON string (quotes escaped).
std::string opponentJson(int i) {
    const std::string id = std::to_string(7002 + i);
    return "\"{\\\"rolebase\\\":{\\\"rname\\\":\\\"" + std::string(kNames[i]) + "\\\",\\\"roleid\\\":" + id +
           ",\\\"accid\\\":" + id + ",\\\"occ\\\":" + std::to_string(1 + i % 2) + ",\\\"level\\\":" + std::to_string(20 + i) +
           "},\\\"svars\\\":{\\\"vars\\\":[{\\\"varsname\\\":\\\"PLAYER_ATTACK\\\",\\\"varvalue\\\":" +
           std::to_string(g_opponentAttack > 0 ? g_opponentAttack : 100 + 10 * i) + "},{\\\"varsname\\\":\\\"PLAYER_HP\\\",\\\"varvalue\\\":" +
           std::to_string(g_opponentHp > 0 ? g_opponentHp : 1000 + 100 * i) + "}]}}\"";
}

Bytes fighters() {
    Bytes b = extCommand(292, 388);
    put32(&b, 10, 0xFFFFFFFFu);  // no robot
    std::string array = "[";
    for (int i = 0; i < 5; ++i) {
        putLadderRecord(&b, 14 + kLadderRecord * i, 20 + i, kNames[i], 5 - i, 7002 + i, 3, 40, 5000 + 100 * i);
        array += (i ? "," : "") + opponentJson(i);
    }
    array += "]";
    const std::string zip = deflateText(array);
    put32(&b, 384, static_cast<uint32_t>(zip.size()));
    return b + zip;
}

Bytes rankList() {
    Bytes b = extCommand(294, 14 + kLadderRecord * 5);
    put32(&b, 10, 5);
    for (int i = 0; i < 5; ++i) {
        putLadderRecord(&b, 14 + kLadderRecord * i, 20 + i, kNames[i], i + 1, 7002 + i, 21 - 4 * i, 40, 9000 - i);
    }
    return b;
}

Bytes fightRecord(const std::string& self) {
    Bytes b = extCommand(295, 18 + 85 * 2);
    put32(&b, 14, 2);
    const uint32_t now = static_cast<uint32_t>(time(nullptr));
    // The role attacked Bram and won; Cira attacked the role and won.
    put32(&b, 18, 1);
    put32(&b, 22, 30);
    put32(&b, 26, 12);
    put32(&b, 30, 5);
    putText(&b, 34, 32, self);
    putText(&b, 66, 32, "Bram");
    put32(&b, 18 + 81, now);
    put32(&b, 103, 1);
    put32(&b, 107, 20);
    put32(&b, 111, 5);
    put32(&b, 115, 6);
    putText(&b, 119, 32, "Cira");
    putText(&b, 151, 32, self);
    put32(&b, 103 + 81, now);
    return b;
}

Bytes ranks();

// Seven fight records, one a minute from 10:00 local time; the client keeps the newest five.
Bytes sevenRecords(const std::string& self) {
    constexpr size_t kRecord = 85;
    Bytes b = extCommand(295, 18 + kRecord * 7);
    put32(&b, 14, 7);
    for (uint32_t i = 0; i < 7; ++i) {
        const size_t at = 18 + kRecord * i;
        put32(&b, at, i % 2);
        put32(&b, at + 8, 10 + i);
        put32(&b, at + 12, 10 + i + (i % 3));
        putText(&b, at + 16, 32, i % 2 ? self : kNames[i % 5]);
        putText(&b, at + 48, 32, i % 2 ? kNames[i % 5] : self);
        std::tm t {};
        t.tm_year = 126;
        t.tm_mon = 11;
        t.tm_mday = 16;
        t.tm_hour = 10;
        t.tm_min = static_cast<int>(i);
        t.tm_isdst = -1;
        put32(&b, at + 81, static_cast<uint32_t>(mktime(&t)));
    }
    return b;
}

// The fight's result (293): won at 18, ranks at 26, 30 and 34, the reward text
// at 143; the fight the client reported lost (result 0 at 18) is lost.
Bytes fightResult(bool reportedWon) {
    const bool lose = g_ladderLose || !reportedWon;
    const std::string reward = lose ? "potion_hp:1" : "potion_hp:2@sword_01:1";
    Bytes b = extCommand(293, 143);
    put32(&b, 18, lose ? 0 : 1);
    put32(&b, 26, 30);
    put32(&b, 30, lose ? 30 : 5);
    put32(&b, 34, lose ? 12 : 2);
    return b + reward + std::string(1, '\0');
}

// Fights bought and the cool-down, by connection.
struct LadderVars {
    int bought = 0;
};
std::map<Conn*, LadderVars> g_ladderVars;

bool answerLadderScript(Conn* c, const Bytes& cmd) {
    if (cmd.size() < 142) return false;
    const std::string func = getText(cmd, 10, 128);
    if (func == "s_payladdercount") {
        LadderVars& v = g_ladderVars[c];
        ++v.bought;
        queue(c, roleVar("FM_PAY_COUNT", v.bought), "(ladder fights bought)");
        queue(c, roleVar("FM_LADDER_PAY_COUNT", v.bought), "(ladder fights bought)");
        logLine("devserver: s_payladdercount %d", v.bought);
        return true;
    }
    if (func == "s_payladderCD" || func == "s_cleanCD") {
        // The cool-down ends: the last fight moves an hour back.
        const int last = static_cast<int>(time(nullptr)) - 3600;
        queue(c, roleVar("FM_LAST_LADDER_TIME", last), "(ladder cool-down cleared)");
        logLine("devserver: %s", func.c_str());
        return true;
    }
    return false;
}

// Ladder requests (1/247): 290 fighters, 293 result, 294 rank list, 295
// records, 296 daily reward, 297 ranks; each is recorded at its length.
bool answerLadder(Conn* c, uint32_t sub, const Bytes& cmd) {
    struct Req {
        uint32_t sub;
        const char* name;
        size_t len;
    };
    static const Req kReqs[] = {{290, "ladder-fighters", 10}, {293, "ladder-result", 143},
                                {294, "ladder-ranklist", 10}, {295, "ladder-record", 18},
                                {296, "ladder-reward", 10},   {297, "ladder-rank", 158}};
    for (const Req& r : kReqs) {
        if (r.sub != sub) continue;
        recordCommand(c, r.name, cmd.substr(0, std::min(r.len, cmd.size())));
        logLine("devserver: ladder %u", sub);
        switch (sub) {
        case 290: queue(c, fighters(), "(ladder opponents)"); break;
        case 293: queue(c, fightResult(cmd.size() >= 22 && get32(cmd, 18) != 0), "(ladder result)"); break;
        case 294: queue(c, rankList(), "(ladder rank list)"); break;
        case 295: queue(c, sevenRecords("Aster"), "(ladder record)"); break;
        case 296: queue(c, extCommand(296, 10), "(ladder daily reward)"); break;
        default: queue(c, ranks(), "(ladder ranks)"); break;
        }
        return true;
    }
    return false;
}

Bytes ranks() {
    Bytes b = extCommand(297, 158);
    put32(&b, 50, 5);
    put32(&b, 124, 1);
    return b;
}

Bytes invitation() {
    Bytes b = extCommand(50, 46);
    putText(&b, 10, 32, "Bram");
    put32(&b, 42, kInviterId);
    return b;
}

// The game connection of the logged-in role; null when it is not on line.
Conn* roleConn(uint32_t roleId) {
    for (auto& other : *g_conns) {
        if (other->kind == Kind::Game && other->roleId != 0 && other->roleId == roleId) return other.get();
    }
    return nullptr;
}

// The inviter of each invited connection, until it answers.
std::map<int, uint32_t> g_invitedBy;

// Challenged role by challenger connection, for the withdrawal.
std::map<int, uint32_t> g_challenged;

// A player's 1-v-1 challenge (54 bytes: name at 10, own id at 42, target at
// 46) goes to the target's connection under the sender's logged-in name and
// id, whatever the sender wrote there.
void relayChallenge(Conn* c, const Bytes& cmd) {
    recordCommand(c, "duel-challenge", cmd.substr(0, 54));
    const uint32_t target = get32(cmd, 46);
    Conn* to = roleConn(target);
    if (!to || to == c) {
        logLine("devserver: duel challenge to %u not relayed (not on line)", target);
        return;
    }
    Bytes relayed = cmd.substr(0, 54);
    std::fill(relayed.begin() + 10, relayed.begin() + 42, '\0');
    putText(&relayed, 10, 32, roleNameOf(c->roleId));
    put32(&relayed, 42, c->roleId);
    g_challenged[c->id] = target;
    g_invitedBy[to->id] = c->roleId;
    queue(to, relayed, "(duel challenge)");
    flush(to);
    logLine("devserver: duel challenge of %u relayed to %u", c->roleId, target);
}

void relayWithdrawal(Conn* c, const Bytes& cmd) {
    recordCommand(c, "duel-cancel", cmd.substr(0, 10));
    const auto it = g_challenged.find(c->id);
    if (it == g_challenged.end()) return;
    Conn* to = roleConn(it->second);
    g_challenged.erase(it);
    if (!to || to == c) return;
    queue(to, cmd.substr(0, 10), "(duel withdrawn)");
    flush(to);
    logLine("devserver: duel withdrawal relayed to %u", to->roleId);
}

// Connections sent to the duel scene, with their opponent.
std::map<int, uint32_t> g_duelOpponent;

// Tells an inviter on line the invited player's answer (51: result 1 refused, 2 busy).
void tellInviter(Conn* c, uint32_t inviter, uint32_t result) {
    Conn* to = roleConn(inviter);
    logLine("devserver: duel answer %u of %u told to %u%s", result, c->roleId, inviter, to ? "" : " (not on line)");
    if (!to || to == c) return;
    Bytes b = extCommand(51, 22);
    put32(&b, 10, result);
    put32(&b, 14, inviter);
    put32(&b, 18, c->roleId);
    queue(to, b, "(duel answer)");
    flush(to);
}

// The invited player goes to the duel scene against the inviter.
void startDuel(Conn* c, uint32_t inviter) {
    c->scene = kDuelScene;
    c->instance = c->nextInstance++;
    g_duelOpponent[c->id] = inviter;
    queue(c, admission(kDuelScene, 0, c->instance), "(duel scene)");
    logLine("devserver: duel of %u against %u starts in %u", c->roleId, inviter, kDuelScene);
}

// The opponent's role text, escaped nowhere: the ladder opponent's or, for
// another player, a soldier of level 20.
std::string duelRole(uint32_t id) {
    const std::string name = id == kInviterId ? "Bram" : roleNameOf(id);
    return "{\"rolebase\":{\"rname\":\"" + name + "\",\"roleid\":" + std::to_string(id) + ",\"accid\":" +
           std::to_string(id) + ",\"occ\":1,\"level\":20},\"svars\":{\"vars\":[{\"varsname\":\"PLAYER_ATTACK\",\"varvalue\":100},"
           "{\"varsname\":\"PLAYER_HP\",\"varvalue\":1000}]}}";
}

// In the loaded duel scene: the opponent stands at 14 (1/21 with its role
// JSON), the hero fight begins with the player at 6 (1/120) and the scene's
// countdown notify follows.
void duelSceneLoaded(Conn* c) {
    const auto it = g_duelOpponent.find(c->id);
    if (it == g_duelOpponent.end() || c->scene != kDuelScene) return;
    const uint32_t opponent = it->second;
    g_duelOpponent.erase(it);
    const std::string role = duelRole(opponent);
    Bytes add = command(1, 21, 90);
    put32(&add, 6, kDuelScene);
    put32(&add, 14, 1);
    put32(&add, 18, opponent);
    putText(&add, 22, 32, opponent == kInviterId ? "Bram" : roleNameOf(opponent));
    putF(&add, 54, 14.0f);
    putF(&add, 58, -2.0f);
    put32(&add, 86, static_cast<uint32_t>(role.size()));
    queue(c, add + role, "(duel opponent)");
    Bytes init = command(1, 120, 26);
    put32(&init, 6, opponent);
    putF(&init, 10, 6.0f);
    putF(&init, 14, -2.0f);
    putF(&init, 18, 14.0f);
    putF(&init, 22, -2.0f);
    queue(c, init, "(hero fight)");
    const std::string func = "BeginDaoShu";
    Bytes notify = command(1, 3, 143);
    put32(&notify, 6, 0);
    putText(&notify, 10, 128, func);
    put32(&notify, 138, 1);
    queue(c, notify, "(duel countdown)");
    logLine("devserver: duel opponent %u placed", opponent);
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 3) return answerLadderScript(c, cmd);
    if (param != 247 || cmd.size() < 10) return false;
    const uint32_t sub = get32(cmd, 6);
    if (sub == 50 && cmd.size() >= 54) {
        relayChallenge(c, cmd);
        return true;
    }
    if (answerLadder(c, sub, cmd)) return true;
    if (sub == 51 && cmd.size() >= 22) {
        recordCommand(c, "duel-answer", cmd.substr(0, 22));
        const auto it = g_invitedBy.find(c->id);
        if (it == g_invitedBy.end()) return true;
        const uint32_t inviter = it->second;
        g_invitedBy.erase(it);
        if (get32(cmd, 10) == 0) {
            startDuel(c, inviter);
            Conn* to = roleConn(inviter);
            if (to && to != c) startDuel(to, c->roleId);
        } else {
            tellInviter(c, inviter, 2);
        }
        return true;
    }
    if (sub == 80) {
        const auto it = g_invitedBy.find(c->id);
        if (it != g_invitedBy.end()) {
            // The invited player's refusal.
            recordCommand(c, "duel-refusal", cmd.substr(0, 10));
            const uint32_t inviter = it->second;
            g_invitedBy.erase(it);
            tellInviter(c, inviter, 1);
            return true;
        }
        relayWithdrawal(c, cmd);
        return true;
    }
    return false;
}

void event(Conn* c, WorldEvent e) {
    if (e == WorldEvent::SceneLoaded && c->scene == kDuelScene) duelSceneLoaded(c);
    if (e != WorldEvent::SceneLoaded || c->scene != kTownScene) return;
    if (g_duelInvite) {
        g_invitedBy[c->id] = kInviterId;
        queue(c, invitation(), "(duel invitation)");
        logLine("devserver: duel invitation sent");
    }
    if (g_ladder) {
        queue(c, fighters(), "(ladder opponents)");
        queue(c, rankList(), "(ladder rank list)");
        queue(c, fightRecord("Aster"), "(ladder record)");
        queue(c, ranks(), "(ladder ranks)");
        logLine("devserver: ladder sent");
    }
}

int option(int argc, char** argv, int i) {
    (void)argc;
    const std::string a = argv[i];
    if (a == "--duel-invite") {
        g_duelInvite = true;
        return 1;
    }
    if (a == "--ladder") {
        g_ladder = true;
        return 1;
    }
    if (a == "--ladder-opponent-hp") {
        if (i + 1 >= argc) return -1;
        g_opponentHp = std::atoi(argv[i + 1]);
        return g_opponentHp > 0 ? 2 : -1;
    }
    if (a == "--ladder-opponent-attack") {
        if (i + 1 >= argc) return -1;
        g_opponentAttack = std::atoi(argv[i + 1]);
        return g_opponentAttack > 0 ? 2 : -1;
    }
    if (a == "--ladder-lose") {
        g_ladderLose = true;
        return 1;
    }
    return 0;
}

const RegisterTopic kLadder(Topic{
    "ladder", &handle, &option,
    "[--duel-invite] [--ladder]   once the town is loaded: a duel invitation from Bram; the ladder's\n"
    "  opponents, rank list, fight record and ranks\n"
    "  [--ladder-lose]   the ladder fight's result (293) is a loss at rank 12 against 30\n"
    "  [--ladder-opponent-hp N] [--ladder-opponent-attack N]   the ladder's opponents have PLAYER_HP N (a\n"
    "  duel the role can win), PLAYER_ATTACK N (one it loses)",
    &event});

}  // namespace
}  // namespace dev
