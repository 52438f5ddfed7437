// devserver side of the role's progress and notices: once the town is loaded,
// --notice sends an announcement 1/99 (text 193301 with five arguments) and
// --voice-record sends a voice record 1/124: the id "v-progress-1" and half a
// second of a 440 Hz tone in Speex narrowband records (4-byte little-endian
// length, one frame of 160 samples at 8 kHz, quality 5). A gift claim
// ((1,247)/280, gift id at 10) is recorded and answered with the same sub-id,
// the gift id and result 1 (0 for a gift not in data/giftbaglist.csv or used
// up by the role's "GIFT_<id>_NUM"), unless --refuse-gift is given; a claim
// takes the gift's gold, gives its goods and raises the role's count first.

#include <speex/speex.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

bool g_notice = false;
bool g_voice = false;
// Gift claims are recorded but not answered.
bool g_refuseGift = false;
constexpr uint32_t kTownScene = 1000;
constexpr int kFrame = 160;
constexpr int kRate = 8000;

Bytes notice() {
    Bytes b = command(1, 99, 662);
    put32(&b, 6, 193301);
    put32(&b, 10, 1);
    put32(&b, 14, 5);
    const char* const args[5] = {"Aster", "天坛", "Bram", "金币", "宝石"};
    for (int i = 0; i < 5; ++i) putText(&b, 18 + 128 * i, 128, args[i]);
    return b;
}

// Half a second of the tone as voice file records.
std::string toneRecords() {
    void* enc = speex_encoder_init(&speex_nb_mode);
    int quality = 5;
    speex_encoder_ctl(enc, SPEEX_SET_QUALITY, &quality);
    SpeexBits bits;
    speex_bits_init(&bits);
    std::string out;
    short frame[kFrame];
    char packet[1000];
    for (int f = 0; f < kRate / 2 / kFrame; ++f) {
        for (int i = 0; i < kFrame; ++i) {
            const double t = static_cast<double>(f * kFrame + i) / kRate;
            frame[i] = static_cast<short>(8000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * t));
        }
        speex_bits_reset(&bits);
        speex_encode_int(enc, frame, &bits);
        const int n = speex_bits_write(&bits, packet, sizeof(packet));
        Bytes len(4, '\0');
        put32(&len, 0, static_cast<uint32_t>(n));
        out += len;
        out.append(packet, static_cast<size_t>(n));
    }
    speex_bits_destroy(&bits);
    speex_encoder_destroy(enc);
    return out;
}

long cellNumber(const std::map<std::string, std::string>& row, const char* column) {
    const auto it = row.find(column);
    return it == row.end() ? 0 : std::strtol(it->second.c_str(), nullptr, 10);
}

// A claim of a gift the catalogue has and the role has not used up: its gold
// is taken, its goods ("name:count@...") given, "GIFT_<id>_NUM" raised, all
// before the answer, so that the client's claim rules see the claim.
bool claimGift(Conn* c, int32_t gift) {
    const std::map<std::string, std::string> row = dataRow("giftbaglist.csv", std::to_string(gift));
    const std::string var = "GIFT_" + std::to_string(gift) + "_NUM";
    const long claimed = roleVarOf(var);
    if (row.empty() || claimed >= std::max(1L, cellNumber(row, "MAXGETTIME"))) return false;
    const long gold = cellNumber(row, "CONSUMEGOLD");
    if (gold > 0 && !changeCurrency(c, "gold", -gold)) return false;
    const auto goods = row.find("GOODSNAMEANDNUM");
    const std::string list = goods == row.end() ? "" : goods->second;
    for (size_t at = 0; at < list.size();) {
        const size_t end = std::min(list.find('@', at), list.size());
        const std::string entry = list.substr(at, end - at);
        const size_t colon = entry.find(':');
        const int n = colon == std::string::npos ? 0 : std::atoi(entry.c_str() + colon + 1);
        if (n > 0) giveGoods(c, entry.substr(0, colon), n, false);
        at = end + 1;
    }
    sendRoleVar(c, var, claimed + 1, "(gift claims)");
    return true;
}

bool handleGiftClaim(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 247 || cmd.size() < 18 || get32(cmd, 6) != 280) return false;
    recordCommand(c, "gift-claim", cmd.substr(0, 18));
    const int32_t gift = static_cast<int32_t>(get32(cmd, 10));
    logLine("devserver: gift claim sub-id 280 gift %d%s", gift, g_refuseGift ? " refused" : "");
    if (!g_refuseGift) {
        const bool claimed = claimGift(c, gift);
        if (!claimed) logLine("devserver: gift %d not claimable", gift);
        Bytes r = command(1, 247, 18);
        put32(&r, 6, 280);
        put32(&r, 10, static_cast<uint32_t>(gift));
        put32(&r, 14, claimed ? 1 : 0);
        queue(c, r, "(gift claimed)");
    }
    return true;
}

void event(Conn* c, WorldEvent e) {
    if (e != WorldEvent::SceneLoaded || c->scene != kTownScene) return;
    if (g_notice) {
        queue(c, notice(), "(announcement)");
        logLine("devserver: announcement sent");
    }
    if (g_voice) {
        const Bytes record = voiceRecordCommand("v-progress-1", toneRecords());
        queue(c, record, "(voice record)");
        logLine("devserver: voice record of %zu bytes sent", record.size() - 74);
    }
}

int option(int, char** argv, int i) {
    if (std::strcmp(argv[i], "--notice") == 0) {
        g_notice = true;
        return 1;
    }
    if (std::strcmp(argv[i], "--voice-record") == 0) {
        g_voice = true;
        return 1;
    }
    if (std::strcmp(argv[i], "--refuse-gift") == 0) {
        g_refuseGift = true;
        return 1;
    }
    return 0;
}

const RegisterTopic kProgress(Topic{"progress", &handleGiftClaim, &option,
                                    "[--notice]   once the town is loaded: an announcement 1/99 (text 193301, five "
                                    "arguments)\n"
                                    "[--voice-record]   once the town is loaded: a voice record 1/124 \"v-progress-1\" "
                                    "(half a second of a 440 Hz tone)\n"
                                    "[--refuse-gift]   gift claims (280) are recorded, not answered",
                                    &event});

}  // namespace

Bytes voiceRecordCommand(const std::string& voiceId, const std::string& data) {
    Bytes b = command(1, 124, 74);
    putText(&b, 6, 64, voiceId);
    put32(&b, 70, static_cast<uint32_t>(data.size()));
    return b + data;
}

}  // namespace dev
