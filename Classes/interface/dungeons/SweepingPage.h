#pragma once
// Page of page-table slot 87 (layout "sweepingpage.xml").

#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CSweepingPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    // One sweep's gains: three values and two items with their amounts.
    struct tagSweepRow {
        int nGain[3] = {};
        std::string strItem1;
        int nAmount1 = 0;
        std::string strItem2;
        int nAmount2 = 0;
    };
    void SetSweepingReward(int a, int b, int c, const char* pszItem1, int nAmount1, const char* pszItem2, int nAmount2)
    {
        m_vecRows.push_back({{a, b, c}, pszItem1 ? pszItem1 : "", nAmount1, pszItem2 ? pszItem2 : "", nAmount2});
    }
    std::vector<tagSweepRow> m_vecRows;

    // Reopens the stage detail page of the stored stage, then drops the
    // remaining rounds and the list and hides itself.
    void Close() override;
    int m_nSceneID = 0;
    int m_nRank = -1;
    int m_nChapter = 0;
    int m_nRoundsLeft = 0;
};
