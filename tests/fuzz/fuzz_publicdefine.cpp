// The public settings reader over any bytes.

#include <cstddef>
#include <cstdint>

#include "data/PublicDefineConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PublicDefineConfig config;
    config.loadXmlData(reinterpret_cast<const char*>(data), size);
    return 0;
}
