#pragma once
// Page of page-table slot 60 (layout "equipleveluppage.xml"): a bag item
// beside its next-level goods (the goods row's "nextlevgoods") with the cost
// of the step in money, gold and one material; the level-up request
// "s_equipuplevellimit" goes through the player's script.

#include <cstdint>
#include <string>
#include <vector>

#include "interface/equipment/DescScroll.h"
#include "interface/items/GoodDesc2Page.h"
#include "vxUI/vxDialog.h"

class CEquipLevelUpPage : public vx::ui::Dialog {
public:
    using Description = CGoodDesc2Page::Description;

    ~CEquipLevelUpPage() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;

    // Shows the page for the goods when the goods table names its next-level
    // goods; otherwise notice 30402.
    void Open(const char* pszUUID);
    void Reset();
    void FreshGoodInfo();
    void ClearDescContent();
    void SetGoodDescLineInfoLeft(const char* pszUUID, Description& head, Description& body, unsigned int& nMoney,
                                 unsigned int& nGold);
    void SetGoodDescLineInfoRight(const char* pszUUID, Description& head, Description& body, unsigned int& nMoney,
                                  unsigned int& nGold);
    void SetControShowByStage();
    void AutoMove();
    // The cost row's key: "%d_%s" of the level limit and the quality word.
    std::string CostKey() const;

    std::string m_strGoodsID;
    std::string m_strNextGoods;
    Description m_leftHead, m_leftBody, m_rightHead, m_rightBody;
    unsigned int m_dwSellMoney = 0, m_dwSellGold = 0;
    DescScroll m_left, m_right;
    float m_fDownY = 0.0f, m_fPrevX = 0.0f, m_fPrevY = 0.0f;
    uint32_t m_dwDownTime = 0, m_dwUpTime = 0;
    int m_nLevelLimit = 0;
    // Only the level-up stage (0) is ever entered.
    int m_nStage = 0;
    uint32_t m_dwGoldCost = 0, m_dwMoneyCost = 0;
    std::string m_strMaterial;
    int m_nMaterialNum = 0;
    // Times the right column was built (it follows the wallet, not the frame).
    int m_nRightBuilds = 0;

private:
    // What the right column's colours depend on: the wallet, the material held and the role level.
    struct Wallet {
        uint32_t money = 0, gold = 0;
        int material = -1, level = -1;
        bool operator==(const Wallet& o) const
        {
            return money == o.money && gold == o.gold && material == o.material && level == o.level;
        }
    };
    Wallet CurrentWallet() const;
    void BuildRight();
    float Step() const;

    Wallet m_wallet;
    unsigned int m_hRing = 0, m_hTitle = 0;
    uint16_t m_wFrame1[9] = {}, m_wGroup[9] = {};
    std::string m_strMoney, m_strGold;
    uint32_t m_dwMoneyShown = 0xFFFFFFFFu, m_dwGoldShown = 0xFFFFFFFFu;
};

// The gold box's answers (one untyped pointer each, ignored).
void EquipLeUPBuyGold(void* pParam);
void EquipLeUPCancelBuyGold(void* pParam);
