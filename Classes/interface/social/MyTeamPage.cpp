#include "interface/social/MyTeamPage.h"

#include "game/GameManager.h"
#include "interface/framework/Interface.h"

void CMyTeamPage::Close(bool bReset)
{
    ShowWindow(false);
    CInterface* pTable = GameManager::GetInstance()->GetInterface();
    vx::ui::Dialog* pStage = pTable ? pTable->GetPage(181) : nullptr;
    if (pStage && pStage->IsVisible()) {
        pStage->BeginPopup();
    }
    if (bReset) {
        Reset();
    }
}

void CMyTeamPage::Reset()
{
    for (unsigned int nID : {8100u, 8200u, 5200u, 5100u}) {
        if (vx::ui::Control* pControl = GetControl(nID)) {
            pControl->SetWindowText("");
        }
    }
}

void CMyTeamPage::AddTeamMemberInfo(CPlayer* pPlayer)
{
    if (!pPlayer) {
        return;
    }
    for (std::unique_ptr<CPlayer>& held : m_vecMemberInfo) {
        if (held->GetID() == pPlayer->GetID()) {
            held.reset(pPlayer);
            return;
        }
    }
    m_vecMemberInfo.emplace_back(pPlayer);
}
