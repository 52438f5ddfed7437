#pragma once
// Page of page-table slot 47 (layout "seekgoodslockpage.xml").

#include "interface/items/SeekGoodsLookup.h"
#include "vxUI/vxDialog.h"

class CSeekGoodsLockPage : public vx::ui::Dialog, public CSeekGoodsLookup {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(vx::ui::Dialog* pParent)
    {
        m_pParent = pParent;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    vx::ui::Dialog* m_pParent = nullptr;
};
