// devserver side of fault injection: with --chaos SEED, from the moment a
// client reports the town loaded, devserver injects a fault at seeded random
// moments (one every 20-60 s; --chaos-interval MS: MS to 3 MS): it drops the game connection (the client
// reconnects with its token), holds its answers back for 0.5-3 s, or answers
// the next request twice. Every fault is logged with the client's game clock. At most 40 faults, none after 90 minutes, and only
// while devserver listens on the loopback interface. --chaos-hold-drop PARAM
// (with or without a seed) holds back every answer to 1/PARAM from the loaded
// town on and drops the connection before it goes out; --chaos-hold PARAM
// holds back every answer to 1/PARAM from the loaded town on for 2 s (a
// server under load; the stream keeps its order).

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kTownScene = 1000;
constexpr int kMaxFaults = 40;
constexpr auto kLastFault = std::chrono::minutes(90);

enum class Fault { None, Drop, Delay, Twice };

struct Chaos {
    bool armed = false;
    bool seeded = false;  // the random faults of --chaos SEED
    int holdDropParam = -1;  // --chaos-hold-drop: answers to 1/PARAM held back, then a drop
    int holdParam = -1;      // --chaos-hold: answers to 1/PARAM held back
    bool started = false;
    std::mt19937 random;
    Clock::time_point start{};
    Clock::time_point next{};
    int minMs = 20000, maxMs = 60000;  // between two faults
    Fault pending = Fault::None;  // waits for the next request (delay, twice)
    int injected = 0;
};
Chaos g_chaos;

bool loopback(const std::string& host) {
    return host == "localhost" || host.compare(0, 4, "127.") == 0;
}

void scheduleNext() {
    std::uniform_int_distribution<int> millis(g_chaos.minMs, g_chaos.maxMs);
    g_chaos.next = Clock::now() + std::chrono::milliseconds(millis(g_chaos.random));
}

bool mayInject() {
    return g_chaos.started && g_chaos.injected < kMaxFaults && Clock::now() - g_chaos.start < kLastFault;
}

void event(Conn* c, WorldEvent e) {
    if (!g_chaos.armed || g_chaos.started || e != WorldEvent::SceneLoaded || c->scene != kTownScene) return;
    if (!loopback(g_st.host)) {
        logLine("devserver: chaos off: %s is not a loopback address", g_st.host.c_str());
        g_chaos.armed = false;
        return;
    }
    g_chaos.started = true;
    g_chaos.start = Clock::now();
    scheduleNext();
    logLine("devserver: chaos started");
}

void tick(Conn* c) {
    if (!g_chaos.seeded || !mayInject() || g_chaos.pending != Fault::None || Clock::now() < g_chaos.next || c->roleId == 0) return;
    std::uniform_int_distribution<int> kind(0, 2);
    const Fault f = static_cast<Fault>(1 + kind(g_chaos.random));
    ++g_chaos.injected;
    scheduleNext();
    if (f == Fault::Drop) {
        logLine("devserver: chaos fault %d at game clock %u: drop of game connection %d", g_chaos.injected,
                clientGameClock(), c->id);
        c->dropNow = true;
        return;
    }
    g_chaos.pending = f;
}

// A whole number of at most 9 digits; -1 when malformed.
long chaosNumber(const char* text) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return end == text || *end || n < 0 || n > 999999999 ? -1 : n;
}

int option(int argc, char** argv, int i) {
    const std::string a = argv[i];
    if (a != "--chaos" && a != "--chaos-interval" && a != "--chaos-hold-drop" && a != "--chaos-hold") return 0;
    const long n = i + 1 < argc ? chaosNumber(argv[i + 1]) : -1;
    if (n < 0) return -1;
    if (a == "--chaos") {
        g_chaos.armed = true;
        g_chaos.seeded = true;
        g_chaos.random.seed(static_cast<std::mt19937::result_type>(n));
    } else if (a == "--chaos-hold-drop" || a == "--chaos-hold") {
        if (n > 255) return -1;
        g_chaos.armed = true;
        (a == "--chaos-hold" ? g_chaos.holdParam : g_chaos.holdDropParam) = static_cast<int>(n);
    } else {
        if (n < 100) return -1;
        g_chaos.minMs = static_cast<int>(n);
        g_chaos.maxMs = static_cast<int>(3 * n);
    }
    return 2;
}

const RegisterTopic kChaos(Topic{
    "chaos", nullptr, &option,
    "[--chaos SEED] [--chaos-interval MS] [--chaos-hold-drop PARAM] [--chaos-hold PARAM]   faults from the loaded town on: drops, answers held back or twice",
    &event, &tick});

}  // namespace

void chaosAnswered(Conn* c, uint8_t param, size_t outBefore) {
    if (g_chaos.holdDropParam == param && mayInject() && c->roleId != 0 && c->out.size() > outBefore) {
        ++g_chaos.injected;
        c->holdUntil = Clock::now() + std::chrono::seconds(3);
        logLine("devserver: chaos fault %d at game clock %u: answer to 1/%u held back 3000 ms", g_chaos.injected,
                clientGameClock(), param);
        logLine("devserver: chaos fault %d at game clock %u: drop of game connection %d", g_chaos.injected,
                clientGameClock(), c->id);
        c->dropNow = true;
        return;
    }
    if (g_chaos.holdParam == param && mayInject() && c->roleId != 0 && c->out.size() > outBefore) {
        ++g_chaos.injected;
        c->holdUntil = Clock::now() + std::chrono::seconds(2);
        logLine("devserver: chaos fault %d at game clock %u: answer to 1/%u held back 2000 ms", g_chaos.injected,
                clientGameClock(), param);
        return;
    }
    // The next request that got an answer (the pings too).
    if (g_chaos.pending == Fault::None || c->roleId == 0 || c->out.size() <= outBefore) return;
    if (g_chaos.pending == Fault::Twice) {
        c->out += c->out.substr(outBefore);
        logLine("devserver: chaos fault %d at game clock %u: answer to 1/%u sent twice", g_chaos.injected,
                clientGameClock(), param);
    } else {
        std::uniform_int_distribution<int> millis(500, 3000);
        const int ms = millis(g_chaos.random);
        c->holdUntil = Clock::now() + std::chrono::milliseconds(ms);
        logLine("devserver: chaos fault %d at game clock %u: answer to 1/%u held back %d ms", g_chaos.injected,
                clientGameClock(), param, ms);
    }
    g_chaos.pending = Fault::None;
}

}  // namespace dev
