// devserver side of the trial land: the stage list and the stages passed, kept
// for the run. "notify_shilianzhidi_data" is recorded ("trial-land") and
// answered with the list in DW_SHILIANZHIDI_DATA (five stages, difficulties
// 2, 3, 0, 1, 2; the first passed, or as many as --var DW_SHILIANZHIDI_STAGE=N
// gives; every difficulty N with --trial-difficulty N), DW_SHILIANZHIDI_STAGE
// and the client call OnTestPlaceData. The
// trial scene's "notify_shilianzhidi_pass" (JSON {"stage":N}) is recorded
// ("trial-pass"); when N is the next stage, that stage's "bpass" becomes 1 and
// DW_SHILIANZHIDI_STAGE N, both sent (1/26); any other stage changes nothing.
// Once the trial scene 978 has loaded, its monsters are given to the player
// (the monster commander, 1/247 sub-id 36), so that the boss fights.

#include <cstdlib>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

struct Stage {
    int stage, diffc, bpass;
};
Stage g_stages[] = {{1, 2, 0}, {2, 3, 0}, {3, 0, 0}, {4, 1, 0}, {5, 2, 0}};
constexpr int kStages = static_cast<int>(sizeof(g_stages) / sizeof(g_stages[0]));
bool g_started = false;
int g_difficulty = 0;  // --trial-difficulty; 0 keeps the list's own

// The stages passed as the role keeps them; the sample role has passed one.
int passedStages() {
    if (!g_started) {
        g_started = true;
        long n = roleVarOf("DW_SHILIANZHIDI_STAGE");
        n = n < 1 ? 1 : n > kStages ? kStages : n;
        setRoleVar("DW_SHILIANZHIDI_STAGE", n);
        for (int i = 0; i < n; ++i) g_stages[i].bpass = 1;
    }
    return static_cast<int>(roleVarOf("DW_SHILIANZHIDI_STAGE"));
}

// DW_SHILIANZHIDI_DATA: the list as a JSON text in a string variable.
void sendStageList(Conn* c) {
    std::string json = "[";
    for (int i = 0; i < kStages; ++i) {
        const Stage& s = g_stages[i];
        const int diffc = g_difficulty > 0 ? g_difficulty : s.diffc;
        json += (i ? "," : "") + std::string("{\\\"stage\\\":") + std::to_string(s.stage) + ",\\\"diffc\\\":" +
                std::to_string(diffc) + ",\\\"bpass\\\":" + std::to_string(s.bpass) + "}";
    }
    json += "]";
    queue(c, command(1, 26, 10) + "{\"varsname\":\"DW_SHILIANZHIDI_DATA\",\"varsvalue\":\"" + json + "\"}" +
                 std::string(1, '\0'),
          "(trial land stages)");
}

void answerStageList(Conn* c, const Bytes& cmd) {
    recordCommand(c, "trial-land", cmd.substr(0, 142));
    logLine("devserver: trial land stages asked (notify_shilianzhidi_data)");
    const int passed = passedStages();
    sendStageList(c);
    queue(c, roleVar("DW_SHILIANZHIDI_STAGE", passed), "(trial land passed)");
    queue(c, clientCall("OnTestPlaceData", ""), "(trial land page)");
}

// The notify's text: its length at 138, the text from 142.
std::string notifyText(const Bytes& cmd) {
    const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
    return std::string(cmd.data() + 142, n).c_str();
}

void answerPass(Conn* c, const Bytes& cmd) {
    recordCommand(c, "trial-pass", cmd.substr(0, 142));
    const std::string text = notifyText(cmd);
    const size_t at = text.find("\"stage\":");
    const int stage = at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 8);
    const int passed = passedStages();
    if (stage != passed + 1 || stage > kStages) {
        logLine("devserver: trial land pass of stage %d refused (%d passed)", stage, passed);
        return;
    }
    g_stages[stage - 1].bpass = 1;
    setRoleVar("DW_SHILIANZHIDI_STAGE", stage);
    logLine("devserver: trial land stage %d passed (notify_shilianzhidi_pass)", stage);
    sendStageList(c);
    queue(c, roleVar("DW_SHILIANZHIDI_STAGE", stage), "(trial land passed)");
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 3 || cmd.size() < 142) return false;
    const std::string func = getText(cmd, 10, 128);
    if (func == "notify_shilianzhidi_data") {
        answerStageList(c, cmd);
        return true;
    }
    if (func == "notify_shilianzhidi_pass") {
        answerPass(c, cmd);
        return true;
    }
    return false;
}

constexpr uint32_t kTrialScene = 978;

void onEvent(Conn* c, WorldEvent e) {
    if (e != WorldEvent::SceneLoaded || c->scene != kTrialScene) return;
    Bytes commander = extCommand(36, 26);
    put32(&commander, 18, c->roleId);
    put32(&commander, 22, 1);
    queue(c, commander, "(trial monster commander)");
}

int option(int argc, char** argv, int i) {
    if (std::string(argv[i]) != "--trial-difficulty") return 0;
    if (i + 1 >= argc) return -1;
    const int n = std::atoi(argv[i + 1]);
    if (n < 1 || n > 5) return -1;
    g_difficulty = n;
    return 2;
}

const RegisterTopic kTrialLand(Topic{
    "trial land", &handle, &option,
    "[--trial-difficulty N]   every trial land stage has difficulty N (1-5: the stars the trial boss is made strong by)",
    &onEvent});

}  // namespace
}  // namespace dev
