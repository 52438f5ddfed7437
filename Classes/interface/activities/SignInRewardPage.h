#pragma once
// Page of page-table slot 81 (layout "signinrewardpage.xml").

#include <string>

#include "vxUI/vxDialog.h"

class CSignInRewardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Closing starts what the scene's opening left for it: the first-quest
    // guide and the held guide.
    void Close() override;

    // Set by the scene's opening: start the first-quest guide on closing.
    bool m_bFirstQuestGuide = false;
    // A guide the scene's opening chose while the activity notice was queued.
    std::string m_strGuide;
};
