// devserver side of the generals' growth systems: with --generals a client
// that has loaded the town gets the formation (341), its attributes (343),
// the horcrux (301) and the acupoints (361). (The general update, 334, comes
// with --role-updates.)

#include <initializer_list>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

bool g_generals = false;
constexpr uint32_t kTownScene = 1000;

// An extended command with 32-bit values from offset 10.
Bytes extValues(uint32_t sub, std::initializer_list<uint32_t> values) {
    Bytes b = extCommand(sub, 10 + 4 * values.size());
    size_t at = 10;
    for (uint32_t v : values) {
        put32(&b, at, v);
        at += 4;
    }
    return b;
}

void sendGenerals(Conn* c) {
    // Formation 2 in use: general 2 at place 1, general 3 at place 4.
    queue(c, extValues(341, {2, 2, 2, 1, 3, 4}), "(formation list)");
    // Attack (2) +120, defence (3) +60.
    queue(c, extValues(343, {2, 2, 120, 3, 60}), "(formation attributes)");
    queue(c, extValues(301, {1, 3, 40, 2, 2, 1, 2}), "(horcrux)");
    // Acupoints 1 and 2: id, level, stage, experience.
    queue(c, extValues(361, {2, 1, 3, 1, 25, 2, 1, 1, 0}), "(acupoints)");
    logLine("devserver: generals sent");
}

void event(Conn* c, WorldEvent e) {
    if (e == WorldEvent::SceneLoaded && c->scene == kTownScene && g_generals) sendGenerals(c);
}

int option(int argc, char** argv, int i) {
    (void)argc;
    if (std::string(argv[i]) != "--generals") return 0;
    g_generals = true;
    return 1;
}

const RegisterTopic kGenerals(Topic{"generals", nullptr, &option,
                                    "[--generals]   in the town: formation, formation attributes, horcrux and "
                                    "acupoints",
                                    &event});

}  // namespace
}  // namespace dev
