#pragma once
// Page of page-table slot 5 (layout "quickchangeequip.xml"): offers a newly
// gained item to be worn. It shows itself only while such an item waits.

#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CQuickChangeEquip : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // When hidden: the first queued item still in the bag becomes the current
    // one and the page shows itself; items no longer in the bag are dropped.
    void Open() override;

    // Offers the item for a quick change.
    void AddGoods(const char* pszUUID, bool bFlag)
    {
        (void)bFlag;
        m_listUUID.emplace_back(pszUUID ? pszUUID : "");
    }

    std::vector<std::string> m_listUUID;
    std::string m_strCurUUID;

    // ---- Script calls (openers, queries, setters, touches) ----
    void TouchOkBt() { ++m_nOkTouches; }
    int m_nOkTouches = 0;
};
