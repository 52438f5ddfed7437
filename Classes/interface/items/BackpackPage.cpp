// Bag page.
//   Opening and closing: Create, Open, Initialize, Close, SetWhenOpenNum
//   Items: RefreshItems, GetGoodsByName, GetGoodsByNameRect
//   Frame: Render, RenderCurrencies, RenderSideBar, RenderGrid, SlideStep
//   Touches: TouchBegan, TouchMoved, TouchEnded, TapCells
//   Requests: SendTidy, AskUnlock, UnlockYes and the message-box answers

#include "interface/items/BackpackPage.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/GoodDesc2Page.h"
#include "LuaInterface/ToLuaScript.h"
#include "net/Command.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

namespace {

// Runs the bag window, from filling its item list to turning pages, tapping cells and buying more
// room. The item list, the page index and the scroll offset are shared: Initialize fills them,
// drawing reads them, and touches change the offset. A touch starts a drag, its release becomes
// either a tap or a slide, and Render then moves the slide on frame by frame until a page rests. A
// tap on a locked cell leads through a message box, whose answer comes back by way of the free
// functions at the end. A start page has to be chosen before Open, because Initialize turns the
// index into the offset.
constexpr float kTapSlop = 30.0f;
// Cells 0 to 95 fall into units of 16, so the last cell gives 95 / 16 + 1 = 6. This has to change
// together with kPages and kCellsPerPage.
constexpr int kMaxUnit = 6;

using pages::Table;
using pages::Main;
using pages::Text;

CBackpackPage* Bag() { return pages::Get(&CInterface::GetBackpackPage); }

// The bag again as the popup, when it is shown.
void ReshowBag()
{
    // The visibility test matters: a message box may be answered after the bag was closed, and the
    // bag must not come back by itself then.
    if (CBackpackPage* p = Bag(); p && p->IsVisible()) {
        p->BeginPopup();
    }
}

CMsgBoxPage* Box() { return pages::Get(&CInterface::GetMsgBoxPage); }

// The tidy request: byCmd 1, byParam 95, the sequence, a 32-bit 0.
#pragma pack(push, 1)
struct stTidyBagCmd {
    Cmd::t_GameCmd head;
    uint32_t dwValue;
};
#pragma pack(pop)
// Without the packing, the 32-bit value would be aligned to offset 8 after the 6-byte head and the
// request would grow to 12 bytes.
static_assert(sizeof(stTidyBagCmd) == 10, "tidy is 10 bytes");

}  // namespace

CBackpackPage::~CBackpackPage()
{
    vx::graphics::DeleteTexture(m_hBack1);
    vx::graphics::DeleteTexture(m_hBack2);
}

bool CBackpackPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // The layout rectangles are kept so that drawing and hit tests need no control lookup per
    // cell. Initialize reads them again at each opening.
    for (int i = 0; i < kCellsPerPage; ++i) {
        m_cells[i] = hud::Rect(this, 5000u + static_cast<unsigned int>(i));
    }
    m_vGoods.reserve(256);
    return true;
}

// Puts scroll, touch and tidy state back to rest, so a drag or slide cut off by closing does not
// go on at the next opening. The checks come first, so a failed call changes nothing. The page
// index is left alone on purpose of the order: it holds the choice made by SetWhenOpenNum.
int CBackpackPage::Initialize()
{
    CPlayer* pMain = Main();
    if (!pMain || !GetRoleFunctionTable()) {
        return 0;
    }
    RefreshItems();
    m_bar.ResetMarker();
    m_nUnlockCost = 0;
    m_nSlideState = 0;
    m_fOffset = 0.0f;
    m_fSpeed = 0.0f;
    m_bDrag = false;
    m_last[0] = m_last[1] = m_down[0] = m_down[1] = 0.0f;
    m_nTouchID = -1;
    m_nTidyPressed = -1;
    m_bar.Reset();
    // Has to be read before the offset is worked out below, since Step() is this width plus a gap
    // of 50. With a width of 800 and page index 1 the offset becomes 850.
    m_fPageWidth = hud::Width(hud::Rect(this, 1002));
    for (int i = 0; i < kCellsPerPage; ++i) {
        m_cells[i] = hud::Rect(this, 5000u + static_cast<unsigned int>(i));
    }
    // The previous pair is released before the handles are overwritten, otherwise a repeated
    // Initialize would lose them.
    vx::graphics::DeleteTexture(m_hBack1);
    vx::graphics::DeleteTexture(m_hBack2);
    m_hBack1 = vx::graphics::CreateTexture("interfacetexture/beijing_1.jpg", false);
    m_hBack2 = vx::graphics::CreateTexture("interfacetexture/beijing_2.jpg", false);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    // Opened on a chosen page, the grid shows that page.
    m_fOffset = static_cast<float>(m_nCurPageIndex) * Step();
    return 1;
}

void CBackpackPage::Open()
{
    // A second call while the page is shown does nothing, so a running scroll and the present page
    // are kept.
    if (IsVisible() || !GetVipListTable()) {
        return;
    }
    PlayUiSoundEffect(1);
    if (!Initialize()) {
        return;
    }
    BeginPopup();
    gm::ClosFunctionPage(this);
}

// Hides the page and drops what Initialize loaded. The item list is emptied too, so code that
// reads cells afterwards finds none until the next RefreshItems.
void CBackpackPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // The popup is ended only when it is this page; another dialog that has taken the place in
    // front stays up.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    // The next opening starts on the first page unless SetWhenOpenNum is called between this Close
    // and that Open.
    m_nCurPageIndex = 0;
    m_vGoods.clear();
    vx::graphics::DeleteTexture(m_hBack1);
    vx::graphics::DeleteTexture(m_hBack2);
}

// Works through the page index alone, so it has to come before Open. The offset that places the
// grid is computed from it in Initialize.
void CBackpackPage::SetWhenOpenNum(int n)
{
    if (n == 1 || n == 2) {
        m_nCurPageIndex = n - 1;
    }
}

void CBackpackPage::RefreshItems()
{
    // Without a main player the old list stays as it was. The position in the list is the cell
    // number, so entry 40 is drawn on the second page in cell 8.
    if (CPlayer* pMain = Main()) {
        pMain->GetBackPackData(m_vGoods);
    }
}

int CBackpackPage::OpenUnits() const
{
    CPlayer* pMain = Main();
    // With a count of 2, IsCellOpen accepts cells 0 to 31 and refuses 32, as 32 / 16 is not below
    // 2. Without a main player the count is 0 and all cells are locked.
    return pMain ? pMain->GetVarInt("BAG_COUNT") : 0;
}

CGoods* CBackpackPage::GetGoodsByName(const char* pszName) const
{
    CPlayer* pMain = Main();
    // Asks the player and not m_vGoods, so the answer does not depend on the page being filled or
    // on the scroll position.
    return pMain && pszName ? pMain->GetGoodsByOriName(pszName) : nullptr;
}

RECTF CBackpackPage::GetGoodsByNameRect(const char* pszName)
{
    CPlayer* pMain = Main();
    // The width is 0 until Initialize has run, and the division below needs it positive.
    if (!pMain || !pszName || m_fPageWidth <= 0.0f) {
        return RECTF{0, 0, 0, 0};
    }
    const int first = static_cast<int>(m_fOffset / m_fPageWidth);
    for (int p = first; p <= first + 1 && p < kPages; ++p) {
        for (int i = 0; i < kCellsPerPage; ++i) {
            const size_t n = static_cast<size_t>(p * kCellsPerPage + i);
            // Cell numbers only rise within a page, so the first one past the list ends the search
            // of that page.
            if (n >= m_vGoods.size()) {
                break;
            }
            const CGoods* g = pMain->GetGoodsByID(m_vGoods[n].strUUID.c_str());
            if (g && std::strcmp(g->GetOrigName(), pszName) == 0) {
                return m_cells[i];
            }
        }
    }
    return RECTF{0, 0, 0, 0};
}

void CBackpackPage::HandleInput()
{
    // The cast gives null when the control is missing or is no button, and the click test is then
    // skipped.
    auto* pClose = dynamic_cast<vx::ui::Button*>(GetControl(1000));
    if (pClose && pClose->TestClick()) {
        PlayUiSoundEffect(2);
        Close();
    }
}

// ---- Frame ----

RECTF CBackpackPage::CellRect(int nPage, int nPos) const
{
    RECTF rc = m_cells[nPos];
    // A page's resting place minus the scroll offset. With a step of 850 and an offset of 300,
    // page 1 is moved 550 to the right and page 0 300 to the left. Only the horizontal edges move.
    const float dx = static_cast<float>(nPage) * Step() - m_fOffset;
    rc.left += dx;
    rc.right += dx;
    return rc;
}

void CBackpackPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    vx::graphics::BeginSelfAlphaBlendMode(1, 0);
    vx::graphics::RenderTexture(0.0f, 0.0f, fW / 2.0f, fH, 0xFFFFFFFFu, m_hBack1, false);
    vx::graphics::RenderTexture(fW / 2.0f, 0.0f, fW / 2.0f, fH, 0xFFFFFFFFu, m_hBack2, false);
    vx::graphics::EndSelfAlphaBlendMode();
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1001), m_wStatic1, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    // The currency row lies on the frame's top edge: drawn over it.
    RenderCurrencies();
    RenderSideBar();
    DrawBackGround();
    DrawControl();
    // This also advances a running slide, so a slide moves only in frames in which the page is
    // drawn.
    RenderGrid();
    for (int i = 0; i < kPages; ++i) {
        // The index changes when a slide arrives, not when it starts, so the mark of the old page
        // stays lit during the turn.
        hud::Icon(0, i == m_nCurPageIndex ? 27u : 28u, hud::Rect(this, 4000u + static_cast<unsigned int>(i)));
    }
    const RECTF tidy = hud::Rect(this, 4003);
    hud::Icon(0, 88, m_nTidyPressed == 1 ? hud::Grow(tidy, 5.0f) : tidy);
    DrawForeground();
}

void CBackpackPage::RenderCurrencies()
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    // Pairs of label control and icon. The value boxes below and the texts in sz follow the same
    // order, so a new currency has to be put at the same place in all three.
    static const unsigned int kLabels[4][2] = {{2000, 29}, {2002, 30}, {2004, 31}, {5032, 144}};
    static const unsigned int kBoxes[4] = {2001, 2003, 2005, 5033};
    for (const auto& l : kLabels) {
        hud::Icon(0, l[1], hud::Rect(this, l[0]));
    }
    char sz[4][32];
    const tagPlayerProperty& prop = pMain->GetPlayerProperty();
    std::snprintf(sz[0], sizeof(sz[0]), "%u", pMain->GetGold());
    std::snprintf(sz[1], sizeof(sz[1]), "%u", pMain->GetMoney());
    // The upper figure is the base maximum plus the added part: 100 and 20 with 35 points left
    // show as "35/120".
    std::snprintf(sz[2], sizeof(sz[2]), "%d/%u", pMain->GetVarInt("VIT_POINT"), prop.maxvit + prop.vitadd);
    std::snprintf(sz[3], sizeof(sz[3]), "%d", pMain->GetVarInt("FM_CANYE_POINT"));
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    for (int i = 0; i < 4; ++i) {
        const RECTF rc = hud::Rect(this, kBoxes[i]);
        hud::Icon(25, 21, rc);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rc.left + 5.0f, rc.top + (hud::Height(rc) - fs) / 2.0f, sz[i], 0xFFFFFFFFu, 1.0f);
        m_pFont->EndRenderText();
    }
}

void CBackpackPage::RenderSideBar()
{
    m_bar.Render(this, m_pFont);
}

// Moves the offset by the speed and the frame's milliseconds, then stops it exactly on the target.
// State 0 is rest, 1 heads for the next page and 2 for the previous one; at the first and last
// page the same states bring an overdrawn grid back.
void CBackpackPage::SlideStep()
{
    if (m_nSlideState == 0) {
        return;
    }
    // A negative speed raises the offset. At -5 a 16 ms frame adds 80, so from 120 to a target of
    // 850 it takes ten frames, the last one being cut to 850.
    m_fOffset -= m_fSpeed * static_cast<float>(vx::time::GetTimeElapse());
    const float step = Step();
    if (m_nSlideState == 1) {
        if (m_nCurPageIndex < kPages - 1) {
            const float target = static_cast<float>(m_nCurPageIndex + 1) * step;
            if (m_fOffset >= target) {
                // Setting the exact value keeps the overshoot of a long frame from adding up over
                // several turns.
                m_fOffset = target;
                ++m_nCurPageIndex;
                m_nSlideState = 0;
                m_fSpeed = 0.0f;
            }
        } else if (m_fOffset <= 2.0f * step) {
            // The 2 here stands for the last page index, kPages - 1, as it does in the drag limit
            // of TouchMoved. A change of the page count has to reach both.
            m_fOffset = 2.0f * step;
            m_nSlideState = 0;
            m_fSpeed = 0.0f;
        }
    } else if (m_nSlideState == 2) {
        if (m_nCurPageIndex > 0) {
            const float target = static_cast<float>(m_nCurPageIndex - 1) * step;
            if (m_fOffset <= target) {
                m_fOffset = target;
                --m_nCurPageIndex;
                m_nSlideState = 0;
                m_fSpeed = 0.0f;
            }
        } else if (m_fOffset >= 0.0f) {
            m_fOffset = 0.0f;
            m_nSlideState = 0;
            m_fSpeed = 0.0f;
        }
    }
}

void CBackpackPage::RenderGrid()
{
    SlideStep();
    if (m_fPageWidth <= 0.0f) {
        return;
    }
    const RECTF view = hud::Rect(this, 1002);
    CPlayer* pMain = Main();
    GameManager* pManager = GameManager::GetInstance();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Rounds down also below zero: an offset of -100 with a width of 800 gives -1, so pages -1 and
    // 0 are visited and the range test in the loop drops the first.
    const int first = static_cast<int>(std::floor(m_fOffset / m_fPageWidth));
    vx::graphics::BeginClipRectRender(&view, 0);
    for (int p = first; p <= first + 1; ++p) {
        if (p < 0 || p >= kPages) {
            continue;
        }
        // The cell backgrounds go out as one icon batch; the item pictures come in a second pass
        // because they use other image sets and lie on top.
        pUI->DrawIconBegin(0, false);
        for (int i = 0; i < kCellsPerPage; ++i) {
            RECTF rc = CellRect(p, i);
            // Inside the clip area coordinates start at its own corner, so the screen rectangle is
            // shifted by the view's left and top. TapCells compares with the unshifted one.
            rc.left -= view.left;
            rc.right -= view.left;
            rc.top -= view.top;
            rc.bottom -= view.top;
            pUI->DrawIcon(&rc, 0xFFFFFFFFu, IsCellOpen(p * kCellsPerPage + i) ? 83u : 142u);
        }
        pUI->DrawIconEnd();
        for (int i = 0; i < kCellsPerPage; ++i) {
            const size_t n = static_cast<size_t>(p * kCellsPerPage + i);
            // The list may be shorter than the page or hold entries without an id; those cells
            // keep just their background.
            if (n >= m_vGoods.size() || m_vGoods[n].strUUID.empty()) {
                continue;
            }
            const BACKPACKGOODS& item = m_vGoods[n];
            RECTF rc = CellRect(p, i);
            rc.left -= view.left;
            rc.right -= view.left;
            rc.top -= view.top;
            rc.bottom -= view.top;
            if (pManager->IsNeedDrawGoodsQuality(static_cast<unsigned int>(item.nGoodsType))) {
                // Quality 5 keeps the quality-0 frame here (icon 4), unlike the popups' 17.
                const unsigned int nFrame =
                    item.nQuality >= 0 && item.nQuality <= 4 ? 4u + static_cast<unsigned int>(item.nQuality) : 4u;
                hud::Icon(15, nFrame, rc);
            }
            // Drawn 5 smaller on each side, so the quality frame beneath remains visible around
            // the picture.
            hud::Icon(item.nImageSetID, item.nIconID, hud::Grow(rc, -5.0f));
            // Single items carry no number. The text width is subtracted, so the figure ends 10
            // before the cell's right edge whatever its length.
            if (item.nAmount >= 2) {
                char sz[16];
                std::snprintf(sz, sizeof(sz), "%d", item.nAmount);
                const float w = m_pFont->GetWidthFromString(sz);
                m_pFont->BeginRenderText();
                m_pFont->RenderText(rc.right - 10.0f - w, rc.top + 10.0f, sz, 0xFFFFFFFFu, 1.0f);
                m_pFont->EndRenderText();
            }
        }
    }
    vx::graphics::EndClipRectRender();
    (void)pMain;
}

// ---- Touches ----

bool CBackpackPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // One finger is followed at a time. Others are passed to the base class but ignored here until
    // the first is lifted and m_nTouchID is -1 again.
    if (!pTouch || (m_nTouchID != -1 && m_nTouchID != pTouch->getID())) {
        return bResult;
    }
    m_nTouchID = pTouch->getID();
    m_bDrag = false;
    const cc::CCPoint pt = pTouch->getLocation();
    // The tidy button is tested first, then the side bar, then the grid. The early returns leave
    // m_bDrag false, so a press on either of them cannot scroll the grid.
    if (hud::Inside(hud::Rect(this, 4003), pt.x, pt.y)) {
        PlayUiSoundEffect(3);
        m_nTidyPressed = 1;
        return bResult;
    }
    if (m_bar.TouchBegan(this, pt.x, pt.y)) {
        return bResult;
    }
    // No drag begins while a page is sliding, which also means that no cell can be tapped until
    // the slide has come to rest.
    if (hud::Inside(hud::Rect(this, 1002), pt.x, pt.y) && m_nSlideState == 0) {
        m_bDrag = true;
        m_fSpeed = 0.0f;
        m_down[0] = m_last[0] = pt.x;
        m_down[1] = m_last[1] = pt.y;
    }
    return bResult;
}

bool CBackpackPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    m_bar.TouchMoved(this, pt.x, pt.y);
    // Leaving the button cancels the press for good; moving back onto it does not arm it again.
    if (m_nTidyPressed == 1 && !hud::Inside(hud::Rect(this, 4003), pt.x, pt.y)) {
        m_nTidyPressed = -1;
    }
    if (m_bDrag && m_nSlideState == 0) {
        // The grid may be pulled about two thirds of a page past either end. With a width of 900
        // the band is 600 and the step 950, so dragging works between -600 and 2500.
        const float band = m_fPageWidth * 2.0f / 3.0f;
        if (m_fOffset > -band && m_fOffset < 2.0f * Step() + band) {
            m_fOffset -= pt.x - m_last[0];
        }
    }
    // Updated even when the grid did not move, so the next step measures from the last event and
    // does not jump.
    m_last[0] = pt.x;
    m_last[1] = pt.y;
    return bResult;
}

bool CBackpackPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    // Freed before the actions below, which may open other pages; the next touch is then accepted.
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_bar.TouchEnded()) {
        // The entry's function ran.
    } else if (m_nTidyPressed == 1) {
        SendTidy();
        // A release within 30 of the start on both axes is a tap and not a swipe.
        m_nTidyPressed = -1;
    } else if (m_bDrag && std::fabs(pt.x - m_down[0]) <= kTapSlop && std::fabs(pt.y - m_down[1]) <= kTapSlop) {
        m_bDrag = false;
        m_fSpeed = 0.0f;
        // Takes back the small drag of the tap. Pressed at 400 and released at 412, the offset had
        // dropped by 12 and gets 12 back, so the page rests where it was and the cell test uses
        // that position.
        m_fOffset += pt.x - m_down[0];
        m_last[0] = m_last[1] = m_down[0] = m_down[1] = 0.0f;
        TapCells(pt.x, pt.y);
    } else if (m_bDrag && m_nSlideState == 0) {
        // Beyond the tap range the side of the release alone decides, however small the distance.
        // A release at exactly the starting x needs no slide, because the moves have cancelled
        // out.
        if (pt.x < m_down[0]) {
            m_nSlideState = 1;
            // On the last page the sign is turned round: the offset lies past the end and has to
            // fall back to it.
            m_fSpeed = m_nCurPageIndex == kPages - 1 ? 5.0f : -5.0f;
        } else if (pt.x > m_down[0]) {
            m_nSlideState = 2;
            // On the first page the offset is below zero, so it has to rise to 0 and not fall
            // further.
            m_fSpeed = m_nCurPageIndex == 0 ? -5.0f : 5.0f;
        }
        m_bDrag = false;
        m_last[0] = m_last[1] = m_down[0] = m_down[1] = 0.0f;
    }
    return bResult;
}

void CBackpackPage::TapCells(float x, float y)
{
    if (m_fPageWidth <= 0.0f) {
        return;
    }
    // The same two pages as in RenderGrid, so a change of the page choice there has to be made
    // here too.
    const int first = static_cast<int>(std::floor(m_fOffset / m_fPageWidth));
    for (int p = first; p <= first + 1; ++p) {
        if (p < 0 || p >= kPages) {
            continue;
        }
        for (int i = 0; i < kCellsPerPage; ++i) {
            if (!hud::Inside(CellRect(p, i), x, y)) {
                continue;
            }
            PlayUiSoundEffect(3);
            const int n = p * kCellsPerPage + i;
            // The lock is tested before the item, so a locked cell asks for the unlock even if the
            // list has an entry for it.
            if (!IsCellOpen(n)) {
                AskUnlock(n);
            } else if (static_cast<size_t>(n) < m_vGoods.size() && !m_vGoods[static_cast<size_t>(n)].strUUID.empty()) {
                CInterface* t = Table();
                if (CGoodDesc2Page* pDesc = t ? t->GetGoodDesc2Page() : nullptr) {
                    pDesc->ShowGoodDesc(m_vGoods[static_cast<size_t>(n)].strUUID.c_str(),
                                        CGoodDesc2Page::GOODDESC_BAG);
                }
            }
            return;
        }
    }
}

// ---- Requests ----

void CBackpackPage::SendTidy()
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    stTidyBagCmd cmd{};
    cmd.head.head.byCmd = 1;
    cmd.head.head.byParam = 95;
    cmd.dwValue = 0;
    // The length is that of the whole packed request, so the 32-bit value goes along with the
    // head.
    pMain->SendCmdToMe(&cmd.head.head, static_cast<int>(sizeof(cmd)));
}

// Turns the cell into a 1-based unit, which is also the row of the price table. Cell 40 gives unit
// 3, page 2 and, being odd, the text 160156; cell 50 gives unit 4 on the same page with the text
// 160157.
void CBackpackPage::AskUnlock(int nCell)
{
    const int u = nCell / kUnitCells + 1;
    if (u > kMaxUnit) {
        gm::TNoastL(11900, 0x00CCFF);
        return;
    }
    const zConfigTable* pTable = GetUnlockbagexpandTable();
    // Kept in the page because UnlockYes falls back on it when the table cannot be read at that
    // moment.
    m_nUnlockCost = pTable ? pTable->cellToInt32(static_cast<uint32_t>(u), "unlockcast") : 0;
    char sz[512];
    FormatCut(sz, sizeof(sz), Text(27101), m_nUnlockCost, nCell / kCellsPerPage + 1, Text(u % 2 == 1 ? 160156 : 160157));
    CMsgBoxPage* pBox = Box();
    if (!pBox) {
        return;
    }
    pBox->Open(sz, EMSG_YESNO, BackPackUnlockBagYes, BackPackUnlockBagNo, 30136, 30137, 30140, false, false);
    // The yes answer reads back exactly four bytes, so the type here and in BackPackUnlockBagYes
    // must stay the same.
    const int32_t nParam = nCell;
    pBox->SetParamYes(&nParam, static_cast<int>(sizeof(nParam)));
    pBox->SetCloseEvent(BackPackUnLockCancelBuyGold);
    pBox->SetParentDlg(this);
}

// Checks everything again at the time of the answer, since gold and open units may have changed
// while the question was up. Too little gold leads to a second question that offers the shop.
void CBackpackPage::UnlockYes(int nCell)
{
    CPlayer* pMain = Main();
    const int u = nCell / kUnitCells + 1;
    if (!pMain || nCell < 0 || u > kMaxUnit) {
        return;
    }
    const zConfigTable* pTable = GetUnlockbagexpandTable();
    const int nCost = pTable ? pTable->cellToInt32(static_cast<uint32_t>(u), "unlockcast") : m_nUnlockCost;
    // Both sides are widened to 64 bits, so unsigned gold and a signed price compare by value.
    if (static_cast<int64_t>(pMain->GetGold()) < static_cast<int64_t>(nCost)) {
        if (CMsgBoxPage* pBox = Box()) {
            pBox->Open(Text(180371), EMSG_YESNO, BackPackUnLockBuyGold, BackPackUnLockCancelBuyGold, 180431, 30137,
                       30140, false, false);
            pBox->SetCloseEvent(BackPackUnLockCancelBuyGold);
        }
        return;
    }
    // Units open in order. With 2 open, unit 3 is 1 ahead and is unlocked; unit 4 is 2 ahead and
    // even, so the notice is 27117, as the first half of its own page is still locked; unit 5 is 3
    // ahead and gets 100096.
    const int nAhead = u - pMain->GetVarInt("BAG_COUNT");
    if (nAhead < 2) {
        pMain->UnlockBag(u);
    } else {
        gm::TNoastL(nAhead == 2 && u % 2 == 0 ? 27117 : 100096, 0x00CCFF);
    }
}

void BackPackUnlockBagYes(void* pParam)
{
    CBackpackPage* pBag = Bag();
    if (!pBag || !pParam) {
        return;
    }
    int32_t nCell = 0;
    // Copied bytewise, because the block arrives as a plain pointer that promises no alignment for
    // an int.
    std::memcpy(&nCell, pParam, sizeof(nCell));
    pBag->UnlockYes(nCell);
}

void BackPackUnlockBagNo(void*) { ReshowBag(); }

void BackPackUnLockCancelBuyGold(void*) { ReshowBag(); }

void BackPackUnLockBuyGold(void*) { OpenCShoppingMallPage(0, Bag()); }
