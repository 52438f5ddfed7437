// devserver side of the unions: the union list the list page asks for
// (1/151, --unions N), the join request (1/152, refused with --refuse-join)
// and the founding of a union (1/150). Without --union and --training the
// role's union is the one its role data wears ("union": Dawn Guard, the role
// a plain member), answered as the own union below under its name and the
// role's position (its list 1/151 answered too; its first info ask also gets
// the union's event log, 1/161: Cira and the role joining, Bram's
// appointment); joining, founding and leaving change what the role data
// wears. With
// --union, a client that has loaded the town gets the union list (1/151,
// three unions), its union's member list (1/156: the role, Bram and Cira),
// two union events (1/161) and its own union record (1/159: union 5
// "Oakshield"); each later arrival in the town sends the clients already
// there their union record again, so that they announce it (1/146, relayed
// by the core) to the newcomer. With --union-on-join as well, the role is in
// no union until its first accepted join request, which brings it all that
// (the own union 5, whichever union it asked); with --training too, until
// then it wears its role data's union as a training union (its info ask gets
// the training union's).
// The union requests: 1/149 is recorded and, with --training, answered with
// the training union's info (the role at position 4, three days left, two
// actions); the training page's member ask (1/156, answered through
// idlemining.cpp) gets nine members. 1/162 donates: the server checks the day's
// donation, the kind's VIP level and its cost against the role's money and
// gold, then takes the cost (1/24) and answers the role's new contribution
// (kind 5, from its "UNION_CONTRIBUTE_VAL") and the funds (kind 9) and sets
// "bulid_donate_num". 1/154 (kick) and 1/155 (appoint) are recorded; with
// --enforce-rights each is checked against "unionmempower" for the role's
// position and the member's. 1/245 (training action) is recorded.
// The own union (--union; with --training too, only for an info ask that
// does not follow a server-time ask of the same read, as the training page
// sends one): 1/149 gets union 5's info
// (level 3, the hall at 2, the shop at 1, the role at position 4) and the
// member ask (1/156, through idlemining.cpp; with --training, one after an
// info ask that got the own union) the three members; 1/162 kind 3
// upgrades a building when the tables allow it and the union can pay
// (answered with kinds 8, 9 and 10); 1/154 with 0 at 6 (leave) and 1/157
// (dissolve) are recorded and answered with an empty own-union record (the
// connection's role leaves, whatever id the command names). The union shop's
// notifies (1/3) "s_requestunionshoppinginfo" (a,refresh,0) and
// "s_buyuniongood" (index,0,0) are answered with the contribution (1/162
// kind 5), the refresh count and the client call OnUnionShopInfo (eight
// offers); a paid refresh takes 10 gold more after each one of the day.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

bool g_union = false;
// --union-on-join: the own union waits for the role's first accepted join.
bool g_unionOnJoin = false;
bool g_joined = false;
bool g_training = false;
// Without --union and --training the role's union is the one its role data
// wears ("union"), and joining, founding and leaving change that.
bool worn() { return !g_union && !g_training; }
// A whole number or a text of the role data's union ("unionid", "position", "unionname").
std::string wornField(const char* key) {
    const std::string& t = g_st.roleData;
    const size_t at = t.find("\"union\":{");
    const size_t end = at == std::string::npos ? at : t.find('}', at);
    if (end == std::string::npos) return "";
    const std::string u = t.substr(at, end - at);
    const size_t f = u.find(std::string("\"") + key + "\":");
    if (f == std::string::npos) return "";
    size_t v = u.find_first_not_of(' ', f + std::string(key).size() + 3);
    if (v == std::string::npos) return "";
    if (u[v] == '"') {
        const size_t close = u.find('"', v + 1);
        return close == std::string::npos ? "" : u.substr(v + 1, close - v - 1);
    }
    return u.substr(v, u.find_first_of(",}", v) - v);
}
uint32_t wornId() { return static_cast<uint32_t>(std::strtoul(wornField("unionid").c_str(), nullptr, 10)); }
// Whether the role is in the own union now (--union, joined when it waits).
bool heldBySwitch() { return g_union && (!g_unionOnJoin || g_joined); }
// Whether the role is in a union whose requests are answered.
bool held() { return heldBySwitch() || (worn() && wornId() != 0); }
bool g_enforceRights = false;
// The role's position in its union (training or own).
constexpr uint32_t kRolePosition = 4;
// Unions of the asked list (--unions N; -1: the list is not answered).
int g_unionCount = -1;
bool g_refuseJoin = false;
// The union a founding creates.
constexpr uint32_t kFoundedUnionId = 31;
constexpr uint32_t kTownScene = 1000;
constexpr uint32_t kUnionId = 5;

Bytes unionRecord(uint32_t id, uint32_t level, uint32_t members, const std::string& name, uint32_t rank) {
    Bytes r(708, '\0');
    put32(&r, 0, id);
    put32(&r, 4, level);
    put32(&r, 8, members);
    putText(&r, 12, 128, name);
    putText(&r, 140, 512, "We hold the gate");
    put32(&r, 664, rank);
    put32(&r, 672, 2);
    putText(&r, 676, 32, "Bram");
    return r;
}

Bytes unionList() {
    Bytes b = command(1, 151, 10);
    put32(&b, 6, 3);
    return b + unionRecord(4, 2, 9, "Ironroot", 3) + unionRecord(kUnionId, 4, 3, "Oakshield", 1) +
           unionRecord(6, 4, 12, "Stormcrow", 2);
}

Bytes memberRecord(uint32_t roleId, const std::string& name, uint32_t position, uint32_t level, bool online) {
    Bytes r(78, '\0');
    put32(&r, 0, roleId);
    putText(&r, 4, 32, name);
    put32(&r, 36, 1000 + level * 10);
    put32(&r, 40, position);
    put32(&r, 44, level);
    put32(&r, 48, 1);
    put32(&r, 52, kTownScene);
    put32(&r, 64, 1700000000u);
    r[77] = online ? 1 : 0;
    return r;
}

// The role's own member record: its level and fight power as its role data has them.
Bytes selfRecord(const Conn* c, uint32_t position) {
    Bytes r = memberRecord(c->roleId, roleName(), position, static_cast<uint32_t>(roleBase("level")), true);
    put32(&r, 36, static_cast<uint32_t>(roleVarOf("PLAYER_POWER")));
    return r;
}

// The role's position: the worn union's as its role data has it, else 4.
uint32_t rolePosition() {
    const uint32_t position = worn() ? static_cast<uint32_t>(std::atoi(wornField("position").c_str())) : 0;
    return position >= 1 && position <= 5 ? position : kRolePosition;
}

Bytes memberList(const Conn* c) {
    Bytes b = command(1, 156, 18);
    put32(&b, 14, 3);
    return b + memberRecord(7002, "Bram", 1, 40, true) + selfRecord(c, rolePosition()) +
           memberRecord(7003, "Cira", 5, 18, false);
}

// Union event records (222 bytes; the first six a command header).
Bytes eventRecord(uint32_t kind, uint32_t textId, const std::string& arg, uint32_t position, uint32_t time) {
    Bytes r(222, '\0');
    put32(&r, 6, kind);
    put32(&r, 10, textId);
    putText(&r, 14, 192, arg);
    put32(&r, 206, position);
    put32(&r, 218, time);
    return r;
}

Bytes events() {
    Bytes b = command(1, 161, 10);
    put32(&b, 6, 2);
    return b + eventRecord(1, 193200, "Cira", 0, 1700000000u) + eventRecord(2, 193201, "Bram", 1, 1700003600u);
}

// The worn union's event log: its members joining (Cira and the role) and
// Bram's appointment.
Bytes wornEvents() {
    Bytes b = command(1, 161, 10);
    put32(&b, 6, 3);
    return b + eventRecord(1, 193200, "Cira", 0, 1700000000u) + eventRecord(2, 193201, "Bram", 1, 1700003600u) +
           eventRecord(1, 193200, "Aster", 0, 1700007200u);
}
// Connections that got the worn union's log (once each: the page keeps the lines).
std::set<int> g_logSent;

Bytes ownUnion() {
    Bytes b = command(1, 159, 6 + 152);
    put32(&b, 6, kUnionId);
    putText(&b, 10, 128, "Oakshield");
    put32(&b, 6 + 136, 4);
    put32(&b, 6 + 144, 1);
    put32(&b, 6 + 148, 2);
    return b;
}


// ---- Training union ----

struct TrainingMember {
    uint32_t id;
    const char* name;
    uint32_t position, level;
    bool online;
    uint32_t awayHours;
};
const TrainingMember kTrainees[8] = {
    {7201, "Bram", 5, 42, true, 0},   {7202, "Cira", 3, 35, true, 0},    {7203, "Dara", 2, 31, true, 0},
    {7204, "Edda", 1, 28, true, 0},   {7205, "Fenn", 1, 28, false, 2},   {7206, "Gale", 2, 26, false, 72},
    {7207, "Hale", 1, 22, true, 0},   {7208, "Ivor", 1, 19, false, 5},
};

// The role's position and a trainee's; 0 for an unknown member.
uint32_t memberPosition(const Conn* c, uint32_t id) {
    if (id == c->roleId) return rolePosition();
    for (const TrainingMember& m : kTrainees) {
        if (m.id == id) return m.position;
    }
    for (uint32_t known : {7002u, 7003u}) {
        if (id == known) return known == 7002 ? 1 : 5;
    }
    return 0;
}

Bytes trainingInfo(const Conn* c) {
    Bytes b = command(1, 149, 552);
    putText(&b, 10, 128, "Oakshield Trainees");
    put32(&b, 454, 3);  // the training level (the ranking place slot)
    put32(&b, 458, 1);  // a training union
    put32(&b, 462, 9);
    put32(&b, 466, 1);
    put32(&b, 470, 1);
    Bytes self = selfRecord(c, kRolePosition);
    put32(&self, 64, worldServerTime() + 3 * 86400 + 7200);
    put32(&self, 68, 2);
    b.replace(474, 78, self);
    return b;
}

// ---- The own union ----

Bytes joinedUnion(uint32_t id, const std::string& name, uint32_t logo, uint32_t position);

struct OwnUnionState {
    int hall = 2, shop = 1;
    uint32_t level = 3, exp = 9000;
    int shopRefreshes = 0;
    bool sold[8] = {};
};
std::map<int, OwnUnionState> g_ownUnion;



// The union's funds; the role's money, gold, contribution
// ("UNION_CONTRIBUTE_VAL") and the day's donation ("bulid_donate_num") are
// the role's own.
struct Wallet {
    uint32_t funds = 5000;
};
std::map<int, Wallet> g_wallets;

uint32_t contribution() {
    return static_cast<uint32_t>(std::max(0L, roleVarOf("UNION_CONTRIBUTE_VAL")));
}

// The contribution set and sent, as kind 5 of 1/162 and as the role variable.
void sendContribution(Conn* c, uint32_t value) {
    sendRoleVar(c, "UNION_CONTRIBUTE_VAL", static_cast<long>(value));
    Bytes r = command(1, 162, 18);
    put32(&r, 6, 5);
    put32(&r, 10, value);
    queue(c, r, "(union contribution)");
}

Bytes regularInfo(const Conn* c) {
    const OwnUnionState& u = g_ownUnion[c->id];
    Bytes b = command(1, 149, 552);
    const std::string name = worn() ? wornField("unionname") : "Oakshield";
    putText(&b, 10, 128, name + " of the North");
    putText(&b, 138, 32, name);
    putText(&b, 170, 256, "Hold the gate #ff0000 together");
    put32(&b, 426, 12);
    put32(&b, 430, u.exp);
    put32(&b, 434, g_wallets[c->id].funds);
    put32(&b, 438, u.level);
    put32(&b, 442, 3);
    put32(&b, 446, 3);
    put32(&b, 450, 1);
    put32(&b, 454, 1);
    put32(&b, 466, static_cast<uint32_t>(u.hall));
    put32(&b, 470, static_cast<uint32_t>(u.shop));
    Bytes self = selfRecord(c, rolePosition());
    put32(&self, 56, 150);
    b.replace(474, 78, self);
    return b;
}

uint32_t cellOf(const std::map<std::string, std::string>& row, const char* column) {
    const auto it = row.find(column);
    return it == row.end() || it->second.empty() ? 0 : static_cast<uint32_t>(std::stoul(it->second));
}

bool donate(Conn* c, const Bytes& cmd) {
    recordCommand(c, "union-donate", cmd.substr(0, 18));
    const uint32_t kind = get32(cmd, 10);
    Wallet& w = g_wallets[c->id];
    const std::map<std::string, std::string> row = dataRow("unionhalldonate.csv", std::to_string(kind));
    const uint32_t money = cellOf(row, "consumemoney"), gold = cellOf(row, "consumediamond");
    const char* refusal = nullptr;
    if (kind > 3 || row.empty()) refusal = "no such kind";
    else if (roleVarOf("bulid_donate_num") >= 1) refusal = "already donated today";
    else if (cellOf(row, "viplevel") > roleVipOf(c->roleId)) refusal = "VIP level too low";
    else if (roleBase("money") < money || roleBase("gold") < gold) refusal = "cost not covered";
    if (refusal) {
        logLine("devserver: union donation of kind %u refused (%s)", kind, refusal);
        return true;
    }
    if (money) changeCurrency(c, "money", -static_cast<long>(money));
    if (gold) changeCurrency(c, "gold", -static_cast<long>(gold));
    const uint32_t now = contribution() + cellOf(row, "addunioncontributevalue");
    w.funds += cellOf(row, "addunionmoney");
    logLine("devserver: union donation of kind %u: contribution %u, funds %u", kind, now, w.funds);
    sendContribution(c, now);
    Bytes r = command(1, 162, 18);
    put32(&r, 6, 9);
    put32(&r, 10, w.funds);
    queue(c, r, "(union funds)");
    sendRoleVar(c, "bulid_donate_num", 1, "(donated today)");
    return true;
}

// ---- Member rights ----

// Whether the role's position may appoint (setby...) or kick (fir.../fire...)
// a member of the target's position, by the rights table.
bool allowed(const Conn* c, uint32_t target, bool kick) {
    static const char* const kSet[4] = {"setbyjingying", "setbyzhanglao", "setbyfuhuizhang", "setbyhuizhang"};
    static const char* const kKick[4] = {"firbyjingying", "firbyzhanglao", "firbyfuhuizhang", "firebyhuizhang"};
    const uint32_t own = rolePosition();
    const uint32_t theirs = memberPosition(c, target);
    if (own < 2 || own > 5 || theirs < 1 || theirs > 5 || target == c->roleId) return false;
    const auto ownRow = dataRow("unionmempower.csv", std::to_string(own));
    if (cellOf(ownRow, kick ? "power_fire" : "power_setpower") < 1) return false;
    const auto theirRow = dataRow("unionmempower.csv", std::to_string(theirs));
    return cellOf(theirRow, (kick ? kKick : kSet)[own - 2]) > 0;
}

bool memberChange(Conn* c, uint8_t param, const Bytes& cmd) {
    const bool kick = param == 154;
    recordCommand(c, kick ? "union-kick" : "union-appoint", cmd.substr(0, 14));
    if (!g_enforceRights) return true;
    const uint32_t target = get32(cmd, kick ? 6 : 10);
    const uint32_t position = kick ? 0 : get32(cmd, 6);
    bool ok = allowed(c, target, kick);
    if (ok && !kick) {
        // The new position must be one the role may give, and not the member's own.
        static const char* const kSet[4] = {"setbyjingying", "setbyzhanglao", "setbyfuhuizhang", "setbyhuizhang"};
        const auto row = dataRow("unionmempower.csv", std::to_string(position));
        ok = position >= 1 && position <= 5 && position != memberPosition(c, target) &&
             cellOf(row, kSet[rolePosition() - 2]) > 0;
    }
    logLine("devserver: union %s of %u %s", kick ? "kick" : "appointment", target, ok ? "accepted" : "refused");
    return true;
}

// The union's funds are the donation wallet's.
bool upgradeBuilding(Conn* c, const Bytes& cmd) {
    recordCommand(c, "union-upgrade", cmd.substr(0, 18));
    const uint32_t building = get32(cmd, 10);
    OwnUnionState& u = g_ownUnion[c->id];
    Wallet& w = g_wallets[c->id];
    int* level = building == 0 ? &u.hall : building == 1 ? &u.shop : nullptr;
    const auto next = level ? dataRow("unionbuildingupgrade.csv", std::to_string(building * 100 + *level + 1))
                            : std::map<std::string, std::string>{};
    const auto most = dataRow("discretedataconfig.csv", std::to_string(building + 1));
    const char* refusal = nullptr;
    if (!level || next.empty() || most.empty()) refusal = "no such building or level";
    else if (static_cast<uint32_t>(*level) >= cellOf(most, "value")) refusal = "at its highest level";
    else if (cellOf(dataRow("unionmempower.csv", std::to_string(rolePosition())), "upgrade_building") < 1)
        refusal = "position without the right";
    else if (u.level < cellOf(next, "union_limit") || u.exp < cellOf(next, "consume_exp") ||
             w.funds < cellOf(next, "consume_money"))
        refusal = "union cannot pay";
    if (refusal) {
        logLine("devserver: union building %u not upgraded (%s)", building, refusal);
        return true;
    }
    u.exp -= cellOf(next, "consume_exp");
    w.funds -= cellOf(next, "consume_money");
    ++*level;
    logLine("devserver: union building %u upgraded to %d", building, *level);
    const uint32_t kinds[3][3] = {{8, u.exp, 0}, {9, w.funds, 0}, {10, building, static_cast<uint32_t>(*level)}};
    for (const auto& k : kinds) {
        Bytes r = command(1, 162, 18);
        put32(&r, 6, k[0]);
        put32(&r, 10, k[1]);
        put32(&r, 14, k[2]);
        queue(c, r, "(union building)");
    }
    return true;
}

// Leaving or dissolving: the connection's role ends up without a union.
void setRoleUnion(uint32_t id, const std::string& name, uint32_t logo, uint32_t position);

bool leaveUnion(Conn* c, uint8_t param, const Bytes& cmd) {
    recordCommand(c, param == 157 ? "union-dissolve" : "union-leave", cmd.substr(0, param == 157 ? 6 : 14));
    logLine("devserver: role %u %s the union", c->roleId, param == 157 ? "dissolved" : "left");
    if (worn()) setRoleUnion(0, "", 0, 0);
    queue(c, joinedUnion(0, "", 0, 0), "(no union)");
    return true;
}

// ---- The union shop ----

struct UnionOffer {
    const char* name;
    uint32_t count, cost;
};
const UnionOffer kUnionOffers[8] = {{"gem_gj_1", 1, 50},  {"potion_hp", 5, 20}, {"sword_01", 1, 120},
                                    {"gem_fy_1", 2, 80},  {"ring_04", 1, 150},  {"armor_01", 1, 100},
                                    {"gem_fz_1", 1, 60},  {"scroll_02", 3, 40}};

std::string unionShopJson(const OwnUnionState& u) {
    std::string goods;
    for (int i = 0; i < 8; ++i) {
        const UnionOffer& o = kUnionOffers[i];
        goods += std::string(i ? "," : "") + "{\"index\":" + std::to_string(i) + ",\"issell\":" +
                 (u.sold[i] ? "1" : "0") + ",\"sellnum\":" + std::to_string(o.count) +
                 ",\"costtype\":1,\"costnum\":" + std::to_string(o.cost) + ",\"orgname\":\"" + o.name + "\"}";
    }
    return "{\"lasttime\":7200,\"totalnum\":8,\"goods\":[" + goods + "]}";
}

bool unionShop(Conn* c, const Bytes& cmd) {
    if (cmd.size() < 142) return false;
    const std::string func = getText(cmd, 10, 128);
    if (func != "s_requestunionshoppinginfo" && func != "s_buyuniongood") return false;
    const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
    std::string data = cmd.substr(142, n);
    data = data.substr(0, data.find('\0'));
    long a[3] = {0, 0, 0};
    const char* p = data.c_str();
    for (long& v : a) {
        char* end = nullptr;
        v = std::strtol(p, &end, 10);
        p = *end == ',' ? end + 1 : end;
    }
    OwnUnionState& u = g_ownUnion[c->id];
    uint32_t points = contribution();
    if (func == "s_buyuniongood") {
        const bool ok = a[0] >= 0 && a[0] < 8 && !u.sold[a[0]] && points >= kUnionOffers[a[0]].cost;
        if (ok) {
            u.sold[a[0]] = true;
            points -= kUnionOffers[a[0]].cost;
        }
        logLine("devserver: union shop purchase %ld %s", a[0], ok ? "made" : "refused");
    } else if (a[1] == 1) {
        const uint32_t price = static_cast<uint32_t>(u.shopRefreshes * 10 + 10);
        if (!changeCurrency(c, "gold", -static_cast<long>(price))) {
            logLine("devserver: union shop refresh refused (%u gold)", price);
            return true;
        }
        ++u.shopRefreshes;
        for (bool& sold : u.sold) sold = false;
        logLine("devserver: union shop refreshed for %u gold", price);
    }
    sendContribution(c, points);
    queue(c, roleVar("DW_Union_SHOPPING_REFRESH_NUM", u.shopRefreshes), "(set var)");
    queue(c, clientCall("OnUnionShopInfo", unionShopJson(u)), "(union shop offers)");
    return true;
}

// Connections whose command before a union info ask was a server-time ask
// of the same read (the training page asks both in one frame; the own union
// page only the info, maybe after another page's server-time ask): the read.
std::map<int, unsigned long> g_timeAsked;
// Connections whose last union info ask got the own union: their member ask
// lists its members (the training page's gets the trainees).
std::map<int, bool> g_ownInfo;

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 149) {
        g_timeAsked[c->id] = param == 117 ? c->reads : 0;
        if (param == 117) return false;
    }
    if (param == 149 && cmd.size() >= 10) {
        recordCommand(c, "union-info", cmd.substr(0, 10));
        const bool training = g_training && (!held() || g_timeAsked[c->id] == c->reads);
        g_timeAsked[c->id] = 0;
        g_ownInfo[c->id] = !training && held();
        if (!training && held()) {
            queue(c, roleVar("UNION_TYPE", 2), "(union type)");
            queue(c, regularInfo(c), "(union info)");
            if (worn() && g_logSent.insert(c->id).second) queue(c, wornEvents(), "(union events)");
            return true;
        }
        if (!g_training) return false;
        queue(c, trainingInfo(c), "(training union info)");
        queue(c, roleVar("UNION_TYPE", 1), "(training union type)");
        return true;
    }
    if (param == 162 && cmd.size() >= 18 && get32(cmd, 6) == 3) return upgradeBuilding(c, cmd);
    if (param == 162 && cmd.size() >= 18) return donate(c, cmd);
    if (param == 154 && cmd.size() >= 14 && get32(cmd, 6) == 0 && held()) return leaveUnion(c, param, cmd);
    if (param == 157 && cmd.size() >= 6 && held()) return leaveUnion(c, param, cmd);
    if (param == 3 && held() && unionShop(c, cmd)) return false;
    if ((param == 154 || param == 155) && cmd.size() >= 14) return memberChange(c, param, cmd);
    if (param == 245 && cmd.size() >= 6) {
        recordCommand(c, "training-action", cmd.substr(0, 6));
        return true;
    }
    return false;
}

}  // namespace

bool unionTraining() { return g_training; }

bool unionOwn(const Conn* c) {
    if (!held()) return false;
    const auto it = g_ownInfo.find(c->id);
    return !g_training || (it != g_ownInfo.end() && it->second);
}

Bytes unionMemberList(const Conn* c) { return memberList(c); }

Bytes trainingMemberList(const Conn* c) {
    Bytes b = command(1, 156, 18);
    put32(&b, 10, 1);
    put32(&b, 14, 9);
    b += selfRecord(c, kRolePosition);
    const uint32_t now = worldServerTime();
    for (const TrainingMember& m : kTrainees) {
        Bytes r = memberRecord(m.id, m.name, m.position, m.level, m.online);
        put32(&r, 56, m.level * 7);
        put32(&r, 64, now - m.awayHours * 3600);
        b += r;
    }
    return b;
}

namespace {
// ---- The asked list (1/151) ----

const char* const kListNames[] = {"Ironroot", "Stormcrow", "Ashmere",  "Elmgate",   "Yewhold",  "Birchfall",
                                  "Rowanmark", "Hollybrook", "Larchwood", "Thornvale", "Mossgate", "Fernhold"};

// Union i (0-based) of the asked list. Ranks follow i from 1, except that
// unions 2 and 3 tie: one rank, equal power, members and level, the older
// founded first. Union 0 asks for more fight power than the sample role
// has; union 4 is full (20 of the hall's 20).
Bytes askedUnion(int i) {
    const uint32_t n = static_cast<uint32_t>(i);
    const bool tied = i == 2 || i == 3;
    Bytes r(708, '\0');
    put32(&r, 0, 20 + n);
    put32(&r, 4, tied ? 7000 : 9000 - 500 * n);
    put32(&r, 8, i == 4 ? 20 : (tied ? 12 : 15 - n));
    const size_t names = sizeof(kListNames) / sizeof(kListNames[0]);
    putText(&r, 12, 128, i < static_cast<int>(names) ? kListNames[i] : "Union " + std::to_string(i + 1));
    putText(&r, 140, 512, i == 0 ? "Only the strong" : "All are welcome");
    put32(&r, 652, i == 0 ? 50000 : 0);
    put32(&r, 656, 100 - n);
    put32(&r, 660, 1700000000u + n * 3600);
    put32(&r, 664, i < 3 ? n + 1 : n);
    put32(&r, 668, tied ? 3 : 5 - (n > 4 ? 4 : n));
    put32(&r, 672, 1);
    putText(&r, 676, 32, "Bram");
    return r;
}

Bytes askedUnionList() {
    Bytes b = command(1, 151, 10);
    put32(&b, 6, static_cast<uint32_t>(g_unionCount));
    for (int i = 0; i < g_unionCount; ++i) b += askedUnion(i);
    return b;
}

// ---- Joining (1/152) and founding (1/150) ----

// The own-union record (1/159) of a union the role now belongs to.
Bytes joinedUnion(uint32_t id, const std::string& name, uint32_t logo, uint32_t position) {
    Bytes b = command(1, 159, 6 + 152);
    put32(&b, 6, id);
    putText(&b, 10, 128, name);
    put32(&b, 6 + 132, logo);
    put32(&b, 6 + 136, position);
    put32(&b, 6 + 148, 2);
    return b;
}

// The own union as the town gives it: the list, the members, the union
// type, the events and the own union record.
void sendOwnUnion(Conn* c) {
    queue(c, unionList(), "(union list)");
    queue(c, memberList(c), "(union members)");
    if (!g_training) queue(c, roleVar("UNION_TYPE", 2), "(union type)");
    queue(c, events(), "(union events)");
    queue(c, ownUnion(), "(own union)");
    logLine("devserver: union sent");
}

bool askList(Conn* c, const Bytes& cmd) {
    recordCommand(c, "union-list", cmd.substr(0, 10));
    if (g_unionCount < 0) {
        if (!held() && !worn()) return false;
        queue(c, unionList(), "(union list)");
        return true;
    }
    logLine("devserver: union list of %d sent", g_unionCount);
    queue(c, askedUnionList(), "(union list)");
    return true;
}

bool join(Conn* c, const Bytes& cmd) {
    if (cmd.size() < 14) return false;
    recordCommand(c, "union-join", cmd.substr(0, 14));
    const uint32_t id = get32(cmd, 6);
    if (g_refuseJoin) {
        logLine("devserver: union join of %u refused", id);
        return true;
    }
    if (g_union && g_unionOnJoin && !g_joined) {
        // The union waiting for the role takes it in, whichever it asked.
        g_joined = true;
        logLine("devserver: union join of %u accepted into union %u", id, kUnionId);
        sendOwnUnion(c);
        return true;
    }
    logLine("devserver: union join of %u accepted", id);
    if (worn()) setRoleUnion(id, "Joined union", 1, 1);
    queue(c, joinedUnion(id, "Joined union", 1, 1), "(joined union)");
    return true;
}

bool found(Conn* c, const Bytes& cmd) {
    if (cmd.size() < 138) return false;
    recordCommand(c, "union-found", cmd.substr(0, 138));
    const std::string name = getText(cmd, 6, 128);
    const uint32_t badge = get32(cmd, 134);
    logLine("devserver: union founded name %s badge %u", name.c_str(), badge);
    if (worn()) setRoleUnion(kFoundedUnionId, name, badge, 5);
    queue(c, joinedUnion(kFoundedUnionId, name, badge, 5), "(founded union)");
    return true;
}

bool game(Conn* c, uint8_t param, const Bytes& cmd) {
    switch (param) {
    case 150:
        return found(c, cmd);
    case 151:
        return askList(c, cmd);
    case 152:
        return join(c, cmd);
    default:
        return false;
    }
}

bool handleAll(Conn* c, uint8_t param, const Bytes& cmd) {
    return game(c, param, cmd) || handle(c, param, cmd);
}

// The role data's union (role.json "union"): the union the role wears now.
void setRoleUnion(uint32_t id, const std::string& name, uint32_t logo, uint32_t position) {
    std::string& t = g_st.roleData;
    const size_t at = t.find("\"union\":{");
    const size_t end = at == std::string::npos ? at : t.find('}', at);
    if (end == std::string::npos) {
        logLine("devserver: no union in the role data");
        return;
    }
    std::string quoted;
    for (char ch : name) {
        if (ch == '"' || ch == '\\') quoted += '\\';
        quoted += ch;
    }
    t.replace(at, end + 1 - at,
              "\"union\":{\"unionid\":" + std::to_string(id) + ",\"logo\":" + std::to_string(logo) +
                  ",\"position\":" + std::to_string(position) + ",\"nclass\":0,\"ndegree\":0,\"unionname\":\"" +
                  quoted + "\"}");
}

// A role in no union.
void dropRoleUnion() { setRoleUnion(0, "", 0, 0); }

void event(Conn* c, WorldEvent e) {
    // A trainee (--training) keeps its role data's union, a training union, until it joins.
    if (e == WorldEvent::LoggedIn && g_union && g_unionOnJoin && !g_joined && !g_training) dropRoleUnion();
    if (e != WorldEvent::SceneLoaded || c->scene != kTownScene) return;
    if (!heldBySwitch()) return;
    sendOwnUnion(c);
    if (!g_conns) return;
    for (const auto& other : *g_conns) {
        if (other.get() != c && other->kind == Kind::Game && other->fd >= 0 && other->scene == kTownScene) {
            queue(other.get(), ownUnion(), "(own union again)");
            flush(other.get());
        }
    }
}

int option(int argc, char** argv, int i) {
    const std::string a = argv[i];
    if (a == "--union") {
        g_union = true;
        return 1;
    }
    if (a == "--union-on-join") {
        g_unionOnJoin = true;
        return 1;
    }
    if (a == "--training") {
        g_training = true;
        return 1;
    }
    if (a == "--enforce-rights") {
        g_enforceRights = true;
        return 1;
    }
    if (a == "--unions") {
        if (i + 1 >= argc) return -1;
        g_unionCount = std::atoi(argv[i + 1]);
        return g_unionCount >= 0 && g_unionCount <= 200 ? 2 : -1;
    }
    if (a == "--refuse-join") {
        g_refuseJoin = true;
        return 1;
    }
    return 0;
}

const RegisterTopic kUnions(Topic{
    "unions", &handleAll, &option,
    "[--union]   in the town: the union list, members, events and the own union (5); a later arrival\n"
    "  makes those already there announce their union to it; without --training the union info (1/149),\n"
    "  members (1/156), building upgrades (1/162 kind 3), leave (1/154), dissolve (1/157) and the union\n"
    "  shop (s_requestunionshoppinginfo, s_buyuniongood) are answered\n"
    "  [--unions N]   the asked union list (1/151): N unions, two of them tied on one rank\n"
    "  [--refuse-join]   a join request (1/152) is recorded and refused; without it the role joins\n"
    "  [--union-on-join]   with --union, the role is in no union until its first accepted join\n"
    "  (1/152), which puts it in the own union (5) whichever union it asked, as --union has it; with\n"
    "  --training, until then the role wears its role data's union as a training union\n"
    "[--training]   the union info ask (1/149) gets a training union, its member ask nine members\n"
    "[--enforce-rights]   kicks and appointments (1/154, 1/155) checked against the rights table",
    &event});

}  // namespace
}  // namespace dev
