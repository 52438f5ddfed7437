#pragma once
// The VIP page (page-table slot 41, layout "vippage.xml"): the player's VIP
// level, the charge still needed for the next level with its bar, the time
// left of a timed VIP level, and the privileges of any level, browsed level
// by level with two arrows (a list that scrolls from 6 lines, 42 units a
// line). Opened over a parent, to which it gives the pop-up back on closing.
// Nothing is sent to the server. Drawing does not allocate.

#include <map>
#include <string>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

class CVIPPage : public vx::ui::Dialog {
public:
    ~CVIPPage() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // Pops the page up over the parent it returns to; with a main player in a
    // team the team panel asks to leave the team instead. Nothing without a
    // main player or the VIP table.
    void Open(vx::ui::Dialog* pParent);
    using vx::ui::Dialog::Open;
    // Builds the page state; 0 without a main player or the VIP table.
    int VipPageInit();
    // Draws the privilege lines from the first one.
    void VipPrivilegeOutput(int nFirst);
    // "vipvalue" of the next level minus the VIP experience, at least 0.
    int ExperienceNeeded() const;
    // The charge bar's filled share (0..1), with the experience and the next
    // level's "vipvalue" it shows.
    float ChargeFraction(int* pE, int* pV) const;

    std::map<int, std::vector<int>> m_mapPrivilege;
    unsigned int m_nLevelCount = 1;
    unsigned int m_nShownLevel = 1;
    unsigned int m_nPrivilegeCount = 0;
    int m_nExpNeeded = 0;
    vx::ui::Dialog* m_pParent = nullptr;
    int m_nTouchID = -1;
    int m_nPressedArrow = -1;
    bool m_bDrag = false;
    float m_fOffset = 0.0f;
    float m_fDelta = 0.0f;
    int m_nInertia = 0;
    float m_fInertiaStep = 0.0f;
    POINTF m_ptLast = {0, 0};
    POINTF m_ptStart = {0, 0};

private:
    // The shown level changed: list reset, "%d/%d" and the scroll bar.
    void ShowLevel();
    void SetupBar();
    void DrawTopBar();
    void DrawNextLevel();
    void DrawProgress();
    void DrawTimeLeft();

    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned int m_hTextures[2] = {0, 0};
    uint16_t m_wScrollbar[9] = {};
    uint16_t m_wStatic8[9] = {};
    uint16_t m_wFrames[3][9] = {};
    std::vector<std::string> m_vTitle;
    char m_szTexts[3][32] = {};
    char m_szText[256] = {};
};
