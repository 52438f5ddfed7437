// The union and general/growth-system messages as the server sends them, with
// the page table. Byte 0 picks the message, the rest follows its header:
// plain 1/151 (union list), 1/156 (members), 1/158 (one event), 1/159 (own
// union), 1/161 (events) after the sequence number; extended sub-ids 277-363
// of the generals, formation, horcrux, acupoints and idle fight after the
// sub-id. A main player (7001) stands in town 1000. The union list page is
// open while the message arrives and is drawn after it, its rows turned to
// the last page; then every page is hidden so that nothing grows.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzTown.h"
#include "game/GameManager.h"
#include "interface/social/GameUnionListPage.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"
#include "scene/Scene.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    (void)argc;
    (void)argv;
    fuzz::OpenTown();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameManager* pManager = GameManager::GetInstance();
    CInterface* pPages = pManager->GetInterface();
    if (!pPages) {
        return 0;
    }
    // A message may have taken the player or the scene away.
    if (!pManager->GetMainPlayer() || !pManager->GetCurrentScene()) {
        fuzz::OpenTown();
    }
    std::vector<uint8_t> cmd = fuzz::GameMsg(data, size, {151, 156, 158, 159, 161},
                                             {277, 279, 301, 302, 303, 304, 330, 331, 332, 333, 334,
                                              335, 336, 337, 339, 341, 342, 343, 361, 362, 363});
    if (cmd.empty()) {
        return 0;
    }
    CGameUnionListPage* pList = pPages->GetGameUnionListPage();
    pList->Open();
    pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    pList->m_nCurPage = pList->m_nPageCount;
    pList->Render();
    pPages->HideAll();
    pList->Close();
    fuzz::EndFrame();
    // Keep what grows bounded across runs.
    if (CPlayer* pPlayer = pManager->GetMainPlayer()) {
        pPlayer->GetGeneralCollectPropetry().clear();
        pPlayer->CleanZhenFa();
        pPlayer->CleanZhenFaProperty();
    }
    vx::net::g_curSendSize = 0;
    return 0;
}
