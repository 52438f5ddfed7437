// The union and general/growth-system messages as the server sends them. Byte
// 0 picks the message, the rest follows its header: plain 1/151 (union list),
// 1/156 (members), 1/158 (one event), 1/159 (own union), 1/161 (events)
// after the sequence number; extended sub-ids 277-363 of the generals,
// formation, horcrux, acupoints and idle fight after the sub-id. A main
// player stands in the town; there is no page table.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "game/GameManager.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"
#include "scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static GameManager* s_pManager = [] {
        GameManager* p = GameManager::GetInstance();
        CPlayer* pPlayer = new CPlayer();
        pPlayer->SetID(7001);
        p->SetMainPlayer(pPlayer);
        p->SetCurrentScene(CScene::CreateScene(1000));
        return p;
    }();
    std::vector<uint8_t> cmd = fuzz::GameMsg(data, size, {151, 156, 158, 159, 161},
                                             {277, 279, 301, 302, 303, 304, 330, 331, 332, 333, 334,
                                              335, 336, 337, 339, 341, 342, 343, 361, 362, 363});
    if (cmd.empty()) {
        return 0;
    }
    s_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    // Keep what grows bounded across runs.
    CPlayer* pPlayer = s_pManager->GetMainPlayer();
    pPlayer->GetGeneralCollectPropetry().clear();
    pPlayer->CleanZhenFa();
    pPlayer->CleanZhenFaProperty();
    vx::net::g_curSendSize = 0;
    return 0;
}
