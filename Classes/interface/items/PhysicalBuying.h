#pragma once
// Page of page-table slot 141 (layout "physicalbuying.xml"): buys stamina for
// gold within the day's purchases of the VIP level, and shows how long until
// the next point comes back on its own.

#include <cstdint>

#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

class CPhysicalBuying : public vx::ui::Dialog {
public:
    // Seconds a stamina point takes to come back (kept as the bar's scale).
    static constexpr int kSecondsPerPoint = 360;

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    void Close() override;

    // ---- Script calls (openers, queries, setters, touches) ----
    // Opens the page for the two values the purchase request hands back.
    void Open(int nSceneID, int nDifficulty);
    using vx::ui::Dialog::Open;

    // The share of the recovery bar drawn for the seconds left (0 at the cap).
    float BarShare() const;
    int PurchasesLeft() const;

    // The scene and difficulty the stamina is bought for.
    int m_nSceneID = 0;
    int m_nDifficulty = 0;
    int m_nCap = 0;
    int m_nSecondsLeft = 0;
    char m_szPrice[256] = {};
    // The purchases-left line as last drawn.
    char m_szLeft[256] = {};

private:
    int SecondsLeftNow() const;

    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wStatic8[9] = {};
};

// The buy-gold box's answers (one untyped pointer each).
void BuyVitBuyGold(void* pParam);
void BuyVitCancelBuyGold(void* pParam);
