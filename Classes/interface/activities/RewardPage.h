#pragma once
// The new-goods reward pop-up (page-table slot 199, layout "rewardpage.xml"):
// a picture and title that grow in with a bounce, a turning light, and rows of
// at most eight obtained goods. Goods handed in while a row is shown wait;
// once a row has been seen for a second it fades and the next row follows.
// Waiting entries of the same name and quality are merged. It draws only in
// frames the game manager allows (ShowReward). Drawing does not allocate once
// both lists have grown to their largest.

#include <cstdint>
#include <vector>

#include "game/GoodsDropOut.h"
#include "vxUI/vxDialog.h"

class CRewardPage : public vx::ui::Dialog {
public:
    // One obtained goods entry: vPos is the cell's place, fAlpha its alpha
    // (0-255) and fAge the seconds its row has been shown.
    using goodsDropOut = ::goodsDropOut;

    ~CRewardPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override {}
    bool Create(const char* pszFile) override;
    // Stays hidden while the new-player guide runs; the entries then wait.
    void Open() override;
    void Close() override;

    // Set each frame by the game manager: whether the pop-up may draw. Entries
    // that waited behind the new-player guide open the pop-up once it has ended.
    void ShowReward(bool bShow);
    // Merges the entry into a waiting one of the same name and table quality,
    // or queues it and opens the pop-up when it is hidden.
    void SetGoodsData(const goodsDropOut& drop);
    // Left edge of a count text of that width in a cell at x of width w: centred
    // for 100,000 or more, else right-aligned.
    static float CountTextX(float x, float w, float fTextWidth, int nCount);

    std::vector<goodsDropOut> m_vGoods;  // waiting
    std::vector<goodsDropOut> m_vShown;  // the row on screen
    bool m_bShowReward = false;
    float m_fScale = 0.85f;
    int m_nStage = 0;
    float m_fLightAngle = 0.0f;
    float m_fOpenTime = 0.0f;
    bool m_bRowShown = false;
    vx::ui::Dialog* m_pReturn = nullptr;
    // The last opening was refused while the new-player guide ran.
    bool m_bHeldByGuide = false;
    // Size of one goods cell (control 1003), read the first time a row is laid out.
    static float s_fCellW;
    static float s_fCellH;

private:
    void LayOutRow();
    // Draws the row; false when it faded out this frame.
    bool DrawRow(uint32_t dwElapse);

    unsigned int m_hTex[4] = {};
};
