#pragma once
// The first-charge gift page (page-table slot 82, layout "firstflushpage.xml")
// and the reward helpers it shares with the honour gift page: four goods of
// "shouchongreward", a title with two properties and a general (model, name,
// skills). Its button leads to the mall until the player has charged
// ("DW_FIRST_CHARGE"), then claims the reward once through the scene script's
// "s_chargereward"; the honour tab (2001) switches pages. Dragging across the
// model area turns the general. Drawing does not allocate once warm.

#include <cstdint>
#include <map>
#include <string>

#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace cc {
class CCTouch;
}
namespace vx::ui {
class TypeFont;
}

namespace chargegift {

// One reward slot; an empty row name leaves the slot empty.
struct RewardGoods {
    std::string strName;
    int nImageSet = 0;
    int nIcon = 0;
    int nQuality = 0;
    int nType = 0;
    int nNameID = 0;
    int nCount = -1;
};

// The reward of a goods row name and count (icon and texts from the goods table).
RewardGoods ReadReward(const char* pszName, int nCount);
// A title property: the attribute's name id and its value (0 and 0 when absent).
struct TitleProperty {
    int nNameID = 0;
    int nValue = 0;
};
// The first n properties of the title's "property" text.
void ReadTitleProperties(const char* pszTitle, TitleProperty* pOut, int n);
// A reward slot: back, quality frame, icon, count at its top right and name above it.
void DrawReward(vx::ui::TypeFont* pFont, const RewardGoods& r, const RECTF& rc, float fCountScale, float fNameScale,
                uint32_t dwColor, uint32_t dwOutline, char* pszBuf, size_t nBuf);
// The title bar texture in the left half and mirrored in the right, with text 40271.
void DrawTitleBar(vx::ui::TypeFont* pFont, unsigned int hTexture, const RECTF& rc);
// The claim button's label: 11720 (go charge), 40640 (claim) or 11721 (claimed).
int ClaimLabel(bool bCharged, bool bClaimed);

// The two gift pages' art: the title bar, the background halves and the
// frame style "StaticNormal1" (earlier textures freed first).
void LoadArt(unsigned int& hTitleBar, unsigned int hHalves[2], uint16_t wFrame1[9]);
void FreeArt(unsigned int& hTitleBar, unsigned int hHalves[2]);
// The close button 1000: sound 2 and the page closed; true when it was pressed.
bool CloseClicked(vx::ui::Dialog* pPage);
// The followed finger coming down (one finger at a time): on the tab nTab it
// presses the tab; on reward slot nFirstSlot + i (of nSlots) it selects a
// filled slot. True when it is the followed finger and fell on neither.
bool TouchDown(vx::ui::Dialog* pPage, cc::CCTouch* pTouch, int& nTouchID, int& nTabPressed, int& nSelected,
               unsigned int nTab, unsigned int nFirstSlot, const RewardGoods* pRewards, int nSlots);
// The followed finger lifting: 1 from the pressed tab (the page is closed; the
// other gift page is the caller's to open), 2 from a selected reward (its
// goods page opens), 3 from elsewhere; 0 when it is not the followed finger.
int TouchUp(vx::ui::Dialog* pPage, cc::CCTouch* pTouch, int& nTouchID, int& nTabPressed, int& nSelected,
            const RewardGoods* pRewards);

}  // namespace chargegift

class CFirstFlushPage : public vx::ui::Dialog {
public:
    using REWARDGOODS = chargegift::RewardGoods;
    struct GENERALSKILL {
        unsigned int nSkillID = 0;
        unsigned int nNameID = 0;
        unsigned int nImageSet = 0;
        unsigned int nIcon = 0;
        unsigned int nType = 0;
    };

    CFirstFlushPage();
    ~CFirstFlushPage() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;

    // Reads the tables; 1 when the page can show.
    int Initialize();

    int m_nTouchID = -1;
    int m_nRotateTouchID = -1;
    int m_nTabPressed = -1;
    int m_nSelected = -1;
    int m_nGeneralID = 0;
    std::string m_strTitle;
    float m_fDirection = 0.0f;
    chargegift::TitleProperty m_props[2];
    std::map<unsigned int, GENERALSKILL> m_mapSkills;
    float m_fSkillRowHeight = 0.0f;
    REWARDGOODS m_rewards[4];
    vx::ui::Manager::tagSequecenAnim m_anim;

private:
    void DrawGeneral();
    void DrawSkills();
    void DrawClaimButton();
    void FreeTextures();

    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned int m_hTitleBar = 0;
    unsigned int m_hHalves[2] = {0, 0};
    unsigned int m_hGeneral = 0;
    uint16_t m_wFrame1[9] = {};
    uint16_t m_wFrame8[9] = {};
    char m_szText[512] = {};
};
