#pragma once
// Page of page-table slot 197 (layout "shoppinglingpaipage.xml").

#include "vxUI/vxDialog.h"

class CShoppingLingPaiPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Set while the page's purchase dialog is up: goods drops wait for it.
    bool m_bDialogFlag = false;

    // ---- Script calls (openers, queries, setters, touches) ----
    void SetCurOpenPage(vx::ui::Dialog* pParent) { m_pCurOpenPage = pParent; }
    vx::ui::Dialog* m_pCurOpenPage = nullptr;
};
