#pragma once
// Page of page-table slot 7 (layout "xunbaomainpage.xml").

#include <cstdint>

#include "vxUI/vxDialog.h"

class CXunBaoMainPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // What a treasure-hunt step turned up.
    void HandleTips(uint32_t dwType, uint32_t dwNumber, uint32_t dwGoods, bool bSuccess, uint32_t dwEvent,
                    uint32_t dwCoolDown, uint32_t dwSentence)
    {
        const uint32_t tips[7] = {dwType, dwNumber, dwGoods, bSuccess ? 1u : 0u, dwEvent, dwCoolDown, dwSentence};
        for (int i = 0; i < 7; ++i) {
            m_dwTips[i] = tips[i];
        }
    }
    // The run result: 0 moved, 1 and 2 refusals, and its four values.
    void BeginSceneHunt(int nResult, uint32_t v1, uint32_t v2, uint32_t v3, uint32_t v4)
    {
        m_nRunResult = nResult;
        m_dwRun[0] = v1;
        m_dwRun[1] = v2;
        m_dwRun[2] = v3;
        m_dwRun[3] = v4;
    }
    // The cool-down is over.
    void StopWaiting() { m_bWaiting = false; }

    uint32_t m_dwTips[7] = {};
    int m_nRunResult = -1;
    uint32_t m_dwRun[4] = {};
    bool m_bWaiting = false;
};
