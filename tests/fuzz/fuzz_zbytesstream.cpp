// zBytesStream over arbitrary message bodies: every read stays inside what
// was written. The first byte chooses the read order.

#include <cstddef>
#include <cstdint>

#include "net/zBytesStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    zBytesStream s;
    if (!s.Write(data + 1, static_cast<uint32_t>(size - 1))) {
        return 0;
    }
    uint8_t order = data[0];
    size_t total = 0;
    for (int i = 0; i < 64 && s.readPos < s.writePos; ++i, order = static_cast<uint8_t>(order >> 1 | order << 7)) {
        if (order & 1) {
            total += s.GetString().size();
        } else {
            total += s.GetInt();
        }
    }
    return total == static_cast<size_t>(-1) ? 1 : 0;
}
