#pragma once
// The scene-loading page (page-table slot 8); its done flag is set when its last loading step finishes.

#include "vxUI/vxDialog.h"

class CWaitingEnterScenePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // The last loading step has finished.
    bool m_bLoadingDone = false;
};
