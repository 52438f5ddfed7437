#include "interface/social/MyTeamPage.h"

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "net/Command.h"

namespace {

#pragma pack(push, 1)
struct stLeaveTeamCmd {
    Cmd::t_GameCmd head;
    uint32_t dwZero;
};
#pragma pack(pop)
static_assert(sizeof(stLeaveTeamCmd) == 10, "leave-team command is 10 bytes");

}  // namespace

void SendLeaveTeam()
{
    if (CPlayer* pPlayer = gm::GetMainPlayer()) {
        stLeaveTeamCmd cmd{};
        cmd.head.head.byCmd = 1;
        cmd.head.head.byParam = 85;
        pPlayer->SendCmdToMe(&cmd.head.head, static_cast<int>(sizeof(cmd)));
    }
}

void CMyTeamPage::Close(bool bReset)
{
    ShowWindow(false);
    CInterface* pTable = gm::GetInterface();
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
