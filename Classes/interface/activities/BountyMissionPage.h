#pragma once
// The bounty (hunt) task page (page-table slot 111, layout
// "bountymissionpage.xml"): the main player's bounty tasks as the server last
// listed them, four rows in view, a description and the star rewards of the
// selected task, and the accept, hand-in, give-up, go and paid refresh
// buttons. The page never changes the task map; the server's bounty list
// message does, and calls RefurbishButtonType. Drawing does not allocate.

#include <cstdint>
#include <map>
#include <string>

#include "interface/framework/FlingScroll.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

struct taskItem;

namespace vx::ui {
class ParticleSystemQuad;
class TypeFont;
}  // namespace vx::ui

class CBountyMissionPage : public vx::ui::Dialog {
public:
    ~CBountyMissionPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // With the team check and the player in a team: the leave-team question
    // only. Otherwise, with the task, vip and hunter tables and a main player:
    // fresh selection and scrolling, the popup.
    void Open(bool bCheckTeam);
    using vx::ui::Dialog::Open;

    void SetGuide(bool bGuide) { m_bGuide = bGuide; }
    // Remembers the id for the next guided open and answers the row of the
    // first task with that id at the current offset; all zeros when none.
    RECTF GetTaskShowRect(int nTaskID);
    // The tasks changed: the buttons and the state effect follow the selected one.
    void RefurbishButtonType() { ButtonShowState(m_nSelectedKey); }

    // The star's table rewards at the main player's level bracket: slot 1
    // experience, 2 money, 3 gold, 4 war soul, and "zhenqi" in the first free
    // slot. Flags and amounts are only set; callers clear them.
    void GetHuntTaskReward(int nUnused, int nStar, int& nValue1, bool& bHave1, int& nValue2, bool& bHave2,
                           int& nValue3, bool& bHave3, int& nValue4, bool& bHave4);
    // The formula rewards of the held task of the id (else the selected bounty
    // task); all 0 when there is neither.
    void GetRewardTaskReward(unsigned int nTaskID, int& nMoney, int& nGold, int& nExp);

    // Sends the paid refresh, or asks to buy gold when the gold is short.
    void RefreshTask();
    // Opens the stage detail page on the task's destination stage (scene
    // "TDESTREGIONID", chapter "TDESTMAPID", the player's rank there).
    void OpenTaskStage(int nTaskID);

    // The row of list index i at the current offset (screen places).
    RECTF RowRect(int nIndex) const;
    // No task in state 1, 2 or above 5.
    bool ListFree() const;
    int TaskCount() const;
    // The task of the key; null when the key is not in the map.
    const taskItem* TaskOf(int nKey) const;
    // The refresh price: "C_HUNT_REFRESH" x 5 + 10.
    int RefreshPrice() const;

    int m_nSelectedKey = 0;
    int m_nTouchID = -1;
    std::string m_strRewardName[4];
    loginui::FlingScroll m_scroll;
    bool m_bShelloutAnim = false;
    vx::ui::Manager::tagSequecenAnim m_shelloutAnim;
    int m_nEffectState = 0;
    bool m_bEffect = false;
    RECTF m_rcEffect{0.0f, 0.0f, 0.0f, 0.0f};
    int m_nGuideTaskID = -1;
    bool m_bGuide = false;
    int m_nCoolDown = 0;

private:
    void Init();
    void SetGuideTask();
    void Select(int nKey, const taskItem& task);
    // With more than four tasks: the key's row fourth in view (bShowKey), else the top.
    void ScrollTo(int nKey, bool bShowKey);
    void ButtonShowState(int nKey);
    void Accept();
    void RewardTips(float x, float y);
    void DrawBackground();
    void DrawRewards();
    void DrawRefreshPrice();
    void DrawRows();
    bool InsideList(const RECTF& rc);
    void DrawRowText(const taskItem& task, const RECTF& rc);
    float MaxOffset() const;
    void ShowButton(unsigned int nID, bool bShow);
    void EnableButton(unsigned int nID, bool bEnable);

    vx::ui::TypeFont* m_pFont = nullptr;
    vx::ui::ParticleSystemQuad* m_pEffect = nullptr;
    unsigned int m_hLeft = 0;
    unsigned int m_hRight = 0;
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wStatic7[9] = {};
    uint16_t m_wStatic8[9] = {};
    uint16_t m_wGroupBox[9] = {};
    uint16_t m_wScrollbar[9] = {};
    uint16_t m_wRow[9] = {};
    uint16_t m_wRowLit[9] = {};
};

// Message-box answers of the page.
void YESREFRESH(void* pParam);
void NOREFRESH(void* pParam);
void OnYseGiveUpTask(void* pParam);
void OnNoGiveUpTask(void* pParam);
void OnYesLeaveTeamAndBountyMissionPage(void* pParam);
void BountyGoToBuyGold(void* pParam);
void BountyCancelGoToBuyGold(void* pParam);
