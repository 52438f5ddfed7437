#pragma once
// The role skill page, page-table slot 183 (layout "roleskillpage.xml"): the
// active skills of the role's occupation (the first four drawn), learning and
// raising the selected one for money and critters, its level, cost and the
// attribute texts of this and the next level expanded from templates. It also
// answers the skill prompt for the main bar's red dot. Once warm a frame
// allocates nothing: texts go through fixed buffers.

#include <cstdint>
#include <string>
#include <vector>

#include "interface/FunctionBar.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class TypeFont;
}
class CScene;
class CPlayer;
class CMonster;
class CMainCamera;

class CRoleSkillPage : public vx::ui::Dialog {
public:
    // One skill as the page knows it.
    struct _SKILL_ATTRIBUTE_ {
        int nState = 1;  // 1 locked, 2 learnable, 3 learnt below its maximum, 4 at its maximum
        int nNameID = 0;
        int nAttributeID = 0;
        int nOcc = 0;
        int nNextAttributeID = 0;
        int nDescID = 0;
        int nCostType = 0;
        int nLevel = 0;
        int nNextLevelLimit = 0;
        int nMaxLevel = 0;
        int nSkillID = -1;
        int nPos = 0;
        int nIconID = 0;
        int nImageSetID = 0;
        int nUnlockLevel = 0;
        int nMoney = 0;
        int nGold = 0;
        int nCritters = 0;
        std::string strText1;
        std::string strText2;
    };
    static constexpr int kSlots = 4;
    // Longest expanded template, in bytes.
    static constexpr size_t kTextMax = 1280;

    CRoleSkillPage();
    ~CRoleSkillPage() override;

    bool Create(const char* pszFile) override;
    // Nothing while visible; else sound 1 and, when the page can be prepared, pops up.
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // 0 without the skill, VIP or role function table, the main player or a
    // skill list; else resets the page for an opening and returns 1.
    int Initialize();
    void ReadAllSkill();
    // 1 when the occupation list was built and holds the selection; else 0.
    int ObtainCurOcupationSkill();
    void ReadPlayerOrdinarySkill(bool bFresh);
    void AnalysisText(int nTextID, int nSkillID);
    void NextGradeText(int nTextID, int nSkillID);
    void SetSkillText();
    void DetectionCurPagePrompt();
    // 1 when any skill of the occupation can be learnt or raised now.
    int DetectionSkillPrompt();
    void OntouchStudyOrUpSkill();
    // From the script: the learn/upgrade button's id runs it while visible.
    void OnTouchBt(int nButton);
    void ClearRoleSkill() { m_vCurSkill.clear(); }
    static bool SkillPosSort(const _SKILL_ATTRIBUTE_& a, const _SKILL_ATTRIBUTE_& b) { return a.nPos < b.nPos; }

    // Expands a template into pszOut (at most kTextMax bytes, cut on a UTF-8
    // boundary): "$column@kind[@third]$" placeholders read the skill row, the
    // cost row or the parameter row nLevelRow; kind "C" (bNext only) prints
    // nNextLimit. Returns the length written.
    static size_t ExpandTemplate(const char* pszTemplate, const _SKILL_ATTRIBUTE_& skill, int nLevelRow, bool bNext,
                                 char* pszOut, size_t nSize);
    // (stage, step) of a level, five steps a stage.
    static void StageOf(int nLevel, int& nStage, int& nStep);

    const std::vector<_SKILL_ATTRIBUTE_>& GetAllSkills() const { return m_vAllSkill; }
    const std::vector<_SKILL_ATTRIBUTE_>& GetSkills() const { return m_vCurSkill; }
    unsigned int GetSelected() const { return m_nSelected; }
    bool GetHint(int i) const { return i >= 0 && i < kSlots && m_bHint[i]; }
    // Text of 6005-6009 as last set (index 0-4).
    const std::string& PanelText(int i) const { return m_strPanel[i]; }
    // The blink colour of the level panels while the next step opens a stage, 0 otherwise.
    bool StageBlinks() const;
    // The 6001 text drawn for the selection (0: none).
    int LevelPanelTextID() const;

    // The live demonstration: a copy of the player casting the selected skill
    // on a monster in the first page scene, drawn inside control 5000.
    static constexpr uint32_t kDemoSpinMillis = 800;
    static constexpr int kDemoDefaultMonster = 410;
    CPlayer* GetDemoPlayer() const { return m_pDemoPlayer; }
    CMonster* GetDemoMonster() const { return m_pDemoMonster; }
    CMainCamera* GetDemoCamera() const { return m_pDemoCamera; }
    CScene* GetDemoScene() const { return m_pDemoScene; }
    bool DemoRunning() const { return m_bDemoRunning; }
    bool DemoStartRequested() const { return m_bDemoStart; }
    uint32_t DemoWaitTime() const { return m_dwDemoWait; }
    uint32_t DemoStartTime() const { return m_dwDemoStartTime; }
    void SkillDemoRender();

    // Message-box answers of the bless offer.
    static void SkillOrdinaryTopUpMoneyNew(void* pParam);
    static void CancelSkillOrdinaryTopUpMoneyNew(void* pParam);

private:
    void BackgroundRender();
    void SkillListRender();
    void CurrentSkillInformation();
    void FreeTextures();
    void ShowStudyButton();
    void SetPanel(int i, const char* pszText, uint32_t dwColour);
    void CostsOf(_SKILL_ATTRIBUTE_& s, int nRow) const;
    int LevelLimitOf(const _SKILL_ATTRIBUTE_& s, int nRow) const;
    bool CanRaise(const _SKILL_ATTRIBUTE_& s) const;
    bool BlessOffer();
    bool MaterialsOffer(const _SKILL_ATTRIBUTE_& s);
    void SetupDemo();
    void TearDownDemo();
    void DemoSpinner();
    void RestartDemo();
    // Places the demo monster for the selected skill, rebuilt from the monster table.
    void BuildDemoMonster();
    int DemoCell(const char* pszColumn) const;
    float DemoCellFloat(const char* pszColumn) const;

    std::vector<_SKILL_ATTRIBUTE_> m_vAllSkill;
    std::vector<_SKILL_ATTRIBUTE_> m_vCurSkill;
    unsigned int m_nSelected = 0;
    int m_nPending = -1;
    int m_nTouchID = -1;
    bool m_bHint[kSlots] = {};
    unsigned int m_hTextures[2] = {};
    uint16_t m_wStaticNormal[9] = {};
    uint16_t m_wStaticNormal1[9] = {};
    uint16_t m_wStaticNormal7[9] = {};
    uint16_t m_wStaticNormal8[9] = {};
    vx::ui::TypeFont* m_pFont = nullptr;
    vx::ui::ColorAnim m_blink;
    vx::ui::Manager::tagSequecenAnim m_select;
    vx::ui::Manager::tagSequecenAnim m_hintAnims[kSlots];
    FunctionBar m_bar{3000, "GoToSkillupgradePage"};
    std::string m_strPanel[5];
    char m_szText[kTextMax + 1] = {};

    CScene* m_pDemoScene = nullptr;      // borrowed from the game manager
    CPlayer* m_pDemoPlayer = nullptr;    // owned by the page scene
    CMonster* m_pDemoMonster = nullptr;  // owned by the page scene
    CMainCamera* m_pDemoCamera = nullptr;
    bool m_bDemoStart = false;
    bool m_bDemoRunning = false;
    uint32_t m_dwDemoWait = 0;
    uint32_t m_dwDemoEnd = 0;
    uint32_t m_dwDemoStartTime = 0;
    float m_fDemoSpin = 0.0f;
    vx::math::Frustum m_demoFrustum;
};
