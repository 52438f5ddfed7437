/*
 * Switches the landing page between a main view and a waiting view, and turns a platform login
 * into a game login for the zone currently chosen. Create picks the first zone, SetCurInfo
 * replaces it later, and the three login callbacks pass m_nCurZoneID on. HandleInput starts a wait
 * through ShowHGGY(false), Render times it, and time-out or cancel comes back through
 * ShowHGGY(true). m_bWaiting decides which buttons are read, so it has to change together with the
 * visible controls.
 */
#include "interface/MoorLandPage.h"

#include <vector>

#include "GameManager.h"
#include "interface/Interface.h"
#include "interface/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "platform/linux/PlatformBridge.h"
#include "support/user_default/CCUserDefault.h"
#include "vxFormat/vxFormat.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxControl.h"

namespace {

// Ids shown in the main view and hidden while waiting. An id belongs in just one of the two lists,
// as ShowHGGY would let the second one win.
const unsigned int kMainControls[] = {1000, 1001, 1002, 1003, 1006, 2001, 2002};
const unsigned int kWaitControls[] = {2000, 6001, 8004};

std::string TextOrEmpty(const char* psz)
{
    return psz ? psz : "";
}

// The cast gives null for a missing control and for one that is not a button, so both count as not
// clicked.
bool Clicked(vx::ui::Control* pControl)
{
    vx::ui::Button* pButton = dynamic_cast<vx::ui::Button*>(pControl);
    return pButton && pButton->TestClick();
}

}  // namespace

bool CMoorLandPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    ShowControl(2000, false);
    // Must be read before ServerDetected, which looks for this zone in the server list.
    m_nLastZoneID = cc::CCUserDefault::sharedUserDefault()->getIntegerForKey("lastzoneid");
    ServerDetected();
    ShowHGGY(true);
    if (vx::ui::Control* pVersion = GetControl(2001)) {
        char szVersion[32];
        vx::format::Format(szVersion, sizeof(szVersion), "Ver:2.0.%d", 1);
        pVersion->SetWindowText(szVersion);
    }
    return true;
}

void CMoorLandPage::ShowControl(unsigned int nID, bool bShow)
{
    if (vx::ui::Control* pControl = GetControl(nID)) {
        pControl->ShowWindow(bShow);
    }
}

void CMoorLandPage::ShowHGGY(bool bMain)
{
    // Only entering the waiting view restarts the clock, so each wait gets the full limit. Going
    // back leaves the old total, which Render ignores while m_bWaiting is false.
    if (!bMain) {
        m_dwWaitTime = 0;
    }
    m_bWaiting = !bMain;
    for (unsigned int nID : kMainControls) {
        ShowControl(nID, bMain);
    }
    for (unsigned int nID : kWaitControls) {
        ShowControl(nID, !bMain);
    }
}

void CMoorLandPage::ControlsShow()
{
    m_bControlsShown = true;
    m_nQueuePos = -1;
    ShowHGGY(true);
}

void CMoorLandPage::ServerDetected()
{
    const std::vector<versionupdate::tagGameServerInfo>& zones = versionupdate::GetServerListInfo();
    const versionupdate::tagGameServerInfo* pChosen = nullptr;
    // Zone 0 stands for no saved zone, so it is not searched for.
    if (m_nLastZoneID != 0) {
        for (const versionupdate::tagGameServerInfo& zone : zones) {
            if (zone.dwZoneID == static_cast<uint32_t>(m_nLastZoneID)) {
                pChosen = &zone;
                break;
            }
        }
    }
    if (!pChosen) {
        std::vector<const versionupdate::tagGameServerInfo*> open;
        for (const versionupdate::tagGameServerInfo& zone : zones) {
            if (zone.dwStatus == 1) {
                open.push_back(&zone);
            }
        }
        // With three open zones the bounds passed are 0 and 2, the first and last valid index. The
        // empty check keeps the upper bound from becoming -1.
        if (!open.empty()) {
            pChosen = open[static_cast<size_t>(vx::math::MathRandNumber(0, static_cast<int>(open.size()) - 1))];
        } else if (!zones.empty()) {
            pChosen = &zones.back();
        }
    }
    m_nCurZoneID = pChosen ? static_cast<int>(pChosen->dwZoneID) : 0;
    if (vx::ui::Control* pName = GetControl(2002)) {
        pName->SetWindowText(pChosen ? pChosen->strName.c_str() : "");
    }
}

void CMoorLandPage::SetCurInfo(int nZoneID, const std::string& strName)
{
    m_nCurZoneID = nZoneID;
    if (vx::ui::Control* pName = GetControl(2002)) {
        pName->SetWindowText(strName.c_str());
    }
    cc::CCUserDefault* pDefaults = cc::CCUserDefault::sharedUserDefault();
    pDefaults->setIntegerForKey("lastzoneid", nZoneID);
    // Recent zones are stored as a count and keys numbered from 1. With a count of 2,
    // recentZoneID1 and recentZoneID2 are compared; a new zone then goes to recentZoneID3 and the
    // count becomes 3.
    const int n = pDefaults->getIntegerForKey("recentZoneNum");
    char szKey[32];
    for (int i = 1; i <= n; ++i) {
        vx::format::Format(szKey, sizeof(szKey), "recentZoneID%d", i);
        if (pDefaults->getIntegerForKey(szKey) == nZoneID) {
            // A zone already listed keeps its place, so the list has no duplicates and stays in
            // order of first choice.
            return;
        }
    }
    pDefaults->setIntegerForKey("recentZoneNum", n + 1);
    vx::format::Format(szKey, sizeof(szKey), "recentZoneID%d", n + 1);
    pDefaults->setIntegerForKey(szKey, nZoneID);
}

std::string CMoorLandPage::GetCurZoneName() const
{
    // The page stores only the zone's id, so the name is read back from its label.
    vx::ui::Control* pName = const_cast<CMoorLandPage*>(this)->GetControl(2002);
    return pName ? pName->GetWindowText() : std::string();
}

void CMoorLandPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    if (m_bWaiting) {
        const unsigned int dwElapse = vx::time::GetTimeElapse();
        // With 29980 ms counted, a 19 ms frame gives 29999 and the wait goes on; a 20 ms frame
        // gives 30000 and ends it with the notice.
        if (m_dwWaitTime + dwElapse > kWaitLimitMs) {
            GameManager::GetInstance()->TNotify(180071, "#00ccff", nullptr, nullptr);
            m_nQueuePos = -1;
            ShowHGGY(true);
        } else {
            m_dwWaitTime += dwElapse;
        }
    }
    vx::ui::Dialog::Render();
}

void CMoorLandPage::HandleInput()
{
    if (!m_bWaiting) {
        if (Clicked(GetControl(1000))) {
            PlayUiSoundEffect(10);
            // Waiting starts before the platform call, so the time limit also covers a login
            // window that gives no answer.
            ShowHGGY(false);
            cc::CallJavaFunction(4, "");
        } else if (Clicked(GetControl(1001))) {
            PlayUiSoundEffect(10);
            cc::CallJavaFunction(5, "");
        } else if (Clicked(GetControl(1002))) {
            PlayUiSoundEffect(13);
            if (CInterface* pInterface = GameManager::GetInstance()->GetInterface()) {
                if (vx::ui::Dialog* pZones = pInterface->GetPage(16)) {
                    pZones->Open();
                }
            }
            ShowWindow(false);
        }
        // ShowHGGY(false) above may just have set m_bWaiting; returning here keeps the cancel
        // button from being read in the same frame.
        return;
    }
    if (Clicked(GetControl(8004))) {
        PlayUiSoundEffect(3);
        if (vx::net::ClientConnect* pConnect = GameManager::GetInstance()->GetClientConnect()) {
            pConnect->Disconnect();
        }
        m_nQueuePos = -1;
        ShowHGGY(true);
        if (CInterface* pInterface = GameManager::GetInstance()->GetInterface()) {
            if (vx::ui::Dialog* pZones = pInterface->GetPage(16)) {
                pZones->Open();
            }
        }
        ShowWindow(false);
    }
}

void CMoorLandPage::OnThreePartyReturnToken(const char* pszPlatform, const char* pszToken, const char* pszUserID,
                                            const char* pszProductCode)
{
    m_nLoginType = 1;
    m_strPlatform = TextOrEmpty(pszPlatform);
    m_strToken = TextOrEmpty(pszToken);
    m_strUserID = TextOrEmpty(pszUserID);
    m_strProductCode = TextOrEmpty(pszProductCode);
    // The members hold copies, so no pointer passed here is null. The user id goes before the
    // token, the reverse of this function's own parameters.
    GameManager::GetInstance()->TokenLogin(m_strPlatform.c_str(), m_strUserID.c_str(), m_strToken.c_str(),
                                           m_strProductCode.c_str(), m_nCurZoneID);
}

void CMoorLandPage::OnFaceBookLoginReturn(const char* pszToken)
{
    m_nLoginType = 2;
    m_strToken = TextOrEmpty(pszToken);
    // The type sent must match the one stored in m_nLoginType: 2 here, 3 in the Google callback.
    GameManager::GetInstance()->LoginByTypeAndUUID(2, m_strToken.c_str(), m_nCurZoneID);
}

void CMoorLandPage::OnGoogleLoginReturn(const char* pszToken)
{
    m_nLoginType = 3;
    m_strToken = TextOrEmpty(pszToken);
    GameManager::GetInstance()->LoginByTypeAndUUID(3, m_strToken.c_str(), m_nCurZoneID);
}
