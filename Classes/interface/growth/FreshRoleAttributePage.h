#pragma once
// The role sheet, page-table slot 182 (layout "freshroleattributepage.xml"):
// currencies, the turning model, name, occupation, level and experience, the
// nine worn slots with their marks, the scrolling attribute list, the title
// button and the function bar. A tapped worn slot slides in the description
// panel. The page also holds the function bar's entries that every full-screen
// page draws, and the hint arrays of the worn items. Once warm a frame
// allocates nothing: texts go through fixed buffers.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "interface/FunctionBar.h"
#include "interface/equipment/EquipMarks.h"
#include "interface/framework/FlingScroll.h"
#include "vxModel/vxModelInstance.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CGoods;
class CPlayer;
namespace vx::ui {
class TypeFont;
}

class CGoods;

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
    // One line of the attribute list, a row of the attribute order table.
    struct ROLEATTRIBUTES {
        int32_t value = 0;
        uint32_t dwNameID = 0;
        uint32_t dwFormatID = 0;
        std::string strIdentific;
    };
    CFreshRoleAttributePage();
    ~CFreshRoleAttributePage() override;

    bool Create(const char* pszFile) override;
    // Nothing while visible; 0 (nothing) before the VIP list is loaded. A guide
    // id other than 0 runs the guide the game manager stored.
    int Open(int nGuide);
    using vx::ui::Dialog::Open;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // 0 without the main player, the goods, role function or attribute order
    // table; else resets the page for an opening and returns 1.
    int Initialize();
    // Copies the role variables into the attribute list.
    void SetRoleAttribute();
    void ReadRoleAttribute();
    // The first eight rows of the role function table, ordered by sort key
    // (equal keys keep table order).
    void ReadFunctionData();
    static bool FunctionsSortSeria(const FUNCTIONBOUTTON& a, const FUNCTIONBOUTTON& b) { return a.dwSortID < b.dwSortID; }
    const std::vector<FUNCTIONBOUTTON>& GetFunctionEntries() const { return m_vFunctions; }
    // Rebuilds the description of the item worn at the position (1-9); nothing otherwise.
    void FreshDescinfo(int nPosition);
    // true: the attribute controls show and the panel controls hide; false the opposite.
    void ShowWindowClotrols(bool bAttributes);
    void DrawHint();
    void DrawHintAnimation(const RECTF& rc, int nIndex);

    // Read by the script global GetUpState and the tests.
    int GetPanelState() const { return m_nPanelState; }
    int GetSelectedPos() const { return m_nSelectedPos; }
    float GetModelAngle() const { return m_fModelAngle; }
    const std::map<uint32_t, ROLEATTRIBUTES>& GetAttributes() const { return m_mapAttributes; }
    const loginui::FlingScroll& GetAttributeScroll() const { return m_attrScroll; }
    unsigned int GetVisibleRows() const { return m_nAttrVisible; }
    float GetRowHeight() const;
    const FunctionBar& GetFunctionBar() const { return m_bar; }
    // Ring, name plate, left and right background half.
    unsigned int GetTexture(int i) const
    {
        return i == 1 ? m_nNamePlateTexture : i == 0 ? m_hTextures[0] : i >= 2 && i < 4 ? m_hTextures[i - 1] : 0;
    }
    // The value text of an attribute line as drawn (format refused: the format as plain text).
    static void FormatAttribute(const ROLEATTRIBUTES& a, char* pszOut, size_t nSize);
    // The experience pair the sheet shows: gained within the level and the
    // level's span, or the last level's need twice; the gain is never below 0
    // (experience under the level's base, as a stale value can be).
    static void ExperienceShown(CPlayer* pPlayer, int* pnCurrent, int* pnNeeded);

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
    void BackgroundRender();
    void PlayBasic();
    void PlayMoldRender();
    void RoleAttribute();
    void FreeTextures();
    void OpenPanelFor(int nPosition);
    void ClosePanel();

    std::vector<FUNCTIONBOUTTON> m_vFunctions;
    std::map<uint32_t, ROLEATTRIBUTES> m_mapAttributes;
    vx::ui::TypeFont* m_pFont = nullptr;
    FunctionBar m_bar{3000, "GoToFreshRoleAttributePage"};

    int m_nTouchID = -1;
    int m_nPressedSlot = -1;
    int m_nPanelClose = -1;
    int m_nModelTouchID = -1;
    int m_nTitleState = -1;
    float m_fModelAngle = -90.0f;

    unsigned int m_nAttrVisible = 0;
    loginui::FlingScroll m_attrScroll;
    int m_nListAlpha = 255;
    float m_fRingAngle = 0.0f;
    // Ring, left and right background half (the name plate is the panel's).
    unsigned int m_hTextures[3] = {};
    // Hint pulses of the nine slots (the three tabs' are the panel's).
    vx::ui::Manager::tagSequecenAnim m_hintAnims[9];
    vx::ui::Manager::tagSequecenAnim m_selectMarker;
    uint16_t m_wButton[36] = {};  // a button style has 36 pieces
    // The animation state of the model drawn in the page.
    vx::model::tagAnimInfo m_modelAnim;

public:
    int GetListAlpha() const { return m_nListAlpha; }
    int GetPressedTab() const { return m_nPressedTab; }
    vx::ui::Manager::tagSequecenAnim& HintAnim(int i) { return m_hintAnims[i]; }
};
