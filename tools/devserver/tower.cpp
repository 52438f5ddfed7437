// devserver side of the endless tower: once the role has entered, its tower
// variables (best floor 12, floors finished 3, not yet entered today) as role
// variables (1/26); the ranking request 1/59 (10 bytes) is recorded and
// answered by its kind at 6: kind 6 with a tower ranking 1/61 of nine rows,
// two of them with the same ranked value; kinds 1, 2, 3 and 5 with a players'
// ranking 1/61 of twelve rows; kind -1 with all of them, the tower's first; the player-information request 1/101 (58 bytes: role
// id at 10, purpose at 14, name at 22) is recorded and, for purposes 0-2,
// answered with a found player 1/101: result 1 at 6, the purpose at 14, power
// 4200 at 18 and the role JSON of assets/devserver/offlinerole.json from 58,
// with the asked role id and name in place of its own, wearing the nine pieces
// of assets/devserver/foundworn.json (its "equip" slots and "items"). The tower's script notifies
// ("s_starttower", "s_continuetower") are logged by the core's notify line
// and refused with the notice 199101 (the sample world has no floor scene);
// "s_onceChallenge" is answered with the client call OnTowerSweep "0|1000" (a
// one-second sweep display) and "s_cooldowntower" with OnTowerReset "0".

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

constexpr size_t kRankHead = 74;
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
// online seconds): twelve players, the role itself not ranked.
Bytes playersRanking(uint32_t kind) {
    const std::vector<SamplePlayer>& players = samplePlayers();
    const uint32_t n = static_cast<uint32_t>(players.size());
    Bytes b = command(1, 61, kRankHead + kRankRecord * n);
    put32(&b, 6, kind);
    put32(&b, 10, n);
    for (uint32_t i = 0; i < n; ++i) {
        const SamplePlayer& p = players[i];
        const size_t at = kRankHead + kRankRecord * i;
        // Level and fight power are the players' own; money and online time are the list's.
        const uint32_t value = kind == 1   ? p.level
                               : kind == 3 ? p.power
                               : kind == 5 ? 3600 * (90 - 5 * i)
                                           : 50000 - 3000 * i;
        putRankRow(&b, at, i + 1, 0, value, p.name, 1 + i % 4, p.roleId);
        put32(&b, at + 8, p.level);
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
        if (kind == -1 || kind == static_cast<int32_t>(k)) queue(c, playersRanking(k), "(players ranking)");
    }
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
    // A known player is shown at his own level and power.
    const SamplePlayer* known = samplePlayer(name);
    if (known) {
        const std::string levelKey = "\"level\": 15";
        const size_t lv = json.find(levelKey);
        if (lv != std::string::npos) json.replace(lv, levelKey.size(), "\"level\": " + std::to_string(known->level));
    }
    Bytes b = command(1, 101, 58);
    put32(&b, 6, 1);
    put32(&b, 14, purpose);
    put32(&b, 18, known ? known->power : 4200);
    return b + json + std::string(1, '\0');
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 3 && cmd.size() >= 142) {
        const std::string func = getText(cmd, 10, 128);
        if (func == "s_onceChallenge") {
            queue(c, clientCall("OnTowerSweep", "0|1000"), "(tower sweep)");
        } else if (func == "s_cooldowntower") {
            queue(c, clientCall("OnTowerReset", "0"), "(tower reset)");
        } else if (func == "s_starttower" || func == "s_continuetower") {
            // The sample world has no floor scene: the player is told so.
            queue(c, serverNotice(199101), "(tower floor refused)");
        }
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
        if (purpose <= 2) {
            queue(c, playerFound(purpose, get32(cmd, 10), getText(cmd, 22, 32)), "(player found)");
        }
        return false;
    }
    return false;
}

void event(Conn* c, WorldEvent e) {
    if (e == WorldEvent::EnteredGame) {
        queue(c, roleVar("T_MAXFLOOR", 12), "(tower best floor)");
        queue(c, roleVar("T_FINISHFLOOR", 3), "(tower floors finished)");
    }
}

const RegisterTopic kTower(Topic{"tower", &handle, nullptr, nullptr, &event});

}  // namespace
}  // namespace dev
