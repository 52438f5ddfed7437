#pragma once
// Page of page-table slot 206 (layout "goldsupplementarymaterialshpage.xml"):
// lists up to five materials an upgrade lacks, prices all of them in gold and
// buys them in one request; below the feature's buying VIP level it only says
// which level unlocks it and offers the VIP page and the mall.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

class CGoldSupplementaryMaterialshPage : public vx::ui::Dialog {
public:
    static constexpr int kCellsShown = 5;
    static constexpr float kCellGap = 15.0f;

    // Feature prompts: one row of the material-fee table, keyed by function name.
    struct MATERIALFEEFUNCTION {
        int canviplevel = 0;
        int showviplevel = 0;
        int functionnameid = 0;
    };
    // One missing material: goods original name, amount held, amount needed.
    struct MATERIALRELATED {
        std::string strOrigName;
        int nHave = 0;
        int nNeed = 0;
    };
    // One row of the simple-buy table: pieces in a batch and its gold price.
    struct GOODSBATCH {
        int num = 0;
        int price = 0;
    };
    // One listed material; count is what is bought (pieces, or batches when a batch holds more than one).
    struct GOODSINFORMATION {
        std::string name;
        int goodstype = 0;
        int pinzhi = 0;
        int frameicon = 0;
        int imagesetid = 0;
        int iconid = 0;
        int have = 0;
        int need = 0;
        int count = 0;
    };

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    void Close() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Opens for the feature's function key; nothing happens when the page is
    // shown, the key or list is empty, there is no player, or the list cannot
    // be built (no goods table, no fee row, VIP level below "showviplevel").
    void Open(std::string strKey, std::vector<MATERIALRELATED>& materials, vx::ui::Dialog* pParent);
    using vx::ui::Dialog::Open;

    // Reads the simple-buy and material-fee tables into the maps (a missing table leaves its map as it was).
    void ReadTables();
    // The purchase text: "name:count" of every listed material joined by "@".
    std::string PurchaseText() const;
    // Rectangle of material cell i (0-based).
    RECTF CellRect(int i) const;
    int CellsShown() const;
    vx::ui::Dialog* Parent() const { return m_pParent; }
    void ForgetParent() { m_pParent = nullptr; }

    std::map<std::string, MATERIALFEEFUNCTION> m_mapFeeFunction;
    std::map<std::string, GOODSBATCH> m_mapGoodsBatch;
    std::vector<GOODSINFORMATION> m_vecGoods;
    MATERIALFEEFUNCTION m_fee;
    bool m_bBuyMode = false;
    int m_nTotalGold = 0;
    int m_nTouchID = -1;
    int m_nPressedCell = -1;

private:
    bool BuildList(const std::string& strKey, const std::vector<MATERIALRELATED>& materials,
                   vx::ui::Dialog* pParent);
    void ShowModeControls();
    void RenderCells();
    void RenderTexts();

    vx::ui::Dialog* m_pParent = nullptr;
    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wStatic8[9] = {};
};

// The not-enough-gold box's answers (one untyped pointer each, ignored).
void GuideBuyGold(void* pParam);
void CancelGuideBuyGold(void* pParam);
