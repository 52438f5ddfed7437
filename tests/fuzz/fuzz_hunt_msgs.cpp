// The game manager's handlers of the treasure hunt's messages, with the page
// table present (a main player in town 1000, every page created). Byte 0
// picks the extended sub-id: 27 (cell outcome), 32 (run result), 33 (end of
// the run), 52 (cool-down ended), 53 (question), 35 (hunt-scene entry); the
// rest follows the sub-id. The board is open and it and its dialog are drawn
// after each message.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTown.h"
#include "game/GameManager.h"
#include "interface/activities/XunBaoMainPage.h"
#include "interface/activities/XunbaoDialogPage.h"
#include "interface/framework/Interface.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"
#include "scene/Scene.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::OpenTown();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameManager* pManager = GameManager::GetInstance();
    CInterface* pTable = fuzz::TownTable();
    if (!pTable) {
        return 0;
    }
    CXunBaoMainPage* pBoard = pTable->GetXunBaoMainPage();
    CXunbaoDialogPage* pDialog = pTable->GetXunbaoDialogPage();
    if (pBoard && !pBoard->IsVisible() && pManager->GetMainPlayer()) {
        pBoard->Open();
    }
    std::vector<uint8_t> cmd = fuzz::GameMsg(data, size, {}, {27, 32, 33, 52, 53, 35}, true);
    if (cmd.empty() || !pManager->GetMainPlayer()) {
        return 0;
    }
    pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    if (pBoard && pManager->GetMainPlayer()) {
        pBoard->Render();
    }
    if (pDialog && pDialog->IsVisible()) {
        pDialog->Render();
    }
    vx::net::g_curSendSize = 0;
    fuzz::EndFrame();
    return 0;
}
