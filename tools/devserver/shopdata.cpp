// devserver side of the shops' data: a non-blocking call (1/251) of the
// server function "s_requestshoppinginfo" is answered with the mall's JSON
// (mall.cpp's offers, on the tab the call's data names first, 1 when it names
// none), sent back through 1/251 to the callback the call gave; the player
// script's notify of the same name gets it as a client call. Answers to non-blocking calls are not cut; remote-call answers
// (1/2) stay cut as the core cuts them.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

// The player script's notify (1/3) is answered with a client call of the
// public script's OnShoppingInfo; recording topics still see the notify.
bool notify(Conn* c, const Bytes& cmd) {
    if (cmd.size() < 142 || getText(cmd, 10, 128) != "s_requestshoppinginfo") return false;
    const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
    const std::string data = cmd.substr(142, n);
    const int tab = std::atoi(data.c_str());
    const std::string json = mallJson(tab >= 0 && tab <= 3 && !data.empty() && data[0] != '\0' ? tab : 1);
    queue(c, clientCall("OnShoppingInfo", json), "(mall data)");
    logLine("devserver: mall data sent (%zu bytes)", json.size());
    return false;
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 3) return notify(c, cmd);
    if (param != 251 || cmd.size() < 74 || getText(cmd, 6, 32) != "s_requestshoppinginfo") return false;
    const size_t n = std::min<size_t>(get32(cmd, 70), cmd.size() - 74);
    const std::string data = cmd.substr(74, n);
    const int tab = std::atoi(data.c_str());
    const std::string callback = getText(cmd, 38, 32);
    const std::string answer = mallJson(tab >= 0 && tab <= 3 && !data.empty() && data[0] != '\0' ? tab : 1);
    Bytes r = command(1, 251, 74 + answer.size() + 1);
    putText(&r, 6, 32, "s_requestshoppinginfo");
    putText(&r, 38, 32, callback);
    put32(&r, 70, static_cast<uint32_t>(answer.size() + 1));
    r.replace(74, answer.size(), answer);
    logLine("devserver: mall data to %s (%zu bytes)", callback.c_str(), answer.size());
    queue(c, r, "(mall data)");
    return true;
}

const RegisterTopic kShopData(Topic{"shopdata", &handle, nullptr, nullptr, nullptr});

}  // namespace
}  // namespace dev
