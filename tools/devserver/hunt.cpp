// devserver side of the treasure hunt: the entry (1,247)/35 is recorded and
// answered with hunt scene 960 when the sample world has it and the role has
// hunt times left (refused otherwise, and with --refuse-hunt); a roll (32)
// with the run result of --hunt-type T (0 walks 1-6 places along road 0 of
// the scene's road map, from the place the role stands on, round to its start
// after the last; 1 and 2 refuse; with no times left it is refused with 1)
// and its walk values (road, from, to); an arrival (33) takes one time and
// tells the role its place ("960lastroadindex", "960lastcellindex") and a
// cell outcome (27: 500 money, added to the role's with 1/24; a question (53:
// text 27031, answered yes or no) every third arrival); an answer to a
// question (53) with its outcome (yes: two healing potions, goods index 2001;
// no: text 27032, nothing); the
// end of a cool-down for gold (52) with the same sub-id; a purchase of hunt
// times (31) adding them to "scenehunttimes" (--hunt-times N: the times the
// role starts with, 3 by default, sent as the role enters).

#include <cstdlib>
#include <cstring>
#include <map>

#include "DevServer.h"

namespace dev {
namespace {

constexpr uint32_t kQuestion = 27031;

constexpr uint32_t kHuntScene = 960;
constexpr uint32_t kCellMoney = 500;
// The places of road 0 of scene 960 in data/roadmap.xml.
constexpr uint32_t kRoadPlaces = 8;
int g_huntType = 0;
int g_huntTimes = 3;
bool g_refuseHunt = false;

struct Hunt {
    int times = 0;
    int runs = 0;
    int arrivals = 0;
    uint32_t cell = 0;
};
std::map<int, Hunt> g_hunts;

Hunt& huntOf(Conn* c) {
    auto found = g_hunts.find(c->id);
    if (found == g_hunts.end()) found = g_hunts.emplace(c->id, Hunt{g_huntTimes, 0, 0, 0}).first;
    return found->second;
}

// (1,247)/27: a cell outcome, 35 bytes packed.
Bytes tips(uint32_t type, uint32_t number, uint32_t goods, uint32_t event, uint32_t cool, uint32_t sentence) {
    Bytes r = extCommand(27, 35);
    put32(&r, 10, type);
    put32(&r, 14, number);
    put32(&r, 18, goods);
    r[22] = 1;
    put32(&r, 23, event);
    put32(&r, 27, cool);
    put32(&r, 31, sentence);
    return r;
}

// The request's length, the frame's padding allowed.
bool sized(Conn* c, const Bytes& cmd, size_t len, const char* name) {
    if (cmd.size() >= len && cmd.size() <= ((len + 4 + 7) & ~size_t(7)) - 4) return true;
    logLine("devserver: %s of %zu bytes, expected %zu", name, cmd.size(), len);
    (void)c;
    return false;
}

void enter(Conn* c, const Bytes& cmd) {
    recordCommand(c, "enter-hunt-scene", cmd.substr(0, 22));
    const bool timesLeft = huntOf(c).times > 0;
    const bool known = !g_refuseHunt && timesLeft && g_st.scenes.count(kHuntScene) != 0;
    logLine("devserver: hunt entry sub-id 35 %s%s", known ? "admitted" : "refused",
            timesLeft ? "" : " (no hunt times left)");
    Bytes r = extCommand(35, 22);
    put32(&r, 10, known ? 0 : 1);
    put32(&r, 14, known ? kHuntScene : 0);
    queue(c, r, "(hunt entry)");
}

void roll(Conn* c, const Bytes& cmd) {
    Hunt& h = huntOf(c);
    recordCommand(c, "hunt-roll", cmd.substr(0, 32));
    const int type = h.times > 0 ? g_huntType : 1;
    logLine("devserver: hunt roll sub-id 32 type %d", type);
    Bytes r = extCommand(32, 32);
    r[11] = static_cast<char>(type);
    if (type == 0) {
        const uint32_t steps = static_cast<uint32_t>(h.runs++ % 6) + 1;
        const uint32_t from = h.cell + 1 >= kRoadPlaces ? 0 : h.cell;
        const uint32_t to = from + steps < kRoadPlaces ? from + steps : kRoadPlaces - 1;
        put32(&r, 16, to - from);
        put32(&r, 20, 0);  // road
        put32(&r, 24, from);
        put32(&r, 28, to);
        h.cell = to;
    }
    queue(c, r, "(hunt run)");
}

void arrive(Conn* c) {
    Hunt& h = huntOf(c);
    logLine("devserver: hunt arrival sub-id 33 cell %u", h.cell);
    if (h.times > 0) --h.times;
    queue(c, roleVar("960lastroadindex", 0), "(hunt road)");
    queue(c, roleVar("960lastcellindex", static_cast<int>(h.cell)), "(hunt place)");
    queue(c, roleVar("scenehunttimes", h.times), "(hunt times)");
    if (++h.arrivals % 3 == 0) {
        // Text 27031: a yes/no question about the road, whose answer is yes.
        Bytes q = extCommand(53, 20);
        q[10] = 0;
        put32(&q, 11, kQuestion);
        put32(&q, 16, 0);
        queue(c, q, "(hunt question)");
        return;
    }
    // Text 27020: the money found, added to the role's.
    changeCurrency(c, "money", kCellMoney, "(hunt money)");
    queue(c, tips(0, kCellMoney, 0, 0, 0, 27020), "(hunt outcome)");
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 247) return false;
    const uint32_t sub = get32(cmd, 6);
    switch (sub) {
    case 35:
        if (sized(c, cmd, 22, "enter-hunt-scene")) enter(c, cmd);
        return true;
    case 32:
        if (sized(c, cmd, 32, "hunt-roll")) roll(c, cmd);
        return true;
    case 33:
        if (sized(c, cmd, 10, "hunt-arrival")) arrive(c);
        return true;
    case 53:
        if (!sized(c, cmd, 20, "hunt-answer")) return true;
        recordCommand(c, "hunt-answer", cmd.substr(0, 20));
        logLine("devserver: hunt answer sub-id 53 code %d question %u answer %d", static_cast<int8_t>(cmd[10]),
                get32(cmd, 11), static_cast<int8_t>(cmd[15]));
        if (get32(cmd, 11) == kQuestion && cmd[15] == 1) {
            // Text 27021: two of the goods of index 2001 (the sample's healing potion).
            queue(c, tips(3, 2, 2001, 0, 0, 27021), "(hunt answer outcome)");
        } else {
            // Text 27032: a wrong answer, no reward.
            queue(c, tips(0, 0, 0, 0, 0, 27032), "(hunt answer outcome)");
        }
        return true;
    case 52:
        if (!sized(c, cmd, 19, "hunt-free-cool-down")) return true;
        recordCommand(c, "hunt-free-cool-down", cmd.substr(0, 19));
        logLine("devserver: hunt cool-down ended sub-id 52 cost %u", get32(cmd, 11));
        queue(c, extCommand(52, 10), "(hunt cool-down ended)");
        return true;
    case 31: {
        if (!sized(c, cmd, 14, "hunt-buy-times")) return true;
        recordCommand(c, "hunt-buy-times", cmd.substr(0, 14));
        Hunt& h = huntOf(c);
        const uint32_t add = get32(cmd, 10);
        h.times += add <= 100 ? static_cast<int>(add) : 0;
        logLine("devserver: hunt times bought sub-id 31 add %u now %d", add, h.times);
        queue(c, roleVar("scenehunttimes", h.times), "(hunt times)");
        return true;
    }
    default:
        return false;
    }
}

void event(Conn* c, WorldEvent e) {
    if (e != WorldEvent::EnteredGame) return;
    g_hunts[c->id] = Hunt{g_huntTimes, 0, 0, 0};
    queue(c, roleVar("scenehunttimes", g_huntTimes), "(hunt times)");
}

int number(int argc, char** argv, int i, int lo, int hi, int* out) {
    if (i + 1 >= argc) return -1;
    char* end = nullptr;
    const long n = std::strtol(argv[i + 1], &end, 10);
    if (!end || *end || n < lo || n > hi) return -1;
    *out = static_cast<int>(n);
    return 2;
}

int option(int argc, char** argv, int i) {
    if (std::strcmp(argv[i], "--refuse-hunt") == 0) {
        g_refuseHunt = true;
        return 1;
    }
    if (std::strcmp(argv[i], "--hunt-type") == 0) return number(argc, argv, i, 0, 2, &g_huntType);
    if (std::strcmp(argv[i], "--hunt-times") == 0) return number(argc, argv, i, 0, 1000, &g_huntTimes);
    return 0;
}

const RegisterTopic kHunt(Topic{"hunt", &handle, &option,
                                "[--hunt-type T]   every hunt roll (32) gets run result T: 0 walks (default), "
                                "1 and 2 refuse\n"
                                "  [--hunt-times N]   the role starts with N hunt times (\"scenehunttimes\", 3 by default)\n"
                                "  [--refuse-hunt]   every hunt-scene entry (35) is refused",
                                &event});

}  // namespace
}  // namespace dev
