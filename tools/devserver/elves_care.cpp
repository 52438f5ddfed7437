// devserver side of the elves' care: feeding (1/247 sub-id 260), deploy or
// rest (262) and star-up (264). Each must hold the fields it claims (a frame
// may carry padding after them), is answered with its own sub-id and followed
// by the role's elves (259). The client's cost in 264 is not trusted: the
// star goes up by one below star 5.

#include <string>
#include <vector>

#include "DevServer.h"

namespace dev {
namespace {

constexpr size_t kElfRecord = 52;
constexpr size_t kFeedHead = 22;
constexpr size_t kFeedID = 64;
constexpr uint32_t kFeedMax = 256;
// Experience one fed item gives, and the experience of each level.
constexpr uint32_t kFeedExp = 100;
constexpr uint32_t kLevelExp = 100;
constexpr uint32_t kMaxLevel = 10;
constexpr uint32_t kMaxStar = 5;

struct Elf {
    uint32_t id;
    uint32_t type;
    uint32_t level;
    uint32_t allExp;
    uint32_t star;
    uint32_t starAllExp;
    uint32_t state;
    uint32_t quality;
};

// The role's elves as this topic keeps them.
std::vector<Elf>& elves() {
    static std::vector<Elf> s{{31, 501, 1, 0, 1, 0, 1, 1}};
    return s;
}

Elf* byType(uint32_t type) {
    for (Elf& e : elves()) {
        if (e.type == type) return &e;
    }
    return nullptr;
}

void sendElves(Conn* c) {
    const std::vector<Elf>& list = elves();
    Bytes b = extCommand(259, 18 + kElfRecord * list.size());
    put32(&b, 14, static_cast<uint32_t>(list.size()));
    size_t at = 18;
    for (const Elf& e : list) {
        put32(&b, at, e.id);
        put32(&b, at + 4, e.type);
        put32(&b, at + 8, e.level);
        put32(&b, at + 12, e.allExp - (e.level - 1) * kLevelExp);
        put32(&b, at + 16, e.allExp);
        put32(&b, at + 20, e.star);
        put32(&b, at + 28, e.starAllExp);
        put32(&b, at + 32, e.state);
        put32(&b, at + 36, e.quality);
        at += kElfRecord;
    }
    queue(c, b, "(elves)");
}

void answer(Conn* c, uint32_t sub) {
    queue(c, extCommand(sub, 14), "(elf care)");
    sendElves(c);
}

bool game(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 247 || cmd.size() < 10) return false;
    const uint32_t sub = get32(cmd, 6);
    if (sub == 260) {
        const uint32_t n = cmd.size() >= kFeedHead ? get32(cmd, 14) : 0;
        if (cmd.size() < kFeedHead || n == 0 || n > kFeedMax || cmd.size() < kFeedHead + kFeedID * n) {
            logLine("devserver: elf feed of %zu bytes refused", cmd.size());
            return true;
        }
        Elf* e = byType(get32(cmd, 10));
        if (!e) {
            logLine("devserver: elf feed for unknown type %u", get32(cmd, 10));
            return true;
        }
        e->allExp += kFeedExp * n;
        const uint32_t level = 1 + e->allExp / kLevelExp;
        e->level = level < kMaxLevel ? level : kMaxLevel;
        logLine("devserver: elf %u fed %u items (%zu bytes)", e->id, n, kFeedHead + kFeedID * n);
        answer(c, 260);
        return true;
    }
    if (sub == 262) {
        Elf* e = cmd.size() >= 22 ? byType(get32(cmd, 14)) : nullptr;
        if (!e) {
            logLine("devserver: elf state of %zu bytes refused", cmd.size());
            return true;
        }
        e->state = get32(cmd, 18) == 1 ? 1 : 0;
        logLine("devserver: elf %u state %u (22 bytes)", e->id, e->state);
        answer(c, 262);
        return true;
    }
    if (sub == 264) {
        Elf* e = cmd.size() >= 18 ? byType(get32(cmd, 10)) : nullptr;
        if (!e) {
            logLine("devserver: elf star-up of %zu bytes refused", cmd.size());
            return true;
        }
        // The cost at 14 is the client's claim; the server decides.
        if (e->star < kMaxStar) ++e->star;
        logLine("devserver: elf %u star %u (18 bytes)", e->id, e->star);
        answer(c, 264);
        return true;
    }
    return false;
}

const RegisterTopic kElvesCare(Topic{"elves care", &game, nullptr, nullptr, nullptr});

}  // namespace
}  // namespace dev
