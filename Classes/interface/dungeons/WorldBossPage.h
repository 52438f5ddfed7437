#pragma once
// The world boss page (page-table slot 165, layout "worldbosspage.xml"): the
// world boss of row 1000 of "worldbosslist" — name, picture, description, time
// description and rewards — with the rules button and the enter button, which
// is enabled only in two half-hour windows of server time (12:30-12:59 and
// 20:30-20:59).

#include <string>
#include <vector>

#include "interface/dungeons/SummonBossPage.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CWorldBossPage : public vx::ui::Dialog {
public:
    using Reward = CSummonBossPage::Reward;
    struct BossListInfo {
        int32_t title = 0;
        uint32_t titlecolor = 0xFFFFFFFFu;
        int32_t sceneid = 0;
        unsigned int picture = 0;
        uint32_t piccolor = 0xFFFFFFFFu;
        int32_t level = 0;
        int32_t timedesc = 0;
        std::vector<std::string> lines;
        std::vector<Reward> rewards;
    };

    ~CWorldBossPage() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Fills the page from the tables; 1 when filled, 0 when a table or the font is missing.
    int InitData();
    // Whether the server time lies in an entry window.
    static bool InEntryWindow(int nHour, int nMinute);
    RECTF RewardRect(int j);

    BossListInfo m_boss;
    std::string m_strRules;

private:
    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned int m_hBackground = 0;
    float m_fBeganX = 0.0f, m_fBeganY = 0.0f;
    int m_nPressedReward = -1;
    std::vector<std::string> m_vecTimeLines;
};
