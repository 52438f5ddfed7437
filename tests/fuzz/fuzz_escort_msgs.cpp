// The escort, mining and overlord messages as the server sends them, with the
// page table present (a main player, 7001, in town 1000, every page created,
// and a mine, monster 900, beside him). Byte 0 picks the message, the rest
// follows its header: plain 1/127 (mining start), 1/132 (mining stop), 1/135
// (mining reward line), 1/136 (overlord phase), 1/138 (mining result), 1/139
// (mining state) after the sequence number; extended sub-ids 101 (vehicle
// offer), 105 (plunder targets), 108 and 109 (runs bought), 114 (vehicle
// back) after the sub-id. The escort, plunder, mining and result pages a
// message showed (or queued) are drawn, then closed, and the mining, the waiting text
// and the overlord's run ended, so that nothing carries over to the next run.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTown.h"
#include "game/GameManager.h"
#include "interface/dungeons/MiningPage1.h"
#include "interface/dungeons/SuppliesPlunderedPage.h"
#include "interface/dungeons/SuppliesToEscortPage.h"
#include "interface/framework/Interface.h"
#include "interface/results/ComResultPage.h"
#include "net/ClientConnect.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"

namespace {

const uint32_t kMineID = 900;

// Draws the page when the message showed it, then closes it.
template <class Page>
void DrawAndClose(Page* pPage)
{
    if (!pPage) {
        return;
    }
    if (pPage->IsVisible()) {
        pPage->Render();
    }
    pPage->Close();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::OpenTown();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameManager* pManager = GameManager::GetInstance();
    CInterface* pTable = fuzz::TownTable();
    if (!pTable) {
        return 0;
    }
    CScene* pScene = pManager->GetCurrentScene();
    if (pScene && !pScene->GetMonsterByID(kMineID)) {
        CMonster* pMine = new CMonster();
        pMine->CreateByID(101, true, false);
        pMine->SetID(kMineID);
        pMine->SetPosXY(2.0f, -2.0f);
        pScene->AddObject(pMine);
    }
    std::vector<uint8_t> cmd = fuzz::GameMsg(data, size, {127, 132, 135, 136, 138, 139}, {101, 105, 108, 109, 114});
    if (cmd.empty() || !pManager->GetMainPlayer()) {
        return 0;
    }
    pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    DrawAndClose(pTable->GetSuppliesToEscortPage());
    DrawAndClose(pTable->GetSuppliesPlunderedPage());
    DrawAndClose(pTable->GetMiningPage1());
    if (CComResultPage* pResult = pTable->GetComResultPage()) {
        // The mining result is queued as a pop-up: it is shown as a frame would.
        if (pManager->IsPopDialogQueued(pResult)) {
            pResult->ShowWindow(true);
        }
        DrawAndClose(pResult);
        pResult->m_listReward.clear();
    }
    if (CMiningPage1* pMining = pTable->GetMiningPage1()) {
        pMining->m_listReward.clear();
    }
    if (CPlayer* pPlayer = pManager->GetMainPlayer()) {
        if (pPlayer->GetIsMining()) {
            pPlayer->StopMining();
            pPlayer->SetIsMining(false);
        }
    }
    pTable->ShowMiningPage(false);
    pManager->m_listPopDialog.clear();
    pManager->SetIsRenderWaitting(nullptr, false);
    pManager->m_bBaWangRunning = false;
    SetSceneShowTime(false);
    pTable->HideAll();
    vx::net::g_curSendSize = 0;
    fuzz::EndFrame();
    return 0;
}
