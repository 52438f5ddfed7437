// devserver side of the equipment workshops.
// Upgrade: "s_equipuplevellimit" ("uuid") turns the role's item into the goods
// its row names as "nextlevgoods" (1/15) and calls OnEquipUpLevelResult, whose
// script refreshes the upgrade page; "s_generalequiplevelup" ("general,slot")
// is logged and answered the same way (the general's items are not kept
// here). An unknown item or an item without a next goods is logged and
// answered with -1.
// --workshop-bag: before the role data goes out, a strengthen-and-inlay sword
// (u-work-1: level 1, cap 20, two holes) takes the bag's first cell, the
// cell's goods moves to the first free cell from 7, and five gems (four that
// fit an ordinary hole, one weapon gem) fill the next free cells.

#include <algorithm>
#include <string>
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
    "{\"pid\":2,\"pvalue\":2},{\"pid\":3,\"pvalue\":1},{\"pid\":101,\"pvalue\":1},{\"pid\":200,\"pvalue\":1},"
    "{\"pid\":201,\"pvalue\":1},{\"pid\":202,\"pvalue\":12},{\"pid\":231,\"pvalue\":0},{\"pid\":232,\"pvalue\":0},"
    "{\"pid\":245,\"pvalue\":2},{\"pid\":300,\"pvalue\":100},{\"pid\":311,\"pvalue\":120},{\"pid\":901,\"pvalue\":500}]}}",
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
    const std::string props = "[{\"pid\":2,\"pvalue\":" + std::to_string(g.type) +
                              "},{\"pid\":5,\"pvalue\":40104},{\"pid\":101,\"pvalue\":1},{\"pid\":210,\"pvalue\":" +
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
}  // namespace dev
