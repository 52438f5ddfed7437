// devserver side of the spirit and the elves: with --elves, once the town is
// loaded, the server time (1/117), the elves (259: the open elf 31 on a
// cruise and the closed elf 32), a stage-up of the spirit (6) and a cruise
// of elf 31 (261).

#include <algorithm>
#include <ctime>
#include <map>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

bool g_elves = false;
constexpr uint32_t kTownScene = 1000;
constexpr size_t kElfRecord = 52;

// One elf record: id, serial, level, star, the star experience the star
// begins at (data/spriteup_new.csv), grade, cruise id and end.
void putElf(Bytes* b, size_t at, uint32_t id, uint32_t serial, uint32_t level, uint32_t star, uint32_t starAll,
            uint32_t grade, uint32_t cruise, uint32_t end) {
    put32(b, at, id);
    put32(b, at + 4, serial);
    put32(b, at + 8, level);
    put32(b, at + 20, star);
    put32(b, at + 28, starAll);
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
    putElf(&elves, 18, 31, 501, 4, 0, 0, 4, 1, now + 600);
    putElf(&elves, 18 + kElfRecord, 32, 502, 2, 1, 40, 2, 0, 0);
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

// ---- The spirit lineage (extended sub-ids 1-12) ----
// With --spirit, once the town is loaded: the spirit information (3: level
// 20 at the stage cap 20, stage 2) and its learnt occupation skill (2: 601 at
// level 1). Requests are answered whether or not the switch is given: the
// open request (1) with the information, a learn (2) and an upgrade (12) with
// the skill's new level, a placement (7) with result 1, a feed (4) with 100
// experience per item and a level (11) up to the cap, an advance (6) with the
// next stage and cap 10 higher; --refuse-advance leaves advances unanswered.
namespace dev {
namespace {

bool g_spirit = false;
bool g_refuseAdvance = false;

struct SpiritState {
    uint32_t id = 1;
    uint32_t level = 20;
    uint32_t cap = 20;
    uint32_t stage = 2;
    uint32_t exp = 19500;
    uint32_t special = 1;
    std::map<uint32_t, uint32_t> skills{{601, 1}};
};
SpiritState g_state;

void sendSpiritInfo(Conn* c) {
    Bytes info = extCommand(3, 70);
    put32(&info, 10, g_state.id);
    put32(&info, 14, 120 + 10 * g_state.level);
    put32(&info, 18, 100 + 10 * g_state.level);
    put32(&info, 22, 50 + 5 * g_state.level);
    put32(&info, 26, 400 + 40 * g_state.level);
    put32(&info, 30, 200 + 20 * g_state.level);
    put32(&info, 34, g_state.exp);
    put32(&info, 38, g_state.level);
    put32(&info, 42, g_state.cap);
    put32(&info, 62, g_state.special);
    put32(&info, 66, g_state.stage);
    queue(c, info, "(spirit information)");
}

void sendSkill(Conn* c, uint32_t sub, uint32_t skill, uint32_t level) {
    Bytes b = extCommand(sub, 18);
    put32(&b, 10, skill);
    put32(&b, 14, level);
    queue(c, b, sub == 2 ? "(spirit skill learnt)" : "(spirit skill upgraded)");
}

bool spiritRequest(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 247 || cmd.size() < 10) return false;
    const uint32_t sub = get32(cmd, 6);
    if (sub != 1 && sub != 2 && sub != 4 && sub != 6 && sub != 7 && sub != 12) return false;
    logLine("devserver: spirit request %u (%zu bytes)", sub, cmd.size());
    recordCommand(c, "spirit", cmd);
    switch (sub) {
    case 1:
        sendSpiritInfo(c);
        break;
    case 2:
    case 12: {
        const uint32_t skill = get32(cmd, 10);
        const uint32_t level = sub == 2 ? 1 : g_state.skills[skill] + 1;
        g_state.skills[skill] = level;
        sendSkill(c, sub, skill, level);
        break;
    }
    case 7: {
        Bytes b = extCommand(7, 22);
        put32(&b, 10, get32(cmd, 10));
        put32(&b, 14, get32(cmd, 14));
        put32(&b, 18, 1);
        queue(c, b, "(spirit skill placed)");
        break;
    }
    case 4: {
        // The count is bounded by what the command holds.
        const uint32_t n = get32(cmd, 10);
        const uint32_t held = cmd.size() > 19 ? static_cast<uint32_t>((cmd.size() - 19) / 64) : 0;
        g_state.exp += 100 * std::min(n, held);
        Bytes b = extCommand(4, 18);
        put32(&b, 14, g_state.exp);
        queue(c, b, "(spirit fed)");
        if (g_state.level < g_state.cap) {
            ++g_state.level;
            Bytes up = extCommand(11, 14);
            put32(&up, 10, g_state.level);
            queue(c, up, "(spirit level up)");
        }
        break;
    }
    case 6:
        if (g_refuseAdvance) {
            logLine("devserver: spirit advance refused");
            break;
        }
        ++g_state.stage;
        g_state.cap += 10;
        ++g_state.special;
        {
            Bytes b = extCommand(6, 26);
            put32(&b, 10, g_state.cap);
            put32(&b, 18, g_state.special);
            put32(&b, 22, g_state.stage);
            queue(c, b, "(spirit stage up)");
        }
        break;
    default:
        break;
    }
    return true;
}

void spiritEvent(Conn* c, WorldEvent e) {
    if (e == WorldEvent::SceneLoaded && g_spirit && c->scene == kTownScene) {
        sendSpiritInfo(c);
        sendSkill(c, 2, 601, g_state.skills[601]);
        logLine("devserver: spirit sent");
    }
}

int spiritOption(int argc, char** argv, int i) {
    (void)argc;
    const std::string arg = argv[i];
    if (arg == "--spirit") {
        g_spirit = true;
        return 1;
    }
    if (arg == "--refuse-advance") {
        g_refuseAdvance = true;
        return 1;
    }
    return 0;
}

const RegisterTopic kSpirit(Topic{"spirit", &spiritRequest, &spiritOption,
                                  "[--spirit]   once the town is loaded: the spirit's information and learnt skill\n"
                                  "[--refuse-advance]   spirit advances (1/247 sub-id 6) are not answered",
                                  &spiritEvent});

}  // namespace
}  // namespace dev
