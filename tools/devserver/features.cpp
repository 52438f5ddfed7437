// devserver side of the feature messages of the stay: with --features, once
// the client has loaded town 1000, the bag function is opened (role variable
// "mainbar_hicon_8", 1/26), activity 12 is announced without its record
// ((1,247)/274, data length 0), the open activities {12, 15} are listed
// ((1,247)/283) and a prayer reward of two money entries is given
// ((1,247)/90). The client's 22-byte ask for an activity record is logged and
// answered with the record (data length 500). With --feature-send the other
// messages of the stay (login lock, forced offline, resource update, closed
// role creation, purchase, gift codes, daily tasks, point gift, arena reward)
// are sent by name once the town is loaded. A claim of an activity-point gift
// box ((1,247)/286, box id at 14) is recorded and answered with the same
// sub-id for that box, unless --refuse-box is given. A lucky draw (the notify
// "s_prayreward" of the player's script) is logged with its arguments, counted
// as a free draw or paid from the role's money or gold, its potions put in the
// bag, and answered by the client call GetLuckDrawGoods with one goods twice
// (three times for ten draws). A prayer ((1,247)/90) costs its row's gold
// and keeps its money pending until the page collects it into the role's. The
// notice board's ask for activities ((1,247)/274, id 0) is answered with two
// records (orders 5 and 9, each with an "activity_test" button, the order-5
// one with a done variable), its notice ask ((1,247)/257) with the notice;
// the button's "activity_test" notify is logged, recorded and answered with a
// notice ("login" sets ACTIVITY_LOGIN_DONE once, "double exp" says how it
// works). A gift code
// ((1,247)/116, 74 bytes: the code at 10, 64 bytes) is logged, recorded and
// answered with (1,247)/117: the result --code-result gives, or else as the
// sample world's codes have it: "VEIL2026" accepted once a role (with its
// gift: 5 healing potions and 100 gold), "VEIL2025" expired (3), a code used
// before 2, any other 1 (no such code).

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DevServer.h"

namespace dev {
namespace {

bool g_features = false;
// Box claims are recorded but not answered.
bool g_refuseBox = false;
constexpr uint32_t kTownScene = 1000;
constexpr uint32_t kActivityID = 12;

Bytes ext(uint32_t subId, size_t len) {
    Bytes r = command(1, 247, len);
    put32(&r, 6, subId);
    return r;
}

// (1,247)/274: kind, id, data length and, from 465 bytes, the record.
Bytes activityRecord(uint32_t kind, uint32_t id, uint32_t length) {
    Bytes r = ext(274, 22 + length);
    put32(&r, 10, kind);
    put32(&r, 14, id);
    put32(&r, 18, length);
    if (length >= 465) {
        putText(&r, 22, 64, "Dragon hunt");
        putText(&r, 22 + 64, 256, "Beat the dragon before noon");
        r[22 + 320] = 1;
        putText(&r, 22 + 321, 64, "10:00");
        putText(&r, 22 + 385, 64, "12:00");
        put32(&r, 22 + 449, 31);
        put32(&r, 22 + 453, 45);
        put32(&r, 22 + 457, 0);
        put32(&r, 22 + 461, 1000);
        putText(&r, 22 + 465, length - 465, "Bring a friend");
    }
    return r;
}

// The notice board's activities: orders 5 and 9, a text, a goods row and a
// button running the player script's "activity_test"; the order-5 one names a
// done variable, so its button goes once the role's variable is set.
struct NoticeBoardActivity {
    uint32_t id;
    uint32_t order;
    const char* doneVar;
    const char* title;
    const char* xml;
};

const NoticeBoardActivity kNoticeBoardActivities[] = {
    {21, 5, "ACTIVITY_LOGIN_DONE", "登录有礼",
     "<notice><activity><content type=\"str\"><textcontent desc=\"活动期间每天登录即可领取一份礼物。\"/>"
     "</content><content type=\"goods\"><goods name=\"金币袋\" imagesetid=\"4\" iconid=\"9\" num=\"2\"/>"
     "</content><content type=\"button\" name=\"领取\" imagesetid=\"0\" iconid=\"108\" "
     "clientfunction=\"activity_test\" clientparam=\"login\"/></activity></notice>"},
    {22, 9, "", "双倍经验",
     "<notice><activity><content type=\"str\"><textcontent desc=\"周末双倍经验：所有副本经验翻倍，"
     "快来和好友一起闯关吧！\"/></content><content type=\"goods\">"
     "<goods name=\"药水\" imagesetid=\"4\" iconid=\"92\" num=\"5\"/>"
     "<goods name=\"卷轴\" imagesetid=\"4\" iconid=\"9\" num=\"1\"/></content>"
     "<content type=\"button\" name=\"参加\" imagesetid=\"0\" iconid=\"108\" "
     "clientfunction=\"activity_test\" clientparam=\"double exp\"/></activity></notice>"},
};

// (1,247)/274: one notice board record (fixed part, then the XML and its NUL).
Bytes noticeBoardRecord(const NoticeBoardActivity& a) {
    const std::string xml = a.xml;
    const uint32_t length = static_cast<uint32_t>(465 + xml.size() + 1);
    Bytes r = ext(274, 22 + length);
    put32(&r, 10, 1);
    put32(&r, 14, a.id);
    put32(&r, 18, length);
    putText(&r, 22, 64, a.doneVar);
    putText(&r, 86, 256, a.title);
    r[342] = 1;
    putText(&r, 343, 64, "2026-12-01 00:00");
    putText(&r, 407, 64, "2026-12-31 23:59");
    put32(&r, 471, 4);
    put32(&r, 475, 9);
    put32(&r, 479, 1);
    put32(&r, 483, a.order);
    putText(&r, 487, xml.size() + 1, xml);
    return r;
}

// The board's asks: the activity ask (274, id 0) gets the board's records,
// the notice ask (257) the notice that shows the board.
bool answerNoticeBoard(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 247 || cmd.size() < 10) return false;
    const uint32_t sub = get32(cmd, 6);
    if (sub == 274 && cmd.size() >= 22 && get32(cmd, 14) == 0 && get32(cmd, 18) == 0) {
        recordCommand(c, "board-activity-ask", cmd.substr(0, 22));
        logLine("devserver: notice board activity ask");
        for (const NoticeBoardActivity& a : kNoticeBoardActivities) queue(c, noticeBoardRecord(a), "(board activity)");
        return true;
    }
    if (sub == 257) {
        recordCommand(c, "board-notice-ask", cmd.substr(0, std::min<size_t>(cmd.size(), 14)));
        logLine("devserver: notice board ask");
        queue(c, ext(257, 14), "(board notice)");
        return true;
    }
    return false;
}

// The board's button: the player script's "activity_test" notify (1/3: name
// at 10, data length at 138, data from 142).
bool answerActivityTest(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 3 || cmd.size() < 142 || getText(cmd, 10, 128) != "activity_test") return false;
    const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
    const std::string data = cmd.substr(142, n);
    recordCommand(c, "activity-test", cmd.substr(0, 142 + n));
    const std::string what = data.substr(0, data.find('\0'));
    logLine("devserver: activity_test %s", what.c_str());
    // The login gift is taken once (its done variable hides the button);
    // the double experience needs nothing but a dungeon.
    if (what == "login" && roleVarOf("ACTIVITY_LOGIN_DONE") < 1) {
        sendRoleVar(c, "ACTIVITY_LOGIN_DONE", 1, "(login gift taken)");
        queue(c, serverNotice(199104), "(login gift)");
    } else if (what == "double exp") {
        queue(c, serverNotice(199105), "(double experience)");
    }
    return true;
}

// (1,247)/283: the open activity ids.
Bytes openActivities(const std::vector<uint32_t>& ids) {
    Bytes r = ext(283, 14 + 4 * ids.size());
    put32(&r, 10, static_cast<uint32_t>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) put32(&r, 14 + 4 * i, ids[i]);
    return r;
}

// (1,247)/90: reward type and entries of 8 bytes (money amount, pool id).
Bytes bless(uint32_t type, const std::vector<uint32_t>& amounts) {
    Bytes r = ext(90, 22 + 8 * amounts.size());
    put32(&r, 10, type);
    put32(&r, 18, static_cast<uint32_t>(amounts.size()));
    for (size_t i = 0; i < amounts.size(); ++i) {
        put32(&r, 22 + 8 * i, amounts[i]);
        put32(&r, 26 + 8 * i, static_cast<uint32_t>(i + 1));
    }
    return r;
}

// The other messages of the stay, by the names --feature-send takes.
std::vector<std::pair<std::string, Bytes>> namedMessages() {
    std::vector<std::pair<std::string, Bytes>> out;
    Bytes lock = command(1, 252, 10);
    put32(&lock, 6, 14502);  // notice id
    out.emplace_back("login-lock", lock);
    out.emplace_back("offline", command(1, 250, 6));
    out.emplace_back("res-update", ext(272, 10));
    out.emplace_back("close-create-role", ext(273, 10));
    Bytes buy = ext(97, 96);
    put32(&buy, 10, 1);
    putF(&buy, 14, 6.0f);
    put32(&buy, 18, 60);
    putText(&buy, 22, 65, "order-0001");
    putText(&buy, 87, 9, "gem_box");
    out.emplace_back("purchase", buy);
    out.emplace_back("code-used", ext(116, 10));
    Bytes code = ext(117, 14);
    put32(&code, 10, 2);  // already used
    out.emplace_back("code-result", code);
    Bytes daily = ext(270, 14 + 28 * 2);
    put32(&daily, 10, 2);
    const uint32_t tasks[2][5] = {{501, 1, 1, 0, 3}, {502, 2, 2, 1, 2}};
    for (size_t i = 0; i < 2; ++i) {
        for (size_t f = 0; f < 5; ++f) put32(&daily, 14 + 28 * i + 4 * f, tasks[i][f]);
    }
    out.emplace_back("daily-tasks", daily);
    Bytes gift = ext(286, 18);
    put32(&gift, 14, 2);  // gift index
    out.emplace_back("point-gift", gift);
    Bytes arena = command(1, 58, 14);
    put32(&arena, 6, 1);  // a dan claim answer: dan 3
    put32(&arena, 10, 4);
    out.emplace_back("arena-reward", arena);
    return out;
}

std::vector<std::string> g_send;

// Prayers made today before the first login (--bless-count).
int g_blessCount = 0;

long cellNumber(const std::map<std::string, std::string>& row, const char* column) {
    const auto it = row.find(column);
    return it == row.end() ? 0 : std::strtol(it->second.c_str(), nullptr, 10);
}

// The money a prayer of the bless-addon row gives the role at its level, as
// the prayer page promises it: the row's "percent" of cc + fb x fa^level
// (fa, fb and cc of row 1), each step cut to a whole number.
long prayerMoney(const std::map<std::string, std::string>& row) {
    const std::map<std::string, std::string> first = dataRow("blessaddon.csv", "1");
    auto real = [](const std::map<std::string, std::string>& r, const char* column) {
        const auto it = r.find(column);
        return it == r.end() ? 0.0 : std::strtod(it->second.c_str(), nullptr);
    };
    const double base =
        std::trunc(real(first, "cc") + real(first, "fb") * std::pow(real(first, "fa"), static_cast<double>(roleBase("level"))));
    const double money = std::trunc(real(row, "percent") * base);
    return money >= 0.0 && money < 1e9 ? static_cast<long>(money) : 0;
}

// (1,247)/90 request: kind at 10. A prayer costs the gold of its bless-addon
// row ("blesspay" of the prayer's number) and gives the money the page
// promises (prayerMoney; each third one doubled by the row's "doubleaddon"), kept as the role's pending prayer money ("DW_CUR_PRAY_MONEY")
// until the page collects it (kind 2), which adds it to the role's money.
bool answerPrayer(Conn* c, const Bytes& cmd) {
    if (cmd.size() < 22) return false;
    const uint32_t kind = get32(cmd, 10);
    recordCommand(c, "prayer", cmd.substr(0, 22));
    logLine("devserver: prayer sub-id 90 kind %u", kind);
    if (kind == 2) {
        const long pending = roleVarOf("DW_CUR_PRAY_MONEY");
        if (pending > 0) changeCurrency(c, "money", pending, "(prayer money added)");
        sendRoleVar(c, "DW_CUR_PRAY_MONEY", 0, "(prayer money collected)");
        return true;
    }
    if (kind > 2) return true;
    const size_t n = kind == 1 ? 3 : 1;
    long made = roleVarOf("PAY_BLESS_COUT");
    long pending = roleVarOf("DW_CUR_PRAY_MONEY");
    std::vector<std::pair<uint32_t, uint32_t>> results;
    for (size_t i = 0; i < n; ++i) {
        // Past the table's last row, the last row (as the page reads it).
        std::map<std::string, std::string> row;
        for (long r = made + 1; r >= 1 && row.empty(); --r) row = dataRow("blessaddon.csv", std::to_string(r));
        if (!changeCurrency(c, "gold", -cellNumber(row, "blesspay"), "(prayer paid)")) break;
        const bool doubled = ++made % 3 == 0;
        const long one = prayerMoney(row);
        const long money = doubled ? one * std::max(1L, cellNumber(row, "doubleaddon")) : one;
        pending += money;
        results.emplace_back(static_cast<uint32_t>(money), doubled ? 1u : 0u);
    }
    if (results.empty()) {
        logLine("devserver: prayer refused, gold short");
        return true;
    }
    Bytes r = ext(90, 22 + 8 * results.size());
    put32(&r, 10, kind);
    put32(&r, 18, static_cast<uint32_t>(results.size()));
    for (size_t i = 0; i < results.size(); ++i) {
        put32(&r, 22 + 8 * i, results[i].first);
        put32(&r, 26 + 8 * i, results[i].second);
    }
    queue(c, r, "(prayer result)");
    sendRoleVar(c, "PAY_BLESS_COUT", made, "(prayers made)");
    sendRoleVar(c, "DW_CUR_PRAY_MONEY", pending, "(prayer money pending)");
    return true;
}

void sendFeatures(Conn* c) {
    for (const auto& named : namedMessages()) {
        for (const std::string& want : g_send) {
            if (want == named.first) queue(c, named.second, named.first.c_str());
        }
    }
    if (!g_features) return;
    queue(c, command(1, 26, 10) + "{\"varsname\":\"mainbar_hicon_8\",\"varsvalue\":1}" + std::string(1, '\0'),
          "(set var)");
    queue(c, activityRecord(2, kActivityID, 0), "(activity announced)");
    queue(c, openActivities({kActivityID, 15}), "(open activities)");
    queue(c, bless(1, {300, 200}), "(prayer reward)");
    logLine("devserver: feature messages sent");
}

// The lucky draw's notify (1/3: name at 10, data length at 138, data from
// 142: kind, ten flag, 0). A single draw is free while the kind's free time
// has come (and, for the money draw, fewer than ten free draws were made):
// the free count rises and the next free draw waits ten minutes; otherwise
// the draw costs the pray-cost row's money (kind 0) or gold. The won goods go
// to the bag (1/11, 1/15) and are shown by the client call GetLuckDrawGoods.
bool answerLuckyDraw(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 3 || cmd.size() < 142 || getText(cmd, 10, 128) != "s_prayreward") return false;
    const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
    std::string data = cmd.substr(142, n);
    data = data.substr(0, data.find('\0'));
    logLine("devserver: s_prayreward %s", data.c_str());
    const long kind = std::strtol(data.c_str(), nullptr, 10);
    const size_t comma = data.find(',');
    const bool ten = comma != std::string::npos && std::strtol(data.c_str() + comma + 1, nullptr, 10) != 0;
    if (kind < 0 || kind > 2) return true;
    static const char* const kTimes[3] = {"DW_FREE_MONEY_PRAY_TIME", "DW_FREE_PRAY_TIME", "DW_FREE_GOLD_PRAY_TIME"};
    const long now = static_cast<long>(worldServerTime());
    const bool free = !ten && roleVarOf(kTimes[kind]) <= now &&
                      (kind != 0 || roleVarOf("DW_FREE_MONEY_PRAY_NUM") < 10);
    if (free) {
        if (kind == 0) sendRoleVar(c, "DW_FREE_MONEY_PRAY_NUM", roleVarOf("DW_FREE_MONEY_PRAY_NUM") + 1, "(free draws)");
        sendRoleVar(c, kTimes[kind], now + 600, "(next free draw)");
    } else {
        // The row of the role's level rounded up to ten, from 10 to 50.
        const long level = roleBase("level");
        const long key = level <= 10 ? 10 : level > 50 ? level : (level + 9) / 10 * 10;
        const std::string column = "cost" + std::to_string(kind + 1) + (ten ? "_10" : "_1");
        const long cost = cellNumber(dataRow("praycost.csv", std::to_string(key)), column.c_str());
        if (!changeCurrency(c, kind == 0 ? "money" : "gold", -cost, "(draw paid)")) {
            logLine("devserver: s_prayreward refused, %ld short", cost);
            return true;
        }
    }
    giveGoods(c, "potion_hp", ten ? 10 : 5, false);
    queue(c,
          clientCall("GetLuckDrawGoods", "{\"goodsarray\":[{\"goodsname\":\"potion_hp\",\"goodsnum\":2},"
                                         "{\"goodsname\":\"potion_hp\",\"goodsnum\":3}" +
                                             std::string(ten ? ",{\"goodsname\":\"potion_hp\",\"goodsnum\":5}" : "") +
                                             "]}"),
          "(lucky draw goods)");
    return true;
}

bool g_arenaClaimed = false;
bool g_codeResultSet = false;
int32_t g_codeResult = 0;
std::set<uint32_t> g_codeTakenBy;  // roles that took the sample code

// The sample world's gift codes, as a server keeps them.
int32_t useCode(Conn* c, const std::string& code) {
    if (code == "VEIL2025") return 3;
    if (code != "VEIL2026") return 1;
    if (!g_codeTakenBy.insert(c->roleId).second) return 2;
    giveGoods(c, "potion_hp", 5);
    changeCurrency(c, "gold", 100, "(gift code)");
    return 0;
}

// The gift code (1/247 sub-id 116) and its result (sub-id 117, result at 10).
bool answerGiftCode(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 247 || cmd.size() < 10 || get32(cmd, 6) != 116) return false;
    if (cmd.size() < 74) {
        logLine("devserver: gift code of %zu bytes refused", cmd.size());
        return true;
    }
    recordCommand(c, "gift-code", cmd.substr(0, 74));
    const std::string code = getText(cmd, 10, 64);
    const int32_t result = g_codeResultSet ? g_codeResult : useCode(c, code);
    logLine("devserver: gift code sub-id 116 of 74 bytes \"%s\" result %d", code.c_str(), result);
    Bytes r = ext(117, 14);
    put32(&r, 10, static_cast<uint32_t>(result));
    queue(c, r, "(gift code result)");
    return true;
}

// The arena reward claim (1/58, 14 bytes: kind at 6, dan bit at 10) is
// recorded; with --arena-claimed it is answered with the same kind and bit.
bool answerArenaClaim(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 58 || cmd.size() < 14) return false;
    recordCommand(c, "arena-claim", cmd.substr(0, 14));
    logLine("devserver: arena claim kind %u bit %u", get32(cmd, 6), get32(cmd, 10));
    if (g_arenaClaimed) {
        Bytes r = command(1, 58, 14);
        put32(&r, 6, get32(cmd, 6));
        put32(&r, 10, get32(cmd, 10));
        queue(c, r, "(arena reward claimed)");
    }
    return true;
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (answerLuckyDraw(c, param, cmd)) return true;
    if (answerArenaClaim(c, param, cmd)) return true;
    if (answerGiftCode(c, param, cmd)) return true;
    if (answerNoticeBoard(c, param, cmd) || answerActivityTest(c, param, cmd)) return true;
    if (param == 247 && get32(cmd, 6) == 90) return answerPrayer(c, cmd);
    if (param == 247 && cmd.size() >= 18 && get32(cmd, 6) == 286) {
        recordCommand(c, "box-claim", cmd.substr(0, 18));
        logLine("devserver: box claim sub-id 286 box %u%s", get32(cmd, 14), g_refuseBox ? " refused" : "");
        if (!g_refuseBox) {
            Bytes r = ext(286, 18);
            put32(&r, 14, get32(cmd, 14));
            queue(c, r, "(box claimed)");
        }
        return true;
    }
    if (param != 247 || cmd.size() < 22 || get32(cmd, 6) != 274) return false;
    // The ask is the announce's 22 bytes (the frame may pad it).
    recordCommand(c, "activity-ask", cmd.substr(0, 22));
    logLine("devserver: activity ask seq %u id %u length %u", get32(cmd, 2), get32(cmd, 14), get32(cmd, 18));
    if (get32(cmd, 18) == 0) {
        queue(c, activityRecord(get32(cmd, 10), get32(cmd, 14), 500), "(activity record)");
    }
    return true;
}

void event(Conn* c, WorldEvent e) {
    if (e == WorldEvent::EnteredGame) {
        static bool s_counted = false;
        if (g_blessCount > 0 && !s_counted) sendRoleVar(c, "PAY_BLESS_COUT", g_blessCount, "(prayers made)");
        s_counted = true;
        return;
    }
    static int s_sentTo = 0;
    if (e != WorldEvent::SceneLoaded || (!g_features && g_send.empty()) || c->scene != kTownScene ||
        s_sentTo == c->id)
        return;
    s_sentTo = c->id;
    sendFeatures(c);
}

int option(int argc, char** argv, int i) {
    if (std::strcmp(argv[i], "--features") == 0) {
        g_features = true;
        return 1;
    }
    if (std::strcmp(argv[i], "--arena-claimed") == 0) {
        g_arenaClaimed = true;
        return 1;
    }
    if (std::strcmp(argv[i], "--refuse-box") == 0) {
        g_refuseBox = true;
        return 1;
    }
    if (std::strcmp(argv[i], "--code-result") == 0) {
        if (i + 1 >= argc) return -1;
        char* end = nullptr;
        const long n = std::strtol(argv[i + 1], &end, 10);
        if (!end || *end || n < -1000 || n > 1000) return -1;
        g_codeResult = static_cast<int32_t>(n);
        g_codeResultSet = true;
        return 2;
    }
    if (std::strcmp(argv[i], "--bless-count") == 0) {
        if (i + 1 >= argc) return -1;
        char* end = nullptr;
        const long n = std::strtol(argv[i + 1], &end, 10);
        if (!end || *end || n < 0 || n > 1000) return -1;
        g_blessCount = static_cast<int>(n);
        return 2;
    }
    if (std::strcmp(argv[i], "--feature-send") != 0) return 0;
    if (i + 1 >= argc) return -1;
    // Names separated by commas, each one of namedMessages().
    std::string list = argv[i + 1];
    const auto known = namedMessages();
    for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find(',', start), list.size());
        const std::string name = list.substr(start, end - start);
        bool found = false;
        for (const auto& named : known) found = found || named.first == name;
        if (!found) return -1;
        g_send.push_back(name);
        start = end + 1;
    }
    return 2;
}

const RegisterTopic kFeatures(Topic{"features", &handle, &option,
                                    "[--features]   in town 1000 activity 12 is announced (its record sent when "
                                    "asked), the open activities listed and a prayer reward of money given\n"
                                    "  [--feature-send NAME,...]   in town 1000 these messages: login-lock, offline, "
                                    "res-update, close-create-role, purchase, code-used, code-result, daily-tasks, "
                                    "point-gift, arena-reward\n"
                                    "  [--refuse-box]   activity-point box claims (286) are recorded, not answered\n"
                                    "  [--arena-claimed]   an arena reward claim (1/58) is answered as claimed\n"
                                    "  [--bless-count N]   the role has prayed N times today (\"PAY_BLESS_COUT\")\n"
                                    "  [--code-result N]   gift codes (1/247 sub-id 116) are answered with result N "
                                    "(117; without it the sample codes: VEIL2026 accepted once a role, VEIL2025 expired, others unknown)",
                                    &event});

}  // namespace
}  // namespace dev
