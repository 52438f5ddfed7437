// The server's monster JSON and the player show list. Input: byte 0 picks
// the reader (even: a monster's JSON text; odd: the show-list command whose
// bytes from offset 10 follow), the rest is the reader's input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "data/zConfigDB.h"
#include "net/ClientConnect.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    (void)argc;
    (void)argv;
    ReadAllData();
    ReadSceneConfig();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    if ((data[0] & 1) == 0) {
        CMonster monster;
        monster.json_decode(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        if (monster.GetExtraValue(5) != 0 || monster.GetExtraValue(-1) != 0) {
            __builtin_trap();
        }
        return 0;
    }
    GameManager* pManager = GameManager::GetInstance();
    if (!pManager->GetCurrentScene()) {
        CPlayer* pPlayer = new CPlayer();
        pPlayer->SetID(7001);
        pManager->SetMainPlayer(pPlayer);
        CScene* pScene = CScene::CreateScene(1000);
        pManager->SetCurrentScene(pScene);
        pScene->AddObject(pPlayer);
    }
    std::vector<uint8_t> cmd(10, 0);
    cmd[0] = 1;
    cmd[1] = 247;
    cmd[6] = 253;
    cmd.insert(cmd.end(), data + 1, data + size);
    pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    vx::net::g_curSendSize = 0;
    return 0;
}
