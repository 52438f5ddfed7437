#pragma once
// The ladder (page-table slot 168, layout "highladderchallengepage.xml"):
// five opponents as models with rank, name, level and power, the player's own
// ladder values, fights left and cool-down with their purchases, the daily
// reward with its countdown, the last five fight records and a rules view.
// Choosing an opponent starts the fight in the current scene.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "vxModel/vxModelInstance.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CPlayer;
class CScene;

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CHighLadderChallengePage : public vx::ui::Dialog {
public:
    static constexpr int kSlots = 5;
    static constexpr size_t kRecords = 5;

    // One opponent slot.
    struct tagPlayerModelInfo {
        tagPlayerModelInfo();
        ~tagPlayerModelInfo();
        tagPlayerModelInfo(const tagPlayerModelInfo&) = delete;
        tagPlayerModelInfo& operator=(const tagPlayerModelInfo&) = delete;
        // Back to the empty values (the control pointers stay).
        void Empty();

        vx::ui::Control* pBox = nullptr;
        vx::ui::Control* pRank = nullptr;
        vx::ui::Control* pPower = nullptr;
        vx::ui::Control* pName = nullptr;
        vx::ui::Control* pLevel = nullptr;
        vx::ui::Control* pFrame = nullptr;
        vx::ui::Control* pPortrait = nullptr;
        vx::ui::Control* pLabel = nullptr;
        vx::ui::Control* pChallenge = nullptr;
        CPlayer* pPlayer = nullptr;
        int nLadderRank = 0;
        bool bOccupied = false;
        float fFacing = -90.0f;
        int nObjectID = 0;
        // The page owns the player only while no scene took it.
        bool bOwned = false;
        vx::model::tagAnimInfo body;
        vx::model::tagAnimInfo* pWeapon = nullptr;
        vx::model::tagAnimInfo* pWing = nullptr;
    };

    // One goods of the daily reward.
    struct Reward {
        std::string strName;
        int nNameId = 0;
        int nImageSet = 0;
        int nIcon = 0;
        int nGoodsType = 0;
        int nFramed = 0;
        int nFrameIcon = 0;
        uint32_t dwColor = 0xffffffffu;
        int nCount = 0;
    };

    CHighLadderChallengePage();
    ~CHighLadderChallengePage() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    // Hides the page and takes every opponent out of the scene except the one
    // with the object id given (-1 keeps none).
    void Close(int nKeepID);
    // A plain close keeps no opponent.
    void Close() override { Close(-1); }
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // ---- Ladder messages ----
    void ClearHighLadderAllPlayer();
    // Takes the opponent: the current scene owns it once added, else the page.
    void PushPlayer(CPlayer* pPlayer);
    // The players of the occupied slots, in slot order.
    std::vector<CPlayer*> GetPlayers();
    void SetRenderAcceptData(bool bWaiting);
    void SetRobitIndex(int nObjectID);
    // Adds a fight record line; the page keeps the newest five, newest first.
    void PushHighLadderNotice(int nHour, int nMinute, bool bWon, bool bAttacked, const char* pszName, int nUnused,
                              int nKind, int nRank);
    void ClearHighLadderNotice() { m_listRecord.clear(); }
    static void RequireLadderFighterList();

    // ---- Fights left and cool-down ----
    int GetCurHaveFightTime() const;
    // Recomputes the cool-down at most once a second; true when none is left.
    bool FreshFightWaitTime();
    void TouchBuyFightTime();
    void NotifyCanBotBuyFightTime();
    void TouchBuyFightWaitTime();

    void FreshPageShowContent();
    // The first cell's left edge of n cells w wide, 5 apart, centred on the strip.
    static float RewardCellLeft(float fLeft, float fWidth, float w, int n);
    // Seconds to the next daily reward at 22:00 from s seconds after midnight.
    static int RewardCountdown(int nSecondsOfDay);

    // ---- State ----
    int m_nPageMode = 0;
    tagPlayerModelInfo m_slots[kSlots];
    vx::ui::TypeFont* m_pFont = nullptr;
    std::vector<int> m_vecMainIDs;
    std::vector<int> m_vecRulesIDs;
    unsigned int m_hTitleBar = 0;
    uint16_t m_StaticImg[9] = {};
    uint16_t m_Static4Img[9] = {};
    uint16_t m_Static8Img[9] = {};
    uint16_t m_ScrollImg[9] = {};
    std::list<std::string> m_listRecord;
    std::vector<std::string> m_vecRules;
    float m_fRulesScroll = 0.0f;
    float m_fDownX = 0.0f;
    float m_fDownY = 0.0f;
    float m_fLastY = 0.0f;
    vx::ui::Manager::tagSequecenAnim m_ClaimAnim;
    unsigned int m_hBackLeft = 0;
    unsigned int m_hBackRight = 0;
    bool m_bRenderAcceptData = false;
    float m_fSpinAngle = 0.0f;
    std::vector<Reward> m_vecRewards;
    int m_nPressedReward = -1;
    bool m_bRulesPressed = false;
    int m_nWaitLeft = 0;
    uint32_t m_dwWaitFreshTime = 0;
    int m_nWaitLength = 0;
    int m_nTouchID = -1;
    int m_nShopPress = -1;
    bool m_bChallengeState = false;
    uint32_t m_dwRobotID = 0xFFFFFFFFu;
    uint32_t m_dwLastFrame = 0;
    bool m_bWaitFreshed = false;

private:
    // The slot's player while the scene still holds it (or the page owns it).
    CPlayer* SlotPlayer(const tagPlayerModelInfo& s) const;
    void ReleaseSlot(tagPlayerModelInfo& s, bool bDeferred, int nKeepID);
    void LoadRewards();
    void StartFight(tagPlayerModelInfo& s);
    void SendPlayerQuery(tagPlayerModelInfo& s);
    void RenderChooseRolePage(uint32_t dwFrame);
    void RenderRulesPage();
    void RenderFightTexts();
    void FreshGetRewardButtonState(uint32_t dwFrame);
    float RulesPitch() const;
    int RulesMax() const;
    int RewardUnder(float x, float y);
};
