#pragma once
// Page of page-table slot 145 (layout "yonghengshouweiscorepage.xml").

#include <jansson.h>

#include "vxUI/vxDialog.h"

class CYonghengshouweiscorePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // The settlement text; its "result" value is the page's result.
    void InitData(const char* pszJson)
    {
        json_t* pRoot = pszJson ? json_loads(pszJson, 0, nullptr) : nullptr;
        json_t* pResult = json_object_get(pRoot, "result");
        m_nResult = json_is_integer(pResult) ? static_cast<int>(json_integer_value(pResult)) : 0;
        json_decref(pRoot);
    }
    int GetResult() const { return m_nResult; }

    int m_nResult = 0;

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(unsigned int nScore)
    {
        m_nScore = nScore;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    unsigned int m_nScore = 0;
};
