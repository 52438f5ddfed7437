// devserver side of the unions. With
// --union, a client that has loaded the town gets the union list (1/151,
// three unions), its union's member list (1/156: the role, Bram and Cira),
// two union events (1/161) and its own union record (1/159: union 5
// "Oakshield"); each later arrival in the town sends the clients already
// there their union record again, so that they announce it (1/146, relayed
// by the core) to the newcomer.

#include <string>

#include "DevServer.h"

namespace dev {
namespace {

bool g_union = false;
constexpr uint32_t kTownScene = 1000;
constexpr uint32_t kUnionId = 5;

Bytes unionRecord(uint32_t id, uint32_t level, uint32_t members, const std::string& name, uint32_t rank) {
    Bytes r(708, '\0');
    put32(&r, 0, id);
    put32(&r, 4, level);
    put32(&r, 8, members);
    putText(&r, 12, 128, name);
    putText(&r, 140, 512, "We hold the gate");
    put32(&r, 664, rank);
    put32(&r, 672, 2);
    putText(&r, 676, 32, "Bram");
    return r;
}

Bytes unionList() {
    Bytes b = command(1, 151, 10);
    put32(&b, 6, 3);
    return b + unionRecord(4, 2, 9, "Ironroot", 3) + unionRecord(kUnionId, 4, 3, "Oakshield", 1) +
           unionRecord(6, 4, 12, "Stormcrow", 2);
}

Bytes memberRecord(uint32_t roleId, const std::string& name, uint32_t position, uint32_t level, bool online) {
    Bytes r(78, '\0');
    put32(&r, 0, roleId);
    putText(&r, 4, 32, name);
    put32(&r, 36, 1000 + level * 10);
    put32(&r, 40, position);
    put32(&r, 44, level);
    put32(&r, 48, 1);
    put32(&r, 52, kTownScene);
    put32(&r, 64, 1700000000u);
    r[77] = online ? 1 : 0;
    return r;
}

Bytes memberList(const Conn* c) {
    Bytes b = command(1, 156, 18);
    put32(&b, 14, 3);
    return b + memberRecord(7002, "Bram", 1, 40, true) + memberRecord(c->roleId, "Aster", 4, 20, true) +
           memberRecord(7003, "Cira", 5, 18, false);
}

// Union event records (222 bytes; the first six a command header).
Bytes eventRecord(uint32_t kind, uint32_t textId, const std::string& arg, uint32_t position, uint32_t time) {
    Bytes r(222, '\0');
    put32(&r, 6, kind);
    put32(&r, 10, textId);
    putText(&r, 14, 192, arg);
    put32(&r, 206, position);
    put32(&r, 218, time);
    return r;
}

Bytes events() {
    Bytes b = command(1, 161, 10);
    put32(&b, 6, 2);
    return b + eventRecord(1, 193200, "Cira", 0, 1700000000u) + eventRecord(2, 193201, "Bram", 1, 1700003600u);
}

Bytes ownUnion() {
    Bytes b = command(1, 159, 6 + 152);
    put32(&b, 6, kUnionId);
    putText(&b, 10, 128, "Oakshield");
    put32(&b, 6 + 136, 4);
    put32(&b, 6 + 144, 1);
    put32(&b, 6 + 148, 2);
    return b;
}

void event(Conn* c, WorldEvent e) {
    if (e != WorldEvent::SceneLoaded || c->scene != kTownScene) return;
    if (!g_union) return;
    queue(c, unionList(), "(union list)");
    queue(c, memberList(c), "(union members)");
    queue(c, events(), "(union events)");
    queue(c, ownUnion(), "(own union)");
    logLine("devserver: union sent");
    if (!g_conns) return;
    for (const auto& other : *g_conns) {
        if (other.get() != c && other->kind == Kind::Game && other->fd >= 0 && other->scene == kTownScene) {
            queue(other.get(), ownUnion(), "(own union again)");
            flush(other.get());
        }
    }
}

int option(int argc, char** argv, int i) {
    (void)argc;
    const std::string a = argv[i];
    if (a == "--union") {
        g_union = true;
        return 1;
    }
    return 0;
}

const RegisterTopic kUnions(Topic{
    "unions", nullptr, &option,
    "[--union]   in the town: the union list, members, events and the own union (5); a later arrival\n"
    "  makes those already there announce their union to it",
    &event});

}  // namespace
}  // namespace dev
