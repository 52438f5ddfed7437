// devserver side of the NPC and exchange shops, stamina and pick-ups: the
// notifies (1/3) "s_buygoods" (key,count) takes the sample shop's price in
// money or gold (1/24) and puts the goods in the bag (1/15 or 1/11), or, short
// of the price, is refused with a notice (10506 gold, 30142 money); "s_VITbuy" takes the day's stamina price in gold and
// raises VIT_POINT and TODAY_BUY (1/24, 1/26); "s_requestconvertshopinfo" and
// "s_convertgoods" (index,count) answer with the client call
// OnConvertShopInfo and the exchange offers; --pickups N sends N pick-up goods
// (1/71) once the role stands in town.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

int g_pickups = 0;

struct Price {
    bool gold;
    uint32_t price;
};
// Shop 1 of data/shopgoods.csv.
const std::map<std::string, Price> kShop1 = {
    {"gem_gj_1", {true, 20}}, {"gem_fy_1", {false, 100}}, {"yaoping", {false, 50}},
    {"sword_03", {true, 200}}, {"cloak_04", {false, 300}},
};

const char* const kConvertOffers =
    "{\"cellnum\":3,\"itemarry\":["
    "{\"index\":1,\"orgname\":\"gem_gj_2\",\"costorgname\":\"gold_bag\",\"costimageid\":3,\"costiconid\":9,"
    "\"costnum\":2,\"limitnum\":10,\"perbuynum\":1},"
    "{\"index\":2,\"orgname\":\"sword_03\",\"costorgname\":\"gold_bag\",\"costimageid\":3,\"costiconid\":9,"
    "\"costnum\":5,\"limitnum\":1,\"perbuynum\":1},"
    "{\"index\":3,\"orgname\":\"yaoping\",\"costorgname\":\"potion_hp\",\"costimageid\":4,\"costiconid\":92,"
    "\"costnum\":1,\"limitnum\":99,\"perbuynum\":2}]}";

void sendConvertOffers(Conn* c) {
    queue(c, clientCall("OnConvertShopInfo", kConvertOffers), "(exchange offers)");
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 3 || cmd.size() < 142) return false;
    const std::string func = getText(cmd, 10, 128);
    const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
    std::string data = cmd.substr(142, n);
    data = data.substr(0, data.find('\0'));
    if (func == "s_buygoods") {
        const size_t comma = data.find(',');
        const std::string key = data.substr(0, comma);
        const long count = comma == std::string::npos ? 0 : std::strtol(data.c_str() + comma + 1, nullptr, 10);
        const auto it = kShop1.find(key);
        logLine("devserver: notify s_buygoods %s", data.c_str());
        if (it == kShop1.end() || count <= 0 || count > 9999) return true;
        const long cost = static_cast<long>(it->second.price) * count;
        if (!changeCurrency(c, it->second.gold ? "gold" : "money", -cost)) {
            logLine("devserver: s_buygoods %s refused: %s short", data.c_str(), it->second.gold ? "gold" : "money");
            queue(c, serverNotice(it->second.gold ? 10506 : 30142), "(purchase refused)");
            return true;
        }
        giveGoods(c, key, static_cast<int>(count));
        return true;
    }
    if (func == "s_VITbuy") {
        // VIP 0 of data/viplist.csv: 3 a day, 20 gold and 10 more each, 60
        // points; the role's own VIT_POINT and TODAY_BUY, which the fights
        // charge and the page reads.
        const long bought = roleVarOf("TODAY_BUY");
        const long price = 20 + 10 * bought;
        logLine("devserver: notify s_VITbuy %s price %ld", data.c_str(), price);
        if (bought >= 3 || !changeCurrency(c, "gold", -price)) return true;
        sendRoleVar(c, "VIT_POINT", roleVarOf("VIT_POINT") + 60, "(set var)");
        sendRoleVar(c, "TODAY_BUY", bought + 1, "(set var)");
        return true;
    }
    if (func == "s_requestconvertshopinfo" || func == "s_convertgoods") {
        logLine("devserver: notify %s %s", func.c_str(), data.c_str());
        sendConvertOffers(c);
        return true;
    }
    return false;
}

void event(Conn* c, WorldEvent e) {
    if (e != WorldEvent::SceneLoaded || c->scene != 1000 || g_pickups <= 0) return;
    static const char* const kGoods[] = {"potion_hp", "gem_red_1", "gold_bag", "scroll_02"};
    for (int i = 0; i < g_pickups; ++i) {
        const std::string json = std::string("{\"origname\":\"") + kGoods[i % 4] + "\",\"uuid\":\"pick-" +
                                 std::to_string(i + 1) + "\",\"propertyarray\":[{\"pid\":2,\"pvalue\":3},{\"pid\":101,\"pvalue\":" +
                                 std::to_string(i + 1) + "}]}";
        queue(c, command(1, 71, 138) + json + std::string(1, '\0'), "(pick-up goods)");
    }
    logLine("devserver: %d pick-up goods sent", g_pickups);
    g_pickups = 0;
}

int option(int argc, char** argv, int i) {
    if (std::strcmp(argv[i], "--pickups") != 0) return 0;
    if (i + 1 >= argc) return -1;
    char* end = nullptr;
    const long n = std::strtol(argv[i + 1], &end, 10);
    if (!end || *end || n < 0 || n > 64) return -1;
    g_pickups = static_cast<int>(n);
    return 2;
}

const RegisterTopic kShops(Topic{"shops", &handle, &option,
                                 "[--pickups N]   N pick-up goods (1/71, 0-64) sent once the role stands in town",
                                 &event});

}  // namespace
}  // namespace dev
