#pragma once
// Page of page-table slot 151 (layout "elvesattributepage.xml"): one elf in
// detail, deploy or rest, collecting a finished cruise; for an elf the role
// does not own, the draw button with the normal draw price. The shown record
// is a copy of the main page's without its model (the model stays the main
// page's or the catalogue's).

#include <cstdint>

#include "interface/growth/ElvesCareLook.h"
#include "interface/growth/ElvesMianPage.h"
#include "interface/growth/SpiritLuckyDrawIcon.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CElvesAttributePage : public vx::ui::Dialog {
public:
    ~CElvesAttributePage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // Shows the elf; nothing when visible or when the cruise table is missing.
    void Open(CElvesMianPage::ELVESDATA data, bool bBackToMain, bool bOwnedMode, bool bCruiseHighlight);
    using vx::ui::Dialog::Open;
    // 1, or 0 when the cruise table is not loaded.
    int Initialize();
    // New data of the elf (same id and type): the record follows the main page's.
    void SetSpirit(uint32_t dwID, uint32_t dwSerial, bool bNotify);
    void ResetCruisePerformanceData()
    {
        m_nPulseAlpha = 255;
        m_byPulseDown = 1;
    }

    // ---- Script calls (openers, queries, setters, touches) ----
    void SetSpiritLuckyDrawIconId(bool bShow, int nImageSet, int nIcon, float fScale)
    {
        m_luckyDrawIcon.Set(bShow, nImageSet, nIcon, fScale);
    }
    tagSpiritLuckyDrawIcon m_luckyDrawIcon;

    // Requests of the page: deploy or rest (262), collect the cruise (261).
    static bool SendDeploy(uint32_t dwSerial, uint32_t dwState);
    static bool SendCollectCruise(uint32_t dwID, uint32_t dwSerial);

    const CElvesMianPage::ELVESDATA& GetSpirit() const { return m_data; }
    bool IsBackToMain() const { return m_bBackToMain; }
    bool IsOwnedMode() const { return m_bOwnedMode; }
    bool IsCruisePressed() const { return m_nCruisePressed == 1; }

    // The level and star bar texts as last drawn.
    char m_szBarText[2][32] = {};

private:
    void BackdropGroupBoxRender();
    void RenderRelevantData();
    void RenderSpiritAttribute();
    void RenderCruiseBox();
    void FreeTextures();
    void DeployButton();

    CElvesMianPage::ELVESDATA m_data;
    bool m_bBackToMain = true;
    bool m_bOwnedMode = true;
    bool m_bCruiseHighlight = false;
    int m_nPulseAlpha = 255;
    uint8_t m_byPulseDown = 1;
    int m_nTouchID = -1;
    int m_nCruisePressed = -1;
    elvescare::Look m_look;
    vx::ui::Manager::tagSequecenAnim m_seqAnim;
    vx::ui::ColorAnim m_colorAnim;
    vx::ui::TypeFont* m_pFont = nullptr;
};
