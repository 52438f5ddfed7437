#pragma once
// The chapter star award popup (page-table slot 135, layout
// "mapawardpage.xml"): the award's items in one centred row under a particle
// effect and two titles; the claim button asks the player's script for the
// chapter map's current chapter's pass reward. Whoever shows the popup fills
// its items, award value and pictures first. Main thread only.

#include <string>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class ParticleSystemQuad;
}
}  // namespace vx

class CMapAwardPage : public vx::ui::Dialog {
public:
    // One item of the award.
    struct AwardInfo {
        std::string strName;  // goods original name
        int nGoodsType = 0;
        int nIcon = 0;
        int nImageSet = 0;
        int nAmount = 0;
        int nQuality = 0;
    };

    ~CMapAwardPage() override;
    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    // Hides itself, frees both pictures and brings the chapter map back to the front when it is shown.
    void Close() override;

    // The left edge of item j of n in the row centred on the whole number c.
    static float ItemLeft(float c, size_t n, size_t j);

    // ---- state (filled by the popup's opener; read by the tests) ----
    int m_nAwardValue = 0;
    unsigned int m_hTitle = 0;
    unsigned int m_hBadge = 0;
    std::vector<AwardInfo> m_vItems;

private:
    void FreePictures();
    void DrawItems();

    vx::ui::Window* m_pClaim = nullptr;
    vx::ui::ParticleSystemQuad* m_pEffect = nullptr;
    uint16_t m_wPanel[9] = {};
    uint16_t m_wRow[9] = {};
    char m_szText[64] = {};
};
