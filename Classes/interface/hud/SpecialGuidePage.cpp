#include "interface/hud/SpecialGuidePage.h"

#include <algorithm>

#include "game/GameManager.h"
#include "vxTime.h"

void CSpecialGuidePage::OpenSpecialGuidePage(unsigned int nMode)
{
    if (!GameManager::GetInstance()->GetMainPlayer() || m_vGuideIndex.empty() || m_vGuideIndex.back() < 1) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    m_dwOpenTime = nMode == 1 ? dwNow - 500 : dwNow;
    if (nMode == 1) {
        for (unsigned int nID : {1001u, 1002u}) {
            if (vx::ui::Window* pControl = GetControl(nID)) {
                pControl->ShowWindow(true);
            }
        }
    }
    m_fTextScale = 1.0f;
    ShowWindow(true);
}

void CSpecialGuidePage::DelSpecialGuideIndex(int nTaskID)
{
    const auto it = std::find(m_vGuideIndex.begin(), m_vGuideIndex.end(), nTaskID);
    if (it != m_vGuideIndex.end()) {
        m_vGuideIndex.erase(it);
    }
}
