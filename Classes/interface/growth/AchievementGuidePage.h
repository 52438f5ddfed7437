#pragma once
// Page of page-table slot 95 (layout "achievementguidepage.xml"): the popup
// that announces a reached achievement for 2.5 seconds (its icon, name and
// points from the achievement table) and leads to the achievement page.

#include <cstdint>

#include "vxUI/vxDialog.h"

namespace vx::ui {
class ParticleSystemQuad;
class TypeFont;
}  // namespace vx::ui

class CAchievementGuidePage : public vx::ui::Dialog {
public:
    static constexpr uint32_t kShowMillis = 2500;
    ~CAchievementGuidePage() override;

    bool Create(const char* pszFile) override;
    // Fills the popup from the achievement's row and starts its 2.5 seconds;
    // a direct opening shows the page itself. Answers 1.
    int Open(int nAchievementID, bool bDirect);
    using vx::ui::Dialog::Open;
    // Draws the popup; 1 while its 2.5 seconds last, 0 afterwards.
    int RenderPic();
    void Render() override;
    void HandleInput() override;
    void Close() override;

    // Filled by Open from the achievement's row.
    int m_nNameID = 0;
    int m_nIcon = 0;
    int m_nImageSet = 0;
    uint32_t m_dwPoints = 0;
    uint32_t m_dwPopupStart = 0;
    int m_nAchievementID = 0;
    int m_nChapter = 0;
    int m_nStartRow = 0;
    vx::ui::Dialog* m_pReturn = nullptr;
    bool m_bFinished = false;

private:
    vx::ui::ParticleSystemQuad* m_pParticle[2] = {nullptr, nullptr};
    vx::ui::TypeFont* m_pFont = nullptr;
};
