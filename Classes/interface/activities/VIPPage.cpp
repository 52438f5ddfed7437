#include "interface/activities/VIPPage.h"

#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/social/MyTeamMiniPage.h"
#include "scene/Player.h"

void CVIPPage::Open(vx::ui::Dialog* pParent)
{
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pMain = pManager->GetMainPlayer();
    if (!pMain) {
        return;
    }
    if (pMain->IsMeInTeam()) {
        CInterface* pTable = pManager->GetInterface();
        if (CMyTeamMiniPage* pTeam = pTable ? pTable->GetMyTeamMiniPage() : nullptr) {
            pTeam->MsgBox(0);
        }
        return;
    }
    PlayUiSoundEffect(1);
    BeginPopup();
    m_pParent = pParent;
}
