#pragma once
// The landing page (page-table slot 129): where the external-account logins
// reported by the platform arrive. Only the three arrival points are here so
// far; each keeps what it was given for the login request.

#include <string>

#include "vxUI/vxDialog.h"

class CMoorLandPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Store-channel token login; any of the last three texts may be null.
    void OnThreePartyReturnToken(const char* pszPlatform, const char* pszToken, const char* pszUserID,
                                 const char* pszProductCode);
    void OnFaceBookLoginReturn(const char* pszToken);
    void OnGoogleLoginReturn(const char* pszToken);
    // The zone chosen on the zone list.
    void SetCurInfo(int nZoneID, const char* pszName);
    // Shows the login controls again.
    void ControlsShow();
    bool m_bControlsShown = true;
    int m_nZoneID = 0;
    std::string m_strZoneName;

    // The last login handed over: account type (1 channel, 2 Facebook, 3 Google) and its texts.
    int m_nLoginType = 0;
    std::string m_strPlatform;
    std::string m_strToken;
    std::string m_strUserID;
    std::string m_strProductCode;
    // The zone the player logged into.
    int GetCurZoneID() const { return m_nCurZoneID; }
    const char* GetCurZoneName() const { return m_strCurZoneName.c_str(); }
    int m_nCurZoneID = 0;
    std::string m_strCurZoneName;
};
