// Walkability grid reader over arbitrary bytes, then a path search on it.
#include <cstddef>
#include <cstdint>
#include <list>

#include "scene/PathAStar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PathAStar::LoadBlockData(data, size);
    PathAStar::PathList path;
    PathAStar::FindPath(1.0f, -1.5f, 30.0f, 1.5f, path);
    return 0;
}
