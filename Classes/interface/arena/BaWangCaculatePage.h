#pragma once
// Page of page-table slot 143 (layout "bawangcaculatepage.xml").

#include <jansson.h>

#include "vxUI/vxDialog.h"

class CBaWangCaculatePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    // The tally: true when at least one line was read and every element is a line (an object).
    bool InitData(json_t* pList)
    {
        m_nLines = 0;
        for (size_t i = 0; i < json_array_size(pList); ++i) {
            if (!json_is_object(json_array_get(pList, i))) {
                return false;
            }
            ++m_nLines;
        }
        return m_nLines > 0;
    }
    int m_nLines = 0;
};
