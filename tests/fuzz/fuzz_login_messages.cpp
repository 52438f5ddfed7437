// The game manager's message dispatch over arbitrary commands: login-server
// messages (version check, zone list, game-server address, notices, refusals)
// and the connection-level game-server replies. The first input byte picks
// the family (even: login server, odd: game server).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/GameManager.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameManager* s_pManager = GameManager::GetInstance();
    if (size < 2) {
        return 0;
    }
    std::vector<uint8_t> cmd(data + 1, data + size);
    cmd[0] = (data[0] & 1) ? 1 : 2;
    s_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    vx::net::g_waitReconnectReponseState = false;
    versionupdate::CVersionUpdatePage::GetInstance()->SetState(0);
    return 0;
}
