#pragma once
// The endless trial tower (page-table slot 97, layout "endlesstrialpage.xml"):
// 100 floors as 25 rows of four in a scrolling window, the run's progress, the
// reward of the floor reached, and the start, continue, sweep, reset,
// floor-reward and rules buttons. The page keeps no run state: it reads the
// main player's role variables every frame and asks through scripts; the
// answers come back through OnceChallenge and ResetChallenge. Main thread only.

#include <cstdint>
#include <string>

#include "interface/framework/FlingScroll.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CEndlessTrialPage : public vx::ui::Dialog {
public:
    CEndlessTrialPage();

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    // Without a main player or font 0 nothing; else re-reads the role
    // variables, applies the button rules and pops the page up.
    void Open() override;
    void Close() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Feature prompts: the endless-trial count shown on its icon: 1 when
    // "T_ENTER_COUNT" or "TOWER_CONTINUE" is 0, plus, with a positive VIP
    // "floorreset", that minus "CLIENT_FLOOR_NUM".
    int GetShowNum();
    // 1 when the tower may be entered now: never entered today, no last entry
    // time, or 600 s or more since it; else 0.
    int GetEndlessTrialEnterNumber();
    bool IsEnterScene() const { return m_bEnterScene; }
    void ResetEnterScene() { m_bEnterScene = false; }
    // The server's answer to the sweep request: 0 starts the sweep display
    // over the duration (ms); 1-3 are refusals shown as notices.
    void OnceChallenge(int nType, unsigned int nDuration);
    // The server's answer to a reset purchase: 0 done; 1 and 2 refusals.
    void ResetChallenge(int nType);
    // Draws floor rows r0 and r0 + 1 and advances the sweep display.
    void DrwaFloorStructure(int nFirstRow);

    // The sweep button's shown gold cost: whole blocks of five below the best
    // floor not yet swept, 2 each.
    int ShownSweepCost() const;
    // The floor row height (height of the floor window).
    float RowHeight() const { return m_fRowHeight; }

    // ---- state (read by the tests) ----
    // The floor rows scroll with offsets from 0 down to -(rows - 1) * row height.
    loginui::FlingScroll m_scroll;
    int m_nTouchID = -1;
    int m_nPendingButton = -1;
    int m_nPendingFloor = -1;
    RECTF m_rcTouchedCell = {0.0f, 0.0f, 0.0f, 0.0f};
    bool m_bEnterScene = false;
    bool m_bSweeping = false;
    uint32_t m_dwStepStart = 0;
    uint32_t m_dwSweepDuration = 0;
    int m_nSweepFloor = 0;
    int m_nBestFloor = 0;
    bool m_bHasReward = false;
    int m_nRewardExp = 0;
    std::string m_strGoods1;
    int m_nGoods1 = 0;
    std::string m_strGoods2;
    int m_nGoods2 = 0;
    vx::ui::Manager::tagSequecenAnim m_lastAnim;

private:
    void ApplyButtonStates();
    void ApplySweepRule();
    void SetMaxFloorText();
    void RunButtonTouch(int nButton);
    void RunFloorTouch(int nValue);
    void DrawRewardSlots();
    void DrawBigNumber();
    void DrawTitle();

    vx::ui::TypeFont* m_pFont = nullptr;
    float m_fRowHeight = 0.0f;
    uint16_t m_wGroupBox[9] = {};
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wStatic7[9] = {};
    char m_szSweepText[256] = {};
};
