// devserver side of the feature messages of the stay: with --features, once
// the client has loaded town 1000, the bag function is opened (role variable
// "mainbar_hicon_8", 1/26), activity 12 is announced without its record
// ((1,247)/274, data length 0), the open activities {12, 15} are listed
// ((1,247)/283) and a prayer reward of two money entries is given
// ((1,247)/90). The client's 22-byte ask for an activity record is logged and
// answered with the record (data length 500). Builders for every layout of
// these messages sit here for the other switches.

#include <cstring>
#include <string>
#include <vector>

#include "DevServer.h"

namespace dev {
namespace {

bool g_features = false;
constexpr uint32_t kTownScene = 1000;
constexpr uint32_t kActivityID = 12;

Bytes ext(uint32_t subId, size_t len) {
    Bytes r = command(1, 247, len);
    put32(&r, 6, subId);
    return r;
}

// (1,247)/274: kind, id, data length and, from 465 bytes, the record.
Bytes activityRecord(uint32_t kind, uint32_t id, uint32_t length) {
    Bytes r = ext(274, 22 + length);
    put32(&r, 10, kind);
    put32(&r, 14, id);
    put32(&r, 18, length);
    if (length >= 465) {
        putText(&r, 22, 64, "Dragon hunt");
        putText(&r, 22 + 64, 256, "Beat the dragon before noon");
        r[22 + 320] = 1;
        putText(&r, 22 + 321, 64, "10:00");
        putText(&r, 22 + 385, 64, "12:00");
        put32(&r, 22 + 449, 31);
        put32(&r, 22 + 453, 45);
        put32(&r, 22 + 457, 0);
        put32(&r, 22 + 461, 1000);
        putText(&r, 22 + 465, length - 465, "Bring a friend");
    }
    return r;
}

// (1,247)/283: the open activity ids.
Bytes openActivities(const std::vector<uint32_t>& ids) {
    Bytes r = ext(283, 14 + 4 * ids.size());
    put32(&r, 10, static_cast<uint32_t>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) put32(&r, 14 + 4 * i, ids[i]);
    return r;
}

// (1,247)/90: reward type and entries of 8 bytes (money amount, pool id).
Bytes bless(uint32_t type, const std::vector<uint32_t>& amounts) {
    Bytes r = ext(90, 22 + 8 * amounts.size());
    put32(&r, 10, type);
    put32(&r, 18, static_cast<uint32_t>(amounts.size()));
    for (size_t i = 0; i < amounts.size(); ++i) {
        put32(&r, 22 + 8 * i, amounts[i]);
        put32(&r, 26 + 8 * i, static_cast<uint32_t>(i + 1));
    }
    return r;
}

void sendFeatures(Conn* c) {
    queue(c, command(1, 26, 10) + "{\"varsname\":\"mainbar_hicon_8\",\"varsvalue\":1}" + std::string(1, '\0'),
          "(set var)");
    queue(c, activityRecord(2, kActivityID, 0), "(activity announced)");
    queue(c, openActivities({kActivityID, 15}), "(open activities)");
    queue(c, bless(1, {300, 200}), "(prayer reward)");
    logLine("devserver: feature messages sent");
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 247 || cmd.size() < 22 || get32(cmd, 6) != 274) return false;
    // The ask is the announce's 22 bytes (the frame may pad it).
    recordCommand(c, "activity-ask", cmd.substr(0, 22));
    logLine("devserver: activity ask seq %u id %u length %u", get32(cmd, 2), get32(cmd, 14), get32(cmd, 18));
    if (get32(cmd, 18) == 0) {
        queue(c, activityRecord(get32(cmd, 10), get32(cmd, 14), 500), "(activity record)");
    }
    return true;
}

void event(Conn* c, WorldEvent e) {
    static int s_sentTo = 0;
    if (e != WorldEvent::SceneLoaded || !g_features || c->scene != kTownScene || s_sentTo == c->id) return;
    s_sentTo = c->id;
    sendFeatures(c);
}

int option(int, char** argv, int i) {
    if (std::strcmp(argv[i], "--features") != 0) return 0;
    g_features = true;
    return 1;
}

const RegisterTopic kFeatures(Topic{"features", &handle, &option,
                                    "[--features]   in town 1000 activity 12 is announced (its record sent when "
                                    "asked), the open activities listed and a prayer reward of money given",
                                    &event});

}  // namespace
}  // namespace dev
