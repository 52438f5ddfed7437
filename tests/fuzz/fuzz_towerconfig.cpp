// Tower configuration reader over arbitrary XML bytes.
#include <cstddef>
#include <cstdint>

#include "data/TowerConfig.h"

// Parses the input and, if that succeeds, looks up every floor number in the layer map.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // This static map outlives a run, so formations from earlier inputs are dropped first.
    tagTowerConfig::m_mapFormation.clear();
    if (LoadTowerConfigFromMemory(reinterpret_cast<const char*>(data), size)) {
        for (const auto& floor : tagTowerConfig::m_mapLayerNum2FloorInfo) {
            (void)GetFloorInfo(floor.first);
        }
    }
    return 0;
}
