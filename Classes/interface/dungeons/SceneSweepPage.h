#pragma once
// Page of page-table slot 172 (layout "scenesweeppage.xml"): sweeps a cleared
// stage once or ten times for stamina, an optional paid bonus and one sweep
// ticket per sweep, after showing what one sweep yields. The results arrive
// in the sweep results page (slot 173).

#include <cstdint>
#include <string>
#include <vector>

#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

class CSceneSweepPage : public vx::ui::Dialog {
public:
    // One item shown with its icon and quality frame.
    struct Reward {
        std::string strName;
        int nNameID = 0;
        int nImageSet = 0;
        int nIcon = 0;
        int nType = 0;
        int nFramed = 0;
        int nFrameIcon = 0;
        uint32_t dwColor = 0xFFFFFFFFu;
    };
    // One gain line: amount and its icon of image set 0.
    struct ExpMoney {
        int nValue = 0;
        int nImageSet = 0;
        int nIcon = 0;
        float fScale = 1.0f;
    };

    ~CSceneSweepPage() override;
    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    void Close() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open() override;
    // Prepares the page for the stage and mode (1 normal, 0 difficult); 0 and
    // nothing changed when a table or the main player is missing.
    int InitData(int nSceneID, int nMode);
    // One or ten sweeps: the checks (VIP for ten, stamina, price, tickets),
    // then the request; the results page learns whether to repeat ten.
    void SweepOnce();
    void SweepTen();
    // The missing ticket for nNeed sweeps in list; true when nothing can or
    // need be bought through the fee function.
    bool GetMaterialData(std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED>& list,
                         const std::string& strFunction, int nNeed);

    // The reward cell i of the drop grid.
    RECTF DropCell(int i);

    uint16_t m_wStatic6[9] = {};
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wGroupBox[9] = {};
    bool m_bTogglePressed = false;
    bool m_bTicketPressed = false;
    int m_nPressedCell = -1;
    std::vector<Reward> m_vecDrops;
    std::vector<ExpMoney> m_vecGains;
    bool m_bPaid = true;
    int m_nPayType = 0;
    int m_nPrice = 0;
    Reward m_ticket;
    int m_nTicketsPerSweep = 0;
    int m_nStamina = 0;
    std::string m_strSceneName;
    int m_nStaminaCap = 0;
    unsigned int m_hBack = 0;
    int m_nSceneID = 0;
    int m_nMode = 0;
    int m_nSweepsAsked = 0;

private:
    void Sweep(int nCount);
    void FillReward(Reward& r, const std::string& strName);
    void RenderTexts();
    void DrawItem(const Reward& r, const RECTF& rc);

    vx::ui::TypeFont* m_pFont = nullptr;
};

// Message-box answers of the sweep page (one untyped pointer each).
void SweepPrayMoney(void* pParam);
void SweepGoToBuyGold(void* pParam);
void SweepShowVipPage(void* pParam);
void SweepYseBuyVIT(void* pParam);
void CancelSweepPrayMoney(void* pParam);
void SweepCancelGoToBuyGold(void* pParam);
void SweepNoBuyVIT(void* pParam);
void SweepCancelShowVipPage(void* pParam);
