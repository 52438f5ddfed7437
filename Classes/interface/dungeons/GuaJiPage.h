#pragma once
// The idle fight's panel (page-table slot 4, layout "guajipage.xml", a popup):
// the day's time left, the fight's time left and the server's counter, an
// experience ball that fills over every three minutes, and the stop,
// speed-up and offline buttons. The idle-fight handler opens and fills it;
// the page only sends requests. Countdowns are computed signed, so a time
// that has passed shows "00:00:00" and prices row 0. Main thread only.

#include <cstdint>
#include <string>

#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class ParticleSystemQuad;
class TypeFont;
}  // namespace ui
}  // namespace vx

class CGuaJiPage : public vx::ui::Dialog {
public:
    static constexpr uint32_t kBallCycleMs = 180000;

    ~CGuaJiPage() override;

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    // Restarts the elapsed time and the ball; the speed-up button shows above
    // the VIP level of "show_vip_lev"; pops the page up.
    void Open() override;
    void Close() override;

    // The day's idle time left (seconds), the fight's time left (seconds) and the server's counter.
    void SetParam(int nAllowance, int nValue1, int nValue2)
    {
        m_nAllowance = nAllowance;
        m_nValue1 = nValue1;
        m_nValue2 = nValue2;
    }

    // Share of the ball filled, 0 to below 1.
    float BallShare() const;
    // Whole percent shown beside the ball.
    int BallPercent() const;
    // Seconds left of a countdown that started at nSeconds; below 0 once passed.
    int SecondsLeft(int nSeconds) const;
    // The "goldvitonhook" row the speed-up price is read from: whole minutes
    // of the fight left, 0 once the time has passed.
    int SpeedPriceRow() const;
    // The speed-up price in gold.
    int SpeedPrice() const;

    int m_nAllowance = 0;
    int m_nValue1 = 0;
    int m_nValue2 = 0;
    // Game time since Open, ms.
    uint32_t m_dwElapsed = 0;
    bool m_bSpeedShown = false;
    vx::ui::Manager::tagSequecenAnim m_ballAnim;

private:
    void DrawTexts();
    void DrawSpeedCaption();
    void DrawDivider();

    vx::ui::ParticleSystemQuad* m_pParticle = nullptr;
    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wStatic1[9] = {};
    std::string m_strTime;
};

// Message-box answers of the page (the pointer is not used).
void StopGuajiYes(void* pParam);
void StopGuajiNo(void* pParam);
void SpeedGuajiYes(void* pParam);
void SpeedGuajiNo(void* pParam);
void OfflineGuajiYes(void* pParam);
void OfflineGuajiNo(void* pParam);
void OfflineGuajiLook(void* pParam);
void OfflineBack(void* pParam);
