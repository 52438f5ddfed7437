// The game manager's message dispatch over arbitrary commands: login-server
// messages (version check, zone list, game-server address, notices, refusals)
// and the connection-level game-server replies. The first input byte picks
// the family (even: login server, odd: game server).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "game/GameManager.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"

// The start-up page in its first state, its fonts and pictures loaded as at
// start; the pictures stay held, so that a message that sends the client back
// to the start-up page (loading them again) finds them in the texture cache.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    (void)argc;
    (void)argv;
    versionupdate::CVersionUpdatePage::GetInstance()->SetState(0);
    fuzz::HoldPictures({"patcherresource"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameManager* s_pManager = GameManager::GetInstance();
    if (size < 2) {
        return 0;
    }
    std::vector<uint8_t> cmd(data + 1, data + size);
    cmd[0] = (data[0] & 1) ? 1 : 2;
    s_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    // No handler reads the start-up page's state, so a state a message set is
    // left as it is: putting it back would load the page's font again.
    vx::net::g_waitReconnectReponseState = false;
    return 0;
}
