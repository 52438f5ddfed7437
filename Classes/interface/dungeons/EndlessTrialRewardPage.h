#pragma once
// The tower's floor rewards (page-table slot 98, layout
// "endlesstrialrewardpage.xml"): blocks of five floors with the floors they
// cover, the experience of the five floors together and the goods of the last
// floor; four rows visible. Read-only, built from the tower reward table on
// every opening; closing reopens the tower page. Main thread only.

#include <cstdint>
#include <map>
#include <string>

#include "interface/framework/FlingScroll.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CEndlessTrialRewardPage : public vx::ui::Dialog {
public:
    // One block of five floors.
    struct _ENDLESS_REWARD_ {
        int32_t nExp = 0;
        std::string strGoods1;
        int32_t nGoods1 = 0;
        std::string strGoods2;
        int32_t nGoods2 = 0;
        int32_t nFloor = 0;
    };

    static constexpr float kRowHeight = 146.0f;
    static constexpr int kVisibleRows = 4;

    CEndlessTrialRewardPage();

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    // UI sound 1; with the tower reward and goods tables: Init and the popup.
    void Open() override;
    // Hides the page and opens the tower page.
    void Close() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Rebuilds the blocks from the table and sets up the scroll bar.
    void Init();
    void DrawRewarData(int nFirstRow);
    float MaxOffset() const;

    std::map<int, _ENDLESS_REWARD_> m_mapReward;
    int m_nTouchID = -1;
    loginui::FlingScroll m_scroll;
    int m_nScrollMax = 0;
    vx::ui::Manager::tagSequecenAnim m_moreAnim;

private:
    void DrawGoodsSlot(const RECTF& rc, const std::string& strKey, int nCount);
    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wStatic7[9] = {};
    uint16_t m_wGroupBox[9] = {};
    uint16_t m_wScrollbar[9] = {};
};
