// Stone compose page.
//   Set-up: Create, Open, Close, SetResult, FreshStoneList
//   Slots and list: Place, ReturnSlot, OncePushStone, HeCheng, GetStonePos
//   Input: HandleInput, TouchBegan, TouchMoved, TouchEnded
//   Frame: Render, RenderList

#include "interface/equipment/StoneCompose.h"

#include <algorithm>
#include <cmath>

#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/BackpackPage.h"
#include "scene/CGoods.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// Colours carry alpha in the top byte, so 0xFF000000 is opaque black.
constexpr uint32_t kBlack = 0xFF000000u;
// Control ids of this dialog. Touch tests, scroll limits and drawing read the list rectangle from
// 4001, which keeps taps in line with the rows on screen.
constexpr unsigned int kListArea = 4001;
constexpr unsigned int kCompose = 9999;
constexpr unsigned int kFill = 20007;

using pages::Main;

// Slots and list entries hold ids rather than pointers, so the goods are looked up again at each
// use. Null means no main player, an empty id, or goods the player no longer has; callers treat
// such an entry as absent.
CGoods* GoodsOf(const std::string& strID)
{
    CPlayer* pMain = Main();
    return pMain && !strID.empty() ? pMain->GetGoodsByID(strID.c_str()) : nullptr;
}

using pages::Clicked;

// Pieces in a stack (a gem without an amount counts one).
int Pieces(const CGoods* g) { return std::max(1, static_cast<int>(g->getEGP(EGP_CURRENTACCOUNT))); }

// Text colour of a list row by EGP_PINZHI: 1 blue, 2 purple, 3 orange, 4 red. Values outside 1 to
// 4, including 0, give white.
uint32_t ListColour(uint32_t q)
{
    switch (q) {
    case 1: return 0xFF038CF2u;
    case 2: return 0xFFA020F0u;
    case 3: return 0xFFFF6100u;
    case 4: return 0xFFFF0000u;
    default: return 0xFFFFFFFFu;
    }
}

// Copies the id and icon numbers out of the goods, so the result can still be drawn without
// looking the goods up again. g must not be null.
tagStoneInfo EntryOf(const CGoods* g)
{
    tagStoneInfo e;
    e.strUUID = g->GetUUID();
    e.nBackImageSet = g->GetGoodsIconBackgroundImageSetID();
    e.nBackIcon = g->GetGoodsBackgroundIconID();
    g->GetGoodsIconRenderId(e.nImageSet, e.nIcon);
    return e;
}

}  // namespace

// ---- Set-up ----

CStoneCompose::~CStoneCompose()
{
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
}

// The base dialog has to load the layout first, because the GetControl calls below find their
// controls in it. A failed load returns before anything else is set up.
bool CStoneCompose::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroup);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wPlate);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wFrame1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wFrame8);
    if (vx::ui::Window* w = GetControl(5003)) {
        w->ShowWindow(false);
    }
    for (unsigned int nID : {kCompose, 20001u, 20002u}) {
        if (vx::ui::Window* w = GetControl(nID)) {
            w->ShowWindow(true);
        }
    }
    // Room for 64 entries up front saves early reallocations; the list may still grow beyond that.
    m_list.reserve(64);
    return true;
}

// Resets the page to no chosen slot, no scroll, no result and empty slots. The stone list is not
// built here: HandleInput builds it at the first slot click, when no slot is filled.
void CStoneCompose::Open()
{
    m_nChosen = -1;
    m_nOffset = 0;
    m_bPressed = false;
    m_bResult = false;
    // With the slots about to be emptied there is nothing to compose; the button is enabled again
    // once FilledSlots reaches kSlots.
    if (vx::ui::Window* w = GetControl(kCompose)) {
        w->Enable(false);
    }
    for (tagStoneInfo& s : m_slots) {
        s = tagStoneInfo{};
    }
    // Textures from an earlier opening are released before the handles are overwritten, so opening
    // twice without a Close does not lose them.
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
    m_hLeft = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg");
    m_hRight = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg");
    BeginPopup();
}

// Pops the backpack up again when it is still showing behind this page. Slots and list keep their
// contents here; Open clears the slots next time.
void CStoneCompose::Close()
{
    CInterface* t = gm::GetInterface();
    if (vx::ui::Dialog* pBag = t ? t->GetBackpackPage() : nullptr; pBag && pBag->IsVisible()) {
        pBag->BeginPopup();
    }
    ShowWindow(false);
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
    // The handles are zeroed because Render tests them and the destructor and Open delete them
    // again.
    m_hLeft = m_hRight = 0;
}

// Looks the result up by original name, not by id, and keeps a copied entry. Render shows it while
// no slot is chosen, and the next slot click hides it again.
void CStoneCompose::SetResult(const char* pszText)
{
    m_bResult = true;
    CPlayer* pMain = Main();
    if (const CGoods* g = pMain && pszText ? pMain->GetGoodsByOriName(pszText) : nullptr) {
        m_result = EntryOf(g);
    }
}

// Undoes the narrowing that Place applied for the first stone by asking the player for the list
// anew. Without a main player the list stays as it was.
void CStoneCompose::FreshStoneList()
{
    if (CPlayer* pMain = Main()) {
        pMain->GetStoneList(m_list);
    }
}

// ---- Slots and list ----

int CStoneCompose::FilledSlots() const
{
    int n = 0;
    for (const tagStoneInfo& s : m_slots) {
        n += s.nFlag ? 1 : 0;
    }
    return n;
}

// Several slots may draw from one stack and then share its id, so this count is the number of its
// pieces in use.
int CStoneCompose::InSlots(const std::string& strUUID) const
{
    int n = 0;
    for (const tagStoneInfo& s : m_slots) {
        n += s.nFlag && s.strUUID == strUUID ? 1 : 0;
    }
    return n;
}

// Puts one piece of list entry nEntry into slot nSlot. Both indexes must be in range and the slot
// should be empty, since it is overwritten. If the goods are gone, nothing changes. The first
// stone placed also narrows the list for the slots after it.
void CStoneCompose::Place(int nSlot, size_t nEntry)
{
    CPlayer* pMain = Main();
    const CGoods* g = pMain ? GoodsOf(m_list[nEntry].strUUID) : nullptr;
    if (!g) {
        return;
    }
    // Must be read before the slot is filled, or the count would never be 0 here.
    const bool bFirst = FilledSlots() == 0;
    m_slots[nSlot] = m_list[nEntry];
    m_slots[nSlot].nFlag = 1;
    // For a stack of two, the first placement counts 1 and the entry stays listed; the second
    // counts 2, reaches Pieces and takes the entry off the list.
    const std::string strID = m_slots[nSlot].strUUID;
    // One piece of the stack is used; the entry leaves with the last one.
    if (InSlots(strID) >= Pieces(g)) {
        pMain->DelInStoneList(m_list, strID.c_str());
    }
    if (bFirst) {
        // The first stone decides what may join it: type 13 drops types 5, 6 and 7 from the list,
        // while another type drops type 13. Its gem level is then used to cut the list further.
        // Later placements skip this, as the list is already narrowed.
        const int nType = static_cast<int>(g->getEGP(EGP_GOODSTYPE));
        if (nType == 13) {
            for (int t : {5, 6, 7}) pMain->DeleteTypeInStoneList(m_list, t);
        } else {
            pMain->DeleteTypeInStoneList(m_list, 13);
        }
        pMain->DeleteInListByLevel(m_list, static_cast<int>(g->getEGP(EGP_GEM_LEVEL)));
    }
}

// Empties a slot and makes its stack available again. An empty slot is left alone.
void CStoneCompose::ReturnSlot(int nSlot)
{
    tagStoneInfo& s = m_slots[nSlot];
    if (!s.nFlag) {
        return;
    }
    // The id is copied first because s refers to the slot itself, and the reset on the next line
    // wipes it.
    const std::string strID = s.strUUID;
    s = tagStoneInfo{};
    CPlayer* pMain = Main();
    // A list entry stands for a whole stack. If other pieces of it were still free, the entry
    // never left the list, and adding it again would show the stack twice.
    const bool bListed = std::any_of(m_list.begin(), m_list.end(),
                                     [&](const tagStoneInfo& e) { return e.strUUID == strID; });
    if (pMain && !bListed) {
        pMain->AddInStoneList(m_list, strID.c_str());
    }
}

void CStoneCompose::ComposeButton()
{
    if (vx::ui::Window* w = GetControl(kCompose)) {
        w->Enable(FilledSlots() == kSlots);
    }
}

// Fills the empty slots in order from the list and returns 1, or returns 0 with slots and list
// restored when the stones run out. Place works on the members themselves, so the saved copies are
// what makes the restore possible. Slots already filled keep their stones.
int CStoneCompose::OncePushStone()
{
    // Filled on copies, so a list too short changes nothing.
    const std::vector<tagStoneInfo> keptList = m_list;
    tagStoneInfo keptSlots[kSlots];
    std::copy(std::begin(m_slots), std::end(m_slots), keptSlots);
    for (int i = 0; i < kSlots; ++i) {
        if (m_slots[i].nFlag) {
            continue;
        }
        // The search restarts at the top for each slot, because Place may have removed entries or
        // narrowed the list. One stack with enough pieces can therefore serve several slots.
        // Entries whose goods are gone are passed over.
        size_t k = 0;
        while (k < m_list.size() && !GoodsOf(m_list[k].strUUID)) {
            ++k;
        }
        if (k == m_list.size()) {
            m_list = keptList;
            std::copy(std::begin(keptSlots), std::end(keptSlots), m_slots);
            return 0;
        }
        Place(i, k);
    }
    if (vx::ui::Window* w = GetControl(kCompose)) {
        w->Enable(true);
    }
    return 1;
}

// Composes from the filled slots. The original names are gathered first, and if a slot is empty or
// its goods are gone the call ends with slots and list untouched.
void CStoneCompose::HeCheng()
{
    std::string keys[kSlots];
    int n = 0;
    for (const tagStoneInfo& s : m_slots) {
        if (const CGoods* g = s.nFlag ? GoodsOf(s.strUUID) : nullptr) {
            keys[n++] = g->GetOrigName();
        }
    }
    CPlayer* pMain = Main();
    if (n < kSlots || !pMain) {
        return;
    }
    // The script receives original names, not ids. The slots are emptied straight after the call
    // without waiting for an outcome; the outcome is shown through SetResult.
    pMain->ExcuteScriptFunction("s_compundgem", keys[0].c_str(), keys[1].c_str(), keys[2].c_str(), "");
    for (int i = 0; i < kSlots; ++i) {
        ReturnSlot(i);
    }
    // Rebuilds the list after the slots are returned, so the limits set by the first stone do not
    // carry over to the next composition.
    FreshStoneList();
    if (vx::ui::Window* w = GetControl(kCompose)) {
        w->Enable(false);
    }
}

// Gives the row of the stone with that original name, relative to the list area, and scrolls the
// list when the row lies beyond the lower edge. Row i has its top at offset - i * kRow + height -
// kRow. An empty list gives an all-zero rectangle.
RECTF CStoneCompose::GetStonePos(const char* pszStone)
{
    RECTF out{};
    const RECTF area = hud::Rect(this, kListArea);
    const float fHeight = hud::Height(area);
    // When the rows fit into the area there is nothing to scroll, so an old offset is dropped;
    // RenderList applies the same rule.
    if (fHeight >= static_cast<float>(kRow) * static_cast<float>(m_list.size())) {
        m_nOffset = 0;
    }
    const std::string strKey = pszStone ? pszStone : "";
    float v = static_cast<float>(m_nOffset);
    for (const tagStoneInfo& e : m_list) {
        const CGoods* g = GoodsOf(e.strUUID);
        if (!g) {
            continue;
        }
        out = RECTF{5.0f, hud::Width(area) + 5.0f, v + fHeight - kRow, v + fHeight};
        // Later rows lie at smaller y, so v falls by one row height per entry. Entries without
        // goods are skipped above and take no row.
        v -= static_cast<float>(kRow);
        if (strKey == g->GetOrigName()) {
            // A row below the area is scrolled up to the area's lower edge.
            if (out.top < 0.0f) {
                // If rows were 100 high in an area of 250, the third row at offset 0 would have
                // its top at -200 + 250 - 100 = -50. The offset then grows by 50 and the row lands
                // at 0 to 100.
                m_nOffset += static_cast<int>(-out.top);
                out.top = 0.0f;
                out.bottom = static_cast<float>(kRow);
            }
            break;
        }
    }
    return out;
}

// ---- Input ----

void CStoneCompose::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Window* pClose = GetControl(20003);
    if (pClose && pClose->IsActive() && pClose->IsEnable() && Clicked(this, 20003)) {
        Close();
        // Leaves at once, so no other click is handled on a page that has just closed.
        return;
    }
    vx::ui::Window* pCompose = GetControl(kCompose);
    // The filled slots are counted again here, so composing does not rest on the button state
    // alone.
    if (pCompose && pCompose->IsEnable() && Clicked(this, kCompose) && FilledSlots() == kSlots) {
        HeCheng();
    }
    for (int i = 0; i < kSlots; ++i) {
        if (!Clicked(this, 3001u + static_cast<unsigned>(i))) {
            continue;
        }
        m_bResult = false;
        // A click on the chosen slot closes its list and brings the compose button back; a click
        // on another slot opens the list for that one and hides the button, as the list replaces
        // the result view.
        if (m_nChosen == i) {
            m_nChosen = -1;
            if (pCompose) {
                pCompose->ShowWindow(true);
            }
            ComposeButton();
        } else {
            m_nChosen = i;
            if (pCompose) {
                pCompose->ShowWindow(false);
            }
            m_nOffset = 0;
        }
        // With no stone placed, no type or level limit applies, so the full list is fetched again.
        if (FilledSlots() == 0) {
            FreshStoneList();
        }
        // Clicking a filled slot takes its stone out, whichever way the click changed the choice.
        if (m_slots[i].nFlag) {
            ReturnSlot(i);
        }
    }
    if (Clicked(this, kFill) && OncePushStone() == 0) {
        gm::TNotify(160132, "#00ccff", "", "");
    }
}

// Records a press that starts inside the list area. The dialog's own result is returned in each
// case, so the list does not change how the touch is passed on; the same holds for the two
// handlers below.
bool CStoneCompose::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible() || !IsActive()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (hud::Inside(hud::Rect(this, kListArea), pt.x, pt.y)) {
        m_bPressed = true;
        m_nPressX = static_cast<int>(pt.x);
        m_nPressY = static_cast<int>(pt.y);
        m_fPrevY = pt.y;
    }
    return bResult;
}

// Scrolls while a slot is chosen and the press began in the list. Moves outside the area are
// ignored.
bool CStoneCompose::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || !IsVisible() || !IsActive() || m_nChosen < 0 || !m_bPressed) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const RECTF area = hud::Rect(this, kListArea);
    if (!hud::Inside(area, pt.x, pt.y)) {
        return bResult;
    }
    const float fStep = pt.y - m_fPrevY;
    // Updated on each move inside the area, so the step is measured from the previous move and not
    // from the press. A step must exceed kDragStep to scroll.
    m_fPrevY = pt.y;
    if (std::fabs(fStep) > kDragStep) {
        // The limit is the height of the rows beyond the area: five rows of 100 in an area of 250
        // would allow 250. The floor of 0 matters for short lists, because std::clamp needs its
        // upper bound not to be below the lower one.
        const int nMax = std::max(0, kRow * static_cast<int>(m_list.size()) - static_cast<int>(hud::Height(area)));
        m_nOffset = std::clamp(m_nOffset + static_cast<int>(fStep), 0, nMax);
    }
    return bResult;
}

// Treats a release close to the press height as a tap and places the tapped stone into the chosen
// slot. A release farther away counts as the end of a drag.
bool CStoneCompose::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const RECTF area = hud::Rect(this, kListArea);
    if (m_nChosen >= 0 && IsActive() && hud::Inside(area, pt.x, pt.y)) {
        if (m_bPressed && std::fabs(pt.y - static_cast<float>(m_nPressY)) < kDragStep) {
            // Rows are counted from area.bottom towards smaller y. With rows of 100, area.bottom
            // 600, a tap at 430 and offset 50, this gives 220 / 100 = 2.2, so index 2.
            const float fRow = (area.bottom - pt.y + static_cast<float>(m_nOffset)) / static_cast<float>(kRow);
            const int nIndex = static_cast<int>(fRow);
            // fRow is tested before its truncated index is used, since a value such as -0.5 would
            // truncate to 0 and pick the first row.
            if (fRow >= 0.0f && nIndex < static_cast<int>(m_list.size()) && GoodsOf(m_list[nIndex].strUUID) &&
                !m_slots[m_nChosen].nFlag) {
                // The slot number is kept because clearing m_nChosen, which closes the list, comes
                // before Place needs it.
                const int nSlot = m_nChosen;
                m_nChosen = -1;
                if (vx::ui::Window* w = GetControl(kCompose)) {
                    w->ShowWindow(true);
                }
                Place(nSlot, static_cast<size_t>(nIndex));
            }
        }
        // Runs after Place so that the new stone is counted when the button is enabled or
        // disabled.
        ComposeButton();
    }
    // The press ends with the touch: a later move or tap needs a new press.
    m_bPressed = false;
    return bResult;
}

// ---- Frame ----

void CStoneCompose::RenderList(const RECTF& area)
{
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 4000), m_wGroup, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    const float fHeight = hud::Height(area);
    // The list can shrink while scrolled, for instance after a stack is used up, so the offset is
    // dropped once the rows fit.
    if (fHeight >= static_cast<float>(kRow) * static_cast<float>(m_list.size())) {
        m_nOffset = 0;
    }
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    vx::graphics::BeginClipRectRender(&area, 40);
    float upper = area.bottom + static_cast<float>(m_nOffset);
    for (const tagStoneInfo& e : m_list) {
        const CGoods* g = GoodsOf(e.strUUID);
        if (!g) {
            continue;
        }
        const RECTF row{area.left + 5.0f, area.right + 5.0f, upper - kRow, upper};
        // Advanced before the visibility test, so rows scrolled out of view still take up their
        // space.
        upper -= static_cast<float>(kRow);
        if (row.bottom < area.top || row.top > area.bottom) {
            continue;
        }
        hud::Icon(16, 2, row);
        hud::Icon(e.nImageSet, e.nIcon, RECTF{row.left, row.left + kRow, row.top, row.bottom});
        if (pFont) {
            pFont->BeginRenderText();
            pFont->RenderText(row.left + 100.0f, row.bottom - 50.0f, hud::Text(static_cast<int>(g->GetGoodsNameID())),
                              ListColour(g->getEGP(EGP_PINZHI)), 1.0f);
            pFont->EndRenderText();
        }
    }
    vx::graphics::EndClipRectRender();
}

// Draws from back to front: backdrop, dialog background and controls, slots, then either the list
// or the result, and the captions last before the foreground. It also sets the state of the fill
// button and name plates each frame.
void CStoneCompose::Render()
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!IsVisible() || !pFont) {
        return;
    }
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    // GL_ONE with GL_ZERO makes the source replace what is on screen, so the two backdrop halves
    // are drawn without blending. The mode is ended before the controls are drawn.
    vx::graphics::BeginSelfAlphaBlendMode(GL_ONE, GL_ZERO);
    if (m_hLeft) {
        vx::graphics::RenderTexture(0.0f, 0.0f, fW / 2.0f, fH, 0xFFFFFFFF, m_hLeft, false);
    }
    if (m_hRight) {
        vx::graphics::RenderTexture(fW / 2.0f, 0.0f, fW / 2.0f, fH, 0xFFFFFFFF, m_hRight, false);
    }
    vx::graphics::EndSelfAlphaBlendMode();
    const int nFilled = FilledSlots();
    // Status lines and the fill button follow the filled slots.
    hud::SetText(GetControl(20001), nFilled == 0 ? hud::Text(120371) : nFilled < kSlots ? hud::Text(120346) : "");
    hud::SetText(GetControl(20002), nFilled == 0 ? hud::Text(120346) : nFilled < kSlots ? hud::Text(120347) : "");
    if (vx::ui::Window* w = GetControl(20002)) {
        w->SetTextColor(nFilled == 0 ? kBlack : 0xFF682828u, 0xFF808080u, 0xC0000000u);
    }
    vx::ui::Window* pFill = GetControl(kFill);
    if (pFill) {
        // Filling needs at least one stone already placed, since that stone has fixed the type and
        // level for the rest, and at least one slot still free. The button is hidden while a list
        // is open.
        pFill->Enable(nFilled >= 1 && nFilled < kSlots);
        pFill->ShowWindow(m_nChosen < 0);
    }
    DrawBackGround();
    DrawControl();
    const RECTF banner = hud::Rect(this, 1000);
    const float mid = (banner.left + banner.right) / 2.0f;
    hud::Icon(25, 24, RECTF{banner.left, mid, banner.top, banner.bottom});
    // The second half gets its horizontal edges in reverse order, from banner.right back to mid,
    // unlike the first.
    hud::Icon(25, 24, RECTF{banner.right, mid, banner.top, banner.bottom});
    hud::Icon(15, 1, hud::Rect(this, 2000));
    for (int i = 0; i < kSlots; ++i) {
        const RECTF rc = hud::Rect(this, 3001u + static_cast<unsigned>(i));
        vx::ui::Window* pPlate = GetControl(20008u + static_cast<unsigned>(i));
        // Looked up each frame, so a slot whose goods have vanished is drawn as empty even while
        // its flag is set.
        const CGoods* g = m_slots[i].nFlag ? GoodsOf(m_slots[i].strUUID) : nullptr;
        if (g) {
            hud::Icon(m_slots[i].nBackImageSet, m_slots[i].nBackIcon, hud::Grow(rc, 5.0f));
            hud::Icon(m_slots[i].nImageSet, m_slots[i].nIcon, rc);
            if (pPlate) {
                pPlate->ShowWindow(true);
                const RECTF plate = hud::Rect(pPlate);
                vx::ui::Static::DrawImageBegin(0);
                vx::ui::Static::DrawImage(plate, m_wPlate, false, 0xFFFFFFFFu);
                vx::ui::Static::DrawImageEnd();
                pFont->BeginRenderText();
                pFont->RenderText(plate, hud::Text(static_cast<int>(g->GetGoodsNameID())), 0xFFFFFFFFu, 1.0f);
                pFont->EndRenderText();
            }
        } else {
            hud::Icon(15, 18, rc);
            const float w = hud::Width(rc), h = hud::Height(rc);
            // The inner icon covers the middle 40 percent of the slot: for a slot 100 wide it runs
            // from 30 to 70.
            hud::Icon(0, 18, RECTF{rc.left + 0.3f * w, rc.left + 0.7f * w, rc.top + 0.3f * h, rc.top + 0.7f * h});
            if (pPlate) {
                pPlate->ShowWindow(false);
            }
        }
    }
    // A chosen slot gets a marker at the icon's own size, centred on it, and the list is shown.
    // Without a choice the same step draws the result slot, with a placeholder icon until
    // SetResult has supplied an entry.
    if (m_nChosen >= 0) {
        const RECTF rc = hud::Rect(this, 3001u + static_cast<unsigned>(m_nChosen));
        float w = 0.0f, h = 0.0f;
        if (hud::IconSize(5, 2, &w, &h)) {
            hud::IconAt(5, 2, (rc.left + rc.right - w) / 2.0f, (rc.top + rc.bottom - h) / 2.0f);
        }
        RenderList(hud::Rect(this, kListArea));
    } else {
        const RECTF label = hud::Rect(this, 5004);
        hud::Icon(0, 83, label);
        const RECTF slot = hud::Rect(this, 5005);
        if (m_bResult && !m_result.strUUID.empty()) {
            hud::Icon(m_result.nBackImageSet, m_result.nBackIcon, hud::Grow(slot, 5.0f));
            hud::Icon(m_result.nImageSet, m_result.nIcon, slot);
        } else {
            hud::Icon(5, 41, hud::Grow(slot, 5.0f));
        }
        pFont->BeginRenderText();
        pFont->RenderText(label.left, label.bottom + 10.0f, hud::Text(160133), kBlack, 1.0f);
        pFont->EndRenderText();
    }
    pFont->BeginRenderText();
    const RECTF rcLabel = hud::Rect(this, 3101);
    pFont->RenderText(rcLabel.left, (rcLabel.top + rcLabel.bottom) / 2.0f, hud::Text(160129), kBlack, 0.9f);
    pFont->RenderText(banner, hud::Text(160128), 0xFFE2E7C6u, 1.6f);
    // The captions of the fill and compose buttons are drawn by hand after DrawControl, so they
    // must be left out while their button is hidden, or the text would stand over the list view.
    if (pFill && pFill->IsVisible()) {
        pFont->RenderText(hud::Rect(pFill), hud::Text(160131), kBlack, 1.5f);
    }
    if (vx::ui::Window* w = GetControl(kCompose); w && w->IsVisible()) {
        pFont->RenderText(hud::Rect(w), hud::Text(160130), kBlack, 1.5f);
    }
    pFont->EndRenderText();
    DrawForeground();
}
