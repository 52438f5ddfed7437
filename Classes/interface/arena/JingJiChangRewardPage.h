#pragma once
// Page of page-table slot 69 (layout "jingjichangrewardpage.xml"): the result
// dialog of a player-against-player, boss or trial fight: a win or loss
// picture, what was earned, and an OK button that leaves the fight the way
// its mode needs.

#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CJingJiChangRewardPage : public vx::ui::Dialog {
public:
    ~CJingJiChangRewardPage() override;

    bool Create(const char* pszFile) override;
    // Arena and other duels: win, the two earned values (below 1: not shown).
    void Open(bool bWin, int nFirst, int nSecond);
    // Boss fights: win, header value, ranking, values B and C, four goods counts.
    void Open(bool bWin, int nHeader, int nRanking, int nValueB, int nValueC, int nCount1, int nCount2, int nCount3,
              int nCount4);
    using vx::ui::Dialog::Open;
    // Trials: win, type (1 or 2) and value.
    void OpenBasicExericseReward(bool bWin, int nType, int nValue);
    // Puts both fighters back in shape after a duel.
    void DeletData();
    void Close() override;
    void Render() override;
    void HandleInput() override;

    // The reward table row of a boss ranking.
    static int BossRewardRow(int nRanking);

    vx::ui::Window* m_pPicCtrl = nullptr;
    vx::ui::Window* m_pTextCtrl = nullptr;
    vx::ui::Window* m_pOkBtn = nullptr;
    unsigned int m_nPicTex = 0;
    std::string m_szText;
    bool m_bBossLines = false;
    std::vector<std::string> m_vecLines;
    bool m_bBossWin = false;
    // The last opening's win flag.
    bool m_bFlag = false;

private:
    // Plays the opening sound, clears both texts and loads the picture.
    void StartOpening(bool bWin);
};
