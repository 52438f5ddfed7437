// The arena reward page's closing.

#include "interface/arena/TheArenaRewardPage.h"

#include "game/GameServices.h"
#include "interface/arena/HighLadderChallengePage.h"
#include "interface/framework/Interface.h"

void CTheArenaRewardPage::Close(int nReason)
{
    m_nCloseReason = nReason;
    vx::ui::Dialog::Close();
    if (nReason >= 4 && nReason <= 6) {
        CInterface* t = gm::GetInterface();
        if (CHighLadderChallengePage* pLadder = t ? t->GetHighLadderChallengePage() : nullptr) {
            pLadder->Open();
        }
    }
}
