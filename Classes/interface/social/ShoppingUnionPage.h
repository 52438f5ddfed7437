#pragma once
// Page of page-table slot 155 (layout "shoppingunionpage.xml").

#include "vxUI/vxDialog.h"

class CShoppingUnionPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void SetCurOpenPage(vx::ui::Dialog* pParent) { m_pCurOpenPage = pParent; }
    vx::ui::Dialog* m_pCurOpenPage = nullptr;
};
