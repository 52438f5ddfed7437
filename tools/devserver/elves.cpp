// devserver side of the elves pages' requests: the elves list (259, 18
// bytes) answered with N elves (--elves N, else three); an extraction (263,
// 74 bytes) answered with its result (kind --lotto-kind K, amount 100) and then
// the list; a cruise (261, 26 bytes) answered with the elf's next cruise. A
// shorter request is logged and left unanswered; the cost the client sends is
// not read. With --open-elves the client call GoToElvesMainPage (1/4;
// the sample script's function runs OpneElfLineageMainPage) goes out once the
// town is loaded. (Plain --elves, the unasked elves
// bundle, is spirits.cpp's.)

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

constexpr uint32_t kTownScene = 1000;
constexpr size_t kElfRecord = 52;
int g_elfCount = 3;
uint32_t g_lottoKind = 2;
bool g_openElves = false;
// Elves open in the client's pet book, in the order they are handed out.
const uint32_t kOpenElves[17] = {31, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 1000};

uint32_t now() { return static_cast<uint32_t>(time(nullptr)); }

// One elf record: id, type, level, level exp, total, star, star exp, total,
// state, quality, cruise id, cruise state, next cruise time.
void putElf(Bytes* b, size_t at, uint32_t id, uint32_t level, uint32_t star, uint32_t starExp, uint32_t starAll,
            uint32_t state, uint32_t quality, uint32_t cruise, uint32_t cruiseEnd) {
    put32(b, at, id);
    put32(b, at + 4, 500 + id);
    put32(b, at + 8, level);
    put32(b, at + 12, 0);
    put32(b, at + 16, 100 * (level - 1) * level / 2 * quality);
    put32(b, at + 20, star);
    put32(b, at + 24, starExp);
    put32(b, at + 28, starAll);
    put32(b, at + 32, state);
    put32(b, at + 36, quality);
    put32(b, at + 40, cruise);
    put32(b, at + 44, cruise ? 1 : 0);
    put32(b, at + 48, cruiseEnd);
}

// Elf i of the list: the first three deployed; elf 31 (quality 4) on a cruise.
void putListElf(Bytes* b, size_t at, int i) {
    const uint32_t id = i < 17 ? kOpenElves[i] : 2000 + static_cast<uint32_t>(i);
    if (id == 31) {
        putElf(b, at, 31, 4, 0, 0, 0, 1, 4, 1, now() + 600);
        return;
    }
    const uint32_t quality = 1 + static_cast<uint32_t>(i) % 4;
    const uint32_t star = 1 + static_cast<uint32_t>(i) % 5;
    putElf(b, at, id, 1 + static_cast<uint32_t>(i) % 10, star, 0, 20 * star, i < 3 ? 1 : 0, quality, 0, 0);
}

Bytes elvesList() {
    Bytes b = extCommand(259, 18 + kElfRecord * static_cast<size_t>(g_elfCount));
    put32(&b, 14, static_cast<uint32_t>(g_elfCount));
    for (int i = 0; i < g_elfCount; ++i) putListElf(&b, 18 + kElfRecord * static_cast<size_t>(i), i);
    return b;
}

// The drawn elf by kind: 1 a new elf (33), 2 elf 31 one star up, 3 elf 31 at its maximum star.
Bytes lottoResult() {
    Bytes b = extCommand(263, 22 + kElfRecord);
    put32(&b, 14, g_lottoKind);
    put32(&b, 18, 100);
    if (g_lottoKind == 1) {
        putElf(&b, 22, 33, 1, 1, 0, 20, 0, 1, 0, 0);
    } else if (g_lottoKind == 3) {
        putElf(&b, 22, 31, 4, 5, 0, 300, 1, 4, 1, now() + 600);
    } else {
        putElf(&b, 22, 31, 4, 1, 10, 90, 1, 4, 1, now() + 600);
    }
    return b;
}

Bytes clientCall(const std::string& func, const std::string& data) {
    Bytes r = command(1, 4, 46 + data.size() + 1);
    putText(&r, 6, 32, func);
    put32(&r, 42, static_cast<uint32_t>(data.size() + 1));
    r.replace(46, data.size(), data);
    return r;
}

bool game(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 247 || cmd.size() < 10) return false;
    const uint32_t sub = get32(cmd, 6);
    const size_t want = sub == 259 ? 18 : sub == 263 ? 74 : sub == 261 ? 26 : 0;
    if (want == 0) return false;
    logLine("devserver: elves request %u (%zu bytes)", sub, cmd.size());
    recordCommand(c, sub == 259 ? "elves-list" : sub == 263 ? "elves-draw" : "elves-cruise", cmd);
    // The frame may carry padding after the command.
    if (cmd.size() < want) {
        logLine("devserver: elves request %u refused: %zu bytes, below %zu", sub, cmd.size(), want);
        return true;
    }
    if (sub == 259) {
        queue(c, elvesList(), "(elves)");
    } else if (sub == 263) {
        queue(c, lottoResult(), "(elf drawn)");
        queue(c, elvesList(), "(elves)");
    } else {
        Bytes r = extCommand(261, 26);
        put32(&r, 10, get32(cmd, 10));
        put32(&r, 14, get32(cmd, 14));
        put32(&r, 22, now() + 900);
        queue(c, r, "(elf cruise)");
    }
    return true;
}

void event(Conn* c, WorldEvent e) {
    if (e == WorldEvent::SceneLoaded && g_openElves && c->scene == kTownScene) {
        queue(c, clientCall("GoToElvesMainPage", ""), "(open the elves)");
    }
}

bool number(const char* p) { return p && std::isdigit(static_cast<unsigned char>(*p)); }

int option(int argc, char** argv, int i) {
    const std::string arg = argv[i];
    if (arg == "--elves" && i + 1 < argc && number(argv[i + 1])) {
        g_elfCount = std::atoi(argv[i + 1]);
        if (g_elfCount < 0 || g_elfCount > 200) return -1;
        return 2;
    }
    if (arg == "--lotto-kind" && i + 1 < argc) {
        const int k = std::atoi(argv[i + 1]);
        if (k < 1 || k > 3) return -1;
        g_lottoKind = static_cast<uint32_t>(k);
        return 2;
    }
    if (arg == "--open-elves") {
        g_openElves = true;
        return 1;
    }
    return 0;
}

const RegisterTopic kElves(Topic{"elves", &game, &option,
                                 "[--elves N]   the elves list (259) answers N elves (default 3)\n"
                                 "  [--lotto-kind K]   an extraction (263) draws result kind K (1-3, default 2)\n"
                                 "  [--open-elves]   once the town is loaded: the client call GoToElvesMainPage (opens the elves)",
                                 &event});

}  // namespace
}  // namespace dev
