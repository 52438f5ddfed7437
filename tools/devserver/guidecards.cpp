// devserver side of the scene objective caption: its tap, (1,247) sub-id 61
// with the time type, is recorded as "time-start".

#include "DevServer.h"

namespace dev {
namespace {

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 247 || cmd.size() < 14 || get32(cmd, 6) != 61) return false;
    recordCommand(c, "time-start", cmd.substr(0, 14));
    return true;
}

const RegisterTopic kGuideCards(Topic{"guidecards", &handle, nullptr, nullptr, nullptr});

}  // namespace
}  // namespace dev
