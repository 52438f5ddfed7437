// devserver side of the spirit and the elves: with --elves, once the town is
// loaded, the server time (1/117), the elves (259: the open elf 31 on a
// cruise and the closed elf 32), a stage-up of the spirit (6) and a cruise
// of elf 31 (261).

#include <ctime>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

bool g_elves = false;
constexpr uint32_t kTownScene = 1000;
constexpr size_t kElfRecord = 52;

// One elf record: id, serial, level, star, grade, cruise id and end.
void putElf(Bytes* b, size_t at, uint32_t id, uint32_t serial, uint32_t level, uint32_t star, uint32_t grade,
            uint32_t cruise, uint32_t end) {
    put32(b, at, id);
    put32(b, at + 4, serial);
    put32(b, at + 8, level);
    put32(b, at + 20, star);
    put32(b, at + 32, 1);
    put32(b, at + 36, grade);
    put32(b, at + 40, cruise);
    put32(b, at + 48, end);
}

void sendElves(Conn* c) {
    const uint32_t now = static_cast<uint32_t>(time(nullptr));
    Bytes clock = command(1, 117, 10);
    put32(&clock, 6, now);
    queue(c, clock, "(server time)");
    Bytes elves = extCommand(259, 18 + kElfRecord * 2);
    put32(&elves, 14, 2);
    putElf(&elves, 18, 31, 501, 4, 0, 4, 1, now + 600);
    putElf(&elves, 18 + kElfRecord, 32, 502, 2, 1, 2, 0, 0);
    queue(c, elves, "(elves)");
    Bytes stage = extCommand(6, 26);
    put32(&stage, 10, 70);
    put32(&stage, 18, 80);
    put32(&stage, 22, 3);
    queue(c, stage, "(spirit stage up)");
    Bytes cruise = extCommand(261, 26);
    put32(&cruise, 10, 31);
    put32(&cruise, 14, 501);
    put32(&cruise, 22, now + 900);
    queue(c, cruise, "(elf cruise)");
    logLine("devserver: elves sent");
}

void event(Conn* c, WorldEvent e) {
    if (e == WorldEvent::SceneLoaded && g_elves && c->scene == kTownScene) sendElves(c);
}

int option(int argc, char** argv, int i) {
    // "--elves N" (a count) is elves.cpp's.
    const bool bCount = i + 1 < argc && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9';
    if (std::string(argv[i]) == "--elves" && !bCount) {
        g_elves = true;
        return 1;
    }
    return 0;
}

const RegisterTopic kSpirits(Topic{"spirits", nullptr, &option,
                                   "[--elves]   once the town is loaded: the server time, two elves, a spirit\n"
                                   "  stage-up and an elf cruise",
                                   &event});

}  // namespace
}  // namespace dev
