// The game manager's handlers of the stay's feature messages, with the page
// table present (a main player in town 1000, every page created). Byte 0
// picks the message, the rest follows its header: extended sub-ids 90 (prayer
// reward), 97 (purchase), 117 (gift code), 270 (daily tasks), 274 (activity
// record), 283 (open activities), 286 (point gift) after the sub-id; plain
// 1/58 (arena reward) and 1/252 (login lock) after the sequence number. The
// daily activity page, with its gift boxes loaded, and the prayer page are
// open and drawn after each message; the activity notice board reads the
// kept records (their XML), is shown as the server's notice would and drawn.
// The gift-code page is open with a code typed before each message (a gift
// code result closes it or empties its box) and drawn after it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTown.h"
#include "game/GameManager.h"
#include "interface/activities/ConversionCodePage.h"
#include "interface/activities/DailyActivityPointPage.h"
#include "interface/activities/GameActivityNotice.h"
#include "interface/activities/PrayPage.h"
#include "interface/framework/Interface.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxUI/vxEditBox.h"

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
    CDailyActivityPointPage* pDaily = pTable->GetDailyActivityPointPage();
    if (pDaily && !pDaily->IsVisible() && pManager->GetMainPlayer()) {
        pDaily->Open(false);
    }
    CPrayPage* pPray = pTable->GetPrayPage();
    if (pPray && !pPray->IsVisible() && pManager->GetMainPlayer()) {
        pPray->Open(nullptr);
    }
    CConversionCodePage* pCode = pTable->GetConversionCodePage();
    if (pCode && !pCode->IsVisible()) {
        pCode->Open();
    }
    if (auto* pBox = pCode ? dynamic_cast<vx::ui::EditBox*>(pCode->GetControl(1003)) : nullptr) {
        pBox->Clear();
        pBox->InsertText("VEIL2026");
    }
    std::vector<uint8_t> cmd = fuzz::GameMsg(data, size, {58, 252},
                                             {90, 97, 117, 270, 274, 283, 286}, true);
    if (cmd.empty() || !pManager->GetMainPlayer()) {
        return 0;
    }
    pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    if (pDaily && pManager->GetMainPlayer()) {
        pDaily->Render();
    }
    if (pPray && pManager->GetMainPlayer()) {
        // Results are shown at once, as after the spin.
        pPray->m_nState = 2;
        pPray->Render();
        pPray->Render();
        pPray->ClearShowData();
    }
    if (pCode && pCode->IsVisible()) {
        pCode->Render();
    }
    CGameActivityNotice* pBoard = pTable->GetGameActivityNoticePage();
    if (pBoard && pManager->GetMainPlayer()) {
        pBoard->Open();
        pBoard->RealOpen();
        pBoard->Render();
        pBoard->Close();
    }
    // Keep what grows bounded across runs.
    pManager->m_mapActivity.clear();
    pManager->m_listPopDialog.clear();
    pManager->m_vGoodsDropOut.clear();
    vx::net::g_curSendSize = 0;
    fuzz::EndFrame();
    return 0;
}
