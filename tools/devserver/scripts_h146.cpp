// devserver side of the store receipt check 1/243: the buyer's id and kind at
// 6 and 10, the product id (64 bytes at 14), the receipt's length with its
// terminator at 78 and the receipt from 82. Logged with the product id and the
// receipt's length; the receipt itself never reaches the log. No answer.

#include <string>

#include "DevServer.h"

namespace dev {
namespace {

const size_t kReceiptHead = 82;

bool handle(Conn*, uint8_t param, const Bytes& cmd) {
    if (param != 243 || cmd.size() < kReceiptHead) return false;
    // The frame may carry padding after the receipt.
    const uint32_t field = get32(cmd, 78);
    const bool whole = field >= 1 && cmd.size() - kReceiptHead >= field && cmd[kReceiptHead + field - 1] == '\0';
    logLine("devserver: receipt buyer %u kind %u product \"%s\" length field %u%s", get32(cmd, 6), get32(cmd, 10),
            getText(cmd, 14, 64).c_str(), field, whole ? "" : " (not carried whole)");
    return true;
}

const RegisterTopic kReceipts(Topic{"receipts", &handle, nullptr, nullptr, nullptr});

}  // namespace
}  // namespace dev
