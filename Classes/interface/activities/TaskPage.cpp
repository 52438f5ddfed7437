#include "game/GameServices.h"
#include "interface/activities/DailyActivityPointPage.h"
#include "interface/activities/DailyTaskPage.h"
#include "interface/activities/TaskPage.h"
#include "interface/framework/Interface.h"

bool CTaskPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    ReadAllTaskSimpleInfo();
    return bLoaded;
}

void FreshTaskPage()
{
    CInterface* pInterface = gm::GetInterface();
    if (!pInterface) {
        return;
    }
    CTaskPage* pTasks = pInterface->GetTaskPage();
    if (pTasks && pTasks->IsVisible()) {
        pTasks->Refresh();
    }
    CDailyTaskPage* pDaily = pInterface->GetDailyTaskPage();
    if (pDaily && pDaily->IsVisible()) {
        pDaily->Refresh();
    }
    CDailyActivityPointPage* pPoints = pInterface->GetDailyActivityPointPage();
    if (pPoints && pPoints->IsVisible()) {
        pPoints->Refresh();
        pPoints->ReloadPointRewards();
    }
}
