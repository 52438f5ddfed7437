#pragma once
// The generals page (page-table slot 191, layout "militaryofficermainpage.xml")
// and the roster every general page reads: the owned generals' display records
// (by id and in display order), the catalogue of the general table and the
// selected general's attribute lines. Only the operations here write them.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "interface/FunctionBar.h"
#include "interface/framework/FlingScroll.h"
#include "vxModel/vxModelInstance.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CEffect;
namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CMilitaryOfficerMainPage : public vx::ui::Dialog {
public:
    // Display record of one owned general.
    struct GENERALHAVELIST {
        uint32_t id = 0xFFFFFFFFu;
        uint32_t modelid = 0;
        uint32_t grouplevel = 0;
        float modelscale = 1.0f;
        uint32_t nameid = 0;
        uint32_t headimaseid = 0;
        uint32_t headicon = 0;
        uint32_t color = 0;
        int32_t fiveelements = -1;
        int32_t camp = -1;
        int32_t quotationsid = 0;
        int32_t state = 0;
        int32_t level = 0;
        float dirangle = 0.0f;
        std::string action;
        uint32_t levelceiling = 0;
        int32_t star = 0;
        uint32_t starceiling = 0;
        uint32_t power = 0;
        int32_t exp = 0;
        // The next awakening: level needed, announced skill name, costs
        // (currency, then two goods keys; empty: none) and their amounts.
        int32_t awakenLevel = 0;
        int32_t awakenSkillName = 0;
        std::string awakenCostKeys[3];
        int32_t awakenCostAmounts[3] = {0, 0, 0};
        uint32_t character = 0xFFFFFFFFu;
        bool inFormation = false;
        uint32_t attachpointhandlefthold = 0;
        uint32_t leftgroup = 0;
        uint32_t attachpointhandrighthold = 0;
        uint32_t rightgroup = 0;
        uint32_t attachpointdown = 0;  // kept, never drawn
    };

    // Catalogue record of one row of the general table.
    struct GENERALIFICATION {
        uint32_t id = 0;
        uint32_t nameid = 0;
        uint32_t headimaseid = 0;
        uint32_t headicon = 0;
        uint32_t color = 0;
        int32_t fiveelements = -1;
        int32_t camp = -1;
        int32_t quotationsid = 0;
        std::string action;
        uint32_t deffencename = 0;
        int32_t sceneid = -1;
        std::string goodsname;
        int32_t goodsNameId = 0;
        uint32_t goodsnum = 0;
        uint32_t goodsId = 0;
        uint32_t fightpower = 0;
        std::string propertyKeys[3];
        int32_t propertyNameIds[3] = {0, 0, 0};
        int32_t propertyValues[3] = {0, 0, 0};
        uint32_t defenceCount = 0;
        int32_t defenceGenerals[5] = {-1, -1, -1, -1, -1};
        uint32_t character = 0xFFFFFFFFu;
        uint32_t attachpointhandlefthold = 0;
        uint32_t leftgroup = 0;
        uint32_t attachpointhandrighthold = 0;
        uint32_t rightgroup = 0;
        uint32_t attachpointdown = 0;
    };

    // One attribute line of the selected general, keyed by property id.
    struct MILITARYOFFICERATTRIBUTES {
        int32_t value = 0;
        uint32_t ATTRIBUTENAME = 0;
        uint32_t ATTRIBUTEFORMAT = 0;
        std::string IDENTIFIC;
    };

    CMilitaryOfficerMainPage();
    ~CMilitaryOfficerMainPage() override;

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Close() override;

    // ---- Roster ----
    // Builds catalogueMap from the general table (needs the goods table too).
    void ReadGeneralTable();
    // Refreshes rosterMap from the main player's generals and rebuilds
    // rosterList; 0 (nothing changed) without the player or a table it needs.
    int GetGeneralList();
    // The display order: the first fighting general (ascending id), then the
    // others by power, equal powers in id order. An empty map leaves the list.
    static void SortHaveGeneral(std::map<uint32_t, GENERALHAVELIST> roster, std::vector<GENERALHAVELIST>& list);
    // Marks the generals standing in the main player's formation; re-sorts.
    void DetectionGeneralLaw();
    // Rebuilds attributeMap for selectedGeneralId; 0 without the attribute table.
    int ReadAttributesData();
    // Frame icon of a quality grade: image set 15, icon 5-8 for 1-4, else 4.
    static void GetQualityIcon(int nQuality, uint32_t& dwImageSet, uint32_t& dwIcon);
    // Length in ms of a model's named animation; 0 when either is missing.
    static int GetAnimTimeLength(uint32_t dwModel, const char* pszAnim);
    // A general's model with its hand-held models in a rectangle (clip id 86).
    void MilitaryOfficerMoldRender(uint32_t dwModel, int nGroup, RECTF rc, float fAngle, float fScale,
                                   const std::string& strAnim, int nLeft, int nLeftGroup, int nRight,
                                   int nRightGroup, int nDown);
    // The model under the projection already set.
    void DisplayForRoleWindow(uint32_t dwModel, int nGroup, vx::model::tagAnimInfo& anim, float x, float y, float z,
                              float fScale, float fAngle, const char* pszAnim, float fSpeed, int nLeft,
                              int nLeftGroup, int nRight, int nRightGroup, int nUnused);
    // A quality halo effect model in a rectangle (clip id 87); 0 draws nothing.
    void DisplayApertureEffect(uint32_t dwEffect, RECTF rc);
    // Empties the roster and its list (log-out).
    void DeletGeneral();

    // ---- The family of general pages ----
    // Shows the page on a general (-1: the first listed) at a list offset.
    void Open(uint32_t dwGeneral, float fOffset);
    using vx::ui::Dialog::Open;
    // 0 without a main player, the general table or the attribute table.
    int Initialize(uint32_t dwGeneral, float fOffset);
    // Closes the first visible page of 191, 194, 192, 193, 195, 205 other than pOpened.
    void CloseRelatedPage(vx::ui::Dialog* pOpened);

    // ---- The fighting general ----
    // Sends 1/247 sub-id 337 for pendingFightGeneralId and plays the action.
    void SetLawGeneral();
    // Sends 1/247 sub-id 337 for a general; false without a game manager.
    static bool SendFightGeneral(uint32_t dwGeneral);

    std::map<uint32_t, GENERALHAVELIST> rosterMap;
    std::vector<GENERALHAVELIST> rosterList;
    std::map<uint32_t, GENERALIFICATION> catalogueMap;
    std::map<int, MILITARYOFFICERATTRIBUTES> attributeMap;
    int32_t selectedGeneralId = -1;
    int32_t pendingFightGeneralId = -1;

    // The record of the selected general; null when none.
    const GENERALHAVELIST* SelectedRecord() const;
    // ---- Page state read by tests and the neighbours ----
    loginui::FlingScroll& GeneralsScroll() { return m_list; }
    loginui::FlingScroll& AttributesScroll() { return m_attr; }
    float GetModelAngle() const { return m_fAngle; }
    bool IsActionPlaying() const { return m_bAction; }
    int GetPressedRow() const { return m_nPressedRow; }
    int GetPressedTab() const { return m_bar.GetPressed(); }
    float GetRowHeight() const { return m_fRowHeight; }
    int GetRowsFit() const { return m_nRowsFit; }
    // The equipment slots (1-10) shown in the six icons, in order; 0: none.
    int GetShownSlot(int nIcon) const { return nIcon >= 0 && nIcon < 6 ? m_nShownSlots[nIcon] : 0; }

private:
    void BackgroundRender();
    void MilitaryOfficerBasicRender();
    void MilitaryOfficerListRender();
    void MilitaryOfficerAttributesRender();
    void RenderEmptyRow(const RECTF& row, const RECTF& area);
    void RefreshShownSlots();
    void FightButton();
    void LoadTextures();
    void FreeTextures();
    // Row i of the generals list as drawn at the current offset.
    RECTF RowRect(int nRow);
    // Largest offsets of the two lists.
    float ListMax();
    float AttrMax();

    vx::ui::TypeFont* m_pFont = nullptr;
    uint32_t m_hBack1 = 0, m_hBack2 = 0, m_hRing1 = 0, m_hRing2 = 0;
    unsigned short m_wStatic1[9] = {}, m_wStatic7[9] = {}, m_wStatic8[9] = {};
    unsigned short m_wSelect[9] = {}, m_wRow[9] = {};
    vx::ui::ColorAnim m_colorAnim;
    vx::ui::Manager::tagSequecenAnim m_animUp, m_animDown;
    // The side bar in controls 3000-3007.
    FunctionBar m_bar{3000, "GoToMilitaryOfficerMainPage"};
    CEffect* m_pHalo = nullptr;
    vx::model::tagAnimInfo m_animHands[3];

    int m_nTouchID = -1;
    int m_nModelTouchID = -1;
    int m_nPressedSlot = 0;
    int m_nPressedIcon = -1;
    int m_nPressedRow = -1;
    uint32_t m_dwPressedGeneral = 0;
    int m_nShownSlots[6] = {};

    float m_fAngle = 0.0f;
    bool m_bAction = false;
    uint32_t m_dwActionEnd = 0;

    loginui::FlingScroll m_list, m_attr;
    float m_fRowHeight = 0.0f, m_fAttrHeight = 0.0f;
    int m_nRowsFit = 0, m_nAttrFit = 0;
};

// Message-box answers of the fighting-general question.
void ConfirmGeneralFight(void* pParam);
void CancelGeneralFight(void* pParam);
// Power descending, compared as unsigned 32-bit values.
bool PowerSort(const CMilitaryOfficerMainPage::GENERALHAVELIST& a, const CMilitaryOfficerMainPage::GENERALHAVELIST& b);
