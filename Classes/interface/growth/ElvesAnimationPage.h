#pragma once
// The result of one elf extraction, page-table slot 149 (layout
// "elvesanimationpage.xml"): the drawn elf's model, name and result title and,
// by result kind, the new elf's main attribute (1), the star experience a
// duplicate adds with a count-up and star-up bursts (2) or the compensation
// goods (3); below, look at the elf, draw again or go back. The chosen step
// runs once the main page has its data again. The page builds its own model
// from the record (a record's model pointer is never kept).

#include <cstdint>
#include <string>

#include "interface/growth/ElvesMianPage.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class ParticleSystemQuad;
class TypeFont;
}  // namespace ui
}  // namespace vx

// Message-box answers of this page: yes opens the mall over it; no re-shows it.
void SpiritBuyGold(void*);
void SpiritBCancelBuy(void*);

class CElvesAnimationPage : public vx::ui::Dialog {
public:
    // The compensation goods of a duplicate at its maximum star.
    struct GOODSDATA {
        std::string strKey;
        int nGrade = 0;
        int nIconID = 0;
        int nImageSetID = 0;
        bool bFramed = false;
    };

    ~CElvesAnimationPage() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // Nothing while visible; else sound 1 and Initialize.
    void Open(const CElvesMianPage::ELVESDATA& data, int nKind, int nAmount);
    using vx::ui::Dialog::Open;
    int Initialize(const CElvesMianPage::ELVESDATA& data, int nKind, int nAmount);
    // Runs the pending step, clears it and closes the page.
    void NextOperation();
    // -1 none, 0 show the elf, 1 draw again, 2 special draw again, 3 back.
    int GetSubsequentState() const { return m_nSubsequent; }
    void SetControlShow();
    // spriteup_new cells of the quality's row: column text 10558 with the star
    // (cumulative), with star + 1 (next), text 10541 with the star (need).
    static uint32_t GetElvesStarCurEXP(uint32_t dwStar, uint32_t dwQuality);
    static uint32_t GetElvesStarNextEXP(uint32_t dwStar, uint32_t dwQuality);
    static uint32_t GetElvesStarUpNeedEXP(uint32_t dwStar, uint32_t dwQuality);

    void BasicInformationRender();
    void NewSpiritData();
    void UnderstarSpiritData();
    void FullstarSpiritData();
    // One count-up step when 25 ms of the game clock have passed since the last.
    void CountUp();

    // ---- State (read by the tests) ----
    CElvesMianPage::ELVESDATA m_data;
    int m_nKind = 1;
    int m_nSubsequent = -1;
    int m_nTouchID = -1;
    int m_nRemaining = 0;
    uint32_t m_dwTargetTotal = 0;
    uint32_t m_dwTargetStar = 0;
    int m_nFinalStarExp = -1;
    int m_nStep = 0;
    bool m_bEffectPage = true;
    bool m_bParticles[2] = {false, false};
    bool m_bStarText = false;
    int m_nStarAlpha = 255;
    int m_nStarOffset = 0;
    uint32_t m_dwNextSpecial = 0;
    GOODSDATA m_goods;
    CEffect* m_pModel = nullptr;
    // This page's count-up timer: started at its first step.
    bool m_bTimerStarted = false;
    uint32_t m_dwLastStep = 0;

private:
    void Amount(unsigned int nControl);
    void DrawPrice(unsigned int nControl, int nKind, int nPrice, int nFreeID, int nPricedID);
    void FreeTextures();

    unsigned int m_hTextures[2] = {0, 0};
    vx::ui::ParticleSystemQuad* m_pParticle[2] = {nullptr, nullptr};
    vx::ui::Manager::tagSequecenAnim m_anim;
    uint16_t m_wStyle8[9] = {};
    vx::ui::TypeFont* m_pFont = nullptr;
    std::string m_strTime;
};
