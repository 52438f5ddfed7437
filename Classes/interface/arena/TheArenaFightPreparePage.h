#pragma once
// Page of page-table slot 107 (layout "thearenafightpreparepage.xml").

#include <cstdint>
#include <string>

#include "scene/Player.h"
#include "vxUI/vxDialog.h"

class CTheArenaFightPreparePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // The VS opponent (the scene owns the player).
    void AddVsPlayerInfo(CPlayer* pPlayer)
    {
        m_dwVsPlayerID = pPlayer ? pPlayer->GetID() : 0;
        m_strVsName = pPlayer ? pPlayer->GetName() : "";
    }
    uint32_t m_dwVsPlayerID = 0;
    std::string m_strVsName;
};
