#pragma once
// Page of page-table slot 50 (layout "chongxingpage.xml").

#include <string>
#include "vxUI/vxDialog.h"

class CChongXingPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    // One or ten star raises of the shown equipment.
    void TouchShenXing() { ++m_nShenXing; }
    void TouchShenXing10Time() { m_nShenXing += 10; }
    void SetResultNotice(const char* pszText) { m_strResultNotice = pszText ? pszText : ""; }
    void PlayChongXingEffect(bool bPlay) { m_bPlayEffect = bPlay; }
    int m_nShenXing = 0;
    std::string m_strResultNotice;
    bool m_bPlayEffect = false;
};
