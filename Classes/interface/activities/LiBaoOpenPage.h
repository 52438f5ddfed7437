#pragma once
// Page of page-table slot 140 (layout "libaoopenpage.xml").

#include <vector>

#include "game/GoodsDropOut.h"
#include "vxUI/vxDialog.h"

class CLiBaoOpenPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    // The goods the opened gift bag shows.
    void ClearGoodsData() { m_vGoods.clear(); }
    std::vector<goodsDropOut> m_vGoods;
};
