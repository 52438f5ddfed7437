#pragma once
// Page of page-table slot 195 (layout "militaryofficeridentificationpage.xml").

#include "vxUI/vxControl.h"
#include "vxUI/vxDialog.h"

class CMilitaryOfficerIdentificationPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(int nTab, bool bRefresh)
    {
        m_nOpenTab = nTab;
        m_bRefreshOnOpen = bRefresh;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    int m_nOpenTab = 0;
    bool m_bRefreshOnOpen = false;
    // The challenge button of the catalogue's second row at the list's scroll
    // offset (row height: the row template 4003).
    RECTF GetRectPos()
    {
        RECTF rc{0.0f, 0.0f, 0.0f, 0.0f};
        vx::ui::Control* pButton = GetControl(4024);
        if (!pButton) {
            return rc;
        }
        pButton->GetRect(&rc);
        RECTF row{0.0f, 0.0f, 0.0f, 0.0f};
        if (vx::ui::Control* pRow = GetControl(4003)) {
            pRow->GetRect(&row);
        }
        const float fHeight = rc.bottom - rc.top;
        rc.top = rc.top + m_fScrollOffset - (row.bottom - row.top);
        rc.bottom = rc.top + fHeight;
        return rc;
    }
    // Scroll offset of the catalogue list.
    float m_fScrollOffset = 0.0f;

    // The catalogue's bonuses follow the collected generals: read again.
    void ReadAttributesData() { ++m_nAttributeReads; }
    int m_nAttributeReads = 0;
};
