#pragma once
// Page of page-table slot 166 (layout "summonbosspage.xml").

#include <jansson.h>

#include "vxUI/vxDialog.h"

class CSummonBossPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Enters the fight against the summoned boss.
    void EnterFight(int nBossID)
    {
        m_nBossID = nBossID;
        ShowWindow(true);
    }

    int m_nBossID = 0;

    // ---- Script calls (openers, queries, setters, touches) ----
    // The boss list: 1 when every entry has "bossindex", "isopen", "haveboss"
    // and a "bosslev" of at least 21; the entries read stay on a refusal.
    int InitData(json_t* pList)
    {
        if (!json_is_array(pList)) {
            return 0;
        }
        m_nBossCount = 0;
        for (size_t i = 0; i < json_array_size(pList); ++i) {
            json_t* e = json_array_get(pList, i);
            json_t* pLev = json_object_get(e, "bosslev");
            if (!json_object_get(e, "bossindex") || !json_object_get(e, "isopen") || !json_object_get(e, "haveboss") ||
                !json_is_number(pLev) || json_number_value(pLev) < 21.0) {
                return 0;
            }
            ++m_nBossCount;
        }
        return 1;
    }
    int m_nBossCount = 0;
};
