#pragma once
// The account-and-password login page (page-table slot 9). Only what the
// login-server protocol uses is here: showing the login controls again and
// the login notice sent by the login server.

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

    bool m_bControlsShown = true;
    std::string m_strNoticeHeading;
    std::vector<std::string> m_vNoticeLines;
};
