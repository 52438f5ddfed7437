#pragma once
// The partner choice (page-table slot 126, layout "partnersystempage.xml"):
// inside a fight scene the player picks a member of the role's union as
// fighting partner. Open asks for the member list; the union-member handler
// fills the page and shows it. The two strongest come first, then the free
// members by power, then the others by price; four rows show at a time.
// Confirming pays nothing here: it runs "s_setchoosemercenary" and sends the
// choice. A member becomes free when its time passes, without the order being
// redone. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/framework/FlingScroll.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CPartnerSystemPage : public vx::ui::Dialog {
public:
    static constexpr float kRowPitch = 108.0f;
    static constexpr int kVisibleRows = 4;

    // One union member offered.
    struct PARTNER {
        int32_t id = 0;
        std::string name;
        int32_t occupation = 0;
        int32_t level = 0;
        int32_t power = 0;
        uint32_t free = 0;
        int32_t price = 0;
        int32_t freeTime = 0;
    };
    static bool PowerSort(const PARTNER& a, const PARTNER& b) { return a.power > b.power; }
    static bool PriceSort(const PARTNER& a, const PARTNER& b)
    {
        return a.price != b.price ? a.price < b.price : a.power > b.power;
    }

    CPartnerSystemPage();
    ~CPartnerSystemPage() override;

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    using vx::ui::Dialog::Close;
    using vx::ui::Dialog::Open;
    // Asks for the member list for the scene; the page shows when it arrives.
    void Open(int nSceneID, int nValue1, int nValue2, CNewSceneSelectPage::PAGEOPENFROM eFrom);
    void Open(int nSceneID, int nValue1, int nValue2, int nFrom)
    {
        Open(nSceneID, nValue1, nValue2, static_cast<CNewSceneSelectPage::PAGEOPENFROM>(nFrom));
    }
    // Resumes a paused scene, makes the player attackable again, hides the page.
    void Close(int nSceneID, int nValue1, int nValue2, CNewSceneSelectPage::PAGEOPENFROM eFrom);
    // Close with the kept values.
    void CloseKept();

    bool GetFirstPlayerIsFree() const { return !m_vPartners.empty() && m_vPartners.front().free != 0; }
    // The first free entry's row rectangle, scrolled into view; all zero when none is free.
    RECTF GetFreePlayerRectf();

    // 1 while the page waits for the member list it asked for.
    int FromPartnerOpen() const { return m_bFromPartner ? 1 : 0; }
    // Readies the page for a new member list: 0 before the page was created.
    int InitPartnerInfo();
    void SetPartnerInfo(const PARTNER& partner) { m_vPartners.push_back(partner); }
    // Orders the partners and pops the page up.
    void OpenParthenPage();

    float MaxOffset() const;
    // A row's rectangle of a control (rows below the first shift down by the pitch, up by the offset).
    RECTF RowRect(unsigned int nID, int nRow) const;

    std::vector<PARTNER> m_vPartners;
    bool m_bFromPartner = false;
    int m_nTouchID = -1;
    int m_nSelectedRow = -1;
    int m_nPressedRow = -1;
    int m_nSceneID = 0;
    int m_nValue1 = -1;
    int m_nValue2 = 0;
    CNewSceneSelectPage::PAGEOPENFROM m_eFrom = static_cast<CNewSceneSelectPage::PAGEOPENFROM>(0);
    std::string m_strTitle;
    loginui::FlingScroll m_scroll;
    int m_nScrollRange = 0;
    vx::ui::Manager::tagSequecenAnim m_moreAnim;

private:
    void DrawRow(int nRow, const RECTF& rcArea);
    void DrawTitleBar();

    vx::ui::ColorAnim m_selectAnim;
    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wSelect[9] = {};
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wStatic7[9] = {};
    uint16_t m_wStatic8[9] = {};
    uint16_t m_wGroupBox[9] = {};
    uint16_t m_wScrollbar[9] = {};
    std::string m_strClock;
};

// Message-box answers of the buy-gold question (the pointer is not used).
void PartnerBuyGold(void* pParam);
void PartnerCancelBuyGold(void* pParam);
