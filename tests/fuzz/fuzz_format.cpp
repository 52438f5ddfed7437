// The checked formatter with the input as the format (a downloaded text) over
// a fixed set of arguments, into a small and a large buffer.

#include <string>

#include "FuzzSupport.h"
#include "vxFormat/vxFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string format = fuzz::Text(data, size);
    static const std::string kName = "Veil";
    char small[16];
    char large[8192];
    vx::format::Format(small, sizeof(small), format.c_str(), 42, -7LL, 3.25, "text", kName, 'c', 1u << 31,
                       static_cast<const void*>(small), 1.5f, true);
    vx::format::Format(large, sizeof(large), format.c_str(), 42, -7LL, 3.25, "text", kName, 'c', 1u << 31,
                       static_cast<const void*>(small), 1.5f, true);
    vx::format::Format(large, sizeof(large), format.c_str());
    vx::format::Format(large, 0, format.c_str(), 1, 2, 3);
    return 0;
}
