#include "interface/activities/VIPPage.h"

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/social/MyTeamMiniPage.h"
#include "scene/Player.h"

void CVIPPage::Open(vx::ui::Dialog* pParent)
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    if (pMain->IsMeInTeam()) {
        CInterface* pTable = gm::GetInterface();
        if (CMyTeamMiniPage* pTeam = pTable ? pTable->GetMyTeamMiniPage() : nullptr) {
            pTeam->MsgBox(0);
        }
        return;
    }
    PlayUiSoundEffect(1);
    BeginPopup();
    m_pParent = pParent;
}
