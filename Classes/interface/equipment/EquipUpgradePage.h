#pragma once
// Page of page-table slot 184 (layout "equipupgradepage.xml"): upgrades a worn
// item (the role's, or the general's selected on the general-equipment page)
// to the goods its row names as the next level. Shows both items, the level
// the next one needs, the cost and the materials; the upgrade is a request of
// the player's script, whose answer calls FreshPage.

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

class CEquipUpgradePage : public vx::ui::Dialog, public CEquipMarks {
public:
    static constexpr int kMaterials = 5;
    // Costs and materials of an upgrade (row of the present item).
    struct Material {
        std::string strKey;
        int nGold = 0;
        int nMoney = 0;
        std::string strName[kMaterials];
        int nNum[kMaterials] = {};
    };
    // Fixed attributes of an item.
    struct Attributes {
        int nAttack = 0, nHpRecover = 0, nHp = 0, nMp = 0, nDefence = 0, nMpRecover = 0, nHit = 0, nCritical = 0,
            nDodge = 0, nCriticalDef = 0;
        float fCriticalHurt = 0.0f, fCriticalHurtDef = 0.0f;
    };

    ~CEquipUpgradePage() override;
    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    // Hides the page, forgets the item and the parent, frees the textures.
    void Close() override;
    // A tap on a material row opens its where-to-get page.
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Shows the page for the equipment position (1-9) as seen from the parent
    // page (role attribute page or general-equipment page).
    void Open(int nPosition, vx::ui::Dialog* pParent);
    using vx::ui::Dialog::Open;
    // Re-reads the item and everything derived from it; closes without one.
    void FreshPage();
    // Reads "randomproperty" of the present and the next goods.
    void EquipDataRead();
    // Reads the costs and materials of the present item's uplevel-limit row.
    void LoadMaterial();
    // 1 to send the request at once; 0 with the missing materials listed.
    int GetMaterialData(std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED>& materials);
    // The fixed attributes of a goods row's "randomproperty".
    static void ReadAttributes(const char* pszGoods, Attributes& out);
    // Name colour of a next quality (0-4).
    static uint32_t NextQualityColor(int nQuality);
    // The cost line's currency icon of image set 0: gold when gold is paid, else money.
    static unsigned int CostIcon(int nGold);

    // Looked up again every frame: the game deletes an item the server removes.
    CGoods* m_pItem = nullptr;
    int m_nEquipPos = 0;
    vx::ui::Dialog* m_pParentPage = nullptr;
    std::string m_strNextGoods;
    int m_nNextQuality = 0;
    Material m_material;
    Attributes m_present;
    Attributes m_next;
    bool m_bSeqAnimPlay = false;
    vx::ui::Manager::tagSequecenAnim m_resultAnim{};
    vx::ui::Manager::tagSequecenAnim m_hintAnim[2]{};

private:
    bool ForPlayer() const;
    bool ForGeneral() const;
    // The item at the position as the parent sees it; null without one.
    CGoods* LookUpItem() const;
    // Empties the next goods, materials and attributes, then reads the next goods.
    void ReadNext();
    // Level of the item's owner (role or selected general); 0 without a visible parent.
    int OwnerLevel() const;
    void Upgrade();
    void RanderEquipData(const RECTF& rc, int nTextID, int nValue, int nRow);
    void RenderAttributes(unsigned int nID, const Attributes& a);
    void RanderMaterial();
    void RenderTexts();
    void DrawHint();

    unsigned int m_hBgLeft = 0;
    unsigned int m_hBgRight = 0;
    unsigned int m_hEquip = 0;
    uint16_t m_wRowFrame[9] = {};
    vx::ui::TypeFont* m_pFont = nullptr;
};
