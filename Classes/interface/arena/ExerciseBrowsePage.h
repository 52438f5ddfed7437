#pragma once
// Page of page-table slot 109 (layout "exercisebrowsepage.xml").

#include "vxUI/vxDialog.h"

class CExerciseBrowsePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // 1 when the scene is one of the activity's scenes; the activity table's
    // scene lists come with the activity pages.
    int IsMeInActivityScene(int nActivityID, int nSceneID) const
    {
        (void)nActivityID;
        (void)nSceneID;
        return 0;
    }
    void Open(bool bRefresh)
    {
        (void)bRefresh;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
};
