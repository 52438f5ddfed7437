// Equipment refresh configuration over arbitrary XML bytes.
#include <cstddef>
#include <cstdint>

#include "scene/EquipRefreshConfig.h"

// Loads the input into the shared configuration, looks up spend entries and a lock addon, then
// empties it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CEquipRefreshConfig* cfg = CEquipRefreshConfig::GetInstance();
    cfg->loadFromMemory(reinterpret_cast<const char*>(data), size);
    // Starts at -1 so a negative key is looked up too.
    for (int q = -1; q < 6; ++q) {
        if (const CEquipRefreshConfig::SpendEntry* e = cfg->GetSpend(1, q, 1)) {
            (void)e->szReplaceGoods[63];
        }
    }
    (void)cfg->GetLockAddon(1);
    // The instance outlives this call, so one input's entries must not reach the next.
    cfg->Clear();
    return 0;
}
