#pragma once
// Page of page-table slot 146 (layout "monthcardpage.xml").

#include "vxUI/vxDialog.h"

class CMonthCardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void SetData(int a, int b, int c, int d, int e, int f)
    {
        const int v[6] = {a, b, c, d, e, f};
        for (int i = 0; i < 6; ++i) {
            m_nValue[i] = v[i];
        }
    }
    int m_nValue[6] = {0, 0, 0, 0, 0, 0};
};
