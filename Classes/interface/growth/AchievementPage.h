#pragma once
// Page of page-table slot 94 (layout "achievementpage.xml").

#include <map>

#include "vxUI/vxDialog.h"

class CAchievementPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // One achievement as the server last reported it.
    struct tagAchData {
        int nState = 0;
        int nProgress = 0;
        int nStep = 0;  // the sub-progress under key 1
    };
    void SetAchievementData(int nID, int nState, int nProgress, int nStep)
    {
        m_mapAchData[nID] = tagAchData{nState, nProgress, nStep};
    }
    std::map<int, tagAchData> m_mapAchData;

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(bool bFlag, int a, int b, int c, vx::ui::Dialog* pParent)
    {
        m_bOpenFlag = bFlag;
        m_nOpenValue[0] = a;
        m_nOpenValue[1] = b;
        m_nOpenValue[2] = c;
        m_pParent = pParent;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    bool m_bOpenFlag = false;
    int m_nOpenValue[3] = {0, 0, 0};
    vx::ui::Dialog* m_pParent = nullptr;
};
