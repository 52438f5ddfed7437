// The bounty page's link into the stage detail page.

#include "game/GameServices.h"
#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/framework/Interface.h"

namespace {

using pages::Pages;

}  // namespace

// ---- Pages of other areas that lead into the stage detail page ----

#include "data/zConfigDB.h"
#include "interface/activities/BountyMissionPage.h"
#include "scene/Player.h"

void CBountyMissionPage::OpenTaskStage(int nTaskID)
{
    const zConfigTable* pTask = GetTaskTable();
    CPlayer* pMain = gm::GetMainPlayer();
    CNewSceneSelectPage* p = Pages() ? Pages()->GetNewSceneSelectPage() : nullptr;
    if (!pTask || !pMain || !p || nTaskID <= 0) {
        return;
    }
    const int nScene = pTask->cellToInt32(static_cast<uint32_t>(nTaskID), "TDESTREGIONID");
    const int nMap = pTask->cellToInt32(static_cast<uint32_t>(nTaskID), "TDESTMAPID");
    p->Open(nScene, pMain->GetMapScrore(nMap, nScene), nMap, 0, 0);
}
