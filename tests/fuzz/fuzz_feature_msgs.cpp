// The game manager's handlers of the stay's feature messages. Byte 0 picks
// the message, the rest follows its header: extended sub-ids 90 (prayer
// reward), 97 (purchase), 117 (gift code), 270 (daily tasks), 274 (activity
// record), 283 (open activities), 286 (point gift) after the sub-id; plain
// 1/58 (arena reward) and 1/252 (login lock) after the sequence number.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/GameManager.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"
#include "scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const uint32_t kExt[] = {90, 97, 117, 270, 274, 283, 286};
    static const uint8_t kPlain[] = {58, 252};
    static GameManager* s_pManager = [] {
        GameManager* p = GameManager::GetInstance();
        p->SetMainPlayer(new CPlayer());
        p->SetCurrentScene(CScene::CreateScene(1000));
        return p;
    }();
    if (size < 1) {
        return 0;
    }
    const size_t nPick = data[0] % (sizeof(kExt) / sizeof(kExt[0]) + sizeof(kPlain));
    std::vector<uint8_t> cmd(6, 0);
    cmd[0] = 1;
    if (nPick < sizeof(kExt) / sizeof(kExt[0])) {
        cmd[1] = 247;
        const uint32_t dwSubID = kExt[nPick];
        for (int i = 0; i < 4; ++i) cmd.push_back(static_cast<uint8_t>(dwSubID >> (8 * i)));
    } else {
        cmd[1] = kPlain[nPick - sizeof(kExt) / sizeof(kExt[0])];
    }
    cmd.insert(cmd.end(), data + 1, data + size);
    s_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    // Keep what grows bounded across runs.
    s_pManager->m_mapActivity.clear();
    s_pManager->m_vGoodsDropOut.clear();
    vx::net::g_curSendSize = 0;
    return 0;
}
