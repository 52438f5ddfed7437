// devserver side of the equipment workshops.
// Upgrade: "s_equipuplevellimit" ("uuid") turns the role's item into the goods
// its row names as "nextlevgoods" (1/15) and calls OnEquipUpLevelResult, whose
// script refreshes the upgrade page; "s_generalequiplevelup" ("general,slot")
// is logged and answered the same way (the general's items are not kept
// here). An unknown item or an item without a next goods is logged and
// answered with -1.
// --workshop-bag: before the role data goes out, a strengthen-and-inlay sword
// (u-work-1: named, level 1, cap 20, two holes, its stars raising attack and
// HP) takes the bag's first cell, the cell's goods moves to the first free
// cell from 7, and five gems (four that fit an ordinary hole, one weapon gem)
// fill the next free cells.
//
// Wash and combine (own topic below): the wash request (1/74
// relayed inside 1/50: uuid at 6, type at 70, material flag at 74, locked
// count at 82, the locked lines' kind numbers 281-284 from 86) is logged; each
// unlocked extra line 1-4 of the item gets a new value and rank (1/15), then
// the equipment refresh 1/74 follows; --wash-fail leaves it unanswered.
// "s_cleanwashlock" is logged. "s_compundgoods" with a blueprint's id takes
// the recipe's materials (data/compund.csv row of the item's blueprint id 107:
// "material" as "key:count@...") and the blueprint, and adds the "origname"
// goods; a short or unknown recipe is logged and left unanswered.
// --workshop-goods adds, once the first scene is loaded, an amulet with three
// extra lines (u-wash-1), a blueprint of recipe 1 (u-print-1) and a stack of
// three level-2 support gems (u-gem-3). --sweep-tickets adds, once the first
// scene is loaded and after those goods, ten sweep tickets (stage 1001's
// "SKIPGOODS", u-ticket-10).

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DevServer.h"

namespace dev {
namespace {

// The call's data text, or "" for another call.
std::string callData(const Bytes& cmd, const char* func) {
    if (cmd.size() < 142 || getText(cmd, 10, 128) != func) return "";
    const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
    std::string data = cmd.substr(142, n);
    return data.substr(0, data.find('\0'));
}

std::string unquote(std::string text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return text;
}

bool upgrade(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 3) return false;
    const std::string own = callData(cmd, "s_equipuplevellimit");
    if (!own.empty()) {
        const bool ok = swapToNextLevel(c, unquote(own));
        logLine("devserver: notify s_equipuplevellimit %s%s", own.c_str(), ok ? "" : " refused");
        queue(c, scriptCall("OnEquipUpLevelResult", ok ? "1" : "-1"), "(upgrade result)");
        return true;
    }
    const std::string general = callData(cmd, "s_generalequiplevelup");
    if (!general.empty()) {
        logLine("devserver: notify s_generalequiplevelup %s", general.c_str());
        queue(c, scriptCall("OnEquipUpLevelResult", "1"), "(upgrade result)");
        return true;
    }
    return false;
}

bool g_workshopBag = false;
bool g_bagDone = false;

const char* const kWorkItems[] = {
    "{\"uid\":\"u-work-1\",\"item\":{\"origname\":\"work_sword\",\"uuid\":\"u-work-1\",\"propertyarray\":["
    "{\"pid\":5,\"pvalue\":40101},{\"pid\":2,\"pvalue\":2},{\"pid\":3,\"pvalue\":1},{\"pid\":101,\"pvalue\":1},{\"pid\":200,\"pvalue\":1},"
    "{\"pid\":201,\"pvalue\":1},{\"pid\":202,\"pvalue\":12},{\"pid\":231,\"pvalue\":0},{\"pid\":232,\"pvalue\":0},"
    "{\"pid\":245,\"pvalue\":2},{\"pid\":300,\"pvalue\":100},{\"pid\":311,\"pvalue\":120},"
    "{\"pid\":320,\"pvalue\":300},{\"pid\":321,\"pvalue\":311},{\"pid\":901,\"pvalue\":500}]}}",
};

struct WorkGem {
    const char* uuid;
    const char* orig;
    int type;
    int level;
};
const WorkGem kWorkGems[] = {{"u-wgem-1", "gem_fz_3", 7, 3},
                             {"u-wgem-2", "gem_fz_5", 7, 5},
                             {"u-wgem-3", "gem_fy_5", 6, 5},
                             {"u-wgem-4", "gem_gj_5", 5, 5},
                             {"u-wgem-5", "gem_wq_3", 13, 3}};

std::string gemJson(const WorkGem& g) {
    // Its name is the goods table's name of the gem.
    const std::map<std::string, std::string> row = dataRow("goods.csv", g.orig);
    const auto name = row.find("nameid");
    const std::string nameId = name == row.end() ? "0" : name->second;
    const std::string props = "[{\"pid\":2,\"pvalue\":" + std::to_string(g.type) + "},{\"pid\":5,\"pvalue\":" +
                              nameId + "},{\"pid\":101,\"pvalue\":1},{\"pid\":210,\"pvalue\":" +
                              std::to_string(g.level) + "}]";
    return std::string("{\"uid\":\"") + g.uuid + "\",\"item\":{\"origname\":\"" + g.orig + "\",\"uuid\":\"" + g.uuid +
           "\",\"propertyarray\":" + props + "}}";
}

// The quoted texts of a JSON array of strings that starts at open ('[').
std::vector<std::string> stringArray(const std::string& text, size_t open, size_t* close) {
    std::vector<std::string> out;
    size_t at = open + 1;
    for (;;) {
        const size_t q = text.find_first_of("\"]", at);
        if (q == std::string::npos) break;
        if (text[q] == ']') {
            *close = q;
            return out;
        }
        const size_t end = text.find('"', q + 1);
        if (end == std::string::npos) break;
        out.push_back(text.substr(q + 1, end - q - 1));
        at = end + 1;
    }
    *close = std::string::npos;
    return {};
}

// Puts the workshop goods into the role data; false when its bag list is not found.
bool workshopBag() {
    std::string& role = g_st.roleData;
    const size_t bags = role.find("\"bags\":{");
    const size_t inner = bags == std::string::npos ? bags : role.find("\"bags\":[", bags + 8);
    size_t close = std::string::npos;
    std::vector<std::string> slots;
    if (inner != std::string::npos) slots = stringArray(role, inner + 7, &close);
    const size_t items = role.find("\"items\":[");
    if (close == std::string::npos || slots.empty() || items == std::string::npos) return false;
    auto freeFrom7 = [&slots]() {
        for (size_t i = 7; i < slots.size(); ++i) {
            if (slots[i].empty()) return i;
        }
        slots.emplace_back();
        return slots.size() - 1;
    };
    slots[freeFrom7()] = slots[0];
    slots[0] = "u-work-1";
    std::string added = kWorkItems[0];
    for (const WorkGem& g : kWorkGems) {
        slots[freeFrom7()] = g.uuid;
        added += "," + gemJson(g);
    }
    std::string list = "[";
    for (size_t i = 0; i < slots.size(); ++i) list += (i ? ",\"" : "\"") + slots[i] + "\"";
    role.replace(inner + 7, close - (inner + 7) + 1, list + "]");
    role.insert(items + 9, added + ",");
    return true;
}

void event(Conn*, WorldEvent e) {
    if (e == WorldEvent::LoggedIn && g_workshopBag && !g_bagDone) {
        g_bagDone = true;
        logLine("devserver: workshop bag %s", workshopBag() ? "placed" : "not placed (no bag list)");
    }
}

int option(int, char** argv, int i) {
    if (std::string(argv[i]) != "--workshop-bag") return 0;
    g_workshopBag = true;
    return 1;
}

const RegisterTopic kWorkshopUpgrade(Topic{
    "workshop-upgrade", &upgrade, &option,
    "[--workshop-bag]   a strengthen-and-inlay sword in the bag's first cell and five gems after it", &event});

}  // namespace

// ---- Wash and combine ----

namespace refine {
namespace {

bool g_washFail = false;
bool g_workshopGoods = false;
bool g_sweepTickets = false;
bool g_goodsSent = false;
int g_washes = 0;

constexpr int kPidBlueprint = 107;
constexpr int kPidExtra1 = 281;
constexpr int kPidExtraValue1 = 291;
constexpr int kPidExtraRank1 = 431;

void wash(Conn* c, const Bytes& cmd) {
    if (cmd.size() < 86) {
        logLine("devserver: wash refused (%zu bytes)", cmd.size());
        return;
    }
    const std::string uuid = getText(cmd, 6, 64);
    const uint32_t type = get32(cmd, 70), material = get32(cmd, 74), n = get32(cmd, 82);
    if (n > 4 || cmd.size() < 86 + 4 * static_cast<size_t>(n)) {
        logLine("devserver: wash %s refused (locked count %u)", uuid.c_str(), n);
        return;
    }
    bool locked[4] = {};
    std::string list;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t kind = get32(cmd, 86 + 4 * i);
        if (kind >= 281 && kind <= 284) locked[kind - 281] = true;
        list += (i ? " " : "") + std::to_string(kind);
    }
    logLine("devserver: wash %s type %u material %u locked %u [%s]", uuid.c_str(), type, material, n, list.c_str());
    if (g_washFail) {
        logLine("devserver: wash %s refused (--wash-fail)", uuid.c_str());
        return;
    }
    int kind = 0;
    if (!goodsProperty(uuid, kPidExtra1, &kind)) {
        logLine("devserver: wash of an unknown item %s", uuid.c_str());
        return;
    }
    ++g_washes;
    for (int i = 0; i < 4; ++i) {
        int k = 0;
        goodsProperty(uuid, kPidExtra1 + i, &k);
        if (locked[i] || k == 0) continue;
        setGoodsProperty(uuid, kPidExtraValue1 + i, 10 + (g_washes * 7 + i * 13) % 90);
        setGoodsProperty(uuid, kPidExtraRank1 + i, (g_washes + i) % 5);
    }
    refreshGoods(c, uuid);
    queue(c, command(1, 74, 6), "(equipment refresh)");
}

void compundGoods(Conn* c, const std::string& data) {
    std::string uuid = data;
    if (uuid.size() >= 2 && uuid.front() == '"' && uuid.back() == '"') uuid = uuid.substr(1, uuid.size() - 2);
    int blueprint = 0;
    if (!goodsProperty(uuid, kPidBlueprint, &blueprint) || blueprint == 0) {
        logLine("devserver: s_compundgoods refused (%s is no blueprint)", uuid.c_str());
        return;
    }
    const std::map<std::string, std::string> row = dataRow("compund.csv", std::to_string(blueprint));
    const auto result = row.find("origname"), material = row.find("material");
    if (result == row.end() || result->second.empty() || material == row.end()) {
        logLine("devserver: s_compundgoods refused (no recipe %d)", blueprint);
        return;
    }
    std::vector<std::pair<std::string, int>> need;
    size_t at = 0;
    const std::string& text = material->second;
    while (at < text.size()) {
        size_t end = text.find('@', at);
        if (end == std::string::npos) end = text.size();
        const std::string entry = text.substr(at, end - at);
        const size_t colon = entry.find(':');
        const int count = colon == std::string::npos ? 0 : std::atoi(entry.c_str() + colon + 1);
        if (count < 1 || count > 9999) {
            logLine("devserver: s_compundgoods refused (bad entry %s)", entry.c_str());
            return;
        }
        need.emplace_back(entry.substr(0, colon), count);
        at = end + 1;
    }
    for (const auto& n : need) {
        if (goodsInBag(n.first) < n.second) {
            logLine("devserver: s_compundgoods %s short of %s", uuid.c_str(), n.first.c_str());
            return;
        }
    }
    for (const auto& n : need) takeGoodsFromBag(c, n.first, n.second);
    takeGoodsFromBag(c, goodsKey(uuid), 1);
    giveGoods(c, result->second, 1);
    logLine("devserver: s_compundgoods %s makes %s", uuid.c_str(), result->second.c_str());
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 74) {
        wash(c, cmd);
        return true;
    }
    if (param == 3 && cmd.size() >= 142) {
        const std::string func = getText(cmd, 10, 128);
        if (func != "s_cleanwashlock" && func != "s_compundgoods") return false;
        const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
        std::string data = cmd.substr(142, n);
        data = data.substr(0, data.find('\0'));
        logLine("devserver: notify %s %s", func.c_str(), data.c_str());
        if (func == "s_compundgoods") compundGoods(c, data);
        // The script-request topic records the call as well.
        return false;
    }
    return false;
}

int option(int, char** argv, int i) {
    if (std::string(argv[i]) == "--wash-fail") {
        g_washFail = true;
        return 1;
    }
    if (std::string(argv[i]) == "--workshop-goods") {
        g_workshopGoods = true;
        return 1;
    }
    if (std::string(argv[i]) == "--sweep-tickets") {
        g_sweepTickets = true;
        return 1;
    }
    return 0;
}

void workshopGoods(Conn* c);

void event(Conn* c, WorldEvent e) {
    if (e != WorldEvent::SceneLoaded || g_goodsSent || !(g_workshopGoods || g_sweepTickets)) return;
    g_goodsSent = true;
    if (g_workshopGoods) workshopGoods(c);
    if (g_sweepTickets) {
        giveItem(c, "saodangjuan", "u-ticket-10", {{2, 0}, {101, 10}});
        logLine("devserver: sweep tickets sent");
    }
}

void workshopGoods(Conn* c) {
    giveItem(c, "wash_amulet", "u-wash-1",
             {{2, 3}, {4, 20}, {8, 3}, {101, 1}, {201, 3}, {202, 10}, {203, 1}, {225, 2}, {281, 260}, {282, 270},
              {283, 262}, {291, 120}, {292, 55}, {293, 40}, {431, 1}, {432, 3}, {433, 0}, {901, 260}});
    giveItem(c, "blueprint_sword", "u-print-1", {{2, 4}, {101, 1}, {107, 1}});
    giveItem(c, "gem_fz_2", "u-gem-3", {{2, 7}, {101, 3}, {201, 1}, {210, 2}});
    logLine("devserver: workshop goods sent");
}

const RegisterTopic kWorkshopRefine(Topic{
    "workshop-refine", &handle, &option,
    "[--wash-fail]   wash requests (1/74) are logged and left unanswered\n"
    "  [--workshop-goods]   a washable amulet, a blueprint and three gems added once the first scene is loaded\n"
    "  [--sweep-tickets]   ten sweep tickets added once the first scene is loaded, after those goods",
    &event});

}  // namespace
}  // namespace refine
}  // namespace dev
