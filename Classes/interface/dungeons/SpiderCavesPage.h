#pragma once
// The spider caves (page-table slot 138, layout "spidercavespage.xml"): the
// caves of "SpiderCaves" as a scrolling strip of cards, the selected cave's
// energy, recommended power and outputs (a second strip), the entries left
// today and the enter button; with the day's entries used up one more entry
// a day can be bought. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "interface/dungeons/LimitKill.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class TypeFont;
}  // namespace vx::ui

class CSpiderCavesPage : public vx::ui::Dialog {
public:
    // One possible output of a cave ("exp" stands for experience).
    using OUTPUTGOODS = CLimitKill::OUTPUTGOODS;
    // One cave, from one table row.
    struct DETAILSCABES {
        uint32_t CavesID = 0;
        int nSceneID = 0;
        uint32_t NameID = 0;
        uint32_t Star = 0;
        uint32_t Energy = 0;
        int RecommendedForce = 0;
        uint32_t OpenLevel = 0;
        unsigned int hPicture = 0;
        std::vector<OUTPUTGOODS> vOutput;
    };

    ~CSpiderCavesPage() override;
    bool Create(const char* pszFile) override;
    // Click sound 1; builds the list and pops the page up (2 daily entries, 3 in activity 10240 or 10242).
    void Open() override;
    // Frees the pictures and outputs and hides.
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // 1 when the list was built; 0 without the goods table, "SpiderCaves" or font 0.
    int Init();
    // Empties the caves' outputs and the list; frees the pictures when asked.
    void Eliminate(bool bFreePictures);
    // The purchase of one more entry for today.
    void BuyTheNumber();
    // Daily entries + "BUY_ZZD" − "ENTER_ZZD", at least 0.
    int EntriesLeft() const;
    // The recommended-power label (icon 12 of image set 11) and the digits of
    // image set 5 at 1.3 times their size, right-aligned in the rectangle.
    // Nothing for a null rectangle.
    void RenderRecommendedPower(const RECTF* pRect, unsigned int nPower);
    void SpiderCavesDraw(int nFirst);
    void OutputItemsDraw(int nFirst);
    // The frames of the caves pages' layout over the background (the group box
    // over 1000, "StaticNormal1" over 1001 and 1002, "StaticNormal7" over 1008:
    // nine pieces each) and the title banner over 1004 with the text.
    static void DrawCaveFrames(vx::ui::Dialog* pPage, vx::ui::TypeFont* pFont, int nTitle, const uint16_t* wGroup,
                               const uint16_t* wStatic1, const uint16_t* wStatic7);
    // Asks to buy an entry (with the VIP gate) as the enter and buy buttons do.
    void AskBuyEntry();

    static bool CavesSort(const DETAILSCABES& a, const DETAILSCABES& b) { return a.CavesID < b.CavesID; }

    // ---- state (read by the tests) ----
    int m_nTouchID = -1;
    unsigned int m_nSelected = 0;
    int m_nBuyPressed = -1;
    int m_nStamina = 0;
    float m_fCavePitch = 0.0f;
    float m_fOutputPitch = 0.0f;
    CLimitKill::tagRowScroll m_caveScroll;
    CLimitKill::tagRowScroll m_outputScroll;
    int m_nDailyEntries = 2;
    std::vector<DETAILSCABES> m_vCaves;

private:
    bool Valid(unsigned int nIndex) const { return nIndex < m_vCaves.size(); }
    bool BuyButtonShown() const;
    bool VipGatePassed() const;
    void Scroll(CLimitKill::tagRowScroll& s, float fMax);
    void DrawStaminaLine(unsigned int nControl, const char* pszText);

    float m_fBeganX = 0.0f, m_fBeganY = 0.0f;
    bool m_bInCaveRow = false;
    bool m_bInOutputRow = false;
    // Origin of the clipped strip being drawn (drawing is relative to it).
    float m_fOriginX = 0.0f, m_fOriginY = 0.0f;
    vx::ui::TypeFont* m_pFont = nullptr;
    vx::ui::ColorAnim m_colorAnim;
    vx::ui::Manager::tagSequecenAnim m_arrow[3];
    uint16_t m_wSelect3[9] = {};
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wStatic7[9] = {};
    uint16_t m_wGroup[9] = {};
    char m_szText[256] = {};
};

// Message-box callbacks of the page (the pointer is unused).
void DetermineOptions(void* p);
void SpiderCavesBuyGold(void* p);
void SpiderShowVipPage(void* p);
void CancelToDetermine(void* p);
void SpiderCancelShowVipPage(void* p);
