#pragma once
// The fight controls (page-table slot 14).

#include "vxUI/vxDialog.h"

class CMainScenePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // The combo counter; drawn by the frame's battle HUD step.
    void RenderBattleNum() {}
    void CheckDirTouch() {}
};
