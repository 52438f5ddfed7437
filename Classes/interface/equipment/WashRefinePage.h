#pragma once
// Page of page-table slot 57 (layout "washrefinepage.xml").

#include <string>

#include "vxUI/vxDialog.h"

class CWashRefinePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Shows the page for the main player's goods of that id.
    void Open(const char* pszUUID);
    using vx::ui::Dialog::Open;
    std::string m_strGoodsID;
    // The server refreshed the equipment: the page shows the wash result.
    void WashNewsDataReadR() { ++m_nWashResults; }
    int m_nWashResults = 0;
};
