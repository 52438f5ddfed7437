#pragma once
// Page of page-table slot 84 (layout "wujinshilianwaitingpage.xml").

#include <cstdint>

#include "vxTime.h"
#include "vxUI/vxDialog.h"

class CWujinshilianwaitingPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // The tower fight began while this page was up: it starts the scene
    // script itself when it closes.
    bool m_bStartPending = false;

    // Role data: the next floor opens the page (the floor's loading steps come
    // with the page); keeps the duration and the opening time, pops it up.
    void Open(int nDuration)
    {
        m_nDuration = nDuration;
        m_dwOpenTime = vx::time::GetCurTime();
        BeginPopup();
    }
    using vx::ui::Dialog::Open;
    int m_nDuration = 0;
    uint32_t m_dwOpenTime = 0;
};
