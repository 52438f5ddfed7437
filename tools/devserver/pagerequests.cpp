// devserver side of the page openers' requests: the player script passes the
// shop, equipment and world-boss requests on as notifies (1/3) named
// after the server function; each is logged with its arguments
// ("devserver: page request s_requestshoppinginfo 2,0,0"). Recording only: the
// core still handles the notify.

#include <algorithm>
#include <cstring>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

const char* const kRequests[] = {
    "s_requestshoppinginfo",      "s_requestscoreshoppinginfo", "s_requestunionshoppinginfo",
    "s_requestblackshoppinginfo", "s_requestconvertshopinfo",   "s_takeupequip",
    "s_requestenterworldboss",
};

bool handle(Conn*, uint8_t param, const Bytes& cmd) {
    if (param != 3 || cmd.size() < 142) return false;
    const std::string func = getText(cmd, 10, 128);
    if (std::none_of(std::begin(kRequests), std::end(kRequests), [&](const char* n) { return func == n; }))
        return false;
    const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
    const std::string data = cmd.substr(142, n);
    logLine("devserver: page request %s %s", func.c_str(), data.substr(0, data.find('\0')).c_str());
    return false;
}

const RegisterTopic kPageRequests(Topic{"pagerequests", &handle, nullptr, nullptr, nullptr});

}  // namespace
}  // namespace dev
