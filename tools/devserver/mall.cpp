// devserver side of the mall: the mall's JSON (mallJson: seven top-ups with a
// month card, ten item offers with a 3-s discount and a weekly limit, VIP and
// material offers; shopdata.cpp answers "s_requestshoppinginfo" with it). The
// gold buys ("s_buygoodscostsgold",
// "s_buyvipgood", "s_buymaterialgoods") take the price from gold or money
// (1/24) and count limited offers in their DW_ variable (1/26). A top-up
// request (1/247 sub-id 97, 407 bytes) is recorded and answered with an order
// id holding a quote and the "/Pay" address of the HTTP side, unless
// --refuse-topup; after a "/Pay" post of that order the next ping credits the
// offer: its gold, with its bonus on the offer's first purchase
// ("DW_SHOPPING_MALL_<origname>_<liunumber>"), the same gold as VIP experience,
// then the client call OnChargeSuccess ("text|vip level|vip experience|amount",
// the level and experience before the charge, the amount counted up). A level gift-bag
// purchase ("s_BuyLvGiftBag") takes the offer's gold and marks the row
// bought ("LVGIFTGOODS_<row>"); the month-card claim (the notify
// "notify_getmonthcardreward") is logged and recorded. A charge marks the
// role as charged ("DW_FIRST_CHARGE", "PLAYER_ALL_CHARGE_RMB_NUM"), and the
// town script's "s_chargereward" gives the first-charge or honour gift once.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "DevServer.h"

namespace dev {

namespace {

bool g_refuseTopUp = false;
int g_orders = 0;
// Order id -> top-up offer index, from the answers to top-up requests.
std::map<std::string, int> g_orderOffers;
// "/Pay" posts not yet credited (order, price), filled by the HTTP thread.
std::mutex g_payMutex;
std::vector<std::pair<std::string, std::string>> g_pays;

// nameid: the offer's name in the language table.
struct TopUp {
    int index;
    const char* name;
    float cost;
    uint32_t gold, bonus, reward;
    int nameid;
};
const TopUp kTopUps[] = {
    {1, "monthcard", 25.0f, 300, 0, 0, 180980},  {2, "gold_bag", 6.0f, 60, 60, 0, 180981},
    {3, "gold_bag", 30.0f, 300, 300, 0, 180982}, {4, "gold_bag", 68.0f, 680, 0, 10, 180983},
    {5, "gold_bag", 128.0f, 1280, 0, 15, 180984}, {6, "gold_bag", 328.0f, 3280, 0, 20, 180985},
    {7, "gold_bag", 648.0f, 6480, 0, 25, 180986},
};

// tab 1 item, 2 VIP, 3 material; sale 1 with seconds left; limit type and count.
struct Offer {
    int tab, index;
    const char* name;
    int viplevel, sale, costtype, cost, costless, seconds, limittype, numlimit;
};
const Offer kOffers[] = {
    {1, 1, "sword_01", 0, 0, 0, 40, 0, 0, 0, 0},
    {1, 2, "armor_01", 0, 1, 0, 100, 80, 3, 0, 0},
    {1, 3, "potion_hp", 0, 0, 0, 30, 0, 0, 2, 5},
    {1, 4, "gem_red_1", 0, 2, 0, 120, 90, 0, 0, 0},
    {1, 5, "statue_01", 0, 0, 0, 60, 0, 0, 1, 3},
    {1, 6, "cloth_00", 0, 0, 0, 50, 0, 0, 0, 0},
    {1, 7, "ring_04", 0, 0, 0, 70, 0, 0, 0, 0},
    {1, 8, "scroll_02", 0, 0, 0, 20, 0, 0, 0, 0},
    {1, 9, "huoyanjingshi_1", 0, 0, 0, 90, 0, 0, 0, 0},
    {1, 10, "leitingjingshi_1", 0, 0, 0, 90, 0, 0, 0, 0},
    {2, 11, "sword_01", 3, 0, 1, 5000, 0, 0, 4, 1},
    {2, 12, "armor_01", 0, 2, 0, 150, 120, 0, 0, 0},
    {3, 21, "huoyanjingshi_1", 0, 0, 1, 2000, 0, 0, 1, 10},
    {3, 22, "leitingjingshi_1", 0, 0, 0, 25, 0, 0, 0, 0},
};

const char* const kLimitWords[3] = {"GOLDTOWER", "VIPTOWER", "MATERIAL"};
const char* const kPeriods[4] = {"DAY", "WEEK", "MONTH", "CONST"};

std::string num(double d) {
    char sz[32];
    std::snprintf(sz, sizeof(sz), "%g", d);
    return sz;
}

}  // namespace

std::string mallJson(int tab) {
    std::string gold, lists[4];
    for (const TopUp& t : kTopUps) {
        gold += std::string(gold.empty() ? "" : ",") + "{\"index\":" + std::to_string(t.index) + ",\"origname\":\"" +
                t.name + "\",\"type\":1,\"rewardper\":" + std::to_string(t.reward) +
                ",\"appproductid\":\"com.veil.gold" + std::to_string(t.index) + "\",\"selkaproductid\":\"veil.gold." +
                std::to_string(t.index) + "\",\"liunumber\":" + std::to_string(t.index) +
                ",\"sellcost\":" + num(t.cost) + ",\"buybacknum\":" + std::to_string(t.bonus) +
                ",\"sellnum\":" + std::to_string(t.gold) + ",\"nameid\":" + std::to_string(t.nameid) +
                ",\"firstimageid\":25,\"firsticonid\":95}";
    }
    int counts[4] = {7, 0, 0, 0};
    for (const Offer& o : kOffers) {
        std::string& list = lists[o.tab];
        list += std::string(list.empty() ? "" : ",") + "{\"index\":" + std::to_string(o.index) +
                ",\"viplevel\":" + std::to_string(o.viplevel) + ",\"origname\":\"" + o.name +
                "\",\"goodstype\":" + std::to_string(o.sale) + ",\"costtype\":" + std::to_string(o.costtype) +
                ",\"cost\":" + std::to_string(o.cost) + ",\"costless\":" + std::to_string(o.costless) +
                ",\"timelimite\":" + std::to_string(o.seconds) + ",\"limittype\":" + std::to_string(o.limittype) +
                ",\"numlimit\":" + std::to_string(o.limittype ? o.numlimit : -1) + "}";
        ++counts[o.tab];
    }
    return "{\"shoptype\":" + std::to_string(tab) + ",\"sellitemnum\":" + std::to_string(counts[1]) +
           ",\"sellgoldnum\":" + std::to_string(counts[0]) + ",\"sellvipnum\":" + std::to_string(counts[2]) +
           ",\"sellmaterilnum\":" + std::to_string(counts[3]) + ",\"sellitem\":[" + lists[1] + "],\"sellgold\":[" +
           gold + "],\"sellvip\":[" + lists[2] + "],\"sellmaterial\":[" + lists[3] + "]}";
}

namespace {

// "a,b,c" as numbers.
std::vector<long> args(const std::string& data) {
    std::vector<long> out;
    const char* p = data.c_str();
    while (*p) {
        char* end = nullptr;
        out.push_back(std::strtol(p, &end, 10));
        if (end == p) break;
        p = *end == ',' ? end + 1 : end;
    }
    return out;
}

void buy(Conn* c, const std::string& func, const std::string& data) {
    const int tab = func == "s_buygoodscostsgold" ? 1 : func == "s_buyvipgood" ? 2 : 3;
    const std::vector<long> a = args(data);
    const long index = a.size() > 0 ? a[0] : 0;
    const long count = a.size() > 1 ? a[1] : 0;
    logLine("devserver: mall buy %s index %ld count %ld", func.c_str(), index, count);
    for (const Offer& o : kOffers) {
        if (o.tab != tab || o.index != index || count < 1) continue;
        const uint64_t price = static_cast<uint64_t>(o.sale == 1 || o.sale == 2 ? o.costless : o.cost) * count;
        const char* currency = tab == 1 || o.costtype == 0 ? "gold" : "money";
        if (price > static_cast<uint64_t>(roleBase(currency))) {
            logLine("devserver: mall buy refused, %llu over the balance", static_cast<unsigned long long>(price));
            return;
        }
        changeCurrency(c, currency, -static_cast<long>(price));
        if (o.limittype >= 1 && o.limittype <= 4) {
            static std::map<std::string, int> s_bought;
            const std::string var =
                std::string("DW_") + kLimitWords[tab - 1] + "_" + kPeriods[o.limittype - 1] + "_" + o.name;
            s_bought[var] += static_cast<int>(count);
            queue(c, roleVar(var, s_bought[var]), "(set var)");
        }
        return;
    }
}

// A level gift bag row bought once, at its VIP price from its VIP level.
void buyLevelGift(Conn* c, int rowKey) {
    const auto row = dataRow("lvgiftgoods.csv", std::to_string(rowKey));
    const std::string var = "LVGIFTGOODS_" + std::to_string(rowKey);
    auto cell = [&](const char* column) {
        const auto it = row.find(column);
        return it == row.end() ? 0L : std::strtol(it->second.c_str(), nullptr, 10);
    };
    if (row.empty() || roleVarOf(var) == 1) {
        logLine("devserver: level gift %d refused", rowKey);
        return;
    }
    const long price = static_cast<long>(roleDataVipLevel()) >= cell("viplevel") ? cell("vipprice") : cell("saleprice");
    if (!changeCurrency(c, "gold", -price)) return;
    sendRoleVar(c, var, 1, "(level gift bought)");
}

// The charge gifts of the town script's "s_chargereward": "first_charge"
// once the role has charged ("DW_FIRST_CHARGE"), "zunxiang_libao" from a
// total charge of 50; each once ("FM_FIRST_CHARGE_REWARD",
// "DW_BUY_ZHUNXIANGLIBAO"), with the goods of its table's rows.
void chargeReward(Conn* c, const std::string& kind) {
    const bool first = kind == "first_charge";
    if (!first && kind != "zunxiang_libao") {
        logLine("devserver: s_chargereward of no gift \"%s\"", kind.c_str());
        return;
    }
    const char* taken = first ? "FM_FIRST_CHARGE_REWARD" : "DW_BUY_ZHUNXIANGLIBAO";
    const bool due = first ? roleVarOf("DW_FIRST_CHARGE") >= 1 : roleVarOf("PLAYER_ALL_CHARGE_RMB_NUM") >= 50;
    if (!due || roleVarOf(taken) >= 1) {
        logLine("devserver: s_chargereward %s refused (%s)", kind.c_str(), due ? "already taken" : "not charged");
        return;
    }
    const char* file = first ? "shouchongreward.csv" : "zhunxiangreward.csv";
    for (int rowKey = 1; rowKey <= (first ? 4 : 6); ++rowKey) {
        const auto row = dataRow(file, std::to_string(rowKey));
        const auto name = row.find(first ? "OrigGoodsName" : "origname");
        const auto num = row.find(first ? "GoodsNum" : "num");
        if (name == row.end() || name->second.empty() || num == row.end()) continue;
        const int n = std::atoi(num->second.c_str());
        if (n > 0) giveGoods(c, name->second, n);
    }
    sendRoleVar(c, taken, 1, "(charge gift taken)");
    logLine("devserver: s_chargereward %s given", kind.c_str());
}

// One paid order: the offer of its id (else the offer of its price).
void credit(Conn* c, const std::string& order, const std::string& price) {
    const TopUp* offer = nullptr;
    const auto it = g_orderOffers.find(order);
    for (const TopUp& t : kTopUps) {
        if (it != g_orderOffers.end() ? t.index == it->second : num(t.cost) == num(std::atof(price.c_str()))) offer = &t;
    }
    if (!offer) {
        logLine("devserver: paid order \"%s\" price %s of no top-up offer", order.c_str(), price.c_str());
        return;
    }
    if (it != g_orderOffers.end()) g_orderOffers.erase(it);
    const std::string firstVar =
        std::string("DW_SHOPPING_MALL_") + offer->name + "_" + std::to_string(offer->index);
    const bool first = offer->bonus > 0 && roleVarOf(firstVar) == 0;
    const long gold = static_cast<long>(offer->gold) + (first ? static_cast<long>(offer->bonus) : 0);
    const long levelBefore = static_cast<long>(roleDataVipLevel());
    const long expBefore = roleBase("vipexp");
    // The charged gold is VIP experience; the money message carries both.
    setRoleBase("vipexp", expBefore + static_cast<long>(offer->gold));
    changeCurrency(c, "gold", gold, "(top-up gold)");
    if (first) sendRoleVar(c, firstVar, 1, "(first purchase of the offer)");
    // The role has charged: the first-charge reward and, from a total of
    // 50, the honour bag can be claimed.
    sendRoleVar(c, "DW_FIRST_CHARGE", 1);
    sendRoleVar(c, "PLAYER_ALL_CHARGE_RMB_NUM",
                roleVarOf("PLAYER_ALL_CHARGE_RMB_NUM") + static_cast<long>(offer->cost));
    const std::string text = "成功充值" + std::to_string(gold) + "元宝";
    queue(c,
          clientCall("OnChargeSuccess", text + "|" + std::to_string(levelBefore) + "|" + std::to_string(expBefore) +
                                            "|" + std::to_string(offer->gold)),
          "(client call)");
    logLine("devserver: mall charge success sent: offer %d, %ld gold%s, VIP experience %ld -> %ld", offer->index,
            gold, first ? " with the first-purchase bonus" : "", expBefore, roleBase("vipexp"));
}

}  // namespace

void notePay(const std::string& order, const std::string& price) {
    std::lock_guard<std::mutex> lock(g_payMutex);
    g_pays.emplace_back(order, price);
}

namespace {

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 125) {
        std::vector<std::pair<std::string, std::string>> pays;
        {
            std::lock_guard<std::mutex> lock(g_payMutex);
            pays.swap(g_pays);
        }
        for (const auto& p : pays) credit(c, p.first, p.second);
        return false;
    }
    if (param == 247 && cmd.size() >= 10 && get32(cmd, 6) == 97) {
        if (cmd.size() < 407) {
            logLine("devserver: top-up request of %zu bytes refused", cmd.size());
            return true;
        }
        recordCommand(c, "top-up-request", cmd.substr(0, 407));
        if (g_refuseTopUp) {
            logLine("devserver: top-up request refused");
            return true;
        }
        const int index = static_cast<int>(get32(cmd, 10));
        for (const TopUp& t : kTopUps) {
            if (t.index != index) continue;
            Bytes r = extCommand(97, 407);
            put32(&r, 10, static_cast<uint32_t>(index));
            putF(&r, 14, t.cost);
            put32(&r, 18, t.gold);
            const std::string order = "dev\"order\"-" + std::to_string(++g_orders);
            putText(&r, 22, 65, order);
            g_orderOffers[order] = index;
            const std::string base = g_st.updateUrl.substr(0, g_st.updateUrl.rfind("/update/"));
            putText(&r, 87, 256, base + "/Pay");
            queue(c, r, "(top-up order)");
            logLine("devserver: top-up order %d for offer %d", g_orders, index);
            return true;
        }
        return true;
    }
    if (param != 3 || cmd.size() < 142) return false;
    const std::string func = getText(cmd, 10, 128);
    const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
    std::string data = cmd.substr(142, n);
    data = data.substr(0, data.find('\0'));
    if (func == "s_BuyLvGiftBag") {
        recordCommand(c, "level-gift", cmd.substr(0, 142 + n));
        logLine("devserver: s_BuyLvGiftBag %s", data.c_str());
        buyLevelGift(c, std::atoi(data.c_str()));
        return false;
    }
    if (func == "s_chargereward") {
        chargeReward(c, data);
        return true;
    }
    if (func == "notify_getmonthcardreward") {
        recordCommand(c, "notify_getmonthcardreward", cmd.substr(0, 142 + n));
        logLine("devserver: notify_getmonthcardreward of %zu bytes \"%s\"", cmd.size(), data.c_str());
        return true;
    }
    if (func == "s_buygoodscostsgold" || func == "s_buyvipgood" || func == "s_buymaterialgoods") {
        buy(c, func, data);
        return false;
    }
    return false;
}

int option(int argc, char** argv, int i) {
    (void)argc;
    if (std::string(argv[i]) == "--refuse-topup") {
        g_refuseTopUp = true;
        return 1;
    }
    return 0;
}

const RegisterTopic kMall(Topic{"mall", &handle, &option,
                                "[--refuse-topup]   top-up requests (1/247 sub-id 97) are recorded, never answered",
                                nullptr});

}  // namespace
}  // namespace dev
