// devserver side of general awakening: the request (1/247 sub-id 330, 18
// bytes, the general id at 10) is recorded; the general's star in the role
// data goes up by one, the result (330: the general id at 10, result 1 at 14)
// is sent, then a general update (334) with the general's new data.
// --refuse-awaken answers result 0 and changes nothing.

#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>

#include "DevServer.h"

namespace dev {
namespace {

bool g_refuseAwaken = false;

// The general object {"index":id,...} inside the role data's general list:
// offset and length, or npos when missing.
std::pair<size_t, size_t> findGeneral(const std::string& role, uint32_t id) {
    const size_t list = role.find("\"generals\":{\"generals\":[");
    if (list == std::string::npos) return {std::string::npos, 0};
    const size_t open = role.find('[', list);
    size_t end = std::string::npos;
    int brackets = 0;
    for (size_t i = open; i < role.size(); ++i) {
        if (role[i] == '[') ++brackets;
        if (role[i] == ']' && --brackets == 0) {
            end = i;
            break;
        }
    }
    const size_t at = role.find("{\"index\":" + std::to_string(id) + ",", list);
    if (at == std::string::npos || end == std::string::npos || at > end) return {std::string::npos, 0};
    int depth = 0;
    for (size_t i = at; i < role.size(); ++i) {
        if (role[i] == '{') ++depth;
        if (role[i] == '}' && --depth == 0) return {at, i + 1 - at};
    }
    return {std::string::npos, 0};
}

// Raises the general's "star" by one; its object text afterwards ("" when missing).
std::string raiseStar(uint32_t id) {
    std::string& role = g_st.roleData;
    const auto obj = findGeneral(role, id);
    if (obj.first == std::string::npos) return "";
    const size_t key = role.find("\"star\":", obj.first);
    if (key == std::string::npos || key > obj.first + obj.second) return "";
    const size_t from = key + 7;
    size_t to = from;
    while (to < role.size() && std::isdigit(static_cast<unsigned char>(role[to]))) ++to;
    const int star = std::atoi(role.c_str() + from);
    role.replace(from, to - from, std::to_string(star + 1));
    const auto again = findGeneral(role, id);
    return role.substr(again.first, again.second);
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 247 || cmd.size() < 18 || get32(cmd, 6) != 330) return false;
    recordCommand(c, "general-awaken", cmd.substr(0, 18));
    const uint32_t id = get32(cmd, 10);
    logLine("devserver: general %u awakening asked", id);
    const std::string data = g_refuseAwaken ? "" : raiseStar(id);
    Bytes result = extCommand(330, 18);
    put32(&result, 10, id);
    put32(&result, 14, data.empty() ? 0 : 1);
    queue(c, result, "(awakening result)");
    if (data.empty()) return true;
    const std::string z = deflateText("[{\"geid\":" + std::to_string(id) + ",\"generaldata\":" + data + "}]");
    Bytes update = extCommand(334, 22);
    put32(&update, 18, static_cast<uint32_t>(z.size()));
    queue(c, update + z, "(general update)");
    return true;
}

int option(int argc, char** argv, int i) {
    (void)argc;
    if (std::string(argv[i]) != "--refuse-awaken") return 0;
    g_refuseAwaken = true;
    return 1;
}

const RegisterTopic kGeneralAwaken(Topic{"generalawaken", &handle, &option,
                                         "[--refuse-awaken]   general awakening (1/247 sub-id 330) answers result 0",
                                         nullptr});

}  // namespace
}  // namespace dev
