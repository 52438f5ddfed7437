#pragma once
// The summon boss page (page-table slot 166, layout "summonbosspage.xml"): two
// boss cards side by side; a tapped card fills the summon panel under them
// (time description, panel goods, summons used, summon or enter button). The
// page is filled from the script's JSON list and the "worldbosslist" rows;
// the summon is one command (1/247 sub-id 289) whose answer enters the fight.

#include <jansson.h>

#include <string>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CSummonBossPage : public vx::ui::Dialog {
public:
    // One goods shown as an icon.
    struct Reward {
        std::string goods;
        int32_t nameid = 0;
        int32_t imagesetid = 0;
        int32_t iconid = 0;
        int32_t goodstype = 0;
        int32_t framed = 0;
        int32_t frameIcon = 0;
        // Fills the fields from the goods table; the frame icon stays for a
        // quality outside 0..4.
        void Fill(const char* pszKey);
    };
    // One boss card.
    struct BossListInfo {
        int32_t bossindex = 0;
        int32_t title = 0;
        int32_t sceneid = 0;
        unsigned int picture = 0;
        uint32_t piccolor = 0xFFFFFFFFu;
        int32_t level = 0;
        int32_t timedesc = 0;
        int32_t cost = 0;
        int32_t summoned = 0;
        int32_t summonnum = 0;
        bool isopen = false;
        int32_t bosslev = 0;
        bool haveboss = false;
        std::vector<std::string> lines;
        Reward panel;
        std::vector<Reward> rewards;
    };

    ~CSummonBossPage() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Fills the page from the list; 1 when filled, 0 when refused (what was
    // written before the refusal stays).
    int InitData(json_t* pList);
    // Sends the summon command for the pending summon and clears it.
    void SummonBoss();
    // Enters the summoned boss's scene at difficulty 0.
    void EnterFight(int nSceneID);

    // Reward icon j of card i (0 or 1).
    RECTF RewardRect(int i, int j);

    BossListInfo m_boss[2];
    int m_nSelected = 0;
    std::string m_strRules;
    int32_t m_nClaimsLeft = 0;
    int32_t m_nPendingSummon = 0;

private:
    void DrawCard(int i);
    void DrawButtomInfo();
    // The summon button's action for the selected boss.
    void TouchSummon();

    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned int m_hBackground = 0;
    int m_nTouchID = -1;
    float m_fBeganX = 0.0f, m_fBeganY = 0.0f;
    int m_nPressedReward = -1;
    bool m_bSummonPressed = false;
    bool m_bGoodsPressed = false;
    unsigned short m_wButton4[36] = {};
};
