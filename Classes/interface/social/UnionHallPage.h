#pragma once
// The union hall, page-table slot 59 (layout "unionhallpage.xml"): the day's
// donation in one of four kinds side by side, each with its cost, needed VIP
// level and the contribution and funds it brings; the player's money, gold,
// contribution and the union's funds; a sparkle on the contribution or funds
// icon when the server reports a change. Once warm a frame allocates nothing.

#include <cstdint>

#include "vxUI/vxDialog.h"

namespace vx::ui {
class ParticleSystemQuad;
class TypeFont;
}  // namespace vx::ui

class CUnionHallPage : public vx::ui::Dialog {
public:
    static constexpr int kKinds = 4;
    // One donation kind as the table gives it.
    struct DonateKind {
        uint32_t dwNameID = 0;
        uint32_t dwImageSet = 0;
        uint32_t dwIcon = 0;
        uint32_t dwVipLevel = 0;
        bool bAllowed = false;
    };

    CUnionHallPage() = default;
    ~CUnionHallPage() override;

    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Restarts sparkle 0 (contribution) or 1 (funds); other numbers do nothing.
    void StartPartSystem(int n);
    const DonateKind& GetKind(int i) const { return m_kinds[i]; }
    // Sparkle restarts, per sparkle.
    int m_nEffectStarts[2] = {0, 0};

private:
    void InitOnce();
    void Init();
    void HandleDonateButton(int nKind);
    void CheckCanDonate();
    void RenderPlayerMoneyAndUnionMoney();
    void RenderDonateIcon();
    void RenderAwardInfo();
    void RenderIconTxtOnButton();
    void RenderPartSystem();
    RECTF Moved(unsigned int nID, int nKind);

    DonateKind m_kinds[kKinds];
    vx::ui::ParticleSystemQuad* m_pSparkle[2] = {nullptr, nullptr};
    int m_nColumnSpacing = 0;
    uint16_t m_wStaticNormal1[9] = {};
    uint16_t m_wStaticNormal6[9] = {};
    vx::ui::TypeFont* m_pFont = nullptr;
    // The kind whose greyed button the touch began on, -1 for none.
    int m_nGreyPressed = -1;
};
