#pragma once
// The script-driven activity bar of the town screen (page-table slot 27). Its
// drawing, touches and activity checks come with the activity pages; the
// script-driven part kept here is the destroy function and the restart.

#include <map>
#include "interface/framework/DialogBase.h"
#include "vxMath/vxMath.h"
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

    // Whether a tap at the point lands on one of the bar's icons; the icons
    // come with the activity pages, so none takes a tap yet.
    bool BinActivityControl(const POINTF&) { return false; }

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

    // ---- Script calls (openers, queries, setters, touches) ----
    void SetShowAnim(int nActivityID, bool bShow, int nValue)
    {
        m_mapShowAnim[nActivityID] = bShow;
        (void)nValue;
    }
    void TouchActivityByID(int nActivityID) { m_nTouchedActivity = nActivityID; }
    std::map<int, bool> m_mapShowAnim;
    int m_nTouchedActivity = 0;
};
