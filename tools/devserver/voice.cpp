// devserver side of the fight voice strip: a voice message 1/123 of chat type
// 6 is recorded ("voice", its 215-byte head) and echoed back to the sender
// with a voice id filled in ("v-<count>"). With --voice-bad-id an echo with
// the id "../x", which a client must refuse, goes first; the usual echo after
// it shows that the client read past it.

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
    if (g_badID) {
        putText(&echo, 143, 64, "../x");
        queue(c, echo, "(voice echo, bad id)");
    }
    echo.replace(143, 64, 64, '\0');
    putText(&echo, 143, 64, "v-" + std::to_string(++g_count));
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
                                 "id \"../x\" before the echo with \"v-<count>\"",
                                 nullptr});

}  // namespace
}  // namespace dev
