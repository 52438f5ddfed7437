// devserver side of the eternal guard and the limit-kill caves: the flag
// reset notify "resetflagHP" (1/3, 142 + n bytes: target 0, the data
// {"playerid":id} with its zero) and the cave entry notify "s_payhuntbeast"
// (the 1-based cave number). Both are recorded with their bytes (the frame's
// padding cut at 142 + n); a malformed one is logged as such. The flag reset
// has no answer; in the world a cave entry is refused with the scene-not-open
// notice (199100): no cave's scene (starhuntbeast.csv) is in the sample world.
// The core still logs every notify.

#include <string>

#include "DevServer.h"

namespace dev {
namespace {

const size_t kNotifyHead = 142;

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 3 || cmd.size() < kNotifyHead) return false;
    const std::string func = getText(cmd, 10, 128);
    if (func != "resetflagHP" && func != "s_payhuntbeast") return false;
    const uint32_t n = get32(cmd, 138);
    if (n == 0 || cmd.size() - kNotifyHead < n || cmd[kNotifyHead + n - 1] != '\0') {
        logLine("devserver: %s notify with a bad data length %u", func.c_str(), n);
        return false;
    }
    const std::string data = cmd.substr(kNotifyHead, n - 1);
    if (func == "resetflagHP") {
        logLine("devserver: guard flag reset target %u data %s", get32(cmd, 6), data.c_str());
        recordCommand(c, "reset-flag-hp", cmd.substr(0, kNotifyHead + n));
    } else {
        logLine("devserver: limit-kill entry cave %s", data.c_str());
        recordCommand(c, "pay-hunt-beast", cmd.substr(0, kNotifyHead + n));
        if (g_st.world) {
            logLine("devserver: limit-kill cave %s refused (scene not open)", data.c_str());
            queue(c, serverNotice(199100), "(limit-kill cave refused)");
        }
    }
    return false;
}

const RegisterTopic kGuardModes(Topic{"guard modes", &handle, nullptr, nullptr, nullptr});

}  // namespace
}  // namespace dev
