#pragma once
// The mining reward grid (page-table slot 88, layout "miningrewardpage.xml",
// a popup): fourteen reward slots under a panel. Nothing in the game adds
// entries yet, so every slot shows the empty-slot icon; scripts open the page
// through the page table. Main thread only.

#include <cstdint>
#include <vector>

#include "vxUI/vxDialog.h"

class CMiningRewardPage : public vx::ui::Dialog {
public:
    static constexpr int kSlots = 14;

    // One reward of the grid: its icon, count and quality frame.
    struct RewardEntry {
        unsigned int nImageSet = 0;
        unsigned int nIcon = 0;
        int32_t nCount = 0;
        unsigned int nQuality = 0;
    };

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    // Click sound 1, the frame styles, the popup.
    void Open() override;
    void Close() override;

    // Kept empty: the grid's filling is not settled.
    std::vector<RewardEntry> m_listEntry;

private:
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wStatic7[9] = {};
    uint16_t m_wGroupBox[9] = {};
};
