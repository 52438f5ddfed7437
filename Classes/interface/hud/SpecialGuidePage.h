#pragma once
// Page of page-table slot 78 (layout "specialguidepage.xml"): the queue of
// special-guide cards; the card shown is always the last entry. Without a
// card the page stays hidden.

#include <cstdint>
#include <vector>

#include "vxUI/vxDialog.h"

class CSpecialGuidePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // The town page set opens the card at once (mode 1).
    void Open() override { OpenSpecialGuidePage(1); }
    // Shows the last card when a main player exists and its index is at least
    // 1; mode 1 skips the opening animation.
    void OpenSpecialGuidePage(unsigned int nMode);
    // Queues a card, shown in turn.
    void PushBackSpecialGuideIndex(int nIndex) { m_vGuideIndex.push_back(nIndex); }
    // Drops the first card of the task.
    void DelSpecialGuideIndex(int nTaskID);

    std::vector<int> m_vGuideIndex;
    uint32_t m_dwOpenTime = 0;
    float m_fTextScale = 1.0f;
};
