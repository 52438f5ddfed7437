#include "interface/VersionUpdatePage.h"

#include "GameManager.h"
#include "data/PublicDefineConfig.h"
#include "interface/Interface.h"
#include "net/ClientConnect.h"
#include "vxUI/vxUIManager.h"

namespace versionupdate {

namespace {
CVersionUpdatePage* s_pInstance = nullptr;
}

CVersionUpdatePage* CVersionUpdatePage::GetInstance()
{
    if (!s_pInstance) {
        s_pInstance = new CVersionUpdatePage();
    }
    return s_pInstance;
}

void CVersionUpdatePage::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

void CVersionUpdatePage::Render()
{
    vx::ui::Manager::GetInstance()->Render();
}

void GetRandLoginServerInfo(std::string& strHost, int& nPort, bool& bByName)
{
    vx::net::bIsEncypt = true;
    const PublicDefine& define = PublicDefineConfig::getInstance()->m_define;
    strHost = define.DefineIP;
    nPort = define.LoginPort;
    bByName = true;
}

}  // namespace versionupdate

void BackLogin(void* pParam)
{
    (void)pParam;
    GameManager* pManager = GameManager::GetInstance();
    if (pManager->GetInterface()) {
        pManager->GetInterface()->HideAll();
    }
    pManager->SetGameState(E_VERSIONUPDATE);
    if (pManager->GetClientConnect()) {
        pManager->GetClientConnect()->Disconnect();
    }
    pManager->DeleteMainPlayer();
    versionupdate::CVersionUpdatePage::GetInstance()->SetState(7);
}
