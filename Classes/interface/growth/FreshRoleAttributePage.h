#pragma once
// Page of page-table slot 182 (layout "freshroleattributepage.xml"): so far
// the side function bar's entries that the full-screen pages draw.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "interface/equipment/EquipMarks.h"
#include "interface/framework/FlingScroll.h"
#include "interface/items/GoodDesc2Page.h"
#include "vxUI/vxDialog.h"

class CFreshRoleAttributePage : public vx::ui::Dialog, public CEquipMarks {
public:
    // One entry of the side function bar, a row of the role function table.
    struct FUNCTIONBOUTTON {
        uint32_t dwSortID = 0;
        uint32_t dwIconID = 0;
        uint32_t dwImageSetID = 0;
        uint32_t dwTaskID = 0;
        // Global function of the public script run when the entry is tapped.
        std::string strCallFunction;
        // Role variable that unlocks the entry; empty: always unlocked.
        std::string strScriptVariable;
    };

    bool Create(const char* pszFile) override;
    void Open(int nTab)
    {
        (void)nTab;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;

    // The first eight rows of the role function table, ordered by sort key.
    void ReadFunctionData();
    static bool FunctionsSortSeria(const FUNCTIONBOUTTON& a, const FUNCTIONBOUTTON& b) { return a.dwSortID < b.dwSortID; }
    const std::vector<FUNCTIONBOUTTON>& GetFunctionEntries() const { return m_vFunctions; }

    // Shows the description of the player's item worn at the position (1-9)
    // unless that item is already the one shown.
    void FreshDescinfo(int nPosition);
    // Refreshes the shown role attributes (the page shows none yet).
    void SetRoleAttribute() {}
    // The worn item described, and its description lines.
    std::string m_strDescUUID;
    CGoodDesc2Page::Description m_descHead;
    CGoodDesc2Page::Description m_descBody;

    // ---- description panel ----
    // The right-hand panel describing one worn item; slides in over the
    // attribute list (FreshRoleAttributePanel.cpp).
    struct DESC {
        int nType = 1;  // 1 text, 2 power, 3 separator band
        float fScale = 0.9f;
        bool bIcon = false;  // a band shows an icon
        uint32_t dwIconID = 0;  // icon of image set 12
        std::string strText;  // UTF-8, may hold "#rrggbb" colour codes
    };
    // A panel control: 0 at rest, 1 sliding out to the right, 2 sliding in.
    struct CONTROLS {
        int nState = 0;
        RECTF rcCur{};
        RECTF rcHome{};
    };
    // Rebuilds the lines and power digits for the main player's item of that
    // uuid; nothing (the old lines stay) for an unknown uuid.
    void GetGoodDesc(const char* pszUUID);
    void GetBasisAttribute(CGoods* pGoods);
    void GetGemAttribute(CGoods* pGoods);
    void GetTextDescribe(CGoods* pGoods);
    // Every panel control off screen, half the design width to the right.
    void ClntrolsReset();
    // One step of the slide (2 pixels per millisecond).
    void ChangeClntrols();
    void EquipmentInformationRender();
    // The panel's sixteen control ids, ascending.
    static const unsigned int kPanelControls[16];
    std::map<unsigned int, CONTROLS> m_mapControls;
    std::vector<DESC> m_vDesc;
    // Icon ids of image set 5, least significant digit first.
    std::vector<int> m_vPowerDigits;
    // The description list: visible lines and drag.
    unsigned int m_nDescVisible = 0;
    loginui::FlingScroll m_descScroll;
    // -1 the attribute list shows, 0 sliding, 1 the panel shows.
    int m_nPanelState = -1;
    // Worn position the panel describes (1-9), -1 none.
    int m_nSelectedPos = -1;
    // Pressed panel tab 0-2, -1 none.
    int m_nPressedTab = -1;
    // Hint pulses over the three tabs and the panel-close glow.
    vx::ui::Manager::tagSequecenAnim m_tabHints[3];
    vx::ui::Manager::tagSequecenAnim m_closeGlow;
    // The name plate's texture, owned by the page.
    unsigned int m_nNamePlateTexture = 0;
    uint16_t m_wStaticNormal1[9] = {};

    // ---- whole-set bonus ----
    // One attribute addition of a tier: goods-property code, flat amount and
    // percentage (the table's cell minus 100; below 1 means none).
    struct tagAllEquipUpgradeOrStarAddProDetal {
        int nProperty = 0;
        int nValue = 0;
        int nPercent = 0;
    };
    struct tagAllEquipUpgradeOrStarAddPro {
        int nLevel = 0;
        int nLevelLimit = 0;
        std::vector<tagAllEquipUpgradeOrStarAddProDetal> vAdditions;
    };
    // Fills both tier maps from the upgrade and star tables (once, at creation).
    void LoadAllEquipUpgradeOrStarAddProTable();
    // The upgrade tier reached at a level and the next one; false (empty
    // additions) while the role is below the lowest tier's level limit.
    bool GetAllEquipUpgradeAddProByLevel(int nLevel, tagAllEquipUpgradeOrStarAddPro& reached,
                                         tagAllEquipUpgradeOrStarAddPro& next, bool& bReached);
    std::map<int, tagAllEquipUpgradeOrStarAddPro> m_mapUpgradeTiers;
    std::map<int, tagAllEquipUpgradeOrStarAddPro> m_mapStarTiers;
    // ---- end of panel and whole-set bonus ----

private:
    std::vector<FUNCTIONBOUTTON> m_vFunctions;

public:
    // ---- Script calls (openers, queries, setters, touches) ----
    int m_nUpState = 0;
};
