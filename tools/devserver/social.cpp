// devserver side of chat and mail: with --social, once the town is
// loaded, the mail list (1/45: three mails, two unread, one sent at a negative
// time) and a chat line (1/30) are sent.

#include <string>
#include <vector>

#include "DevServer.h"

namespace dev {
namespace {

constexpr uint32_t kTownScene = 1000;
bool g_social = false;

struct Mail {
    uint32_t id;
    std::string title;
    int32_t sent;
    int32_t second;
    uint32_t read;
    uint32_t value;
};

// 1/45: 120-byte mail headers (id, title at 36, the two times at 100 and 104,
// read flag at 108, the list value at 116).
Bytes mailList(const std::vector<Mail>& mails) {
    Bytes b = command(1, 45, 10 + 120 * mails.size());
    put32(&b, 6, static_cast<uint32_t>(mails.size()));
    for (size_t i = 0; i < mails.size(); ++i) {
        const size_t o = 10 + 120 * i;
        put32(&b, o, mails[i].id);
        putText(&b, o + 36, 64, mails[i].title);
        put32(&b, o + 100, static_cast<uint32_t>(mails[i].sent));
        put32(&b, o + 104, static_cast<uint32_t>(mails[i].second));
        put32(&b, o + 108, mails[i].read);
        put32(&b, o + 116, mails[i].value);
    }
    return b;
}

// 1/30: a chat line of the channel from one player to another.
Bytes chatLine(uint32_t channel, const std::string& to, const std::string& from, const std::string& text) {
    Bytes b = command(1, 30, 86);
    put32(&b, 6, channel);
    putText(&b, 10, 32, to);
    putText(&b, 42, 32, from);
    put32(&b, 74, 0);
    put32(&b, 78, 0);  // a line, not refused
    put32(&b, 82, static_cast<uint32_t>(text.size()));
    return b + text;
}

void event(Conn* c, WorldEvent e) {
    if (e != WorldEvent::SceneLoaded || !g_social || c->scene != kTownScene) return;
    queue(c,
          mailList({{11, "Welcome", 1700000000, 1700086400, 0, 1},
                    {12, "Old letter", -5, -5, 1, 0},
                    {13, "Reward", 1700000000, 1700000000, 0, 2}}),
          "(mail list)");
    queue(c, chatLine(1, "Aster", "Bram", "hello from the square"), "(chat)");
    logLine("devserver: social messages sent");
}

int option(int argc, char** argv, int i) {
    (void)argc;
    if (std::string(argv[i]) != "--social") return 0;
    g_social = true;
    return 1;
}

const RegisterTopic kSocial(Topic{
    "social", nullptr, &option,
    "[--social]   the mail list and a chat line are sent once the town is loaded", &event});

}  // namespace
}  // namespace dev
