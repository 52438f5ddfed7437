#pragma once
// The map line choice (page-table slot 132, layout "gamepointlinepage.xml"):
// the lines of the current map in two columns with a load icon and a text,
// scrolling with a fling beyond twelve entries; a tap on the current line
// toasts, any other line is entered. Gold, money and stamina are drawn on
// its full-screen background.

#include <cstdint>
#include <vector>

#include "interface/framework/FlingScroll.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CGamePointLinePage : public vx::ui::Dialog {
public:
    struct LINEINFO {
        int nLineID = 0;
        // The server's load value was below 2.
        bool bFree = false;
    };

    ~CGamePointLinePage() override;

    bool Create(const char* pszFile) override;
    void HandleInput() override;
    void Render() override;
    void Close() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    void LineInfoClear() { m_vLines.clear(); }
    void SetLineInfo(int nLineID, bool bFree) { m_vLines.push_back(LINEINFO{nLineID, bFree}); }
    // With the team check and the player in a team: the leave-team question
    // first. Otherwise (with the "viplist" table) fresh scrolling and the popup.
    void Open(bool bTeamCheck);
    void Init();
    // The largest scroll offset: one pitch per row beyond the six that fit.
    float MaxOffset() const;
    // The entry's frame cell at the current offset.
    RECTF FrameCell(size_t nIndex) const;

    int m_nTouchID = -1;
    int m_nSelected = -1;
    float m_fPitch = 0.0f;
    loginui::FlingScroll m_scroll;
    std::vector<LINEINFO> m_vLines;
    vx::ui::Manager::tagSequecenAnim m_moreAnim;
    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned int m_hLeft = 0;
    unsigned int m_hRight = 0;
    uint16_t m_wFrame[9] = {};

    static constexpr size_t kVisibleEntries = 12;

private:
    void BackgroundRender();
    void LineChooseDraw(int nFirstRow);
    RECTF Cell(size_t nIndex, unsigned int nLeftID, unsigned int nRightID) const;
};

// The message box's yes: leaves the team, closes the team pages and opens the line list.
void OnYesLeaveTeamAndGamePointLinePage(void* pParam);
