#pragma once
// Page of page-table slot 192 (layout "militaryofficerawakenpage.xml"): the
// owned generals in roster order, the selected general's star before and
// after awakening, its costs and attributes, and the awaken request.

#include <cstdint>
#include <vector>

#include "interface/equipment/EquipMarks.h"
#include "interface/framework/FlingScroll.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CMilitaryOfficerAwakenPage : public vx::ui::Dialog, public CEquipMarks {
public:
    CMilitaryOfficerAwakenPage() = default;
    ~CMilitaryOfficerAwakenPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // Shown for a general, with the roster list's offset to hand back to the
    // generals page; closes the other visible general page.
    void Open(uint32_t dwGeneral, float fOffset);
    using vx::ui::Dialog::Open;
    // 0 without a main player.
    int Initialize(uint32_t dwGeneral, float fOffset);
    // The selected general and the list offset handed on.
    uint32_t m_dwOpenGeneral = 0;
    float m_fOpenOffset = 0.0f;

    // The selected general's short materials (key, held, needed) when buying
    // them is allowed: 0 with a non-empty list; 1 otherwise (buying not
    // allowed, or nothing short).
    int GetMaterialData(std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED>& materials);
    // Feature prompts: a skill of the fighting general can be raised.
    bool m_bSkillHint = false;

    // The awakening skill's name text remembered with the request (0: none).
    int m_nGeneralNameID = 0;
    // Set when the server reports the star raised.
    bool m_bStarRaised = false;
    // The reply's success: the bar fills, then the effect plays once.
    void StartAwakenAnimation();
    int GetAnimState() const { return m_nAnimState; }
    int GetAnimPercent() const { return m_nAnimPercent; }

    loginui::FlingScroll& GeneralsScroll() { return m_list; }
    float GetRowHeight() const { return m_fRowHeight; }
    int GetPressedTab() const { return m_nPressedTab; }

    void DrawHint();
    void DrawHintAnimation(const RECTF& rc, int nWhich);

private:
    void ChromeRender();
    void ListRender();
    void AwakenRender();
    void AttributeRender();
    void AwakenButton();
    RECTF RowRect(int nRow);
    float ListMax();
    void FreeTextures();

    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned int m_hBack1 = 0, m_hBack2 = 0, m_hPicture = 0;
    unsigned short m_wStatic1[9] = {}, m_wStatic8[9] = {}, m_wSelect[9] = {}, m_wRow[9] = {};
    vx::ui::ColorAnim m_colorAnim;
    vx::ui::Manager::tagSequecenAnim m_animEffect, m_animUp, m_animDown, m_animHints[2];

    int m_nTouchID = -1;
    int m_nPressedTab = -1;
    int m_nPressedRow = -1;
    uint32_t m_dwPressedGeneral = 0;

    int m_nAnimState = 0;
    int m_nAnimPercent = 0;
    bool m_bPulseUp[2] = {true, true};
    int m_nPulseAlpha[2] = {60, 60};

    loginui::FlingScroll m_list;
    float m_fRowHeight = 0.0f;
    int m_nRowsFit = 0;
};
