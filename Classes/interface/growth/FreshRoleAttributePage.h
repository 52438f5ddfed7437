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

namespace vx::ui {
class TypeFont;
}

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
    // One control of the sliding description panel: 0 at rest, 1 sliding out
    // to the right, 2 sliding in to the left.
    struct CONTROLS {
        int32_t nState = 0;
        RECTF rect{};
        RECTF home{};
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
    int GetPanelState() const { return m_nUpState; }
    int GetSelectedPos() const { return m_nSelectedPos; }
    float GetModelAngle() const { return m_fModelAngle; }
    const std::map<uint32_t, ROLEATTRIBUTES>& GetAttributes() const { return m_mapAttributes; }
    const loginui::FlingScroll& GetAttributeScroll() const { return m_attrScroll; }
    unsigned int GetVisibleRows() const { return m_nAttrVisible; }
    float GetRowHeight() const;
    const FunctionBar& GetFunctionBar() const { return m_bar; }
    unsigned int GetTexture(int i) const { return i >= 0 && i < 4 ? m_hTextures[i] : 0; }
    // The value text of an attribute line as drawn (format refused: the format as plain text).
    static void FormatAttribute(const ROLEATTRIBUTES& a, char* pszOut, size_t nSize);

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
    std::map<uint32_t, CONTROLS> m_mapControls;
    vx::ui::TypeFont* m_pFont = nullptr;
    FunctionBar m_bar{3000, "GoToFreshRoleAttributePage"};

    int m_nTouchID = -1;
    int m_nPressedSlot = -1;
    int m_nPressedTab = -1;
    int m_nPanelClose = -1;
    int m_nModelTouchID = -1;
    int m_nTitleState = -1;
    float m_fModelAngle = -90.0f;
    int m_nSelectedPos = -1;

    float m_fAttrClipHeight = 0.0f;
    unsigned int m_nAttrVisible = 0;
    loginui::FlingScroll m_attrScroll;
    int m_nListAlpha = 255;
    float m_fRingAngle = 0.0f;
    // Ring, name plate, left and right background half.
    unsigned int m_hTextures[4] = {};
    vx::ui::Manager::tagSequecenAnim m_hintAnims[12];
    vx::ui::Manager::tagSequecenAnim m_selectMarker;
    vx::ui::Manager::tagSequecenAnim m_closeGlow;
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wButton[9] = {};
    // The animation state of the model drawn in the page.
    vx::model::tagAnimInfo m_modelAnim;

public:
    // ---- description panel ----
    // Lines and power digits of the shown item, the panel state (-1 list,
    // 0 sliding, 1 shown) and the description list's scrolling; the
    // operations below are the panel's own.
    struct DESC {
        int32_t nKind = 1;
        float fScale = 0.9f;
        bool bIcon = false;
        uint32_t dwIconID = 0;
        std::string strText;
    };
    std::vector<DESC> m_vDesc;
    std::vector<int32_t> m_vPowerDigits;
    int m_nUpState = -1;
    unsigned int m_nDescVisible = 0;
    loginui::FlingScroll m_descScroll;
    void GetGoodDesc(const char* pszUUID);
    void ClntrolsReset();
    void ChangeClntrols();
    void EquipmentInformationRender();
    // ---- end of description panel ----

    // ---- whole-set bonus ----
    void LoadAllEquipUpgradeOrStarAddProTable();
    // ---- end of whole-set bonus ----

    std::map<uint32_t, CONTROLS>& GetPanelControls() { return m_mapControls; }
    int GetListAlpha() const { return m_nListAlpha; }
    void SetSelectedPos(int n) { m_nSelectedPos = n; }
    int GetPressedTab() const { return m_nPressedTab; }
    vx::ui::Manager::tagSequecenAnim& HintAnim(int i) { return m_hintAnims[i]; }
    vx::ui::Manager::tagSequecenAnim& CloseGlow() { return m_closeGlow; }
    unsigned int GetNamePlate() const { return m_hTextures[1]; }
};
