/*
 * Draws the time left until a game-clock end: each visible frame takes the end minus now, turns it
 * into text, writes it into one control and lets the base dialog draw. A passed end is held at
 * zero, and closing also clears the end.
 */
#include "interface/framework/TimeCountDownPage.h"

#include "game/GameServices.h"
#include "vxFormat/vxFormat.h"
#include "vxTime.h"

bool CTimeCountDownPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_pTime = GetControl(5000);
    if (m_pTime) {
        m_pTime->SetTextAlign(vx::ui::ALIGN_HOR_CENTER, vx::ui::ALIGN_VER_CENTER);
    }
    return bLoaded;
}

void CTimeCountDownPage::Close()
{
    m_nEndTime = 0;
    ShowWindow(false);
}

void CTimeCountDownPage::ChangeUint2TimeStr(unsigned int nMillis, std::string& strOut)
{
    if (nMillis == 0) {
        strOut += "00:00:00:00";
        return;
    }
    const unsigned int nHours = nMillis / 3600000u;
    const unsigned int nMinutes = nMillis % 3600000u / 60000u;
    const unsigned int nSeconds = nMillis % 60000u / 1000u;
    const unsigned int nTenths = nMillis % 1000u / 100u;
    char szText[48];
    // 3723456 ms gives 01:02:03:04: the last 456 ms are cut, not rounded, to 4 tenths, and the 0
    // before them is literal.
    vx::format::Format(szText, sizeof(szText), "%02u:%02u:%02u:0%u", nHours, nMinutes, nSeconds, nTenths);
    strOut += szText;
}

void CTimeCountDownPage::Render()
{
    if (!IsVisible() || !gm::GetMainPlayer()) {
        return;
    }
    // Signed, so a passed end goes negative and fails the test below.
    const int64_t nRemaining = m_nEndTime - static_cast<int64_t>(vx::time::GetCurTime());
    std::string strText;
    ChangeUint2TimeStr(nRemaining > 0 ? static_cast<unsigned int>(nRemaining) : 0u, strText);
    if (m_pTime && !strText.empty()) {
        m_pTime->SetWindowText(strText.c_str());
    }
    vx::ui::Dialog::Render();
}
