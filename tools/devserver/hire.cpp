// devserver side of the mercenary pages. Records the hire-out page's and the
// hire page's requests (1/107, 108, 109, 111, 113, 110, 106, 112, 114, 115;
// the hire-out data 1/105 and the look-up 1/101 are recorded by
// scriptrequests.cpp) and answers: 1/105 with the role's status and two hired
// players (a deflated stream: hp, two bytes, re-hire and revive prices, time
// left, role JSON), 1/107 with nine history records, 1/108 (revive the
// fallen hired player) by taking its revive price in money and answering
// 1/108 with its id (nothing when the money is short), 1/109 (dismiss a
// hired player) with its id, the player then left out of 1/105, 1/113 (collect
// the income) by paying the pending income into the role and answering 1/113
// (the income then 0 in 1/105), 1/110 with eleven
// players, 1/106 with four star players and 1/114 (challenge a star) with
// that star's deflated role JSON: its listed name, level, occupation and
// power, its strength growing with the power (the weakest one the sample
// role beats). The star fight's end (1/115: the winner's id at 6, the
// loser's at 10, the role and the star challenged; a give-up names no
// winner) is answered with the fight's result 1/121 (winner at 6, loser at
// 10); a won fight pays the amount the star's row lists. With --send-104 the sample world's notify
// "s_hirelist" (1/3) is answered with the hireable list (1/104: six offline
// players).

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <set>
#include <string>
#include <utility>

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
    {115, 14, "star-fight-end"},
};

// The star players of the star list (1/106), the strongest first as the
// page orders them; the amount is the reward of a won fight.
struct Star {
    uint32_t roleId;
    const char* name;
    uint8_t occ;
    uint32_t power, level;
    uint8_t currency;  // 0 money, 1 gold
    uint32_t amount;
};
const Star kStars[] = {
    {7900, "Star1", 1, 3000, 30, 0, 1000},
    {7901, "Star2", 2, 9000, 31, 0, 2000},
    {7902, "Star3", 1, 9000, 32, 0, 3000},
    {7903, "Star4", 2, 1000, 33, 0, 4000},
};

const Star* starOf(uint32_t roleId) {
    for (const Star& s : kStars)
        if (s.roleId == roleId) return &s;
    return nullptr;
}

// The star each connection is fighting (challenged, its end not yet told).
std::map<int, uint32_t> g_starFights;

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
    constexpr uint32_t kCount = sizeof(kStars) / sizeof(kStars[0]);
    Bytes r = command(1, 106, 18 + kCount * kRecord);
    const uint32_t now = worldServerTime();
    put32(&r, 6, now);
    put32(&r, 10, now - 600);  // last fight: 20 minutes of cool-down left
    put32(&r, 14, kCount);
    for (uint32_t i = 0; i < kCount; ++i) {
        const Star& s = kStars[i];
        putEntry(&r, 18 + kRecord * i, s.roleId, s.name, s.occ, s.power, s.level, s.currency, s.amount);
    }
    queue(c, r, "(star players)");
}

// The star as the fight shows him: his row's name, level, occupation and
// power; three HP and 0.12 attack per point of power (a PvP scene shows the
// HP kPvpHpTimes over).
std::string starRole(const Star& s) {
    std::string role = offlineRole(s.roleId, s.name);
    role = withRoleNumber(withRoleNumber(role, "level", s.level), "occ", s.occ);
    role = withRoleVar(role, "PLAYER_POWER", s.power);
    role = withRoleVar(role, "PLAYER_HP", s.power * 3 / kPvpHpTimes);
    return withRoleVar(role, "PLAYER_ATTACK", s.power * 12 / 100);
}

void answerStarFight(Conn* c, uint32_t roleId) {
    const Star* star = starOf(roleId);
    if (!star) {
        logLine("devserver: star challenge of %u refused, not a star", roleId);
        return;
    }
    g_starFights[c->id] = roleId;
    logLine("devserver: star fight against %s (%u) begins", star->name, roleId);
    const std::string z = deflateText(starRole(*star));
    Bytes r = command(1, 114, 14 + z.size());
    put32(&r, 10, static_cast<uint32_t>(z.size()));
    std::memcpy(&r[14], z.data(), z.size());
    queue(c, r, "(star player)");
}

// 1/115: the end of the star fight the connection is in; answered with the
// result 1/121, a win paid. A give-up names the role the loser and no winner
// (0): the star won. Another pair of fighters is refused (logged).
void answerStarFightEnd(Conn* c, uint32_t winner, uint32_t loser) {
    const auto fight = g_starFights.find(c->id);
    const uint32_t star = fight == g_starFights.end() ? 0 : fight->second;
    const bool won = winner == c->roleId && loser == star;
    const bool lost = loser == c->roleId && (winner == star || winner == 0);
    if (!star || (!won && !lost)) {
        logLine("devserver: star fight end %u over %u refused, no such fight", winner, loser);
        return;
    }
    g_starFights.erase(fight);
    const Star& s = *starOf(star);
    if (won) changeCurrency(c, s.currency == 1 ? "gold" : "money", s.amount, "(star fight reward)");
    logLine("devserver: star fight against %s %s", s.name, won ? "won" : "lost");
    Bytes r = command(1, 121, 14);
    put32(&r, 6, won ? c->roleId : star);
    put32(&r, 10, won ? star : c->roleId);
    queue(c, r, won ? "(star fight won)" : "(star fight lost)");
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
        if (param == 115) answerStarFightEnd(c, get32(cmd, 6), get32(cmd, 10));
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

namespace {

// The value's place after the key "KEY" at or after from: from the colon's
// end to the number's end; npos without the key.
std::pair<size_t, size_t> numberAfter(const std::string& text, const std::string& key, size_t from) {
    const size_t at = text.find(key, from);
    const size_t colon = at == std::string::npos ? at : text.find(':', at + key.size());
    if (colon == std::string::npos) return {std::string::npos, 0};
    size_t end = colon + 1;
    while (end < text.size() && (text[end] == ' ' || text[end] == '-' || (text[end] >= '0' && text[end] <= '9'))) ++end;
    return {colon + 1, end};
}

std::string replaced(const std::string& text, std::pair<size_t, size_t> place, long value) {
    if (place.first == std::string::npos) return text;
    return text.substr(0, place.first) + " " + std::to_string(value) + text.substr(place.second);
}

}  // namespace

std::string withRoleNumber(const std::string& text, const char* key, long value) {
    const size_t base = text.find("\"rolebase\"");
    if (base == std::string::npos) return text;
    return replaced(text, numberAfter(text, std::string("\"") + key + "\"", base), value);
}

// A variable the text lacks is added at the head of its "vars".
std::string withRoleVar(const std::string& text, const char* name, long value) {
    const std::string quoted = std::string("\"") + name + "\"";
    const size_t var = text.find(quoted);
    if (var != std::string::npos) return replaced(text, numberAfter(text, "\"varvalue\"", var), value);
    const size_t vars = text.find("\"vars\"");
    const size_t open = vars == std::string::npos ? vars : text.find('[', vars);
    if (open == std::string::npos) return text;
    const bool empty = text.find_first_not_of(" \n", open + 1) == text.find(']', open);
    return text.substr(0, open + 1) + "{\"varsname\": " + quoted + ", \"varvalue\": " + std::to_string(value) + "}" +
           (empty ? "" : ", ") + text.substr(open + 1);
}

}  // namespace dev
