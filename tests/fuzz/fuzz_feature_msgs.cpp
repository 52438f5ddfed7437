// The game manager's handlers of the stay's feature messages. Byte 0 picks
// the message, the rest follows its header: extended sub-ids 90 (prayer
// reward), 97 (purchase), 117 (gift code), 270 (daily tasks), 274 (activity
// record), 283 (open activities), 286 (point gift) after the sub-id; plain
// 1/58 (arena reward) and 1/252 (login lock) after the sequence number.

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
        p->SetMainPlayer(new CPlayer());
        p->SetCurrentScene(CScene::CreateScene(1000));
        return p;
    }();
    std::vector<uint8_t> cmd = fuzz::GameMsg(data, size, {58, 252},
                                             {90, 97, 117, 270, 274, 283, 286}, true);
    if (cmd.empty()) {
        return 0;
    }
    s_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    // Keep what grows bounded across runs.
    s_pManager->m_mapActivity.clear();
    s_pManager->m_vGoodsDropOut.clear();
    vx::net::g_curSendSize = 0;
    return 0;
}
