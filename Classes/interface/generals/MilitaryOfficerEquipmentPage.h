#pragma once
// Page of page-table slot 194 (layout "militaryofficerequipmentpage.xml"): one
// owned general with its model, its items in six slots and the description of
// the selected item; opens the upgrade, strengthen and inlay pages on it.

#include <cstdint>
#include <string>
#include <vector>

#include "interface/equipment/EquipMarks.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CGoods;
namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CMilitaryOfficerEquipmentPage : public vx::ui::Dialog, public CEquipMarks {
public:
    // One entry of the item description.
    struct DESC {
        int32_t descKind = 1;  // 1 text line, 2 power line, 3 section header
        float descScale = 0.9f;
        bool descShowIcon = false;
        uint32_t descIcon = 0;  // image set 12
        std::string descText;
    };

    CMilitaryOfficerEquipmentPage() = default;
    ~CMilitaryOfficerEquipmentPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // Shown for a general's item: the roster list's offset to hand back, the
    // equipment position (1-10) and the slot (0-5) showing it; closes the
    // other visible general page. Nothing when already shown.
    void Open(uint32_t dwGeneral, float fOffset, int nPosition, int nSlot);
    using vx::ui::Dialog::Open;
    // 1 when the page can be shown (a main player; the general, when owned,
    // has an item at the position).
    int Initialize(uint32_t dwGeneral, float fOffset, int nPosition, int nSlot);

    // generalId, rosterScroll, selectedPosition, selectedSlot.
    uint32_t m_dwOpenGeneral = 0;
    float m_fOpenOffset = 0.0f;
    int m_nOpenSlot = 1;
    int m_nOpenIcon = 0;

    // The shown general and selected position while the page is shown and the
    // general wears an item there; else 0 and 0 (also after Close).
    void GetMilitaryOfficerIdAndEquipment(int& nGeneral, int& nPosition) const;
    // The shown general's level; 0 without such a general.
    int GetMilitaryOfficerLevel() const;
    // Rebuilds the description from the general's item at the position;
    // nothing without such an item. The selection is kept.
    void FreshDescinfo(int nPosition);
    // The id of the item the description was last built from, and its position.
    std::string m_strDescItem;
    int m_nDescPosition = 0;

    // Feature prompts: the fighting general's awakening and skill hints.
    void SetWuJiangWaken(bool b) { m_bAwakenHint = b; }
    void SetWujiangUpSkill(bool b) { m_bSkillUpHint = b; }
    bool m_bAwakenHint = false;
    bool m_bSkillUpHint = false;

    // ---- Item description ----
    void GetGoodDesc(CGoods* pItem);
    void GetBasisAttribute(CGoods* pItem);
    void GetGemAttribute(CGoods* pItem);
    void GetTextDescribe(CGoods* pItem);
    std::vector<DESC> descLines;
    std::vector<uint32_t> powerDigits;  // icon ids of image set 5, units first
    float descRowWidth = 0.0f, descRowHeight = 0.0f;
    int descVisibleRows = 0;

    // ---- State read by tests ----
    float GetModelAngle() const { return m_fAngle; }
    int GetPressedTab() const { return m_nPressedTab; }
    int GetPressedPosition() const { return m_nPressedPosition; }
    int GetPressedAction() const { return m_nPressedAction; }
    // The position shown in slot 0-5 (ascending positions that hold an item); 0: none.
    int GetShownPosition(int nSlot) const;
    // The slot a hint value points at (1-4 and 6-7); -1 for any other value.
    static int HintSlot(int nValue);
    // The clock of hint record n (0-10): it advances while the record is drawn.
    uint32_t HintClock(int n) const { return n >= 0 && n < 11 ? m_hintAnims[n].dwCurTime : 0; }
    // Where the last frame drew the power digits (x inside the description
    // area, most significant first).
    float m_fDigitX[12] = {};
    int m_nDigitsDrawn = 0;

    void DrawHint();
    void DrawHintAnimation(const RECTF& rc, int nRecord);
    void BackgroundRender();
    void MilitaryOfficerBasicRender();
    void MilitaryOfficerEquipmentRender();

private:
    void DescRender();
    void LoadTextures();
    void FreeTextures();
    // The general's items by slot: positions, filled from slot 0; returns the count.
    int FillSlots(int (&positions)[6]) const;

    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned int m_hBack1 = 0, m_hBack2 = 0, m_hRing1 = 0, m_hRing2 = 0, m_hName = 0;
    unsigned short m_wStatic1[9] = {}, m_wStatic7[9] = {};
    vx::ui::Manager::tagSequecenAnim m_hintAnims[11];
    vx::ui::Manager::tagSequecenAnim m_selectAnim;

    int m_nTouchID = -1;
    int m_nRotateTouchID = -1;
    int m_nPressedTab = -1;
    int m_nPressedPosition = -1;
    int m_nPressedSlot = -1;
    int m_nPressedAction = -1;
    float m_fAngle = 0.0f;
};
