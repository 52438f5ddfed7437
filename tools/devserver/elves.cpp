// devserver side of the elves pages' requests: the elves list (259, 18
// bytes) answered with N elves (--elves N, else three); an extraction (263,
// 74 bytes) answered with its result (kind --lotto-kind K, amount 100) and then
// the list, paid as the extraction's price table has it (refused and told
// when the purse is short); a cruise (261, 26 bytes) answered with the elf's next cruise;
// feeding (260, 22 + 64 per item), deploy or rest (262, 22) and star-up (264,
// 18) change the elf of the type they name and are answered with their own
// sub-id and then the list. A shorter request is logged and left unanswered;
// the cost the client sends is not read: a star-up below star 5 costs the
// next star's essence of data/spriteup_new.csv and is refused and told when
// the role holds less. The elves' star experience is that table's for their
// star. (Plain --elves, the unasked elves bundle, is spirits.cpp's.)

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "DevServer.h"

namespace dev {
namespace {

constexpr size_t kElfRecord = 52;
int g_elfCount = 3;
uint32_t g_lottoKind = 2;
// Elves open in the client's pet book, in the order they are handed out.
const uint32_t kOpenElves[17] = {31, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 1000};

uint32_t now() { return static_cast<uint32_t>(time(nullptr)); }

constexpr size_t kFeedHead = 22;
constexpr size_t kFeedID = 64;
constexpr uint32_t kFeedMax = 256;
// Experience one fed item gives; the sample levels start at 50 q (L - 1) L.
constexpr uint32_t kFeedExp = 100;
constexpr uint32_t kMaxLevel = 10;
constexpr uint32_t kMaxStar = 5;

struct Elf {
    uint32_t id, type, level, levelExp, allExp, star, starExp, starAll, state, quality, cruise, cruiseEnd;
};

uint32_t levelStart(uint32_t level, uint32_t quality) { return 100 * (level - 1) * level / 2 * quality; }

// A star cell of the elf growth table (data/spriteup_new.csv, row = quality):
// "<star>starexp", the star experience a star begins at, or "<star>starneed",
// the essence the step to that star costs; 0 when absent.
uint32_t starCell(uint32_t quality, uint32_t star, const char* what) {
    const std::map<std::string, std::string> row = dataRow("spriteup_new.csv", std::to_string(quality));
    const auto it = row.find(std::to_string(star) + what);
    return it == row.end() ? 0 : static_cast<uint32_t>(std::strtoul(it->second.c_str(), nullptr, 10));
}

Elf makeElf(uint32_t id, uint32_t level, uint32_t star, uint32_t starExp, uint32_t starAll, uint32_t state,
            uint32_t quality, uint32_t cruise, uint32_t cruiseEnd) {
    return Elf{id, 500 + id, level, 0, levelStart(level, quality), star, starExp, starAll, state, quality, cruise,
               cruiseEnd};
}

// One elf record: id, type, level, level exp, total, star, star exp, total,
// state, quality, cruise id, cruise state, next cruise time.
void putElf(Bytes* b, size_t at, const Elf& e) {
    put32(b, at, e.id);
    put32(b, at + 4, e.type);
    put32(b, at + 8, e.level);
    put32(b, at + 12, e.levelExp);
    put32(b, at + 16, e.allExp);
    put32(b, at + 20, e.star);
    put32(b, at + 24, e.starExp);
    put32(b, at + 28, e.starAll);
    put32(b, at + 32, e.state);
    put32(b, at + 36, e.quality);
    put32(b, at + 40, e.cruise);
    put32(b, at + 44, e.cruise ? 1 : 0);
    put32(b, at + 48, e.cruiseEnd);
}

// Elf i of the list: the first three deployed; elf 31 (quality 4) on a cruise.
Elf listElf(int i) {
    const uint32_t id = i < 17 ? kOpenElves[i] : 2000 + static_cast<uint32_t>(i);
    if (id == 31) return makeElf(31, 4, 0, 0, 0, 1, 4, 1, now() + 600);
    const uint32_t quality = 1 + static_cast<uint32_t>(i) % 4;
    const uint32_t star = 1 + static_cast<uint32_t>(i) % 5;
    return makeElf(id, 1 + static_cast<uint32_t>(i) % 10, star, 0, starCell(quality, star, "starexp"), i < 3 ? 1 : 0,
                   quality, 0, 0);
}

// The role's elves, made on first use (after the options) and changed by the care requests.
std::vector<Elf>& elves() {
    static std::vector<Elf> s = [] {
        std::vector<Elf> v;
        for (int i = 0; i < g_elfCount; ++i) v.push_back(listElf(i));
        return v;
    }();
    return s;
}

Elf* byType(uint32_t type) {
    for (Elf& e : elves()) {
        if (e.type == type) return &e;
    }
    return nullptr;
}

Bytes elvesList() {
    const std::vector<Elf>& list = elves();
    Bytes b = extCommand(259, 18 + kElfRecord * list.size());
    put32(&b, 14, static_cast<uint32_t>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) putElf(&b, 18 + kElfRecord * i, list[i]);
    return b;
}

// The drawn elf by kind: 1 a new elf (33), 2 elf 31 one star up, 3 elf 31 at its maximum star.
Bytes lottoResult() {
    Bytes b = extCommand(263, 22 + kElfRecord);
    put32(&b, 14, g_lottoKind);
    put32(&b, 18, 100);
    if (g_lottoKind == 1) {
        putElf(&b, 22, makeElf(33, 1, 1, 0, 20, 0, 1, 0, 0));
    } else if (g_lottoKind == 3) {
        putElf(&b, 22, makeElf(31, 4, 5, 0, 300, 1, 4, 1, now() + 600));
    } else {
        putElf(&b, 22, makeElf(31, 4, 1, 10, 90, 1, 4, 1, now() + 600));
    }
    return b;
}

// A whole number of a row's cell; 0 when absent.
long cellOf(const std::map<std::string, std::string>& row, const char* column) {
    const auto it = row.find(column);
    return it == row.end() ? 0 : std::strtol(it->second.c_str(), nullptr, 10);
}

// The server's local time of a price row's date columns ("begin" or "end").
long rowTime(const std::map<std::string, std::string>& row, const std::string& side) {
    std::tm t{};
    t.tm_year = static_cast<int>(cellOf(row, (side + "year").c_str())) - 1900;
    t.tm_mon = static_cast<int>(cellOf(row, (side + "mon").c_str())) - 1;
    t.tm_mday = static_cast<int>(cellOf(row, (side + "day").c_str()));
    t.tm_hour = static_cast<int>(cellOf(row, (side + "hour").c_str()));
    t.tm_min = static_cast<int>(cellOf(row, (side + "min").c_str()));
    t.tm_sec = static_cast<int>(cellOf(row, (side + "sec").c_str()));
    t.tm_isdst = -1;
    return static_cast<long>(mktime(&t));
}

// An extraction (kind 1 normal, 2 special) is paid as its price table has
// it at the server time: the first row whose dates hold it, the day's first
// extraction (SPRITE_LOTTO_DAY_FIRST, SPRITE_LOTTO_SP_DAY_FIRST 0) at its
// first price. Currency 0 money, 1 gold, 2 nothing. Taken (1/24) and the
// day's first marked used; a normal one counts in SPRITE_LOTTO_DAY_COUNT.
// False, with the shortfall told (10293 money, 10506 gold), when the purse
// is short; nothing is taken then.
bool payExtraction(Conn* c, uint32_t kind) {
    if (kind != 1 && kind != 2) return false;
    const char* table = kind == 1 ? "spritelottoprice_new.csv" : "spritelottoprice_sp.csv";
    const char* first = kind == 1 ? "SPRITE_LOTTO_DAY_FIRST" : "SPRITE_LOTTO_SP_DAY_FIRST";
    const long now = static_cast<long>(worldServerTime());
    long currency = 2, price = 0;
    for (int key = 1; key <= 64; ++key) {
        const std::map<std::string, std::string> row = dataRow(table, std::to_string(key));
        if (row.empty() || rowTime(row, "begin") > now || now > rowTime(row, "end")) continue;
        const bool firstOfDay = roleVarOf(first) == 0;
        currency = cellOf(row, firstOfDay ? "firsttype" : "type");
        price = cellOf(row, firstOfDay ? "firstprice" : "price");
        break;
    }
    if (currency == 0 || currency == 1) {
        const char* key = currency == 0 ? "money" : "gold";
        if (!changeCurrency(c, key, -price, "(extraction paid)")) {
            logLine("devserver: extraction %u refused: %ld %s short", kind, price - roleBase(key), key);
            queue(c, serverNotice(currency == 0 ? 10293 : 10506), "(extraction refused)");
            return false;
        }
    }
    logLine("devserver: extraction %u paid %ld (currency %ld)", kind, currency == 2 ? 0L : price, currency);
    if (roleVarOf(first) == 0) sendRoleVar(c, first, 1, "(first extraction used)");
    if (kind == 1) sendRoleVar(c, "SPRITE_LOTTO_DAY_COUNT", roleVarOf("SPRITE_LOTTO_DAY_COUNT") + 1, "(extractions)");
    return true;
}

// Feeding, deploy or rest, star-up: the elf of the named type changes; true when answered.
bool care(Conn* c, uint32_t sub, const Bytes& cmd) {
    if (sub == 260) {
        const uint32_t n = get32(cmd, 14);
        Elf* e = byType(get32(cmd, 10));
        if (n == 0 || n > kFeedMax || cmd.size() < kFeedHead + kFeedID * n || !e) {
            logLine("devserver: elf feed of %zu bytes refused", cmd.size());
            return false;
        }
        e->allExp += kFeedExp * n;
        while (e->level < kMaxLevel && e->allExp >= levelStart(e->level + 1, e->quality)) ++e->level;
        e->levelExp = e->allExp - levelStart(e->level, e->quality);
        logLine("devserver: elf %u fed %u items (%zu bytes)", e->id, n, kFeedHead + kFeedID * n);
    } else if (sub == 262) {
        Elf* e = byType(get32(cmd, 14));
        if (!e) {
            logLine("devserver: elf state of %zu bytes refused", cmd.size());
            return false;
        }
        e->state = get32(cmd, 18) == 1 ? 1 : 0;
        logLine("devserver: elf %u state %u (22 bytes)", e->id, e->state);
    } else {
        Elf* e = byType(get32(cmd, 10));
        if (!e) {
            logLine("devserver: elf star-up of %zu bytes refused", cmd.size());
            return false;
        }
        // The cost at 14 is the client's claim; the server decides: the next
        // star's "starneed" less the star experience held, in essence.
        if (e->star >= kMaxStar) {
            queue(c, serverNotice(10385), "(elf at its highest star)");
            return false;
        }
        const uint32_t need = starCell(e->quality, e->star + 1, "starneed");
        const long cost = need > e->starExp ? static_cast<long>(need - e->starExp) : 0;
        if (!changeCurrency(c, "essence", -cost, "(elf star-up paid)")) {
            logLine("devserver: elf %u star-up refused: %ld essence short", e->id, cost - roleBase("essence"));
            queue(c, serverNotice(10386), "(elf star-up refused)");
            return false;
        }
        ++e->star;
        e->starExp = 0;
        e->starAll = starCell(e->quality, e->star, "starexp");
        logLine("devserver: elf %u star %u (18 bytes)", e->id, e->star);
        logLine("devserver: elf star-up paid %ld essence", cost);
    }
    queue(c, extCommand(sub, 14), "(elf care)");
    return true;
}

const char* recordName(uint32_t sub) {
    switch (sub) {
    case 259: return "elves-list";
    case 260: return "elves-feed";
    case 261: return "elves-cruise";
    case 262: return "elves-state";
    case 263: return "elves-draw";
    default: return "elves-star";
    }
}

// Least length of an elves request (feeding: its head); 0 for other sub-ids.
size_t requestLength(uint32_t sub) {
    switch (sub) {
    case 259: return 18;
    case 260: return kFeedHead;
    case 261: return 26;
    case 262: return 22;
    case 263: return 74;
    case 264: return 18;
    default: return 0;
    }
}

bool game(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 247 || cmd.size() < 10) return false;
    const uint32_t sub = get32(cmd, 6);
    const size_t want = requestLength(sub);
    if (want == 0) return false;
    logLine("devserver: elves request %u (%zu bytes)", sub, cmd.size());
    recordCommand(c, recordName(sub), cmd);
    // The frame may carry padding after the command.
    if (cmd.size() < want) {
        logLine("devserver: elves request %u refused: %zu bytes, below %zu", sub, cmd.size(), want);
        return true;
    }
    if (sub == 259) {
        queue(c, elvesList(), "(elves)");
    } else if (sub == 263) {
        if (!payExtraction(c, get32(cmd, 10))) return true;
        queue(c, lottoResult(), "(elf drawn)");
        queue(c, elvesList(), "(elves)");
    } else if (sub == 261) {
        Bytes r = extCommand(261, 26);
        put32(&r, 10, get32(cmd, 10));
        put32(&r, 14, get32(cmd, 14));
        put32(&r, 22, now() + 900);
        queue(c, r, "(elf cruise)");
    } else if (care(c, sub, cmd)) {
        queue(c, elvesList(), "(elves)");
    }
    return true;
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
    return 0;
}

const RegisterTopic kElves(Topic{"elves", &game, &option,
                                 "[--elves N]   the elves list (259) answers N elves (default 3)\n"
                                 "  [--lotto-kind K]   an extraction (263) draws result kind K (1-3, default 2)"});

}  // namespace
}  // namespace dev
