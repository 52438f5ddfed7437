#pragma once
// Page of page-table slot 1 (layout "comresultpage.xml").

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CComResultPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    struct REWARD {
        uint32_t dwKind = 0;
        uint32_t dwAmount = 0;
    };
    // 1/138, the mining result: the time line (language text 120366 with
    // hours, minutes and seconds) and the rewards (kind 0 skipped). False, and
    // nothing changed, when the rewards do not fit the message.
    bool SetResult(const void* pCmd, int nLen);
    std::string m_strTime;
    std::vector<REWARD> m_vReward;
};
