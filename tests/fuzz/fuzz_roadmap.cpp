// Road map reader over arbitrary XML bytes.
#include <cstddef>
#include <cstdint>

#include "data/RoadMapManager.h"

// Loads the input into the shared road map manager and, if map 0 exists, reads its first cell.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CRoadMapManager* mgr = CRoadMapManager::GetInstance();
    mgr->InitFromMemory(reinterpret_cast<const char*>(data), size);
    if (const tagRoadMap* map = mgr->GetRoadMap(0)) {
        (void)map->roadcells[0];
    }
    // The instance outlives this run, so Destroy comes last, once map is no longer used.
    mgr->Destroy();
    return 0;
}
