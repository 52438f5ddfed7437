#pragma once
// Page of page-table slot 197 (layout "shoppinglingpaipage.xml").

#include "interface/items/ScoreShopData.h"
#include "vxUI/vxDialog.h"

class CShoppingLingPaiPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Set while the page's purchase dialog is up: goods drops wait for it.
    bool m_bDialogFlag = false;

    // ---- Script calls (openers, queries, setters, touches) ----
    void SetCurOpenPage(vx::ui::Dialog* pParent) { m_pCurOpenPage = pParent; }
    vx::ui::Dialog* m_pCurOpenPage = nullptr;
    // The server's offers; 1 when accepted (the object is neither kept nor freed).
    int InitData(json_t* pRoot) { return m_data.Read(pRoot, true); }
    tagScoreShopData m_data;
};
