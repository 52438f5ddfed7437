// The union and general/growth-system messages as the server sends them, with
// the page table present (a main player in town 1000, every page created).
// Byte 0 picks the message, the rest follows its header: plain 1/149 (union
// info), 1/151 (union list), 1/156 (members), 1/158 (one event), 1/159 (own
// union), 1/161 (events), 1/162 (union building results) after the sequence
// number; extended sub-ids 277-363 of the generals, formation, horcrux,
// acupoints and idle fight after the sub-id. The training-union page is asked
// for (its info shows it) and the union hall is open; both are drawn after
// each message. The union list page is open while the message arrives and is
// drawn after it, its rows turned to the last page, then closed. The own
// union page is asked for too (an info without the training mark shows it)
// and drawn at the tab the last byte picks; the union buildings page is open
// and drawn with the levels the messages left; 1/157 is no message of the
// server's and must change nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTown.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/social/GameUnionListPage.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "interface/social/MyTrainUnionInfoPage.h"
#include "interface/social/UnionBuildingPage.h"
#include "interface/social/UnionHallPage.h"
#include "vxUI/vxButton.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"
#include "scene/Scene.h"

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
    CMyTrainUnionInfoPage* pTrain = pTable->GetMyTrainUnionInfoPage();
    CUnionHallPage* pHall = pTable->GetUnionHallPage();
    if (pTrain && !pTrain->IsVisible() && pManager->GetMainPlayer()) {
        pTrain->Open();
    }
    if (pHall && !pHall->IsVisible() && pManager->GetMainPlayer()) {
        pHall->Open();
    }
    CMyGameUnionInfoPage* pMine = pTable->GetMyGameUnionInfoPage();
    if (pMine && !pMine->IsVisible() && pManager->GetMainPlayer()) {
        pMine->Open();
    }
    CUnionBuildingPage* pBuilding = pTable->GetUnionBuildingPage();
    if (pBuilding && !pBuilding->IsVisible()) {
        pBuilding->Open();
    }
    std::vector<uint8_t> cmd = fuzz::GameMsg(data, size, {149, 151, 156, 157, 158, 159, 161, 162},
                                             {277, 279, 301, 302, 303, 304, 330, 331, 332, 333, 334,
                                              335, 336, 337, 339, 341, 342, 343, 361, 362, 363}, true);
    if (cmd.empty() || !pManager->GetMainPlayer()) {
        return 0;
    }
    CGameUnionListPage* pList = pTable->GetGameUnionListPage();
    if (pList) {
        pList->Open();
    }
    pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    if (pList) {
        pList->m_nCurPage = pList->m_nPageCount;
        pList->Render();
        pList->Close();
    }
    if (pTrain && pTrain->IsVisible()) {
        pTrain->Render();
    }
    if (pHall && pHall->IsVisible()) {
        pHall->Render();
    }
    if (pMine && pMine->IsVisible()) {
        static const unsigned int kTabs[5] = {4000, 4001, 4002, 8101, 10000};
        if (auto* pTab = dynamic_cast<vx::ui::Button*>(pMine->GetControl(kTabs[data[size - 1] % 5]))) {
            pTab->m_bClicked = true;
            pMine->HandleInput();
        }
        pMine->SortMemberList();
        pMine->Render();
    }
    if (pBuilding && pBuilding->IsVisible()) {
        pBuilding->Render();
    }
    // Keep what grows bounded across runs.
    if (CPlayer* pPlayer = pManager->GetMainPlayer()) {
        pPlayer->GetGeneralCollectPropetry().clear();
        pPlayer->CleanZhenFa();
        pPlayer->CleanZhenFaProperty();
    }
    if (pTrain) {
        pTrain->ClearUnionRecord();
    }
    if (pMine) {
        pMine->ClearUnionRecord();
        pMine->ClearUnionMemberInfo();
    }
    pManager->m_vGoodsDropOut.clear();
    vx::net::g_curSendSize = 0;
    fuzz::EndFrame();
    return 0;
}
