#pragma once
// The fight controls (page-table slot 14). The talk lines of the story and
// the guides are kept here in their least form: the last line asked for, and
// whether its text is fully shown.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CMainScenePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // The combo counter; drawn by the frame's battle HUD step.
    void RenderBattleNum() {}
    void CheckDirTouch() {}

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
    // 1 when the current talk text is fully shown.
    int IsShowTalkEnd() const { return m_bTalkTextShown ? 1 : 0; }
    // Shows the whole text at once.
    bool ShowTalkEnd();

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
    // The new-skill announcement: the skill, its slot and when it was learnt.
    void NoticeUseNewSkill(unsigned int nSkill, unsigned int nSlot, uint32_t dwTime)
    {
        m_nNewSkill = nSkill;
        m_nNewSkillSlot = nSlot;
        m_dwNewSkillTime = dwTime;
    }
    unsigned int m_nNewSkill = 0;
    unsigned int m_nNewSkillSlot = 0;
    uint32_t m_dwNewSkillTime = 0;
    // The remembered skill button (-1 none) and its once-only highlight flags.
    int m_nRememberedSkillButton = -1;
    bool m_bSkillHighlight[5] = {false, false, false, false, false};
    // The fight-start step: cleared and re-armed by the count-down notify.
    bool m_bFightStarted = false;
    bool m_bFightStartPending = false;
    // Queues the HUD pick-up animation of an item icon.
    void GetGoods(int nIconID, int nImageSetID)
    {
        m_nLastPickIcon = nIconID;
        m_nLastPickImageSet = nImageSetID;
        ++m_nPickUpCount;
    }
    void EndAutoFight() { m_bAutoFight = false; }

    int m_nLastPickIcon = -1;
    int m_nLastPickImageSet = -1;
    int m_nPickUpCount = 0;
    bool m_bAutoFight = false;

    // ---- Fight HUD of the monster fights ----
    // The HP potion button pressed for the auto fight.
    void TouchAddHPBt() { ++m_nAddHPTouches; }
    // The go-on sign shown when a stage opens.
    void ShowGo(int nMillis) { m_nShowGo = nMillis; }
    int InShowGoState() const { return m_nShowGo > 0 ? 1 : 0; }
    void ShowBossTip(int nMillis) { m_nBossTip = nMillis; }
    // Applies the auto-fight toggle: off ends the actor's auto fight.
    void BeginAutoFight();
    int m_nAddHPTouches = 0;
    int m_nShowGo = 0;
    int m_nBossTip = 0;

private:
    void BeginTalk(int nState);
    // The talk state, and the current scene's talk flag while it is not 0.
    static void SetSceneTalk(int nState);
};
