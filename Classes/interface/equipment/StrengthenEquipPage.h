#pragma once
// Page of page-table slot 185 (layout "strengthenequippage.xml"): raises the
// strengthen level of the item worn at one equipment position, once or in a
// run of ten requests, and buys missing materials through slot 206.

#include <cstdint>
#include <string>
#include <vector>

#include "interface/equipment/EquipMarks.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CGoods;
namespace vx::ui {
class TypeFont;
}

class CStrengthenEquipPage : public vx::ui::Dialog, public CEquipMarks {
public:
    static constexpr int kProperties = 12;
    static constexpr int kMaxLevel = 50;
    static constexpr uint32_t kRunPaceMs = 500;

    // The item's base properties at one level.
    struct PropertyRecord {
        bool bNoNext = false;
        int nValues[kProperties] = {};
    };
    // The next level's costs, kept per item and level so a frame reads no table.
    struct LevelCost {
        const CGoods* pItem = nullptr;
        int nLevel = -1;
        int nCap = -1;
        int nOdds = 0;
        int nMoney = 0;
        int nGold = 0;
        std::string strName[2];
        int nNum[2] = {};
        char szCost[64] = {};
    };

    ~CStrengthenEquipPage() override;
    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    void Close() override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Opens for the item worn at the position (1-9) as seen from the parent
    // (role-attribute page: the player's item; general-equipment page: the
    // selected general's item). Nothing opens when a gate fails.
    void Open(int nPosition, vx::ui::Dialog* pParent);
    using vx::ui::Dialog::Open;

    // ---- Script calls (openers, queries, setters, touches) ----
    void FreshPage() { EquipDataRead(); }
    // A negative result ends a ten-times run.
    void PlayQiangHuaEffect(int nValue);

    // The missing materials of times strengthenings; 1 when nothing is offered for purchase.
    int GetMaterialData(std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED>& materials, int nTimes);
    // 1 when the next strengthen may be requested, else 0 after a notice.
    int CheckGoods();
    void TouchQiangHua();
    void QiangHua10Times();
    void ContinueQianghua();
    void EquipDataRead();
    // The level cap of an item level limit.
    static int LevelCapOf(int nLevelLimit);
    // The next level's costs, recomputed only when the item or its level changed.
    const LevelCost& NextCost();

    CGoods* m_pItem = nullptr;
    int m_nEquipPos = 0;
    vx::ui::Dialog* m_pParentPage = nullptr;
    int m_nLevelCap = 0;
    int m_nOdds = 0;
    int m_nTenTimesLeft = 0;
    uint32_t m_dwLastRequestTime = 0;
    PropertyRecord m_current;
    PropertyRecord m_next;
    bool m_bSeqAnimPlay = false;
    vx::ui::Manager::tagSequecenAnim m_resultAnim;
    vx::ui::Manager::tagSequecenAnim m_hintAnim[2];

private:
    bool ForPlayer() const;
    bool ForGeneral() const;
    void SendRequest(int a, int b, int c);
    void SetTenTimesButton();
    void OpenMaterialsPage(std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED>& materials);
    void StrengthenOnce();
    void StrengthenTenTimes();
    void RanderMaterial();
    void RanderEquipData(const RECTF& rcColumn, int nTextID, int nValue, int nRow);
    void RenderColumn(unsigned int nID, const PropertyRecord& rec);
    void RenderValues();
    void DrawHint();

    unsigned int m_hBgLeft = 0;
    unsigned int m_hBgRight = 0;
    unsigned int m_hEquip = 0;
    uint16_t m_wRowFrame[9] = {};
    vx::ui::TypeFont* m_pFont = nullptr;
    LevelCost m_cost;
};
