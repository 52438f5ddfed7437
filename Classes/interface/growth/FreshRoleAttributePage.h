#pragma once
// Page of page-table slot 182 (layout "freshroleattributepage.xml"): so far
// the side function bar's entries that the full-screen pages draw.

#include <cstdint>
#include <string>
#include <vector>

#include "interface/equipment/EquipMarks.h"
#include "interface/items/GoodDesc2Page.h"
#include "vxUI/vxDialog.h"

class CFreshRoleAttributePage : public vx::ui::Dialog, public CEquipMarks {
public:
    // One entry of the side function bar, a row of the role function table.
    struct FUNCTIONBOUTTON {
        uint32_t dwSortID = 0;
        uint32_t dwIconID = 0;
        uint32_t dwImageSetID = 0;
        uint32_t dwTaskID = 0;
        // Global function of the public script run when the entry is tapped.
        std::string strCallFunction;
        // Role variable that unlocks the entry; empty: always unlocked.
        std::string strScriptVariable;
    };

    bool Create(const char* pszFile) override;
    void Open(int nTab)
    {
        (void)nTab;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;

    // The first eight rows of the role function table, ordered by sort key.
    void ReadFunctionData();
    static bool FunctionsSortSeria(const FUNCTIONBOUTTON& a, const FUNCTIONBOUTTON& b) { return a.dwSortID < b.dwSortID; }
    const std::vector<FUNCTIONBOUTTON>& GetFunctionEntries() const { return m_vFunctions; }

    // Shows the description of the player's item worn at the position (1-9)
    // unless that item is already the one shown.
    void FreshDescinfo(int nPosition);
    // Refreshes the shown role attributes (the page shows none yet).
    void SetRoleAttribute() {}
    // The worn item described, and its description lines.
    std::string m_strDescUUID;
    CGoodDesc2Page::Description m_descHead;
    CGoodDesc2Page::Description m_descBody;

private:
    std::vector<FUNCTIONBOUTTON> m_vFunctions;

public:
    // ---- Script calls (openers, queries, setters, touches) ----
    int m_nUpState = 0;
};
