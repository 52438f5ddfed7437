#pragma once
// Page of page-table slot 48 (layout "qianghuapage.xml").

#include <list>
#include <string>

#include "interface/equipment/DescScroll.h"
#include "interface/items/GoodDesc2Page.h"
#include "vxUI/vxDialog.h"

class CGoods;
class CPlayer;
namespace vx::ui {
class ParticleSystemQuad;
}

class CQianghuaPage : public vx::ui::Dialog {
public:
    // A ten-step run sends this many requests in all.
    static constexpr int kRunSteps = 10;
    // During a run the close button waits this long after the opening.
    static constexpr uint32_t kCloseWait = 3000;
    // Ways of a run.
    static constexpr int kGoldRun = 1;
    static constexpr int kRuneRun = 2;
    // One result notice: green when bSucc, else red.
    struct tagQingHuaNotice {
        std::string text;
        bool bSucc = false;
    };

    CQianghuaPage();
    ~CQianghuaPage() override;
    // A description run with a size: in the name block size 1 is drawn at
    // scale 1.0, any other size at 0.8.
    struct tagDescContent : CGoodDesc2Page::tagDescContent {
        int size = 0;
    };
    using DescLine = std::list<tagDescContent>;
    using Description = std::list<DescLine>;

    // The two boxes' offsets start at their tops; the three effects.
    bool Create(const char* pszFile) override;
    // Polls the step buttons and the close button.
    void HandleInput() override;
    void Open() override;
    // Hides the page; empties the notices and the result text.
    void Close() override;
    // Drag scrolling of box 1200 (by the count lines) and box 2200 (by the
    // info count lines), after the dialog's own handling.
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // Background, controls, the name block and the three line boxes, foreground.
    void Render() override;
    // The glide of both boxes, one frame.
    void AutoMove();
    // Shows the page for the main player's bag or worn goods of that id; any
    // run ends.
    void Open(const char* pszUUID);
    std::string m_strGoodsID;
    // Rebuilds every line list from the goods and resets the scrolling.
    void FreshGoodInfo();
    // The shown goods; null when the player or the goods is gone.
    CGoods* HeldGoods() const;

    // The strengthen bonus of a level: rate ("propery" / 10000) and flat
    // ("basepropery"); both 0 for level 0 or below; unchanged without a player.
    void GetCurPinZhiLevelAdd(float& fRate, int nLevel, int nQuality, int& nFlat);
    // The cost of one strengthen level: money, gold, odds (percent), the level
    // lost on failure, the bonus rate and flat, and the runes it takes (at
    // least 1), scaled by the strengthen parameters of the cap, the position
    // and the quality. Money and gold are -1 when a table is missing; nothing
    // changes without a main player.
    void GetUpgradeExpend(int& nMoney, int& nGold, int& nOdds, int& nFailUpgrade, float& fPropery, int nLevel,
                          int nQuality, int& nBasePropery, int nLevelCap, std::string& strRuneName, int& nRuneNameID,
                          int& nRuneCount, int nPosition, bool bGoldToMoney);

    // ---- Description lines ----
    // Name block into title; present attributes into current, those after the
    // next step into after (only below the cap); every line of current and
    // after, in order, into count. The sums are the goods' sell values.
    // Everything stays empty without a player or goods of that id.
    void SetGoodDescLineInfoLeft(const char* pszGoodsID, Description& title, Description& count,
                                 Description& current, Description& after, unsigned int& nSumA, unsigned int& nSumB);
    // Odds, VIP protection and cost lines into infoCount, the drawn subset
    // into info; stores the next step's costs below. spare is emptied and the
    // sums set to 0.
    void SetGoodDescLineInfoRight(const char* pszGoodsID, Description& spare, Description& infoCount,
                                  Description& info, unsigned int& nSumA, unsigned int& nSumB);
    void ClearDescContent();

    // The strengthen cap of the shown goods (its level limit, at least 20).
    int m_nLevelCap = 20;
    Description m_title;
    Description m_count;
    Description m_spare;
    Description m_infoCount;
    Description m_current;
    Description m_after;
    Description m_info;
    // Scroll state of box 1200 and box 2200.
    DescScroll m_leftScroll;
    DescScroll m_rightScroll;
    float m_fTouchDownY = 0.0f;
    uint32_t m_dwTouchDownTime = 0;
    uint32_t m_dwTouchUpTime = 0;
    // The next step as the right builder found it.
    std::string m_strOdds;
    int m_nNextMoney = 0;
    int m_nNextGold = 0;
    int m_nNextRunes = 0;
    int m_nRuneNameID = 0;
    int m_nRuneCount = 0;
    std::string m_strRuneName;
    int m_nStepMoney = 0;
    int m_nStepGold = 0;

    // ---- Steps and runs ----
    // One rune step; the buy box when runes are short.
    void TouchFuWenQiangHua();
    // A rune run of ten steps after the VIP, cap and rune checks.
    void TouchFuWenQiangHua10Time();
    // One gold step (its button stays hidden).
    void TouchJinBiQiangHua();
    // A gold run of ten steps, confirmed first (its button stays hidden).
    void TouchJinBiQiangHua10Time();
    // Sends the next step of a run, or ends it on a shortage or at the cap.
    void ContinueQianghua();
    // The first step of a run of that way (kGoldRun, kRuneRun).
    void StartRun(int nMode);
    // The runes ten steps from the present level take (steps at the cap
    // counted at the cap).
    int TenStepRunes(const CGoods* g);
    // The money shortfall: prayer offer or notice 30142; then the buy-gold box
    // when gold is short as well.
    void GoldShortfall();
    // The role holds the money and gold of one gold step.
    bool CanPayGoldStep(const CPlayer* pMain) const;
    // The held item when a single step may start on it: without one the page
    // closes, at the level cap a notice says so; null then.
    const CGoods* StepItem();

    // Title text (120319), odds text and result notices.
    std::string m_strTitle;
    std::list<tagQingHuaNotice> m_notices;
    // Strengthen level the lines were built for.
    int m_nSeenLevel = 0;
    // Steps still to send in a run; 0 = no run.
    int m_nRunLeft = 0;
    int m_nRunMode = kGoldRun;
    bool m_bContinue = false;
    // Opening time, for the close button during a run.
    uint32_t m_dwStartTime = 0;
    // -1 none, 1 success effects, 2 failure effect.
    int16_t m_nEffectState = -1;
    vx::ui::ParticleSystemQuad* m_pEffects[3] = {};
    uint16_t m_wMoneyStyle[9] = {};
    uint16_t m_wGoldStyle[9] = {};
    uint16_t m_wBoxStyle[9] = {};
    uint16_t m_wFrameStyle[9] = {};
    uint16_t m_wGroupStyle[9] = {};

private:
    // Buttons 3000-3003 enabled as the run and the VIP level allow.
    void EnableButtons();
    // Separator, labels, odds, icon, currencies and rune counts.
    void DrawInfo();
    // The title lines centred on 1100, the further ones beside 1102.
    void DrawNameBlock();
    // The current lines in 1200, the after lines in 2200, the info lines in 2102.
    void DrawLineBoxes();
};

// Callbacks of the strengthen page's boxes.
void BuyAndUp();
void BuyAndUpTen(void* pCount);
void QiangHua10Times(void* pParam);
void FuWen_QiangHua10Times(void* pParam);
void ExpendInfo(void* pParam);
void QHGoToBuyGold(void* pParam);
void QianHuaBuyGold(void* pParam);
void QiangHuaPrayMoney(void* pParam);
void QianHuaShowVipPage(void* pParam);
void QHCancelGoToBuyGold(void* pParam);
void QianHuaCancelBuyGold(void* pParam);
void CancelQiangHuaPrayMoney(void* pParam);
void QianHuaCancelShowVipPage(void* pParam);
