#pragma once
// Page of page-table slot 159 (layout "limitkillpage.xml"): the limit-kill
// caves as a scrolling row of cards, the selected cave's outputs as a second
// row, entries used against the VIP limit and the gold and energy costs.
// Entering runs "s_payhuntbeast" with the cave number.

#include <cstdint>
#include <string>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class TypeFont;
}  // namespace vx::ui

class CLimitKill : public vx::ui::Dialog {
public:
    // One output goods of a cave.
    struct OUTPUTGOODS {
        std::string strKey;
        int nameid = 0;
        uint32_t dwNameColor = 0xffd8cab4;
        int nQuality = 0;
        int iconid = 0;
        int imagesetid = 0;
        int nCount = 0;
        bool bFramed = false;
    };
    // One cave (a row of "LimitKillGold").
    struct DETAILSCABES {
        uint32_t killstar = 0;
        uint32_t sceneid = 0;
        uint32_t NameID = 0;
        uint32_t dwStarText = 0;
        uint32_t RecommendedForce = 0;
        uint32_t OpenLevel = 0;
        unsigned int hBackdrop = 0;
        uint32_t paygold = 0;
        uint32_t PayEnergy = 0;
        std::vector<OUTPUTGOODS> vOutput;
    };
    // A tap on a cave's output strip (cells of rcCell's size, fPitch apart,
    // scrolled by fOffset) opens the tapped goods' description over pPage;
    // true when a cell was hit.
    static bool TapOutput(vx::ui::Dialog* pPage, const std::vector<OUTPUTGOODS>& out, const RECTF& rcCell,
                          float fPitch, float fOffset, float x, float y);
    // A horizontal row's scrolling.
    struct tagRowScroll {
        float fOffset = 0.0f;
        bool bDrag = false;
        float fLastX = 0.0f;
        float fLastStep = 0.0f;
        int nInertia = 0;
        float fVelocity = 0.0f;
        void Reset() { *this = tagRowScroll(); }
    };

    ~CLimitKill() override;

    bool Create(const char* pszFile) override;
    // Rebuilds the list; pops the page up when it was filled.
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // 1 when filled from the tables, 0 when refused (no goods table, no
    // "LimitKillGold" or no font 0).
    int Init();
    // The daily entry limit of the VIP level; 1 without "viplist".
    int GetCrazyKillCount() const;
    // Releases the backdrops; with bAll also empties the list.
    void Eliminate(bool bAll);
    // The entries used today ("ENTER_HUNTBEAST", 0 when negative).
    int UsedCount() const;
    // The gold cost line of the selected cave: paygold × (used + 1) while
    // entries are left, else paygold; 0 without a selection.
    uint32_t ShownGoldCost() const;
    // Splits an "Output" cell into goods; items not of the form key#count are skipped.
    static std::vector<OUTPUTGOODS> ParseOutput(const char* pszOutput);

    std::vector<DETAILSCABES> m_vCaves;
    int m_nSelected = 0;
    uint32_t m_dwGold = 0;
    uint32_t m_dwEnergy = 0;
    float m_fCardPitch = 0.0f;
    float m_fOutputPitch = 0.0f;
    tagRowScroll m_caveScroll;
    tagRowScroll m_outputScroll;

private:
    void StepInertia(tagRowScroll& s, float fMax);
    void SpiderCavesDraw(int nFirst);
    void OutputItemsDraw(int nFirst);
    void RenderCostLine(unsigned int nControl, int nLabel, unsigned int nIcon, uint32_t dwValue);
    bool Valid(int nIndex) const { return nIndex >= 0 && nIndex < static_cast<int>(m_vCaves.size()); }

    // Origin of the clipped row being drawn (drawing is relative to it).
    float m_fOriginX = 0.0f, m_fOriginY = 0.0f;
    int m_nTouchID = -1;
    float m_fBeganX = 0.0f, m_fBeganY = 0.0f;
    bool m_bInCaveRow = false;
    bool m_bInOutputRow = false;
    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wStatic[9] = {};
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wStatic7[9] = {};
    uint16_t m_wGroup[9] = {};
    vx::ui::ColorAnim m_colorAnim;
    vx::ui::Manager::tagSequecenAnim m_arrow[2];
};
