#pragma once
// Page of page-table slot 172 (layout "scenesweeppage.xml").

#include "vxUI/vxDialog.h"

class CSceneSweepPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    // The sweep of the scene and difficulty; false when it cannot be filled.
    bool InitData(int nSceneID, int nDifficulty)
    {
        if (nSceneID <= 0) {
            return false;
        }
        m_nSceneID = nSceneID;
        m_nDifficulty = nDifficulty;
        return true;
    }
    int m_nSceneID = 0;
    int m_nDifficulty = 0;

    // One or ten sweeps of the prepared scene; the results page learns the
    // count first so that its sweep-again repeats it.
    void SweepOnce();
    void SweepTen();
    int m_nSweepsAsked = 0;
};
