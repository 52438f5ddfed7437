#pragma once
// Page of page-table slot 124 (layout "xunbaodialogpage.xml").

#include <string>
#include "vxUI/vxDialog.h"

class CXunbaoDialogPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Opens with the event type and its three values.
    void Open(int nEvent, int n1, int n2, int n3)
    {
        m_nEvent = nEvent;
        m_nValue[0] = n1;
        m_nValue[1] = n2;
        m_nValue[2] = n3;
        ShowWindow(true);
    }
    using vx::ui::Dialog::Open;

    int m_nEvent = -1;
    int m_nValue[3] = {0, 0, 0};

    // ---- Script calls (openers, queries, setters, touches) ----
    // Opens with the event and its text.
    void Open(int nEvent, const char* pszText)
    {
        m_nEvent = nEvent;
        m_strText = pszText ? pszText : "";
        ShowWindow(true);
    }
    std::string m_strText;
};
