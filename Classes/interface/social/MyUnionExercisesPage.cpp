#include "interface/social/MyUnionExercisesPage.h"

#include <cstdint>
#include <cstring>

#include "game/GameServices.h"
#include "interface/dungeons/BasicExercisePage.h"
#include "interface/framework/Interface.h"

void OpenHuoDongPage(void* pParam)
{
    CInterface* pTable = gm::GetInterface();
    if (!pParam || !pTable) {
        return;
    }
    int32_t nScene = 0;
    std::memcpy(&nScene, pParam, sizeof(nScene));
    pTable->GetBasicExercisePage()->Open(nScene, false);
}
