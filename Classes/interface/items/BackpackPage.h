#pragma once
// Page of page-table slot 26 (layout "backpackpage.xml"): the main player's
// bag. 96 cells on three pages of 32, turned by dragging sideways; units of
// 16 cells open by the role variable "BAG_COUNT" and are bought with gold.
// The currencies, the shared side function bar and the tidy button sit
// around the grid; a tapped item opens the goods popup. Drawing does not
// allocate.

#include <cstdint>
#include <string>
#include <vector>

#include "interface/FunctionBar.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CGoods;
namespace vx::ui {
class TypeFont;
}

class CBackpackPage : public vx::ui::Dialog {
public:
    static constexpr int kCellsPerPage = 32;
    static constexpr int kPages = 3;
    static constexpr int kUnitCells = 16;

    // One bag item as the page shows it.
    struct BACKPACKGOODS {
        std::string strUUID;
        int nAmount = 0;
        int nGoodsType = 0;
        unsigned nIconID = 0;
        unsigned nImageSetID = 0;
        int nQuality = 0;
    };

    ~CBackpackPage() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void HandleInput() override;
    void Render() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // 0 (the page stays closed) without a main player or the role function table.
    int Initialize();
    // n = 1 or 2 opens on page n - 1; other values are ignored.
    void SetWhenOpenNum(int n);
    int GetCurPageIndex() const { return m_nCurPageIndex; }
    // The cell rectangle of a shown item with that original name; all zero when none.
    RECTF GetGoodsByNameRect(const char* pszName);
    // The item of a shown item with that original name (scripts point guides at it).
    CGoods* GetGoodsByName(const char* pszName) const;
    // Refills the item list from the main player's bag.
    void RefreshItems();
    // Sends the tidy request (1/95 inside the role command).
    void SendTidy();
    // The unlock question of a locked cell.
    void AskUnlock(int nCell);
    // The unlock's yes with the cell read from the box's parameter block.
    void UnlockYes(int nCell);

    // Open unit count and whether a cell is open.
    int OpenUnits() const;
    bool IsCellOpen(int nCell) const { return nCell / kUnitCells < OpenUnits(); }
    float Step() const { return m_fPageWidth + 50.0f; }
    // The drawn rectangle of cell n of page p (shifted by the scroll).
    RECTF CellRect(int nPage, int nPos) const;

    std::vector<BACKPACKGOODS> m_vGoods;
    vx::ui::TypeFont* m_pFont = nullptr;
    // The side bar in controls 3000-3007.
    FunctionBar m_bar{3000, "GoToBackpackPage"};
    int m_nTouchID = -1;
    int m_nTidyPressed = -1;
    int m_nUnlockCost = 0;
    unsigned int m_hBack1 = 0;
    unsigned int m_hBack2 = 0;
    int m_nSlideState = 0;
    int m_nCurPageIndex = 0;
    float m_fPageWidth = 0.0f;
    float m_fOffset = 0.0f;
    float m_fSpeed = 0.0f;
    bool m_bDrag = false;
    float m_last[2] = {0.0f, 0.0f};
    float m_down[2] = {0.0f, 0.0f};
    uint16_t m_wStatic1[9] = {};
    // Cell rectangles of the layout (controls 5000-5031).
    RECTF m_cells[kCellsPerPage] = {};

private:
    void RenderCurrencies();
    void RenderSideBar();
    void RenderGrid();
    void SlideStep();
    void TapCells(float x, float y);
};

// Answers of the unlock and buy-gold questions.
void BackPackUnlockBagYes(void* pParam);
void BackPackUnlockBagNo(void* pParam);
void BackPackUnLockCancelBuyGold(void* pParam);
void BackPackUnLockBuyGold(void* pParam);
