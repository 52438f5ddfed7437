#pragma once
// The mentor trial (page-table slot 121, layout "mastertestpage.xml"): a
// ladder of six stages cleared one after the other, each fought in scene 1114
// against the mentor the server describes. The page holds the six fight
// skill slots the scene's HUD uses; the free ones are chosen on the skill
// choice page, the locked ones are drawn at random at the start. Main thread only.

#include <cstdint>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class ParticleSystemQuad;
class TypeFont;
}  // namespace ui
}  // namespace vx

class CMasterTestPage : public vx::ui::Dialog {
public:
    static constexpr int kStages = 6;
    static constexpr int kSlots = 6;

    struct tagStage {
        bool bOpen = false;
        bool bCleared = false;
        int nNameID = 0;
        int nTextID = 0;
        int nOccIcon = 0;
    };
    // One fight skill slot; bFree false: locked, filled at random at the start.
    struct tagChosenSkill {
        bool bFree = true;
        int nSkillID = -1;
        int nImageSet = 0;
        int nIcon = 0;
    };
    struct FightReward {
        int nNameID = 0;
        int nQuality = 0;
        int nImageSet = 0;
        int nIcon = 0;
        int nCount = 0;
        RECTF rcIcon = {0.0f, 0.0f, 0.0f, 0.0f};
        RECTF rcCount = {0.0f, 0.0f, 0.0f, 0.0f};
    };

    ~CMasterTestPage() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // The slot record of slot 0-5 (slot 5 is the second basic skill the
    // fight HUD and the skill preloading read); null otherwise.
    tagChosenSkill* GetSkillByIndex(int nIndex)
    {
        return nIndex >= 0 && nIndex < kSlots ? &m_chosen[nIndex] : nullptr;
    }
    // Slots 1-4 only; a basic skill of the own occupation is refused (notice
    // 180231); the skill leaves any other of slots 1-4 holding it.
    void SetCurSelectSkill(int nSlot, int nSkillID, int nImageSet, int nIcon);
    // All six slots free and empty (log-out).
    void ClearSelectSkill();
    // The mentor's fight values; then scene 1114 is entered.
    void SetMonsterData(int nAtk, int nHP, int nPower, int nDefense, int nShanBi, int nBaoji);

    void InitSkill();
    void InitReward();
    // Candidates for the locked slots, then each empty locked slot drawn from them.
    void GetCanUseSkill();
    int GetRandCanUseSkill();
    int GetRandOccInStage();
    // The two basic skills of an occupation (slot 0, slot 5); false outside 1-4.
    static bool BasicSkills(int nOcc, int* pFirst, int* pSecond);
    // Icon of image set 4 for an occupation: 17-20 for 1-4, else 0.
    static int OccIcon(int nOcc);
    // The scroll offset's lower bound: 847 - 206 × cards.
    float MinOffset() const { return 847.0f - 206.0f * static_cast<float>(m_nCards); }

    // ---- state (read by the tests) ----
    tagChosenSkill m_chosen[kSlots];
    tagStage m_stage[kStages];
    std::vector<FightReward> m_vReward;
    std::vector<int> m_vCandidate;
    int m_nCleared = 0;
    int m_nCurrent = 1;
    int m_nSelected = 0;
    int m_nAttempts = 0;
    int m_nCards = kStages;
    float m_fOffset = 0.0f;
    bool m_bDrag = false;
    float m_fLastX = 0.0f;
    float m_fStep = 0.0f;
    int m_nInertia = 0;
    float m_fSpeed = 0.0f;
    int m_nTouchID = -1;
    float m_fBeganX = 0.0f;
    float m_fBeganY = 0.0f;
    bool m_bWin = false;
    float m_fRevealTimer = 0.0f;
    bool m_bRevealDone = false;
    bool m_bRevealParticle = false;
    int m_nMasterAtk = 0;
    int m_nMasterHP = 0;
    int m_nMasterPower = 0;
    int m_nMasterDefense = 0;
    int m_nMasterShanBi = 0;
    int m_nMasterBaoji = 0;

private:
    void ShowStart(bool bShow);
    void ApplyCardRule();
    void Reveal();
    void DrawCards();
    void DrawRewards();
    void DrawSlots();
    void DrawTexts();
    void DrawDividers();
    RECTF CardRect(int i) const;

    vx::ui::TypeFont* m_pFont = nullptr;
    vx::ui::Manager::tagSequecenAnim m_anim[4];
    vx::ui::ParticleSystemQuad* m_pWon = nullptr;
    vx::ui::ParticleSystemQuad* m_pOpened = nullptr;
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wGroupBox[9] = {};
    char m_szText[256] = {};
};
