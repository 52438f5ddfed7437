// devserver side of the role's quests and requests: the player script's
// notifies "s_addquest" (answered with the new quest 1/133), "s_shelloutquest"
// and "updatequestmysel" (answered with the quest progress 1/94) and
// "s_setskillpos" (logged); the direct requests (1/16, 1/246 and 1/247
// sub-ids 403, 251, 276; the next floor 284 is the tower's; the arena fight's
// 1/57 is the arena's) are recorded. --quest-delays
// sends a scene change delayed by 2,000 ms and a delayed notify once the first
// scene has loaded; --new-role-tasks sends the role without main and circle tasks;
// --map-task sends it running main task 1003, whose walk to the town's stage
// teleport ends in the chapter map's guide to stage 1001; --level-line sends
// it main task 1004 done, to be handed in to the merchant (its next, 1005,
// then waits for level 30: the tracker's level line); --teleport-task adds circle task 1006, running, whose
// walk also ends in the chapter map (and main task 1000 accepted). The role has
// a bounty list of four tasks (--bounty N: N tasks), which its role data
// carries ("hunttask") and which is sent (1/240) once the first scene has
// loaded; a refresh (1/241) costs "C_HUNT_REFRESH" x 5 + 10 gold (the count
// then rises by one; a refresh the gold does not cover is refused with a
// notice), a give-up (1/242) and the accept and turn-in notifies of a bounty
// task are answered with the changed list; "s_takevit" is recorded. A monster
// falling (the death report 1/28) in the stage an accepted bounty task leads
// to (its "TDESTREGIONID") counts for it: the changed list is sent, the task
// done (state 2) at its count. The main task whose destination is a stage is
// done (1/94) once the role is admitted to that stage.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DevServer.h"

namespace dev {
namespace {

bool g_delays = false;
// The role starts without main and circle tasks (the quest automation then offers task 1000).
bool g_noTasks = false;
// The role's main task is 1003, running.
bool g_mapTask = false;
// The role's main task 1004 done.
bool g_levelLine = false;
// The role's circle task 1006 running.
bool g_teleportTask = false;

// Bounty tasks of the sample world: task ids 6001-6006 (task.csv).
constexpr int32_t kBountyFirst = 6001;
constexpr int kBountyMost = 6;
// "元宝不足": a refresh the gold does not cover.
constexpr uint32_t kNoGoldText = 10506;
struct BountyTask {
    int32_t id, process, state, star, target;
};
std::vector<BountyTask> g_bounty;
// Tasks of the list the role starts with (--bounty N).
int g_bountyCount = 4;

void fillBounty() {
    g_bounty.clear();
    for (int k = 0; k < g_bountyCount; ++k) {
        g_bounty.push_back(BountyTask{kBountyFirst + k, 0, 0, k % 5 + 1, 5});
    }
}

// The role data's bounty tasks ("hunttask") as the list stands, so that a
// later login and the role's record ("/role") hold them too.
void recordBounty() {
    std::string list;
    for (const BountyTask& b : g_bounty) {
        list += std::string(list.empty() ? "" : ",") + "{\"taskid\":" + std::to_string(b.id) +
                ",\"taskstate\":" + std::to_string(b.state) + ",\"taskprocess\":" + std::to_string(b.process) +
                ",\"maxprocess\":" + std::to_string(b.target) + ",\"star\":" + std::to_string(b.star) + "}";
    }
    std::string& t = g_st.roleData;
    const size_t at = t.find("\"hunttask\":[");
    const size_t end = at == std::string::npos ? at : t.find(']', at);
    if (end != std::string::npos) t.replace(at, end + 1 - at, "\"hunttask\":[" + list + "]");
}

bool isBounty(int32_t task) {
    return std::any_of(g_bounty.begin(), g_bounty.end(), [task](const BountyTask& b) { return b.id == task; });
}

// 1/240: count at 6, 20-byte records (id, progress, state, star, maximum) from 10.
void sendBounty(Conn* c) {
    Bytes r = command(1, 240, 10 + 20 * g_bounty.size());
    put32(&r, 6, static_cast<uint32_t>(g_bounty.size()));
    size_t at = 10;
    for (const BountyTask& b : g_bounty) {
        for (int32_t v : {b.id, b.process, b.state, b.star, b.target}) {
            put32(&r, at, static_cast<uint32_t>(v));
            at += 4;
        }
    }
    queue(c, r, "(bounty list)");
    recordBounty();
}

void setBountyState(Conn* c, int32_t task, int32_t state) {
    for (BountyTask& b : g_bounty) {
        if (b.id == task) {
            b.state = state;
            if (state == 4) b.process = b.target;
        }
    }
    sendBounty(c);
}

// Notify record: target at 6, function at 10 (128), data length at 138, data at 142.
std::string notifyData(const Bytes& cmd) {
    if (cmd.size() < 142) return "";
    const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
    const std::string text = cmd.substr(142, n);
    return text.substr(0, text.find('\0'));
}

void sendQuestProgress(Conn* c, int32_t task, int32_t add, int32_t state) {
    Bytes r = command(1, 94, 18);
    put32(&r, 6, static_cast<uint32_t>(task));
    put32(&r, 10, static_cast<uint32_t>(add));
    put32(&r, 14, static_cast<uint32_t>(state));
    queue(c, r, "(quest progress)");
}

void setMainTask(const char* task);

// The role data keeps the main task as devserver has told it to the client, so
// that a later login and the role's record ("/role") hold it too: accepted
// (running, no progress), a step of progress (done at the task's count), turned in.
void recordMainTask(int32_t task, const char* func) {
    const std::map<std::string, std::string> row = dataRow("task.csv", std::to_string(task));
    const auto type = row.find("TTYPE");
    if (type == row.end() || std::atoi(type->second.c_str()) != 1) return;
    const std::string& t = g_st.roleData;
    const size_t at = t.find("\"maintask\":{");
    const size_t end = at == std::string::npos ? at : t.find('}', at);
    if (end == std::string::npos) return;
    const std::string current = t.substr(at, end - at);
    auto field = [&](const char* name) {
        const size_t f = current.find(std::string("\"") + name + "\":");
        return f == std::string::npos ? 0 : std::atoi(current.c_str() + f + std::strlen(name) + 3);
    };
    int id = field("taskid"), state = field("taskstate"), process = field("taskprocess");
    if (std::strcmp(func, "s_addquest") == 0) {
        id = task, state = 1, process = 0;
    } else if (id != task) {
        return;
    } else if (std::strcmp(func, "updatequestmysel") == 0) {
        const auto all = row.find("TASKALLTIME");
        const int target = all == row.end() ? 1 : std::max(1, std::atoi(all->second.c_str()));
        process = std::min(process + 1, target);
        if (process >= target) state = 2;
    } else {
        state = 4;
    }
    const std::string value = "{\"taskid\":" + std::to_string(id) + ",\"taskstate\":" + std::to_string(state) +
                              ",\"taskprocess\":" + std::to_string(process) + "}";
    setMainTask(value.c_str());
}

// A whole-number column of a task's row; 0 when absent.
long taskColumn(int32_t task, const char* column) {
    const std::map<std::string, std::string> row = dataRow("task.csv", std::to_string(task));
    const auto it = row.find(column);
    return it == row.end() ? 0 : std::strtol(it->second.c_str(), nullptr, 10);
}

// The role document's main task: its id and state (0 when none).
std::pair<int32_t, int32_t> heldMainTask() {
    const std::string& t = g_st.roleData;
    const size_t at = t.find("\"maintask\":{");
    const size_t end = at == std::string::npos ? at : t.find('}', at);
    if (end == std::string::npos) return {0, 0};
    const std::string current = t.substr(at, end - at);
    auto field = [&](const char* name) {
        const size_t f = current.find(std::string("\"") + name + "\":");
        return f == std::string::npos ? 0 : std::atoi(current.c_str() + f + std::strlen(name) + 3);
    };
    return {field("taskid"), field("taskstate")};
}

// A running main task whose destination is the stage the role was admitted to is done.
void reachMainTaskStage(Conn* c) {
    const std::pair<int32_t, int32_t> held = heldMainTask();
    if (held.first <= 0 || held.second != 1 || c->scene == 0) return;
    if (taskColumn(held.first, "TTYPE") != 1 || taskColumn(held.first, "TDESTREGIONID") != static_cast<long>(c->scene)) return;
    logLine("devserver: main task %d reached its stage %u", held.first, c->scene);
    recordMainTask(held.first, "updatequestmysel");
    sendQuestProgress(c, held.first, 1, 2);
}

bool handleNotify(Conn* c, const Bytes& cmd) {
    if (cmd.size() < 142) return false;
    const std::string func = getText(cmd, 10, 128);
    const int32_t task = static_cast<int32_t>(std::strtol(notifyData(cmd).c_str(), nullptr, 10));
    if (func == "s_addquest" && isBounty(task)) {
        logLine("devserver: s_addquest bounty %d", task);
        setBountyState(c, task, 1);
        return true;
    }
    if (func == "s_shelloutquest" && isBounty(task)) {
        logLine("devserver: s_shelloutquest bounty %d", task);
        setBountyState(c, task, 4);
        return true;
    }
    if (func == "s_takevit") {
        logLine("devserver: s_takevit");
        recordCommand(c, "take-vit", cmd);
        return true;
    }
    if (func == "s_addquest") {
        logLine("devserver: quest accept %d", task);
        recordMainTask(task, "s_addquest");
        Bytes r = command(1, 133, 26);
        put32(&r, 6, 1);
        put32(&r, 10, c->scene);
        put32(&r, 14, static_cast<uint32_t>(task));
        put32(&r, 18, 0);
        put32(&r, 22, 1);
        queue(c, r, "(new quest)");
        return true;
    }
    if (func == "updatequestmysel") {
        logLine("devserver: quest update %d", task);
        recordMainTask(task, "updatequestmysel");
        sendQuestProgress(c, task, 1, 2);
        return true;
    }
    if (func == "s_shelloutquest") {
        logLine("devserver: quest turn-in %d", task);
        recordMainTask(task, "s_shelloutquest");
        sendQuestProgress(c, task, 0, 4);
        return true;
    }
    if (func == "s_setskillpos") {
        logLine("devserver: skill position %s", notifyData(cmd).c_str());
        return true;
    }
    return false;
}

// Name and length of the recorded extended requests (frames carry padding).
struct ExtRequest {
    uint32_t sub;
    const char* name;
    size_t len;
};
const ExtRequest kExt[] = {{403, "drill-result", 22}, {251, "zzd-over", 30}, {276, "huntbeast-over", 22}};

// The command cut to its length (at most what arrived).
void record(Conn* c, const char* name, const Bytes& cmd, size_t len) {
    recordCommand(c, name, cmd.substr(0, std::min(len, cmd.size())));
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    switch (param) {
    case 3:
        return handleNotify(c, cmd);
    case 16:
        record(c, "use-goods", cmd, 74);
        return true;
    case 241:
        // A paid refresh: every task open again with the next star.
        record(c, "bounty-refresh", cmd, 10);
        logLine("devserver: bounty refresh 1/241");
        if (!changeCurrency(c, "gold", -(roleVarOf("C_HUNT_REFRESH") * 5 + 10), "(bounty refresh)")) {
            logLine("devserver: bounty refresh refused (gold)");
            queue(c, serverNotice(kNoGoldText), "(bounty refresh refused)");
            return true;
        }
        sendRoleVar(c, "C_HUNT_REFRESH", roleVarOf("C_HUNT_REFRESH") + 1, "(bounty refreshes)");
        for (BountyTask& b : g_bounty) {
            b.state = 0;
            b.process = 0;
            b.star = b.star % 5 + 1;
        }
        sendBounty(c);
        return true;
    case 242:
        record(c, "bounty-give-up", cmd, 10);
        if (cmd.size() < 10) return true;
        logLine("devserver: bounty give-up 1/242 %d", static_cast<int32_t>(get32(cmd, 6)));
        setBountyState(c, static_cast<int32_t>(get32(cmd, 6)), 5);
        return true;
    case 246:
        record(c, "get-buffer", cmd, 18);
        return true;
    case 247:
        for (const ExtRequest& e : kExt) {
            if (cmd.size() >= 10 && get32(cmd, 6) == e.sub) {
                // The result of the score scene carries 36 bytes per entry after its 30.
                const size_t len = e.sub == 251 ? 30 + 36 * static_cast<size_t>(get32(cmd, 22)) : e.len;
                record(c, e.name, cmd, len);
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

// Replaces the role data's main task.
void setMainTask(const char* task) {
    std::string& t = g_st.roleData;
    const size_t at = t.find("\"maintask\":{");
    const size_t end = at == std::string::npos ? at : t.find('}', at);
    if (end != std::string::npos) {
        t.replace(at, end + 1 - at, std::string("\"maintask\":") + task);
    }
}

// Replaces the role data's circle tasks.
void setCircleTasks(const char* tasks) {
    std::string& t = g_st.roleData;
    const size_t at = t.find("\"circletask\":[");
    const size_t end = at == std::string::npos ? at : t.find(']', at);
    if (end != std::string::npos) {
        t.replace(at, end + 1 - at, std::string("\"circletask\":") + tasks);
    }
}

// The role data of a new role: no main task and no circle tasks.
void dropTasks() {
    setMainTask("{\"taskid\":0,\"taskstate\":0,\"taskprocess\":0}");
    setCircleTasks("[]");
}

// Once per connection, when the first scene has loaded (the player script runs by then).
void event(Conn* c, WorldEvent e) {
    if (g_noTasks && e == WorldEvent::LoggedIn) dropTasks();
    if (g_mapTask && e == WorldEvent::LoggedIn) setMainTask("{\"taskid\":1003,\"taskstate\":1,\"taskprocess\":0}");
    if (g_levelLine && e == WorldEvent::LoggedIn) setMainTask("{\"taskid\":1004,\"taskstate\":2,\"taskprocess\":1}");
    if (e == WorldEvent::LoggedIn) {
        static bool s_filled = false;
        if (!s_filled) fillBounty();
        s_filled = true;
        recordBounty();
    }
    // The client accepts no main task of itself while a circle task runs: the
    // first one (1000) comes accepted with it, unless the level line is asked.
    if (g_teleportTask && e == WorldEvent::LoggedIn) {
        setCircleTasks("[{\"taskid\":1006,\"taskstate\":1,\"taskprocess\":0}]");
        if (!g_levelLine) setMainTask("{\"taskid\":1000,\"taskstate\":1,\"taskprocess\":0}");
    }
    if (e == WorldEvent::SceneAdmitted) reachMainTaskStage(c);
    static std::set<int> s_sent;
    static std::set<int> s_bountySent;
    if (!g_bounty.empty() && e == WorldEvent::SceneLoaded && s_bountySent.insert(c->id).second) sendBounty(c);
    if (!g_delays || e != WorldEvent::SceneLoaded || !s_sent.insert(c->id).second) return;
    Bytes change = command(1, 247, 18);
    put32(&change, 6, 28);
    put32(&change, 10, 2001);
    put32(&change, 14, 2000);
    queue(c, change, "(delayed scene change)");
    const std::string func = "OnQuestNotify";
    const std::string data = "{\"quest\":1000}";
    Bytes notify = command(1, 3, 142 + data.size() + 1);
    put32(&notify, 6, 1);
    putText(&notify, 10, 128, func);
    put32(&notify, 138, static_cast<uint32_t>(data.size() + 1));
    std::memcpy(&notify[142], data.data(), data.size());
    queue(c, notify, "(delayed notify)");
}

int option(int argc, char** argv, int i) {
    if (std::strcmp(argv[i], "--quest-delays") == 0) {
        g_delays = true;
        return 1;
    }
    if (std::strcmp(argv[i], "--new-role-tasks") == 0) {
        g_noTasks = true;
        return 1;
    }
    if (std::strcmp(argv[i], "--map-task") == 0) {
        g_mapTask = true;
        return 1;
    }
    if (std::strcmp(argv[i], "--level-line") == 0) {
        g_levelLine = true;
        return 1;
    }
    if (std::strcmp(argv[i], "--teleport-task") == 0) {
        g_teleportTask = true;
        return 1;
    }
    if (std::strcmp(argv[i], "--bounty") == 0) {
        if (i + 1 >= argc) return -1;
        g_bountyCount = std::max(0, std::min(kBountyMost, std::atoi(argv[i + 1])));
        return 2;
    }
    return 0;
}

const RegisterTopic kQuests(Topic{"quests", &handle, &option,
                                  "[--quest-delays] [--new-role-tasks] [--map-task]   a scene change delayed by 2,000 ms and a\n"
                                  "  delayed notify after the first scene has loaded; a role without main and circle tasks;\n"
                                  "  running main task 1003 (its walk ends in the chapter map's guide)\n"
                                  "[--level-line]   main task 1004 done, handed in to the merchant (its next, 1005, then waits\n"
                                  "  for level 30)\n"
                                  "[--teleport-task]   circle task 1006 running (its walk ends in the chapter map's guide),\n"
                                  "  main task 1000 accepted unless --level-line\n"
                                  "[--bounty N]   the role's bounty list holds N (up to 6; default 4) tasks 6001.., sent when the\n"
                                  "  first scene has loaded; refresh (for gold), give-up, accept and turn-in answered with the new list",
                                  &event});

}  // namespace

// A death report (1/28: the fallen object's kind at 14, 2 a monster) in the
// stage of accepted bounty tasks counts one kill for each.
void bountyKill(Conn* c, const Bytes& report) {
    if (!g_st.world || report.size() < 18 || get32(report, 14) != 2 || c->scene == 0) return;
    bool counted = false;
    for (BountyTask& b : g_bounty) {
        if (b.state != 1 || b.process >= b.target) continue;
        if (taskColumn(b.id, "TDESTREGIONID") != static_cast<long>(c->scene)) continue;
        ++b.process;
        if (b.process >= b.target) b.state = 2;
        logLine("devserver: bounty %d kill %d of %d", b.id, b.process, b.target);
        counted = true;
    }
    if (counted) sendBounty(c);
}

}  // namespace dev
