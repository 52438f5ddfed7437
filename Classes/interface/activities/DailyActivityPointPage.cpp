#include "interface/activities/DailyActivityPointPage.h"

#include "game/GameServices.h"
#include "scene/Player.h"

bool CDailyActivityPointPage::GetIsHavaTaskCanShellout()
{
    CPlayer* pPlayer = GetMainPlayer();
    if (!pPlayer) {
        return false;
    }
    for (const auto& daily : pPlayer->GetDailyTasks()) {
        if (daily.first > 0 && daily.second->state == ETASK_FINISHED) {
            return true;
        }
    }
    return false;
}
