#include "interface/growth/PlayersinfoPage.h"

#include "game/GameManager.h"
#include "interface/dungeons/EndlessTrialRankPage.h"
#include "interface/framework/Interface.h"
#include "vxUI/vxUIManager.h"

void CPlayersinfoPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    CInterface* pTable = GameManager::GetInstance()->GetInterface();
    CEndlessTrialRankPage* pRank = pTable ? pTable->GetEndlessTrialRankPage() : nullptr;
    if (pRank && pRank->IsVisible()) {
        pRank->BeginPopup();
    }
}
