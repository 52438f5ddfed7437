// The game manager's arena, ranking and PvP handlers. Byte 0 picks the
// message, the rest follows its header: plain 1/56, 61, 101, 120, 121, 201,
// 206, 220, 221, 223 after the sequence number; extended sub-ids 275, 281,
// 305, 401, 403 after the sub-id.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/GameManager.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"
#include "scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const uint8_t kPlain[] = {56, 61, 101, 120, 121, 201, 206, 220, 221, 223};
    static const uint32_t kExt[] = {275, 281, 305, 401, 403};
    static GameManager* s_pManager = [] {
        GameManager* p = GameManager::GetInstance();
        CPlayer* pPlayer = new CPlayer();
        pPlayer->SetID(7001);
        p->SetMainPlayer(pPlayer);
        CScene* pScene = CScene::CreateScene(1132);
        pScene->AddObject(pPlayer);
        p->SetCurrentScene(pScene);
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
    // Keep what grows bounded across runs: players the messages added go.
    if (CScene* pScene = s_pManager->GetCurrentScene()) {
        pScene->DeleteAllChildObject(s_pManager->GetMainPlayer());
    }
    s_pManager->GetMainPlayer()->GetArenaRecords().clear();
    vx::net::g_curSendSize = 0;
    return 0;
}
