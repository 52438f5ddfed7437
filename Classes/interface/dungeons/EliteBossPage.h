#pragma once
// Page of page-table slot 167 (layout "elitebosspage.xml").

#include <jansson.h>

#include "vxUI/vxDialog.h"

class CEliteBossPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    // The schedule: 1 for an array of objects (the slots it fills), else 0.
    int InitData(json_t* pList)
    {
        if (!json_is_array(pList)) {
            return 0;
        }
        m_nSlots = 0;
        for (size_t i = 0; i < json_array_size(pList); ++i) {
            if (!json_is_object(json_array_get(pList, i))) {
                return 0;
            }
            ++m_nSlots;
        }
        return 1;
    }
    int m_nSlots = 0;
};
