#pragma once
// Page of page-table slot 182 (layout "freshroleattributepage.xml").

#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CFreshRoleAttributePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    void Open(int nTab)
    {
        (void)nTab;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;

    // One entry of the side function bar: its icon, the navigation script's
    // global function it runs and the role variable that unlocks it (empty:
    // always unlocked).
    struct tagFunctionEntry {
        int nImageSet = 0;
        int nIcon = 0;
        std::string strFunction;
        std::string strUnlockVar;
    };
    std::vector<tagFunctionEntry>& GetFunctionEntries() { return m_vFunctions; }

private:
    std::vector<tagFunctionEntry> m_vFunctions;
};
