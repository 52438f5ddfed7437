#pragma once
// The generals' formation (page-table slot 205, layout "zhenfapage.xml"): ten
// positions opened by the role or VIP level, the owned generals to place in
// them, the formation's level with its upgrade and the formation bonuses.
// The formation lives in the main player's data; the page only shows it and
// sends requests. The frame path does not allocate once warm.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "interface/framework/FlingScroll.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "scene/CGeneral.h"
#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
class ParticleSystemQuad;
}  // namespace vx::ui

class CZhenFaPage : public vx::ui::Dialog {
public:
    // One formation position as drawn this frame.
    struct GENERALCONDITION {
        uint32_t textId = 0;  // closed-position text, 0 when open
        bool unlocked = false;
        int32_t index = 0;      // display index 1-10
        int32_t generalId = 0;  // 0: nobody placed
    };
    // A drawn row of the general list (screen rectangle).
    struct _RECTPOS {
        RECTF rect{0.0f, 0.0f, 0.0f, 0.0f};
        int32_t generalId = 0;
        int32_t fiveelements = -1;
    };
    // One row of the formation upgrade table.
    struct _ZHENFAUPGRADE {
        int32_t levellimit = 0;
        float baseadd = 0.0f;
        float extraadd = 0.0f;
        std::string goods1;
        int32_t num1 = 0;
        int32_t imagesetid1 = 0, iconid1 = 0;
        std::string goods2;
        int32_t num2 = 0;
        int32_t imagesetid2 = 0, iconid2 = 0;
        void Reset();
    };

    CZhenFaPage();
    ~CZhenFaPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // Shown for a general, with the roster list's offset to hand back to the
    // generals page; closes the other visible general page.
    void Open(uint32_t dwGeneral, float fOffset);
    using vx::ui::Dialog::Open;

    // The ten position conditions from the role and VIP levels and the map.
    void SetGeneralCondition();
    // Places pendingGeneralId into the selected slot's position (1/247 sub-id
    // 340) when the roster still holds it; pendingGeneralId becomes -1.
    void SetGeneralGoOut();
    // The next upgrade's missing materials: 0 when the list is to be bought,
    // 1 otherwise (the list is untouched when buying is not offered).
    int GetMaterialData(std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED>& materials);
    // Position sent for a display slot 0-9; 0 for any other slot.
    static int SlotPosition(int nSlot);
    // Value text of the attribute panel's row 0-4, column 0-1 for the
    // formation's attribute map.
    static void AttributeText(const std::map<ROLE_PROPERTY, int>& add, int nRow, int nColumn, char* pszOut,
                              size_t nSize);

    void DrawPublicCtl();
    void ShowGeneralCtrl();
    void DrawGeneralProperty();
    void DrawZhenFa();
    void DrawZhenFaProperty();

    int32_t trackedTouchId = -1;
    int32_t pressedTab = -1;
    uint32_t returnGeneralId = 0xFFFFFFFFu;
    float rosterScroll = 0.0f;
    bool choosingGeneral = false;
    bool showingProperties = false;
    bool canUpgrade = true;
    int32_t selectedSlot = -1;
    int32_t lastSlot = -1;
    int32_t pressedGeneralId = -1;
    int32_t pendingGeneralId = -1;
    std::vector<GENERALCONDITION> conditions;
    std::vector<_RECTPOS> generalRects;
    _ZHENFAUPGRADE currentUpgrade, nextUpgrade;
    // The general list's scrolling; fMax is recomputed on every move.
    loginui::FlingScroll list;
    float listMax = 0.0f;

private:
    void Upgrade();
    void ChooseGeneral();
    void RefreshUpgrades();
    void DrawGeneralList();
    void DrawAttributes();
    void LoadTextures();
    void FreeTextures();
    float RowHeight();

    vx::ui::TypeFont* m_pFont = nullptr;
    vx::ui::ParticleSystemQuad* m_pParticle = nullptr;
    uint32_t m_hBack1 = 0, m_hBack2 = 0, m_hBoard = 0, m_hCaption = 0;
    uint16_t m_wStatic1[9] = {}, m_wRow[9] = {};
};

// Message-box answers of the placement question (one untyped pointer, ignored).
void ConfirmLaw(void* pParam);
void CancelLaw(void* pParam);
