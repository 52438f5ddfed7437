// Requests that scripts send straight as commands: mount goods (1/17),
// player search (1/101), five-against-one entry (1/206), hire prompt (1/105)
// and the extended idle fight (247/277) and general-scene end (247/336); the
// hire (1/97) and the hunt-scene entry (247/35) are recorded by their
// answerers, offlineplayer.cpp and hunt.cpp. Each is checked against its
// length (the frame's padding allowed) and recorded with its bytes; other
// topics (or none) answer it.

#include "DevServer.h"

namespace dev {
namespace {

struct Request {
    uint8_t param;
    uint32_t subId;  // 247 only
    size_t len;
    const char* name;
};

const Request kRequests[] = {
    {17, 0, 70, "mount-goods"},
    {101, 0, 58, "search-player"},
    {206, 0, 10, "enter-5v1"},
    {105, 0, 49, "hire-prompt"},
    {247, 277, 30, "idle-fight"},
    {247, 336, 22, "general-scene-end"},
};

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    for (const Request& r : kRequests) {
        if (r.param != param || (r.subId && get32(cmd, 6) != r.subId)) continue;
        // Enciphered frames pad a command to a multiple of 8 bytes.
        if (cmd.size() < r.len || cmd.size() > ((r.len + 4 + 7) & ~size_t(7)) - 4) {
            logLine("devserver: %s of %zu bytes, expected %zu", r.name, cmd.size(), r.len);
            return false;
        }
        recordCommand(c, r.name, cmd.substr(0, r.len));
        return false;
    }
    return false;
}

const RegisterTopic kScriptRequests(Topic{"script requests", &handle, nullptr, nullptr, nullptr});

}  // namespace
}  // namespace dev
