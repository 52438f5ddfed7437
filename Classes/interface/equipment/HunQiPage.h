#pragma once
// Page of page-table slot 190 (layout "hunqipage.xml"): the role's hunqi
// (step and level), its name and attribute list for the current level or, on
// the toggle, for the next level with the gain of each attribute; the role's
// currencies and the side function bar, and the row's model in viewport
// 1003. Scripts open it; it sends nothing.

#include <map>
#include <string>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CHunQiPage : public vx::ui::Dialog {
public:
    // Label text ids of the eight attributes, in list order.
    static constexpr int kAttrKeys[8] = {40450, 40451, 40452, 40453, 40455, 40456, 40457, 40458};
    static constexpr float kRowHeight = 40.0f;

    ~CHunQiPage() override;
    bool Create(const char* pszFile) override;
    // Only while hidden and with the VIP table: resets the tab, scroll and
    // toggle, loads the backdrop, reads the hunqi row and pops up.
    void Open() override;
    // Hides the page and frees the backdrop and the model.
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Reads the row of the role's step and level.
    void UpdateHorcruxInfo();
    // The eight keys in the three maps (empty text, 0, 0) where absent.
    void InitMap();
    // Fills the maps from a row; from the shown row's next level with the
    // toggle on, the gains are computed first.
    void GetHorcruxAttrList(uint32_t dwRow, bool bUnused);
    // The toggle of button 4000.
    void ToggleNextLevel();
    // The row's model in viewport 1003: orthographic, 2 units wide.
    void DrawCenter();
    // The model with its body group (group id, level) and hidden wing groups
    // 1-5, the named animation running in the slot, scaled and moved 5 units
    // left; the two offsets are not used.
    void DrawCenterModel(int nSlot, uint32_t dwModel, uint32_t dwGroup, uint32_t dwGroupLevel, uint32_t dwWingGroup,
                         uint32_t dwWingLevel, const char* pszAction, float fOffsetX, float fOffsetY, float fScale);

    // ---- State ----
    uint32_t m_dwRow = 0;
    uint32_t m_dwNextRow = 0;
    int m_nNameId = 0;
    std::map<int, std::string> m_attrText;
    std::map<int, int> m_attrCompanion;
    std::map<int, int> m_attrGain;
    bool m_bNextLevel = false;
    float m_fScroll = 0.0f;
    int m_nSelectedTab = -1;
    unsigned int m_hBackdrop = 0;
    vx::ui::Manager::tagSequecenAnim m_tabAnim;
    // The model fields of the shown row.
    uint32_t m_dwModelId = 0;
    uint32_t m_dwGroupId = 0;
    uint32_t m_dwGroupLevel = 0;
    uint32_t m_dwWingGroupId = 0;
    uint32_t m_dwWingLevel = 0;
    std::string m_strAction;
    float m_fScale = 1.0f;

private:
    float m_fLastY = 0.0f;
    bool m_bListTouch = false;
    uint16_t m_wStatic4[9] = {};
    uint16_t m_wStatic1[9] = {};
    vx::math::Camera m_camera;
};
