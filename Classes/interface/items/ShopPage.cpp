// NPC shop page.
//   Opening and filling: Create, Open, ShopRefresh, ShowSelection, Close
//   Frame: Render, ShopNewsOutput
//   Touches: TouchBegan, TouchMoved, TouchEnded, TapRows
//   Buying: HandleInput, BuySelected and the box's answers

#include "interface/items/ShopPage.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// Fills a shop page from the configuration tables, lets the player choose an offer and a count,
// and sends the purchase after a yes/no question. Open calls ShopRefresh, which collects the
// offers of one shop and hands the first to ShowSelection; later taps on rows reach ShowSelection
// through TapRows. The chosen offer is held as copies in members, which Render, HandleInput and
// BuySelected read. Row numbers count through m_mapGoods in its iteration order, so drawing,
// tapping and m_nSelected must all walk it the same way. An empty m_strOrigName means that nothing
// is chosen and blocks buying.
constexpr float kTapSlop = 30.0f;
constexpr uint32_t kDetailColor = 0xFFD8CAB4u;

using pages::Main;
using pages::Text;

// Looks the page up anew for the message-box answers, which receive no page of their own. The
// result can be null.
CShopPage* Shop() { return pages::Get(&CInterface::GetShopPage); }

// Name colour of a quality; black for any other.
uint32_t QualityColor(int nQuality)
{
    static const uint32_t kColors[5] = {0xFFD8CAB4u, 0xFF0096FFu, 0xFFE300E6u, 0xFFFF7800u, 0xFFFF0000u};
    return nQuality >= 0 && nQuality <= 4 ? kColors[nQuality] : 0xFF000000u;
}

// Frame icon (image set 15) of a quality; a quality outside 0-4 takes the white frame.
unsigned int QualityFrame(int nQuality)
{
    // Quality 2 gives icon 6; quality 7 falls back to icon 4, the same as quality 0.
    return nQuality >= 0 && nQuality <= 4 ? 4u + static_cast<unsigned int>(nQuality) : 4u;
}

// Returns a text id, not the text; 0 and unknown occupations share 10184.
int OccupationText(int nOcc)
{
    switch (nOcc) {
    case 1: return 10178;
    case 2: return 10179;
    case 3: return 10180;
    case 4: return 10181;
    default: return 10184;
    }
}

bool TapDistance(float x0, float y0, float x1, float y1)
{
    // Each axis is tested by itself and the limit counts as a tap: a move of 30 by 30 passes, 31
    // by 0 does not. Only the start and end points matter, not the path between them.
    return std::fabs(x1 - x0) <= kTapSlop && std::fabs(y1 - y0) <= kTapSlop;
}

}  // namespace

bool CShopPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // The bar only displays the position: it is disabled here and moved by FollowList. It stays
    // hidden until ShowListBar finds more offers than fit.
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1005))) {
        pBar->ModifyStyle(0, vx::ui::HWS_SBS_VERTICAL);
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
        pBar->Enable(false);
        pBar->ShowWindow(false);
    }
    return true;
}

void CShopPage::Open(int nShopID)
{
    PlayUiSoundEffect(1);
    // Must come before ShopRefresh, which returns early when a table is missing; the offer chosen
    // in an earlier visit would otherwise still be for sale.
    ClearSelection();
    // Close leaves the touch id as it is, and TouchBegan accepts a list touch only while it is -1.
    m_nTouchID = -1;
    m_hold.Release();
    m_fDownX = m_fDownY = 0.0f;
    ShopRefresh(nShopID);
    m_art.Load();
    BeginPopup();
}

void CShopPage::Close()
{
    ShowWindow(false);
    // Open does not touch the scroll state, so it has to be reset here for the next visit.
    m_scroll.Reset();
}

void CShopPage::ClearSelection()
{
    m_strOrigName.clear();
    m_nCurrencyText = 0;
    m_nCount = 0;
    m_nNameID = 0;
    m_nQuality = 0;
    m_nUnitPrice = 0;
    m_nDescID = 0;
    m_nLevelLimit = 0;
    m_nOcc = 0;
    m_nMaxCount = 0;
}

// Joins two tables: shopgoods says what this shop sells, where and for how much, and the goods
// table describes each item under its ORIGNAME. Offers are keyed by SHOPPOS. When either table is
// missing, the previous offers stay in place.
void CShopPage::ShopRefresh(int nShopID)
{
    // The table of that name as it stands (reloads included).
    const zConfigTable* pShop = celldb("shopgoods");
    const zConfigTable* pGoods = GetGoodsTable();
    if (!pShop || !pGoods) {
        return;
    }
    m_mapGoods.clear();
    // If the index of ORIGNAME is not below the column count, no row is read and the shop is
    // treated as empty.
    if (pShop->rowIndex("ORIGNAME") < pShop->columnCount()) {
        for (const auto& row : pShop->rows()) {
            const char* pszKey = row.first.c_str();
            if (pShop->cellToInt32(pszKey, "SHOPID") != nShopID) {
                continue;
            }
            const int32_t nPos = pShop->cellToInt32(pszKey, "SHOPPOS");
            // The first row read for a position wins; later rows with the same SHOPPOS are
            // skipped.
            if (m_mapGoods.count(nPos) != 0) {
                continue;
            }
            _SHOP_GOODS_ g;
            g.origname = pShop->cell(pszKey, "ORIGNAME");
            // Points into g.origname, so all lookups by it must be done before g is moved into the
            // map.
            const char* pszName = g.origname.c_str();
            g.goodstype = pShop->cellToInt32(pszKey, "GOODSTYPE");
            g.unitprice = pShop->cellToInt32(pszKey, "PRICE");
            g.pricenum = pShop->cellToInt32(pszKey, "PRICENUM");
            g.pricenum2 = g.pricenum;
            g.nameid = pGoods->cellToInt32(pszName, "nameid");
            g.levellimit = pGoods->cellToInt32(pszName, "levellimit");
            g.occ = pGoods->cellToInt32(pszName, "occ");
            g.descid = pGoods->cellToInt32(pszName, "descid");
            g.iconid = pGoods->cellToInt32(pszName, "iconid");
            g.imagesetid = pGoods->cellToInt32(pszName, "imagesetid");
            g.pinzhi = pGoods->cellToInt32(pszName, "pinzhi");
            g.maxcount = pGoods->cellToInt32(pszName, "maxcount");
            // Not the same as goodstype above: that one chooses the currency, this one decides
            // whether the quality frame is drawn.
            g.tablegoodstype = pGoods->cellToInt32(pszName, "goodstype");
            m_mapGoods.emplace(nPos, std::move(g));
        }
    }
    m_nSelected = 0;
    if (m_mapGoods.empty()) {
        // An empty shop shows no details and offers nothing to buy.
        ClearSelection();
        for (unsigned int nID : {3000u, 3003u, 3004u, 3005u, 3006u}) {
            hud::SetText(GetControl(nID), "");
        }
        // Hides both count buttons and the buy button. The next filled shop has to show them
        // again.
        for (unsigned int nID : {3007u, 3008u, 3009u}) {
            if (vx::ui::Window* w = GetControl(nID)) {
                w->ShowWindow(false);
            }
        }
        shopui::ShowListBar(this, 0, kRowsShown);
        return;
    }
    // An empty shop shown earlier may have left the button hidden.
    if (vx::ui::Window* pBuy = GetControl(3009)) {
        pBuy->ShowWindow(true);
    }
    // The first entry matches the m_nSelected of 0 set above; the two must stay in step, or the
    // marked row and the details would differ.
    ShowSelection(m_mapGoods.begin()->second);
    shopui::ShowListBar(this, m_mapGoods.size(), kRowsShown);
}

// Copies the offer instead of keeping a reference, so the selection does not depend on entries
// that ShopRefresh clears.
void CShopPage::ShowSelection(const _SHOP_GOODS_& g)
{
    m_strOrigName = g.origname;
    // The text id also serves as the currency mark: HandleInput compares it to choose between
    // GetMoney (10265) and GetGold (10264).
    m_nCurrencyText = g.goodstype == 0 ? 10265 : 10264;
    // The count starts at the shop's PRICENUM, raised to 1 if lower: 0 becomes 1, 20 stays 20.
    m_nCount = g.pricenum < 1 ? 1 : g.pricenum;
    m_nNameID = g.nameid;
    m_nQuality = g.pinzhi;
    m_nUnitPrice = g.unitprice;
    m_nDescID = g.descid;
    m_nLevelLimit = g.levellimit;
    m_nOcc = g.occ;
    m_nMaxCount = g.maxcount;
    m_dwNameColor = QualityColor(g.pinzhi);

    // With a maximum of 1 or less there is nothing to step, so the buttons give way to the fixed
    // text.
    shopui::ShowCountButtons(this, g.maxcount > 1);
    shopui::ShowOfferTexts(this, g.nameid, m_dwNameColor, g.levellimit, OccupationText(g.occ), m_szText,
                           sizeof(m_szText));
    if (vx::ui::Window* pDesc = GetControl(3005)) {
        pDesc->SetTextColor(kDetailColor, kDetailColor, 0xFF000000u);
        hud::SetText(pDesc, Text(g.descid));
    }
    std::snprintf(m_szText, sizeof(m_szText), "%d", m_nCount);
    hud::SetText(GetControl(3006), m_szText);
}

float CShopPage::MaxOffset() const
{
    const int n = static_cast<int>(m_mapGoods.size());
    // The distance needed to bring the last row into view: with 8 offers, 5 shown and a step of 98
    // it is 3 * 98 = 294.
    return n > kRowsShown ? static_cast<float>(n - kRowsShown) * kRowStep : 0.0f;
}

RECTF CShopPage::RowRect(unsigned int nTemplate, int nRow) const
{
    // The shared helper takes a non-const page, hence the cast in this const query.
    return shopui::RowRect(const_cast<CShopPage*>(this), nTemplate, nRow, m_scroll.fOffset, kRowStep);
}

// ---- Frame ----

void CShopPage::Render()
{
    // ShopNewsOutput uses m_pFont without a test of its own and relies on this check.
    if (!IsVisible() || !m_pFont) {
        return;
    }
    DrawBackGround();
    shopui::DrawFrame(this, m_art, 26, 46, m_hold, m_pFont, Text(10515));
    // Runs before DrawControl, so a changed count is in its control when the controls are drawn.
    shopui::StepHeld(this, m_hold, m_nCount, m_nMaxCount, m_szText, sizeof(m_szText));

    const bool bScrolls = m_mapGoods.size() > static_cast<size_t>(kRowsShown);
    DrawControl();
    shopui::CoverScrollbar(this, m_art, bScrolls);
    DrawForeground();

    // Moves the list before its rows are drawn, so the first row and the row positions below come
    // from the same offset.
    shopui::FollowList(m_scroll, bScrolls, MaxOffset(), GetControl(1005));
    const RECTF list = hud::Rect(this, 2000);
    vx::graphics::BeginClipRectRender(&list, 0);
    // The division is cut to a whole row: an offset of 150 with a step of 98 gives row 1, which is
    // still partly in view.
    ShopNewsOutput(static_cast<int>(m_scroll.fOffset / kRowStep));
    vx::graphics::EndClipRectRender();
}

void CShopPage::ShopNewsOutput(int nFirst)
{
    const RECTF list = hud::Rect(this, 2000);
    auto local = [&list](const RECTF& rc) { return shopui::Local(list, rc); };
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    int i = 0;
    for (auto it = m_mapGoods.begin(); it != m_mapGoods.end(); ++it, ++i) {
        // The map is walked from its start because i must remain the row number; skipped offers
        // still count.
        if (i < nFirst) {
            continue;
        }
        // Draws one row more than fits, since a half-scrolled list shows part of a row at both
        // ends. With nFirst 1 and 5 rows shown, rows 1 to 6 are drawn.
        if (i > nFirst + kRowsShown) {
            break;
        }
        const _SHOP_GOODS_& g = it->second;
        // The row's plate lies under its icon.
        const RECTF selected = local(RowRect(2001, i));
        shopui::DrawPlate(m_art, local(RowRect(4001, i)), i == m_nSelected ? &selected : nullptr);
        const RECTF icon = local(RowRect(4000, i));
        if (GameManager::GetInstance()->IsNeedDrawGoodsQuality(static_cast<unsigned int>(g.tablegoodstype))) {
            // The frame goes first and is 5 units larger, so it shows as a rim around the icon.
            hud::Icon(15, QualityFrame(g.pinzhi), hud::Grow(icon, 5.0f));
        }
        hud::Icon(static_cast<unsigned int>(g.imagesetid), static_cast<unsigned int>(g.iconid), icon);
        const RECTF name = local(RowRect(4002, i));
        const RECTF price = local(RowRect(4003, i));
        // The currency icon takes the first 29.6 units of the price field; the number starts at 32
        // to stay clear of it. The goodstype test matches the one in ShowSelection.
        hud::Icon(0, g.goodstype == 0 ? 30u : 29u, RECTF{price.left, price.left + 29.6f, price.top, price.top + 25.6f});
        std::snprintf(m_szText, sizeof(m_szText), "%d", g.unitprice);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(name.left, name.top + (hud::Height(name) - fs) / 2.0f, Text(g.nameid), QualityColor(g.pinzhi),
                            0xFF000000u, 1.0f, 1.0f);
        m_pFont->RenderText(price.left + 32.0f, price.top + (hud::Height(price) - fs) / 2.0f, m_szText, 0xFF977C64u,
                            0xFF000000u, 1.0f, 1.0f);
        m_pFont->EndRenderText();
    }
    shopui::DrawEmptyRows(this, m_art, static_cast<int>(m_mapGoods.size()), kRowsShown, m_scroll.fOffset, kRowStep);
}

// ---- Touches ----

bool CShopPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The base class sees the touch first so that the controls get it, and its result is returned
    // on every path.
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // A press on a count button does not claim m_nTouchID, so another finger can still work the
    // list meanwhile.
    if (shopui::PressCount(this, m_hold, pt.x, pt.y)) {
        return bResult;
    }
    // One finger at a time owns the list; further touches are ignored until it lifts.
    if (m_nTouchID != -1 || !hud::Inside(hud::Rect(this, 2000), pt.x, pt.y)) {
        return bResult;
    }
    m_nTouchID = pTouch->getID();
    m_fDownX = pt.x;
    m_fDownY = pt.y;
    // A list that fits is not dragged, but its touch is recorded above because a tap still selects
    // a row.
    if (m_mapGoods.size() > static_cast<size_t>(kRowsShown)) {
        m_scroll.Begin(pt.x, pt.y);
    }
    return bResult;
}

bool CShopPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (pTouch && pTouch->getID() == m_nTouchID && m_scroll.bDrag) {
        const cc::CCPoint pt = pTouch->getLocation();
        m_scroll.Move(pt.x, pt.y);
    }
    return bResult;
}

bool CShopPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    // Comes before the id check because the finger on a count button has no recorded id. Lifting
    // any finger therefore ends the hold.
    m_hold.Release();
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    if (TapDistance(m_fDownX, m_fDownY, pt.x, pt.y)) {
        // Ends the drag without Release, so a tap selects a row and starts no fling.
        m_scroll.bDrag = false;
        TapRows(pt.x, pt.y);
    } else if (m_scroll.bDrag && m_mapGoods.size() > static_cast<size_t>(kRowsShown)) {
        m_scroll.Release();
    }
    m_scroll.bDrag = false;
    return bResult;
}

void CShopPage::TapRows(float x, float y)
{
    const RECTF list = hud::Rect(this, 2000);
    // Rows scrolled out of view still have rectangles beyond the list, so a tap out there must be
    // dropped before the search.
    if (!(x > list.left && x < list.right && y > list.top && y < list.bottom)) {
        return;
    }
    int i = 0;
    for (auto it = m_mapGoods.begin(); it != m_mapGoods.end(); ++it, ++i) {
        if (!hud::Inside(RowRect(2001, i), x, y)) {
            continue;
        }
        PlayUiSoundEffect(3);
        // Tapping the chosen row again skips ShowSelection, which would set the count back to its
        // starting value.
        if (i != m_nSelected) {
            m_nSelected = i;
            ShowSelection(it->second);
        }
        return;
    }
}

// ---- Buying ----

void CShopPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto* pClose = dynamic_cast<vx::ui::Button*>(GetControl(1004));
    if (pClose && pClose->TestClick()) {
        PlayUiSoundEffect(2);
        Close();
        // After closing, the buy button is not tested in this call.
        return;
    }
    auto* pBuy = dynamic_cast<vx::ui::Button*>(GetControl(3009));
    if (!pBuy || !pBuy->TestClick()) {
        return;
    }
    CPlayer* pMain = Main();
    if (!pMain || m_mapGoods.empty() || m_strOrigName.empty()) {
        return;
    }
    // Any other currency mark counts as a balance of 0.
    const int64_t nBalance = m_nCurrencyText == 10265   ? static_cast<int64_t>(pMain->GetMoney())
                             : m_nCurrencyText == 10264 ? static_cast<int64_t>(pMain->GetGold())
                                                        : 0;
    // Multiplied in 64 bits: 99999 pieces at 50000 cost 4999950000, more than 32 bits can hold.
    const int64_t nCost = static_cast<int64_t>(m_nCount) * m_nUnitPrice;
    // A balance equal to the cost is enough.
    if (nBalance < nCost) {
        shopui::Toast(m_szText, sizeof(m_szText), 10266, m_nCurrencyText);
        return;
    }
    char sz[512];
    // Only the number in the question is capped, because the format receives an int; the
    // comparison above used the full cost.
    const int nShownCost = nCost > INT32_MAX ? INT32_MAX : static_cast<int>(nCost);
    FormatCut(sz, sizeof(sz), Text(10177), Text(m_nNameID), m_nCount, nShownCost, Text(m_nCurrencyText));
    // Nothing is bought yet. The offer and count stay in the members until ShopBuyGoods runs.
    shopui::Ask(this, sz, 10176, ShopBuyGoods, ShopNotBuy);
}

void CShopPage::BuySelected()
{
    CPlayer* pMain = Main();
    // The answer comes in a later call, so the player and the selection are checked again.
    if (pMain && !m_strOrigName.empty() && m_nCount > 0) {
        pMain->BuyGoods(m_strOrigName.c_str(), m_nCount);
    }
}

void ShopBuyGoods(void*)
{
    if (CShopPage* p = Shop()) {
        p->BuySelected();
        // Brings the shop page back up after the box, whether or not an order was sent.
        p->BeginPopup();
    }
}

// Also runs when the box is closed without an answer, because Ask registers it as the close event.
void ShopNotBuy(void*)
{
    if (CShopPage* p = Shop()) {
        p->BeginPopup();
    }
}
