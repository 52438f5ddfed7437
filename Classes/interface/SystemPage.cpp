/*
 * Asks before ending the game, with the ending left to the box's yes function, and reads how many
 * other players to show.
 */
#include "interface/SystemPage.h"

#include "CCDirector.h"
#include "GameManager.h"
#include "interface/Interface.h"
#include "vxLanguage/vxLanguage.h"

namespace {

void ConfirmExit(void* pParam)
{
    (void)pParam;
    cc::CCDirector::sharedDirector()->end();
}

}  // namespace

void CSystemPage::MyExit()
{
    CInterface* pInterface = GameManager::GetInstance()->GetInterface();
    CMsgBoxPage* pBox = pInterface ? pInterface->GetMsgBoxPage() : nullptr;
    if (pBox) {
        pBox->Open(vx::language::GetStringByID(180107), EMSG_YESNO, &ConfirmExit, nullptr, 30136, 30137, 0, false,
                   false);
    }
}

int CSystemPage::GetShowPlayerNum() const
{
    const int n = getIntegerForKey("showplayernum");
    // A stored 0 cannot mean "show nobody": it comes back as 15.
    return n == 0 ? 15 : n;
}
