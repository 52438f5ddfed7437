#pragma once
// The elves' attribute-bonus popup, page-table slot 189 (layout
// "elvesdetailspage.xml"): the bonus table of the three totals the main page
// computed (all, deployed, half of the resting). The table itself is drawn by
// DrawSpiritBonusTable, which the main page's attribute view shares.

#include <cstdint>

#include "interface/growth/ElvesMianPage.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

// Colours and scales of one of the two bonus tables.
struct tagSpiritBonusStyle {
    uint32_t dwHeader;
    uint32_t dwValue;
    uint32_t dwZero;
    bool bOutline;
    // Main page: column 1 at 1.0, the others at 0.8; popup: row 0 at 1.0, other rows 0.8.
    bool bMainPage;
};

// The 15-row bonus table over the five column rectangles, each row one row
// height lower; rows 10 and 14 are blank spacing rows (their separator only).
void DrawSpiritBonusTable(vx::ui::TypeFont* pFont, const RECTF* pColumns, const RECTF& rcFirstRow, float fRowHeight,
                          const CElvesMianPage::SPIRITATTRIBUTE* pRecords, const tagSpiritBonusStyle& style);

class CElvesDetailsPage : public vx::ui::Dialog {
public:
    ~CElvesDetailsPage() override;
    bool Create(const char* pszFile) override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Nothing while visible (answers 1); else sound 1 and Initialize. At most
    // three records are copied.
    int Open(const CElvesMianPage::SPIRITATTRIBUTE* pRecords, int nCount);
    using vx::ui::Dialog::Open;
    // 0 (nothing changed) without the growth or price table; else 1.
    int Initialize(const CElvesMianPage::SPIRITATTRIBUTE* pRecords, int nCount);
    void SpiritAttributeBonusRender();

    CElvesMianPage::SPIRITATTRIBUTE m_records[3];
    float m_fRowHeight = 0.0f;

private:
    void FreeTextures();
    unsigned int m_hTextures[2] = {0, 0};
    uint16_t m_wSheet[9] = {};
    vx::ui::TypeFont* m_pFont = nullptr;
};
