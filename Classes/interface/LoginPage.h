#pragma once
// The account-and-password login page (page-table slot 9). Only what the
// login flow uses is here: the saved account, showing the login controls
// again and the login notice sent by the login server.

#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CLoginPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Shows the login controls again (after a refusal or a failed connect).
    void ReShow();
    // The notice under its heading, split into lines at "\r\n".
    void SetLoginNotice(const std::string& strHeading, const std::string& strText);

    // The account and password the page holds, and its remember-password flag.
    void SetName(const char* pszName) { m_strName = pszName ? pszName : ""; }
    const std::string& GetName() const { return m_strName; }
    void SetPWD(const char* pszPassword) { m_strPassword = pszPassword ? pszPassword : ""; }
    const std::string& GetPWD() const { return m_strPassword; }
    void SetRemember(bool bRemember) { m_bRemember = bRemember; }
    bool IsRemember() const { return m_bRemember; }

    bool m_bControlsShown = true;
    std::string m_strName;
    std::string m_strPassword;
    bool m_bRemember = false;
    std::string m_strNoticeHeading;
    std::vector<std::string> m_vNoticeLines;
};
