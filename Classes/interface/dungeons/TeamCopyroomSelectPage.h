#pragma once
// Page of page-table slot 115 (layout "teamcopyroomselectpage.xml").

#include "vxUI/vxDialog.h"

class CTeamCopyroomSelectPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(bool bRefresh)
    {
        m_bRefreshOnOpen = bRefresh;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    void SetNoticeCopyRoom(int nRoom) { m_nNoticeRoom = nRoom; }
    bool m_bRefreshOnOpen = false;
    int m_nNoticeRoom = 0;
};
