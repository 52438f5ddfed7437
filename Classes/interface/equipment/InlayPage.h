#pragma once
// Page of page-table slot 186 (layout "inlaypage.xml"): puts bag gems into
// the six sockets of the item worn at one equipment position and takes them
// out again; the fitting gems scroll in a list, highest level first.

#include <cstdint>
#include <list>
#include <string>

#include "interface/equipment/EquipMarks.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CGoods;
namespace vx::ui {
class TypeFont;
}

class CInlayPage : public vx::ui::Dialog, public CEquipMarks {
public:
    static constexpr int kSockets = 6;
    static constexpr int kFlingFrames = 90;

    // One gem of the list.
    struct taggoodid_select {
        std::string goodsId;
        int selected = 0;
        int rowOffset = 0;
    };

    ~CInlayPage() override;
    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    void Close() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Opens for the item worn at the position (1-9) as seen from the parent
    // (role-attribute page: the player's item; general-equipment page: the
    // selected general's item). Nothing opens when a gate fails.
    void Open(int nPosition, vx::ui::Dialog* pParent);
    using vx::ui::Dialog::Open;

    // ---- Script calls (openers, queries, setters, touches) ----
    // Re-reads the item (closing without it) and rebuilds the list at the top.
    void FreshPage();
    // The list row of the first listed gem of that goods name; all zeros without one.
    RECTF GetStonePos(const char* pszStone);
    void SetStoneListSelect(const std::string& strID, bool bSelect);
    // True when an inlay may be requested.
    bool CheckFinish() const;
    // True when one of the item's open sockets holds no gem.
    bool HasEmptyOpenSocket() const;
    bool m_bSeqAnimPlay = false;

    // The list scrolling of a frame: the fling step, then the clamp.
    void ScrollStep();
    int RowsThatFit() const;

    CGoods* m_pItem = nullptr;
    int m_nEquipPos = 0;
    vx::ui::Dialog* m_pParentPage = nullptr;
    std::list<taggoodid_select> m_gemList;
    std::string m_strSelectedGemId;
    int m_nSelectedSocket = -1;
    bool m_bSocketConfirmed = false;
    int m_nSocketOpenLevel[kSockets] = {};
    int m_nResultSocket = -1;
    vx::ui::Manager::tagSequecenAnim m_resultAnim;
    vx::ui::Manager::tagSequecenAnim m_hintAnim[2];
    float m_fRowPitch = 0.0f;
    int m_nRowCount = 0;
    float m_fScrollOffset = 0.0f;
    int m_nFlingFrames = 0;
    float m_fFlingSpeed = 0.0f;
    float m_fLastDragDelta = 0.0f;
    float m_fTapX = -1.0f, m_fTapY = -1.0f;
    float m_fDragX = 0.0f, m_fDragY = 0.0f;
    bool m_bDragAllowed = false;
    bool m_bTouchMoved = false;

private:
    bool ForPlayer() const;
    bool ForGeneral() const;
    bool BuildList();
    void SelectTappedRow();
    void RanderJewe();
    void RenderSockets();
    void DrawHint();

    unsigned int m_hBgLeft = 0;
    unsigned int m_hBgRight = 0;
    unsigned int m_hEquip = 0;
    uint16_t m_wRowFrame[9] = {};
    vx::ui::TypeFont* m_pFont = nullptr;
};

// The list order: same goods type, higher gem level first.
bool SortStone(const CInlayPage::taggoodid_select& a, const CInlayPage::taggoodid_select& b);
