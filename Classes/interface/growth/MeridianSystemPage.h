#pragma once
// The meridian page, page-table slot 187 (layout "meridiansystempage.xml"):
// up to eight acupoints practised once or ten times (energy plus money, or
// gold where the level's money cost is 0) and promoted with stage goods, the
// meridian attributes they feed, rising "+1" lines, a filling experience bar
// and three particle effects. It opens in two steps: Open asks the server
// (sub-id 361) and the answer shows it. Every value comes from the server;
// a ten-times series sends one request per answer. It also answers the
// meridian prompt for the main bar. Once warm a frame allocates nothing.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "interface/FunctionBar.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class TypeFont;
class ParticleSystemQuad;
}  // namespace vx::ui

class CMeridianSystemPage : public vx::ui::Dialog {
public:
    // One acupoint: table values and the server's.
    struct MERIDIANINFO {
        uint32_t dwNameID = 0;
        int nOpenLevel = 0;
        uint32_t dwEffectID = 0;
        int nLevel = 0;
        int nMaxLevel = 0;
        int nExpTotal = 0;
        int nExp = 0;
        bool bLocked = true;
        bool bHint = false;
    };
    // One line of the attribute list.
    struct ATTRIBUTES {
        int nValue = 0;
        uint32_t dwNameID = 0;
        uint32_t dwFormatID = 0;
        std::string strIdentific;
    };
    // One rising gain line.
    struct ADDJINGMAI {
        uint32_t dwAlpha = 255;
        char szText[64] = {};
        float fOffset = 0.0f;
    };
    static constexpr int kMaxAcupoints = 8;
    // At most this many gain lines per answer.
    static constexpr int kMaxLines = 10;

    CMeridianSystemPage();
    ~CMeridianSystemPage() override;

    bool Create(const char* pszFile) override;
    // Nothing while visible; else sound 1 and, when the page can be prepared,
    // the data request. The answer shows the page.
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // 0 without the main player or a table, or without acupoints; else resets the page and returns 1.
    int Initialize(int nFlag);
    // Shows the page with the acupoints received.
    void TrueOpen();
    void SetAcupointInfo(uint32_t dwID, int nLevel, int nExp, int nExpTotal, bool bFromPractice);
    void SetOpneStatic();
    void SetCurAcupointState();
    void AcupointUpExp(uint32_t dwID);
    // 1 to go ahead, 0 when the list of missing goods was filled.
    int GetMaterialData(std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED>& list, const char* pszRule,
                        const std::string& strGoods, int nAmount, int nTimes);
    void DetectMeridianSystem();
    int IsShowDetect();
    void ReadMeridianData();
    void ReadAttributesData();

    // Table look-ups of an acupoint at a level.
    static int Need(uint32_t dwID, int nLevel);
    static int Cost(int nTextID, uint32_t dwID, int nLevel);
    static int NextStageLevel(int nLevel);
    static std::string StageGoods(int nLevel);
    static int StageCount(int nLevel);

    // The practice buttons, as HandleInput runs them (1 or 10 times).
    void Practise(int nTimes);
    void Promote();

    std::map<uint32_t, MERIDIANINFO> m_mapAcupoint;
    std::map<uint32_t, ATTRIBUTES> m_mapAttributes;
    std::vector<ADDJINGMAI> m_vLines;
    uint32_t m_dwCurID = 0xFFFFFFFFu;
    uint32_t m_dwSelected = 0;
    int m_nState = 0;
    int m_nRequestsLeft = 0;
    uint32_t m_dwPractising = 0xFFFFFFFFu;
    float m_fBarTarget = 0.0f;
    float m_fBarDrawn = 0.0f;
    bool m_bFullArmed = false;
    bool m_bFullPlaying = false;
    float m_fOffset = 0.0f;
    int m_nInertia = 0;
    float m_fStep = 0.0f;
    float m_fDelta = 0.0f;
    bool m_bDragging = false;
    unsigned int m_nVisibleRows = 0;
    float m_fRowHeight = 1.0f;

private:
    void BackGroundBasicRender();
    void MeridianRender();
    void CurrSelectAcupoint();
    void AllAttributesPreview();
    void LinesAndEffects();
    void FreeTextures();
    float FillOf(uint32_t dwID) const;
    bool Passes(uint32_t dwID, const MERIDIANINFO& m, int nRoleLevel, uint32_t dwMoney, uint32_t dwGold,
                uint32_t dwEnergy) const;
    void Show(unsigned int nID, bool bShow);
    void EnableButtons();

    uint32_t m_dwTouchedID = 0xFFFFFFFFu;
    int m_nTouchedIndex = -1;
    int m_nGoodsPressed = -1;
    int m_nTouchID = -1;
    float m_fLastX = 0.0f, m_fLastY = 0.0f;
    unsigned int m_hTextures[4] = {};
    uint16_t m_wStaticNormal1[9] = {};
    uint16_t m_wStaticNormal4[9] = {};
    vx::ui::TypeFont* m_pFont = nullptr;
    vx::ui::Manager::tagSequecenAnim m_hintAnims[kMaxAcupoints];
    vx::ui::ParticleSystemQuad* m_pIdle = nullptr;
    vx::ui::ParticleSystemQuad* m_pSelect = nullptr;
    vx::ui::ParticleSystemQuad* m_pFull = nullptr;
    FunctionBar m_bar{2000, "GoToMeridianSystemPage"};
};
