// devserver side of the supplies escort page and the mentor trial: the
// vehicle-offer request (1/247 sub-id 100) and the refresh (102) are recorded
// and answered with a five-vehicle offer (101: stars 1-5, the four-star one
// marked) and the runs left (the day's two, plus bought, less used, as the
// activity list counts them); a refresh draws the offer again (each one turns
// the vehicles one place on), is paid in gold at the page's price (the level
// band's "baserefresh" + "addrefresh" per refresh made, at most "maxrefresh",
// data/dartvehiclecost.csv) and counted in FM_VEHICLE_REFRESH_TIME; one the
// role cannot pay for is answered with the offer unchanged; the start (103, 22 + n bytes with the text) is
// recorded; a start of a vehicle the page shows and may start takes one run
// (zp_day_use_protect_count), the activity's stamina and, avoiding war, the
// band's "mianzhan" in gold, and takes the role into the escort run
// (escort.cpp); one without a run, the gold or the stamina is refused with a
// notice before anything is taken; buying a run (108, 14 bytes) is recorded
// and answered with 108 and the new count (zp_buy_protect_count). The notify
// "daoshimonsterdata" is recorded and answered with the mentor (extended
// sub-id 275: a zlib JSON array holding the role text of
// assets/devserver/offlinerole.json), after which the next request for the
// trial's scene 1114 is admitted; the mentor's PLAYER_HP is 1500 and its
// PLAYER_ATTACK 40, a mentor the sample role beats (--mentor-hp N and
// --mentor-attack N set them); "s_daoshishilian_saveocc" is recorded.
// Once the role has entered, its mentor trial stands at stage 6 of 6 (five
// cleared, "DAOSHI_SHILIAN_STAGE" 5): the last card's skill slots 1-4 are
// drawn at random, so the start asks for the mentor at once.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

constexpr uint32_t kOffer = 100;
constexpr uint32_t kRefresh = 102;
constexpr uint32_t kStart = 103;
constexpr uint32_t kBuyRun = 108;
// The activity list's row of the escort; the notices of a start refused.
const char* const kEscortActivity = "7";
constexpr uint32_t kNoRunsText = 11264, kNoGoldText = 10506;
// Runs left per connection id.
std::map<int, uint32_t> g_runs;

// The day's runs as the activity list counts them: two, plus those bought
// ("zp_buy_protect_count"), less those used ("zp_day_use_protect_count").
uint32_t& runs(const Conn* c) {
    auto it = g_runs.find(c->id);
    if (it == g_runs.end()) {
        const long left = 2 + roleVarOf("zp_buy_protect_count") - roleVarOf("zp_day_use_protect_count");
        it = g_runs.emplace(c->id, left > 0 ? static_cast<uint32_t>(left) : 0u).first;
    }
    return it->second;
}

// The turn of each connection's offer (refreshes paid for).
std::map<int, uint32_t> g_turn;

// (1,247)/101: count, runs left, then (star, mark) per vehicle.
Bytes offer(uint32_t runsLeft, uint32_t turn) {
    static const uint32_t kVehicles[5][2] = {{1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 0}};
    Bytes b = extCommand(101, 18 + 8 * 5);
    put32(&b, 10, 5);
    put32(&b, 14, runsLeft);
    for (size_t i = 0; i < 5; ++i) {
        put32(&b, 18 + 8 * i, kVehicles[(i + turn) % 5][0]);
        put32(&b, 22 + 8 * i, kVehicles[(i + turn) % 5][1]);
    }
    return b;
}

long priceCell(const std::map<std::string, std::string>& row, const char* name) {
    const auto it = row.find(name);
    return it == row.end() ? 0 : std::strtol(it->second.c_str(), nullptr, 10);
}

// The escort prices of the role's level band (data/dartvehiclecost.csv).
std::map<std::string, std::string> bandPrices() {
    const long level = roleBase("level");
    const long band = level <= 50 ? std::max(10L, (level + 9) / 10 * 10) : level;
    return dataRow("dartvehiclecost.csv", std::to_string(band));
}

// A refresh paid for as the escort page prices it: true once paid.
bool payRefresh(Conn* c) {
    const std::map<std::string, std::string> row = bandPrices();
    const long times = roleVarOf("FM_VEHICLE_REFRESH_TIME");
    const long price =
        std::min(priceCell(row, "baserefresh") + priceCell(row, "addrefresh") * times, priceCell(row, "maxrefresh"));
    if (price > 0 && !changeCurrency(c, "gold", -price, "(escort refresh paid)")) {
        logLine("devserver: escort refresh refused: %ld gold short", price - roleBase("gold"));
        return false;
    }
    sendRoleVar(c, "FM_VEHICLE_REFRESH_TIME", times + 1, "(escort refreshes)");
    return true;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += ch;
        }
    }
    return out + "\"";
}

// The mentor's strength in the sample world: a trial the sample role wins
// holding its first skill (--mentor-hp and --mentor-attack change it).
int g_mentorHp = 1500;
int g_mentorAttack = 40;

// The mentor's role text: the offline role with the mentor's hit points and attack.
std::string mentorRole() {
    std::ifstream in(g_st.dataDir + "/offlinerole.json", std::ios::binary);
    std::stringstream stream;
    stream << in.rdbuf();
    return withRoleVar(withRoleVar(stream.str(), "PLAYER_HP", g_mentorHp), "PLAYER_ATTACK", g_mentorAttack);
}

// (1,247)/275: the deflated length at 10, the data from 18.
Bytes mentor() {
    const std::string z = deflateText("[" + quoted(mentorRole()) + "]");
    Bytes b = extCommand(275, 18);
    put32(&b, 10, static_cast<uint32_t>(z.size()));
    return b + z;
}

// Whether the star is one of the offer's vehicles the page shows (its first
// four) that may be started (not marked).
bool offered(uint32_t star, uint32_t turn) {
    const Bytes b = offer(0, turn);
    for (size_t i = 0; i < 4; ++i)
        if (get32(b, 18 + 8 * i) == star && get32(b, 22 + 8 * i) == 0) return true;
    return false;
}

// The start of an escort run (1/247 sub-id 103): a run left, the avoid-war
// price in gold (the band's "mianzhan") and the activity's stamina (the
// activity list's "energyconsumption", row 7 of data/huodong.csv) are
// checked before anything is taken; then the run is counted and paid for and
// the role taken into the escort scene. A refusal is told.
void startRun(Conn* c, bool avoidWar, uint32_t star) {
    if (!offered(star, g_turn[c->id])) {
        logLine("devserver: escort start of star %u refused, not offered", star);
        return;
    }
    if (runs(c) == 0) {
        logLine("devserver: escort start refused, no runs left");
        queue(c, serverNotice(kNoRunsText), "(escort refused)");
        return;
    }
    const long price = avoidWar ? priceCell(bandPrices(), "mianzhan") : 0;
    if (price > roleBase("gold")) {
        logLine("devserver: escort start refused: %ld gold short", price - roleBase("gold"));
        queue(c, serverNotice(kNoGoldText), "(escort refused)");
        return;
    }
    if (!chargeStamina(c, priceCell(dataRow("huodong.csv", kEscortActivity), "energyconsumption"), "escort start"))
        return;
    if (price > 0) changeCurrency(c, "gold", -price, "(escort war avoided)");
    --runs(c);
    sendRoleVar(c, "zp_day_use_protect_count", roleVarOf("zp_day_use_protect_count") + 1, "(run used)");
    enterEscortFight(c, false, star);
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 3 && cmd.size() >= 142) {
        const std::string func = getText(cmd, 10, 128);
        if (func == "daoshimonsterdata") {
            recordCommand(c, "daoshimonsterdata", cmd);
            queue(c, mentor(), "(mentor)");
            c->mentorSent = true;
            logLine("devserver: mentor trial opponent sent");
        } else if (func == "s_daoshishilian_saveocc") {
            recordCommand(c, "s_daoshishilian_saveocc", cmd);
        }
        return false;
    }
    if (param != 247 || cmd.size() < 10) return false;
    const uint32_t sub = get32(cmd, 6);
    if (sub == kOffer || sub == kRefresh) {
        recordCommand(c, sub == kOffer ? "escort offer" : "escort refresh", cmd.substr(0, 10));
        if (sub == kRefresh && payRefresh(c)) ++g_turn[c->id];
        queue(c, offer(runs(c), g_turn[c->id]), "(vehicles)");
        return true;
    }
    if (sub == kStart && cmd.size() >= 22) {
        const uint32_t n = get32(cmd, 18);
        if (n > cmd.size() - 22) {
            logLine("devserver: escort start text of %u bytes refused", n);
            return true;
        }
        recordCommand(c, "escort start", cmd.substr(0, 22 + n));
        logLine("devserver: escort start star %u avoid war %u text \"%s\"", get32(cmd, 14), get32(cmd, 10),
                cmd.substr(22, n).c_str());
        startRun(c, get32(cmd, 10) != 0, get32(cmd, 14));
        return true;
    }
    if (sub == kBuyRun && cmd.size() >= 14) {
        recordCommand(c, "escort buy run", cmd.substr(0, 14));
        runs(c) += get32(cmd, 10);
        sendRoleVar(c, "zp_buy_protect_count", roleVarOf("zp_buy_protect_count") + static_cast<long>(get32(cmd, 10)),
                    "(runs bought today)");
        Bytes r = extCommand(kBuyRun, 14);
        put32(&r, 10, runs(c));
        queue(c, r, "(runs bought)");
        return true;
    }
    return false;
}

void event(Conn* c, WorldEvent e) {
    if (e == WorldEvent::EnteredGame) {
        queue(c, command(1, 26, 10) + "{\"varsname\":\"DAOSHI_SHILIAN_STAGE\",\"varsvalue\":5}" + std::string(1, '\0'),
              "(mentor trial stage)");
    }
}

int option(int argc, char** argv, int i) {
    int* value = std::strcmp(argv[i], "--mentor-hp") == 0       ? &g_mentorHp
                 : std::strcmp(argv[i], "--mentor-attack") == 0 ? &g_mentorAttack
                                                                : nullptr;
    if (!value) return 0;
    if (i + 1 >= argc) return -1;
    *value = std::atoi(argv[i + 1]);
    return *value > 0 ? 2 : -1;
}

const RegisterTopic kEscortModes(Topic{"escortmodes", &handle, &option,
                                       "[--mentor-hp N] [--mentor-attack N]   the mentor trial's mentor has PLAYER_HP N (default 1500)\n"
                                       "      and PLAYER_ATTACK N (default 40): by default a fight the sample role wins",
                                       &event});

}  // namespace
}  // namespace dev
