/*
 * Restores the login controls and stores the login notice as separate lines.
 */
#include "interface/LoginPage.h"

void CLoginPage::ReShow()
{
    m_bControlsShown = true;
}

void CLoginPage::SetLoginNotice(const std::string& strHeading, const std::string& strText)
{
    m_strNoticeHeading = strHeading;
    m_vNoticeLines.clear();
    size_t start = 0;
    // An empty text gives one empty line; "a\r\nb" gives "a" and "b", and a trailing break adds an
    // empty line.
    for (;;) {
        const size_t end = strText.find("\r\n", start);
        m_vNoticeLines.push_back(strText.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 2;
    }
}
