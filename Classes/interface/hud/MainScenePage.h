#pragma once
// The fight HUD (page-table slot 14, "mainscenepage.xml"): the free-screen
// touch that becomes the stick, six skill buttons with costs, cooldowns,
// learning and the rage form, the HP potion with its two commands, the
// auto-fight toggle and the QTE button. The talk lines are kept here in their
// least form: the last line asked for, and whether its text is fully shown.
// Main thread only.

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class ParticleSystemQuad;
class TextEx;
}  // namespace ui
}  // namespace vx

// A skill button pressed this frame; the four movement keys; keyboard mode.
extern bool g_bInRect[6];
extern bool g_bWSAD[4];
extern bool g_bKeyBoardMode;

class CMainScenePage : public vx::ui::Dialog {
public:
    static constexpr int kButtons = 6;
    // Layout ids of the skill buttons by index, and their press radii.
    static const unsigned int kButtonID[kButtons];
    static const float kPressRadius[kButtons];

    ~CMainScenePage() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void OnKeyDown(unsigned int nKey) override { vx::ui::Dialog::OnKeyDown(nKey); }
    void OnKeyUp(unsigned int nKey) override { vx::ui::Dialog::OnKeyUp(nKey); }
    // The back key is ignored here.
    void keyBackClicked() override {}
    // 0 when hidden; 1 on any skill button (edges included); else the dialog's.
    int PtInRectF(const cc::CCPoint* pPoint) override;

    // Clears the input state (called by the player's reset).
    void Reset();
    // 1 in the auto-fight scenes at the VIP level of function 36.
    static int CheckShowAutoFight();
    // Starts or stops the main player's auto-fight brain as the toggle says.
    void BeginAutoFight();
    // A scene was entered: auto-fight off.
    void EndAutoFight();
    // The potion request: refusals toast, else an item, else a bought recovery.
    void TouchAddHPBt();
    RECTF GetAddHPRectF();
    // Reports a potion heal: the 46-byte /95 to the server, the 32-byte heal
    // relay to the scene, the heal number; hp above 0 locks the potion 12 s.
    void SetRenderAddHp(int nHP, int nMP);
    // The combo counter; drawn by the frame after the pages.
    void RenderBattleNum();
    void CheckDirTouch() {}
    void CheckPlayerInSkillRect(float /*x*/, float /*y*/) {}

    // ---- Skill buttons, rage and QTE ----
    // 1 when the main player may use the skill now: alive, not cooling, costs met.
    int IsCanUseThisSkill(int nSkillID);
    void BlinkSkill(int nIndex);
    // -1 rewinds the four new-skill highlights; 0-3 runs only that one.
    void SetShowSkillEffect(int nIndex);
    // Enters the rage transform.
    void SetNuState();
    void EnableQTE();
    RECTF GetSkill5();
    void RenderWhenNoSkillCanUse(int nIndex);
    void RenderOpenNewSkillAnim();
    void SetClickAngerState(bool b) { m_bAngerBuyPending = b; }
    void SetTimeShow(bool b) { m_bNuTimeShow = b; }
    // Whole seconds of a cooldown as drawn: "0" below one second, at most "9999".
    static const char* CoolDownText(uint32_t dwLeftMs);
    // The skill id a button shows this frame (-1 none, or not drawn).
    int GetButtonSkill(int nIndex) const;
    // Skill of a slot-map entry; 0 when the entry is missing (nothing inserted).
    int SlotSkill(int nIndex) const;

    // Talk lines: the main player's (talk state 1) or an NPC's (talk state 2).
    void SetMainPlayerTalkText(int nTextID);
    void SetMainPlayerTalkText(const char* pszText);
    void SetMonsterTalkText(int nMonsterID, int nNameID, int nTextID);
    void SetMonsterTalkText(int nMonsterID, const char* pszText, int nThird);
    void SetMonsterTalkText(const char* pszName, const char* pszText, int nThird);
    // Full-screen text (talk state 3); a skip flag of 1 allows the continue mark.
    void SetFullScreenTalkText(int nTextID, int nCanSkip);
    // A bubble at a fixed screen position (talk state 5).
    void AddFixPosTalkText(int nTextID, int x, int y, unsigned int dwDuration, unsigned int dwColor);
    // Ends the talk (talk state 0).
    void EndTalk();
    // 1 when the current line is typed out (the NPC text in talk mode 2, the
    // player text otherwise).
    int IsShowTalkEnd();
    // Completes the typing at once and stops the slide.
    bool ShowTalkEnd();
    // The slide of the talk controls (first step of Render) and its reset.
    void SetTalkControlPos();
    void ResetTalkControlPos();
    float m_fSlide = 0.0f;
    uint32_t m_dwTalkStart = 0;

    int m_nTalkerID = 0;
    int m_nTalkTextID = 0;
    std::string m_strTalker;
    std::string m_strTalkText;
    bool m_bTalkTextShown = true;
    // Set by the talk openers while the HUD was shown: the talk keeps its state.
    bool m_bKeepRageState = false;
    bool m_bSkipForbidden = false;
    struct tagTalkInfo {
        std::string strText;
        int x = 0;
        int y = 0;
        uint32_t dwStart = 0;
        uint32_t dwDuration = 0;
        uint32_t dwColor = 0;
    };
    std::vector<tagTalkInfo> m_vFixPosTalk;
    // The new-skill open animation: the control it plays on (0 none) and its
    // sequence animation (0 keeps the current one).
    void NoticeUseNewSkill(unsigned int nSkill, unsigned int nSlot, uint32_t dwTime)
    {
        m_nNewSkill = nSkill;
        m_nNewSkillSlot = nSlot;
        m_dwNewSkillTime = dwTime;
        if (nSlot != 0) {
            m_openAnim.dwAnimID = nSlot;
            m_openAnim.dwCurTime = m_openAnim.dwTimes = 0;
        }
    }
    unsigned int m_nNewSkill = 0;
    unsigned int m_nNewSkillSlot = 0;
    uint32_t m_dwNewSkillTime = 0;
    // The last button learned from (-1 none) and the learn flashes of the buttons.
    int m_nRememberedSkillButton = -1;
    bool m_bSkillHighlight[5] = {false, false, false, false, false};
    // The fight-start step: cleared and re-armed by the count-down notify.
    bool m_bFightStarted = false;
    bool m_bFightStartPending = false;
    // ---- Overlays ----
    // Queues the pick-up animation of an item icon.
    void GetGoods(int nIconID, int nImageSetID);
    int m_nLastPickIcon = -1;
    int m_nLastPickImageSet = -1;
    int m_nPickUpCount = 0;
    bool m_bAutoFight = false;

    // The GO prompt for the seconds (wall clock of the project's clock).
    void ShowGo(int nSeconds);
    int InShowGoState() const;
    void RenderGoGoGo();
    void ShowBossTip(int nMillis);
    void BeginXuli(int nMillis);
    void EndXuli();
    void RenderBuyHpGuide(int nTextID);
    // Where the arrow of an off-screen monster sits on the view's edge, and its angle.
    static void EnemyArrowEdge(float px, float py, float mx, float my, float fCamX, float fHalfW, float* pEdgeX,
                               float* pEdgeY, float* pAngle);
    int m_nShowGo = 0;
    int m_nBossTip = 0;
    struct tagPickUp {
        int nIcon = 0;
        int nImageSet = 0;
        int nRise = 0;
        int nSize = 100;
        int nAlpha = 255;
        uint32_t dwStart = 0;
        int nAngle = 360;
    };
    std::list<tagPickUp> m_listGoods;
    int64_t m_nGoStart = 0;
    bool m_bGoLit = false;
    uint32_t m_dwGoNextToggle = 0;
    int m_nGoFlashes = 0;
    bool m_bXuli = false;
    uint32_t m_dwXuliLength = 0;
    uint32_t m_dwXuliElapsed = 0;
    bool m_bXuliFired[3] = {false, false, false};
    uint32_t m_dwBossTipStart = 0;
    vx::ui::Manager::tagSequecenAnim m_bossTipAnim;
    bool m_bReadyFlash = false;
    float m_fHealRise = 0.0f;
    int m_nHealAlpha = 255;
    float m_fHealSeconds = 0.0f;
    int m_nAddHPTouches = 0;

    // ---- Input and potion ----
    int m_nMoveTouchID = -1;
    bool m_bAddHPPressed = false;
    bool m_bAutoFightPressed = false;
    bool m_bShowAutoFight = false;
    bool m_bAddHPEnable = true;
    uint32_t m_dwAddHPLockEnd = 0;
    bool m_bShowAddHP = false;
    int m_nAddHPNum = 0;

    // ---- Skills and rage ----
    std::map<int, int> m_mapSlotSkill;
    bool m_bBlink[5] = {false, false, false, false, false};
    bool m_bCoolFlash[kButtons] = {};
    vx::ui::Manager::tagSequecenAnim m_coolFlashAnim[kButtons];
    vx::ui::Manager::tagSequecenAnim m_learnFlashAnim[kButtons];
    static int s_nLastStudySkill;
    bool m_bUnlockArrow = false;
    unsigned int m_nUnlockArrowControl = 0;
    int m_nUnlockArrowIndex = -1;
    bool m_bNewSkillHighlight = false;
    vx::ui::Manager::tagSequecenAnim m_highlightAnim[4];
    bool m_bHighlightDone[4] = {false, false, false, false};
    vx::ui::Manager::tagSequecenAnim m_openAnim;
    vx::ui::Manager::tagSequecenAnim m_shimmerAnim;
    int m_nNuState = 0;
    int m_nTransformStep = 1;
    bool m_bSkillInputEnabled = true;
    bool m_bNuSkillStarted = false;
    int m_nNqValue = 0;
    float m_fNqBar = 0.0f;
    float m_fNqTarget = 0.0f;
    bool m_bNqAnimating = false;
    float m_fNqBarMax = 85.0f;
    bool m_bNqFull = false;
    bool m_bNqSettled = false;
    vx::ui::Manager::tagSequecenAnim m_nqFullAnim;
    vx::ui::Manager::tagSequecenAnim m_nqAnim;
    bool m_bNuTimeShow = true;
    bool m_bAngerBuyPending = false;
    bool m_bAngerBuyAllowed = true;
    struct tagGlowSprite {
        float x = 0.0f;
        float y = 0.0f;
        float dx = 0.0f;
        float dy = 0.0f;
        float fSpeed = 0.0f;
    };
    tagGlowSprite m_glow[kButtons];
    // The touch that pressed each button this frame.
    int m_nPressTouch[kButtons] = {-1, -1, -1, -1, -1, -1};
    // Button rectangles and skills of this frame (-1 not drawn or empty).
    RECTF m_rcButton[kButtons] = {};
    int m_nButtonSkill[kButtons] = {-1, -1, -1, -1, -1, -1};
    bool m_bUsable[kButtons] = {};

    // ---- Exercise duel ----
    // The leave answer and the result: countdown, result page as won, result time.
    void PopReward();
    // The duel's timed steps: the leave message's time-out and the way back
    // to town 10 s after the result page opened; true once back. The frame
    // runs them also while the result page has hidden the HUD.
    bool DuelClock();
    // Keeps the opponent's name, cut to 127 bytes on a character boundary.
    void SetEnemyName(const char* pszName);
    char m_szEnemyName[128] = {};
    bool m_bDuelBarsShown = false;
    // 1 won, -1 lost, 0 not yet reported by the server.
    int m_nDuelWin = 0;
    int m_nDuelAlpha = 255;
    // Set when the low-HP warning was drawn (last frame or earlier).
    bool m_bDuelWarned = false;
    bool m_bDuelRunning = false;
    bool m_bDuelDecided = false;
    bool m_bDuelLeaveMsg = false;
    bool m_bDuelResultPage = false;
    int32_t m_nDuelDecideTime = -1;
    uint32_t m_dwDuelResultTime = 0;
    uint32_t m_dwBossTipDuration = 5000;
    bool m_bBossTip = false;
    vx::ui::Manager::tagSequecenAnim m_readyFlashAnim;
    vx::ui::Manager::tagSequecenAnim m_lowHPAnim;
    vx::ui::Manager::tagSequecenAnim m_continueAnim;
    int m_nHintAlpha = 127;
    bool m_bHintRising = true;
    int m_nGuideFrameRect = -1;

private:
    // The rage transform starts: the bar runs its transform animation.
    void BeginNuTransform();
    struct tagCostCache {
        int nSkill = -1;
        int nLevel = -1;
        uint64_t serial = 0;
        uint32_t dwHP = 0;
        uint32_t dwMP = 0;
        uint32_t dwNq = 0;
        bool bOk = false;
    };
    // The skill's costs at the player's level, read once per skill and level.
    const tagCostCache& SkillCost(int nSkillID, int nLevel);
    void RenderHud();
    void RenderSkillButtons();
    void UpdateNuState();
    void DrawButton(int nIndex, bool bPressed);
    void DrawCoolDown(int nIndex, int nSkillID);
    void DrawNuView(int nIndex, bool bPressed);
    void PressButton(int nIndex);
    void UnlockArrow(int nIndex);
    void RenderTransform();
    void RenderNewSkillHighlight();
    void DetectPresses();
    void RenderGoods();
    void RenderBossTip();
    void RenderXuli();
    void RenderXuliParticles();
    void RenderPotion();
    void RenderHealNumber(const RECTF& rcButton);
    void RenderEnemyArrows();
    void RenderAutoFightButton();
    void RenderDuel();
    static bool PotionHidden(int nSceneID);
    char m_szPotion[16] = {};
    char m_szHeal[24] = {};

    tagCostCache m_costCache[16];
    int m_nCostNext = 0;
    vx::ui::TextEx* m_pTalkBubble = nullptr;
    unsigned int m_hGlow = 0;
    unsigned int m_hLowHP = 0;
    unsigned int m_hPortrait = 0;
    vx::ui::ParticleSystemQuad* m_pFaSan = nullptr;
    vx::ui::ParticleSystemQuad* m_pAutoFightParticle = nullptr;
    vx::ui::ParticleSystemQuad* m_pNqParticle = nullptr;
    vx::ui::ParticleSystemQuad* m_pXuli[3] = {nullptr, nullptr, nullptr};

    vx::ui::TextEx* TalkText(unsigned int nID);
    void TypeText(unsigned int nID, const char* pszText);
    void BeginLine(int nMode);
    void EndLineSetup();
    void ShowPlayerLine(const char* pszText);
    void ShowNpcLine(const char* pszName, const char* pszText, int nMonsterID, bool bDefaultHead);
    void MoveTop(unsigned int nID, float fTop);
    void SaveTalkLayout();
    void TalkBookkeeping();
    void DrawBand(unsigned int nID);
    void DrawContinueMark(unsigned int nID, bool bTyped);
    void RenderTalk(int nMode);
    float m_fSavedTop[5] = {};
    RECTF m_rcSavedMark[3] = {};
    // The talk state, and the current scene's talk flag while it is not 0.
    static void SetSceneTalk(int nState);
};

// The leave message's OK in the exercise duel.
void QuitOk(void* pParam);

// Script functions of the fight HUD; each does nothing without the page.
void SetRenderAddHPMP(int nHP, int nMP);
int IsMainPlayerCanUseSkill(int nSkillID);
void BlinkSkill(int nIndex);
void BlinkSkillIndex(int nIndex);
void SetNuState();
// Rewinds all four new-skill highlights.
void PlaySkillAddEffect();
void SetClickAngerState(bool bPending);
void SetTimeShow(bool bShow);
