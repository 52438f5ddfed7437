#include "interface/MoorLandPage.h"

namespace {
std::string TextOrEmpty(const char* psz)
{
    return psz ? psz : "";
}
}  // namespace

void CMoorLandPage::OnThreePartyReturnToken(const char* pszPlatform, const char* pszToken, const char* pszUserID,
                                            const char* pszProductCode)
{
    m_nLoginType = 1;
    m_strPlatform = TextOrEmpty(pszPlatform);
    m_strToken = TextOrEmpty(pszToken);
    m_strUserID = TextOrEmpty(pszUserID);
    m_strProductCode = TextOrEmpty(pszProductCode);
}

void CMoorLandPage::OnFaceBookLoginReturn(const char* pszToken)
{
    m_nLoginType = 2;
    m_strToken = TextOrEmpty(pszToken);
}

void CMoorLandPage::OnGoogleLoginReturn(const char* pszToken)
{
    m_nLoginType = 3;
    m_strToken = TextOrEmpty(pszToken);
}

void CMoorLandPage::ControlsShow()
{
    m_bControlsShown = true;
}

void CMoorLandPage::SetCurInfo(int nZoneID, const char* pszName)
{
    m_nZoneID = nZoneID;
    m_strZoneName = pszName ? pszName : "";
}
