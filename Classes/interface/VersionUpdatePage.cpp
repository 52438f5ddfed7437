/*
 * Holds the start-up page's single instance and the connection data shared around it: the update
 * address, the server lists and the login server choice. The data lives in file-level variables
 * apart from the page object, so destroying the page does not lose it.
 */
#include "interface/VersionUpdatePage.h"

#include <cstring>

#include "GameManager.h"
#include "data/PublicDefineConfig.h"
#include "interface/Interface.h"
#include "net/ClientConnect.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxUIManager.h"

namespace versionupdate {

std::vector<tagDownLoginServerInfo> g_vLoginServerList;
// -1 means no entry chosen yet.
int g_lastRequestLoginServerIndex = -1;

namespace {
CVersionUpdatePage* s_pInstance = nullptr;
std::string s_strUpdateUrl;
std::vector<tagGameServerInfo> s_listGameServer;
std::vector<tagGameServerInfo> s_listRecommentServer;
std::string s_strOverrideHost;
int s_nOverridePort = 0;
}  // namespace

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
    // Nulled so that the next GetInstance builds a fresh page, with state 0 and no tips.
    s_pInstance = nullptr;
}

void CVersionUpdatePage::Render()
{
    vx::ui::Manager::GetInstance()->Render();
}

void GetRandLoginServerInfo(std::string& strHost, int& nPort, bool& bByName)
{
    const PublicDefine& define = PublicDefineConfig::getInstance()->m_define;
    vx::net::bIsEncypt = true;
    // Zeroed first, so that a login key shorter than the buffer leaves zeros behind it and not
    // bytes of an earlier key; a longer one is cut to the buffer's size.
    std::memset(vx::net::key, 0, sizeof(vx::net::key));
    std::memcpy(vx::net::key, define.LoginKey.data(),
                define.LoginKey.size() < sizeof(vx::net::key) ? define.LoginKey.size() : sizeof(vx::net::key));
    bByName = true;
    if (!s_strOverrideHost.empty()) {
        strHost = s_strOverrideHost;
        nPort = s_nOverridePort;
        return;
    }
    const int n = static_cast<int>(g_vLoginServerList.size());
    if (n > 0) {
        const int r = vx::math::MathRandNumber(0, n - 1);
        // The first choice sticks, so later calls return the same server. The random entry
        // replaces it when none is chosen or the list has shrunk: index 5 in a list of 3 is drawn
        // anew.
        if (g_lastRequestLoginServerIndex < 0 || g_lastRequestLoginServerIndex >= n) {
            g_lastRequestLoginServerIndex = r;
        }
        const tagDownLoginServerInfo& info = g_vLoginServerList[static_cast<size_t>(g_lastRequestLoginServerIndex)];
        strHost = info.strAddress;
        nPort = info.nPort;
        return;
    }
    strHost = define.DefineIP;
    nPort = define.LoginPort;
}

void SetLoginServerOverride(const std::string& strHost, int nPort)
{
    s_strOverrideHost = strHost;
    s_nOverridePort = nPort;
}

void SetUpdateURL(const char* pszURL)
{
    s_strUpdateUrl = pszURL ? pszURL : "";
}

std::string GetUpdateURL()
{
    return s_strUpdateUrl;
}

std::vector<tagGameServerInfo>& GetServerListInfo()
{
    // A reference to the shared list itself: what a caller changes here, later callers see.
    return s_listGameServer;
}

std::vector<tagGameServerInfo>& GetRecommendServerListInfo()
{
    return s_listRecommentServer;
}

tagLogicServerInfo& GetLogicServerInfo()
{
    static tagLogicServerInfo s_info;
    return s_info;
}

}  // namespace versionupdate
