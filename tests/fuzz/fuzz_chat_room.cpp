// The chat room's messages as the server sends them, with the page table
// present (a main player in town 1000, every page created, the room open and
// drawn after each message): byte 0 picks 1/30 (chat line), 1/137 (team
// line), 1/123 (voice message), 1/124 (voice record) or the extended sub-id
// 281 (overlord invitation); the rest follows the header. The lists stay
// capped across runs; the room lays out and draws what it kept.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTown.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/social/ChatRoomPage.h"
#include "net/ClientConnect.h"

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
    std::vector<uint8_t> cmd = fuzz::GameMsg(data, size, {30, 137, 123, 124}, {281});
    if (cmd.empty() || !pManager->GetMainPlayer()) {
        return 0;
    }
    pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    CChatRoomPage* pRoom = pTable->GetChatRoomPage();
    if (pRoom && pManager->GetMainPlayer()) {
        if (!pRoom->IsVisible()) {
            pRoom->Open();
        }
        pRoom->TurnToALLChatPage();
        pRoom->Render();
    }
    vx::net::g_curSendSize = 0;
    fuzz::EndFrame();
    return 0;
}
