#pragma once
// Page of page-table slot 78 (layout "specialguidepage.xml").

#include <set>

#include "vxUI/vxDialog.h"

class CSpecialGuidePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Drops the special guide of the task.
    void DelSpecialGuideIndex(int nTaskID) { m_setGuideTask.erase(nTaskID); }
    std::set<int> m_setGuideTask;
};
