#pragma once
// The sign-in page (page-table slot 81, layout "signinrewardpage.xml"): a
// calendar of the 28 daily rewards, five to a row (signed days ticked, today
// flashing), the rewards of 3, 5 and 7 consecutive days with their bar, and
// the sign-in button, which asks the player's script ("s_rewardsign"). The
// calendar scrolls by dragging when it has more than 10 rewards. Drawing
// does not allocate.

#include <string>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CPlayer;

namespace vx::ui {
class TypeFont;
}

class CSignInRewardPage : public vx::ui::Dialog {
public:
    struct REWARGOODS {
        std::string strName;
        int nNumber = 0;
        int nImageSetID = 0;
        int nIconID = 0;
        int nFrameIcon = 4;
        int nGoodsType = 0;
        bool bFramed = false;
        int nDayState = 0;  // 1 before the sign-in day, 2 that day, 0 later
        bool bFocus = false;
        int nDay = 0;  // the table's day (1-28)
    };
    struct ConSignGoods {
        std::string strName;
        int nNumber = 0;
        int nImageSetID = 0;
        int nIconID = 0;
    };

    ~CSignInRewardPage() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    // Closing starts what the scene's opening left for it: the first-quest
    // guide and the held guide.
    void Close() override;

    // Rebuilds the lists and the calendar offset; 0 without the main player,
    // the goods table or the sign-in table.
    int Initialize();
    // The largest calendar offset (0 with at most 10 rewards).
    float MaxOffset() const;

    std::vector<REWARGOODS> m_vGoods;
    std::vector<ConSignGoods> m_vConGoods;
    int m_nSignDay = 0;
    int m_nConDays = 0;
    bool m_bSignedToday = false;
    // The role variables the sign-in state was last read from.
    static constexpr int kSignVars = 5;
    int m_nSignVars[kSignVars] = {};
    void ReadSignState(CPlayer* pMain);
    float m_fRowHeight = 0.0f;
    float m_fOffset = 0.0f;
    float m_fLastDelta = 0.0f;
    int m_nInertia = 0;
    float m_fInertiaStep = 0.0f;
    bool m_bDrag = false;
    int m_nTouchID = -1;
    POINTF m_ptLast = {0, 0};
    POINTF m_ptStart = {0, 0};

    // Set by the scene's opening: start the first-quest guide on closing.
    bool m_bFirstQuestGuide = false;
    // A guide the scene's opening chose while the activity notice was queued.
    std::string m_strGuide;

private:
    void DrawHeader();
    void RenderGoodsList();
    void RenderButtonText();
    // The calendar cell's template (column c, part 0 background, 1 label, 2
    // goods) moved to row r at the current offset.
    RECTF Cell(int nPart, int nIndex);

    vx::ui::TypeFont* m_pFont = nullptr;
    vx::ui::ColorAnim m_colorAnim;
    unsigned int m_hTextures[2] = {0, 0};
    uint16_t m_wToday[9] = {};
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wBar[9] = {};
    uint16_t m_wPlate[9] = {};
    char m_szText[64] = {};
};
