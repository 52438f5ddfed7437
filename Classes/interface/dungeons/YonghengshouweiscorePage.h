#pragma once
// Page of page-table slot 145 (layout "yonghengshouweiscorepage.xml"): the
// eternal guard score table. One row per player of the scene with kills and
// damage, the role's own damage as the title line, and a countdown after
// which the page closes itself.

#include <jansson.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class ParticleSystemQuad;
}  // namespace vx::ui

class CYonghengshouweiscorePage : public vx::ui::Dialog {
public:
    // One score row.
    struct CACULATEINFO {
        std::string strName;
        std::string strKill;
        std::string strDamage;
        bool bMine = false;
    };

    ~CYonghengshouweiscorePage() override;

    bool Create(const char* pszFile) override;
    // Shows the table for the seconds.
    void Open(unsigned int nSeconds);
    using vx::ui::Dialog::Open;
    void Close() override;
    void Render() override;
    void HandleInput() override {}

    // Fills the rows from the scene-calculate JSON ("huntbeast"); 1 when at
    // least one row is held, else 0 (also for null JSON or a row without
    // "killnum" or "dps", which ends the fill).
    int InitData(json_t* pRoot);

    std::vector<CACULATEINFO> m_vRows;
    std::string m_strOwnDamage;
    uint32_t m_dwEndTime = 0;
    // Divider lines drawn by the last frame (read by tests).
    int m_nDividers = 0;

private:
    vx::ui::ParticleSystemQuad* m_pTitleParticle = nullptr;
    vx::ui::ColorAnim m_colorAnim;
    uint16_t m_wStatic9[9] = {};
    uint16_t m_wStatic[9] = {};
};
