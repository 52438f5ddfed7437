// devserver side of the stamina the fights cost: a stage of the chapter maps
// and the team copy (the stage's "SCENECONSUMPTION" of
// data/customspassinformation.csv, the cost its detail page shows), the spider
// cave (its row's "Energy" of data/spidercaves.csv) and the mentor trial
// (scene 1114, the activity list's "energyconsumption" of data/huodong.csv
// row 13) take their
// cost from VIT_POINT (1/26) once their scene is admitted; a request for one
// of them with less stamina than its cost is refused (1/63 instance 0) and
// told (notice 10864). The tower charges its own runs (tower.cpp,
// chargeStamina).

#include <cstdlib>
#include <map>
#include <string>

#include "DevServer.h"

namespace dev {

bool chargeStamina(Conn* c, long cost, const char* what) {
    const long have = roleVarOf("VIT_POINT");
    if (cost <= 0) return true;
    if (have < cost) {
        logLine("devserver: %s refused: stamina %ld, costs %ld", what, have, cost);
        queue(c, serverNotice(10864), "(stamina short)");
        return false;
    }
    sendRoleVar(c, "VIT_POINT", have - cost, "(stamina charged)");
    logLine("devserver: %s costs stamina %ld (%ld left)", what, cost, have - cost);
    return true;
}

namespace {

constexpr uint32_t kMentorScene = 1114;
constexpr const char* kMentorActivity = "13";

long number(const std::map<std::string, std::string>& row, const char* column) {
    const auto it = row.find(column);
    return it == row.end() ? 0 : std::strtol(it->second.c_str(), nullptr, 10);
}

// The stamina a scene's fight costs; 0 for one that costs none here.
long sceneCost(uint32_t scene, uint32_t) {
    const std::map<std::string, std::string> stage = dataRow("customspassinformation.csv", std::to_string(scene));
    if (!stage.empty()) return number(stage, "SCENECONSUMPTION");
    if (scene == kMentorScene) return number(dataRow("huodong.csv", kMentorActivity), "energyconsumption");
    return number(dataRow("spidercaves.csv", std::to_string(scene)), "Energy");
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 63 || !g_st.world || cmd.size() < 67) return false;
    return staminaRefused(c, get32(cmd, 10), get32(cmd, 14));
}

// The admitted scene's cost, at the level its admission (1/63, level at 14) names.
void event(Conn* c, WorldEvent e) {
    if (e != WorldEvent::SceneAdmitted || c->admissionAnswer.empty()) return;
    const long cost = sceneCost(c->scene, get32(c->admissionAnswer[0], 14));
    if (cost > 0) chargeStamina(c, cost, ("scene " + std::to_string(c->scene)).c_str());
}

}  // namespace

bool staminaRefused(Conn* c, uint32_t scene, uint32_t level) {
    const long cost = sceneCost(scene, level);
    if (cost <= 0 || roleVarOf("VIT_POINT") >= cost) return false;  // charged once admitted
    logLine("devserver: scene %u refused: stamina %ld, costs %ld", scene, roleVarOf("VIT_POINT"), cost);
    queue(c, admission(scene, level, 0), "(refused)");
    queue(c, serverNotice(10864), "(stamina short)");
    return true;
}

namespace {

const RegisterTopic kStamina(Topic{"stamina", &handle, nullptr, nullptr, &event});

}  // namespace
}  // namespace dev
