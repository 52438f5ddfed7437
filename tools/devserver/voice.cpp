// devserver side of voice messages 1/123, by chat type. Type 6 (the fight
// voice strip) is recorded ("voice", its 215-byte head) and echoed back to the
// sender with a voice id filled in ("v-<count>"); with --voice-bad-id an echo
// with the id "../x", which a client must refuse, goes first. Other types
// (the chat room) are recorded ("chat-voice"), stored under a new id
// ("c-<count>") and relayed in the received layout under the sender's
// logged-in name and VIP level, as chat lines are. A voice fetch 1/124 (74
// bytes) is recorded ("voice-fetch") and answered with the stored data;
// with --voice-missing it is not answered.

#include <cstring>
#include <map>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

bool g_badID = false;
bool g_missing = false;
int g_count = 0;
int g_chatCount = 0;
std::map<std::string, std::string> g_stored;

bool chatVoice(Conn* c, const Bytes& cmd) {
    recordCommand(c, "chat-voice", cmd.substr(0, 215));
    const uint32_t n = get32(cmd, 211);
    if (n > cmd.size() - 215) return true;
    const uint32_t channel = static_cast<uint8_t>(cmd[14]);
    const std::string id = "c-" + std::to_string(++g_chatCount);
    g_stored[id] = cmd.substr(215, n);
    logLine("devserver: chat voice %s channel %u of %u bytes, %u s", id.c_str(), channel, n, get32(cmd, 207));
    Bytes relay = cmd.substr(0, 215 + n);
    put32(&relay, 10, roleVipOf(c->roleId));
    relay.replace(15, 64, 64, '\0');
    putText(&relay, 15, 64, roleNameOf(c->roleId));
    relay.replace(143, 64, 64, '\0');
    putText(&relay, 143, 64, id);
    relayToChannel(c, channel, getText(cmd, 79, 64), relay, "(chat voice relay)");
    return true;
}

bool fetch(Conn* c, const Bytes& cmd) {
    if (cmd.size() < 74) return true;
    recordCommand(c, "voice-fetch", cmd.substr(0, 74));
    const auto it = g_stored.find(getText(cmd, 6, 64));
    if (g_missing || it == g_stored.end()) return true;
    queue(c, voiceRecordCommand(it->first, it->second), "(voice record)");
    return true;
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 124) return fetch(c, cmd);
    if (param != 123 || cmd.size() < 215) return false;
    if (static_cast<uint8_t>(cmd[14]) != 6) return chatVoice(c, cmd);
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
    if (std::strcmp(argv[i], "--voice-bad-id") == 0) {
        g_badID = true;
        return 1;
    }
    if (std::strcmp(argv[i], "--voice-missing") == 0) {
        g_missing = true;
        return 1;
    }
    return 0;
}

const RegisterTopic kVoice(Topic{"voice", &handle, &option,
                                 "[--voice-bad-id]   voice messages 1/123 of chat type 6 are echoed with the voice "
                                 "id \"../x\" before the echo with \"v-<count>\"\n"
                                 "  [--voice-missing]   voice fetches (1/124) are not answered",
                                 nullptr});

}  // namespace
}  // namespace dev
