#pragma once
// Page of page-table slot 56 (layout "equipinheritpage.xml"): offers to carry
// the strengthen levels and stars of the equipment worn at a position over to
// the bag equipment put on there. Left column: the worn equipment; right
// column: the new one with what it would get, blinking. Inherit asks the
// player's script; wear puts the new one on without inheriting.

#include <string>

#include "interface/equipment/DescScroll.h"
#include "interface/items/GoodDesc2Page.h"
#include "vxUI/vxDialog.h"

class CGoods;

class CEquipInheritPage : public vx::ui::Dialog {
public:
    // A description run; a blinking run takes its alpha from CalculateAffa.
    struct tagDescContent : CGoodDesc2Page::tagDescContent {
        bool blink = false;
    };
    using DescLine = std::list<tagDescContent>;
    using Description = std::list<DescLine>;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    // UI sound 1, the styles, and the page raised.
    void Open() override;
    // Hides the page and raises the role page when it is visible.
    void Close() override;

    // Shows the page for a bag equipment and the one worn at its position:
    // 1 when shown, 0 when it stays closed (no player, goods or worn item, or
    // nothing to carry over).
    int Open(const char* pszUUID);

    // The levels and stars the new equipment would get from the worn one.
    void CalculateLastUp(int& nLevel, int& nStar);
    // Blinking alpha of a 700 ms cycle on the game clock, shared by every caller.
    int CalculateAffa();

    void ClearDescContent();
    void SetGoodDescLineInfoLeft(const char* pszUUID, Description& head, Description& body);
    void SetGoodDescLineInfoRight(const char* pszUUID, Description& head, Description& body, bool bBlink);
    void GetJiChuShuXing(const CGoods* pGoods, Description& body, int nUnused, int nLevel, bool bBlink);
    void GetXingJiShuXing(const CGoods* pGoods, Description& body, int nStar, bool bBlink);
    // The glide of both bodies, one frame.
    void AutoMove();

    // The body that scrolls: its box, scroll, speed and glide.
    struct Body : DescScroll {
        unsigned int box = 0;
        unsigned int bar = 0;
    };

    std::string m_strWornID;
    std::string m_strNewID;
    int m_nWornStar = -1;
    int m_nResultStar = 0;
    int m_nResultLevel = 0;
    Description m_wornHead;
    Description m_wornBody;
    Description m_newHead;
    Description m_newBody;
    Body m_left;
    Body m_right;
    uint32_t m_dwTouchStartTime = 0;
    uint32_t m_dwTouchEndTime = 0;
    float m_fTouchStartY = 0.0f;

private:
    // Shows a body box, its scrollbar and star panel (the star text, at most
    // 128 bytes, goes to pszStar).
    void ShowBody(Body& b, unsigned int nBox, unsigned int nBar, unsigned int nPanel, int nStar, const Description& body,
                  char* pszStar);
    void SendWear();

    uint16_t m_wFrameStyle[9] = {};
    uint16_t m_wPanelStyle[9] = {};
    uint16_t m_wBoxStyle[9] = {};
    char m_szWornStar[128] = {};
    char m_szNewStar[128] = {};
};
