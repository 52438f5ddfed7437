#pragma once
// Page of page-table slot 126 (layout "partnersystempage.xml").

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CPartnerSystemPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Opens the page for the scene; the origin says which page led here.
    void Open(int /*nSceneID*/, int, int, int /*nFrom*/) { vx::ui::Dialog::Open(); }
    using vx::ui::Dialog::Open;

    // Role data: the role counts the offered union members and asks whether
    // the first one is free.
    struct PARTNER {
        int32_t id = 0;
        std::string name;
        int32_t occupation = 0;
        int32_t level = 0;
        int32_t power = 0;
        uint32_t free = 0;
        int32_t price = 0;
        int32_t freeTime = 0;
    };
    bool GetFirstPlayerIsFree() const { return !m_vPartners.empty() && m_vPartners.front().free != 0; }
    std::vector<PARTNER> m_vPartners;

    // ---- The union member list as partners ----
    // 1 while the page waits for the member list it asked for.
    int FromPartnerOpen() const { return m_bFromPartner ? 1 : 0; }
    // Readies the partner list for a new member list: 1.
    int InitPartnerInfo()
    {
        m_vPartners.clear();
        return 1;
    }
    void SetPartnerInfo(const PARTNER& partner) { m_vPartners.push_back(partner); }
    // Shows the partners; the request is answered.
    void OpenParthenPage()
    {
        m_bFromPartner = false;
        vx::ui::Dialog::Open();
    }
    bool m_bFromPartner = false;
};
