// The announcement strip's drawing of the server's texts, with the page table
// present (a main player in town 1000, every page created): byte 0 picks 1/99
// (announcement: a text id with up to five arguments, or a raw text of up to
// 4,095 bytes) or 1/221 (a rank rise: the role's name and its new rank's
// name); the rest follows the header. In the town state the strip then draws
// its queue as it crosses: at the right edge, twice on the way and past the
// left edge, where the announcements leave the queue.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTown.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/hud/PublicNotifyPage.h"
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
    CPublicNotifyPage* pStrip = pTable ? pTable->GetPublicNotifyPage() : nullptr;
    if (!pStrip) {
        return 0;
    }
    std::vector<uint8_t> cmd = fuzz::GameMsg(data, size, {99, 221}, {});
    if (cmd.empty() || !pManager->GetMainPlayer()) {
        return 0;
    }
    pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    const E_GAMESTATE eState = pManager->m_eGameState;
    pManager->m_eGameState = E_MAINLOOP;
    vx::ui::Window* pBand = pStrip->GetControl(1000);
    const float fWidth = pBand ? pBand->m_rect.right - pBand->m_rect.left : 0.0f;
    // The frame time is not running here: the crossing is stepped by hand.
    for (int step = 0; step < 4 && !pStrip->m_listNotify.empty(); ++step) {
        for (CPublicNotifyPage::PublicNotify& n : pStrip->m_listNotify) {
            n.x = fWidth - static_cast<float>(step) * (fWidth + n.fWidth) / 3.0f - (step == 3 ? 1.0f : 0.0f);
        }
        pStrip->RenderNotify();
    }
    pManager->m_eGameState = eState;
    pStrip->m_listNotify.clear();
    pTable->HideAll();
    vx::net::g_curSendSize = 0;
    fuzz::EndFrame();
    return 0;
}
