#pragma once
// The stage detail page (page-table slot 181, layout "newsceneselectpage.xml"):
// one campaign stage or team copy before the player commits to it — name and
// difficulty, picture, stage kind, scrolling description, secondary
// objectives, rewards, drops, recommended power and stamina cost — with the
// enter, sweep or team challenge button. A tapped drop opens the goods look-up.

#include <string>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CNewSceneSelectPage : public vx::ui::Dialog {
public:
    // Where a scene-selection flow started (button set and return page).
    enum PAGEOPENFROM { PAGEOPENFROM_MAP = 0, PAGEOPENFROM_TEAMCOPY = 1, PAGEOPENFROM_SCENE = 2, PAGEOPENFROM_SCRIPT = 3 };
    struct REWRDGOODS {
        unsigned int nIcon = 0;
        unsigned int nImageSet = 0;
        bool bFramed = false;
        unsigned int nQuality = 0;
        std::string strName;
        bool bMarked = false;
    };
    struct OTHERGOALS {
        std::string strText;
    };

    ~CNewSceneSelectPage() override;
    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Fills and shows the page; only the click sound when the tables are missing.
    void Open(int nSceneID, int nRank, int nChapter, int nReturnPage, int nOpenFrom);
    using vx::ui::Dialog::Open;
    // Hides and resets the page (the flag has no effect).
    void Close(bool bFlag);
    void Close() override { Close(false); }

    void IsSweep(int nSceneID, int nChapter);
    void GetSecondBuff(int nType, int nSlot);
    // The stage-kind text of the parts into the buffer; sets the kind icon.
    void MySpritf(std::vector<std::string>& parts, char* pszOut, size_t nSize, int nFirst, int nStringID);
    RECTF DropRect(int i);

    std::vector<REWRDGOODS> m_vecDrops;
    int m_nSceneID = 0;
    int m_nTeamCopy = -1;
    int m_nExp[2] = {0, 0};
    int m_nMoney[2] = {0, 0};
    std::vector<std::string> m_vecKind;
    std::vector<OTHERGOALS> m_vecGoals;
    int m_nCost = 0;
    int m_nPower = 0;
    int m_nDescID = 0;
    int m_nRank = -1;
    int m_nChapter = 0;
    int m_nReturnPage = 0;
    float m_fScroll = 0.0f;
    int m_nTouchStartX = 0;
    int m_nTouchStartY = 0;
    int m_nDifficulty = 0;
    bool m_bSweepShown = false;
    bool m_bSweepAllowed = false;
    int m_nTouchID = -1;
    int m_nPressedDrop = -1;
    int m_nOpenFrom = 0;
    // The stage-kind text and icon worked out at opening.
    char m_szKind[256] = {};
    unsigned int m_nKindIcon = 0;

private:
    void DrawTaskDescription();
    void DrawRewarData();
    void RenderTexts();
    void ReadDrops(const char* pszCell, int nParts, std::vector<REWRDGOODS>& marked, std::vector<REWRDGOODS>& rest);

    // Wraps the description and the objectives once per opening (drawing then allocates nothing).
    void WrapTexts();

    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned int m_hPicture = 0;
    std::vector<std::string> m_vecDescLines;
    std::vector<std::vector<std::string>> m_vecGoalLines;
    // Lines of the description without its indent (the scroll test of a drag).
    int m_nDescPlainLines = 0;
};
