// devserver side of the role data: the pick-up of a drop (1/71) is recorded
// with its uuid; a command the client relays to itself (1/50, e.g. the
// title command 1/143) is recorded and sent back to it, and answered with the
// titles update 1/144 (operation 0, the role, no records, the worn title
// record at 18): flag 1 wears another title, flag 1 for the title in use and
// flag 2 leave none in use; the title and
// union syncs to the players around (1/145, 1/146 inside 1/35) are recorded
// by name before the core relays them. With --role-updates devserver also
// sends role updates once the client has loaded its first scene: money
// changed (1/24), a role variable (1/26), a new bag item (1/11), the pet
// records (1/247 sub-id 259: pet 31 grown, pet 33 new) and the general
// update (1/247 sub-id 334: general 2 raised in place, general 3 new).
// --var NAME=VALUE sets a role variable of the role data to a whole number;
// --vip N sets the role's VIP experience to row N's "vipvalue" of the VIP
// list (data/viplist.csv), which makes its VIP level N. The sign-in
// ("s_rewardsign" with the day) is recorded and answered as answerSignIn
// says; a new server day clears "SIGN_DAY" again.
// The role data is the role as the server keeps it: the currencies of its
// "rolebase" and its variables are read and changed in place (roleBase,
// roleVarOf, changeCurrency, sendRoleVar), so that every money-changed
// message (1/24) carries the role's values, its real experience among them,
// and a later login and "/role" see what play changed. At the first login the
// role's fight power ("PLAYER_POWER") becomes its worn items' power and 100
// a level.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DevServer.h"

namespace dev {
namespace {

bool g_roleUpdates = false;
std::vector<std::pair<std::string, long>> g_vars;
int g_vip = -1;
long g_gold = -1;
long g_essence = -1;

// Row N's "vipvalue" (the second cell) of the VIP list; -1 when absent.
long vipValue(int level) {
    std::ifstream in(g_st.dataDir + "/../data/viplist.csv");
    std::string line;
    while (std::getline(in, line)) {
        const size_t comma = line.find(',');
        if (comma == std::string::npos || line.compare(0, comma, std::to_string(level)) != 0) continue;
        char* end = nullptr;
        const long v = std::strtol(line.c_str() + comma + 1, &end, 10);
        return end != line.c_str() + comma + 1 && *end == ',' ? v : -1;
    }
    return -1;
}

// The role data's VIP level: the highest row of the VIP list whose
// "vipvalue" its "vipexp" reaches.
uint32_t vipLevelOfRoleData() {
    const std::string& t = g_st.roleData;
    const std::string key = "\"vipexp\":";
    const size_t at = t.find(key);
    if (at == std::string::npos) return 0;
    const long exp = std::strtol(t.c_str() + at + key.size(), nullptr, 10);
    uint32_t level = 0;
    for (int row = 1; row <= 20; ++row) {
        const long need = vipValue(row);
        if (need < 0 || exp < need) break;
        level = static_cast<uint32_t>(row);
    }
    return level;
}

// --vip: the role's "vipexp" becomes the row's value.
void applyVip() {
    if (g_vip < 0) return;
    const long value = vipValue(g_vip);
    std::string& t = g_st.roleData;
    const std::string key = "\"vipexp\":";
    const size_t at = t.find(key);
    if (value < 0 || at == std::string::npos) {
        logLine("devserver: no VIP level %d in viplist.csv", g_vip);
        return;
    }
    const size_t from = at + key.size();
    t.replace(from, t.find_first_of(",}", from) - from, std::to_string(value));
}

// The fight power (EGP_GOODS_POWER, 900) of the items the role data's
// "equip" list names.
long wornPower() {
    const std::string& t = g_st.roleData;
    const size_t list = t.find("\"equip\":[");
    if (list == std::string::npos) return 0;
    const size_t end = t.find(']', list);
    long power = 0;
    for (size_t at = t.find('"', list + 9); at != std::string::npos && at < end; at = t.find('"', at + 1)) {
        const size_t close = t.find('"', at + 1);
        if (close == std::string::npos || close > end) break;
        const std::string uuid = t.substr(at + 1, close - at - 1);
        at = close;
        if (uuid.empty()) continue;
        const size_t item = t.find("\"uuid\":\"" + uuid + "\"");
        if (item == std::string::npos) continue;
        const size_t props = t.find("]}", item);
        const size_t pid = t.find("{\"pid\":900,\"pvalue\":", item);
        if (pid != std::string::npos && pid < props) power += std::strtol(t.c_str() + pid + 20, nullptr, 10);
    }
    return power;
}

// Sets each --var in the role data's variable list, adding the ones it lacks.
void applyVars() {
    for (const auto& v : g_vars) setRoleVar(v.first, v.second);
}

// The title each connection's role has in use; the role data's at first.
std::string& wornTitle(const Conn* c) {
    static std::map<int, std::string> worn;  // by connection id
    const auto it = worn.find(c->id);
    if (it != worn.end()) return it->second;
    const std::string key = "\"curtitle\":{\"title\":\"";
    const size_t at = g_st.roleData.find(key);
    std::string title;
    if (at != std::string::npos) {
        const size_t from = at + key.size();
        title = g_st.roleData.substr(from, g_st.roleData.find('"', from) - from);
    }
    return worn[c->id] = title;
}

// 1/144 operation 0 for the role: no records, the worn title (empty: none) at 18.
Bytes titleUpdate(const Conn* c, const std::string& title) {
    Bytes b = command(1, 144, 154);
    put32(&b, 6, 0);
    put32(&b, 10, c->roleId);
    put32(&b, 14, 0);
    put32(&b, 18, title.empty() ? 0u : 1700000000u);
    putText(&b, 22, 128, title);
    put32(&b, 150, title.empty() ? 0u : 2u);
    return b;
}

// Server days: local calendar days of the server time, or with --day-seconds
// N days of N seconds from the start (for tests of a day's change in one run).
long g_daySeconds = 0;
const long g_started = static_cast<long>(time(nullptr));

long dayOf(long t) {
    if (g_daySeconds > 0) return (t - g_started) / g_daySeconds;
    const time_t tt = static_cast<time_t>(t);
    std::tm d{};
    localtime_r(&tt, &d);
    return d.tm_year * 400L + d.tm_yday;
}

// The server time at which the day of t began.
long dayStart(long t) {
    if (g_daySeconds > 0) return g_started + dayOf(t) * g_daySeconds;
    const time_t tt = static_cast<time_t>(t);
    std::tm d{};
    localtime_r(&tt, &d);
    d.tm_hour = d.tm_min = d.tm_sec = 0;
    d.tm_isdst = -1;
    return static_cast<long>(mktime(&d));
}

// The sign-in notify (1/3: name at 10, data length at 138, data "day,0,0"
// from 142). A day not yet signed is signed: its reward (GOODSNAME x
// REWARDNUMBER of data/signinrewardlist.csv) is given, "S_DAY" is the day,
// "SIGN_DAY" and "FC_SIGN_DAY" 1, "LAST_SGIN_TIME" the day's start, and the
// streak "C_SIGN_DAY" grows when yesterday was signed, else starts at 1. A
// streak of 3, 5 or 7 days also gives that row's SIGNGOODS x SIGNNUMBER,
// told by notice 199161. Signing again the same day is refused (180702).
bool answerSignIn(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 3 || cmd.size() < 142 || getText(cmd, 10, 128) != "s_rewardsign") return false;
    const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
    std::string data = cmd.substr(142, n);
    data = data.substr(0, data.find('\0'));
    recordCommand(c, "sign-in", cmd.substr(0, 142 + n));
    logLine("devserver: s_rewardsign %s", data.c_str());
    const int day = std::atoi(data.c_str());
    if (roleVarOf("SIGN_DAY") > 0) {
        logLine("devserver: sign-in refused: today is signed");
        queue(c, serverNotice(180702), "(signed already)");
        return true;
    }
    const long now = static_cast<long>(worldServerTime());
    const long last = roleVarOf("LAST_SGIN_TIME");
    const long streak = last > 0 && dayOf(last) == dayOf(now) - 1 ? roleVarOf("C_SIGN_DAY") + 1 : 1;
    if (day >= 1 && day <= 28) {
        const std::map<std::string, std::string> row = dataRow("signinrewardlist.csv", std::to_string(day));
        const auto goods = row.find("GOODSNAME");
        const auto count = row.find("REWARDNUMBER");
        if (goods != row.end() && !goods->second.empty()) {
            giveGoods(c, goods->second, count == row.end() ? 1 : std::max(1, std::atoi(count->second.c_str())));
        }
        sendRoleVar(c, "S_DAY", day, "(signed day)");
    }
    sendRoleVar(c, "SIGN_DAY", 1, "(signed today)");
    sendRoleVar(c, "FC_SIGN_DAY", 1, "(signed today)");
    sendRoleVar(c, "LAST_SGIN_TIME", dayStart(now), "(signed today)");
    sendRoleVar(c, "C_SIGN_DAY", streak, "(days running)");
    logLine("devserver: day %d signed, %ld days running", day, streak);
    if (streak == 3 || streak == 5 || streak == 7) {
        const std::map<std::string, std::string> row = dataRow("signinrewardlist.csv", std::to_string(streak));
        const auto goods = row.find("SIGNGOODS");
        const auto count = row.find("SIGNNUMBER");
        if (goods != row.end() && !goods->second.empty()) {
            giveGoods(c, goods->second, count == row.end() ? 1 : std::max(1, std::atoi(count->second.c_str())));
            queue(c, serverNotice(199161, std::to_string(streak)), "(streak reward)");
            logLine("devserver: streak reward of %ld days", streak);
        }
    }
    return true;
}

// A new server day clears the signed mark of the day before.
void tick(Conn* c) {
    if (c->roleId == 0 || c->scene == 0 || roleVarOf("SIGN_DAY") <= 0) return;
    const long last = roleVarOf("LAST_SGIN_TIME");
    if (last > 0 && dayOf(static_cast<long>(worldServerTime())) == dayOf(last)) return;
    logLine("devserver: a new day: today is not signed");
    sendRoleVar(c, "SIGN_DAY", 0, "(a new day)");
    sendRoleVar(c, "FC_SIGN_DAY", 0, "(a new day)");
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (answerSignIn(c, param, cmd)) return true;
    if (param == 71) {
        if (cmd.size() < 138) return true;
        logLine("devserver: pick up %s", getText(cmd, 70, 64).c_str());
        recordCommand(c, "pick-up", cmd.substr(0, 138));
        return true;
    }
    if (param == 50) {
        if (cmd.size() < 14) return true;
        const size_t n = std::min<size_t>(get32(cmd, 10), cmd.size() - 14);
        const Bytes inner = cmd.substr(14, n);
        recordCommand(c, "relay-to-me", inner);
        if (inner.size() < 2 || static_cast<uint8_t>(inner[0]) != 1) return true;
        const uint8_t innerParam = static_cast<uint8_t>(inner[1]);
        if (innerParam == 143) {
            // The title-off command comes back to the player himself.
            recordCommand(c, "title-off", inner);
            queue(c, inner, "(relayed to the sender)");
            if (inner.size() >= 138) {
                // Flag 1 for another title wears it; flag 1 for the title in
                // use (a held title given up) and flag 2 leave none in use.
                const uint32_t flag = get32(inner, 134);
                const std::string title = getText(inner, 6, 128);
                std::string& worn = wornTitle(c);
                if (flag == 1 || flag == 2) {
                    worn = flag == 1 && title != worn ? title : std::string();
                    queue(c, titleUpdate(c, worn), "(title in use)");
                }
            }
            return true;
        }
        // Any other command is taken as sent by the player.
        for (const Topic& t : topics()) {
            if (t.game && t.game != &handle && t.game(c, innerParam, inner)) break;
        }
        return true;
    }
    if (param == 35 && cmd.size() >= 12) {
        const uint8_t inner = static_cast<uint8_t>(cmd[11]);
        const size_t n = std::min<size_t>(get32(cmd, 6), cmd.size() - 10);
        if (inner == 145) recordCommand(c, "title-sync", cmd.substr(10, n));
        if (inner == 146) recordCommand(c, "union-sync", cmd.substr(10, n));
    }
    return false;
}

// Pet records: count at 14, then thirteen u32 per pet from 18 (id, type,
// level, level exp, whole-level exp, star, star exp, whole-star exp, state,
// character, cruise id, cruise state, next cruise time).
Bytes petRecords() {
    const uint32_t pets[2][13] = {{31, 1, 4, 35, 120, 2, 10, 60, 1, 2, 0, 0, 0},
                                  {33, 3, 1, 0, 80, 1, 0, 40, 0, 1, 7, 1, 1800000000u}};
    Bytes b = command(1, 247, 18 + 2 * 52);
    put32(&b, 6, 259);
    put32(&b, 14, 2);
    for (int p = 0; p < 2; ++p) {
        for (int f = 0; f < 13; ++f) put32(&b, 18 + p * 52 + f * 4, pets[p][f]);
    }
    return b;
}

// General update: zlib JSON [{"geid", "generaldata"}], its length at 18, the data from 22.
Bytes generalUpdate() {
    const std::string z = deflateText(
        "[{\"geid\":2,\"generaldata\":{\"index\":2,\"level\":7,\"nexp\":15,\"star\":2,"
        "\"skills\":[{\"skillid\":1003,\"skilllev\":2}]}},"
        "{\"geid\":3,\"generaldata\":{\"index\":3,\"level\":1,\"star\":1,\"color\":3,\"state\":0,"
        "\"npower\":900}}]");
    Bytes b = command(1, 247, 22);
    put32(&b, 6, 334);
    put32(&b, 18, static_cast<uint32_t>(z.size()));
    return b + z;
}

void sendRoleUpdates(Conn* c) {
    // A gain of 500 money and 10 gold.
    changeCurrency(nullptr, "money", 500, nullptr);
    changeCurrency(c, "gold", 10, nullptr);
    queue(c, command(1, 26, 10) + "{\"varsname\":\"VIT_POINT\",\"varsvalue\":45}" + std::string(1, '\0'), "(set var)");
    Bytes add = command(1, 11, 11);
    add[6] = 1;
    queue(c, add + "{\"origname\":\"gold_bag\",\"uuid\":\"u-gold-1\",\"propertyarray\":[{\"pid\":2,\"pvalue\":5},"
                   "{\"pid\":101,\"pvalue\":1}]}" + std::string(1, '\0'),
          "(add goods)");
    queue(c, petRecords(), "(pet records)");
    queue(c, generalUpdate(), "(general update)");
    logLine("devserver: role updates sent");
}

void event(Conn* c, WorldEvent e) {
    // The switches set the role once; later logins find it as play left it.
    static bool s_applied = false;
    if (e == WorldEvent::LoggedIn && !s_applied) {
        s_applied = true;
        // The role's fight power ("PLAYER_POWER"): its worn items' and 100 a
        // level, unless --var gives it.
        if (roleVarOf("PLAYER_POWER") == 0) setRoleVar("PLAYER_POWER", wornPower() + 100 * roleBase("level"));
        applyVars();
        applyVip();
        if (g_gold >= 0) setRoleBase("gold", g_gold);
        if (g_essence >= 0) setRoleBase("essence", g_essence);
    }
    static int s_sentTo = 0;
    if (e == WorldEvent::SceneLoaded && g_roleUpdates && s_sentTo != c->id) {
        s_sentTo = c->id;
        sendRoleUpdates(c);
    }
}

// NAME=VALUE: a name of letters, digits and '_', a whole number. -1 when malformed.
int parseVar(const char* text) {
    const char* eq = text ? std::strchr(text, '=') : nullptr;
    if (!eq || eq == text || eq - text > 64) return -1;
    for (const char* p = text; p < eq; ++p)
        if (!std::isalnum(static_cast<unsigned char>(*p)) && *p != '_') return -1;
    char* end = nullptr;
    const long value = std::strtol(eq + 1, &end, 10);
    if (end == eq + 1 || *end != '\0') return -1;
    g_vars.emplace_back(std::string(text, eq), value);
    return 2;
}

int option(int argc, char** argv, int i) {
    if (std::strcmp(argv[i], "--var") == 0) return i + 1 < argc ? parseVar(argv[i + 1]) : -1;
    if (std::strcmp(argv[i], "--vip") == 0) {
        if (i + 1 >= argc) return -1;
        char* end = nullptr;
        const long n = std::strtol(argv[i + 1], &end, 10);
        if (end == argv[i + 1] || *end || n < 0 || n > 20) return -1;
        g_vip = static_cast<int>(n);
        return 2;
    }
    if (std::strcmp(argv[i], "--gold") == 0) {
        if (i + 1 >= argc) return -1;
        char* end = nullptr;
        const long n = std::strtol(argv[i + 1], &end, 10);
        if (end == argv[i + 1] || *end || n < 0 || n > 0xFFFFFFFFL) return -1;
        g_gold = n;
        return 2;
    }
    if (std::strcmp(argv[i], "--essence") == 0) {
        if (i + 1 >= argc) return -1;
        char* end = nullptr;
        const long n = std::strtol(argv[i + 1], &end, 10);
        if (end == argv[i + 1] || *end || n < 0 || n > 0xFFFFFFFFL) return -1;
        g_essence = n;
        return 2;
    }
    if (std::strcmp(argv[i], "--day-seconds") == 0) {
        if (i + 1 >= argc) return -1;
        char* end = nullptr;
        const long n = std::strtol(argv[i + 1], &end, 10);
        if (end == argv[i + 1] || *end || n < 1 || n > 86400) return -1;
        g_daySeconds = n;
        return 2;
    }
    if (std::strcmp(argv[i], "--role-updates") != 0) return 0;
    g_roleUpdates = true;
    return 1;
}

const RegisterTopic kRoleData(Topic{"role data", &handle, &option,
                                    "[--role-updates]   money, a role variable, a bag item, pet records and a "
                                    "general update sent once the first scene is loaded\n"
                                    "  [--var NAME=VALUE]   the role variable NAME is VALUE (a whole number) in the "
                                    "role data\n"
                                    "  [--vip N]   the role's VIP level is N (0-20): its VIP experience is row N's "
                                    "\"vipvalue\" of data/viplist.csv\n"
                                    "  [--gold N]   the role holds N gold\n"
                                    "  [--essence N]   the role holds N essence\n"
                                    "  [--day-seconds N]   a server day lasts N seconds from the start (sign-in), "
                                    "not a calendar day",
                                    &event, &tick});

}  // namespace

uint32_t roleDataVipLevel() {
    return vipLevelOfRoleData();
}

namespace {

// [begin, end) of the number after key in the role data; npos when absent.
std::pair<size_t, size_t> numberAt(const std::string& key, size_t from = 0) {
    const std::string& t = g_st.roleData;
    const size_t at = t.find(key, from);
    if (at == std::string::npos) return {std::string::npos, std::string::npos};
    const size_t begin = at + key.size();
    return {begin, t.find_first_of(",}", begin)};
}

std::string varKey(const std::string& name) {
    return "{\"varsname\":\"" + name + "\",\"varvalue\":";
}

}  // namespace

long roleBase(const std::string& key) { return roleValue("rolebase", key); }

std::string roleName() {
    const std::string& t = g_st.roleData;
    const std::string key = "\"rname\":\"";
    const size_t at = t.find(key, t.find("\"rolebase\"") == std::string::npos ? 0 : t.find("\"rolebase\""));
    const size_t close = at == std::string::npos ? at : t.find('"', at + key.size());
    return close == std::string::npos ? "" : t.substr(at + key.size(), close - at - key.size());
}

long roleValue(const std::string& section, const std::string& key) {
    const size_t base = g_st.roleData.find("\"" + section + "\"");
    const auto span = numberAt("\"" + key + "\":", base == std::string::npos ? 0 : base);
    return span.first == std::string::npos ? 0 : std::strtol(g_st.roleData.c_str() + span.first, nullptr, 10);
}

void setRoleBase(const std::string& key, long value) {
    const size_t base = g_st.roleData.find("\"rolebase\"");
    const auto span = numberAt("\"" + key + "\":", base == std::string::npos ? 0 : base);
    if (span.first == std::string::npos || span.second == std::string::npos) return;
    g_st.roleData.replace(span.first, span.second - span.first, std::to_string(value));
}

long roleVarOf(const std::string& name) {
    const auto span = numberAt(varKey(name));
    return span.first == std::string::npos ? 0 : std::strtol(g_st.roleData.c_str() + span.first, nullptr, 10);
}

void setRoleVar(const std::string& name, long value) {
    std::string& t = g_st.roleData;
    const auto span = numberAt(varKey(name));
    if (span.first != std::string::npos && span.second != std::string::npos) {
        t.replace(span.first, span.second - span.first, std::to_string(value));
    } else if (const size_t list = t.find("\"vars\":["); list != std::string::npos) {
        t.insert(list + 8, varKey(name) + std::to_string(value) + "},");
    }
}

void sendRoleVar(Conn* c, const std::string& name, long value, const char* what) {
    setRoleVar(name, value);
    queue(c, roleVar(name, static_cast<int>(value)), what ? what : "(set var)");
}

Bytes moneyChanged() {
    // Essence, critters, gold, money, achievement, experience, VIP experience,
    // occupation level, a value the client does not read, energy.
    static const char* const kKeys[10] = {"essence", "critters",  "gold",     "money", "achievement",
                                          "exp64",   "vipexp",    "occlevel", "",      "energy"};
    Bytes b = command(1, 24, 47);
    for (int i = 0; i < 10; ++i) put32(&b, 6 + i * 4, *kKeys[i] ? static_cast<uint32_t>(roleBase(kKeys[i])) : 0u);
    b[46] = 1;
    return b;
}

namespace {

// The role's level follows its experience: it rises while the experience
// reaches the "EXPTOTAL" of the next level in data/levelexp.csv.
void raiseLevel() {
    const long exp = roleBase("exp64");
    long level = roleBase("level");
    for (;;) {
        const auto row = dataRow("levelexp.csv", std::to_string(level + 1));
        const auto need = row.find("EXPTOTAL");
        if (need == row.end() || need->second.empty()) break;
        const long total = std::strtol(need->second.c_str(), nullptr, 10);
        if (total <= 0 || exp < total) break;
        ++level;
    }
    if (level == roleBase("level")) return;
    logLine("devserver: role level %ld -> %ld", roleBase("level"), level);
    setRoleBase("level", level);
}

}  // namespace

bool changeCurrency(Conn* c, const std::string& key, long delta, const char* what) {
    const long now = roleBase(key);
    if (now + delta < 0 || now + delta > 0xFFFFFFFFL) {
        logLine("devserver: %s %ld cannot change by %ld", key.c_str(), now, delta);
        return false;
    }
    setRoleBase(key, now + delta);
    logLine("devserver: role %s %ld -> %ld", key.c_str(), now, now + delta);
    if (key == "exp64") raiseLevel();
    if (c) queue(c, moneyChanged(), what ? what : "(money changed)");
    return true;
}

}  // namespace dev
