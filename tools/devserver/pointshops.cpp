// devserver side of the point shops and the black market. The player
// script's notifies (1/3):
// - "s_requestscoreshoppinginfo" (a,refresh,shop type): shop type 1 the score
//   shop, 2 the token shop (refused with "totalnum" 5 under --refuse-token);
//   answered with the role's points (1/26) and the client call OnScoreShopInfo
//   with the offers ("lasttime" the seconds to the two-hourly renewal). A
//   paid refresh takes 10 gold (1/24).
// - "s_requestblackshoppinginfo" (a,refresh,0): the black market's eight
//   offers; a paid refresh takes min(20 + refreshes x 10, 100) gold (1/24),
//   counts DW_BLACK_SHOPPING_REFRESH_NUM (1/26) and renews the offers. The
//   answer is the points and the refresh count (1/26), then OnBlackShopInfo.
// - "s_buygoodscostscore" (index,shop type,0) and "s_buyblackgood" (index,0,0):
//   the price is taken (points 1/26, gold or money 1/24), the offer counted,
//   the bought goods go into the bag (onto their stack, 1/15, or as a new
//   stack, 1/11), and the shop's offers are sent again. Each is logged ("devserver: notify ... ").

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "DevServer.h"

namespace dev {
namespace {

constexpr std::time_t kRenewSeconds = 2 * 60 * 60;

bool g_refuseToken = false;
// The points are the role's variables (its record starts them at 2000
// TOTALSCORES, 900 FM_YANWU_POINT and 300 FM_CANYE_POINT): the bag and the
// shops read the same values.
const char* pointsVar(long type) { return type == 2 ? "FM_YANWU_POINT" : "TOTALSCORES"; }
int g_refreshes = 0;    // DW_BLACK_SHOPPING_REFRESH_NUM
int g_blackRound = 0;   // which offer set the black market shows

struct PointOffer {
    int index;
    const char* name;
    int maxsell, sold, num, cost;
};
// Score shop (type 1) and token shop (type 2).
std::vector<PointOffer> g_score = {
    {11, "potion_hp", 3, 0, 5, 100}, {12, "gem_gj_1", 2, 0, 1, 300}, {13, "sword_01", 1, 1, 1, 800},
    {14, "ring_04", 1, 0, 1, 600},   {15, "scroll_02", 5, 0, 2, 50}, {16, "armor_01", 1, 0, 1, 900},
};
std::vector<PointOffer> g_token = {
    {21, "gem_fy_1", 2, 0, 1, 200}, {22, "potion_hp", 5, 0, 3, 60}, {23, "cloak_04", 1, 0, 1, 700},
    {24, "yaoping", 9, 0, 5, 30},   {25, "sword_03", 1, 0, 1, 900}, {26, "scroll_02", 3, 0, 1, 80},
};

struct BlackOffer {
    int index;
    const char* name;
    int costless, sellnum, costtype, cost;
    bool sold;
};
// Two offer sets; a paid refresh moves to the other one.
const BlackOffer kBlackSets[2][8] = {
    {{31, "potion_hp", 0, 5, 2, 500, false},
     {32, "gem_gj_1", 1, 1, 1, 30, false},
     {33, "huoyanjingshi_1", 0, 2, 3, 120, false},
     {34, "ring_04", 0, 1, 1, 80, false},
     {35, "scroll_02", 0, 3, 2, 900, false},
     {36, "cloak_04", 0, 1, 3, 250, false},
     {37, "leitingjingshi_1", 1, 2, 2, 1500, false},
     {38, "sword_03", 0, 1, 1, 200, true}},
    {{41, "potion_hp", 1, 10, 1, 15, false},
     {42, "gem_fy_1", 0, 1, 2, 800, false},
     {43, "scroll_02", 0, 4, 3, 200, false},
     {44, "armor_01", 0, 1, 1, 120, false},
     {45, "yaoping", 0, 5, 2, 300, false},
     {46, "cloth_00", 0, 1, 3, 90, false},
     {47, "gem_gj_1", 1, 2, 1, 60, false},
     {48, "huoyanjingshi_1", 0, 1, 2, 2000, false}},
};
std::vector<BlackOffer> g_black(std::begin(kBlackSets[0]), std::end(kBlackSets[0]));

std::string pointJson(int type) {
    const std::vector<PointOffer>& list = type == 2 ? g_token : g_score;
    std::string goods;
    for (const PointOffer& o : list) {
        goods += std::string(goods.empty() ? "" : ",") + "{\"index\":" + std::to_string(o.index) +
                 ",\"maxsell\":" + std::to_string(o.maxsell) + ",\"issell\":" + std::to_string(o.sold) +
                 ",\"num\":" + std::to_string(o.num) + ",\"scorecost\":" + std::to_string(o.cost) +
                 ",\"origname\":\"" + o.name + "\"}";
    }
    const int total = type == 2 && g_refuseToken ? 5 : 6;
    // The offers renew every two hours; the page counts down to the renewal.
    static std::time_t renewAt = 0;
    const std::time_t now = std::time(nullptr);
    if (now >= renewAt) renewAt = now + kRenewSeconds;
    return "{\"shoptype\":" + std::to_string(type) + ",\"lasttime\":" + std::to_string(renewAt - now) +
           ",\"totalnum\":" + std::to_string(total) +
           ",\"goods\":[" + goods + "]}";
}

std::string blackJson() {
    std::string goods;
    for (const BlackOffer& o : g_black) {
        goods += std::string(goods.empty() ? "" : ",") + "{\"index\":" + std::to_string(o.index) +
                 ",\"orgname\":\"" + o.name + "\",\"iscostless\":" + std::to_string(o.costless) +
                 ",\"sellnum\":" + std::to_string(o.sellnum) + ",\"costtype\":" + std::to_string(o.costtype) +
                 ",\"costnum\":" + std::to_string(o.cost) + ",\"issell\":" + (o.sold ? "1" : "0") + "}";
    }
    return "{\"lasttime\":600,\"goods\":[" + goods + "]}";
}

void sendPointShop(Conn* c, int type) {
    queue(c, roleVar(pointsVar(type), static_cast<int>(roleVarOf(pointsVar(type)))), "(set var)");
    queue(c, clientCall("OnScoreShopInfo", pointJson(type)), "(point shop offers)");
}

void sendBlack(Conn* c) {
    queue(c, roleVar("FM_CANYE_POINT", static_cast<int>(roleVarOf("FM_CANYE_POINT"))), "(set var)");
    queue(c, roleVar("DW_BLACK_SHOPPING_REFRESH_NUM", g_refreshes), "(set var)");
    queue(c, clientCall("OnBlackShopInfo", blackJson()), "(black market offers)");
}

// The three numbers of a call's data ("a,b,c"); missing ones are 0.
void args(const std::string& data, long out[3]) {
    const char* p = data.c_str();
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        out[i] = std::strtol(p, &end, 10);
        if (end == p) out[i] = 0;
        p = std::strchr(end, ',');
        if (!p) {
            for (int k = i + 1; k < 3; ++k) out[k] = 0;
            return;
        }
        ++p;
    }
}

// The bought goods go into the bag: onto its stack (1/15) or as a new one (1/11).
void deliver(Conn* c, const char* name, int count) {
    if (count > 0) giveGoods(c, name, count);
}

void buyPoints(Conn* c, long index, long type) {
    std::vector<PointOffer>& list = type == 2 ? g_token : g_score;
    const long points = roleVarOf(pointsVar(type));
    const auto it = std::find_if(list.begin(), list.end(), [&](const PointOffer& o) { return o.index == index; });
    if (it == list.end() || it->maxsell - it->sold < 1 || points < it->cost) {
        logLine("devserver: point shop purchase %ld refused", index);
        return;
    }
    setRoleVar(pointsVar(type), points - it->cost);
    ++it->sold;
    deliver(c, it->name, it->num);
    sendPointShop(c, type == 2 ? 2 : 1);
}

void buyBlack(Conn* c, long index) {
    const auto it = std::find_if(g_black.begin(), g_black.end(), [&](const BlackOffer& o) { return o.index == index; });
    if (it == g_black.end() || it->sold) {
        logLine("devserver: black market purchase %ld refused", index);
        return;
    }
    if (it->costtype == 1 || it->costtype == 2) {
        if (!changeCurrency(c, it->costtype == 1 ? "gold" : "money", -it->cost)) {
            logLine("devserver: black market purchase %ld refused", index);
            return;
        }
    } else if (it->costtype == 3 && roleVarOf("FM_CANYE_POINT") >= it->cost) {
        setRoleVar("FM_CANYE_POINT", roleVarOf("FM_CANYE_POINT") - it->cost);
    } else {
        logLine("devserver: black market purchase %ld refused", index);
        return;
    }
    it->sold = true;
    deliver(c, it->name, it->sellnum);
    sendBlack(c);
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 3 || cmd.size() < 142) return false;
    const std::string func = getText(cmd, 10, 128);
    if (func != "s_requestscoreshoppinginfo" && func != "s_requestblackshoppinginfo" &&
        func != "s_buygoodscostscore" && func != "s_buyblackgood")
        return false;
    const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
    std::string data = cmd.substr(142, n);
    data = data.substr(0, data.find('\0'));
    logLine("devserver: notify %s %s", func.c_str(), data.c_str());
    long a[3];
    args(data, a);
    if (func == "s_requestscoreshoppinginfo") {
        const int type = a[2] == 2 ? 2 : 1;
        if (a[1] == 1) {
            if (!changeCurrency(c, "gold", -10)) return false;
            for (PointOffer& o : type == 2 ? g_token : g_score) o.sold = 0;
        }
        sendPointShop(c, type);
    } else if (func == "s_requestblackshoppinginfo") {
        if (a[1] == 1) {
            const uint32_t price = static_cast<uint32_t>(std::min(20 + g_refreshes * 10, 100));
            if (!changeCurrency(c, "gold", -static_cast<long>(price))) return false;
            ++g_refreshes;
            g_blackRound = 1 - g_blackRound;
            g_black.assign(std::begin(kBlackSets[g_blackRound]), std::end(kBlackSets[g_blackRound]));
            logLine("devserver: black market refreshed for %u gold", price);
        }
        sendBlack(c);
    } else if (func == "s_buygoodscostscore") {
        buyPoints(c, a[0], a[1]);
    } else {
        buyBlack(c, a[0]);
    }
    // Answered; recording topics and the core still see the notify.
    return false;
}

int option(int, char** argv, int i) {
    if (std::strcmp(argv[i], "--refuse-token") != 0) return 0;
    g_refuseToken = true;
    return 1;
}

const RegisterTopic kPointShops(Topic{"pointshops", &handle, &option,
                                      "[--refuse-token]   the token shop's offers carry \"totalnum\" 5 (refused)",
                                      nullptr});

}  // namespace
}  // namespace dev
