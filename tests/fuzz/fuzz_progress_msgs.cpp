// The role progress and notice messages as the server sends them, with the
// page table present (a main player in town 1000, every page created). Byte 0
// picks the message, the rest follows its header: plain 1/240 (bounty
// tasks), 1/95 (bag), 1/74, 1/92, 1/144 (titles), 1/141 (achievement),
// 1/99 (announcement), 1/123 and 1/124 (voice), 1/73 (skill) after the
// sequence number; extended sub-ids 257 and 280 after the sub-id. The bounty
// page is open and drawn after each message, so the task list it reads and
// its buttons follow what the handler kept; so is the gift-bag list, whose
// shown gifts a gift claim's reply re-evaluates.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTown.h"
#include "game/GameManager.h"
#include "interface/activities/BountyMissionPage.h"
#include "interface/activities/GiftBagListPage.h"
#include "interface/framework/Interface.h"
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
    std::vector<uint8_t> cmd = fuzz::GameMsg(data, size, {240, 95, 74, 92, 144, 141, 99, 123, 124, 73},
                                             {257, 280});
    if (cmd.empty() || !pManager->GetMainPlayer()) {
        return 0;
    }
    pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    CPlayer* pPlayer = pManager->GetMainPlayer();
    if (!pPlayer) {
        return 0;
    }
    CBountyMissionPage* pBounty = pTable->GetBountyMissionPage();
    if (pBounty) {
        if (!pBounty->IsVisible()) {
            pBounty->Open(false);
        }
        pBounty->Render();
        pBounty->GetTaskShowRect(pPlayer->GetHuntTasks().empty() ? 0 : pPlayer->GetHuntTasks().begin()->second->id);
    }
    if (CGiftBagListPage* pGifts = pTable->GetGiftBagListPage()) {
        if (!pGifts->IsVisible()) {
            pGifts->Open(1, 1);
        }
        pGifts->Render();
        pGifts->GetGiftBtRectfByID(1);
    }
    // Keep what grows bounded across runs.
    pPlayer->ClearTitle();
    pPlayer->GetAchMap().clear();
    vx::net::g_curSendSize = 0;
    fuzz::EndFrame();
    return 0;
}
