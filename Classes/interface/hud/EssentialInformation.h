#pragma once
// The scene information overlay (page-table slot 74, layout
// "essentialInformation.xml"): panel with scene name, latency icon and server
// clock; the scene timer as digit icons (plain, or the trial form with
// hundredths, a blinking end phase and a highlight frame, whose end sends the
// trial-end command once in scenes 965-967); the output and kill counters, the
// activity lines, the spider-cave lines and a full-screen flash.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "vxTime.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class ParticleSystemQuad;
}
}  // namespace vx

class CEssentialInformation : public vx::ui::Dialog {
public:
    struct BaWangTiShi {
        uint32_t dwTime = 0;
        std::string strText;
    };
    struct ENDLESSTOWERGOODS {
        std::string strName;
        uint32_t dwIconID = 0;
        uint32_t dwImageSetID = 0;
        uint32_t dwQuality = 0;
        int nCount = 0;
        bool bFrame = false;
    };

    ~CEssentialInformation() override;

    bool Create(const char* pszFile) override;
    // Re-arms the parts of the game state's scene and shows the page.
    void Open() override;
    void Close() override { ShowWindow(false); }
    void Render() override;

    // The login and reconnection replies reset the flash (alpha, end, next step).
    void ResetDisplayValues(int nAlpha, int nEnd, int nNext)
    {
        m_nFlashAlpha = nAlpha;
        m_dwFlashEnd = static_cast<uint32_t>(nEnd);
        m_dwFlashNext = static_cast<uint32_t>(nNext);
    }
    // Ignored below 1; otherwise the scene counts down from the value in the trial form.
    void SetBasicExerciseTime(int nMillis);
    void SetSceneShowTime(bool bShow) { m_bShowTime = bShow; }
    // Game-clock start of the fight (SetGameBeginTime).
    uint32_t m_dwGameBeginTime = 0;
    bool GetSceneShowTime() const { return m_bShowTime; }
    // The scene's count-down is shown.
    void SetCountDownVisible(bool bShow) { m_bCountDownVisible = bShow; }
    bool IsCountDownVisible() const { return m_bCountDownVisible; }
    void SetSceneOutputInfo(int nTextID, int nMax);
    // The current value is capped at the maximum (compared as unsigned).
    void UpDateSceneInfo(int nTextID, int nCurrent, int nMax);
    void SetTheSpiderHoleStringShow(int nTextID, unsigned int nSeconds);
    void SetFlashScreen(int nMillis);

    // Digit icons of the trial timer for the milliseconds.
    void ObtainTimeToIcon(uint32_t dwMillis);
    // The plain timer's five icons for the whole seconds; false at an hour or more.
    bool SceneShowkeepTime(uint32_t dwSeconds);
    // Latency icon of image set 25 for the last ping round trip.
    static int LatencyIcon(uint32_t dwRoundTrip);
    // Language id of the clock text for the hour and minute.
    static int ClockTextID(int nHour, int nMinute);

    bool m_bShowTime = true;
    bool m_bCountDownVisible = false;
    int m_nLastState = -1;
    bool m_bTrialMode = false;
    bool m_bTrialEndSent = false;
    int m_nOutputTextID = 0;
    int m_nOutputCurrent = 0;
    int m_nOutputMax = 0;
    unsigned int m_hPanel = 0;
    std::vector<int> m_vDigitIcons;
    uint32_t m_dwShownTime = 0;
    int m_nTimeIcon[5] = {-1, -1, -1, -1, -1};
    bool m_bBlinkOn = false;
    uint32_t m_dwBlinkTime = 0;
    uint32_t m_dwHighlightStart = 0;
    vx::ui::Manager::tagSequecenAnim m_highlightAnim;
    int m_nSpiderTextID = 0;
    bool m_bCountdownRunning = false;
    uint32_t m_dwCountdownLength = 0;
    uint32_t m_dwCountdownElapsed = 0;
    int m_nCountdownScene = 0;
    int m_nTowerFloor = 0;
    uint32_t m_dwSpiderTextEnd = 0;
    std::list<BaWangTiShi> m_listFeed;
    int m_nBaWangKills = 0;
    int m_nBaWangSecond = 0;
    unsigned int m_hFlash = 0;
    int m_nFlashAlpha = 255;
    uint32_t m_dwFlashEnd = 0;
    uint32_t m_dwFlashNext = 0;
    int m_nMentorStage = 0;
    std::string m_strNotify;
    uint32_t m_dwInviteCooldownEnd = 0;
    // The three kill-feed particles; particle 0 also marks the spider cave.
    vx::ui::ParticleSystemQuad* m_pParticle[3] = {nullptr, nullptr, nullptr};
    bool m_bPlayParticle[3] = {false, false, false};
    int m_nScore = -1;
    int m_nHintTextID = -1;
    // The timer keeps its last shown time after a scene result (set by the
    // scene result handler).
    int m_nSceneOver = 0;
    std::vector<ENDLESSTOWERGOODS> m_vTowerGoods;

    // Role data: the tower floor's reward cells from the "towerreward" row of
    // the floor (experience, then up to three goods with their counts).
    void SetReward(int nFloor);
    // Appends one reward cell; nothing for a null name or a count of 0.
    void GetGoodsAttribute(const char* pszName, int nCount);

    // The scene clock the overlay shows: counts down from the trial length
    // while one runs, else counts up from the opening in a fight state.
    uint32_t SceneTime() const;
    uint32_t m_dwClockStart = 0;
    uint32_t m_dwClockLength = 0;
    bool m_bClockDown = false;

    // Offsets of a count's digits from its first one: the gap grows by 0.1 W a digit.
    static void KillDigitOffsets(int nDigits, float fW, float* pOut);
    // Set 5 icons of the kill counter under control 3001.
    void DrawKillCounter(int nKillTarget, int nKillCount);

private:
    void DrawPanelAndTimer(int nState, int nSceneID, int nKillTarget);
    void DrawPlainTimer();
    void DrawTrialTimer(int nSceneID);
    void DrawSpiderCave(int nSceneID);
    void DrawFlash();
    void DrawActivityLines(int nSceneID);
    void SendTrialEnd();
    void DrawTimeIcons(const int* pIcons, size_t nCount, unsigned int nAnchorID);

public:
    // ---- Script calls (openers, queries, setters, touches) ----
    int m_nCaveCompleteness = 0;
    // The 1-based limit-kill cave the player last paid to enter.
    int m_nLimitKillCave = 0;

    // ---- Overlord, trial and tower panels (EssentialInformationPanels.cpp) ----
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // Kill lines of the overlord feed for the players' object ids.
    void AddKillerInfo(int nKiller, int nVictim, int nOverlord, int nStreak);
    // Appends a feed line (one equal to the newest is dropped) and restarts the
    // sparkle of the line count.
    void AddRenderInfo(const char* pszText);
    // The streak line of a name: empty below 2.
    static void GetStrByconKillNum(std::string& out, const char* pszName, int nStreak);
    // Type 2: text 180147 with the value; type 1: text 180145; other types nothing.
    void AddScoresInfo(int nType, int nValue);
    void AddOtherInfo(const char* pszText);
    void AddPlayerKillInfo(int nKills, int nSecond)
    {
        m_nBaWangKills = nKills;
        m_nBaWangSecond = nSecond;
    }
    // Mentor trial target; kills made are capped at the kills needed.
    void SetNeedKillNum(int nKind, int nNeeded, int nMade)
    {
        m_nMentorKillKind = nKind;
        m_nMentorKillNeed = nNeeded;
        m_nMentorKillMade = nMade > nNeeded ? nNeeded : nMade;
    }
    // Trial stage of 10 or of 3 stages; other totals store nothing.
    void SetTestCurStage(int nStage, int nTotal);
    void SetNotifyStr(const char* pszText);
    void EndlessTowerDraw();
    void TianTiTimeDraw();
    // The icons of the countdown's seconds: more than one (set 5) from 10 s on, else one of set 1.
    bool CountdownIcons(uint32_t dwRemaining, std::vector<int>& out);

    int m_nMentorKillKind = 0;
    int m_nMentorKillNeed = 0;
    int m_nMentorKillMade = 0;
    int m_nTrialStage = 0;
    int m_nTrialStageMax = 0;
    int m_nNextTrialStage = 0;
    bool m_bInvitePressed = false;
    bool m_bNotifyShown = false;
    bool m_bNotifyPending = false;
    uint32_t m_dwNotifyTime = 0;
    vx::ui::ColorAnim m_notifyAnim;
    // The countdown's icons of the last drawing.
    std::vector<int> m_vCountdownIcons;
    // Feed line height: control 2002's height at the first drawing.
    float m_fFeedLineHeight = -1.0f;

private:
    void DrawPanels(int nSceneID);
    void DrawOverlordPanel();
    void DrawInviteButton();
    void DrawMentorPanel();
    void DrawTrialHighlight();
    // Runs the countdown one frame and draws it in the tower form (scale 1) or the scene form (1.5).
    void DrawCountdown(float fScale);
    void TrimFeed();
    char m_szPanelLine[256] = {};
};
