#pragma once
// Page of page-table slot 185 (layout "strengthenequippage.xml").

#include "vxUI/vxDialog.h"

class CStrengthenEquipPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void FreshPage() { ++m_nFreshCount; }
    void PlayQiangHuaEffect(int nValue) { m_nEffectValue = nValue; }
    int m_nFreshCount = 0;
    int m_nEffectValue = 0;
    bool m_bSeqAnimPlay = false;
};
