#pragma once
// Page of page-table slot 95 (layout "achievementguidepage.xml").

#include <cstdint>

#include "vxTime.h"
#include "vxUI/vxDialog.h"

class CAchievementGuidePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // 1 while the popup's 2.5 seconds last, 0 afterwards.
    int RenderPic() const { return vx::time::GetCurTime() - m_dwPopupStart < 2500 ? 1 : 0; }
    // The popup for an achievement: answers 1 and changes nothing.
    int Open(int nAchievementID, bool bDirect)
    {
        (void)nAchievementID;
        (void)bDirect;
        return 1;
    }
    // Game time the popup started.
    uint32_t m_dwPopupStart = 0;
};
