#pragma once
// The boss challenge list (page-table slot 164, layout "fightbosspage.xml"):
// three cards side by side from the "fightbosslist" rows 1-3 (elite, summon
// and world boss), each with its title, time text, fights left and rewards.
// The challenge button asks the server for the chosen boss's data (elite and
// summon) or opens the world boss page.

#include <cstdint>
#include <string>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CFightBossPage : public vx::ui::Dialog {
public:
    // One reward goods shown as an icon (also the elite boss page's record).
    struct Reward {
        std::string name;
        int nNameID = 0;
        int nImageSet = 0;
        int nIcon = 0;
        int nGoodsType = 0;
        int nFramed = 0;
        int nFrameIcon = 0;
        uint32_t dwColor = 0xFFFFFFFFu;
        // Fills the record from the goods table row of the goods name.
        void Fill(const char* pszName);
    };
    // The goods names of a reward cell ("a#b", empty pieces skipped) as rewards.
    static void ReadRewards(const char* pszCell, std::vector<Reward>& out);
    // The boss pages' backdrop: the background texture over the design area,
    // the dialog's background, the title frame over control nBar (mirrored to
    // its right) and the heading text at control nHead.
    static void DrawBossBackdrop(vx::ui::Dialog* pPage, vx::ui::TypeFont* pFont, unsigned int hBackground,
                                 unsigned int nBar, unsigned int nHead, int nTextID);
    // The rectangle grown about its centre by the factor.
    static RECTF Grown(const RECTF& rc, float f);
    // One card.
    struct BossInfo {
        int nIndex = 0;
        int nTimeTextID = -1;
        bool bOpen = false;
        int nTitleID = 0;
        uint32_t dwTitleColor = 0xFFFFFFFFu;
        unsigned int hPicture = 0;
        uint32_t dwPicColor = 0xFFFFFFFFu;
        int nLevel = 0;
        int nFightsLeft = 0;
        bool bCounted = false;
        std::vector<Reward> rewards;
    };
    static constexpr int kCards = 3;

    ~CFightBossPage() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Rebuilds the cards from the table and the role variables; the arguments
    // are the open flags of rows 3, 2 and 1. Returns 1.
    int InitData(int a, int b, int c);

    std::vector<BossInfo> m_cards;
    int m_nSelected = 0;

private:
    void RanderBossInfo();
    void FreePictures();

    unsigned int m_hBackground = 0;
    uint16_t m_wFrame[9] = {};
};
