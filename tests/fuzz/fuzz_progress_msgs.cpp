// The role progress and notice messages as the server sends them. Byte 0
// picks the message, the rest follows its header: plain 1/240 (bounty
// tasks), 1/95 (bag), 1/74, 1/92, 1/144 (titles), 1/141 (achievement),
// 1/99 (announcement), 1/123 and 1/124 (voice), 1/73 (skill) after the
// sequence number; extended sub-ids 257 and 280 after the sub-id. The game
// manager has no page table here: the readers run, the pages are not reached.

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
    std::vector<uint8_t> cmd = fuzz::GameMsg(data, size, {240, 95, 74, 92, 144, 141, 99, 123, 124, 73},
                                             {257, 280});
    if (cmd.empty()) {
        return 0;
    }
    s_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    // Keep what grows bounded across runs.
    CPlayer* pPlayer = s_pManager->GetMainPlayer();
    pPlayer->ClearTitle();
    pPlayer->GetAchMap().clear();
    vx::net::g_curSendSize = 0;
    return 0;
}
