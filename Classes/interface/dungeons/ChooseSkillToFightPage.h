#pragma once
// The skill choice of the mentor trial (page-table slot 122, layout
// "chooseskilltofightpage.xml"): every active skill of the occupation in
// table order with its state, grade and a description whose numbers come from
// the skill tables; the four slot buttons take the selected learnt skill, OK
// writes them back to the mentor trial page. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CChooseSkillToFightPage : public vx::ui::Dialog {
public:
    static constexpr float kRowStep = 98.0f;
    static constexpr int kVisibleRows = 5;

    // One row of the list: state 1 locked, 2 learnable, 3 learnt.
    struct _SKILL_ATTRIBUTE_ {
        int32_t state = 1;
        int32_t SKILLNAME = 0;
        int32_t ATTRIBUTR = 0;
        int32_t ATTRIBUTR_NEXT = 0;
        int32_t SKILLDESC = 0;
        int32_t CONSUMETYPR = 0;
        int32_t level = 0;
        int32_t skillId = -1;
        int32_t SKILLTYPE = 0;
        int32_t SKILLNORMALICON = 0;
        int32_t IMAGESETID = 0;
        int32_t UNLOCKLEV = 0;
        int32_t money = 0;
        int32_t critters = 0;
        bool PROMOTIONLEARN = false;
        std::string text1;
        std::string text2;
    };
    struct tagSlot {
        bool bFree = false;
        int nSkillID = -1;
        int nImageSet = 0;
        int nIcon = 0;
    };

    bool Create(const char* pszFile) override;
    // Nothing without a main player; else slots 1-4 from the mentor trial page, the rows, popup.
    void Open(bool bTrial);
    using vx::ui::Dialog::Open;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    void Refresh();
    void Init();
    // The template of the current level into control 3000.
    void AnalysisText(int nTextID, int nSkillID);
    // The template of the next level into control 1001 (empty at level 50 or more).
    void NextGradeText(int nTextID, int nSkillID);
    void SetSkillText();
    void SkillNewsOutput(int nFirstRow);
    void TextInstall();

    // The template with each "$column@kind[@multiplier]$" span replaced by its
    // number for level nLevel (cost and divisor rows: nRow); nNext: the next level's text.
    std::string FillTemplate(const char* pszTemplate, const _SKILL_ATTRIBUTE_& row, int nLevel, int nRow,
                             bool bNext) const;
    // Grade and step of a level: 0 → (1, 0); multiples of 5 → (v / 5, 5); else (v / 5 + 1, v mod 5).
    static void GradeOf(int nLevel, int* pGrade, int* pStep);
    float MaxOffset() const;

    // ---- state (read by the tests) ----
    std::vector<_SKILL_ATTRIBUTE_> m_vRows;
    tagSlot m_slot[4];
    bool m_bTrial = false;
    int m_nSelected = 0;
    int m_nTouchID = -1;
    float m_fBeganX = 0.0f;
    float m_fBeganY = 0.0f;
    float m_fOffset = 0.0f;
    bool m_bDrag = false;
    float m_fLastY = 0.0f;
    float m_fStep = 0.0f;
    int m_nInertia = 0;
    float m_fSpeed = 0.0f;
    int m_nHintAlpha = 255;
    uint32_t m_dwHintStep = 0;

private:
    bool ValidRow() const { return m_nSelected >= 0 && m_nSelected < static_cast<int>(m_vRows.size()); }
    void SelectRow(int nRow);
    void SetGradeText(int nLevel);

    vx::ui::TypeFont* m_pFont = nullptr;
    vx::ui::ColorAnim m_colorAnim;
    vx::ui::Manager::tagSequecenAnim m_levelAnim;
    RECTF m_rcRow = {0.0f, 0.0f, 0.0f, 0.0f};
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wStatic6[9] = {};
    uint16_t m_wStatic8[9] = {};
    uint16_t m_wSelect3[9] = {};
    uint16_t m_wStatic2[9] = {};
    uint16_t m_wStatic3[9] = {};
    uint16_t m_wStatic4[9] = {};
    uint16_t m_wScroll[9] = {};
    uint16_t m_wGroupBox[9] = {};
    char m_szText[256] = {};
};
