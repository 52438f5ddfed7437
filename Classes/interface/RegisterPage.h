#pragma once
// The register page (page-table slot 11). Only the result of a registration
// sent by the login server is handled here.

#include "vxUI/vxDialog.h"

class CRegisterPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Result 1 keeps and saves the account, returns the start-up page to its
    // login state and shows notice 180023; any other result shows 180045.
    static void OnRegAccountResult(int nResult, const char* pszAccount, const char* pszPassword);
};
