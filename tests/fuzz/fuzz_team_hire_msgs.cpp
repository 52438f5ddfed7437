// The team and hire messages as the server sends them. Byte 0 picks the
// command, the rest follows its 6-byte header. A main player stands by (the
// invitation check and the hired mercenary need one); there is no page table
// or scene, so the readers, the inflater and the role decoder run and the
// pages are not reached.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/GameManager.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const uint8_t kParams[] = {80,  82,  83,  85,  86,  87,  88,  90,  137, 98,  100, 104,
                                      105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 116, 118};
    if (size < 1) {
        return 0;
    }
    static GameManager* s_pManager = [] {
        GameManager* p = GameManager::GetInstance();
        CPlayer* pMain = new CPlayer();
        pMain->SetID(7001);
        p->SetMainPlayer(pMain);
        return p;
    }();
    std::vector<uint8_t> cmd(6, 0);
    cmd[0] = 1;
    cmd[1] = kParams[data[0] % sizeof(kParams)];
    cmd.insert(cmd.end(), data + 1, data + size);
    s_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    vx::net::g_curSendSize = 0;
    return 0;
}
