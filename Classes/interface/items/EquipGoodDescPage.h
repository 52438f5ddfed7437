#pragma once
// Page of page-table slot 134 (layout "equipgooddescpage.xml"): one piece of
// the player's equipment described like a column of the goods popup, with
// function buttons (take off and the enhancement pages) and a list of
// recommended equipment; choosing one compares its base attributes. Nothing
// in the client fills it: its goods id, buttons and recommendations are set
// through its members (by scripts or a later feature).

#include <map>
#include <string>
#include <vector>

#include "interface/items/GoodDesc2Page.h"
#include "vxUI/vxDialog.h"

class CGoods;

class CEquipGoodDescPage : public vx::ui::Dialog {
public:
    using tagDescContent = CGoodDesc2Page::tagDescContent;
    using DescLine = CGoodDesc2Page::DescLine;
    using Description = CGoodDesc2Page::Description;

    // One where-to-get button of a recommendation.
    struct tagRecommendEquipOutput {
        std::string text;
        float textWidth = 0.0f;
        std::string guideName;
        int32_t guideArg1 = 0;
        int32_t guideArg2 = 0;
    };
    // One recommended equipment.
    struct tagRecommendEquipInfo {
        std::string name;
        std::string caption1;
        float caption1Width = 0.0f;
        uint32_t captionColor = 0xFFFFFFFF;
        std::string caption2;
        float caption2Width = 0.0f;
        float height = 0.0f;
        int32_t compareValues[6] = {};
        bool selected = false;
        std::vector<tagRecommendEquipOutput> outputs;
    };

    // A release this far (or farther) from the list's touch-down point is no tap.
    static constexpr float kTapRange = 50.0f;

    bool Create(const char* pszFile) override;
    // UI sound 1, the styles, the function buttons placed, the page raised.
    void Open() override;
    void Close() override;
    void HandleInput() override;
    void Render() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // ---- Script calls (openers, queries, setters, touches) ----
    // 0 when the kind is not a shown button, else 5000 + its place in key order.
    int GetFunctionControlIndex(int nKind) const;
    // Runs a shown button's action while visible: 2 take off, 6 star-up,
    // 7 strengthen, 9 inlay, 10 level up, 11 wash; other kinds do nothing.
    void TouchFunctionBt(int nKind);
    // The take-off button is drawn only while the bag icon is open.
    bool IsFunctionDrawn(int nKind) const;
    // Rebuilds the description comparing with the named recommendation; an
    // empty name gives the plain description.
    void SetSelectRecommendEquip(const char* pszName);

    void SetGoodDescLineInfoLeft(const std::string& strUUID, Description& head, Description& body,
                                 unsigned int& nSellMoney, unsigned int& nSellGold, const tagRecommendEquipInfo* pRecommend);
    void GetJiChuShuXing(const CGoods* pGoods, Description& body, const tagRecommendEquipInfo* pRecommend);
    void GetFuJiaShuXing(const CGoods* pGoods, Description& body);

    // ---- State ----
    std::string m_strGoodsID;
    Description m_head;
    Description m_body;
    unsigned int m_nSellMoney = 0;
    unsigned int m_nSellGold = 0;
    std::map<int, int> m_buttons;
    int m_nPressedButton = 0;
    std::vector<tagRecommendEquipInfo> m_recommends;
    float m_fListOffset = 0.0f;
    // The list's touch-down point and tap point; x < 0 = none.
    float m_listDown[2] = {-1.0f, -1.0f};
    float m_listTap[2] = {-1.0f, -1.0f};
    float m_fDragAnchor = 0.0f;
    int m_nBodyOffset = 0;

private:
    CGoods* HeldGoods() const;
    // Closes, then hands the held goods' id to the opener.
    template <typename F>
    void CloseAndOpen(F&& fnOpen);
    void TakeOff();
    void RenderList();

    uint16_t m_wStatic1[9] = {};
    uint16_t m_wGroupBox[9] = {};
    uint16_t m_wStatic[9] = {};
};
