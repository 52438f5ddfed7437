// devserver side of escort, mining and the overlord activity: the overlord
// scene 2004 is admitted (1/63); with --overlord, once it is loaded the fight
// phase starts (1/136 phase 2, result -1, the role as the overlord) and every
// vital-value report that follows in the scene ((1,247)/95, layout 0) is
// recorded byte for byte as "overlord-recovery". With --escort the vehicle
// list ((1,247)/101) and the plunder targets ((1,247)/105) are sent once the
// town is loaded. The plunder page's list request ((1,247)/104) is answered
// with --carts N carts (default 2), its rob request (107) is recorded and
// refused with a notice (199103 without robberies left, else 199102), and
// its purchase of one robbery (109) is answered with the new count (and
// zp_buy_rob_count raised), or refused (logged, no answer) with
// --refuse-rob-buy. The runs and robberies left are the day's allowance as
// the activity list counts it: 2 runs and 5 robberies, plus those bought, less
// those used.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DevServer.h"

namespace dev {
namespace {

constexpr uint32_t kTownScene = 1000;
constexpr uint32_t kOverlordScene = 2004;
// Shared with the other players, as the team dungeon: the client reports it loaded (1/23).
constexpr uint32_t kOverlordSceneType = 5;
bool g_overlord = false;
bool g_escort = false;
bool g_refuseRobBuy = false;
bool g_plunderFall = false;
constexpr uint32_t kEscortScene = 2007;
constexpr uint32_t kPlunderScene = 2008;
constexpr long kCart = 3001;
constexpr long kEscortReward = 800, kPlunderReward = 500;
// The cart's hit points in the plunder, per connection (-1: not yet hit).
std::vector<std::pair<int, long>> g_cartHp;
// Connections whose robber fell in the plunder: his hits no longer count.
std::vector<int> g_robberFell;

bool robberFell(const Conn* c) {
    for (int id : g_robberFell)
        if (id == c->id) return true;
    return false;
}

long& cartHp(const Conn* c) {
    for (auto& h : g_cartHp)
        if (h.first == c->id) return h.second;
    g_cartHp.emplace_back(c->id, -1);
    return g_cartHp.back().second;
}
// The day's escort runs and robberies before any is bought (as the activity list counts them).
constexpr long kEscortBase = 2;
constexpr long kRobBase = 5;
int g_carts = 2;
// Robberies left, per connection id (the day's allowance at the start).
std::vector<std::pair<int, uint32_t>> g_robberies;
// Connections whose overlord fight phase was sent.
std::vector<int> g_fightSent;

// 1/136: overlord, player concerned, phase, players gathered, the two
// buffers' values, their duration, the activity time and the result.
Bytes overlordState(uint32_t overlord, uint32_t player, uint32_t phase, uint32_t gathered, float value1,
                    float value2, uint32_t durationMs, uint32_t timeMs, int32_t result) {
    Bytes b = command(1, 136, 42);
    put32(&b, 6, overlord);
    put32(&b, 10, player);
    put32(&b, 14, phase);
    put32(&b, 18, gathered);
    putF(&b, 22, value1);
    putF(&b, 26, value2);
    put32(&b, 30, durationMs);
    put32(&b, 34, timeMs);
    put32(&b, 38, static_cast<uint32_t>(result));
    return b;
}

// (1,247)/101: star and mark per vehicle, then the runs left.
Bytes vehicleList(const std::vector<std::pair<uint32_t, uint32_t>>& vehicles, uint32_t protections) {
    Bytes b = command(1, 247, 18 + 8 * vehicles.size());
    put32(&b, 6, 101);
    put32(&b, 10, static_cast<uint32_t>(vehicles.size()));
    put32(&b, 14, protections);
    for (size_t i = 0; i < vehicles.size(); ++i) {
        put32(&b, 18 + 8 * i, vehicles[i].first);
        put32(&b, 22 + 8 * i, vehicles[i].second);
    }
    return b;
}

struct Target {
    uint32_t star;
    std::string owner;
    uint32_t value;
};

// (1,247)/105: the remaining plunder count and 45-byte target records.
Bytes robberList(const std::vector<Target>& targets, uint32_t remaining) {
    Bytes b = command(1, 247, 18 + 45 * targets.size());
    put32(&b, 6, 105);
    put32(&b, 10, static_cast<uint32_t>(targets.size()));
    put32(&b, 14, remaining);
    for (size_t i = 0; i < targets.size(); ++i) {
        const size_t o = 18 + 45 * i;
        put32(&b, o, targets[i].star);
        putText(&b, o + 8, 33, targets[i].owner);
        put32(&b, o + 41, targets[i].value);
    }
    return b;
}

// The day's allowance as the activity list counts it: the base, plus what
// was bought, less what was used (role variables), never below 0.
uint32_t allowance(long base, const char* bought, const char* used) {
    const long left = base + roleVarOf(bought) - roleVarOf(used);
    return left > 0 ? static_cast<uint32_t>(left) : 0u;
}

uint32_t& robberies(const Conn* c) {
    for (auto& r : g_robberies)
        if (r.first == c->id) return r.second;
    g_robberies.emplace_back(c->id, allowance(kRobBase, "zp_buy_rob_count", "zp_day_use_rob_count"));
    return g_robberies.back().second;
}

// The --carts N carts: owners "Cart1".. with role ids 7101.., stars 1-5 in turn.
std::vector<Target> carts() {
    std::vector<Target> out;
    for (int i = 0; i < g_carts; ++i)
        out.push_back(Target{static_cast<uint32_t>(i % 5 + 1), "Cart" + std::to_string(i + 1),
                             static_cast<uint32_t>(7101 + i)});
    return out;
}

// The targets --escort sends once the town is loaded.
std::vector<Target> pushedTargets() { return {{4, "Bram", 1200}, {9, "Cira", 5400}}; }

// The plunder page's requests: the list (104), a rob (107) and buying one robbery (109).
bool plunder(Conn* c, const Bytes& cmd) {
    const uint32_t sub = get32(cmd, 6);
    if (sub == 104) {
        recordCommand(c, "plunder list", cmd.substr(0, 10));
        queue(c, robberList(carts(), robberies(c)), "(plunder carts)");
        logLine("devserver: plunder list of %d carts", g_carts);
        return true;
    }
    if (sub == 107 && cmd.size() >= 18) {
        recordCommand(c, "plunder rob", cmd.substr(0, 18));
        logLine("devserver: plunder rob star %u owner %u", get32(cmd, 10), get32(cmd, 14));
        if (robberies(c) == 0) {
            queue(c, serverNotice(199103), "(no robberies left)");
            return true;
        }
        if (g_st.openFights) {
            --robberies(c);
            sendRoleVar(c, "zp_day_use_rob_count", roleVarOf("zp_day_use_rob_count") + 1, "(robbery used)");
            enterEscortFight(c, true);
            return true;
        }
        // Without the fights the player is told why nothing follows.
        std::string owner = "?";
        std::vector<Target> shown = carts();
        const std::vector<Target> pushed = pushedTargets();
        shown.insert(shown.end(), pushed.begin(), pushed.end());
        for (const Target& t : shown)
            if (t.value == get32(cmd, 14)) owner = t.owner;
        queue(c, serverNotice(199102, owner), "(robbery refused)");
        return true;
    }
    if (sub == 109 && cmd.size() >= 14) {
        recordCommand(c, "plunder buy", cmd.substr(0, 14));
        if (g_refuseRobBuy) {
            logLine("devserver: plunder purchase refused");
            return true;
        }
        robberies(c) += get32(cmd, 10);
        sendRoleVar(c, "zp_buy_rob_count", roleVarOf("zp_buy_rob_count") + static_cast<long>(get32(cmd, 10)),
                    "(robberies bought today)");
        Bytes r = extCommand(109, 14);
        put32(&r, 10, robberies(c));
        queue(c, r, "(robberies bought)");
        return true;
    }
    return false;
}

bool fightSent(const Conn* c) {
    for (int id : g_fightSent)
        if (id == c->id) return true;
    return false;
}

// The star of the cart each connection escorts (0: none started).
std::map<int, uint32_t> g_runStar;

// An arrived cart pays what the escort page promised for its star
// (data/dartvehicle.csv "baseIncome", and the "goodreward" goods, "goodsnum"
// "xN" of them); a star the table lacks pays kEscortReward.
void payEscort(Conn* c) {
    const auto star = g_runStar.find(c->id);
    const std::map<std::string, std::string> row =
        dataRow("dartvehicle.csv", std::to_string(star == g_runStar.end() ? 0u : star->second));
    const auto income = row.find("baseIncome");
    const long money = income == row.end() ? kEscortReward : std::strtol(income->second.c_str(), nullptr, 10);
    changeCurrency(c, "money", money > 0 ? money : kEscortReward, "(escort reward)");
    const auto goods = row.find("goodreward");
    const auto num = row.find("goodsnum");
    if (goods != row.end() && !goods->second.empty()) {
        const std::string count = num == row.end() ? "" : num->second;
        const long n = std::strtol(count.c_str() + (!count.empty() && (count[0] == 'x' || count[0] == 'X')), nullptr, 10);
        giveGoods(c, goods->second, n >= 1 && n <= 99 ? static_cast<int>(n) : 1);
    }
    g_runStar.erase(c->id);
}

// The end of an escort run (the cart arrived) or of a plunder (it fell).
void escortFightOver(Conn* c, bool arrived) {
    if (arrived) payEscort(c);
    else changeCurrency(c, "money", kPlunderReward, "(plunder reward)");
    queue(c, clientCall("OnEscortOver", arrived ? "199120" : "199121"), "(escort fight over)");
    logLine("devserver: %s", arrived ? "escort run over (cart arrived)" : "plunder fight won (cart fallen)");
}

// A hit on the cart in the plunder (1/122: kind at 6, id at 10, the damage
// at 14, the hit points the client holds at 18) is dealt; at 0 the cart falls
// (1/28: id at 10, kind at 14) and the plunder is won. The core records the
// report too.
void hitCart(Conn* c, const Bytes& cmd) {
    if (c->scene != kPlunderScene || get32(cmd, 6) != 2 || get32(cmd, 10) != kCart) return;
    if (robberFell(c)) {
        logLine("devserver: plunder cart hit by a fallen robber ignored");
        return;
    }
    long& hp = cartHp(c);
    if (hp == 0) return;
    const long damage = static_cast<long>(get32(cmd, 14));
    if (hp < 0) hp = static_cast<long>(get32(cmd, 18));
    hp = damage >= hp ? 0 : hp - damage;
    Bytes dealt = command(1, 122, 43);
    put32(&dealt, 6, 2);
    put32(&dealt, 10, kCart);
    put32(&dealt, 14, static_cast<uint32_t>(damage));
    queue(c, dealt, "(cart hit)");
    logLine("devserver: plunder cart hit %ld, %ld left", damage, hp);
    if (hp > 0) return;
    Bytes fell = command(1, 28, 70);
    put32(&fell, 10, kCart);
    put32(&fell, 14, 2);
    queue(c, fell, "(cart fallen)");
    escortFightOver(c, false);
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 3 && cmd.size() >= 142 && getText(cmd, 10, 128) == "notify_escort_arrived") {
        if (c->scene == kEscortScene) escortFightOver(c, true);
        else logLine("devserver: escort arrival out of its scene ignored");
        return true;
    }
    if (param == 122 && cmd.size() >= 43) hitCart(c, cmd);
    if (param == 63 && g_st.world && cmd.size() >= 67 && get32(cmd, 10) == kOverlordScene) {
        if (get32(cmd, 26) != 0) c->roleId = get32(cmd, 26);
        logLine("devserver: scene request %u (overlord)", kOverlordScene);
        c->scene = kOverlordScene;
        c->instance = c->nextInstance++;
        Bytes admitted = admission(kOverlordScene, get32(cmd, 14), c->instance);
        put32(&admitted, 62, kOverlordSceneType);
        queue(c, admitted, "(admitted)");
        worldEvent(c, WorldEvent::SceneAdmitted);
        return true;
    }
    if (param == 247 && cmd.size() >= 10 && plunder(c, cmd)) return true;
    // The overlord refill's report: layout 0 (offsets 10 and 38 zero). The
    // core logs it too.
    if (param == 247 && cmd.size() >= 46 && get32(cmd, 6) == 95 && get32(cmd, 10) == 0 && get32(cmd, 38) == 0 &&
        c->scene == kOverlordScene && fightSent(c)) {
        recordCommand(c, "overlord-recovery", cmd.substr(0, 46));
    }
    return false;
}

void event(Conn* c, WorldEvent e) {
    if (e == WorldEvent::SceneLoaded && g_plunderFall && c->scene == kPlunderScene) {
        roleFalls(c);
        g_robberFell.push_back(c->id);
    }
    if (e == WorldEvent::SceneLoaded && g_overlord && c->scene == kOverlordScene && !fightSent(c)) {
        queue(c, overlordState(c->roleId, c->roleId, 2, 6, 0.5f, 0.25f, 30000, 0, -1), "(overlord fight)");
        g_fightSent.push_back(c->id);
        logLine("devserver: overlord fight sent");
    }
    if (e == WorldEvent::SceneLoaded && g_escort && c->scene == kTownScene) {
        queue(c, vehicleList({{2, 0}, {5, 1}}, allowance(kEscortBase, "zp_buy_protect_count", "zp_day_use_protect_count")),
              "(vehicles)");
        queue(c, robberList(pushedTargets(), robberies(c)), "(plunder targets)");
        logLine("devserver: escort lists sent");
    }
}

int option(int argc, char** argv, int i) {
    (void)argc;
    const std::string a = argv[i];
    if (a == "--overlord") {
        g_overlord = true;
        return 1;
    }
    if (a == "--escort") {
        g_escort = true;
        return 1;
    }
    if (a == "--plunder-fall") {
        g_plunderFall = true;
        return 1;
    }
    if (a == "--refuse-rob-buy") {
        g_refuseRobBuy = true;
        return 1;
    }
    if (a == "--carts") {
        if (i + 1 >= argc) return -1;
        g_carts = std::atoi(argv[i + 1]);
        return g_carts >= 0 && g_carts <= 50 ? 2 : -1;
    }
    return 0;
}

const RegisterTopic kEscort(Topic{
    "escort", &handle, &option,
    "[--overlord] [--escort]   the overlord fight starts once scene 2004 is loaded (its refill report is\n"
    "  recorded); the vehicle list and plunder targets are sent once the town is loaded\n"
    "  [--carts N]   the plunder list request (247/104) is answered with N carts (0-50, default 2)\n"
    "  [--refuse-rob-buy]   buying a robbery (247/109) is refused (no answer); rob requests (107) are recorded\n"
    "  [--plunder-fall]   with --open-fights the role falls (1/52, HP 0) once the plunder scene 2008 is loaded",
    &event});

}  // namespace

void enterEscortFight(Conn* c, bool plunder, uint32_t star) {
    const uint32_t scene = plunder ? kPlunderScene : kEscortScene;
    if (!plunder) g_runStar[c->id] = star;
    cartHp(c) = -1;
    g_robberFell.erase(std::remove(g_robberFell.begin(), g_robberFell.end(), c->id), g_robberFell.end());
    sendRoleVar(c, "zp_biaoCheObjId", kCart, "(escort cart)");
    sendRoleVar(c, "DW_IS_ROBBER", plunder ? 1 : 0, "(robber or escort)");
    c->scene = scene;
    c->instance = c->nextInstance++;
    queue(c, admission(scene, 0, c->instance), plunder ? "(plunder scene)" : "(escort scene)");
    logLine("devserver: %s scene %u", plunder ? "plunder fight" : "escort run", scene);
    worldEvent(c, WorldEvent::SceneAdmitted);
}
}  // namespace dev
