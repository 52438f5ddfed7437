#pragma once
// Feature prompts: whether a feature of the game wants the player's attention
// (rewards waiting, entries left today, equipment that can be improved, tasks
// to hand in). Every check reads the main player's role data on each call;
// without a game manager or main player it answers 0. Main thread only.

class CPromptGuide {
public:
    CPromptGuide() = default;

    int IsCanGetEndlessEverydayRewards();
    int GetArmsDrillHallChallengeNumber();
    int OfferARewardReach();
    int OfferARewardReceiveNumber();
    int DetectionArmsDrillHallRemainNumber();
    int WorldBoosIsTransverse();
    int ArmyProvisionsEscort();
    int ThroughRemainNumber();
    int ThreeEnglishWarSurplus();
    int IsHaveLuckyDraw();
    int ActiveTaskIsCanReceive();
    int DetectionActiveTaskNumber();
    void SetMailListNoReadNumber(unsigned int n) { m_nMailNoRead = n; }
    unsigned int GetMailListNoReadNumber() const { return m_nMailNoRead; }
    int GetExistTaskNumber() const { return m_nTaskNumber; }
    // Counts the tasks that want attention (0 while the task page is visible).
    void DetectionTaskListNumber();

    // Equipment checks: entry i - 1 of the array holds i when position i
    // qualifies, else 0; mode 0 the role's equipment, 1 the fighting general's.
    // The upgrade and strengthening checks leave the entries of empty positions.
    void IsCanUpEquip(int* pResult, int nCount, int nMode);
    void IsCanStrengeEquip(int* pResult, int nCount, int nMode);
    void IsCanInplayEquip(int* pResult, int nCount, int nMode);

    // Checks that ask pages; the hint ones also write their answer into the
    // pages that draw it.
    int ArenaDailyRewardReceive();
    int DetectionMeridianPrompt();
    int DetectionSkillPrompt();
    void IsCurrentWuJiangCanUpSkill();
    bool IsCurrentWuJiangWaken();
    // 1 when an unowned general of the catalogue (camp below 4) can be
    // challenged with the material in the bags.
    int ValkyrieCatalogChallenge();
    // The same per camp 0-3; the four flags are cleared first.
    void ValkyrieCatalogChallenge(bool& bCamp0, bool& bCamp1, bool& bCamp2, bool& bCamp3);
    int DidNotReceiveGiftNumber();
    int ChuangTianGuanNum();

private:
    unsigned int m_nMailNoRead = 0;
    int m_nTaskNumber = 0;
};

// The equipment checks as scripts call them: room for every position, the
// upgrade count cut to 0-9, entry 1 starting from the script's number and
// given back.
int PromptIsCanUpEquip(CPromptGuide* pGuide, int nFirst, int nCount, int nMode);
int PromptIsCanStrengeEquip(CPromptGuide* pGuide, int nFirst, int nCount, int nMode);
int PromptIsCanInplayEquip(CPromptGuide* pGuide, int nFirst, int nCount, int nMode);
