// The sweep results reply (1/247/311) as the results page reads it: a 34-byte
// head (entry count at 18, rounds at 22, scene at 26) and 80-byte entries
// (name, value, round, extra flag, last flag). The page table exists and a
// main player stands in town; a reply the page takes is also drawn once.

#include <cstddef>
#include <cstdint>

#include "FuzzTown.h"
#include "game/GameServices.h"
#include "interface/dungeons/SceneSweepRewardPage.h"
#include "interface/framework/Interface.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::OpenTown();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CInterface* pInterface = gm::GetInterface();
    if (!pInterface) {
        return 0;
    }
    CSceneSweepRewardPage* pPage = pInterface->GetSceneSweepRewardPage();
    if (pPage->InitData(data, static_cast<int>(size)) == 1) {
        pPage->Open();
        pPage->Render();
    }
    pInterface->HideAll();
    fuzz::EndFrame();
    return 0;
}
