#pragma once
// Page of page-table slot 26 (layout "backpackpage.xml").

#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CGoods;

class CBackpackPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // The bag page shown (32 slots each).
    int GetCurPageIndex() const { return m_nCurPageIndex; }
    int m_nCurPageIndex = 0;

    // Role data: one bag row as the role's bag slots give it.
    struct BACKPACKGOODS {
        std::string strUUID;
        int nAmount = 0;
        int nGoodsType = 0;
        unsigned nIconID = 0;
        unsigned nImageSetID = 0;
        int nQuality = 0;
    };

    // ---- Script calls (openers, queries, setters, touches) ----
    // The leaf (from 1) the page opens at.
    void SetWhenOpenNum(int nLeaf) { m_nWhenOpenNum = nLeaf; }
    int m_nWhenOpenNum = 1;
    CGoods* GetGoodsByName(const char* pszName) const;
    // The rows the bag shows, rebuilt from the role's bag (CPlayer::GetBackPackData).
    std::vector<BACKPACKGOODS> m_vGoods;
};
