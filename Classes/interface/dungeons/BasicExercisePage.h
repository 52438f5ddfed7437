#pragma once
// Page of page-table slot 80 (layout "basicexercisepage.xml").

#include "vxUI/vxDialog.h"

class CBasicExercisePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    void Open(int nID, bool bRefresh)
    {
        (void)nID;
        (void)bRefresh;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;

    // The cave scene the page belongs to.
    int m_nSceneID = 0;

    // ---- Script calls (openers, queries, setters, touches) ----
    int GetExercise() const { return m_nExercise; }
    void ResetExercise() { m_nExercise = 0; }
    int m_nExercise = 0;
};
