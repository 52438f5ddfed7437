// devserver side of the general skill page: the skill-upgrade request (1/247
// sub-id 331, 22 bytes: general id at 10, skill id at 14) is recorded; when
// the role data's general has the skill, its level goes up by one, a general
// update (334) carries the general, and the 331 reply names the general and
// the skill. A general or skill the role data lacks gets no answer.

#include <cctype>
#include <string>
#include <utility>

#include "DevServer.h"

namespace dev {
namespace {

// The general object {"index":id,...} inside the role data's general list:
// offset and length, npos when missing.
std::pair<size_t, size_t> generalText(const std::string& role, uint32_t id) {
    const size_t list = role.find("\"generals\":{\"generals\":[");
    if (list == std::string::npos) return {std::string::npos, 0};
    const size_t at = role.find("{\"index\":" + std::to_string(id) + ",", list);
    if (at == std::string::npos) return {std::string::npos, 0};
    int depth = 0;
    for (size_t i = at; i < role.size(); ++i) {
        if (role[i] == '{') ++depth;
        if (role[i] == '}' && --depth == 0) return {at, i + 1 - at};
        if (role[i] == ']' && depth == 0) break;
    }
    return {std::string::npos, 0};
}

// Raises the skill's level inside the general's object; false when either is missing.
bool raiseSkill(uint32_t general, uint32_t skill, std::string* object) {
    const auto obj = generalText(g_st.roleData, general);
    if (obj.first == std::string::npos) return false;
    const std::string key = "{\"skillid\":" + std::to_string(skill) + ",\"skilllev\":";
    const size_t at = g_st.roleData.find(key, obj.first);
    if (at == std::string::npos || at + key.size() > obj.first + obj.second) return false;
    const size_t from = at + key.size();
    size_t end = from;
    while (end < g_st.roleData.size() && std::isdigit(static_cast<unsigned char>(g_st.roleData[end]))) ++end;
    if (end == from) return false;
    const long level = std::stol(g_st.roleData.substr(from, end - from));
    g_st.roleData.replace(from, end - from, std::to_string(level + 1));
    const auto again = generalText(g_st.roleData, general);
    *object = g_st.roleData.substr(again.first, again.second);
    logLine("devserver: general %u skill %u raised to %ld", general, skill, level + 1);
    return true;
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 247 || cmd.size() < 22 || get32(cmd, 6) != 331) return false;
    recordCommand(c, "general-skill", cmd.substr(0, 22));
    const uint32_t general = get32(cmd, 10);
    const uint32_t skill = get32(cmd, 14);
    std::string object;
    if (!raiseSkill(general, skill, &object)) return true;
    const std::string z =
        deflateText("[{\"geid\":" + std::to_string(general) + ",\"generaldata\":" + object + "}]");
    Bytes update = extCommand(334, 22);
    put32(&update, 18, static_cast<uint32_t>(z.size()));
    queue(c, update + z, "(general update)");
    Bytes reply = extCommand(331, 18);
    put32(&reply, 10, general);
    put32(&reply, 14, skill);
    queue(c, reply, "(general skill raised)");
    return true;
}

const RegisterTopic kGeneralSkill(Topic{"generalskill", &handle, nullptr, nullptr, nullptr});

}  // namespace
}  // namespace dev
