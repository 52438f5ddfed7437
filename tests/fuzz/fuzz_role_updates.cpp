// The pet and general update handlers over arbitrary extended commands, with
// a main player that already holds a pet and a general. Input: the command
// after its sequence number (input byte 0 is offset 6, the sub-id).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scene/CGeneral.h"
#include "game/GameManager.h"
#include "data/zConfigDB.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"

namespace {

void ResetPlayer(GameManager* pManager)
{
    CPlayer* pPlayer = pManager->GetMainPlayer();
    if (pPlayer && pPlayer->GetSpiritList().size() < 64 && pPlayer->GetGenerals().size() < 64) {
        return;
    }
    pManager->DeleteMainPlayer();
    pPlayer = new CPlayer();
    pPlayer->SetID(7001);
    pManager->SetMainPlayer(pPlayer);
    pPlayer->json_decode(
        "{\"rolebase\":{\"rname\":\"Aster\",\"roleid\":7001,\"accid\":501},"
        "\"sprite\":{\"spritenum\":1,\"0sprite\":{\"id\":31,\"type\":1,\"lv\":3,\"lvexp\":0,\"lvallexp\":0,"
        "\"star\":1,\"starexp\":0,\"starallexp\":0,\"state\":1,\"character\":2,\"cruiseid\":0,"
        "\"cruisestate\":0,\"nextcruisetime\":0}},"
        "\"generals\":{\"generals\":[{\"index\":1,\"level\":2}]}}");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    (void)argc;
    (void)argv;
    ReadAllData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static GameManager* s_pManager = GameManager::GetInstance();
    ResetPlayer(s_pManager);
    std::vector<uint8_t> cmd(6, 0);
    cmd[0] = 1;
    cmd[1] = 247;
    cmd.insert(cmd.end(), data, data + size);
    s_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    vx::net::g_curSendSize = 0;
    return 0;
}
