// Server messages that end on the settlement and result popups.

#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/results/ComResultPage.h"
#include "vxConsole.h"

namespace {

constexpr uint8_t MSG_CG_GETMINING_REWARD = 138;

}  // namespace

void GameManager::InitResultMsgHandleFun()
{
    m_msgHandleFun[MSG_CG_GETMINING_REWARD] = &GameManager::HandleGetMiningReWard;
}

bool GameManager::HandleGetMiningReWard(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "RecMsg MSG_CG_GETMINING_REWARD\n");
    CComResultPage* pPage = m_pInterface ? m_pInterface->GetComResultPage() : nullptr;
    // A message the page refuses (a count below 0 or past its end) queues nothing.
    if (!pPage || !pPage->SetResult(pCmd, nLen)) {
        return false;
    }
    AddPopDialog(pPage);
    return true;
}
