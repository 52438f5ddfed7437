#pragma once
// Page of page-table slot 153 (layout "elveslstarpage.xml"): raises one elf's
// star by spending essence. The shown record is a copy of the main page's
// without its model.

#include <cstdint>

#include "interface/growth/ElvesCareLook.h"
#include "interface/growth/ElvesMianPage.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class ParticleSystemQuad;
class TypeFont;
}  // namespace ui
}  // namespace vx

class CElvesLStarPage : public vx::ui::Dialog {
public:
    ~CElvesLStarPage() override;

    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // Shows the elf; nothing when visible or when the cruise table is missing.
    void Open(CElvesMianPage::ELVESDATA data, int nUnused);
    using vx::ui::Dialog::Open;
    // 1, or 0 when the cruise table is not loaded.
    int Initialize(CElvesMianPage::ELVESDATA data, int nUnused);
    // New data of the shown elf (same id and type): the record follows, with a
    // sound, a particle burst and a toast.
    void SetSpirit(uint32_t dwID, uint32_t dwSerial);
    // The attribute column's value at the next star.
    float GetUpStarBonus(const char* pszColumn) const;

    // Essence the next star costs: its need less the star experience held,
    // never below 0.
    uint32_t StarUpCost() const;
    // The star-up request (264): the elf's type and the cost.
    static bool SendStarUp(uint32_t dwSerial, uint32_t dwCost);
    // The star-up button: a toast or the request.
    void StarUpButton();

    const CElvesMianPage::ELVESDATA& GetSpirit() const { return m_data; }
    bool IsBursting() const { return m_byParticles != 0; }

private:
    void RenderUnderlying();
    void RendSpiritInformation();
    void RendSpiritAttribute();
    void FreeTextures();
    bool BelowMaxStar() const;

    CElvesMianPage::ELVESDATA m_data;
    int m_nUnused = 0;
    vx::ui::ParticleSystemQuad* m_pParticle = nullptr;
    uint8_t m_byParticles = 0;
    vx::ui::Manager::tagSequecenAnim m_seqAnim;
    elvescare::Look m_look;
    vx::ui::TypeFont* m_pFont = nullptr;
};
