#pragma once
// Page of page-table slot 193 (layout "militaryofficerskillpage.xml"): the
// skills of one owned general, the selected skill's texts at its current and
// next level, raising it by one level (1/247 sub-id 331), a live
// demonstration of the skill in the second page scene, and the fighting
// general's hints. Once warm a frame allocates nothing.

#include <cstdint>
#include <map>
#include <string>

#include "interface/equipment/EquipMarks.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class TypeFont;
}
class CScene;
class CMonster;
class CMainCamera;

class CMilitaryOfficerSkillPage : public vx::ui::Dialog, public CEquipMarks {
public:
    struct MILITARYOFFICERSKILLDATA {
        uint32_t skillId = 0;
        uint32_t unlockValue = 0;
        int32_t imageSetId = 0;
        int32_t iconId = 0;
        int32_t nameId = 0;
        int32_t descId = 0;
        int32_t skillType = 0;
        uint32_t generalLevel = 0;
        int32_t skillLevel = 0;
        uint32_t levelLimit = 0;
        int32_t skillState = 1;
        int32_t currentTextId = 0;
        int32_t nextTextId = 0;
        int32_t consumeType = 0;
        uint32_t moneyCost = 0;
        uint32_t goldCost = 0;
        uint32_t crittersCost = 0;
        int32_t maxLevel = 0;
    };
    static constexpr int kDemoMonster = 410;
    static constexpr uint32_t kDemoPauseMillis = 800;
    static constexpr int kRowHints = 5;

    CMilitaryOfficerSkillPage();
    ~CMilitaryOfficerSkillPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // Shown for a general, with the roster list's offset to hand back; closes
    // the other visible general page.
    void Open(uint32_t dwGeneral, float fOffset);
    using vx::ui::Dialog::Open;
    int Initialize(uint32_t dwGeneral, float fOffset);
    int ReadSkillData();

    // Detail texts of the selected skill (controls 5009-5013).
    void AnalysisText(int nTextID, int nSkillID);
    void NextGradeText(int nTextID, int nSkillID);
    void SetSkillText();
    void PassiveSkillText(std::string& strOut, int nSkillID, int nLevel);
    // A template with its "$column@kind[@multiplier]$" tokens replaced for
    // table row nRow; kind "C" (bNext only) prints nNextLimit.
    static void ExpandTemplate(const char* pszTemplate, int nSkillID, int nRow, bool bNext, int nNextLimit,
                               std::string& strOut);
    // (stage, step) of a level, five steps a stage; level 0 is stage 1 step 0.
    static void StageOf(int nLevel, int& nStage, int& nStep);

    void OntouchStudyOrUpSkill();
    void RefreshGeneralSkill(int nGeneral, int nSkillID, bool bShowEffect);
    int IsWuJiangCanUpSkill();

    void DrawHint();
    void DrawHintAnimation(RECTF& rc, int nRecord);
    void BackgroundRender();
    void MilitaryOfficerInformationRender();
    void MilitaryOfficerSkillListRender();
    void CurrentSkillInformation();
    void SkillDemoRender();
    void ResetDemoSkillState();

    // Text of 5009-5013 as last set (index 0-4), and 5013's colour.
    const std::string& DetailText(int i) const { return m_strDetail[i]; }
    uint32_t RequirementColour() const { return m_dwRequirementColour; }
    const MILITARYOFFICERSKILLDATA* Selected() const;
    // The upgrade button's label (11954, or 11955 when the next level opens a
    // stage); 0 while the button is hidden.
    int UpgradeLabelId();
    // The hint record a row draws (index from the list's first record); -1: none.
    int RowHintRecord(int nRow) const;
    bool RowCounts(const MILITARYOFFICERSKILLDATA& s) const;

    std::map<uint32_t, MILITARYOFFICERSKILLDATA> skillsByOrder;
    std::map<uint32_t, MILITARYOFFICERSKILLDATA> skillsById;
    uint32_t generalId = 0xFFFFFFFFu;
    float rosterScroll = 0.0f;
    uint32_t selectedSkillId = 0;
    uint32_t selectedRow = 0;
    uint32_t pressedSkillId = 0;
    int pressedRow = -1;
    int pressedTab = -1;
    int trackedTouchId = -1;
    float rowHeight = 0.0f;
    uint32_t visibleRows = 0;
    float listScroll = 0.0f;
    bool dragging = false;
    float lastDelta = 0.0f;
    float inertiaStep = 0.0f;
    int inertiaFrames = 0;
    bool awakenHint = false;

    // The demonstration.
    CScene* demoScene = nullptr;         // the game manager's second page scene
    CMonster* demoGeneral = nullptr;     // owned by the scene
    CMonster* demoTarget = nullptr;      // owned by the scene
    CMainCamera* demoCamera = nullptr;   // owned by the page
    float waitIconAngle = 0.0f;
    uint32_t demoEndTime = 0;
    bool demoStartRequested = false;
    bool demoRunning = false;
    uint32_t demoWaitTime = 0;
    static uint32_t DemoStartTime();

    // Money message box answers.
    static void GeneralSkillTopUpMoneyNew(void* pParam);
    static void CancelGeneralSkillTopUpMoneyNew(void* pParam);

    // Hint animations: 0 equipment tab, 1 awakening tab, 2-6 list rows 0-4.
    vx::ui::Manager::tagSequecenAnim m_hintAnims[7];

private:
    void ClearDemo();
    void PrepareDemo();
    void SwitchDemo(const MILITARYOFFICERSKILLDATA& s);
    void PlaceNewTarget(int nSkillID);
    void SelectFirst();
    void ShowUpgradeButton(const MILITARYOFFICERSKILLDATA& s);
    void SetDetail(int i, const char* pszText, uint32_t dwColour);
    void ReadCosts(MILITARYOFFICERSKILLDATA& s) const;
    int LimitOf(const MILITARYOFFICERSKILLDATA& s) const;
    void FreeTextures();
    int RowAt(float x, float y) const;
    RECTF RowRect(int i) const;
    float MaxScroll() const;

    vx::ui::TypeFont* m_pFont = nullptr;
    vx::ui::Manager::tagSequecenAnim m_scrollAnims[2];
    vx::ui::ColorAnim m_blink;
    unsigned int m_hTextures[2] = {};
    uint16_t m_wSelectFrame[9] = {};
    uint16_t m_wStaticNormal11[9] = {};
    uint16_t m_wStaticNormal1[9] = {};
    uint16_t m_wStaticNormal3[9] = {};
    uint16_t m_wStaticNormal7[9] = {};
    uint16_t m_wStaticNormal8[9] = {};
    float m_fLastX = 0.0f, m_fLastY = 0.0f;
    float m_fDownX = 0.0f, m_fDownY = 0.0f;
    std::string m_strDetail[5];
    uint32_t m_dwRequirementColour = 0xFFFFFFFFu;
    std::string m_strTemplate;
    std::string m_strScratch;
    vx::math::Frustum m_demoFrustum;
};
