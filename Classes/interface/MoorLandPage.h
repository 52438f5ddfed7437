#pragma once
// The landing page (page-table slot 129): shown by the start-up login state
// with the current zone, the version text, a login button that opens the
// store channel's login window, a channel log-out button and a zone button.
// After the login button it shows a waiting view until the login goes on or
// fails (30 s at most). Channel logins reported by the platform arrive here
// and become token logins with the current zone.

#include <string>

#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class Control;
}
}  // namespace vx

class CMoorLandPage : public vx::ui::Dialog {
public:
    static constexpr unsigned int kWaitLimitMs = 29999;

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;

    // Store-channel token login; any of the last three texts may be null.
    void OnThreePartyReturnToken(const char* pszPlatform, const char* pszToken, const char* pszUserID,
                                 const char* pszProductCode);
    void OnFaceBookLoginReturn(const char* pszToken);
    void OnGoogleLoginReturn(const char* pszToken);
    // Queue position unknown and the main view again.
    void ControlsShow();
    // true: main view; false: waiting view.
    void ShowHGGY(bool bMain);
    // Chooses the current zone: the saved last zone when listed, else a random
    // zone of status 1, else the last listed zone, else none.
    void ServerDetected();
    // The zone chosen on the zone list; remembered as last and recent zone.
    void SetCurInfo(int nZoneID, const std::string& strName);
    std::string GetCurZoneName() const;
    int GetCurZoneID() const { return m_nCurZoneID; }
    void SetCurZoneID(int nZoneID) { m_nCurZoneID = nZoneID; }
    bool IsWaiting() const { return m_bWaiting; }
    void SetQueuePos(int nPos) { m_nQueuePos = nPos; }

    bool m_bControlsShown = true;
    int m_nCurZoneID = 0;
    int m_nLastZoneID = 0;
    bool m_bWaiting = false;
    unsigned int m_dwWaitTime = 0;
    int m_nQueuePos = -1;
    // The last login handed over: account type (1 channel, 2 Facebook, 3 Google) and its texts.
    int m_nLoginType = 0;
    std::string m_strPlatform;
    std::string m_strToken;
    std::string m_strUserID;
    std::string m_strProductCode;

private:
    void ShowControl(unsigned int nID, bool bShow);
};
