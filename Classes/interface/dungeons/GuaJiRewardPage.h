#pragma once
// The idle-fight reward popup (page-table slot 3, layout
// "guajirewardpage.xml"): up to 14 item slots with icon, quality frame and
// amount, and two buttons that empty the list and close the popup. Whoever
// shows the idle fight's results fills the list after Open. Main thread only.

#include <cstdint>
#include <list>

#include "vxUI/vxDialog.h"

class CGuaJiRewardPage : public vx::ui::Dialog {
public:
    // One earned item.
    struct tagReward {
        int nImageSet = 0;
        int nIcon = 0;
        int nAmount = 0;
        int nUnused = 0;
        int nQuality = 0;  // 1-4 select the frame
        bool bFramed = false;
    };
    static constexpr unsigned int kSlots = 14;

    ~CGuaJiRewardPage() override;
    bool Create(const char* pszFile) override;
    // Click sound 1, the style images, an empty list, popped up.
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;

    // The frame icon of image set 15 for a quality: 1-4 give 5-8, any other 0.
    static unsigned int FrameIcon(int nQuality);

    std::list<tagReward> m_listReward;

private:
    void DrawDivider();

    vx::ui::Window* m_pFrames[5] = {};
    vx::ui::Window* m_pDivider = nullptr;
    vx::ui::Window* m_pSlots[kSlots] = {};
    vx::ui::Window* m_pButtons[2] = {};
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wStatic7[9] = {};
    uint16_t m_wGroup[9] = {};
    char m_szText[16] = {};
};
