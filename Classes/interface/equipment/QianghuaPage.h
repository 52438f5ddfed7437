#pragma once
// Page of page-table slot 48 (layout "qianghuapage.xml").

#include <list>
#include <string>

#include "interface/equipment/DescScroll.h"
#include "interface/items/GoodDesc2Page.h"
#include "vxUI/vxDialog.h"

class CQianghuaPage : public vx::ui::Dialog {
public:
    // A description run with a size: in the name block size 1 is drawn at
    // scale 1.0, any other size at 0.8.
    struct tagDescContent : CGoodDesc2Page::tagDescContent {
        int size = 0;
    };
    using DescLine = std::list<tagDescContent>;
    using Description = std::list<DescLine>;

    // The two boxes' offsets start at their tops.
    bool Create(const char* pszFile) override;
    // Drag scrolling of box 1200 (by the count lines) and box 2200 (by the
    // info count lines), after the dialog's own handling.
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // Background, controls, the name block and the three line boxes, foreground.
    void Render() override;
    // The glide of both boxes, one frame.
    void AutoMove();
    // Shows the page for the main player's bag or worn goods of that id.
    void Open(const char* pszUUID);
    using vx::ui::Dialog::Open;
    std::string m_strGoodsID;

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

    // ---- Script calls (openers, queries, setters, touches) ----
    // One or ten rune strengthenings of the shown equipment.
    void TouchFuWenQiangHua() { ++m_nFuWenQiangHua; }
    void TouchFuWenQiangHua10Time() { m_nFuWenQiangHua += 10; }
    void ContinueQianghua() { ++m_nContinued; }
    int m_nFuWenQiangHua = 0;
    int m_nContinued = 0;

private:
    // The title lines centred on 1100, the further ones beside 1102.
    void DrawNameBlock();
    // The current lines in 1200, the after lines in 2200, the info lines in 2102.
    void DrawLineBoxes();
};
