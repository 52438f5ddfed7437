#pragma once
// Page of page-table slot 64 (layout "mercenarylistpage.xml"): the offline
// players that may be hired. The page owns the players it lists.

#include <cstdint>
#include <vector>

#include "vxUI/vxDialog.h"

class COfflinePlayer;

class CMercenaryListPage : public vx::ui::Dialog {
public:
    static constexpr size_t kMaxMercenary = 5;

    struct tagMercenary {
        uint32_t dwValue2 = 0;
        uint32_t dwValue1 = 0;
        COfflinePlayer* pPlayer = nullptr;
    };

    ~CMercenaryListPage() override;
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    void ClearMercenaryList();
    // Keeps the player while fewer than five are listed, else releases it.
    void AddOneMercenary(uint32_t dwValue2, uint32_t dwValue1, COfflinePlayer* pPlayer);
    void ShowList() { m_bListShown = true; }

    std::vector<tagMercenary> m_vMercenary;
    bool m_bListShown = false;
};
