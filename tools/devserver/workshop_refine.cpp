// devserver side of the wash and combine workshops. The wash request (1/74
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
// three level-2 support gems (u-gem-3).

#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DevServer.h"

namespace dev {
namespace {

bool g_washFail = false;
bool g_workshopGoods = false;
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
    return 0;
}

void event(Conn* c, WorldEvent e) {
    if (e != WorldEvent::SceneLoaded || !g_workshopGoods || g_goodsSent) return;
    g_goodsSent = true;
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
    "  [--workshop-goods]   a washable amulet, a blueprint and three gems added once the first scene is loaded",
    &event});

}  // namespace
}  // namespace dev
