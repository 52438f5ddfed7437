// devserver side of the fight voice strip: a voice message 1/123 of chat type
// 6 is recorded ("voice", its 215-byte head) and echoed back to the sender
// with a voice id filled in ("v-<count>"; "../x" with --voice-bad-id, which a
// client must refuse).

#include <cstring>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

bool g_badID = false;
int g_count = 0;

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 123 || cmd.size() < 215 || static_cast<uint8_t>(cmd[14]) != 6) return false;
    const uint32_t n = get32(cmd, 211);
    recordCommand(c, "voice", cmd.substr(0, 215));
    logLine("devserver: voice message of %u bytes, %u s", n, get32(cmd, 207));
    if (n > cmd.size() - 215) return true;
    Bytes echo = cmd.substr(0, 215 + n);
    const std::string id = g_badID ? std::string("../x") : "v-" + std::to_string(++g_count);
    putText(&echo, 143, 64, id);
    queue(c, echo, "(voice echo)");
    return true;
}

int option(int, char** argv, int i) {
    if (std::strcmp(argv[i], "--voice-bad-id") != 0) return 0;
    g_badID = true;
    return 1;
}

const RegisterTopic kVoice(Topic{"voice", &handle, &option,
                                 "[--voice-bad-id]   voice messages 1/123 of chat type 6 are echoed with the voice "
                                 "id \"../x\" in place of \"v-<count>\"",
                                 nullptr});

}  // namespace
}  // namespace dev
