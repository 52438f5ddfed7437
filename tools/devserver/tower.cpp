// devserver side of the endless tower: once the role has entered, its tower
// variables (best floor 12, floors finished 3, not yet entered today) as role
// variables (1/26); the ranking request 1/59 (10 bytes) is recorded and
// answered by its kind at 6: kind 6 with a tower ranking 1/61 of nine rows,
// two of them with the same ranked value; kinds 1, 2, 3 and 5 with a players'
// ranking 1/61 of the twelve best, the role among them by its own value; kind -1 with all of them, the tower's first; the player-information request 1/101 (58 bytes: role
// id at 10, purpose at 14, name at 22) is recorded and, for purposes 0-2,
// answered with a found player 1/101 (a name search without a name with its
// refusal: the text id 199302 at 6): result 1 at 6, the purpose at 14, power
// at 18 (a friend's as the role's friend list has it, a sample player's own,
// else 4200) and the role JSON of assets/devserver/offlinerole.json from 58,
// with the asked role id and name in place of its own, wearing the nine pieces
// of assets/devserver/foundworn.json (its "equip" slots and "items"). The tower's script notifies
// ("s_starttower" with its floor, "s_continuetower" for the floor after the
// ones finished) enter the tower's scene 994 on that floor, the day's first
// entry taking its stamina (data/huodong.csv row 8's "energyconsumption";
// short of it, refused with notice 10864): the role's
// T_ENTER_COUNT 1, T_LAST_ENTER now, T_SHOWFLOOR the floor and T_TIMELIMIT
// the floor's time in ms (--tower-time-limit, default 180000), then the
// admission; a floor data/tower.xml does not configure, or any floor with
// --refuse-tower, is refused with the notice 199101. Once 994 is loaded the tower begin (1/247 sub-id 284) starts
// the floor (with --tower-fall the role falls then, once). The floor cleared
// ("s_towerfloor") raises T_FINISHFLOOR (and T_MAXFLOOR) to it and is
// answered with the client call OnTowerFloor "floor" (the tally); the next
// floor (1/247 sub-id 284 from the client) raises T_SHOWFLOOR and is answered
// with the tower begin; a floor out of time ("s_towertimeout") or a run left
// for the town sets TOWER_CONTINUE 1 (today's run is over). The name bar's
// escape in the tower ("s_SceneEscape") gives the run up (devserver's escape
// answer moves the role back to the town). With
// --tower-finished N the role has finished N floors. "s_onceChallenge" is
// answered with the client call OnTowerSweep "0|1000" (a one-second sweep
// display) and "s_cooldowntower" with OnTowerReset "0".

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

constexpr size_t kRankHead = 74;
constexpr uint32_t kTowerScene = 994;
constexpr uint32_t kTowerBegin = 284;
// "请输入要查找的玩家名字": a name search (purpose 1) without a name.
constexpr uint32_t kNoNameText = 199302;

int g_timeLimit = 180000;
int g_finished = 3;
bool g_fall = false;
bool g_refuse = false;

// A connection's tower run.
struct TowerRun {
    int finished = 0;
    int best = 12;
    int floor = 0;  // the floor fought (0: none)
    bool fallPending = false;
    bool paid = false;  // today's entry stamina taken
};
std::map<int, TowerRun> g_runs;

TowerRun& runOf(const Conn* c) {
    auto it = g_runs.find(c->id);
    if (it == g_runs.end()) {
        TowerRun r;
        r.finished = g_finished;
        r.best = std::max(12, g_finished);
        r.fallPending = g_fall;
        it = g_runs.emplace(c->id, r).first;
    }
    return it->second;
}

// Whether data/tower.xml configures the floor.
bool floorConfigured(int floor) {
    std::ifstream in(g_st.dataDir + "/../data/tower.xml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return floor > 0 && text.str().find("<floorconfig floor=\"" + std::to_string(floor) + "\"") != std::string::npos;
}

// The number after "floor": in a notify's JSON data (0 when none).
int floorOf(const std::string& data) {
    const size_t at = data.find("\"floor\":");
    return at == std::string::npos ? 0 : std::atoi(data.c_str() + at + 8);
}

std::string notifyData(const Bytes& cmd) {
    const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
    const std::string data = cmd.substr(142, n);
    return data.substr(0, data.find('\0'));
}

void enterTower(Conn* c, int floor) {
    TowerRun& run = runOf(c);
    if (g_refuse || !floorConfigured(floor)) {
        logLine("devserver: tower floor %d refused (%s)", floor, g_refuse ? "--refuse-tower" : "not configured");
        queue(c, serverNotice(199101), "(tower floor refused)");
        return;
    }
    // The day's first entry costs the stamina the activity list names for the
    // tower (row 8); the day's run then goes on without another charge.
    if (!run.paid) {
        const std::map<std::string, std::string> row = dataRow("huodong.csv", "8");
        const auto cost = row.find("energyconsumption");
        if (!chargeStamina(c, cost == row.end() ? 0 : std::atol(cost->second.c_str()), "tower run")) return;
        run.paid = true;
    }
    run.floor = floor;
    logLine("devserver: tower entered on floor %d", floor);
    queue(c, roleVar("T_ENTER_COUNT", 1), "(tower entered today)");
    queue(c, roleVar("T_LAST_ENTER", static_cast<int>(time(nullptr))), "(tower entry time)");
    queue(c, roleVar("TOWER_CONTINUE", 0), "(tower run on)");
    queue(c, roleVar("T_SHOWFLOOR", floor), "(tower floor)");
    queue(c, roleVar("T_TIMELIMIT", g_timeLimit), "(tower floor time)");
    c->scene = kTowerScene;
    c->instance = c->nextInstance++;
    c->admissionAnswer = {admission(kTowerScene, 0, c->instance)};
    queue(c, c->admissionAnswer[0], "(tower scene)");
}

// The run is over for today: only a reset is offered on the page.
void endRun(Conn* c, const char* why) {
    TowerRun& run = runOf(c);
    if (run.floor == 0) return;
    logLine("devserver: tower run ended on floor %d (%s)", run.floor, why);
    run.floor = 0;
    queue(c, roleVar("TOWER_CONTINUE", 1), "(tower run over)");
}
constexpr size_t kRankRecord = 60;

// One ranking row: rank, second value (12), ranked value (16), name,
// occupation (52), role id (56).
void putRankRow(Bytes* b, size_t at, uint32_t rank, uint32_t second, uint32_t value, const std::string& name,
                uint32_t occ, uint32_t roleId) {
    put32(b, at, rank);
    put32(b, at + 8, 1);
    put32(b, at + 12, second);
    put32(b, at + 16, value);
    putText(b, at + 20, 32, name);
    put32(b, at + 52, occ);
    put32(b, at + 56, roleId);
}

Bytes towerRanking() {
    struct Row {
        const char* name;
        uint32_t value;
        uint32_t occ;
    };
    // Cira and Dorn share 40 floors; the client keeps their order.
    const Row rows[9] = {{"Bram", 55, 1}, {"Cira", 40, 2}, {"Dorn", 40, 3}, {"Eli", 35, 4}, {"Fay", 30, 1},
                         {"Gus", 25, 2},  {"Hana", 20, 3}, {"Ivo", 15, 4},  {"Jo", 10, 1}};
    Bytes b = command(1, 61, kRankHead + kRankRecord * 9);
    put32(&b, 6, 6);
    put32(&b, 10, 9);
    put32(&b, 14, 0);  // the role itself is not ranked
    for (uint32_t i = 0; i < 9; ++i) {
        putRankRow(&b, kRankHead + kRankRecord * i, i + 1, 1000 * (9 - i), rows[i].value, rows[i].name, rows[i].occ,
                   7002 + i);
    }
    return b;
}

// The players' ranking of a kind (1 level, 2 money, 3 fighting power, 5
// online seconds): the twelve best of the sample players and the role, the
// role placed by its own value (after the players of the same value) and
// ranked only when it is among them; its own record says where it stands.
Bytes playersRanking(Conn* c, uint32_t kind) {
    struct Entry {
        std::string name;
        uint32_t roleId, level, value, occ;
    };
    const std::vector<SamplePlayer>& players = samplePlayers();
    std::vector<Entry> entries;
    for (uint32_t i = 0; i < players.size(); ++i) {
        const SamplePlayer& p = players[i];
        // Level and fight power are the players' own; money and online time are the list's.
        const uint32_t value = kind == 1   ? p.level
                               : kind == 3 ? p.power
                               : kind == 5 ? 3600 * (90 - 5 * i)
                                           : 50000 - 3000 * i;
        entries.push_back({p.name, p.roleId, p.level, value, 1 + i % 4});
    }
    const uint32_t level = static_cast<uint32_t>(roleBase("level"));
    const long own = kind == 1   ? roleBase("level")
                     : kind == 3 ? roleVarOf("PLAYER_POWER")
                     : kind == 5 ? roleVarOf("Rank_Online_Time")
                                 : roleBase("money");
    const Entry self{roleNameOf(c->roleId), c->roleId, level, static_cast<uint32_t>(std::max(0L, own)),
                     static_cast<uint32_t>(std::max(1L, roleBase("occ")))};
    const auto at = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.value < self.value; });
    const uint32_t place = static_cast<uint32_t>(at - entries.begin());
    entries.insert(at, self);
    const uint32_t n = static_cast<uint32_t>(players.size());
    entries.resize(n);
    Bytes b = command(1, 61, kRankHead + kRankRecord * n);
    put32(&b, 6, kind);
    put32(&b, 10, n);
    const uint32_t ownRank = place < n ? place + 1 : 0;
    putRankRow(&b, 14, ownRank, 0, self.value, self.name, self.occ, self.roleId);
    put32(&b, 22, self.level);
    for (uint32_t i = 0; i < n; ++i) {
        const Entry& e = entries[i];
        const size_t pos = kRankHead + kRankRecord * i;
        putRankRow(&b, pos, i + 1, 0, e.value, e.name, e.occ, e.roleId);
        put32(&b, pos + 8, e.level);
    }
    return b;
}

// 1/59 by its kind: -1 every list, else that list. The tower's comes first:
// the tower ranking page shows on the first answer it gets.
void answerRanking(Conn* c, const Bytes& cmd) {
    const int32_t kind = static_cast<int32_t>(get32(cmd, 6));
    logLine("devserver: ranking kind %d asked (1/59)", kind);
    if (kind == -1 || kind == 6) queue(c, towerRanking(), "(tower ranking)");
    for (uint32_t k : {1u, 2u, 3u, 5u}) {
        if (kind == -1 || kind == static_cast<int32_t>(k)) queue(c, playersRanking(c, k), "(players ranking)");
    }
}

// What the role's own friend list (the role document's "friends") says of a
// player: level, occupation and fight power; false for one not listed there.
struct Listed {
    long level = 0, occ = 0, power = 0;
};
bool friendListed(const std::string& name, uint32_t roleId, Listed* out) {
    const std::string& t = g_st.roleData;
    const size_t list = t.find("\"friends\":[");
    const size_t end = list == std::string::npos ? list : t.find(']', list);
    if (end == std::string::npos) return false;
    for (size_t open = t.find('{', list); open != std::string::npos && open < end; open = t.find('{', open + 1)) {
        const size_t close = t.find('}', open);
        if (close == std::string::npos || close > end) break;
        const std::string entry = t.substr(open, close + 1 - open);
        auto number = [&](const char* key) {
            const std::string k = std::string("\"") + key + "\":";
            const size_t at = entry.find(k);
            return at == std::string::npos ? 0L : std::strtol(entry.c_str() + at + k.size(), nullptr, 10);
        };
        // By name when the ask names one (another player may share a friend's id), else by role id.
        const bool same = name.empty() ? roleId != 0 && number("roleid") == static_cast<long>(roleId)
                                       : entry.find("\"name\":\"" + name + "\"") != std::string::npos;
        if (!same) continue;
        out->level = number("level");
        out->occ = number("occ");
        out->power = number("npower");
        return true;
    }
    return false;
}

// [begin, end) of the number after key in the JSON text; npos when absent.
std::pair<size_t, size_t> numberSpan(const std::string& json, const std::string& key) {
    const size_t at = json.find(key);
    if (at == std::string::npos) return {std::string::npos, std::string::npos};
    const size_t from = at + key.size();
    return {from, json.find_first_of(",}", from)};
}

void setNumber(std::string* json, const std::string& key, long value) {
    const auto span = numberSpan(*json, key);
    if (span.second != std::string::npos) json->replace(span.first, span.second - span.first, " " + std::to_string(value));
}

// The searched player: the offline role's JSON under the request's purpose,
// as the asked player (role id and name of the request; a name a JSON text
// cannot hold plainly keeps the offline role's).
Bytes playerFound(uint32_t purpose, uint32_t roleId, const std::string& name) {
    std::ifstream in(g_st.dataDir + "/offlinerole.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string json = text.str();
    const std::string idKey = "\"roleid\": 7002";
    const size_t id = json.find(idKey);
    if (id != std::string::npos && roleId != 0) json.replace(id, idKey.size(), "\"roleid\": " + std::to_string(roleId));
    const bool plain = !name.empty() && name.find_first_of("\"\\") == std::string::npos &&
                       std::all_of(name.begin(), name.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x20; });
    const std::string nameKey = "\"rname\": \"Briar\"";
    const size_t at = json.find(nameKey);
    if (at != std::string::npos && plain) json.replace(at, nameKey.size(), "\"rname\": \"" + name + "\"");
    // The worn pieces: the file's two arrays in place of the role's empty ones.
    std::ifstream wornIn(g_st.dataDir + "/foundworn.json", std::ios::binary);
    std::stringstream wornText;
    wornText << wornIn.rdbuf();
    const std::string worn = wornText.str();
    const size_t equipAt = worn.find("\"equip\": [");
    const size_t itemsAt = worn.find("], \"items\": [");
    const std::string emptyEquip = "\"equip\": [\"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"]";
    const size_t slots = json.find(emptyEquip);
    const size_t items = json.find("\"items\": []");
    if (equipAt != std::string::npos && itemsAt != std::string::npos && itemsAt > equipAt && worn.size() > itemsAt + 13 &&
        slots != std::string::npos && items != std::string::npos && slots < items) {
        const std::string equip = worn.substr(equipAt, itemsAt + 1 - equipAt);
        const size_t end = worn.rfind("]}");
        const std::string list = worn.substr(itemsAt + 3, end == std::string::npos ? 0 : end + 1 - (itemsAt + 3));
        json.replace(items, 11, list);
        json.replace(slots, emptyEquip.size(), equip);
    }
    // A known player is shown at his own level, occupation and power: a
    // friend as the role's friend list has him, another as the world's record.
    const SamplePlayer* known = samplePlayer(name);
    Listed listed;
    uint32_t power = known ? known->power : 4200;
    if (friendListed(name, roleId, &listed)) {
        setNumber(&json, "\"level\":", listed.level);
        if (listed.occ > 0) setNumber(&json, "\"occ\":", listed.occ);
        power = static_cast<uint32_t>(listed.power);
    } else if (known) {
        setNumber(&json, "\"level\":", known->level);
    }
    Bytes b = command(1, 101, 58);
    put32(&b, 6, 1);
    put32(&b, 14, purpose);
    put32(&b, 18, power);
    return b + json + std::string(1, '\0');
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 3 && cmd.size() >= 142) {
        const std::string func = getText(cmd, 10, 128);
        if (func == "s_onceChallenge") {
            queue(c, clientCall("OnTowerSweep", "0|1000"), "(tower sweep)");
        } else if (func == "s_cooldowntower") {
            queue(c, clientCall("OnTowerReset", "0"), "(tower reset)");
        } else if (func == "s_starttower") {
            enterTower(c, std::atoi(notifyData(cmd).c_str()));
        } else if (func == "s_continuetower") {
            enterTower(c, runOf(c).finished + 1);
        } else if (func == "s_towerfloor" && c->scene == kTowerScene) {
            TowerRun& run = runOf(c);
            const int floor = floorOf(notifyData(cmd));
            recordCommand(c, "tower floor cleared", cmd.substr(0, 142));
            if (floor == run.floor && floor > 0) {
                run.finished = std::max(run.finished, floor);
                run.best = std::max(run.best, floor);
                queue(c, roleVar("T_FINISHFLOOR", run.finished), "(tower floors finished)");
                queue(c, roleVar("T_MAXFLOOR", run.best), "(tower best floor)");
                queue(c, clientCall("OnTowerFloor", std::to_string(floor)), "(tower floor tally)");
            }
        } else if (func == "s_SceneEscape" && c->scene == kTowerScene) {
            // The name bar's leave gives the run up; the general escape answer moves the role.
            recordCommand(c, "tower escape", cmd.substr(0, 142));
            endRun(c, "left");
        } else if (func == "s_towertimeout" && c->scene == kTowerScene) {
            recordCommand(c, "tower floor out of time", cmd.substr(0, 142));
            endRun(c, "out of time");
        }
        return false;
    }
    if (param == 247 && cmd.size() >= 10 && get32(cmd, 6) == kTowerBegin) {
        TowerRun& run = runOf(c);
        recordCommand(c, "next-floor", cmd.substr(0, 10));
        if (c->scene != kTowerScene || run.floor == 0) return true;
        if (!floorConfigured(run.floor + 1)) {
            queue(c, serverNotice(199101), "(tower floor refused)");
            return true;
        }
        ++run.floor;
        logLine("devserver: tower next floor %d", run.floor);
        queue(c, roleVar("T_SHOWFLOOR", run.floor), "(tower floor)");
        queue(c, extCommand(kTowerBegin, 10), "(tower begin)");
        return true;
    }
    if (param == 63 && cmd.size() >= 67 && c->scene == kTowerScene && get32(cmd, 10) != kTowerScene) {
        // Leaving the tower; the core admits the scene asked.
        endRun(c, "left");
        return false;
    }
    if (param == 59 && cmd.size() >= 10) {
        recordCommand(c, "tower ranking", cmd.substr(0, 10));
        answerRanking(c, cmd);
        return true;
    }
    if (param == 101 && cmd.size() >= 58) {
        recordCommand(c, "player information", cmd.substr(0, 58));
        logLine("devserver: player information %u %s", get32(cmd, 10), getText(cmd, 22, 32).c_str());
        const uint32_t purpose = get32(cmd, 14);
        if (purpose == 1 && getText(cmd, 22, 32).empty()) {
            // A name search without a name is refused with the text the client tells.
            Bytes refusal = command(1, 101, 58);
            put32(&refusal, 6, kNoNameText);
            put32(&refusal, 14, purpose);
            queue(c, refusal, "(search without a name)");
        } else if (purpose <= 2) {
            queue(c, playerFound(purpose, get32(cmd, 10), getText(cmd, 22, 32)), "(player found)");
        }
        return false;
    }
    return false;
}

void event(Conn* c, WorldEvent e) {
    if (e == WorldEvent::EnteredGame) {
        const TowerRun& run = runOf(c);
        queue(c, roleVar("T_MAXFLOOR", run.best), "(tower best floor)");
        queue(c, roleVar("T_FINISHFLOOR", run.finished), "(tower floors finished)");
    }
    if (e == WorldEvent::SceneLoaded && c->scene == kTowerScene && runOf(c).floor > 0) {
        queue(c, extCommand(kTowerBegin, 10), "(tower begin)");
        TowerRun& run = runOf(c);
        if (run.fallPending) {
            run.fallPending = false;
            roleFalls(c);
        }
    }
}

int option(int argc, char** argv, int i) {
    const std::string a = argv[i];
    if (a == "--tower-fall" || a == "--refuse-tower") {
        (a == "--tower-fall" ? g_fall : g_refuse) = true;
        return 1;
    }
    if (a != "--tower-time-limit" && a != "--tower-finished") return 0;
    if (i + 1 >= argc) return -1;
    char* end = nullptr;
    const long v = std::strtol(argv[i + 1], &end, 10);
    if (!end || *end || v < 0 || v > 100000000) return -1;
    (a == "--tower-time-limit" ? g_timeLimit : g_finished) = static_cast<int>(v);
    return 2;
}

const RegisterTopic kTower(Topic{
    "tower", &handle, &option,
    "[--tower-time-limit MS]   a tower floor's time (default 180000; 0: none)\n"
    "  [--tower-finished N]   the role has finished N tower floors (default 3)\n"
    "  [--tower-fall]   the role falls (1/52, HP 0) once, when the tower's scene is loaded\n"
    "  [--refuse-tower]   every tower entry is refused (notice 199101)",
    &event});

}  // namespace
}  // namespace dev
