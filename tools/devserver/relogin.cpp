// devserver side of a second login of the same account: with --logged-in-elsewhere
// the game server tells the client, right after its login is accepted, that the
// account has logged in elsewhere (2/8, no body).

#include <string>

#include "DevServer.h"

namespace dev {
namespace {

bool g_loggedInElsewhere = false;

void event(Conn* c, WorldEvent e) {
    if (e == WorldEvent::LoggedIn && g_loggedInElsewhere) queue(c, command(2, 8, 2), "(logged in elsewhere)");
}

int option(int argc, char** argv, int i) {
    (void)argc;
    if (std::string(argv[i]) == "--logged-in-elsewhere") {
        g_loggedInElsewhere = true;
        return 1;
    }
    return 0;
}

const RegisterTopic kRelogin(Topic{
    "relogin", nullptr, &option,
    "[--logged-in-elsewhere]   the game server reports the account logged in elsewhere (2/8) after the login",
    &event});

}  // namespace
}  // namespace dev
