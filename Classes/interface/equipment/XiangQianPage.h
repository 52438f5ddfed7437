#pragma once
// Page of page-table slot 49 (layout "xiangqianpage.xml"): sets gems into the
// six holes (and the weapon hole, 9) of one bag item and takes them out. With
// no hole selected it shows the item's description; with a hole selected the
// bag's gems that fit it, one of which can be picked for the inlay.

#include <cstdint>
#include <string>
#include <vector>

#include "interface/equipment/DescScroll.h"
#include "interface/items/GoodDesc2Page.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CGoods;

class CXiangQianPage : public vx::ui::Dialog {
public:
    using tagDescContent = CGoodDesc2Page::tagDescContent;
    using DescLine = CGoodDesc2Page::DescLine;
    using Description = CGoodDesc2Page::Description;
    // One row of the stone list; selected above 0 marks the picked row.
    struct taggoodid_select {
        std::string goodsId;
        int selected = 0;
    };
    static constexpr int kHoles = 6;
    static constexpr int kWeaponHole = 9;
    static constexpr float kRowHeight = 80.0f;
    static constexpr uint32_t kInlayAnim = 12;

    CXiangQianPage();
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    // Rebuilds the stone list at its top and raises the page.
    void Open() override;
    // Reset, then hide.
    void Close() override;

    // Shows the page for the main player's goods of that id.
    void Open(const char* pszUUID);

    // Adds the gem's "inlayequipment" row to the twelve totals (attack, MP
    // regeneration, defence, dodge, HP regeneration, HP, MP, critical,
    // critical defence, hit, critical damage, critical damage defence).
    void CalculateStoneAddValueInfo(const char* pszGem, int& nGongJi, int& nMpHuiFu, int& nFangYu, int& nShanBi,
                                    int& nHpHuiFu, int& nHp, int& nMp, int& nBaoJi, int& nKangBaoJi, int& nHit,
                                    int& nBaoJiAdd, int& nBaoJiDef);
    // The gem lines of twelve totals: "label+value" for each total not 0, in order.
    static void StoneValueLines(const int (&totals)[12], std::vector<std::string>& out);

    // ---- Script calls (openers, queries, setters, touches) ----
    // Presses a control as the player would, without sounds.
    void OnTouchBt(int nControlID);
    // Starts (bStop false) or stops the inlay effect over a hole (1-6, 9).
    void PlayInlaySuccEffectInHole(int nHole, bool bStop);

    // ---- Parts of the page ----
    void CalculateStoneDetailInfo(const char* pszGem);
    void SetGoodDescLineInfoLeft(const char* pszGoodsID, Description& header, Description& desc,
                                 unsigned int& nMoney, unsigned int& nGold);
    void FreshGoodInfo();
    // Fills the list with the bag's gems that fit the selected hole, sorted.
    void FreshStoneList(bool bResetScroll);
    // Marks the rows of that goods id (all rows for "") picked or not.
    void SetStoneListSelect(const char* pszGoodsID, bool bSelect);
    void OnTouchHoldIndex(int nIndex);
    void OnTouchWeaponHole();
    void OnTouchXiangQian();
    void OnTouchZhaiChu();
    // The gate of the inlay (true) or remove button; shows the refusal.
    bool FreshButtonCanBeUse(bool bInlay);
    void RenderStoneInHole();
    void SetControlShow();
    void AutoMove();
    void Reset();
    // The held goods; null when the player or the goods is gone.
    CGoods* HeldGoods() const;
    // Whether the item has hole n (1-6 open, 9 present) and whether it holds a gem.
    bool HoleOpen(int nHole) const;
    bool HoleHoldsGem(int nHole) const;

    std::string m_strGoodsID;
    std::string m_strStoneID;
    Description m_header;
    Description m_desc;
    std::vector<taggoodid_select> m_stones;
    Description m_detail;
    unsigned int m_nMoney = 0;
    unsigned int m_nGold = 0;
    DescScroll m_descScroll;
    // Stone list scrolling: offset, speed (units per ms), glide frames.
    int m_nListOffset = 0;
    float m_fListSpeed = 0.0f;
    int m_nListGlide = 0;
    float m_fTouchDownY = 0.0f;
    uint32_t m_dwTouchDownTime = 0;
    uint32_t m_dwTouchUpTime = 0;
    bool m_bDescMode = true;
    int m_nSelectedHole = -1;
    int m_nOpenLevels[3] = {20, 30, 40};
    float m_fPressX = 0.0f, m_fPressY = 0.0f;
    float m_fReleaseX = -1.0f, m_fReleaseY = -1.0f;
    vx::ui::Manager::tagSequecenAnim m_effect{};
    int m_nEffectHole = -1;

private:
    // A cheap fingerprint of the bag's gems: the list is rebuilt when it changes.
    uint64_t BagStamp() const;
    bool InsideList(float x, float y) const;
    void ClampList();
    void AfterRequest();
    void PickStone();
    void DrawDescription();
    void DrawStoneList();
    void DrawDetail();
    void OpenMallFromPrompt(int nTab, bool bSound);

    uint64_t m_nListStamp = 0;
    int m_nListHole = -2;
    uint16_t m_wBoxStyle[9] = {};
    uint16_t m_wFrameStyle[9] = {};
    uint16_t m_wGroupStyle[9] = {};
    std::vector<std::string> m_scratch;
};
