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
    void IsCanUpEquip(int* pResult, int nCount, int nMode);
    void IsCanStrengeEquip(int* pResult, int nCount, int nMode);
    void IsCanInplayEquip(int* pResult, int nCount, int nMode);

private:
    unsigned int m_nMailNoRead = 0;
    int m_nTaskNumber = 0;
};
