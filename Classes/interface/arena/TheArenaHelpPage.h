#pragma once
// The arena rules (page-table slot 105, layout "thearenahelppage.xml"): the
// language texts listed in text 14200 ("@" between ids), each wrapped to the
// row control's width, scrolled by dragging with coasting. Opened by the
// arena hub's help button; closing brings the hub back. Main thread only.

#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CTheArenaHelpPage : public vx::ui::Dialog {
public:
    ~CTheArenaHelpPage() override;
    bool Create(const char* pszFile) override;
    // Sound 1, Init, then the popup; without the font the hub comes back.
    void Open() override;
    // Brings the arena hub back and hides the page.
    void Close() override;
    void HandleInput() override;
    void Render() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // 0 without font 0.
    int Init();
    void AccordContent();
    void StringParsing(int nID, float fWidth);
    void TheArenaHelpDraw(int nFirst);

    bool Overflows() const { return static_cast<int>(m_vecLines.size()) > m_nVisibleRows; }
    float RowHeight() const;
    float MaxOffset() const;

    int m_nTouchID = -1;
    int m_nVisibleRows = 0;
    bool m_bDragging = false;
    float m_fOffset = 0.0f;
    float m_fLastStep = 0.0f;
    int m_nCoast = 0;
    float m_fCoastStep = 0.0f;
    float m_fLastX = 0.0f, m_fLastY = 0.0f;
    float m_fStartX = 0.0f, m_fStartY = 0.0f;
    std::vector<std::string> m_vecLines;

private:
    void SetBarRange();
    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wFrame[9] = {};
    uint16_t m_wTrack[9] = {};
};
