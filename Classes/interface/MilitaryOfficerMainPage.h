#pragma once
// The generals page (page-table slot 191). Only dropping the shown general,
// which the return to the login page does, is here.

#include <vector>

#include "vxUI/vxDialog.h"

class CMilitaryOfficerMainPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    void DeletGeneral() { m_nShownGeneral = -1; }

    int m_nShownGeneral = -1;

    // Role data: rebuilds the roster (general indexes) from the main player's generals.
    void GetGeneralList();
    std::vector<int> m_vecGeneral;
};
