#pragma once
// The honour gift page (page-table slot 147, layout "honourenjoypage.xml"),
// the first-charge page's twin: six goods of "zhunxiangreward" and a title
// whose three properties show together. Its button leads to the mall until
// the player's total charge reaches 50, then takes the bag once through the
// scene script's "s_chargereward"; the first-charge tab (2000) switches pages.

#include <string>

#include "interface/activities/FirstFlushPage.h"

class CHonourEnjoyPage : public vx::ui::Dialog {
public:
    using REWARDGOODS = chargegift::RewardGoods;
    // The total charge (yuan) from which the bag can be taken.
    static constexpr int kChargeNeeded = 50;

    CHonourEnjoyPage();
    ~CHonourEnjoyPage() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;

    int Initialize();
    // The property line is drawn only when all three are set.
    bool ShowsProperties() const;

    int m_nTouchID = -1;
    int m_nTabPressed = -1;
    int m_nSelected = -1;
    std::string m_strTitle;
    chargegift::TitleProperty m_props[3];
    REWARDGOODS m_rewards[6];
    vx::ui::Manager::tagSequecenAnim m_anim;

private:
    void FreeTextures();

    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned int m_hTitleBar = 0;
    unsigned int m_hHalves[2] = {0, 0};
    uint16_t m_wFrame1[9] = {};
    char m_szText[512] = {};
};
