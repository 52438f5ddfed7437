// devserver side of the arena: once the town is loaded, with --arena-fighters
// the arena's opponent list 1/56 (zlib JSON array of role JSON texts: the role
// itself, the opponent of assets/devserver/offlinerole.json and a third
// player; the opponent's HP and attack set by --arena-opponent-hp and
// --arena-opponent-attack).
// The role's arena standing is one record: its dan, points and rank are the
// role data's "arenarank" (fightlev, lev, rank), its fights a list kept here
// (--arena-records N starts it with N fights).
// The hub's history-rank query 1/223 is answered with a 1/223 of nothing to
// claim and the role's rank, then, with fights in the list, the fight record
// 1/220; the challenge 1/55 with the same opponent list while ARENA_CHANCE
// (--var) is above 0 (one chance used, 1/26), else an empty list. Below ten
// chances one comes back an hour after ARENA_RECOVER_TIME, which then moves on
// by the hour; the clock starts when the chances fall below ten (both
// variables are kept in the role data and sent, 1/26, after the server's
// time 1/117, with the hub's query and the challenge). The fight's
// report 1/57 (opponent at 6, his rank at 10, result 1 won at 14) books the
// fight: won, 30 points, 500 copper (1/24) and the rank one place up, or the
// opponent's when he stood above; lost, 20 points off. The answer is the
// fight record 1/220, the fight result 1/121 (winner at 6, loser at 10) and
// the public script's "OnArenaResult" (1/4, "won|points|0") that fills the
// result page. The purchase notify "s_buyarenafight" charges the hub's price
// (10 gold, then 5 more for each bought before; 1/24) and raises ARENA_BUY and
// ARENA_CHANCE (1/26), unless --refuse-arena-buy, the gold is short (notice
// 10506) or the role has bought the VIP table's "arenabuy" of its VIP level
// (notice 180554). The five-against-one room
// query 1/247 sub-id 305 is answered with --rooms N rooms; without it the
// world's three sample rooms (two waiting, one fighting).
// The rankings' arena query 1/200 (kind at 6) is answered for kinds 1 and 3
// with a 1/201 of three rows sent as ranks 3, 1, 2.

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DevServer.h"

namespace dev {
namespace {

bool g_fighters = false;
bool g_refuseBuy = false;
int g_records = 0;
// The arena opponent's HP in the duel and PLAYER_ATTACK: by default one the
// sample role beats by play (the offline role's own 5000 and 200 would beat
// it within seconds).
int g_opponentHp = 3000;
int g_opponentAttack = 120;
int g_rooms = -1;  // -1: the world's sample rooms
constexpr uint32_t kTownScene = 1000;
constexpr size_t kRecordSize = 188;
constexpr size_t kNotifyHead = 142;

// The arena variables of each connection's role: chances left and bought.
struct ArenaVars {
    int chance = 0;
    int bought = 0;
};

// The chances a role holds at most, and the time one takes to come back.
constexpr int kFullChances = 10;
constexpr long kRecoverSeconds = 3600;

// A whole-number role variable of the role data; 0 when it has none.
int roleDataVar(const std::string& name) {
    const std::string key = "{\"varsname\":\"" + name + "\",\"varvalue\":";
    const size_t at = g_st.roleData.find(key);
    return at == std::string::npos ? 0 : std::atoi(g_st.roleData.c_str() + at + key.size());
}

ArenaVars& varsOf(const Conn* c) {
    static std::map<int, ArenaVars> vars;  // by connection id
    auto it = vars.find(c->id);
    if (it == vars.end()) {
        it = vars.emplace(c->id, ArenaVars{roleDataVar("ARENA_CHANCE"), roleDataVar("ARENA_BUY")}).first;
    }
    return it->second;
}

// The chances that came back since ARENA_RECOVER_TIME, booked; below ten
// chances a recovery clock not started (or set ahead of the server's time)
// starts now. Both variables are sent, after the server's time (1/117) that
// the hub counts the next recovery from.
void recoverChances(Conn* c, ArenaVars& v) {
    const long now = static_cast<long>(worldServerTime());
    Bytes clock = command(1, 117, 10);
    put32(&clock, 6, static_cast<uint32_t>(now));
    queue(c, clock, "(server time)");
    long since = roleVarOf("ARENA_RECOVER_TIME");
    if (v.chance < kFullChances) {
        if (since <= 0 || since > now) {
            since = now;
        } else {
            const long back = (now - since) / kRecoverSeconds;
            const long room = kFullChances - v.chance;
            v.chance += static_cast<int>(back < room ? back : room);
            since += back * kRecoverSeconds;
        }
    }
    sendRoleVar(c, "ARENA_CHANCE", v.chance, "(arena chance)");
    sendRoleVar(c, "ARENA_RECOVER_TIME", since, "(arena recovery)");
}

// What a won and a lost fight book.
constexpr int kWonPoints = 30;
constexpr int kWonMoney = 500;
constexpr int kLostPoints = 20;

// A whole number of the role data's "arenarank" replaced (nothing without it).
void setArenaValue(const std::string& key, long value) {
    std::string& t = g_st.roleData;
    const size_t base = t.find("\"arenarank\"");
    const size_t end = base == std::string::npos ? base : t.find('}', base);
    const size_t at = end == std::string::npos ? end : t.find("\"" + key + "\":", base);
    if (at == std::string::npos || at > end) return;
    size_t from = at + key.size() + 3;
    while (from < t.size() && t[from] == ' ') ++from;
    size_t to = from;
    if (to < t.size() && t[to] == '-') ++to;
    while (to < t.size() && t[to] >= '0' && t[to] <= '9') ++to;
    t.replace(from, to - from, std::to_string(value));
}

// One fight of the record: the points' change at 0, the copper at 8 (the
// hub's 银币), the opponent, goods and the result.
Bytes fightEntry(int points, int money, const std::string& name, bool won, int goods = 0, const char* key = "") {
    Bytes r(kRecordSize, '\0');
    put32(&r, 0, static_cast<uint32_t>(points));
    put32(&r, 8, static_cast<uint32_t>(money));
    putText(&r, 20, 32, name);
    if (goods > 0) {
        put32(&r, 12, static_cast<uint32_t>(goods));
        putText(&r, 52, 64, key);
    }
    put32(&r, 180, won ? 1u : 0u);
    return r;
}

// The role's fights, oldest first; started with --arena-records N fights,
// alternately won (30 points) and lost (-20), every third one with two swords.
std::vector<Bytes>& fights() {
    static std::vector<Bytes> list = [] {
        static const char* const kNames[] = {"Bram", "Cira", "Dorn", "Eli", "Fay"};
        std::vector<Bytes> l;
        for (int i = 0; i < g_records; ++i) {
            const bool won = i % 2 == 0;
            l.push_back(fightEntry(won ? kWonPoints : -kLostPoints, 0, kNames[i % 5], won, i % 3 == 1 ? 2 : 0,
                                   "sword_01"));
        }
        return l;
    }();
    return list;
}

// The fight record 1/220: the role's dan, points and rank and its fights.
Bytes fightRecords() {
    const std::vector<Bytes>& list = fights();
    Bytes b = command(1, 220, 22);
    put32(&b, 6, static_cast<uint32_t>(roleValue("arenarank", "fightlev")));
    put32(&b, 10, static_cast<uint32_t>(roleValue("arenarank", "lev")));
    put32(&b, 14, static_cast<uint32_t>(roleValue("arenarank", "rank")));
    put32(&b, 18, static_cast<uint32_t>(list.size()));
    for (const Bytes& r : list) b += r;
    return b;
}

// The fight's report 1/57 booked and answered (see the head of the file).
bool answerFight(Conn* c, const Bytes& cmd) {
    recordCommand(c, "offline-fight", cmd.substr(0, 18));
    if (cmd.size() < 18) return true;
    const uint32_t opponent = get32(cmd, 6);
    const long opponentRank = static_cast<int32_t>(get32(cmd, 10));
    const bool won = get32(cmd, 14) == 1;
    const long points = roleValue("arenarank", "lev");
    const long rank = roleValue("arenarank", "rank");
    const std::string name = roleNameOf(opponent);
    if (won) {
        setArenaValue("lev", points + kWonPoints);
        if (rank > 1) setArenaValue("rank", opponentRank > 0 && opponentRank < rank ? opponentRank : rank - 1);
        changeCurrency(c, "money", kWonMoney, "(arena reward)");
        fights().push_back(fightEntry(kWonPoints, kWonMoney, name, true));
    } else {
        const long lost = points < kLostPoints ? points : kLostPoints;
        setArenaValue("lev", points - lost);
        fights().push_back(fightEntry(static_cast<int>(-lost), 0, name, false));
    }
    logLine("devserver: arena fight against %u %s: points %ld rank %ld", opponent, won ? "won" : "lost",
            roleValue("arenarank", "lev"), roleValue("arenarank", "rank"));
    queue(c, fightRecords(), "(arena fight record)");
    Bytes r = command(1, 121, 14);
    put32(&r, 6, won ? c->roleId : opponent);
    put32(&r, 10, won ? opponent : c->roleId);
    queue(c, r, won ? "(offline fight won)" : "(offline fight lost)");
    queue(c, clientCall("OnArenaResult", std::string(won ? "1|" : "0|") + std::to_string(won ? kWonPoints : 0) + "|0"),
          "(arena result)");
    return true;
}

const char kThirdRole[] =
    "{\"rolebase\":{\"rname\":\"Cira\",\"roleid\":7003,\"accid\":503,\"datainit\":1,\"occ\":2,\"occlevel\":1,"
    "\"level\":14},\"svars\":{\"vars\":[{\"varsname\":\"PLAYER_HP\",\"varvalue\":3000}]}}";

std::string opponentRole() {
    std::ifstream in(g_st.dataDir + "/offlinerole.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The role text with the value of the role variable replaced (unchanged
// without that variable).
std::string withVar(const std::string& text, const char* name, int value) {
    const size_t var = text.find(std::string("\"") + name + "\"");
    const size_t at = var == std::string::npos ? var : text.find("\"varvalue\"", var);
    const size_t colon = at == std::string::npos ? at : text.find(':', at);
    if (colon == std::string::npos) return text;
    size_t end = colon + 1;
    while (end < text.size() && (text[end] == ' ' || (text[end] >= '0' && text[end] <= '9'))) ++end;
    return text.substr(0, colon + 1) + " " + std::to_string(value) + text.substr(end);
}

// The arena opponent's role text: the offline role with PLAYER_HP such that
// the duel shows --arena-opponent-hp (rounded up to the scene's factor) and
// PLAYER_ATTACK --arena-opponent-attack.
std::string arenaOpponentRole() {
    const int hp = (g_opponentHp + kPvpHpTimes - 1) / kPvpHpTimes;
    return withVar(withVar(opponentRole(), "PLAYER_HP", hp), "PLAYER_ATTACK", g_opponentAttack);
}

// The text as a JSON string.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

Bytes fighters() {
    const std::string list =
        "[" + quoted(g_st.roleData) + "," + quoted(arenaOpponentRole()) + "," + quoted(kThirdRole) + "]";
    const std::string z = deflateText(list);
    Bytes b = command(1, 56, 14);
    put32(&b, 6, static_cast<uint32_t>(z.size()));
    return b + z;
}

// The room list 1/247 sub-id 305: the count at 14 and n rooms of 56 bytes
// whose four values at 40-52 are: 5 seats, the fighters in it (room i holds
// i + 1, at most 5), its score (10 per fighter) and its state (0 waiting,
// 1 fighting, 2 closed, in turn).
Bytes rooms(int n) {
    Bytes b = extCommand(305, 18);
    put32(&b, 14, static_cast<uint32_t>(n));
    for (int i = 0; i < n; ++i) {
        Bytes r(56, '\0');
        const int fighters = i + 1 > 5 ? 5 : i + 1;
        put32(&r, 40, 5);
        put32(&r, 44, static_cast<uint32_t>(fighters));
        put32(&r, 48, static_cast<uint32_t>(fighters * 10));
        put32(&r, 52, static_cast<uint32_t>(i % 3));
        b += r;
    }
    return b;
}

// The world's rooms: 3 of 5 waiting (30 points), a full one fighting (50)
// and 1 of 5 waiting (10), laid out as rooms() lays them.
Bytes sampleRooms() {
    struct Room {
        uint32_t fighters, score, state;
    };
    const Room list[] = {{3, 30, 0}, {5, 50, 1}, {1, 10, 0}};
    Bytes b = extCommand(305, 18);
    put32(&b, 14, 3);
    for (const Room& room : list) {
        Bytes r(56, '\0');
        put32(&r, 40, 5);
        put32(&r, 44, room.fighters);
        put32(&r, 48, room.score);
        put32(&r, 52, room.state);
        b += r;
    }
    return b;
}

// The offline arena ranking 1/201 of a kind (1 total, 3 weekly): three
// rows sent as ranks 3, 1 and 2; the role itself at its record's rank.
Bytes arenaRanking(uint32_t kind) {
    constexpr size_t kRow = 74;
    struct Row {
        const char* name;
        uint32_t rank, dan, points, figure;
    };
    const Row rows[3] = {{"Dorn", 3, 3, 20, 4100}, {"Bram", 1, 5, 60, 5200}, {"Cira", 2, 4, 35, 4700}};
    Bytes b = command(1, 201, 18 + kRow * 3);
    // The role's own place is its record's (the arena page's 当前排名).
    put32(&b, 6, static_cast<uint32_t>(roleValue("arenarank", "rank")));
    put32(&b, 10, 3);
    put32(&b, 14, kind);
    for (size_t i = 0; i < 3; ++i) {
        const size_t at = 18 + kRow * i;
        put32(&b, at, 30 + static_cast<uint32_t>(i));
        putText(&b, at + 8, 32, rows[i].name);
        put32(&b, at + 40, rows[i].rank);
        put32(&b, at + 44, 7002 + rows[i].rank);
        put32(&b, at + 48, rows[i].dan);
        put32(&b, at + 52, rows[i].points);
        put32(&b, at + 56, rows[i].figure);
    }
    return b;
}

bool answerArenaRanking(Conn* c, const Bytes& cmd) {
    const uint32_t kind = get32(cmd, 6);
    recordCommand(c, "arena-ranking", cmd.substr(0, 10));
    logLine("devserver: arena ranking kind %u asked (1/200)", kind);
    if (kind != 1 && kind != 3) return true;
    queue(c, arenaRanking(kind), "(arena ranking)");
    return true;
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 200 && cmd.size() >= 10) return answerArenaRanking(c, cmd);
    if (param == 57) return answerFight(c, cmd);
    if (param == 247 && cmd.size() >= 10 && get32(cmd, 6) == 305) {
        const Bytes list = g_rooms >= 0 ? rooms(g_rooms) : sampleRooms();
        logLine("devserver: five-against-one rooms len %zu rooms %u", cmd.size(), get32(list, 14));
        recordCommand(c, "5v1-rooms", cmd.substr(0, 18));
        queue(c, list, "(five-against-one rooms)");
        return true;
    }
    if (param == 223) {
        logLine("devserver: arena history rank query len %zu", cmd.size());
        recordCommand(c, "arena-history-rank", cmd.substr(0, 228));
        Bytes rank = command(1, 223, 228);
        put32(&rank, 194, static_cast<uint32_t>(roleValue("arenarank", "rank")));
        recoverChances(c, varsOf(c));
        queue(c, rank, "(arena history rank)");
        if (!fights().empty()) queue(c, fightRecords(), "(arena fight record)");
        return true;
    }
    if (param == 55) {
        ArenaVars& v = varsOf(c);
        logLine("devserver: arena challenge len %zu chances %d", cmd.size(), v.chance);
        recordCommand(c, "arena-challenge", cmd.substr(0, 6));
        recoverChances(c, v);
        if (v.chance <= 0) {
            queue(c, command(1, 56, 14), "(no arena opponent)");
            return true;
        }
        // The first chance taken from a full count starts the recovery clock.
        if (v.chance-- >= kFullChances) setRoleVar("ARENA_RECOVER_TIME", worldServerTime());
        recoverChances(c, v);
        logLine("devserver: arena chances %d, recovery from %ld", v.chance, roleVarOf("ARENA_RECOVER_TIME"));
        queue(c, fighters(), "(arena opponents)");
        return true;
    }
    if (param == 3 && cmd.size() >= kNotifyHead && getText(cmd, 10, 128) == "s_buyarenafight") {
        ArenaVars& v = varsOf(c);
        if (g_refuseBuy) {
            logLine("devserver: arena purchase refused");
            return true;
        }
        const std::map<std::string, std::string> vip = dataRow("viplist.csv", std::to_string(roleDataVipLevel()));
        const auto allowed = vip.find("arenabuy");
        const int most = allowed == vip.end() ? 0 : std::atoi(allowed->second.c_str());
        if (v.bought >= most) {
            logLine("devserver: arena purchase refused: %d of %d bought", v.bought, most);
            queue(c, serverNotice(180554), "(no arena purchase left)");
            return true;
        }
        // The hub's price: 10 gold, then 5 more for each bought before.
        const long price = v.bought == 0 ? 10 : 10 + 5L * v.bought;
        if (!changeCurrency(c, "gold", -price, "(arena challenge paid)")) {
            logLine("devserver: arena purchase refused: %ld gold short", price - roleBase("gold"));
            queue(c, serverNotice(10506), "(arena purchase refused)");
            return true;
        }
        ++v.bought;
        ++v.chance;
        logLine("devserver: arena purchase bought %d chances %d for %ld gold", v.bought, v.chance, price);
        sendRoleVar(c, "ARENA_BUY", v.bought, "(arena bought)");
        sendRoleVar(c, "ARENA_CHANCE", v.chance, "(arena chance)");
        return true;
    }
    return false;
}

void event(Conn* c, WorldEvent e) {
    if (e != WorldEvent::SceneLoaded || c->scene != kTownScene) return;
    if (g_fighters) {
        queue(c, fighters(), "(arena opponents)");
        logLine("devserver: arena opponents sent");
    }
}

int option(int argc, char** argv, int i) {
    (void)argc;
    const std::string a = argv[i];
    if (a == "--arena-fighters") {
        g_fighters = true;
        return 1;
    }
    if (a == "--refuse-arena-buy") {
        g_refuseBuy = true;
        return 1;
    }
    if (a == "--rooms") {
        if (i + 1 >= argc) return -1;
        g_rooms = std::atoi(argv[i + 1]);
        return g_rooms >= 0 && g_rooms <= 100 ? 2 : -1;
    }
    if (a == "--arena-opponent-hp" || a == "--arena-opponent-attack") {
        if (i + 1 >= argc) return -1;
        const int v = std::atoi(argv[i + 1]);
        (a == "--arena-opponent-hp" ? g_opponentHp : g_opponentAttack) = v;
        return v > 0 ? 2 : -1;
    }
    if (a == "--arena-records") {
        if (i + 1 >= argc) return -1;
        g_records = std::atoi(argv[i + 1]);
        return g_records >= 0 && g_records <= 100 ? 2 : -1;
    }
    return 0;
}

const RegisterTopic kArena(Topic{
    "arena", &handle, &option,
    "[--arena-fighters]   once the town is loaded: the arena's opponents (the role, an opponent and a third\n"
    "  player)\n"
    "  [--arena-records N]   the arena hub's query is followed by a fight record of N fights (0-100)\n"
    "  [--refuse-arena-buy]   arena challenge purchases change nothing\n"
    "  [--arena-opponent-hp N] [--arena-opponent-attack N]   the challenge's opponent has N HP in the duel\n"
    "  (PLAYER_HP N/4: a PvP scene counts it four times; default 3000) and PLAYER_ATTACK N (default 120);\n"
    "  the defaults make a duel the sample role wins by play\n"
    "  [--rooms N]   the five-against-one room query is answered with N rooms (0-100; without it three\n"
    "  sample rooms)",
    &event});

}  // namespace
}  // namespace dev
