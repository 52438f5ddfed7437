// The union and general/growth-system messages as the server sends them. Byte
// 0 picks the message, the rest follows its header: plain 1/151 (union list),
// 1/156 (members), 1/158 (one event), 1/159 (own union), 1/161 (events)
// after the sequence number; extended sub-ids 277-363 of the generals,
// formation, horcrux, acupoints and idle fight after the sub-id. A main
// player stands in the town; there is no page table.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/GameManager.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"
#include "scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const uint8_t kPlain[] = {151, 156, 158, 159, 161};
    static const uint32_t kExt[] = {277, 279, 301, 302, 303, 304, 330, 331, 332, 333, 334,
                                    335, 336, 337, 339, 341, 342, 343, 361, 362, 363};
    static GameManager* s_pManager = [] {
        GameManager* p = GameManager::GetInstance();
        CPlayer* pPlayer = new CPlayer();
        pPlayer->SetID(7001);
        p->SetMainPlayer(pPlayer);
        p->SetCurrentScene(CScene::CreateScene(1000));
        return p;
    }();
    if (size < 1) {
        return 0;
    }
    constexpr size_t kPlainCount = sizeof(kPlain);
    constexpr size_t kExtCount = sizeof(kExt) / sizeof(kExt[0]);
    const size_t nPick = data[0] % (kPlainCount + kExtCount);
    std::vector<uint8_t> cmd(6, 0);
    cmd[0] = 1;
    if (nPick < kPlainCount) {
        cmd[1] = kPlain[nPick];
    } else {
        cmd[1] = 247;
        const uint32_t dwSubID = kExt[nPick - kPlainCount];
        for (int i = 0; i < 4; ++i) cmd.push_back(static_cast<uint8_t>(dwSubID >> (8 * i)));
    }
    cmd.insert(cmd.end(), data + 1, data + size);
    s_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    // Keep what grows bounded across runs.
    CPlayer* pPlayer = s_pManager->GetMainPlayer();
    pPlayer->GetGeneralCollectPropetry().clear();
    pPlayer->CleanZhenFa();
    pPlayer->CleanZhenFaProperty();
    vx::net::g_curSendSize = 0;
    return 0;
}
