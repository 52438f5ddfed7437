#pragma once
// Page of page-table slot 78 (layout "specialguidepage.xml"): the queue of
// special-guide cards; the card shown is always the last entry (a task-table
// row, or 10000 for the fixed card that walks to task 1011). A tap runs the
// card's guide and drops it; the page closes itself when no card is left.
// Without a main player nothing opens or is drawn.

#include <cstdint>
#include <vector>

#include "vxUI/vxDialog.h"

class CSpecialGuidePage : public vx::ui::Dialog {
public:
    static constexpr int kFixedCard = 10000;

    bool Create(const char* pszFile) override;
    // The town page set opens the card at once (mode 1).
    void Open() override { OpenSpecialGuidePage(1); }
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Shows the last card when a main player exists and its index is at least
    // 1; mode 1 skips the opening animation.
    void OpenSpecialGuidePage(unsigned int nMode);
    // Queues a card and opens the page with its opening animation.
    void PushBackSpecialGuideIndex(int nIndex);
    // Drops the first card of the task.
    void DelSpecialGuideIndex(int nTaskID);
    // Mode 1: the pressed look only. Otherwise runs the last card's guide and
    // drops the first card equal to it.
    void touchspecialguidepage(unsigned int nMode);

    std::vector<int> m_vGuideIndex;
    uint32_t m_dwOpenTime = 0;
    float m_fTextScale = 1.0f;
};
