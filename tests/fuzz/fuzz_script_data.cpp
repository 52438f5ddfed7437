// The JSON texts scripts hand to the shops, the mall, the lucky draw, the
// boss pages and the five-against-one tally (drawn when it read lines). Byte 0
// picks the function, the rest is the text. The page table exists, so every
// page reader runs; a main player stands in town. The reward pop-up lays out
// and draws what the lucky draw's goods gave it. The trial land opens with the
// text as its stage list; the arena rules read it as their list of text ids.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzTown.h"
#include "game/GameServices.h"
#include "game/ScriptResults.h"
#include "interface/activities/RewardPage.h"
#include "interface/arena/BaWangCaculatePage.h"
#include "interface/arena/TheArenaHelpPage.h"
#include "interface/dungeons/TestPlacePage.h"
#include "interface/framework/Interface.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::OpenTown();
    return 0;
}

namespace {

// The trial land's stage list as the role's variable, opened and drawn.
void FuzzTrialLand(const char* pszText)
{
    CPlayer* pMain = gm::GetMainPlayer();
    CTestPlacePage* pPage = gm::GetInterface()->GetTestPlacePage();
    if (!pMain) {
        return;
    }
    pMain->SetRoleLevel(60);
    pMain->SaveVarString("DW_SHILIANZHIDI_DATA", pszText);
    pPage->m_bOpenFlag = false;
    pPage->Open();
    for (int i = 0; pPage->IsVisible() && i < 3; ++i) {
        pPage->Render();
    }
    pPage->Close();
}

// The arena rules' list of text ids (text 14200), opened and drawn.
void FuzzArenaHelp(const char* pszText)
{
    const std::string strLine = std::string("14200,") + pszText;
    if (!vx::language::ParseLineString(strLine.c_str())) {
        return;
    }
    CTheArenaHelpPage* pHelp = gm::GetInterface()->GetTheArenaHelpPage();
    pHelp->Open();
    pHelp->m_fOffset = pHelp->MaxOffset();
    pHelp->Render();
    pHelp->ShowWindow(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Reader = void (*)(const char*);
    static const Reader kReaders[] = {InitConverShopData,   InitShoppingBlackData, InitShoppingUnionData,
                                      InitShoppingScoreData, InitItemTowerData,     GetLuckDrawGoods,
                                      OpenSummonBossPage,    OpenEliteBossPage,     OpenBawangCaculatePage,
                                      FuzzTrialLand,         FuzzArenaHelp};
    if (size < 1 || !gm::GetInterface()) {
        return 0;
    }
    const std::string text = fuzz::Text(data + 1, size - 1);
    kReaders[data[0] % (sizeof(kReaders) / sizeof(kReaders[0]))](text.c_str());
    CInterface* pInterface = gm::GetInterface();
    CBaWangCaculatePage* pTally = pInterface->GetBaWangCaculatePage();
    if (!pTally->m_vecInfo.empty()) {
        pTally->Open();
        pTally->Render();
        pTally->m_vecInfo.clear();
    }
    CRewardPage* pReward = pInterface->GetRewardPage();
    if (pReward->IsVisible()) {
        pReward->ShowReward(true);
        pReward->m_fOpenTime = -1000.0f;
        for (int i = 0; i < 12; ++i) {
            pReward->Render();
        }
    }
    pReward->Close();
    pInterface->HideAll();
    vx::net::g_curSendSize = 0;
    fuzz::EndFrame();
    return 0;
}
