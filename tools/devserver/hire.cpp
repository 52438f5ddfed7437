// devserver side of the mercenary pages. Records the hire-out page's and the
// hire page's requests (1/107, 108, 109, 111, 113, 110, 106, 112, 114; the
// hire-out data 1/105 and the look-up 1/101 are recorded by
// scriptrequests.cpp) and answers: 1/105 with the role's status and two hired
// players (a deflated stream: hp, two bytes, re-hire and revive prices, time
// left, role JSON), 1/107 with nine history records, 1/108 (revive the
// fallen hired player) by taking its revive price in money and answering
// 1/108 with its id (nothing when the money is short), 1/109 (dismiss a
// hired player) with its id, the player then left out of 1/105, 1/113 (collect
// the income) by paying the pending income into the role and answering 1/113
// (the income then 0 in 1/105), 1/110 with eleven
// players, 1/106 with four star players and 1/114 with the star player's
// deflated role JSON. With --send-104 the sample world's notify "s_hirelist"
// (1/3) is answered with the hireable list (1/104: six offline players).

#include <cstring>
#include <fstream>
#include <sstream>
#include <set>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

bool g_send104 = false;
constexpr uint32_t kFallenId = 7702;
constexpr uint32_t kRevivePrice = 20;
bool g_fallenRevived = false;
// Hired players the role has dismissed: left out of the hire-out status.
std::set<uint32_t> g_dismissed;
// The income of the hires, pending until the role collects it.
constexpr uint32_t kMoneyIncome = 250;
constexpr uint32_t kGoldIncome = 12;
bool g_incomeCollected = false;

struct Request {
    uint8_t param;
    size_t len;
    const char* name;
};

const Request kRequests[] = {
    {107, 10, "hire-history"},       {108, 10, "revive-mercenary"}, {109, 10, "dismiss-mercenary"},
    {111, 10, "hire-price"},         {113, 14, "collect-income"},   {110, 10, "hire-list"},
    {106, 18, "star-list"},          {112, 22, "hire-selected"},    {114, 14, "challenge-star"},
};

std::string offlineRole(uint32_t roleId, const char* name) {
    std::ifstream in(g_st.dataDir + "/offlinerole.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string role = text.str();
    const std::string key = "\"roleid\": 7002";
    const size_t at = role.find(key);
    if (at != std::string::npos) role.replace(at, key.size(), "\"roleid\": " + std::to_string(roleId));
    const std::string nameKey = "\"rname\": \"Briar\"";
    const size_t n = role.find(nameKey);
    if (n != std::string::npos && name) role.replace(n, nameKey.size(), std::string("\"rname\": \"") + name + "\"");
    return role;
}

void putStream32(std::string* s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s->push_back(static_cast<char>(v >> (8 * i)));
}

void putStreamText(std::string* s, const std::string& text) {
    putStream32(s, static_cast<uint32_t>(text.size()));
    *s += text;
}

// The role's hire-out status and two hired players (one alive, one fallen).
void answerHireOut(Conn* c) {
    std::string stream;
    const struct {
        uint32_t id, hp;
        uint8_t gold;
        const char* name;
    } hired[2] = {{7701, 500, 1, "Corin"}, {kFallenId, g_fallenRevived ? 500u : 0u, 0, "Dara"}};
    uint32_t kept = 0;
    for (const auto& h : hired) {
        if (g_dismissed.count(h.id)) continue;
        ++kept;
        putStream32(&stream, h.hp);
        stream.push_back(0);
        stream.push_back(static_cast<char>(h.gold));
        putStream32(&stream, 30);    // re-hire price
        putStream32(&stream, kRevivePrice);
        putStream32(&stream, 3600);  // hire time left, seconds
        putStreamText(&stream, offlineRole(h.id, h.name));
    }
    const std::string z = deflateText(stream);
    Bytes r = command(1, 105, 49 + z.size());
    put32(&r, 6, 7);      // rank
    put32(&r, 10, 3);     // times hired
    put32(&r, 14, g_incomeCollected ? 0 : kMoneyIncome);
    put32(&r, 18, g_incomeCollected ? 0 : kGoldIncome);
    r[22] = 0;            // price in money
    put32(&r, 23, 500);   // price
    r[27] = 1;            // star challenge open
    r[28] = 1;            // price may change
    put32(&r, 29, 0);     // seconds since the hires began
    put32(&r, 33, kept);  // hired players
    put32(&r, 37, 1);     // used
    put32(&r, 41, 5);     // limit
    put32(&r, 45, static_cast<uint32_t>(z.size()));
    std::memcpy(&r[49], z.data(), z.size());
    queue(c, r, "(hire-out status)");
}

void answerRevive(Conn* c, uint32_t id) {
    if (id != kFallenId || g_fallenRevived) {
        logLine("devserver: revive of %u refused, not fallen", id);
        return;
    }
    if (!changeCurrency(c, "money", -static_cast<long>(kRevivePrice), "(mercenary revived)")) {
        logLine("devserver: revive of %u refused, money short", id);
        return;
    }
    g_fallenRevived = true;
    Bytes r = command(1, 108, 10);
    put32(&r, 6, id);
    queue(c, r, "(mercenary revived)");
}

// 1/109: a hired player of the role is dismissed; the answer names it.
void answerDismiss(Conn* c, uint32_t id) {
    if ((id != 7701 && id != kFallenId) || g_dismissed.count(id)) {
        logLine("devserver: dismissal of %u refused, not hired", id);
        return;
    }
    g_dismissed.insert(id);
    Bytes r = command(1, 109, 10);
    put32(&r, 6, id);
    queue(c, r, "(mercenary dismissed)");
}

// 1/113: the pending income goes into the role; the answer carries what was
// collected and the total collected so far.
void answerCollectIncome(Conn* c) {
    if (g_incomeCollected) {
        logLine("devserver: no hire income to collect");
        return;
    }
    g_incomeCollected = true;
    changeCurrency(c, "money", kMoneyIncome, "(hire income)");
    changeCurrency(c, "gold", kGoldIncome, "(hire income)");
    Bytes r = command(1, 113, 14);
    put32(&r, 6, kMoneyIncome);
    put32(&r, 10, kMoneyIncome);
    queue(c, r, "(hire income collected)");
}

void answerHistory(Conn* c) {
    constexpr size_t kRecord = 77;
    Bytes r = command(1, 107, 10 + 9 * kRecord);
    put32(&r, 6, 9);
    for (uint32_t i = 0; i < 9; ++i) {
        const size_t at = 10 + kRecord * i;
        putText(&r, at, 72, "Hirer" + std::to_string(i + 1));
        r[at + 72] = static_cast<uint8_t>(i % 2 == 0 ? 1 : 0);
        put32(&r, at + 73, 100 + 10 * i);
    }
    queue(c, r, "(hire history)");
}

// A player entry of 1/110 (87 bytes) or 1/106 (86 bytes).
void putEntry(Bytes* r, size_t at, uint32_t roleId, const std::string& name, uint8_t occ, uint32_t power,
              uint32_t level, uint8_t currency, uint32_t price) {
    putText(r, at, 64, name);
    put32(r, at + 64, roleId);
    (*r)[at + 68] = occ;
    put32(r, at + 69, 1);  // occupation level
    put32(r, at + 73, power);
    put32(r, at + 77, level);
    (*r)[at + 81] = currency;
    put32(r, at + 82, price);
}

void answerHireList(Conn* c) {
    constexpr size_t kRecord = 87;
    constexpr uint32_t kCount = 11;
    Bytes r = command(1, 110, 10 + kCount * kRecord);
    put32(&r, 6, kCount);
    for (uint32_t i = 0; i < kCount; ++i) {
        putEntry(&r, 10 + kRecord * i, 7800 + i, "Merc" + std::to_string(i + 1), static_cast<uint8_t>(1 + i % 2),
                 1000 + 50 * i, 10 + i, static_cast<uint8_t>(i < 3 ? 1 : 0), i < 3 ? 5 + i : 100 + 10 * i);
    }
    queue(c, r, "(hire list)");
}

void answerStars(Conn* c) {
    constexpr size_t kRecord = 86;
    constexpr uint32_t kCount = 4;
    const uint32_t powers[kCount] = {3000, 9000, 9000, 1000};
    Bytes r = command(1, 106, 18 + kCount * kRecord);
    const uint32_t now = worldServerTime();
    put32(&r, 6, now);
    put32(&r, 10, now - 600);  // last fight: 20 minutes of cool-down left
    put32(&r, 14, kCount);
    for (uint32_t i = 0; i < kCount; ++i) {
        putEntry(&r, 18 + kRecord * i, 7900 + i, "Star" + std::to_string(i + 1), static_cast<uint8_t>(1 + i % 2),
                 powers[i], 30 + i, 0, 1000 * (i + 1));
    }
    queue(c, r, "(star players)");
}

void answerStarFight(Conn* c, uint32_t roleId) {
    const std::string z = deflateText(offlineRole(roleId ? roleId : 7900, "Star"));
    Bytes r = command(1, 114, 14 + z.size());
    put32(&r, 10, static_cast<uint32_t>(z.size()));
    std::memcpy(&r[14], z.data(), z.size());
    queue(c, r, "(star player)");
}

void sendHireList104(Conn* c) {
    std::string stream;
    constexpr uint32_t kCount = 6;
    for (uint32_t i = 0; i < kCount; ++i) {
        putStream32(&stream, 100 + 10 * i);    // first value
        putStream32(&stream, i == 0 ? 5 : 0);  // second value
        putStream32(&stream, 3000 + 100 * i);  // fight power
        putStreamText(&stream, offlineRole(7620 + i, ("Hire" + std::to_string(i + 1)).c_str()));
    }
    const std::string z = deflateText(stream);
    Bytes list = command(1, 104, 14 + z.size());
    put32(&list, 6, kCount);
    put32(&list, 10, static_cast<uint32_t>(z.size()));
    std::memcpy(&list[14], z.data(), z.size());
    queue(c, list, "(hireable list of six)");
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 3 && g_send104 && cmd.size() >= 142 && getText(cmd, 10, 128) == "s_hirelist") {
        recordCommand(c, "hire-list-asked", cmd.substr(0, 142));
        sendHireList104(c);
        return true;
    }
    if (param == 105) {
        if (cmd.size() >= 49) answerHireOut(c);
        return false;
    }
    for (const Request& r : kRequests) {
        if (r.param != param) continue;
        if (cmd.size() < r.len) {
            logLine("devserver: %s of %zu bytes, expected %zu", r.name, cmd.size(), r.len);
            return true;
        }
        recordCommand(c, r.name, cmd.substr(0, r.len));
        if (param == 111) logLine("devserver: hire price %u", get32(cmd, 6));
        if (param == 107) answerHistory(c);
        if (param == 108) answerRevive(c, get32(cmd, 6));
        if (param == 109) answerDismiss(c, get32(cmd, 6));
        if (param == 110) answerHireList(c);
        if (param == 113) answerCollectIncome(c);
        if (param == 106) answerStars(c);
        if (param == 114) answerStarFight(c, get32(cmd, 6));
        return true;
    }
    return false;
}

int option(int argc, char** argv, int i) {
    (void)argc;
    if (std::string(argv[i]) == "--send-104") {
        g_send104 = true;
        return 1;
    }
    return 0;
}

const RegisterTopic kHire(Topic{"mercenary pages", &handle, &option,
                                "[--send-104]   the sample world's notify \"s_hirelist\" is answered with the hireable list\n"
                                "  (1/104, six players)"});

}  // namespace
}  // namespace dev
