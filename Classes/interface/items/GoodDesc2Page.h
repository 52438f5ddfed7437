#pragma once
// Page of page-table slot 37 (layout "gooddesc2page.xml").

#include <map>
#include <string>

#include "interface/items/GoodDescFunctionButtons.h"
#include "vxUI/vxDialog.h"

class CGoods;

class CGoodDesc2Page : public vx::ui::Dialog, public CGoodDescFunctionButtons {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Uses (or composes) the chosen number of the shown goods.
    void UseMyNumGoods(unsigned int nNum) { m_nUseNum = nNum; }
    void UseMyNumSpecialPLHeChengGoods(unsigned int nNum) { m_nComposeNum = nNum; }

    unsigned int m_nUseNum = 0;
    unsigned int m_nComposeNum = 0;

    // Role data: the two items the page shows (the bag's toast leaves them out)
    // and the rich-text colour code of an item's quality ("#rrggbb").
    std::string GetCurSeeGoodsUUID() const { return m_strSeeUUID; }
    std::string GetCurSeeGoodsUUID2() const { return m_strSeeUUID2; }
    std::string GetGoodsPinZhiColorString(const CGoods* pGoods) const;
    std::string m_strSeeUUID;
    std::string m_strSeeUUID2;

    // ---- Script calls (openers, queries, setters, touches) ----
};
