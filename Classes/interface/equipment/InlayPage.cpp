// Gem inlay page.
//   Opening and closing: Create, Open, BuildList, FreshPage, Close
//   Touches and choosing: TouchBegan, TouchMoved, TouchEnded, SelectTappedRow, SetStoneListSelect
//   Requests: HandleInput, CheckFinish
//   Frame: Render, ScrollStep, RanderJewe, RenderSockets, DrawHint, GetStonePos

#include "interface/equipment/InlayPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/equipment/EquipUpgradePage.h"
#include "interface/equipment/StrengthenEquipPage.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerEquipmentPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/hud/HudDraw.h"
#include "scene/CGeneral.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"

namespace {

// Used twice: Create puts it into m_resultAnim, and Render tests it before playing the effect.
constexpr uint32_t kResultAnim = 60;
// How far the finger must end up from the stored tap point, on either axis, before a release can
// throw the list.
constexpr float kSwipeX = 120.0f;
constexpr float kSwipeY = 49.0f;
// Told when a gem is chosen and every open socket already holds one.
constexpr int kNoEmptySocketText = 199160;

using pages::Main;
using pages::Text;
using pages::Pages;

// Returned as the plain dialog type because ForPlayer compares it with the parent page pointer.
vx::ui::Dialog* RolePage()
{
    CInterface* t = Pages();
    return t ? t->GetFreshRoleAttributePage() : nullptr;
}

CMilitaryOfficerEquipmentPage* GeneralPage() { return pages::Get(&CInterface::GetMilitaryOfficerEquipmentPage); }

// The general-equipment page's selected general and position (0, 0 without a selection).
void GeneralSelection(int& nGeneral, int& nPosition)
{
    // Zeroed first, so the result is defined even when the page does not exist.
    nGeneral = nPosition = 0;
    if (CMilitaryOfficerEquipmentPage* pPage = GeneralPage()) {
        pPage->GetMilitaryOfficerIdAndEquipment(nGeneral, nPosition);
    }
}

// The selected general's item at the position; null without one.
CGoods* GeneralItem(CPlayer* pMain, int nPosition)
{
    // The page's own position goes into nSelected and is dropped; the caller's nPosition decides
    // which item is taken.
    int nGeneral = 0, nSelected = 0;
    GeneralSelection(nGeneral, nSelected);
    const CGeneral* pGeneral = pMain->GetGeneralByID(nGeneral);
    return pGeneral ? pGeneral->GetEquipe(nPosition) : nullptr;
}

// List rows and the selection keep ids and come through here at each use, so a gem that has left
// the player's goods shows up as null instead of a stale pointer.
CGoods* GoodsOf(const std::string& strID)
{
    CPlayer* pMain = Main();
    return pMain ? pMain->GetGoodsByID(strID.c_str()) : nullptr;
}

using pages::Clicked;

uint32_t GemColour(int nQuality)
{
    // Qualities 0 to 4 index the table; any other value gets the fallback colour, so the array is
    // not read out of bounds.
    static const uint32_t kColours[5] = {0xFFFFFFFFu, 0xFF038CF2u, 0xFFA020F0u, 0xFFFF6100u, 0xFFFF0000u};
    return nQuality >= 0 && nQuality <= 4 ? kColours[nQuality] : 0xFFCBBEAAu;
}

// Has no null test, so callers make sure of the item first.
int OpenSockets(const CGoods* pItem) { return static_cast<int>(pItem->getEGP(EGP_HOLE_NUM)); }

}  // namespace

bool SortStone(const CInlayPage::taggoodid_select& a, const CInlayPage::taggoodid_select& b)
{
    // Within one goods type the higher level goes first, so level 5 precedes level 3. For
    // different types, or when either gem is gone, the answer is false in both directions.
    const CGoods* ga = GoodsOf(a.goodsId);
    const CGoods* gb = GoodsOf(b.goodsId);
    return ga && gb && ga->getEGP(EGP_GOODSTYPE) == gb->getEGP(EGP_GOODSTYPE) &&
           ga->getEGP(EGP_GEM_LEVEL) > gb->getEGP(EGP_GEM_LEVEL);
}

// ---- Opening and closing ----

CInlayPage::~CInlayPage()
{
    FreeTextures(m_hBgLeft, m_hBgRight, m_hEquip);
}

bool CInlayPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // The bar's range is zero: the list scrolls through m_fScrollOffset, driven by touches.
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(6000))) {
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
    }
    // Nine image indices for the row frame, fetched once for RanderJewe.
    vx::ui::Static::QueryStyleImageRectIndex(0, "DialogNormal3", m_wRowFrame);
    m_resultAnim = vx::ui::Manager::tagSequecenAnim{kResultAnim, 0, 0};
    m_hintAnim[0] = m_hintAnim[1] = vx::ui::Manager::tagSequecenAnim{kHintAnim, 0, 0};
    return true;
}

void CInlayPage::Open(int nPosition, vx::ui::Dialog* pParent)
{
    CPlayer* pMain = Main();
    // Every condition has to hold: page hidden, player present, MOSAIC_OPEN above 0, VIP table
    // loaded and a parent page given. Otherwise the call changes nothing.
    if (IsVisible() || !pMain || pMain->GetVarInt("MOSAIC_OPEN") <= 0 || !GetVipListTable() || !pParent) {
        return;
    }
    // The parent decides whose equipment is meant: ForPlayer and ForGeneral compare against it, so
    // it is set before BuildList asks them.
    m_pParentPage = pParent;
    m_pItem = PositionItem(pParent, nPosition);
    if (!m_pItem) {
        return;
    }
    m_nEquipPos = nPosition;
    // No socket or gem carries over from an earlier opening, so a request needs fresh choices.
    m_nSelectedSocket = -1;
    m_bSocketConfirmed = false;
    m_strSelectedGemId.clear();
    LoadTextures(m_hBgLeft, m_hBgRight, m_hEquip, "interfacetexture/zhuangbei_2.png");
    // Until this is set RowsThatFit answers 0. With a row 60 high the pitch is 65.
    m_fRowPitch = hud::Height(hud::Rect(this, 1002)) + 5.0f;
    // Zeroed before BuildList, which adds the scroll into each row's stored offset.
    m_fScrollOffset = 0.0f;
    m_nFlingFrames = 0;
    BuildList();
    // The role level shown on each socket that is still closed; it is display data, while the
    // item's own hole count decides what is open.
    static const int kOpenLevels[kSockets] = {1, 10, 20, 30, 40, 50};
    std::copy(std::begin(kOpenLevels), std::end(kOpenLevels), m_nSocketOpenLevel);
    // Drops an effect that was pending or half played when the page closed.
    m_bSeqAnimPlay = false;
    m_nResultSocket = -1;
    m_resultAnim.dwCurTime = 0;
    m_resultAnim.dwTimes = 0;
    BeginPopup();
}

bool CInlayPage::BuildList()
{
    CPlayer* pMain = Main();
    // Cleared before the guard, so a call without a player or an item leaves an empty list, not an
    // old one.
    m_gemList.clear();
    if (!pMain || !m_pItem) {
        return false;
    }
    std::map<std::string, int> gems;
    // Both tests need the parent page to be visible; when neither holds the map stays empty and so
    // does the list.
    if (ForPlayer()) {
        pMain->GetBaoShiList(m_pItem, gems);
    } else if (ForGeneral()) {
        int nGeneral = 0, nPosition = 0;
        GeneralSelection(nGeneral, nPosition);
        pMain->GetGeneralBaoShiList(nGeneral, nPosition, gems);
    }
    for (const auto& g : gems) {
        // Ids the player no longer owns are skipped here; later users test again, since a gem can
        // go after the list is built.
        if (pMain->GetGoodsByID(g.first.c_str())) {
            taggoodid_select row;
            row.goodsId = g.first;
            // The map's value becomes the row's selection mark; above 0 means chosen.
            row.selected = g.second;
            m_gemList.push_back(row);
        }
    }
    if (m_gemList.size() > 1) {
        m_gemList.sort(SortStone);
    }
    const RECTF area = hud::Rect(this, 1001), first = hud::Rect(this, 1002);
    // The height is cut to a whole number before the gap is added: 60.4 gives a step of 65.
    // RanderJewe and GetStonePos use the same formula, and the three must agree for taps to match
    // the picture.
    const float fStep = std::trunc(hud::Height(first)) + 5.0f;
    int k = 0;
    for (taggoodid_select& row : m_gemList) {
        // Offset from the list area's corner, falling by one step per row: with the first row at
        // 300, the area at 100 and a step of 65 the rows get 200, 135 and 70. Open and FreshPage
        // zero the scroll beforehand, so SelectTappedRow can add the current scroll later.
        row.rowOffset = static_cast<int>((first.top - area.top) + m_fScrollOffset - k * fStep);
        ++k;
    }
    m_nRowCount = static_cast<int>(m_gemList.size());
    return true;
}

void CInlayPage::FreshPage()
{
    CPlayer* pMain = Main();
    if (pMain && ForPlayer()) {
        // The item is fetched again by position, so the page does not go on with a pointer from
        // before a change to the equipment.
        m_pItem = pMain->GetGoodsByPosInEquip(m_nEquipPos);
    } else if (pMain && ForGeneral()) {
        m_pItem = GeneralItem(pMain, m_nEquipPos);
    }
    // With nothing left at the position there are no sockets to show, so the page closes itself.
    if (!m_pItem) {
        Close();
        return;
    }
    m_fScrollOffset = 0.0f;
    BuildList();
}

void CInlayPage::Close()
{
    ShowWindow(false);
    // A null item also makes the touch handlers and Render stop early.
    m_pItem = nullptr;
    m_pParentPage = nullptr;
    FreeTextures(m_hBgLeft, m_hBgRight, m_hEquip);
    RefrishStone();
}

bool CInlayPage::ForPlayer() const
{
    vx::ui::Dialog* pRole = RolePage();
    // A missing role page cannot match a non-null parent, so the comparison shields the IsVisible
    // call from a null pointer.
    return m_pParentPage && m_pParentPage == pRole && pRole->IsVisible();
}

bool CInlayPage::ForGeneral() const
{
    vx::ui::Dialog* pGeneral = GeneralPage();
    // Same order as in ForPlayer: the comparison comes before the pointer is used.
    return m_pParentPage && m_pParentPage == pGeneral && pGeneral->IsVisible();
}

// ---- Touches and choosing ----

int CInlayPage::RowsThatFit() const
{
    // The cast is there because hud::Rect gets a non-const page, while this query is const.
    auto* self = const_cast<CInlayPage*>(this);
    // Whole rows only: an area 420 high with a pitch of 65 holds 6. A pitch of 0 gives 0 and
    // avoids the division.
    return m_fRowPitch > 0.0f ? static_cast<int>(hud::Height(hud::Rect(self, 1001)) / m_fRowPitch) : 0;
}

bool CInlayPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible() || !m_pItem) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Just stored here; SelectTappedRow picks it up in the next Render and turns it into a row.
    m_fTapX = pt.x;
    m_fTapY = pt.y;
    m_bDragAllowed = false;
    // Dragging needs more rows than fit. A new touch also stops a list that is still gliding.
    if (static_cast<int>(m_gemList.size()) > RowsThatFit()) {
        m_bDragAllowed = true;
        m_nFlingFrames = 0;
        m_fFlingSpeed = 0.0f;
        m_fDragX = pt.x;
        m_fDragY = pt.y;
    }
    for (int k = 0; k < kSockets; ++k) {
        // Socket k has touch control 2016 + k, and sockets beyond the item's hole count are
        // ignored.
        if (k < OpenSockets(m_pItem) && hud::Inside(hud::Rect(this, 2016u + static_cast<unsigned>(k)), pt.x, pt.y)) {
            // A press alone is not enough: TouchEnded confirms the socket if the finger lifts
            // inside the same control, and inlaying depends on that.
            m_bSocketConfirmed = false;
            m_nSelectedSocket = k;
            // The gem properties of the sockets are consecutive, with 0 for an empty one. The
            // button's caption follows what HandleInput will do: take the gem out or put one in.
            const bool bFilled = m_pItem->getEGP(EGP_HOLE_GEM_1 + k) != 0;
            hud::SetText(GetControl(5000), Text(bFilled ? 40438 : 40242));
        }
    }
    return bResult;
}

bool CInlayPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    m_bTouchMoved = true;
    if (static_cast<int>(m_gemList.size()) > RowsThatFit() && m_bDragAllowed) {
        const cc::CCPoint pt = pTouch->getLocation();
        m_fLastDragDelta = pt.y - m_fDragY;
        // The offset may run past the ends here; ScrollStep brings it back into range before the
        // list is drawn.
        m_fScrollOffset += m_fLastDragDelta;
        m_fDragX = pt.x;
        m_fDragY = pt.y;
    }
    return bResult;
}

bool CInlayPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !IsVisible() || !m_pItem) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (static_cast<int>(m_gemList.size()) > RowsThatFit() &&
        (std::fabs(pt.x - m_fTapX) > kSwipeX || std::fabs(pt.y - m_fTapY) > kSwipeY) && m_bDragAllowed) {
        // The last movement decides: a finger that came to rest before lifting, within 1 unit,
        // throws nothing.
        if (m_fLastDragDelta > 1.0f || m_fLastDragDelta < -1.0f) {
            m_nFlingFrames = kFlingFrames;
            // A last movement of 30 units gives about 0.037. ScrollStep multiplies this by the
            // number of frames left, so the throw starts fast and fades.
            m_fFlingSpeed = m_fLastDragDelta * 4.0f / 8100.0f * 2.5f;
            m_fDragX = m_fDragY = 0.0f;
        }
    }
    if (m_nSelectedSocket >= 0 &&
        hud::Inside(hud::Rect(this, 2016u + static_cast<unsigned>(m_nSelectedSocket)), pt.x, pt.y)) {
        m_bSocketConfirmed = true;
    }
    // After a drag a tap still waiting is dropped, so lifting the finger does not choose the row
    // beneath it.
    if (m_bTouchMoved) {
        m_bTouchMoved = false;
        m_fTapX = m_fTapY = -1.0f;
    }
    const RECTF icon = hud::Rect(this, 2013);
    const float fStep = hud::Height(icon) + 5.0f;
    int k = 0;
    for (const taggoodid_select& row : m_gemList) {
        const CGoods* pGem = GoodsOf(row.goodsId);
        const RECTF rc{icon.left, icon.right, icon.top + m_fScrollOffset - k * fStep,
                       icon.bottom + m_fScrollOffset - k * fStep};
        ++k;
        // The first gem icon under the finger opens the goods page for that gem, and the search
        // ends there.
        if (pGem && hud::Inside(rc, pt.x, pt.y)) {
            OpenGoodsLockPage(this, pGem->GetOrigName(), -1, 1, 0, 0, 0);
            break;
        }
    }
    return bResult;
}

void CInlayPage::SetStoneListSelect(const std::string& strID, bool bSelect)
{
    for (taggoodid_select& row : m_gemList) {
        // At most one id stays marked, because all other rows are cleared in the same pass; with
        // bSelect false nothing remains chosen.
        row.selected = row.goodsId == strID ? (bSelect ? 1 : 0) : 0;
    }
}

void CInlayPage::SelectTappedRow()
{
    // -1 on both axes means no tap is waiting.
    if (m_fTapX < 0.0f && m_fTapY < 0.0f) {
        return;
    }
    const RECTF area = hud::Rect(this, 1001);
    const float fRowHeight = hud::Height(hud::Rect(this, 1002)) + 5.0f;
    // The tap is taken relative to the list area on both axes.
    const float x = m_fTapX - area.left, y = m_fTapY - area.top;
    for (taggoodid_select& row : m_gemList) {
        if (!GoodsOf(row.goodsId)) {
            continue;
        }
        // The stored offset plus the current scroll is the row's lower edge: offset 135 with
        // scroll 20 covers 155 to 220 at a row height of 65.
        const float fLow = static_cast<float>(row.rowOffset) + m_fScrollOffset;
        if (x >= 0.0f && x <= hud::Width(area) && y >= fLow && y <= fLow + fRowHeight) {
            // Tapping the row already chosen keeps it chosen and plays no sound.
            if (row.selected <= 0) {
                SetStoneListSelect(row.goodsId, true);
                m_strSelectedGemId = row.goodsId;
                PlayUiSoundEffect(3);
            }
            // The tap is used up, so the next frame does not handle it again.
            m_fTapX = m_fTapY = -1.0f;
            return;
        }
    }
}

// ---- Requests ----

bool CInlayPage::CheckFinish() const
{
    // An empty or outdated id finds no gem, which makes the inlay impossible.
    const CGoods* pGem = GoodsOf(m_strSelectedGemId);
    if (!pGem) {
        return false;
    }
    const uint32_t dwType = pGem->getEGP(EGP_GOODSTYPE);
    // The chosen goods must be of type 5, 6 or 7, and the socket must have been pressed and
    // released, not just pressed.
    return dwType >= 5 && dwType <= 7 && m_nSelectedSocket >= 0 && m_bSocketConfirmed;
}

bool CInlayPage::HasEmptyOpenSocket() const
{
    if (!m_pItem) {
        return false;
    }
    // Capped at kSockets so that the loop does not read properties beyond the last socket.
    const int nOpen = std::min(static_cast<int>(m_pItem->getEGP(EGP_HOLE_NUM)), kSockets);
    for (int k = 0; k < nOpen; ++k) {
        if (m_pItem->getEGP(EGP_HOLE_GEM_1 + k) == 0) {
            return true;
        }
    }
    return false;
}

void CInlayPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // Going back or switching tabs ends the handling at once; the socket button is not looked at
    // for a page that is being left.
    if (TakeBack(this, m_pParentPage, m_nEquipPos)) {
        return;
    }
    if (TakeTab(this, 4001u, 4002u, m_pParentPage, m_nEquipPos)) {
        return;
    }
    if (!Clicked(this, 5000)) {
        return;
    }
    CPlayer* pMain = Main();
    // Without a socket nothing is sent and the player is told what is missing: first the gem, then
    // the socket.
    if (m_nSelectedSocket < 0) {
        const bool bGemChosen = std::any_of(m_gemList.begin(), m_gemList.end(),
                                            [](const taggoodid_select& r) { return r.selected > 0; });
        if (!bGemChosen) {
            gm::TNoastL(11011, 0x00CCFF);
        } else if (m_nResultSocket == -1) {
            // With no open socket left empty, choosing one would not help: say why.
            gm::TNoastL(HasEmptyOpenSocket() ? 11012 : kNoEmptySocketText, 0x00CCFF);
        }
        return;
    }
    if (!pMain || !m_pItem) {
        // The selection is given up along with the item it belonged to.
        m_nSelectedSocket = -1;
        return;
    }
    bool bSent = false;
    // The socket's content picks the request: a filled one is emptied, an empty one receives the
    // chosen gem.
    if (m_pItem->getEGP(EGP_HOLE_GEM_1 + m_nSelectedSocket) != 0) {
        // The removed gem needs a free bag position; a negative result means there is none, and
        // nothing is sent.
        const int nSlot = pMain->GetOneEmptyPosInBag();
        if (nSlot >= 0 && ForPlayer()) {
            // Sockets are counted from 0 on the page and from 1 in the requests, so the first one
            // goes out as 1.
            pMain->RemoveGem(m_pItem->GetUUID(), m_nSelectedSocket + 1, nSlot);
            bSent = true;
        } else if (nSlot >= 0 && ForGeneral()) {
            int nGeneral = 0, nPosition = 0;
            GeneralSelection(nGeneral, nPosition);
            // A general's item is named by general and position, where the player's own item is
            // named by its UUID.
            pMain->GeneralRemoveGem(nGeneral, nPosition, m_nSelectedSocket + 1, nSlot);
            bSent = true;
        }
    } else if (CheckFinish() && ForPlayer()) {
        pMain->InlayGem(m_pItem->GetUUID(), m_strSelectedGemId.c_str(), m_nSelectedSocket + 1);
        bSent = true;
    } else if (CheckFinish() && ForGeneral()) {
        int nGeneral = 0, nPosition = 0;
        GeneralSelection(nGeneral, nPosition);
        pMain->GeneralInlayGem(nGeneral, nPosition, m_strSelectedGemId.c_str(), m_nSelectedSocket + 1);
        bSent = true;
    }
    // Remembers where the result effect belongs. Render plays it once m_bSeqAnimPlay is on, and
    // until the value returns to -1 the hint about a missing socket is held back.
    if (bSent) {
        m_nResultSocket = m_nSelectedSocket;
    }
    // Cleared whether or not anything was sent, so a second click needs a new choice of socket.
    m_nSelectedSocket = -1;
}

// ---- Frame ----

void CInlayPage::ScrollStep()
{
    m_nRowCount = static_cast<int>(m_gemList.size());
    const int nFit = RowsThatFit();
    // A list that fits is left alone; this also keeps the clamp's upper bound below from going
    // negative.
    if (m_nRowCount <= nFit) {
        return;
    }
    if (m_nFlingFrames != 0) {
        // Counted down before use, so the steps shrink to nothing: with 3 frames left the list
        // moves by 2, 1 and 0 times the speed. Both RanderJewe and GetStonePos call this function,
        // and each call takes one step.
        --m_nFlingFrames;
        m_fScrollOffset += m_fFlingSpeed * static_cast<float>(m_nFlingFrames);
    }
    // With 9 rows, 6 of them fitting and a pitch of 65, the offset stays between 0 and 195.
    m_fScrollOffset = std::clamp(m_fScrollOffset, 0.0f, m_fRowPitch * static_cast<float>(m_nRowCount - nFit));
}

RECTF CInlayPage::GetStonePos(const char* pszStone)
{
    // Brings the offset up to date first, so the rectangle is not computed from one that is out of
    // range.
    ScrollStep();
    const RECTF first = hud::Rect(this, 1002);
    const float fStep = std::trunc(hud::Height(first)) + 5.0f;
    const float fWidth = std::trunc(hud::Width(first));
    int r = 0;
    for (const taggoodid_select& row : m_gemList) {
        const CGoods* pGem = GoodsOf(row.goodsId);
        // Rows without goods take no place, the same counting as in RanderJewe, so the returned
        // rectangle lies on the row as drawn.
        if (!pGem) {
            continue;
        }
        if (pszStone && std::string(pGem->GetOrigName()) == pszStone) {
            return RECTF{first.left, first.left + fWidth, first.top + m_fScrollOffset - r * fStep,
                         first.bottom + m_fScrollOffset - r * fStep};
        }
        ++r;
    }
    // No listed gem of that name: nothing for a guide to point at.
    return RECTF{0.0f, 0.0f, 0.0f, 0.0f};
}

void CInlayPage::Render()
{
    CPlayer* pMain = Main();
    // RanderJewe and RenderSockets use the item and the font without testing them, so they rely on
    // this guard.
    if (!IsVisible() || !m_pItem || !pMain || !m_pFont) {
        return;
    }
    hud::Halves(m_hBgLeft, m_hBgRight);
    DrawBackGround();
    hud::Icon(15, 0, hud::Rect(this, 2022));
    const RECTF pic = hud::Rect(this, 2006);
    vx::graphics::RenderTexture(pic.left, pic.top, hud::Width(pic), hud::Height(pic), 0xFFFFFFFFu, m_hEquip, false);
    hud::Icon(0, 29, hud::Rect(this, 2000));
    hud::Icon(0, 30, hud::Rect(this, 2002));
    hud::Icon(0, 31, hud::Rect(this, 2004));
    // The value plates under gold, money and stamina, as on the strengthening page.
    for (unsigned int id : {2001u, 2003u, 2005u}) {
        hud::Icon(25, 21, hud::Rect(this, id));
    }
    hud::Icon(15, 16, hud::Rect(this, 2014));

    const float fs = static_cast<float>(m_pFont->GetFontSize());
    char sz[64];
    m_pFont->BeginRenderText();
    auto left = [this, fs](unsigned int nID, const char* pszText) {
        const RECTF rc = hud::Rect(this, nID);
        // Starts 5 units in from the left and is centred in height: a box 40 high with font size
        // 20 leaves 10 on either side.
        m_pFont->RenderText(rc.left + 5.0f, rc.top + (hud::Height(rc) - fs) / 2.0f, pszText, 0xFFFFFFFFu, 1.0f);
    };
    std::snprintf(sz, sizeof(sz), "%u", pMain->GetGold());
    left(2001, sz);
    std::snprintf(sz, sizeof(sz), "%u", pMain->GetMoney());
    left(2003, sz);
    const tagPlayerProperty& prop = pMain->GetPlayerProperty();
    std::snprintf(sz, sizeof(sz), "%d/%d", pMain->GetVarInt("VIT_POINT"), static_cast<int>(prop.maxvit + prop.vitadd));
    left(2005, sz);
    const RECTF box = hud::Rect(this, 2014);
    for (int k = 1; k <= 4; ++k) {
        // Four lines stacked downward from the box's upper edge, 10 units apart after a margin of
        // 20. At font size 20 they start 50, 80, 110 and 140 below it.
        m_pFont->RenderText(box.left + 5.0f, box.bottom - k * fs - 10.0f * k - 20.0f, Text(40242 + k), 0xFFF3CE9Fu,
                            1.5f);
    }
    m_pFont->EndRenderText();

    // Drawn before the tab pictures and captions, which have to lie on top of the buttons.
    DrawControl();
    for (unsigned int id : {4001u, 4002u, 4003u}) {
        hud::Icon(15, id == 4003u ? 10 : 11, hud::Rect(this, id));
    }
    m_pFont->BeginRenderText();
    const int kCaptions[3] = {40240, 40241, 40242};
    for (int i = 0; i < 3; ++i) {
        // The third tab is this page, so its caption is brighter and slightly larger; 4003 gets
        // its own picture above for the same reason.
        const bool bCurrent = i == 2;
        m_pFont->RenderText(hud::Rect(this, 4001u + static_cast<unsigned>(i)), Text(kCaptions[i]),
                            bCurrent ? 0xFFFED7A7u : 0xFFC7995Fu, 0xFF000000u, 1.0f, bCurrent ? 1.1f : 1.0f);
    }
    m_pFont->EndRenderText();
    for (int k = 0; k < kSockets; ++k) {
        const RECTF rc = hud::Rect(this, 2007u + static_cast<unsigned>(k));
        if (k < OpenSockets(m_pItem)) {
            hud::Icon(15, 12, rc);
        } else {
            hud::Icon(5, 20, rc);
        }
    }
    // The mark appears after the release, not during the press, which shows the player that the
    // choice counts.
    if (m_bSocketConfirmed && m_nSelectedSocket >= 0) {
        hud::Icon(5, 2, hud::Rect(this, 2007u + static_cast<unsigned>(m_nSelectedSocket)));
    }
    RanderJewe();
    RenderSockets();
    // Runs after RanderJewe has settled the scroll for this frame, so the tap is tested against
    // the rows as just drawn. The new highlight shows in the next frame.
    SelectTappedRow();
    DrawForeground();
    DrawHint();
    // The effect needs both the start flag and a remembered socket.
    if (m_bSeqAnimPlay && m_resultAnim.dwAnimID == kResultAnim && m_nResultSocket != -1) {
        m_resultAnim.dwCurTime += vx::time::GetTimeElapse();
        const RECTF rc = hud::Grow(hud::Rect(this, 2016u + static_cast<unsigned>(m_nResultSocket)), 15.0f);
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_resultAnim,
                                                         0xFFFFFFFFu);
        // Once the animation has counted a full pass it is rewound and the socket forgotten, ready
        // for the next request.
        if (m_resultAnim.dwTimes != 0) {
            m_bSeqAnimPlay = false;
            m_nResultSocket = -1;
            m_resultAnim.dwCurTime = 0;
            m_resultAnim.dwTimes = 0;
        }
    }
}

void CInlayPage::RanderJewe()
{
    ScrollStep();
    const RECTF area = hud::Rect(this, 1001);
    const RECTF frame = hud::Rect(this, 1002), icon = hud::Rect(this, 2013), name = hud::Rect(this, 2015);
    const float fStep = std::trunc(hud::Height(frame)) + 5.0f;
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    // Converts page coordinates to ones relative to the list area, as the clip below requires,
    // then applies the scroll and the row's distance from the first.
    auto at = [&area, this](RECTF rc, float dy) {
        return RECTF{rc.left - area.left, rc.right - area.left, rc.top - area.top + m_fScrollOffset - dy,
                     rc.bottom - area.top + m_fScrollOffset - dy};
    };
    vx::graphics::BeginClipRectRender(&area, 0);
    int r = 0;
    for (const taggoodid_select& row : m_gemList) {
        const CGoods* pGem = GoodsOf(row.goodsId);
        if (!pGem) {
            continue;
        }
        const float dy = r * fStep;
        // Counted before the visibility test, so rows scrolled out of view still hold their place.
        ++r;
        const RECTF rcFrame = at(frame, dy);
        // Rows wholly outside the area are skipped to save drawing; partly visible ones are cut by
        // the clip.
        if (rcFrame.bottom < 0.0f || rcFrame.top > hud::Height(area)) {
            continue;
        }
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(rcFrame, m_wRowFrame, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImageEnd();
        if (row.selected > 0) {
            hud::Icon(16, 1, rcFrame);
        }
        GameManager::GetInstance()->RenderGoodsAndPinzhiBg(at(icon, dy), pGem->GetOrigName(), 5, 0xFFFFFFFFu);
        const RECTF n = at(name, dy);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(n.left, n.top + (hud::Height(n) - fs) / 2.0f, Text(static_cast<int>(pGem->GetGoodsNameID())),
                            0xFF000000u, 1.0f);
        m_pFont->EndRenderText();
    }
    vx::graphics::EndClipRectRender();
}

void CInlayPage::RenderSockets()
{
    const zConfigTable* pGoods = GetGoodsTable();
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    char sz[128];
    for (int k = 0; k < kSockets; ++k) {
        const RECTF rc = hud::Rect(this, 2016u + static_cast<unsigned>(k));
        // The gem is tested before the hole count, so a socket that holds one shows it whatever
        // the count says.
        const uint32_t dwGem = m_pItem->getEGP(EGP_HOLE_GEM_1 + k);
        if (dwGem != 0 && pGoods) {
            // The socket stores a number, not a row key; the row is found through the table's
            // "index" column, and the icon, name and quality all come from it.
            const char* pszKey = pGoods->cellindex("index", static_cast<int>(dwGem));
            hud::Icon(static_cast<unsigned>(pGoods->cellToInt32(pszKey, "imagesetid")),
                      static_cast<unsigned>(pGoods->cellToInt32(pszKey, "iconid")), rc);
            const char* pszName = Text(pGoods->cellToInt32(pszKey, "nameid"));
            m_pFont->BeginRenderText();
            // Centred over the socket's width: 80 wide with a text of 50 starts 15 in. The line
            // sits one font size away from the socket so it does not cover the icon.
            m_pFont->RenderText(rc.left + (hud::Width(rc) - m_pFont->GetWidthFromString(pszName)) / 2.0f, rc.top - fs,
                                pszName, GemColour(pGoods->cellToInt32(pszKey, "pinzhi")), 1.0f);
            m_pFont->EndRenderText();
        } else if (k < OpenSockets(m_pItem)) {
            m_pFont->BeginRenderText();
            m_pFont->RenderText(rc.left, rc.top - fs, Text(40439), 0xFFFFFFFFu, 1.0f);
            m_pFont->EndRenderText();
        } else {
            // A closed socket names the level that opens it; the third one, k = 2, shows 20.
            FormatCut(sz, sizeof(sz), Text(40440), m_nSocketOpenLevel[k]);
            m_pFont->BeginRenderText();
            m_pFont->RenderText(rc.left + (hud::Width(rc) - m_pFont->GetWidthFromString(sz)) / 2.0f, rc.top - fs, sz,
                                0xFFFFFFFFu, 1.0f);
            m_pFont->EndRenderText();
        }
    }
}

void CInlayPage::DrawHint()
{
    // The player's and the general's equipment have separate hint values for the same two tabs;
    // with neither page behind this one, no hints are drawn.
    if (ForPlayer()) {
        DrawTabHints(this, m_nEquipPos, m_hintAnim, 4001, m_nUpEquip, 4002, m_nStrengthEquip);
    } else if (ForGeneral()) {
        DrawTabHints(this, m_nEquipPos, m_hintAnim, 4001, m_nGeneralUpEquip, 4002, m_nGeneralStrengthEquip);
    }
}
