#pragma once
// Page of page-table slot 108 (layout "shoppingscorepage.xml").

#include "interface/items/ScoreShopData.h"
#include "vxUI/vxDialog.h"

class CShoppingScorePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Buys the chosen number of the selected goods with scores.
    void BuyGoodsByScores(unsigned int nNum) { m_nBuyNum = nNum; }

    unsigned int m_nBuyNum = 0;

    // ---- Script calls (openers, queries, setters, touches) ----
    void SetCurOpenPage(vx::ui::Dialog* pParent) { m_pCurOpenPage = pParent; }
    vx::ui::Dialog* m_pCurOpenPage = nullptr;
    // The server's offers; 1 when accepted (the object is neither kept nor freed).
    int InitData(json_t* pRoot) { return m_data.Read(pRoot, false); }
    tagScoreShopData m_data;
};
