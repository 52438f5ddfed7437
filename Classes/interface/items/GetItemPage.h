#pragma once
// Page of page-table slot 42 (layout "getitempage.xml").

#include "vxUI/vxDialog.h"

class CGetItemPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Role data: the pick-up list changed at the index (a new entry, or a raised amount).
    void OnAddGoods(int nIndex, bool bNew)
    {
        m_nLastAdded = nIndex;
        m_bLastNew = bNew;
    }
    int m_nLastAdded = -1;
    bool m_bLastNew = false;
};
