#pragma once
// The elite boss schedule (page-table slot 167, layout "elitebosspage.xml"):
// four boss slots from the "elitebosslist" rows 1-4, which boss can be fought
// now and which comes next, counted down on the page once a second while it
// is drawn; a boss whose turn begins asks the server for a fresh schedule.
// The challenge button sends the fight request (1/247 sub-id 287).

#include <jansson.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "interface/dungeons/FightBossPage.h"
#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CEliteBossPage : public vx::ui::Dialog {
public:
    using Reward = CFightBossPage::Reward;
    // One boss slot; slot i holds boss i + 1.
    struct BossSlot {
        int nBossID = 0;
        int nTitleID = 0;
        uint32_t dwTitleColor = 0xFFFFFFFFu;
        unsigned int dwCurTime = 0;
        bool bCurrent = false;
        unsigned int dwNextTime = 0;
        bool bNext = false;
        int nImageID = 0;
        int nIconID = 0;
        int nNameID = 0;
        int nHateID = 0;
        int nLevel = 0;
        std::vector<Reward> rewards;
    };
    static constexpr int kSlots = 4;

    ~CEliteBossPage() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Fills the slots from the schedule array; 1, or 0 when a table or font 0
    // is missing or an entry lacks a key (slots filled before stay filled).
    int InitData(json_t* pList);
    // Sends the fight request of the selected slot (0-3), then selects none (-1).
    void ContinueFight();
    // The challenge button's caption: 180586 for a current boss, 180599 with
    // the time to a next one, else 180601 (also while nothing is selected).
    void Caption(char* pszOut, size_t nSize);
    // One-second step of the countdowns (called by Render).
    void Countdown();

    BossSlot m_slots[kSlots];
    int m_nSelected = 0;
    int m_nRewardsLeft = 0;
    std::string m_strRules;
    uint32_t m_dwTick = 0;

private:
    void SendFight(int nSlot);
    void DrawChallengeButton(vx::ui::TypeFont* pFont);

    unsigned int m_hBackground = 0;
    uint16_t m_wButton[36] = {};
    std::string m_strTime;
};
