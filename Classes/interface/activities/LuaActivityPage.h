#pragma once
// The script-driven activity bar of the town screen (page-table slot 27). Its
// drawing, touches and activity checks come with the activity pages; the
// script-driven part kept here is the destroy function and the restart.

#include "interface/framework/DialogBase.h"
#include "vxTime.h"

class CLuaActivityPage : public CDialogBase {
public:
    CLuaActivityPage() { m_strScriptName = "CLuaActivityPage"; }

    using CDialogBase::Create;
    // Only forces a fresh activity check; the bar stays visible.
    void Close() override { m_dwLastCheckTime = 0; }
    void Render() override { ParentRender(); }
    void HandleInput() override {}

    unsigned int m_dwLastCheckTime = 0;

    // Role data: a level gained re-checks the bar's activities (the bar's own
    // script host comes with the bar); the check time restarts the periodic one.
    void DetectLuaActivityPage() { m_dwLastCheckTime = vx::time::GetCurTime(); }

    // The rectangle of the activity's icon on the bar; all zeros while the bar
    // shows no icon for it (its icons come with the activity pages).
    RECTF GetActivityControlRectf(unsigned int nActivityID) const
    {
        (void)nActivityID;
        return RECTF{0.0f, 0.0f, 0.0f, 0.0f};
    }
    // An activity hidden while its icon flies to the bar; 0 shows all again.
    void SetNotShwoActivityId(int nActivityID) { m_nNotShowActivityID = nActivityID; }
    int m_nNotShowActivityID = 0;
};
