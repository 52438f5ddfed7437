// devserver side of the campaign pages: the stage requests (1/63) and team
// challenges ((1,247)/39, 18 bytes) are recorded, a team challenge answered
// with the visible teams of its scene and level (1/88, modes.cpp); with --sweep-result a
// two-round sweep result ((1,247)/311) of stage 1001 is sent once the town is
// loaded. A sweep request ((1,247)/310, 26 bytes: count, scene, mode, paid
// option) is recorded and answered with a result of that many rounds; the
// sweeping list's "s_shaodang" (scene, 0, option) is answered with a client
// call of "OnSweepingReward" carrying one row. The role's stage scores come
// with the role data (role.json "maps"). With --open-fights the stage 1001, the
// first summoned boss's scene 975 and the spider cave of scene 1502 are
// admitted, not refused (devserver.cpp's scene request).
// The world admits a campaign stage (a row of the customs pass table in the
// chapter of its id) that the role's record holds with 0 stars or more: one
// the role has opened. A won stage (its scene-over report with result 0) is
// recorded with three stars and opens the next stage of its chapter and
// difficulty, each record sent as 1/75 and kept in "maps". --stage-record
// SCENE=STARS sets a record at the login (-1 takes it away).

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DevServer.h"

namespace dev {
namespace {

constexpr uint32_t kTownScene = 1000;
bool g_sweepResult = false;
std::vector<int> g_sweepSent;
std::vector<std::pair<uint32_t, int>> g_stageRecords;  // --stage-record, applied at the first login

// The chapter of a stage id (chapter x 1000 + difficulty x 100 + stage).
uint32_t chapterOf(uint32_t scene) { return scene / 1000; }

bool isStage(uint32_t scene) {
    if (scene % 100 == 0 || chapterOf(scene) < 1 || chapterOf(scene) > 12) return false;
    const std::map<std::string, std::string> row = dataRow("customspassinformation.csv", std::to_string(scene));
    const auto chapter = row.find("INCHAPTER");
    return chapter != row.end() && std::strtoul(chapter->second.c_str(), nullptr, 10) == chapterOf(scene);
}

// [begin, end) of the role data's record {"mapid":M,"sceneid":S,"score":N} of a stage; npos when none.
std::pair<size_t, size_t> recordSpan(uint32_t scene) {
    const std::string& t = g_st.roleData;
    const size_t list = t.find("\"maps\":[");
    if (list == std::string::npos) return {std::string::npos, std::string::npos};
    const size_t end = t.find(']', list);
    const std::string key = "{\"mapid\":" + std::to_string(chapterOf(scene)) + ",\"sceneid\":" + std::to_string(scene) + ",";
    const size_t at = t.find(key, list);
    if (at == std::string::npos || at > end) return {std::string::npos, std::string::npos};
    return {at, t.find('}', at) + 1};
}

// The role's stars of a stage: -1 without a record (not open).
int stageRecord(uint32_t scene) {
    const auto span = recordSpan(scene);
    if (span.first == std::string::npos) return -1;
    const std::string rec = g_st.roleData.substr(span.first, span.second - span.first);
    const size_t score = rec.find("\"score\":");
    return score == std::string::npos ? -1 : std::atoi(rec.c_str() + score + 8);
}

// Sets the record (a negative score removes it).
void putStageRecord(uint32_t scene, int score) {
    std::string& t = g_st.roleData;
    const auto span = recordSpan(scene);
    if (span.first != std::string::npos) {
        size_t begin = span.first, end = span.second;
        if (end < t.size() && t[end] == ',') ++end;
        else if (begin > 0 && t[begin - 1] == ',') --begin;
        t.erase(begin, end - begin);
    }
    if (score < 0) return;
    const size_t list = t.find("\"maps\":[");
    const std::string rec = "{\"mapid\":" + std::to_string(chapterOf(scene)) + ",\"sceneid\":" + std::to_string(scene) +
                            ",\"score\":" + std::to_string(score) + "}";
    if (list == std::string::npos) {
        const size_t open = t.find('{');
        if (open != std::string::npos) t.insert(open + 1, "\"maps\":[" + rec + "],");
        return;
    }
    const bool empty = t[list + 8] == ']';
    t.insert(list + 8, rec + (empty ? "" : ","));
}

// Keeps the better score of a stage and tells the client (1/75).
void saveStageRecord(Conn* c, uint32_t scene, int score) {
    if (stageRecord(scene) >= score) return;
    putStageRecord(scene, score);
    Bytes b = command(1, 75, 18);
    put32(&b, 6, chapterOf(scene));
    put32(&b, 10, scene);
    put32(&b, 14, static_cast<uint32_t>(score));
    queue(c, b, "(stage record)");
    logLine("devserver: stage %u recorded with %d stars", scene, score);
}

struct SweepEntry {
    const char* name;
    uint32_t value;
    uint32_t round;
    uint32_t extra;
};

// (1,247)/311: two stored values, the entries, the rounds, the scene and its mode.
Bytes sweepResult(uint32_t scene, uint32_t mode, uint32_t rounds, const std::vector<SweepEntry>& entries) {
    Bytes b = extCommand(311, 34 + 80 * entries.size());
    put32(&b, 10, 7);
    put32(&b, 14, 9);
    put32(&b, 18, static_cast<uint32_t>(entries.size()));
    put32(&b, 22, rounds);
    put32(&b, 26, scene);
    put32(&b, 30, mode);
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t at = 34 + 80 * i;
        putText(&b, at, 64, entries[i].name);
        put32(&b, at + 64, entries[i].value);
        put32(&b, at + 68, entries[i].round);
        put32(&b, at + 72, entries[i].extra);
    }
    return b;
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 63 && cmd.size() >= 67) {
        logLine("devserver: campaign stage request %u", get32(cmd, 10));
        recordCommand(c, "stage-request", cmd.substr(0, 67));
    }
    if (param == 247 && cmd.size() >= 26 && get32(cmd, 6) == 310) {
        const uint32_t count = get32(cmd, 10), scene = get32(cmd, 14), mode = get32(cmd, 18);
        logLine("devserver: sweep of scene %u mode %u, %u times, paid %u", scene, mode, count, get32(cmd, 22));
        recordCommand(c, "sweep", cmd.substr(0, 26));
        std::vector<SweepEntry> entries;
        const uint32_t rounds = count > 10 ? 10 : count;
        for (uint32_t r = 1; r <= rounds; ++r) {
            entries.push_back({"exp", 100, r, 0});
            entries.push_back({"potion_hp", 1, r, 0});
        }
        queue(c, sweepResult(scene, mode, rounds, entries), "(sweep result)");
        return true;
    }
    if (param == 3 && cmd.size() >= 142 && getText(cmd, 10, 128) == "s_shaodang") {
        const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
        const std::string data = cmd.substr(142, n).substr(0, cmd.substr(142, n).find('\0'));
        logLine("devserver: notify s_shaodang %s", data.c_str());
        recordCommand(c, "sweeping", cmd.substr(0, 142 + n));
        queue(c, clientCall("OnSweepingReward", "100|300|0|potion_hp|1||0"), "(sweeping row)");
        return true;
    }
    if (param == 247 && cmd.size() >= 18 && get32(cmd, 6) == 39) {
        logLine("devserver: team challenge scene %u level %u", get32(cmd, 10), get32(cmd, 14));
        recordCommand(c, "team-challenge", cmd.substr(0, 18));
        queue(c, visibleTeams(get32(cmd, 10), get32(cmd, 14)), "(team list)");
        return true;
    }
    return false;
}

bool sweepSent(const Conn* c) {
    for (int id : g_sweepSent)
        if (id == c->id) return true;
    return false;
}

void event(Conn* c, WorldEvent e) {
    static bool s_recordsSet = false;
    if (e == WorldEvent::LoggedIn && !s_recordsSet) {
        s_recordsSet = true;
        for (const auto& r : g_stageRecords) putStageRecord(r.first, r.second);
    }
    if (e == WorldEvent::SceneLoaded && g_sweepResult && c->scene == kTownScene && !sweepSent(c)) {
        queue(c,
              sweepResult(1001, 0, 2,
                          {{"exp", 100, 1, 0}, {"money", 300, 1, 0}, {"potion_hp", 2, 1, 0},
                           {"exp", 100, 2, 0}, {"potion_hp", 1, 2, 0}, {"potion_hp", 3, 2, 1}}),
              "(sweep result)");
        g_sweepSent.push_back(c->id);
        logLine("devserver: sweep result sent");
    }
}

int option(int argc, char** argv, int i) {
    (void)argc;
    if (std::string(argv[i]) == "--sweep-result") {
        g_sweepResult = true;
        return 1;
    }
    if (std::string(argv[i]) == "--stage-record") {
        if (i + 1 >= argc) return -1;
        const char* text = argv[i + 1];
        const char* eq = std::strchr(text, '=');
        char* end = nullptr;
        const unsigned long scene = std::strtoul(text, &end, 10);
        if (!eq || end != eq || scene % 100 == 0 || scene < 1000 || scene > 12999) return -1;
        const long stars = std::strtol(eq + 1, &end, 10);
        if (end == eq + 1 || *end || stars < -1 || stars > 3) return -1;
        g_stageRecords.emplace_back(static_cast<uint32_t>(scene), static_cast<int>(stars));
        return 2;
    }
    if (std::string(argv[i]) == "--refuse-stage") {
        g_st.refuseStage = true;
        return 1;
    }
    if (std::string(argv[i]) == "--open-fights") {
        g_st.openFights = true;
        return 1;
    }
    return 0;
}

const RegisterTopic kCampaign(Topic{
    "campaign", &handle, &option,
    "[--sweep-result]   a two-round sweep result of stage 1001 is sent once the town is loaded\n"
    "  [--refuse-stage]   the campaign's stage 1001 is refused (the world admits the stages the role has opened)\n"
    "  [--stage-record SCENE=STARS]   the role's record of a campaign stage (0-3 stars: opened; -1: none)\n"
    "  [--open-fights]   the campaign's stage 1001 (with --world alone too), the first summoned boss's scene 975 and the spider cave\n"
    "      of scene 1502 are admitted, an\n"
    "      elite boss fight request moves the player to the elite boss's scene 976, the drill ground's\n"
    "      challenge 3 at difficulty 3 to its scene 975 (their monsters are the\n"
    "      client's to fight)",
    &event});

}  // namespace

bool campaignStageOpen(uint32_t scene) {
    if (!g_st.world || !isStage(scene) || (scene == 1001 && g_st.refuseStage)) return false;
    return stageRecord(scene) >= 0;
}

bool isCampaignStage(uint32_t scene) { return isStage(scene); }

void campaignStageWon(Conn* c, uint32_t scene) {
    if (!isStage(scene)) return;
    saveStageRecord(c, scene, 3);
    if (isStage(scene + 1)) saveStageRecord(c, scene + 1, 0);
}

}  // namespace dev
