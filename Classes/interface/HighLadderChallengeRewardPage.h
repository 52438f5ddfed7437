#pragma once
// Page of page-table slot 169 (layout "highladderchallengerewardpage.xml").

#include "vxUI/vxDialog.h"

class CHighLadderChallengeRewardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
