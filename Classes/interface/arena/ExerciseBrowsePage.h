#pragma once
// Page of page-table slot 109 (layout "exercisebrowsepage.xml").

#include <map>
#include <set>
#include <string>
#include <vector>

#include "interface/framework/PageRects.h"

#include "vxUI/vxDialog.h"

class CExerciseBrowsePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // 1 when the activity-info row of the activity lists the scene in its
    // "sceneid" cell (ids separated by ':'), else 0. The scene map is read on
    // the first call that finds scenes; asked every frame afterwards.
    int IsMeInActivityScene(int nActivityID, int nSceneID);
    void Open(bool bRefresh)
    {
        (void)bRefresh;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;

    // ---- Script calls (openers, queries, setters, touches) ----
// Where a button is drawn; all zeros when it is not shown.
    RECTF GetButtonRectF(int nButton) const { return m_buttonRects.Find(nButton); }
    // Starts the card at the index by its label, after re-reading the card
    // list when bReload is set; an index past the list does nothing.
    void TouchVsByIndex(int nIndex, bool bReload);

    // One card of the browser, from a row of the activity-info table.
    struct ACTIVITY {
        int nID = 0;
        int nOpen = 0;  // 0 when closed (or the role is below its open level)
        int nNameID = 0;
        int nOpenLevel = 0;
        int nSynopsisID = 0;
        int nIcon = 0;
        int nImageSet = 0;
        std::string strEvent;
        int nLabel = 0;  // 1 ladder, 2 five-against-one room, 3 offline arena
    };
    // Rebuilds the card list; 0 when the activity-info table is not loaded.
    int ReadTableInfo();
    // Start a card's mode (the shared checks first).
    void TianTi(int nIndex, bool bReload);
    void BaWangVs(int nIndex, bool bReload);
    void OffLineVs(int nIndex, bool bReload);
    std::vector<ACTIVITY> m_vActivities;

    PageRects<int> m_buttonRects;
    // Activity id to its scene ids.
    std::map<int, std::set<int>> m_mapActivityScene;
};
