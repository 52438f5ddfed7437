// devserver side of the achievements: a reward claim ("s_rewardAchievement"
// with the achievement id) is logged and answered with the achievement's
// update 1/141: the id at 6, completed (2) at 10, reward taken at 14, time 0 at
// 18, one step at 22 (index 1 with the row's "tarvalue1" of
// data/achiment.csv, reached) from 30, and the role's points at 26, raised by
// the row's "achpoint" on each claim. With --achievement-reached ID the
// achievement ID is reached once the town is first loaded on a connection:
// the same update with the reward not taken.

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DevServer.h"

namespace dev {
namespace {

int g_points = 35;
int g_reached = 0;          // --achievement-reached
std::set<int> g_reachedOn;  // connections told already
constexpr uint32_t kTownScene = 1000;

// The row's target and points for an achievement id; false when it has no row.
bool achievementRow(int id, int* target, int* points) {
    std::ifstream in(g_st.dataDir + "/../data/achiment.csv");
    std::string line;
    std::getline(in, line);  // table name
    std::getline(in, line);  // column names
    std::vector<std::string> names;
    {
        std::stringstream s(line);
        std::string cell;
        while (std::getline(s, cell, ',')) names.push_back(cell);
    }
    while (std::getline(in, line)) {
        std::stringstream s(line);
        std::string cell;
        int col = 0, achid = -1, tar = 0, pts = 0;
        while (std::getline(s, cell, ',')) {
            if (col < static_cast<int>(names.size())) {
                if (names[col] == "achid") achid = std::atoi(cell.c_str());
                if (names[col] == "tarvalue1") tar = std::atoi(cell.c_str());
                if (names[col] == "achpoint") pts = std::atoi(cell.c_str());
            }
            ++col;
        }
        if (achid == id) {
            *target = tar;
            *points = pts;
            return true;
        }
    }
    return false;
}

Bytes achievementUpdate(int id, int target, int points, bool rewardTaken = true) {
    Bytes b = command(1, 141, 30 + 9);
    put32(&b, 6, static_cast<uint32_t>(id));
    put32(&b, 10, 2);
    put32(&b, 14, rewardTaken ? 1 : 0);
    put32(&b, 18, 0);
    put32(&b, 22, 1);
    put32(&b, 26, static_cast<uint32_t>(points));
    put32(&b, 30, 1);
    put32(&b, 34, static_cast<uint32_t>(target));
    b[38] = 1;
    return b;
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 3 || cmd.size() < 142 || getText(cmd, 10, 128) != "s_rewardAchievement") return false;
    const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
    std::string data = cmd.substr(142, n);
    data = data.substr(0, data.find('\0'));
    const int id = std::atoi(data.c_str());
    int target = 0, points = 0;
    if (!achievementRow(id, &target, &points)) {
        logLine("devserver: notify s_rewardAchievement %s (no such achievement)", data.c_str());
        return true;
    }
    g_points += points;
    logLine("devserver: notify s_rewardAchievement %s", data.c_str());
    queue(c, achievementUpdate(id, target, g_points), "(achievement reward)");
    return true;
}

void event(Conn* c, WorldEvent e) {
    if (e != WorldEvent::SceneLoaded || g_reached <= 0 || c->scene != kTownScene || g_reachedOn.count(c->id)) return;
    int target = 0, points = 0;
    if (!achievementRow(g_reached, &target, &points)) {
        logLine("devserver: achievement %d reached (no such achievement)", g_reached);
        return;
    }
    g_reachedOn.insert(c->id);
    logLine("devserver: achievement %d reached", g_reached);
    queue(c, achievementUpdate(g_reached, target, g_points, false), "(achievement reached)");
}

int option(int argc, char** argv, int i) {
    if (std::string(argv[i]) != "--achievement-reached") return 0;
    if (i + 1 >= argc) return -1;
    g_reached = std::atoi(argv[i + 1]);
    return g_reached > 0 ? 2 : -1;
}

const RegisterTopic kAchievements(Topic{
    "achievements", &handle, &option,
    "[--achievement-reached ID]   once the town is loaded: achievement ID reached (1/141, its reward not taken)",
    &event});

}  // namespace
}  // namespace dev
