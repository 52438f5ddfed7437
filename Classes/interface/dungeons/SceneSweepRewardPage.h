#pragma once
// The sweep results page (page-table slot 173, layout "scenesweeprewardpage.xml"):
// one block per swept round — experience and money, goods, the extra reward
// offer — revealed item by item, then the sweep-complete stamp. Once the stamp
// has settled the list scrolls, goods open their details and the player may
// sweep again or close (which returns to the scene sweep page).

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

class CSceneSweepRewardPage : public vx::ui::Dialog {
public:
    static constexpr int kHeaderSize = 34;
    static constexpr int kEntrySize = 80;
    static constexpr int kNameSize = 64;
    // More rounds than any sweep sends are not shown.
    static constexpr int kMaxRounds = 100;

    struct RevData {
        std::string strName;
        int nValue = 0;
        int nExtra = 0;
        int nLast = 0;
    };
    struct ExpMoney {
        int nValue = 0;
        int nImageSet = 0;
        int nIcon = 0;
        float fScale = 1.0f;
        float fLift = 0.0f;
    };
    struct Reward {
        std::string strName;
        int nNameID = 0;
        int nImageSet = 0;
        int nIcon = 0;
        int nType = 0;
        bool bFramed = false;
        unsigned int dwColor = 0xFFFFFFFFu;
        int nFrameIcon = -1;
        int nCount = 0;
        uint32_t dwDelay = 0;
    };
    struct SweepData {
        char szTitle[128] = {};
        int nHeight = 0;
        std::vector<ExpMoney> expMoney;
        uint32_t dwExpDelay = 0;
        bool bExp = false;
        float fExpY = 0.0f;
        uint32_t dwGoodsDelay = 0;
        bool bGoods = false;
        float fGoodsY = 0.0f;
        std::vector<Reward> goods;
        int nPayType = 0;
        int nPrice = 0;
        uint32_t dwExtraDelay = 0;
        uint32_t dwExtraGoodsDelay = 0;
        bool bExtra = false;
        float fExtraY = 0.0f;
        std::vector<Reward> extra;
        uint32_t dwScrollTime = 0;
        float fScrollDistance = 0.0f;
        bool bStarted = false;
        bool bCompleted = false;
        uint32_t dwStart = 0;
        bool bFinal = false;
    };

    ~CSceneSweepRewardPage() override;
    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    void Open() override;
    void Close() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Builds the blocks from a sweep reply of nLen bytes; 1 on success, 0 when
    // the reply is missing or short, a table is missing or there is no player.
    int InitData(const void* pCmd, int nLen);
    void SetContinueSweep(int nMode) { m_nContinue = nMode; }

    // Time after the block's start at which it is complete.
    static uint32_t LastDelay(const SweepData& b);
    bool Scrollable() const;

    std::string m_strMsg;
    int m_nContinue = 0;
    std::vector<SweepData> m_vecBlocks;
    float m_fTotalHeight = 0.0f;
    bool m_bDragging = false;
    float m_fScroll = 0.0f;
    float m_fLastStep = 0.0f;
    float m_fFling = 0.0f;
    int m_nFlingFrames = 0;
    float m_fLastX = 0.0f;
    float m_fLastY = 0.0f;
    float m_fStampOffset = 0.0f;
    int m_nStampAlpha = 0;
    uint32_t m_dwStart = 0;
    bool m_bFinished = false;
    int m_nValue10 = 0;
    int m_nValue14 = 0;
    int m_nSceneID = 0;
    int m_nSceneMode = 0;
    int m_nPressedGoods = -1;
    int m_nPressedExtra = -1;
    int m_nPressedBlock = -1;

    // Left edge of a cell's count text: right-aligned 5 units from the cell's right
    // edge, centred from 100000 on.
    static float CountLeft(int nCount, const RECTF& rc, float fTextWidth);
private:
    void RenderSweepInfo();
    void DrawCell(const Reward& r, const RECTF& rc);
    // Block k's upper y in list coordinates; -1 when none.
    int BlockAt(float y, float* pTop) const;
    RECTF GoodsCell(int i, float fHeaderY) const;

    uint16_t m_wStatic8[9] = {};
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wGroup[9] = {};
    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned int m_hBack = 0;
    unsigned int m_hStamp = 0;
};
