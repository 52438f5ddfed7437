#pragma once
// Page of page-table slot 50 (layout "chongxingpage.xml"): raises the stars of
// one bag equipment one step at a time or in a run of ten steps. Each step is
// a request of the player's script; the server's results come back through
// SetResultNotice and PlayChongXingEffect, and the page follows the goods'
// star. A missing material is offered in the buy-and-strengthen box.

#include <list>
#include <string>

#include "interface/items/GoodDesc2Page.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CGoods;
namespace vx::ui {
class ParticleSystemQuad;
class TypeFont;
}  // namespace vx::ui

class CChongXingPage : public vx::ui::Dialog {
public:
    using tagDescContent = CGoodDesc2Page::tagDescContent;
    using DescLine = CGoodDesc2Page::DescLine;
    using Description = CGoodDesc2Page::Description;

    // Sequence id of the success animation.
    static constexpr uint32_t kEffectAnim = 17;
    // A run step waits this long after the previous result.
    static constexpr uint32_t kRunStepDelay = 250;
    // The close button waits this long for a result during a run.
    static constexpr uint32_t kCloseWait = 3000;

    ~CChongXingPage() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    // Stops the particles and raises the page.
    void Open() override;
    void Close() override;

    // Shows the page for the main player's goods of that id; nothing without it.
    void Open(const char* pszUUID);

    // The step to targetStar of an equipment of that quality, level limit and
    // position: material, count, money, odds (percent), the attribute rate and
    // flat bonus (flat is only written when the tables are loaded).
    void CalCulateUpStarInfo(int nQuality, int nTargetStar, std::string& strMaterial, int& nCount, int& nMoney,
                             int& nOdds, float& fRate, int& nFlat, int nLevelLimit, int nPosition,
                             bool bConvertMaterial);

    // Star display rule: stage and pips (star 10 is stage 0 with ten pips).
    static void StarStage(int nStar, int& nStage, int& nPips);
    // Icon of image set 0 of one pip of a stage.
    static int PipIcon(int nStage, bool bLit);

    // ---- Script calls (openers, queries, setters, touches) ----
    // One step, and a ten-step run (also CBuyWin 2 and 11).
    void TouchShenXing();
    void TouchShenXing10Time();
    // Requests the next step of a running ten-step run.
    void ContinueStarGoods();
    // A server result text; "stop" ends a run instead.
    void SetResultNotice(const char* pszText);
    // A step's result arrived; true starts the success animation.
    void PlayChongXingEffect(bool bSuccess);

    void FreshGoodInfo();
    void ClearDescContent();
    void SetGoodDescLineInfoLeft();
    void SetGoodDescLineInfoRight();
    // Sends the first step of a ten-step run (the run's confirmation).
    void EquipStar10Times();
    // Money short for a step: the prayer offer, or notice 30417.
    void PrayerRule();

    // ---- State ----
    std::string m_strGoodsID;
    int m_nStarCap = 0;
    int m_nShownStar = 0;
    Description m_head;
    Description m_starNowBox;
    Description m_starNextBox;
    Description m_rulesBox;
    std::string m_strOdds;
    std::string m_strTitle;
    std::list<std::string> m_notices;
    int m_nRunCounter = 0;
    bool m_bResultArrived = false;
    uint32_t m_dwLastResultTime = 0;
    int m_nNextMoney = 0;
    std::string m_strNextMaterial;
    int m_nNextCount = 0;
    vx::ui::Manager::tagSequecenAnim m_effectAnim;
    bool m_bParticleOn = false;
    // Times the right column was rebuilt (it is cached by star, cap and VIP line).
    int m_nRightBuilds = 0;

private:
    CGoods* HeldGoods() const;
    // The rules column's cache key: star, cap reached, VIP line; -1 = none.
    int64_t m_nRulesKey = -1;
    vx::ui::ParticleSystemQuad* m_pParticle = nullptr;
    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wFrameStyle[9] = {};
    uint16_t m_wBoxStyle[9] = {};
    std::string m_strPurchase;
};

// Message-box answers of the star-up page.
void XINGBuyAndUp();
void BUYGOOS(void* pParam);
void CXGoToBuyGold(void* pParam);
void CXCancelGoToBuyGold(void* pParam);
void ChongxingExpendInfo(void* pParam);
void EquipStar10Times(void* pParam);
void ChongXingPrayMoney(void* pParam);
void CancelChongXingPrayMoney(void* pParam);
void ChongXingShowVipPage(void* pParam);
void ChongXingCancelShowVipPage(void* pParam);
