// Map XML reader over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scene/Map.h"

// Reads the input as map text into a new CMap on each run, then makes one collision query on the
// result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The input has no terminator; the copy supplies one for c_str().
    const std::string text(reinterpret_cast<const char*>(data), size);
    CMap map;
    map.LoadMapFromText(text.c_str());
    CModelInstance* pHit = nullptr;
    map.CheckCollision(RECTF{0.0f, 1.0f, -1.0f, 0.0f}, pHit);
    return 0;
}
