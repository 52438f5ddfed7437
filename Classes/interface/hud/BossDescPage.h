#pragma once
// Page of page-table slot 170 (layout "bossdescpage.xml"): the shared rules
// popup. A page hands it "@"-separated language ids; the texts are broken
// into lines that scroll by drag and fling inside control 2000 when they do
// not fit. Closing makes the opener the popup again. Drawing does not
// allocate.

#include <cstdint>
#include <string>
#include <vector>

#include "interface/framework/FlingScroll.h"
#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

class CBossDescPage : public vx::ui::Dialog {
public:
    ~CBossDescPage() override;
    bool Create(const char* pszFile) override;
    // Lines of the texts of the ids ("12@34"); 1, or 0 without a text or font.
    int Init(const char* pszIDs, vx::ui::Dialog* pOpener);
    // UI sound 1 and popup.
    void Open() override;
    void HandleInput() override;
    // Hides the page, frees the backgrounds and makes the opener the popup again.
    void Close() override;
    void Render() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // The lines do not fit the text area.
    bool Scrolls() const { return m_vLines.size() > m_nFitLines; }
    float LineHeight() const;
    float MaxOffset() const;

    vx::ui::Dialog* m_pOpener = nullptr;
    vx::ui::TypeFont* m_pFont = nullptr;
    std::vector<std::string> m_vLines;
    size_t m_nFitLines = 0;
    // Offset, drag and fling of the text.
    loginui::FlingScroll m_scroll;
    int m_nTouchID = -1;
    unsigned int m_hLeft = 0;
    unsigned int m_hRight = 0;
    uint16_t m_wStyle8[9] = {};
    uint16_t m_wScrollbar[9] = {};

private:
    void TheArenaHelpDraw();
    void UpdateScrollBar();
};
