// devserver side of the ladder and the duel: with --duel-invite a duel
// invitation (1,247)/50 from "Bram" (7002) once the town is loaded; with
// --ladder the ladder's five opponents as zlib role JSON (292), a rank list
// (294), the role's fight record (295) and the ranks (297). devserver keeps one ladder
// for the world (the five sample players, then each role as it first asks);
// the opponents and the rank list come by rank, with the ranks it holds. The
// fight's report (293) is answered with its result, won or lost as reported:
// a won fight against a player above swaps the two, every fight counts as
// taken today and starts the cool-down, and the reward it names is given;
// each role keeps its fights (the last ten) for its fight record.
// Fights bought and the cool-down cleared are charged in gold; the daily
// reward's claim (296) gives its goods once. The duel answer (51,
// 22 bytes) and cancel (80, 10 bytes) are recorded byte for byte; a player's
// challenge (50) and its withdrawal (80) go on to the challenged player's
// connection, under the challenger's logged-in name and id. The invited
// player's answer is told to the inviter: a yes (51, result 0) starts the duel
// in scene 1112 (the invited player is sent there; once it has loaded the
// inviter stands in it, the hero fight begins and the countdown notify
// "BeginDaoShu" follows), a refusal (80) or a busy answer (51, result 2) goes
// to an inviter on line as 51 with result 1 (refused) or 2 (busy). An inviter
// with no client (Bram) is played by devserver in the duel (see Duel).
// With --overlord-fight the five-against-one entry (1/206) sends the player to
// the overlord scene 2004, where Bram is the overlord (1/136 phase 2) and
// fights as in the duel; at a fall or the time limit the activity ends (1/136
// phase 3, result 1 won, 2 lost) and the tally goes to the player's script
// ("OnBaWangTally", a JSON array of both fighters' kills, fight points and
// scores); 10 s of game time later a player still in the scene is moved back
// to the town.

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DevServer.h"

namespace dev {
namespace {

bool g_duelInvite = false;
bool g_overlordFight = false;
bool g_ladder = false;
bool g_ladderLose = false;
int g_opponentHp = 0;
int g_opponentAttack = 0;
// The duel opponent's PLAYER_HP and the HP loss of each of its strikes, and
// the duel's time limit (game ms).
int g_duelHp = 1000;
int g_duelAttack = 100;
int g_duelTimeLimit = 90000;
constexpr uint32_t kDuelReady = 3000;      // the ready-go countdown
// The overlord round's tally shows this long before the server moves its
// player back to the town (the tally counts down from 8 s and closes).
constexpr uint32_t kTallyHold = 10000;
constexpr uint32_t kDuelStrikeEvery = 1500;
constexpr uint32_t kDuelSkill = 100;
constexpr float kDuelReach = 2.5f;
constexpr float kDuelSpeed = 4.8f;
// Where the duel scene's fighters stand as the hero fight begins: the player,
// whom the fight HUD turns to face left there (only x 10 faces right), on
// Bram's right. The overlord scene places nobody: Bram stands at 14.
constexpr float kDuelSelfX = 14.0f;
constexpr float kDuelFoeX = 6.0f;
constexpr float kOverlordX = 14.0f;
constexpr uint32_t kTownScene = 1000;
constexpr uint32_t kDuelScene = 1112;
constexpr uint32_t kOverlordScene = 2004;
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

// The level and fight power of ladder player i: his one record of the world.
uint32_t ladderLevel(int i) { return samplePlayer(kNames[i])->level; }
uint32_t ladderPower(int i) { return samplePlayer(kNames[i])->power; }

// A role JSON of one opponent, as a JSON string (quotes escaped).
std::string opponentJson(int i) {
    const std::string id = std::to_string(7002 + i);
    return "\"{\\\"rolebase\\\":{\\\"rname\\\":\\\"" + std::string(kNames[i]) + "\\\",\\\"roleid\\\":" + id +
           ",\\\"accid\\\":" + id + ",\\\"occ\\\":" + std::to_string(1 + i % 2) + ",\\\"level\\\":" + std::to_string(ladderLevel(i)) +
           "},\\\"svars\\\":{\\\"vars\\\":[{\\\"varsname\\\":\\\"PLAYER_ATTACK\\\",\\\"varvalue\\\":" +
           std::to_string(g_opponentAttack > 0 ? g_opponentAttack : 100 + 10 * i) + "},{\\\"varsname\\\":\\\"PLAYER_HP\\\",\\\"varvalue\\\":" +
           std::to_string(g_opponentHp > 0 ? g_opponentHp : 1000 + 100 * i) + "}]}}\"";
}

// The world's ladder, as the server keeps it: role ids in rank order (rank 1
// first), the five sample players, then each role in the order it first asks.
// The fighters a role is offered are the five sample players, whose copies
// devserver plays.
std::vector<uint32_t> g_ladderOrder;

uint32_t rankOf(uint32_t roleId) {
    if (g_ladderOrder.empty()) {
        for (int i = 0; i < 5; ++i) g_ladderOrder.push_back(7002 + i);
    }
    auto it = std::find(g_ladderOrder.begin(), g_ladderOrder.end(), roleId);
    if (it == g_ladderOrder.end()) it = g_ladderOrder.insert(g_ladderOrder.end(), roleId);
    return static_cast<uint32_t>(it - g_ladderOrder.begin()) + 1;
}

// The grade (dan) of a rank: 21 at the top, four lower a rank, 1 from rank 6 on.
uint32_t gradeOf(uint32_t rank) { return rank <= 5 ? 21 - 4 * (rank - 1) : 1; }

// A ladder record of the role id at its rank: a sample player's one record,
// or a role's own level and fight power.
void putLadderEntry(Bytes* b, size_t at, uint32_t roleId) {
    const uint32_t rank = rankOf(roleId);
    if (roleId >= 7002 && roleId < 7007) {
        const int i = static_cast<int>(roleId - 7002);
        putLadderRecord(b, at, ladderLevel(i), kNames[i], rank, roleId, gradeOf(rank), 40, ladderPower(i));
        return;
    }
    putLadderRecord(b, at, static_cast<uint32_t>(roleBase("level")), roleNameOf(roleId), rank, roleId,
                    gradeOf(rank), 40, static_cast<uint32_t>(roleVarOf("PLAYER_POWER")));
}

// The opponents (292): the five sample players by rank, the first ranked first.
Bytes fighters(Conn* c) {
    rankOf(c->roleId);
    int order[5] = {0, 1, 2, 3, 4};
    std::sort(order, order + 5, [](int a, int b) { return rankOf(7002 + a) < rankOf(7002 + b); });
    Bytes b = extCommand(292, 388);
    put32(&b, 10, 0xFFFFFFFFu);  // no robot
    std::string array = "[";
    for (int k = 0; k < 5; ++k) {
        putLadderEntry(&b, 14 + kLadderRecord * k, 7002 + order[k]);
        array += (k ? "," : "") + opponentJson(order[k]);
    }
    array += "]";
    const std::string zip = deflateText(array);
    put32(&b, 384, static_cast<uint32_t>(zip.size()));
    return b + zip;
}

// The rank list (294): every player of the ladder by rank.
Bytes rankList(Conn* c) {
    rankOf(c->roleId);
    Bytes b = extCommand(294, 14 + kLadderRecord * g_ladderOrder.size());
    put32(&b, 10, static_cast<uint32_t>(g_ladderOrder.size()));
    const std::vector<uint32_t> ladder = g_ladderOrder;
    for (size_t i = 0; i < ladder.size(); ++i) putLadderEntry(&b, 14 + kLadderRecord * i, ladder[i]);
    return b;
}

Bytes ranks(Conn* c);

// The ladder fights of each role, oldest first, as they happened: who
// attacked whom, won or lost, and the role's rank before and after.
struct LadderFight {
    std::string attacker;
    std::string defender;
    bool attackerWon = false;
    uint32_t rankBefore = 0;
    uint32_t rankAfter = 0;
    uint32_t time = 0;
};
std::map<uint32_t, std::vector<LadderFight>> g_ladderHistory;
constexpr size_t kHistoryKept = 10;

std::string ladderName(uint32_t roleId) {
    if (roleId >= 7002 && roleId < 7007) return kNames[roleId - 7002];
    return roleNameOf(roleId);
}

void keepFight(uint32_t roleId, const LadderFight& f) {
    std::vector<LadderFight>& h = g_ladderHistory[roleId];
    h.push_back(f);
    if (h.size() > kHistoryKept) h.erase(h.begin());
}

// The role's fight record (295): its kept fights, oldest first, 85 bytes each.
Bytes fightRecord(Conn* c) {
    constexpr size_t kRecord = 85;
    const std::vector<LadderFight>& h = g_ladderHistory[c->roleId];
    Bytes b = extCommand(295, 18 + kRecord * h.size());
    put32(&b, 14, static_cast<uint32_t>(h.size()));
    for (size_t i = 0; i < h.size(); ++i) {
        const size_t at = 18 + kRecord * i;
        put32(&b, at, h[i].attackerWon ? 1 : 0);
        put32(&b, at + 8, h[i].rankBefore);
        put32(&b, at + 12, h[i].rankAfter);
        putText(&b, at + 16, 32, h[i].attacker);
        putText(&b, at + 48, 32, h[i].defender);
        put32(&b, at + 81, h[i].time);
    }
    return b;
}

// The fight's result (293) from the ladder, which it changes: won at 18; the
// opponent's rank before (26) and after (30) and the player's rank after
// (34); the reward text at 143, whose goods the role is given. The fight the
// client reported lost (result 0 at 18) is lost; a won fight against a player
// ranked above swaps the two. Every fight counts as taken today
// (FM_LADDER_COUNT) and starts the cool-down (FM_LAST_LADDER_TIME, the server
// time of the fight).
Bytes fightResult(Conn* c, const Bytes& report) {
    const bool reportedWon = report.size() >= 22 && get32(report, 18) != 0;
    const uint32_t opponent = report.size() >= 14 ? get32(report, 10) : 0;
    const bool lose = g_ladderLose || !reportedWon;
    const uint32_t self = rankOf(c->roleId);
    const bool known = std::find(g_ladderOrder.begin(), g_ladderOrder.end(), opponent) != g_ladderOrder.end() && opponent != c->roleId;
    const uint32_t before = known ? rankOf(opponent) : self;
    if (!lose && known && before < self) std::swap(g_ladderOrder[before - 1], g_ladderOrder[self - 1]);
    const uint32_t after = known ? rankOf(opponent) : before;
    if (known) {
        LadderFight f;
        f.attacker = ladderName(c->roleId);
        f.defender = ladderName(opponent);
        f.attackerWon = !lose;
        f.time = worldServerTime();
        f.rankBefore = self;
        f.rankAfter = rankOf(c->roleId);
        keepFight(c->roleId, f);
        // A role attacked keeps the fight with its own ranks.
        if (opponent < 7002 || opponent >= 7007) {
            f.rankBefore = before;
            f.rankAfter = after;
            keepFight(opponent, f);
        }
    }
    sendRoleVar(c, "FM_LADDER_COUNT", roleVarOf("FM_LADDER_COUNT") + 1, "(ladder fights taken)");
    sendRoleVar(c, "FM_LAST_LADDER_TIME", static_cast<long>(worldServerTime()), "(ladder cool-down)");
    const std::vector<std::pair<const char*, int>> reward =
        lose ? std::vector<std::pair<const char*, int>>{{"potion_hp", 1}}
             : std::vector<std::pair<const char*, int>>{{"potion_hp", 2}, {"sword_01", 1}};
    std::string text;
    for (const auto& r : reward) {
        giveGoods(c, r.first, r.second, false);
        text += (text.empty() ? "" : "@") + std::string(r.first) + ":" + std::to_string(r.second);
    }
    Bytes b = extCommand(293, 143);
    put32(&b, 18, lose ? 0 : 1);
    put32(&b, 26, before);
    put32(&b, 30, after);
    put32(&b, 34, rankOf(c->roleId));
    logLine("devserver: ladder fight against %u %s: rank %u, %ld fights taken", opponent, lose ? "lost" : "won",
            rankOf(c->roleId), roleVarOf("FM_LADDER_COUNT"));
    return b + text + std::string(1, '\0');
}

// A whole number of a cell of the VIP table's row of the role's VIP level.
long vipCell(const char* column) {
    const std::map<std::string, std::string> row = dataRow("viplist.csv", std::to_string(roleDataVipLevel()));
    const auto it = row.find(column);
    return it == row.end() ? 0 : std::strtol(it->second.c_str(), nullptr, 10);
}

// Yesterday's ladder rank of every role, and the roles whose daily reward is taken.
constexpr uint32_t kYesterdayRank = 1;
std::set<uint32_t> g_rewardTaken;

constexpr long kCoolDown = 600;   // seconds, as the client's text 185027 has it
constexpr long kClearPrice = 5;   // gold

// A fight bought (s_payladdercount) costs LADDERPRICE + LADDERADDPRICE x the
// fights bought today in gold, up to LADDERPAY a day (the VIP table's row of
// the role's VIP level); clearing the cool-down (s_payladderCD) costs 5 gold.
// What is charged goes out as 1/24, the counts as role variables; a purchase
// the gold does not cover, or one not on offer, is refused and told.
bool answerLadderScript(Conn* c, const Bytes& cmd) {
    if (cmd.size() < 142) return false;
    const std::string func = getText(cmd, 10, 128);
    if (func == "s_payladdercount") {
        const long bought = roleVarOf("FM_PAY_COUNT");
        const long price = vipCell("LADDERPRICE") + vipCell("LADDERADDPRICE") * bought;
        if (bought >= vipCell("LADDERPAY")) {
            logLine("devserver: s_payladdercount refused: %ld bought today", bought);
            queue(c, serverNotice(30952), "(no more ladder fights to buy)");
            return true;
        }
        if (!changeCurrency(c, "gold", -price, "(ladder fight paid)")) {
            logLine("devserver: s_payladdercount refused: %ld gold short", price - roleBase("gold"));
            queue(c, serverNotice(10506), "(ladder fight refused)");
            return true;
        }
        sendRoleVar(c, "FM_PAY_COUNT", bought + 1, "(ladder fights bought)");
        sendRoleVar(c, "FM_LADDER_PAY_COUNT", bought + 1, "(ladder fights bought)");
        logLine("devserver: s_payladdercount %ld for %ld gold", bought + 1, price);
        return true;
    }
    if (func == "s_payladderCD" || func == "s_cleanCD") {
        const long last = roleVarOf("FM_LAST_LADDER_TIME");
        const long now = static_cast<long>(worldServerTime());
        if (last == 0 || now - last >= kCoolDown) {
            logLine("devserver: %s: no cool-down to clear", func.c_str());
            return true;
        }
        if (!changeCurrency(c, "gold", -kClearPrice, "(ladder cool-down paid)")) {
            logLine("devserver: %s refused: gold short", func.c_str());
            queue(c, serverNotice(10506), "(ladder cool-down refused)");
            return true;
        }
        // No last fight: nothing to wait for.
        sendRoleVar(c, "FM_LAST_LADDER_TIME", 0, "(ladder cool-down cleared)");
        logLine("devserver: %s", func.c_str());
        return true;
    }
    return false;
}

// The daily reward of yesterday's rank (data/ladderreward.csv "Reward":
// "name:count" joined by "@"): given once a day, the goods of a count above 0
// into the bag; false for a second claim, which is not answered.
bool claimDailyReward(Conn* c) {
    if (!g_rewardTaken.insert(c->roleId).second) {
        logLine("devserver: ladder daily reward refused: taken today");
        return false;
    }
    const std::map<std::string, std::string> row = dataRow("ladderreward.csv", std::to_string(kYesterdayRank));
    const auto cell = row.find("Reward");
    const std::string reward = cell == row.end() ? "" : cell->second;
    size_t start = 0;
    while (start < reward.size()) {
        size_t end = reward.find('@', start);
        if (end == std::string::npos) end = reward.size();
        const std::string item = reward.substr(start, end - start);
        const size_t colon = item.find(':');
        const long n = colon == std::string::npos ? 0 : std::strtol(item.c_str() + colon + 1, nullptr, 10);
        if (n > 0 && n <= 9999) giveGoods(c, item.substr(0, colon), static_cast<int>(n), false);
        start = end + 1;
    }
    logLine("devserver: ladder daily reward %s given", reward.c_str());
    return true;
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
        case 290: queue(c, fighters(c), "(ladder opponents)"); break;
        case 293: queue(c, fightResult(c, cmd), "(ladder result)"); break;
        case 294: queue(c, rankList(c), "(ladder rank list)"); break;
        case 295: queue(c, fightRecord(c), "(ladder record)"); break;
        case 296:
            if (claimDailyReward(c)) queue(c, extCommand(296, 10), "(ladder daily reward)");
            break;
        default: queue(c, ranks(c), "(ladder ranks)"); break;
        }
        return true;
    }
    return false;
}

Bytes ranks(Conn* c) {
    Bytes b = extCommand(297, 158);
    put32(&b, 50, rankOf(c->roleId));
    put32(&b, 124, kYesterdayRank);
    b[152] = g_rewardTaken.count(c->roleId) ? 1 : 0;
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

// The invited player goes to the duel scene against the inviter (or to the
// overlord scene, shared as type 5, against the overlord).
void startDuel(Conn* c, uint32_t inviter, uint32_t scene = kDuelScene) {
    c->scene = scene;
    c->instance = c->nextInstance++;
    g_duelOpponent[c->id] = inviter;
    Bytes admitted = admission(scene, 0, c->instance);
    if (scene == kOverlordScene) put32(&admitted, 62, 5);
    queue(c, admitted, "(duel scene)");
    logLine("devserver: duel of %u against %u starts in %u", c->roleId, inviter, scene);
}

bool duelScene(uint32_t scene) { return scene == kDuelScene || scene == kOverlordScene; }

// 1/136: overlord, player concerned, phase, players gathered, the two
// buffers' values, their duration, the activity time and the result.
Bytes overlordPhase(uint32_t overlord, uint32_t player, uint32_t phase, uint32_t timeMs, int32_t result) {
    Bytes b = command(1, 136, 42);
    put32(&b, 6, overlord);
    put32(&b, 10, player);
    put32(&b, 14, phase);
    put32(&b, 18, 6);
    put32(&b, 34, timeMs);
    put32(&b, 38, static_cast<uint32_t>(result));
    return b;
}

// The opponent's role text, escaped nowhere: the ladder opponent's or, for
// another player, a soldier of level 20 with the soldier's first skill.
std::string duelRole(uint32_t id) {
    const std::string name = id == kInviterId ? "Bram" : roleNameOf(id);
    return "{\"rolebase\":{\"rname\":\"" + name + "\",\"roleid\":" + std::to_string(id) + ",\"accid\":" +
           std::to_string(id) + ",\"occ\":1,\"level\":20},\"skills\":{\"skillarray\":[{\"id\":" +
           std::to_string(kDuelSkill) + ",\"level\":1}],\"skillpos\":[{\"skillid\":" + std::to_string(kDuelSkill) +
           ",\"pos\":0}],\"shift\":0},\"svars\":{\"vars\":[{\"varsname\":\"PLAYER_ATTACK\",\"varvalue\":" +
           std::to_string(g_duelAttack) + "},{\"varsname\":\"PLAYER_HP\",\"varvalue\":" + std::to_string(g_duelHp) +
           "}]}}";
}

// A duel in scene 1112 as the server plays it for an opponent with no client
// of its own (Bram): the opponent walks up to the player and strikes, the
// player's hits come in as its damage reports (1/122), and the server deals
// both sides' HP loss (1/122 to the client) and tells the result (1/247 sub-id
// 255: 1 won, -1 lost) when one side falls or the time limit has passed (the
// larger share of HP left wins; the loser falls then).
struct Duel {
    uint32_t opponent = 0;
    uint32_t self = 0;
    // The duel's clock marks come from the client's pings, whose clock is
    // exact: start is the first ping's after the placement (the countdown
    // began before it), and the fight begins at a ping 3 s later or at the
    // first sync with a key held (the player moves only once it is over).
    bool anchored = false;
    uint32_t start = 0;
    bool begun = false;
    uint32_t begin = 0;       // estimated client clock when the fight began
    long selfHp = -1, selfMax = -1;  // from the player's key-move syncs (-1: not known yet)
    long foeHp = -1, foeMax = -1;    // from the player's first damage report on the opponent
    float selfX = 6.0f, foeX = kOverlordX;
    float foeTarget = kOverlordX;
    uint32_t arriveAt = 0;    // game clock when the opponent's walk ends
    uint32_t lastStrike = 0;
    bool walking = false;
    bool synced = false;      // a sync from after the placement has come
    bool over = false;
    uint32_t scene = kDuelScene;
    int hits = 0;             // the player's hits on the opponent
    uint32_t overAt = 0;      // game clock of the end (the tally's start)
    bool movedOut = false;    // the overlord scene's player was moved to the town
};
std::map<int, Duel> g_duels;

Bytes hpLoss(uint32_t id, long damage) {
    Bytes b = command(1, 122, 18);
    put32(&b, 6, 1);
    put32(&b, 10, id);
    put32(&b, 14, static_cast<uint32_t>(std::min<long>(damage, 0x7fffffff)));
    return b;
}

void endDuel(Conn* c, Duel* d, bool won, const char* how) {
    d->over = true;
    // The loser falls (a loss larger than any HP left), then the result.
    queue(c, hpLoss(won ? d->opponent : d->self, 0x7fffffff), "(duel fall)");
    if (d->scene == kOverlordScene) {
        d->overAt = clientGameClock();
        queue(c, overlordPhase(d->opponent, d->self, 3, 0, won ? 1 : 2), "(overlord end)");
        const auto line = [](uint32_t id, int kills, int points, int score) {
            return "{\"id\":" + std::to_string(id) + ",\"curkillnum\":" + std::to_string(kills) +
                   ",\"curfightpoint\":" + std::to_string(points) + ",\"curScore\":" + std::to_string(score) + "}";
        };
        const std::string tally = "[" + line(d->self, won ? 1 : 0, d->hits * 10, won ? 30 : 5) + "," +
                                  line(d->opponent, won ? 0 : 1, won ? 0 : 50, won ? 0 : 20) + "]";
        queue(c, clientCall("OnBaWangTally", tally), "(overlord tally)");
        flush(c);
        logLine("devserver: overlord fight of %u against %u %s (%s), tally %s", d->self, d->opponent,
                won ? "won" : "lost", how, tally.c_str());
        return;
    }
    Bytes res = extCommand(255, 14);
    put32(&res, 10, won ? 1u : static_cast<uint32_t>(-1));
    queue(c, res, "(duel result)");
    flush(c);
    logLine("devserver: duel of %u against %u %s (%s)", d->self, d->opponent, won ? "won" : "lost", how);
}

// The share of HP left, in thousandths; whole while its maximum is not known
// yet (no hit has been taken or reported).
long share(long hp, long most) { return most > 0 ? hp * 1000 / most : 1000; }

// Bram's walk from where he stands to a unit and a half from the player, on
// his own side, beginning at game time t.
void duelWalk(Conn* c, Duel* d, uint32_t t) {
    const float gap = d->foeX - d->selfX;
    d->foeTarget = gap > 0 ? d->selfX + 1.5f : d->selfX - 1.5f;
    const float way = d->foeTarget > d->foeX ? d->foeTarget - d->foeX : d->foeX - d->foeTarget;
    Bytes mv = command(1, 20, 34);
    put32(&mv, 6, 1);
    put32(&mv, 10, d->opponent);
    putF(&mv, 14, d->foeX);
    putF(&mv, 18, -2.0f);
    putF(&mv, 22, d->foeTarget);
    putF(&mv, 26, -2.0f);
    putF(&mv, 30, kDuelSpeed);
    queue(c, mv, "(duel opponent walks)");
    logLine("devserver: duel opponent walks from %.2f to %.2f, the player at %.2f", d->foeX, d->foeTarget, d->selfX);
    d->walking = true;
    d->arriveAt = t + static_cast<uint32_t>(way / kDuelSpeed * 1000.0f);
    // The first strike as he arrives.
    d->lastStrike = d->arriveAt - kDuelStrikeEvery;
}

// Bram stands at his walk's end: the client's walk may have been cut short
// (a strike's action stops it) or have begun late, and his strikes must come
// from where the server has him. A move from a point to itself places him.
void duelStand(Conn* c, const Duel& d) {
    Bytes mv = command(1, 20, 34);
    put32(&mv, 6, 1);
    put32(&mv, 10, d.opponent);
    putF(&mv, 14, d.foeX);
    putF(&mv, 18, -2.0f);
    putF(&mv, 22, d.foeX);
    putF(&mv, 26, -2.0f);
    putF(&mv, 30, kDuelSpeed);
    queue(c, mv, "(duel opponent stands)");
    logLine("devserver: duel opponent stands at %.2f, the player at %.2f", d.foeX, d.selfX);
}

bool inReach(const Duel& d) {
    const float gap = d.foeX - d.selfX;
    return gap <= kDuelReach && gap >= -kDuelReach;
}

// The duel's course up to the client's game clock, in game time: whatever
// fell due since the last pass happens now, in order, so the strikes dealt by
// a moment do not depend on how often devserver looks.
void duelTick(Conn* c) {
    const auto it = g_duels.find(c->id);
    if (it == g_duels.end() || c->scene != it->second.scene) return;
    Duel& d = it->second;
    if (d.over || !d.begun) return;
    const uint32_t now = clientGameClock();
    if (!d.walking && !inReach(d)) duelWalk(c, &d, d.begin);
    if (d.walking && static_cast<int32_t>(now - d.arriveAt) >= 0) {
        d.walking = false;
        d.foeX = d.foeTarget;
        duelStand(c, d);
    }
    while (!d.walking && inReach(d) && static_cast<int32_t>(now - (d.lastStrike + kDuelStrikeEvery)) >= 0) {
        d.lastStrike += kDuelStrikeEvery;
        Bytes use = command(1, 37, 18);
        put32(&use, 6, 1);
        put32(&use, 10, d.opponent);
        put32(&use, 14, kDuelSkill);
        queue(c, use, "(duel opponent strikes)");
        queue(c, hpLoss(d.self, g_duelAttack), "(duel hit)");
        // Without a key-move sync yet the player's HP is not known: the hit
        // is dealt, its fall is not decided here.
        if (d.selfHp >= 0) d.selfHp = std::max(0L, d.selfHp - g_duelAttack);
        logLine("devserver: duel opponent hits %u for %d, %ld left", d.self, g_duelAttack, d.selfHp);
        if (d.selfHp == 0) {
            endDuel(c, &d, false, "fell");
            return;
        }
    }
    // The player stepped away: he follows.
    if (!d.walking && !inReach(d)) duelWalk(c, &d, now);
    flush(c);
}

void duelBegin(Duel* d) {
    d->begun = true;
    d->begin = clientGameClock();
    d->lastStrike = d->begin - kDuelStrikeEvery;
    logLine("devserver: duel of %u against %u begins", d->self, d->opponent);
}

// A ping in the duel: its clock anchors the countdown, begins the fight 3 s
// on and ends it at the time limit (the larger share of HP left wins).
void duelPinged(Conn* c, uint32_t clock) {
    const auto it = g_duels.find(c->id);
    if (it != g_duels.end() && it->second.over && it->second.scene == kOverlordScene && c->scene == kOverlordScene &&
        !it->second.movedOut && clock - it->second.overAt >= kTallyHold) {
        it->second.movedOut = true;
        c->scene = kTownScene;
        c->instance = c->nextInstance++;
        c->admissionAnswer = {admission(kTownScene, 0, c->instance)};
        queue(c, c->admissionAnswer[0], "(overlord round over: back to town)");
        flush(c);
        logLine("devserver: overlord round over, %u moved to the town", c->roleId);
        worldEvent(c, WorldEvent::SceneAdmitted);
        return;
    }
    if (it == g_duels.end() || c->scene != it->second.scene || it->second.over) return;
    Duel& d = it->second;
    if (!d.anchored) {
        d.anchored = true;
        d.start = clock;
        return;
    }
    if (!d.begun && clock - d.start >= kDuelReady) duelBegin(&d);
    if (clock - d.start < static_cast<uint32_t>(g_duelTimeLimit)) return;
    duelTick(c);
    if (!d.over) endDuel(c, &d, share(d.selfHp, d.selfMax) > share(d.foeHp, d.foeMax), "time limit");
}

// The player's damage report on the opponent (43 bytes): the loss at 14, the
// HP the client shows at 18.
void duelDamage(Conn* c, const Bytes& cmd) {
    const auto it = g_duels.find(c->id);
    if (it == g_duels.end() || it->second.over || get32(cmd, 10) != it->second.opponent) return;
    Duel& d = it->second;
    const long loss = static_cast<long>(get32(cmd, 14));
    if (d.foeMax < 0) d.foeMax = d.foeHp = static_cast<long>(get32(cmd, 18));
    d.foeHp -= loss;
    ++d.hits;
    queue(c, hpLoss(d.opponent, loss), "(duel opponent hit)");
    flush(c);
    logLine("devserver: duel opponent %u loses %ld, %ld left", d.opponent, loss, d.foeHp);
    if (d.foeHp <= 0) endDuel(c, &d, true, "opponent fell");
}

// The player's key-move sync (1/36 inside 1/35): its HP at 10, x at 18.
void duelPlayerMoved(Conn* c, const Bytes& inner) {
    const auto it = g_duels.find(c->id);
    if (it == g_duels.end() || inner.size() < 38) return;
    Duel& d = it->second;
    if (get32(inner, 6) != d.self) return;
    float x = 0;
    const uint32_t raw = get32(inner, 18);
    std::memcpy(&x, &raw, 4);
    // In the duel scene a sync sent before the client took the hero fight's
    // placement still has the player at the scene's entry. The player cannot
    // move before the countdown ends, so the first sync with a key held
    // comes after it; from then on every sync is news. The overlord scene
    // places nobody: all its syncs count.
    // Its HP is right all the same: without it the opponent's strikes could
    // never fell a player who only holds a skill button.
    bool held = false;
    for (size_t i = 34; i < 38; ++i) held = held || inner[i] != 0;
    if (d.scene != kOverlordScene && !d.synced) {
        if (!held) {
            // The loading's sync comes before the duel's refill, which counts
            // the HP of a PvP scene four times.
            if (d.selfHp < 0) d.selfHp = d.selfMax = static_cast<long>(get32(inner, 10)) * kPvpHpTimes;
            return;
        }
        d.synced = true;
    }
    if (!d.begun && held) duelBegin(&d);
    // The countdown's refill only raises the HP: the largest seen is its most.
    d.selfX = x;
    d.selfHp = static_cast<long>(get32(inner, 10));
    d.selfMax = std::max(d.selfMax, d.selfHp);
}

// The refill of the overlord fight's start (1/247 sub-id 95) tells the
// player's HP: whole.
void overlordRefilled(Conn* c, uint32_t hp) {
    const auto it = g_duels.find(c->id);
    if (it == g_duels.end() || it->second.scene != kOverlordScene || it->second.over || hp == 0) return;
    it->second.selfHp = it->second.selfMax = static_cast<long>(hp);
}

// In the loaded duel scene: the opponent stands at 6 (1/21 with its role
// JSON), the hero fight begins with the player at 14 (1/120) and the scene's
// countdown notify follows. In the overlord scene the opponent stands at 14.
void duelSceneLoaded(Conn* c) {
    const auto it = g_duelOpponent.find(c->id);
    if (it == g_duelOpponent.end() || !duelScene(c->scene)) return;
    const uint32_t opponent = it->second;
    g_duelOpponent.erase(it);
    Duel& d = g_duels[c->id];
    d = Duel();
    d.opponent = opponent;
    d.self = c->roleId;
    d.scene = c->scene;
    if (c->scene == kDuelScene) {
        d.selfX = kDuelSelfX;
        d.foeX = d.foeTarget = kDuelFoeX;
    }
    const std::string role = duelRole(opponent);
    Bytes add = command(1, 21, 90);
    put32(&add, 6, c->scene);
    put32(&add, 10, 1);  // shown
    put32(&add, 14, 1);
    put32(&add, 18, opponent);
    putText(&add, 22, 32, opponent == kInviterId ? "Bram" : roleNameOf(opponent));
    putF(&add, 54, d.foeX);
    putF(&add, 58, -2.0f);
    put32(&add, 86, static_cast<uint32_t>(role.size()));
    queue(c, add + role, "(duel opponent)");
    if (c->scene == kOverlordScene) {
        // The fight phase: the opponent is the overlord, the player one of
        // the five; the activity's time is the duel's limit.
        queue(c, overlordPhase(opponent, opponent, 2, static_cast<uint32_t>(g_duelTimeLimit), -1),
              "(overlord fight)");
        logLine("devserver: overlord %u placed", opponent);
        return;
    }
    Bytes init = command(1, 120, 26);
    put32(&init, 6, opponent);
    putF(&init, 10, d.selfX);
    putF(&init, 14, -2.0f);
    putF(&init, 18, d.foeX);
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
    // The duel watches the player's damage reports and moves;
    // the core records them as before.
    if (param == 122 && cmd.size() >= 43) duelDamage(c, cmd);
    if (param == 125 && cmd.size() >= 10) duelPinged(c, get32(cmd, 6));
    // The five-against-one entry; the script requests' topic records it.
    // Without --overlord-fight the entry is refused (result -1).
    if (param == 206 && cmd.size() >= 10) {
        if (g_overlordFight) {
            startDuel(c, kInviterId, kOverlordScene);
        } else {
            Bytes r = command(1, 206, 10);
            put32(&r, 6, static_cast<uint32_t>(-1));
            queue(c, r, "(five-against-one refused)");
        }
        return false;
    }
    if (param == 35 && cmd.size() >= 12) {
        const size_t n = std::min<size_t>(get32(cmd, 6), cmd.size() - 10);
        const Bytes inner = cmd.substr(10, n);
        if (inner.size() >= 2 && static_cast<uint8_t>(inner[1]) == 36) duelPlayerMoved(c, inner);
    }
    if (param != 247 || cmd.size() < 10) return false;
    const uint32_t sub = get32(cmd, 6);
    // The overlord fight's refill report: the player's full HP at 14.
    if (sub == 95 && cmd.size() >= 46) overlordRefilled(c, get32(cmd, 14));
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

std::set<int> g_inviteSent;

void event(Conn* c, WorldEvent e) {
    if (e == WorldEvent::SceneLoaded && duelScene(c->scene)) duelSceneLoaded(c);
    if (e != WorldEvent::SceneLoaded || c->scene != kTownScene) return;
    // The invitation comes once a connection, not again on the way back from the duel.
    if (g_duelInvite && g_inviteSent.insert(c->id).second) {
        g_invitedBy[c->id] = kInviterId;
        queue(c, invitation(), "(duel invitation)");
        logLine("devserver: duel invitation sent");
    }
    if (g_ladder) {
        queue(c, fighters(c), "(ladder opponents)");
        queue(c, rankList(c), "(ladder rank list)");
        queue(c, fightRecord(c), "(ladder record)");
        queue(c, ranks(c), "(ladder ranks)");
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
    if (a == "--overlord-fight") {
        g_overlordFight = true;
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
    if (a == "--duel-opponent-hp" || a == "--duel-opponent-attack" || a == "--duel-time-limit") {
        if (i + 1 >= argc) return -1;
        const int v = std::atoi(argv[i + 1]);
        if (v <= 0) return -1;
        (a == "--duel-opponent-hp" ? g_duelHp : a == "--duel-opponent-attack" ? g_duelAttack : g_duelTimeLimit) = v;
        return 2;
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
    "  [--ladder-lose]   every ladder fight's result (293) is a loss\n"
    "  [--ladder-opponent-hp N] [--ladder-opponent-attack N]   the ladder's opponents have PLAYER_HP N (a\n"
    "  duel the role can win), PLAYER_ATTACK N (one it loses)\n"
    "  [--duel-opponent-hp N] [--duel-opponent-attack N] [--duel-time-limit MS]   the invitation duel's\n"
    "  opponent has PLAYER_HP N (default 1000), hits for N (default 100); the duel ends after MS (90000)\n"
    "  [--overlord-fight]   the five-against-one entry (1/206) starts a fight in scene 2004 against the\n"
    "  overlord Bram, fought as the duel (the same switches); its end goes to OnBaWangTally, and\n"
    "  10 s (game time) later a player still in the scene is moved back to town",
    &event, &duelTick});

}  // namespace
}  // namespace dev
