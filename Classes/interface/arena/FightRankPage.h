#pragma once
// The five-row ranking board over a fight scene (page-table slot 46, layout
// "fightrankpage.xml"): each row a rank badge, a name and a value. A row
// whose name changes flips (its bar collapses and opens twice) and then
// glows twice. Nothing in the client fills the ranking map: Open shows the
// map's first five entries followed by five fixed rows. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CFightRankPage : public vx::ui::Dialog {
public:
    struct _RANK_NEWS_ {
        int32_t nValue = 0;
        std::string strName;
    };
    struct Row {
        int32_t nState = 0;
        int32_t nPhaseStart = 0;
        bool bActive = false;
        RECTF rcBar{};
    };
    static constexpr int kRows = 5;

    bool Create(const char* pszFile) override;
    // Refresh, show, make active, then the five fixed rows.
    void Open() override;
    void Close() override;
    void HandleInput() override {}
    void Render() override;
    // Starts the flips of rows whose name changes and rebuilds the entries from the map.
    void Refresh();

    float m_fTextScale = 0.8f;
    int32_t m_nGlowAlpha[kRows] = {};
    RECTF m_rcBadge[kRows] = {};
    Row m_Rows[kRows];
    std::vector<_RANK_NEWS_> m_vecNews;
    // Value to name, read in ascending key order.
    std::map<int, std::string> m_mapRank;

private:
    void StepRow(int i);
    vx::ui::Window* m_pRowCtrl[kRows] = {};
};
