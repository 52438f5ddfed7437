// devserver side of the role's growth: skills and acupoints.
// The notifies "s_addskill" ("id,pos") and "s_updateskill" ("id") are logged
// and charged the cost devserver reads itself from data/skillupgradeparam.csv
// (the skill's cost type from data/skill.csv; short of it, refused with a
// notice); the skill's new level is kept in the role data and goes back
// through the client call OnSkillChanged ("id,level"), whose script sets it and
// runs FreshSkillUpgradePageSkill. --refuse-skill logs and answers nothing.
// The acupoint requests (1/247): 361 (14 bytes) is answered with eight
// acupoints (16-byte records: id, experience, level, total); 362, a practice
// (38 bytes), is recorded and answered with the acupoint's new values
// (experience + 1, total + 10; with --acupoint-levelup-at N the Nth practice
// raises the level instead and clears the experience); 363, a promotion
// (26 bytes), is recorded and answered with the next level. The acupoints
// start from the sample role's (id 1 at level 1 with 10 experience, 100 total).

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "DevServer.h"

namespace dev {
namespace {

bool g_refuseSkill = false;
int g_levelUpAt = 0;
int g_practices = 0;

struct Acupoint {
    uint32_t exp = 0;
    uint32_t level = 0;
    uint32_t total = 0;
};
std::map<uint32_t, Acupoint> g_acupoints;
// Learnt skill levels devserver gave out (skill id to level).
std::map<int, int> g_skillLevels;

void seedAcupoints() {
    if (!g_acupoints.empty()) return;
    for (uint32_t id = 1; id <= 8; ++id) g_acupoints[id] = Acupoint{0, id <= 6 ? 1u : 0u, 0};
    g_acupoints[1] = Acupoint{10, 1, 100};
}

// One cell of a data table's row keyed by its first cell; "" when absent.
std::string cell(const std::string& file, const std::string& key, const std::string& column) {
    const std::map<std::string, std::string> row = dataRow(file, key);
    const auto it = row.find(column);
    return it == row.end() ? "" : it->second;
}

int number(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

// The learnt level of the sample role's skill ("id": N, "level": L in its skill list); 0 when not learnt.
int roleSkillLevel(int id) {
    const auto known = g_skillLevels.find(id);
    if (known != g_skillLevels.end()) return known->second;
    const std::string& t = g_st.roleData;
    const size_t list = t.find("\"skillarray\"");
    if (list == std::string::npos) return 0;
    const size_t end = t.find(']', list);
    for (size_t at = t.find("\"id\"", list); at != std::string::npos && at < end; at = t.find("\"id\"", at + 4)) {
        size_t v = t.find(':', at);
        if (v == std::string::npos || number(t.substr(v + 1, 12)) != id) continue;
        const size_t lev = t.find("\"level\"", v);
        if (lev == std::string::npos || lev > end) return 0;
        v = t.find(':', lev);
        return v == std::string::npos ? 0 : number(t.substr(v + 1, 12));
    }
    return 0;
}

// The skill's level in the role data's skill list set (a learnt skill added to it).
void keepSkillLevel(int id, int level) {
    std::string& t = g_st.roleData;
    const size_t list = t.find("\"skillarray\"");
    const size_t open = list == std::string::npos ? list : t.find('[', list);
    if (open == std::string::npos) return;
    const size_t end = t.find(']', open);
    const std::string key = "{\"id\":" + std::to_string(id) + ",\"level\":";
    const size_t at = t.find(key, open);
    if (at != std::string::npos && at < end) {
        const size_t from = at + key.size();
        size_t to = from;
        while (to < t.size() && t[to] >= '0' && t[to] <= '9') ++to;
        t.replace(from, to - from, std::to_string(level));
        return;
    }
    const bool empty = t.find_first_not_of(" \t\r\n", open + 1) == end;
    t.insert(open + 1, key + std::to_string(level) + "}" + (empty ? "" : ","));
}

// A skill learnt or raised costs its level's money (铜) and critters (灵)
// of data/skillupgradeparam.csv (the skill's cost type from data/skill.csv):
// charged (1/24) before the level is given; short of either, the request is
// refused with the skill page's own notice and nothing changes.
void skillRequest(Conn* c, const std::string& func, const std::string& data) {
    const int id = number(data);
    const bool learn = func == "s_addskill";
    const int level = learn ? 1 : roleSkillLevel(id) + 1;
    const std::string type = cell("skill.csv", std::to_string(id), "CONSUMETYPR");
    const std::string row = std::to_string(level);
    const long money = number(cell("skillupgradeparam.csv", row, type + "_money"));
    const long critters = number(cell("skillupgradeparam.csv", row, type + "_critters"));
    logLine("devserver: notify %s %s (level %d costs money %ld critters %ld)%s", func.c_str(), data.c_str(), level,
            money, critters, g_refuseSkill ? " refused" : "");
    if (g_refuseSkill || id <= 0) return;
    if (money < 0 || critters < 0 || roleBase("money") < money || roleBase("critters") < critters) {
        const bool moneyShort = money < 0 || roleBase("money") < money;
        logLine("devserver: %s %d refused: %s short", func.c_str(), id, moneyShort ? "money" : "critters");
        queue(c, serverNotice(moneyShort ? (learn ? 10452 : 10455) : (learn ? 10453 : 10456)), "(skill refused)");
        return;
    }
    changeCurrency(nullptr, "money", -money);
    changeCurrency(c, "critters", -critters, "(skill paid)");
    g_skillLevels[id] = level;
    keepSkillLevel(id, level);
    queue(c, clientCall("OnSkillChanged", std::to_string(id) + "," + row), "(skill changed)");
}

Bytes acupointRecord(uint32_t sub, uint32_t id) {
    const Acupoint& a = g_acupoints[id];
    Bytes b = extCommand(sub, 26);
    put32(&b, 10, id);
    put32(&b, 14, a.exp);
    put32(&b, 18, a.level);
    put32(&b, 22, a.total);
    return b;
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 3 && cmd.size() >= 142) {
        const std::string func = getText(cmd, 10, 128);
        if (func != "s_addskill" && func != "s_updateskill") return false;
        const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
        std::string data = cmd.substr(142, n);
        data = data.substr(0, data.find('\0'));
        skillRequest(c, func, data);
        return true;
    }
    if (param != 247 || cmd.size() < 14) return false;
    const uint32_t sub = get32(cmd, 6);
    if (sub == 361) {
        seedAcupoints();
        recordCommand(c, "acupoints", cmd.substr(0, 14));
        logLine("devserver: acupoints 361 asked");
        Bytes b = extCommand(361, 14 + 16 * g_acupoints.size());
        put32(&b, 10, static_cast<uint32_t>(g_acupoints.size()));
        size_t at = 14;
        for (const auto& e : g_acupoints) {
            put32(&b, at, e.first);
            put32(&b, at + 4, e.second.exp);
            put32(&b, at + 8, e.second.level);
            put32(&b, at + 12, e.second.total);
            at += 16;
        }
        queue(c, b, "(acupoints)");
        return true;
    }
    if (sub == 362 && cmd.size() >= 38) {
        seedAcupoints();
        recordCommand(c, "practise", cmd.substr(0, 38));
        const uint32_t id = get32(cmd, 10);
        ++g_practices;
        logLine("devserver: acupoint 362 practise %u energy %u money %u gold %u (38 bytes)", id, get32(cmd, 26),
                get32(cmd, 30), get32(cmd, 34));
        const auto it = g_acupoints.find(id);
        if (it == g_acupoints.end()) return true;
        Acupoint& a = it->second;
        // The costs are devserver's own, from the table at the acupoint's level.
        const std::string row = std::to_string(a.level), key = std::to_string(id);
        logLine("devserver: acupoint %u costs energy %d money %d gold %d", id,
                number(cell("acupointcost.csv", row, key + "_zhenqi")),
                number(cell("acupointcost.csv", row, key + "_money")),
                number(cell("acupointcost.csv", row, key + "_gold")));
        if (g_levelUpAt > 0 && g_practices == g_levelUpAt) {
            ++a.level;
            a.exp = 0;
        } else {
            ++a.exp;
            a.total += 10;
        }
        queue(c, acupointRecord(362, id), "(acupoint practised)");
        return true;
    }
    if (sub == 363 && cmd.size() >= 26) {
        seedAcupoints();
        recordCommand(c, "promote", cmd.substr(0, 26));
        const uint32_t id = get32(cmd, 10);
        logLine("devserver: acupoint 363 promote %u (26 bytes)", id);
        const auto it = g_acupoints.find(id);
        if (it == g_acupoints.end()) return true;
        ++it->second.level;
        it->second.exp = 0;
        queue(c, acupointRecord(363, id), "(acupoint promoted)");
        return true;
    }
    return false;
}

int option(int argc, char** argv, int i) {
    const std::string arg = argv[i];
    if (arg == "--refuse-skill") {
        g_refuseSkill = true;
        return 1;
    }
    if (arg == "--acupoint-levelup-at") {
        if (i + 1 >= argc) return -1;
        char* end = nullptr;
        const long n = std::strtol(argv[i + 1], &end, 10);
        if (!end || *end != '\0' || n < 1 || n > 1000) return -1;
        g_levelUpAt = static_cast<int>(n);
        return 2;
    }
    return 0;
}

const RegisterTopic kGrowth(Topic{"growth", &handle, &option,
                                  "[--refuse-skill]   skill learn and raise notifies are logged, not answered\n"
                                  "  [--acupoint-levelup-at N]   the Nth acupoint practice raises its level",
                                  nullptr});

}  // namespace
}  // namespace dev
