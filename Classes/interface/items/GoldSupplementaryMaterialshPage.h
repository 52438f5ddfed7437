#pragma once
// Page of page-table slot 206 (layout "goldsupplementarymaterialshpage.xml").

#include <map>
#include <string>

#include "vxUI/vxDialog.h"

class CGoldSupplementaryMaterialshPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Feature prompts: one row of the material-fee table, keyed by function name.
    struct MATERIALFEEFUNCTION {
        int canviplevel = 0;
        int showviplevel = 0;
        int functionnameid = 0;
    };
    // One missing material: goods original name, amount held, amount needed.
    struct MATERIALRELATED {
        std::string strOrigName;
        int nHave = 0;
        int nNeed = 0;
    };
    std::map<std::string, MATERIALFEEFUNCTION> m_mapFeeFunction;
};
