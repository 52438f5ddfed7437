// The spirit, elf, ladder, duel and plunder messages as the server sends
// them. Byte 0 picks the sub-id, the rest follows the extended command's
// 10-byte header. With the page table: the plunder page the cart list (sub-id
// 105) shows is drawn and closed again after each message; the ladder page is
// open for the opponents and records (290-297) and drawn after each message,
// as is the ladder result page a result opens, which is then hidden again.
// The spirit page, set up as its opening does, is drawn after each message
// with the left panel the last byte picks: the spirit card or the details.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzTown.h"
#include "game/GameManager.h"
#include "interface/arena/HighLadderChallengePage.h"
#include "interface/arena/HighLadderChallengeRewardPage.h"
#include "interface/dungeons/SuppliesPlunderedPage.h"
#include "interface/growth/ElfLineageMainPage.h"
#include "net/ClientConnect.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::OpenTown();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const uint32_t kSubIDs[] = {1,   2,   3,   4,   5,   6,   7,   11,  12, 43, 259, 260, 261, 262, 263,
                                       264, 292, 293, 294, 295, 296, 297, 50,  51, 80, 255, 105, 109};
    if (size < 1) {
        return 0;
    }
    static GameManager* s_pManager = GameManager::GetInstance();
    const uint32_t sub = kSubIDs[data[0] % (sizeof(kSubIDs) / sizeof(kSubIDs[0]))];
    std::vector<uint8_t> cmd(10, 0);
    cmd[0] = 1;
    cmd[1] = 247;
    for (int i = 0; i < 4; ++i) cmd[6 + i] = static_cast<uint8_t>(sub >> (8 * i));
    cmd.insert(cmd.end(), data + 1, data + size);
    CInterface* pTable = s_pManager->GetInterface();
    CHighLadderChallengePage* pLadder = pTable ? pTable->GetHighLadderChallengePage() : nullptr;
    // Opened once (its requests and textures), shown again after a message hid it.
    static bool s_bOpened = false;
    if (pLadder && !s_bOpened) {
        pLadder->Open();
        s_bOpened = true;
    } else if (pLadder && !pLadder->IsVisible()) {
        pLadder->ShowWindow(true);
    }
    s_pManager->HandleMessageExt(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    if (pLadder && pLadder->IsVisible()) {
        pLadder->Render();
        fuzz::EndFrame();
    }
    if (CHighLadderChallengeRewardPage* pResult = pTable ? pTable->GetHighLadderChallengeRewardPage() : nullptr) {
        if (pResult->IsVisible()) {
            pResult->Render();
            fuzz::EndFrame();
            pResult->ShowWindow(false);
        }
    }
    if (CElfLineageMainPage* pSpirit = pTable ? pTable->GetElfLineageMainPage() : nullptr) {
        if (!pSpirit->IsVisible() && pSpirit->Init() != 1) {
            pSpirit = nullptr;
        }
        if (pSpirit) {
            pSpirit->TouchFeedPageBt(data[size - 1] % 2 == 0 ? 1 : 2);
            pSpirit->Render();
            fuzz::EndFrame();
        }
    }
    if (CSuppliesPlunderedPage* pPlunder = pTable ? pTable->GetSuppliesPlunderedPage() : nullptr) {
        if (pPlunder->IsVisible()) {
            pPlunder->Render();
            fuzz::EndFrame();
        }
        pPlunder->Close();
    }
    vx::net::g_curSendSize = 0;
    return 0;
}
