#pragma once
// Page of page-table slot 174 (layout "chargesuccesspage.xml"): after a
// top-up, counts the charged amount up into the VIP bar, raising the shown
// level (with sparkles) at each threshold, with the next level's description.

#include <string>
#include <vector>

#include "interface/framework/FlingScroll.h"
#include "vxUI/vxDialog.h"

namespace vx::ui {
class ParticleSystemQuad;
class TypeFont;
}  // namespace vx::ui

class CChargeSuccessPage : public vx::ui::Dialog {
public:
    static constexpr int kTopVipLevel = 15;

    ~CChargeSuccessPage() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // ---- Script calls (openers, queries, setters, touches) ----
    // The top-up result: text, VIP level to show, VIP experience the counter
    // starts from and the amount charged. 1 when filled; 0 for a null text or
    // without a main player, the VIP table or a font.
    int InitData(const char* pszText, int nVipLevel, int nVipExp, int nAmount);
    // Pops the page up over a page that pops up again when this one closes
    // (unless another page took the front meanwhile).
    void OpenOver(vx::ui::Dialog* pUnder);
    void RenderInfo(int nFirst);

    // One frame of the count-up; the counter and need the bar shows this frame.
    void CountUp(int* pShown, int* pNeed);
    int VisibleLines() const;

    std::vector<std::string> m_vLines;
    int m_nLineCount = 0;
    float m_fLineHeight = 0.0f;
    int m_nVipLevel = 0;
    int m_nCounter = 0;
    int m_nAmountLeft = 0;
    float m_fStep = 0.0f;
    bool m_bLevelUp = false;
    bool m_bRunning[2] = {false, false};
    int m_nLevelUps = 0;
    loginui::FlingScroll m_scroll;
    int m_nTouchID = -1;

private:
    void DrawLevel(const RECTF& rc);
    void AppendWrapped(const char* pszText);

    vx::ui::TypeFont* m_pFont = nullptr;
    vx::ui::Dialog* m_pUnder = nullptr;
    vx::ui::ParticleSystemQuad* m_pParticle[2] = {nullptr, nullptr};
};
