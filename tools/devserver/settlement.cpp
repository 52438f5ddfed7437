// Settlements of the sample world: with --exercise-result devserver sends the
// exercise result (1/247 sub-id 42: the result at 10, the JSON text from 18)
// once the client has loaded its first scene (the core records the drill-hall
// clearing request, sub-id 403); the overlord invite (sub-id 281) is recorded, and
// the cannot-be-attacked notice (sub-id 115, 23 bytes inside a relay 1/35) is
// recorded by name before the core relays it. With --bawang an overlord
// invitation from Cira (sub-id 281: values 12 at 46 and 3 at 50) is sent once
// the town is loaded.

#include <string>

#include "DevServer.h"

namespace dev {
namespace {

bool g_bawang = false;
bool g_sendExercise = false;
uint32_t g_exerciseResult = 0;
std::string g_exerciseJson;

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 35 && cmd.size() >= 10 + 23) {
        const Bytes inner = cmd.substr(10, 23);
        if (get32(cmd, 6) == 23 && static_cast<uint8_t>(inner[1]) == 247 && get32(inner, 6) == 115)
            recordCommand(c, "cannot-be-attacked", inner);
        return false;  // the core records and relays it
    }
    if (param == 247 && cmd.size() >= 58 && get32(cmd, 6) == 281) {
        recordCommand(c, "overlord-invite", cmd.substr(0, 58));
        return true;
    }
    return false;
}

void event(Conn* c, WorldEvent e) {
    if (e == WorldEvent::SceneLoaded && g_bawang && c->scene == 1000) {
        Bytes invite = extCommand(281, 58);
        putText(&invite, 10, 32, "Cira");
        put32(&invite, 46, 12);
        put32(&invite, 50, 3);
        queue(c, invite, "(overlord invitation)");
    }
    if (e != WorldEvent::SceneLoaded || !g_sendExercise) return;
    g_sendExercise = false;
    Bytes result = command(1, 247, 18);
    put32(&result, 6, 42);
    put32(&result, 10, g_exerciseResult);
    result += g_exerciseJson;
    result += '\0';
    queue(c, result, "exercise result");
}

int option(int argc, char** argv, int i) {
    const std::string a = argv[i];
    if (a == "--bawang") {
        g_bawang = true;
        return 1;
    }
    if (a != "--exercise-result") return 0;
    if (i + 2 >= argc) return -1;
    const std::string value = argv[i + 1];
    if (value != "0" && value != "1" && value != "2") return -1;
    g_exerciseResult = static_cast<uint32_t>(value[0] - '0');
    g_exerciseJson = argv[i + 2];
    g_sendExercise = true;
    return 3;
}

const RegisterTopic kSettlement(Topic{
    "settlement", &handle, &option,
    "[--exercise-result R JSON]   the exercise result R (0, 1 won, 2 lost) with the JSON text, sent\n"
    "  once the first scene is loaded\n"
    "  [--bawang]   an overlord invitation from Cira (sub-id 281) once the town is loaded",
    &event});

}  // namespace
}  // namespace dev
