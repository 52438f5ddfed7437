#pragma once
// The supplies plunder page (page-table slot 118, layout
// "suppliesplunderedpage.xml"): up to four of the server's carts picked at
// random with their owner and star rating, the rob request for one of them,
// the robberies left with a gold purchase of one more, and a list refresh
// locked for 10 seconds after each refresh. Open only asks for the list; the
// game core's handler of the list fills the page and shows it. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CSuppliesPlunderedPage : public vx::ui::Dialog {
public:
    // One cart of the list: its owner's role id, name and the star rating 1-10.
    struct _MATERIAL_ {
        uint32_t dwValue = 0;  // the owner's role id
        std::string strName;
        uint32_t dwStar = 0;
    };

    ~CSuppliesPlunderedPage() override;
    bool Create(const char* pszFile) override;
    // Click sound 1, the list request, the rob buttons hidden.
    void Open() override;
    // Hides the page, clears the entered flag and frees the three pictures.
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // 1 from a rob request until the page closes: the town page set reopens the page.
    int IsEnterScene() const { return m_bEnterScene ? 1 : 0; }

    // ---- the server's list (called by the game core in this order) ----
    // Robberies left; a negative count is ignored.
    void SetRobNumber(int nCount);
    // Empties both cart lists and reloads the pictures before a new list.
    void GameDataInitialization();
    // Appends a cart: 1, or -1 for a null name and -2 for a star outside 1-10 (nothing added).
    int SetTraffic(const char* pszName, int nRoleID, int nStar);
    // Shows up to four carts drawn at random (at most 401 draws), in list order.
    void Obtain();
    // Starts the 10-second refresh lock unless it runs.
    void RefreshTimeSettings();
    void DartCarRender();

    // The role level rounded up to 10, 20, 30, 40 or 50; above 50 as it is.
    static int LevelBand(int nLevel);
    // The gold price of one robbery: "baserobber" of the level band.
    int RobberyPrice() const;
    // Sends the purchase of one robbery (1,247)/109.
    void SendBuyRobbery();

    // ---- state (read by the tests) ----
    int m_nLevelBand = 0;
    unsigned int m_hBack[2] = {0, 0};
    int m_nTouchID = -1;
    int m_nBuyHeld = -1;
    int m_nRobNumber = 0;
    unsigned int m_hPicture = 0;
    bool m_bCanBuy = false;
    bool m_bEnterScene = false;
    bool m_bRefreshLocked = false;
    uint32_t m_dwRefreshUnlock = 0;  // game clock at which the lock ends
    uint32_t m_dwLockShown = 0;      // game clock of the last lock text update
    std::string m_strLockText;
    std::vector<_MATERIAL_> m_vTraffic;
    std::vector<_MATERIAL_> m_vShown;

private:
    void UpdateCanBuy();
    void SendRob(size_t nCart);
    void DrawTitle();
    void DrawRefreshCaption();
    void FreeTextures();

    vx::ui::TypeFont* m_pFont = nullptr;
    // The drawn indices of Obtain, kept to avoid allocating per list.
    std::vector<int> m_vPicked;
    uint16_t m_wFrame13[9] = {};
    uint16_t m_wStatic7[9] = {};
    uint16_t m_wGroupBox[9] = {};
    char m_szText[256] = {};
};

// Message-box callbacks of the page (the pointer is unused; the page is found through the page table).
void BuyPlunderNumber(void* p);
void CancelThePurchase(void* p);
void SuppliesBuyGold(void* p);
void SuppliesCancelBuyGold(void* p);
