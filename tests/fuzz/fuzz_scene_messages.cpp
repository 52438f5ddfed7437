// The game manager's role, goods, scene and fight handlers over arbitrary
// game-server commands, with a main player in the dungeon among two monsters
// and another player. Input: byte 0 is the byParam, the rest follows the
// sequence number (so offset 6 of the command is input byte 1).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/GameManager.h"
#include "data/zConfigDB.h"
#include "net/ClientConnect.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "vxTime.h"

namespace {

// A main player in scene 2001 (instance 55) with monsters 1 and 2 and player 8.
void ResetWorld(GameManager* pManager)
{
    CScene* pScene = pManager->GetCurrentScene();
    if (pManager->GetMainPlayer() && pScene && pScene->GetSceneID() == 2001 && pScene->GetChildList().size() < 64) {
        return;
    }
    pManager->DeleteCurrentScene();
    pManager->DeleteMainPlayer();
    CPlayer* pPlayer = new CPlayer();
    pPlayer->SetID(7001);
    pPlayer->SetMaxHP(1000);
    pPlayer->SetHP(1000);
    pManager->SetMainPlayer(pPlayer);
    pScene = CScene::CreateScene(2001);
    pScene->SetSceneObjectID(55);
    pManager->SetCurrentScene(pScene);
    pScene->AddObject(pPlayer);
    for (uint32_t id = 1; id <= 2; ++id) {
        pScene->CreateMonster(id)->CreateByID(100 + static_cast<int>(id), true, false);
    }
    CPlayer* pOther = new CPlayer();
    pOther->SetID(8);
    pScene->AddObject(pOther);
}

}  // namespace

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
    static GameManager* s_pManager = GameManager::GetInstance();
    if (size < 1) {
        return 0;
    }
    ResetWorld(s_pManager);
    std::vector<uint8_t> cmd(6, 0);
    cmd[0] = 1;
    cmd[1] = data[0];
    cmd.insert(cmd.end(), data + 1, data + size);
    s_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    // Requests queue nowhere; the slow-motion kill must not slow later inputs.
    vx::net::g_curSendSize = 0;
    g_sendRequestEnterSceneMsg = false;
    vx::time::SetTimeRadio(1.0f);
    return 0;
}
