#pragma once
// The generals catalogue (page-table slot 195, layout
// "militaryofficeridentificationpage.xml"): every general of the general table
// by camp on four tabs, a challenge for the generals not owned yet, collecting
// for owned ones whose related generals are owned, and the sums of the
// collected generals' bonuses. The frame path does not allocate once warm.

#include <cstdint>
#include <string>
#include <vector>

#include "interface/framework/FlingScroll.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class TypeFont;
class ParticleSystemQuad;
}  // namespace vx::ui

class CMilitaryOfficerIdentificationPage : public vx::ui::Dialog {
public:
    // One line of the bonus panel: the sum over the collected generals.
    struct MILITARYOFFICERATTRIBUTES {
        uint32_t order = 0;
        std::string IDENTIFIC;
        int32_t value = 0;
        uint32_t ATTRIBUTENAME = 0;
        uint32_t ATTRIBUTEFORMAT = 0;
    };

    CMilitaryOfficerIdentificationPage();
    ~CMilitaryOfficerIdentificationPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // Shows the catalogue (the general id is not used: the page always starts
    // on a camp); nothing when shown already or without the VIP list.
    void Open(uint32_t dwGeneral, bool bStandalone);
    using vx::ui::Dialog::Open;
    // 0 without a main player; camp 3 when bFlag is set, else camp 0.
    int Initialize(uint32_t dwGeneral, bool bFlag);
    // Rebuilds bonusLines from the attribute order table and the collection.
    void ReadAttributesData();
    // A bonus line's value as its panel row prints it.
    static void BonusValueText(const MILITARYOFFICERATTRIBUTES& line, char* pszOut, size_t nSize);
    // The challenge button of the list's second row at the scroll offset.
    RECTF GetRectPos();
    // The challenge's missing material: 0 when it is to be bought, 1 otherwise
    // (the list is untouched when buying is not offered).
    int GetMaterialData(std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED>& materials,
                        std::string strName, int32_t nNeed);
    // Asks before a challenge below the recommended power.
    void ChallengeWuJiang();
    // Sends the challenge of challengeRow (1/247 sub-id 333); challengeRow becomes 0.
    void SendChallengeMsg();
    // Sends the collect request (1/247 sub-id 335) for a general.
    static bool SendCollectMsg(uint32_t dwGeneral);

    // Ownership through the roster; collection through the main player.
    static bool Owned(uint32_t dwGeneral);
    static bool Collected(uint32_t dwGeneral);
    // The general and every related general owned.
    static bool AllOwned(const CMilitaryOfficerMainPage::GENERALIFICATION& e);

    int32_t trackedTouchId = -1;
    int32_t pressedTab = -1;
    int32_t pressedButton = -1;
    uint32_t pressedRow = 0;
    int32_t mode = 0;
    std::vector<CMilitaryOfficerMainPage::GENERALIFICATION> catalogueEntries;
    std::vector<MILITARYOFFICERATTRIBUTES> bonusLines;
    uint32_t challengeRow = 0;
    loginui::FlingScroll bonusScroll, catalogueScroll;

private:
    void BuildEntries();
    void ChallengePress(uint32_t nRow);
    void CollectPress(uint32_t nRow);
    void DrawTabs();
    void DrawBonus();
    void DrawCatalogue();
    void DrawRow(uint32_t nRow, float dy, const RECTF& area);
    void LoadTextures();
    void FreeTextures();
    float RowHeight(unsigned int nTemplate);
    int Visible(unsigned int nArea, unsigned int nTemplate);
    RECTF RowCell(unsigned int nID, uint32_t nRow);
    void TouchLists(float x, float y);

    vx::ui::TypeFont* m_pFont = nullptr;
    vx::ui::ParticleSystemQuad* m_pTabEffects[4] = {};
    vx::ui::Manager::tagSequecenAnim m_tabAnims[4];
    uint32_t m_hBack1 = 0, m_hBack2 = 0;
    uint16_t m_wFrame[9] = {}, m_wBox[9] = {}, m_wRow[9] = {};
    uint16_t m_wButton[36] = {}, m_wButton4[36] = {};  // a button style has 36 pieces
};

// Message-box answers of the low-power question (one untyped pointer, ignored).
void ChallengeWuJiangSure(void* pParam);
void BeStronger(void* pParam);
// Bonus lines by display order (unsigned).
bool AttributesSortOperation(const CMilitaryOfficerIdentificationPage::MILITARYOFFICERATTRIBUTES& a,
                             const CMilitaryOfficerIdentificationPage::MILITARYOFFICERATTRIBUTES& b);
