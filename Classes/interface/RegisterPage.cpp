/*
 * Turns a registration result into a notice and, on success, into a saved account and a return to
 * the login state.
 */
#include "interface/RegisterPage.h"

#include "GameManager.h"
#include "interface/VersionUpdatePage.h"

void CRegisterPage::OnRegAccountResult(int nResult, const char* pszAccount, const char* pszPassword)
{
    GameManager* pManager = GameManager::GetInstance();
    if (nResult == 1) {
        // Set first, since the save takes no arguments and works from the manager's own data.
        pManager->SetAccAndPassward(pszAccount, pszPassword);
        pManager->SaveLocalInfo();
        versionupdate::CVersionUpdatePage::GetInstance()->SetState(7);
        pManager->TNotify(180023, "#00ccff", nullptr, nullptr);
    } else {
        pManager->TNotify(180045, "#00ccff", nullptr, nullptr);
    }
}
