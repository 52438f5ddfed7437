// Union shop.
//   Data and opening: InitData, Create, Open, Close
//   Frame: Render, RelatedOutput, the renewal countdown
//   Input: HandleInput, TouchBegan, TouchMoved, TouchEnded, Buy
//   Message-box answers

#include "interface/social/ShoppingUnionPage.h"

#include <algorithm>
#include <cstdio>

#include "data/JsonNumber.h"
#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/BossDescPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/OfferListTouch.h"
#include "interface/items/ShopCount.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// The message-box answers are plain functions and reach the page through this.
CShoppingUnionPage* UnionShopPage() { return pages::Get(&CInterface::GetShoppingUnionPage); }

using pages::Clicked;
using jsonnum::Need;

}  // namespace

// ---- Data and opening ----

CShoppingUnionPage::~CShoppingUnionPage() { pointshop::FreeBackdrop(m_hBack); }

// Reads a goods list from the server's JSON and returns 1 only when it is complete. Every other
// path returns 0 with m_bReady false, and Render then draws no cells.
int CShoppingUnionPage::InitData(json_t* pRoot)
{
    // Cleared before anything is read, so that an early return cannot leave a half-read list on
    // show.
    m_bReady = false;
    const zConfigTable* pGoods = GetGoodsTable();
    if (!pGoods) {
        return 0;
    }
    m_vGoods.clear();
    m_nGoodsNum = 0;
    // The held cell is an index into the old list and means nothing in the new one.
    m_nHeldCell = -1;
    if (!json_is_object(pRoot)) {
        return 0;
    }
    int32_t nLastTime = 0, nTotal = 0;
    // Without a time the countdown is 0, so the page's next tick may ask for a list again.
    if (!Need(pRoot, "lasttime", &nLastTime)) {
        m_dwCountdown = 0;
        return 0;
    }
    m_dwCountdown = static_cast<uint32_t>(nLastTime);
    m_countdown.dwShown = UINT32_MAX;
    // A list arrived: the renewal is no longer awaited.
    m_dwRenewAsked = 0;
    if (!Need(pRoot, "totalnum", &nTotal)) {
        return 0;
    }
    json_t* pList = json_object_get(pRoot, "goods");
    // Jansson gives size 0 for a missing or non-array value, so no "goods" means an empty list,
    // accepted only with a totalnum of 0.
    const size_t nEntries = json_array_size(pList);
    m_vGoods.reserve(nEntries);
    for (size_t i = 0; i < nEntries; ++i) {
        json_t* e = json_array_get(pList, i);
        GoodsPinZhi g;
        int32_t nSold = 0;
        // Looked up before the object test below, which is fine in Jansson: a non-object gives
        // null, and null is not a string. The references are borrowed and need no release.
        json_t* pName = json_object_get(e, "orgname");
        // One incomplete entry rejects the whole list, not just itself.
        if (!json_is_object(e) || !Need(e, "index", &g.nIndex) || !Need(e, "issell", &nSold) ||
            !Need(e, "sellnum", &g.nSellNum) || !Need(e, "costtype", &g.nCostType) ||
            !Need(e, "costnum", &g.nCost) || !json_is_string(pName)) {
            return 0;
        }
        g.strGoods = json_string_value(pName);
        g.bSold = nSold > 0;
        // Takes the name, number and cost just read, so it must follow them.
        pointshop::ReadOffer(pGoods, g.strGoods.c_str(), g.nSellNum, g.nCost, hud::Text, g);
        FormatCut(g.szBuy, sizeof(g.szBuy), hud::Text(180504), g.nCost);
        m_vGoods.push_back(std::move(g));
        m_nGoodsNum = static_cast<int>(m_vGoods.size());
    }
    // The count must match the entries read: a totalnum of 10 with 8 goods is refused.
    if (nTotal != m_nGoodsNum) {
        return 0;
    }
    // The scroll bar and control 1005 exclude each other: 1005 shows only when the list needs no
    // scrolling.
    pointshop::ShowOfferBar(this, Rows(), Scrolls());
    if (vx::ui::Window* p = GetControl(1005)) {
        p->ShowWindow(!Scrolls());
    }
    // An offset left from a longer list could point past the end of this one.
    m_scroll.fOffset = 0.0f;
    // Set last, once every entry and the count have passed.
    m_bReady = true;
    return 1;
}

bool CShoppingUnionPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    // Render draws nothing while this is null.
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (vx::ui::Window* p = GetControl(1006)) {
        p->ShowWindow(false);
    }
    return true;
}

void CShoppingUnionPage::Open()
{
    PlayUiSoundEffect(1);
    // Neither a pressed cell nor a finger carries over from the last time the page was open.
    m_nHeldCell = -1;
    m_nTouchID = -1;
    // Starts a fresh second, so the time the page was closed does not trigger a tick in the first
    // frame.
    m_dwLastTick = vx::time::GetCurTime();
    CPlayer* pMain = gm::GetMainPlayer();
    // The price follows from the refresh count kept on the player, or from 0 without a main
    // player. HandleInput compares gold with this value and Render shows it.
    m_nRefreshPrice = RefreshPrice(pMain ? pMain->GetVarInt("DW_Union_SHOPPING_REFRESH_NUM") : 0);
    pointshop::LoadBackdrop(m_hBack);
    pointshop::QueryStyles(m_wButton, m_wStatic2, m_wGroupBox, m_wStatic1);
    BeginPopup();
}

void CShoppingUnionPage::Close() { pointshop::ClosePage(this, m_hBack, m_pCurOpenPage); }

// Includes the scroll offset and is in screen coordinates; RelatedOutput shifts it for drawing.
RECTF CShoppingUnionPage::CellRect(int i) { return pointshop::OfferCell(this, i, kRowStep, m_scroll.fOffset); }

// ---- Frame ----

void CShoppingUnionPage::TickCountdown(uint32_t dwNow)
{
    // Unsigned subtraction stays correct when the clock wraps. A tick needs more than 1000 ms:
    // after a tick at 5000, the next comes at 6001 at the earliest.
    if (dwNow - m_dwLastTick <= 1000) {
        return;
    }
    // Measured from now, so one call takes off at most one second, however long the last frame
    // took.
    m_dwLastTick = dwNow;
    // From 2 the tick only counts down to 1. From 1 or 0 it goes on to set 0 and ask for a new
    // list.
    if (m_dwCountdown >= 2) {
        --m_dwCountdown;
        return;
    }
    m_dwCountdown = 0;
    // One renewal request, again only after a while without a new list.
    if (m_dwRenewAsked != 0 && dwNow - m_dwRenewAsked < kRenewRetryMs) {
        return;
    }
    // 0 stands for no request pending, so a clock that reads exactly 0 is stored as 1.
    m_dwRenewAsked = dwNow != 0 ? dwNow : 1;
    // The 0 marks the automatic renewal; the refresh the player pays for passes 1.
    OpenUnionShoppingPage(1, 0, nullptr);
}

void CShoppingUnionPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    // Scrolling is settled before anything is drawn, because FirstRow and CellRect depend on the
    // offset.
    shopui::FollowList(m_scroll, Scrolls(), MaxOffset(), GetControl(1006));
    if (!Scrolls()) {
        m_scroll.fOffset = 0.0f;
    }
    pointshop::DrawBackdrop(m_hBack);
    DrawBackGround();
    pointshop::DrawListBoxes(this, m_wGroupBox, m_wStatic1);
    hud::Icon(0, 189, hud::Rect(this, 1001));
    hud::Icon(12, 18, hud::Rect(this, 1002));
    // Taken from the vector again, since RelatedOutput uses it as its bound for reading cells.
    m_nGoodsNum = static_cast<int>(m_vGoods.size());
    DrawControl();
    DrawForeground();
    // After a refused list the page still draws its frame, points and countdown, only without
    // offers.
    if (m_bReady) {
        RelatedOutput(FirstRow());
    }
    hud::Icon(5, 45, hud::Rect(this, 2008));
    CPlayer* pMain = gm::GetMainPlayer();
    char sz[128];
    FormatCut(sz, sizeof(sz), hud::Text(186005), pMain ? pMain->GetVarInt("UNION_CONTRIBUTE_VAL") : 0);
    const RECTF points = hud::Rect(this, 2009);
    const float w = m_pFont->GetWidthFromString(sz);
    const float h = static_cast<float>(m_pFont->GetFontSize());
    m_pFont->BeginRenderText();
    // The text is drawn twice, first in black one unit to the right and one up, then in colour,
    // which gives it a shadow. UnionShopCell does the same for the buy label.
    m_pFont->RenderText((points.left + points.right - w) / 2.0f + 1.0f, (points.top + points.bottom - h) / 2.0f - 1.0f, sz,
                        0xFF000000u, 1.0f);
    m_pFont->RenderText((points.left + points.right - w) / 2.0f, (points.top + points.bottom - h) / 2.0f, sz, 0xFFD8CAB4u,
                        1.0f);
    m_pFont->EndRenderText();
    // Ticks before the countdown is drawn, so the new value shows in the same frame.
    TickCountdown(vx::time::GetCurTime());
    m_countdown.Draw(this, 2005, 180503, m_dwCountdown, m_pFont);
    pointshop::DrawRefresh(this, 2006, m_pFont, hud::Text(180499), 32.0f, 37.0f, m_nRefreshPrice);
}

// Draws one offer from back to front: box, dark sheet, quality frame, icon, sold mark, button,
// then texts. Later parts cover earlier ones, so the order matters. The rectangle is relative to
// the clip area, not the screen.
void CShoppingUnionPage::UnionShopCell(const GoodsPinZhi& g, const RECTF& rc, bool bHeld)
{
    const float x0 = rc.left, y0 = rc.top, y1 = rc.bottom;
    vx::ui::Static::DrawImageBegin(16);
    vx::ui::Static::DrawImage(rc, m_wStatic2, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    // A dark sheet inside the frame keeps the quality colours readable.
    const RECTF sheet = hud::Grow(rc, -6.0f);
    vx::graphics::RenderSolidQuad(&sheet, 0xFF2E261Cu);
    if (g.bFrame) {
        hud::IconAt(15, static_cast<unsigned>(g.nFrameIcon), x0 + 25.0f, y0 + 17.5f);
    }
    const RECTF icon{x0 + 30.0f, x0 + 110.0f, y0 + 22.5f, y0 + 102.5f};
    hud::Icon(static_cast<unsigned>(g.nImageSet), static_cast<unsigned>(g.nIcon), icon);
    // The mark covers the same square as the icon, so it has to come after it.
    if (g.bSold) {
        hud::Icon(27, 8, icon);
    }
    // Cost type 1 is paid in union contribution, the one type Buy accepts, and shows the same icon
    // as the player's points.
    if (g.nCostType == 1) {
        hud::Icon(5, 45, RECTF{x0 + 120.0f, x0 + 152.0f, y0 + 25.0f, y0 + 57.0f});
    }
    const RECTF buy = pointshop::BuyArea(rc);
    vx::ui::Button::DrawImageBegin(0);
    vx::ui::Button::DrawImage(buy, m_wButton, pointshop::BuyStatus(g.bSold, bHeld), false, 0xFFFFFFFFu);
    vx::ui::Button::DrawImageEnd();
    // The sheet leaves a 4-unit rim of the button visible and changes colour once the offer is
    // sold.
    const RECTF label = hud::Grow(buy, -4.0f);
    vx::graphics::RenderSolidQuad(&label, g.bSold ? 0xFF5A5448u : 0xFF6A4A20u);
    m_pFont->BeginRenderText();
    m_pFont->RenderTextEx(x0 + 120.0f, y1 - 47.5f, g.szName, g.dwColour, 1.0f);
    m_pFont->RenderText(x0 + 153.0f, y0 + 30.0f, g.szCost, 0xFFD8CAB4u, 1.0f);
    const float w = m_pFont->GetWidthFromString(g.szBuy);
    const float h = static_cast<float>(m_pFont->GetFontSize());
    const float x = (buy.left + buy.right - w) / 2.0f, y = (buy.top + buy.bottom - h) / 2.0f;
    m_pFont->RenderText(x + 1.0f, y - 1.0f, g.szBuy, 0xFF000000u, 1.0f);
    m_pFont->RenderText(x, y, g.szBuy, 0xFFF3CE9Fu, 1.0f);
    m_pFont->EndRenderText();
}

void CShoppingUnionPage::RelatedOutput(int nFirstRow)
{
    const RECTF clip = hud::Rect(this, 1007);
    // Inside the clip drawing is relative to its lower-left corner.
    vx::graphics::BeginClipRectRender(&clip, 120);
    // Two cells to a row. If kRowsShown were 3, first row 1 would give (1 + 3) * 2 = 8, so cells
    // 2-7; with only 7 goods it stops after cell 6.
    const int nEnd = std::min(m_nGoodsNum, (nFirstRow + kRowsShown) * 2);
    // A negative first row is raised to 0; otherwise the cast below would turn the index into a
    // huge one.
    for (int i = std::max(nFirstRow, 0) * 2; i < nEnd; ++i) {
        const GoodsPinZhi& g = m_vGoods[static_cast<size_t>(i)];
        const RECTF rc = CellRect(i);
        // Moves the cell from screen to clip coordinates: a cell at left 150 in a clip starting at
        // 100 is drawn at 50.
        const RECTF rc0{rc.left - clip.left, rc.right - clip.left, rc.top - clip.top, rc.bottom - clip.top};
        UnionShopCell(g, rc0, m_nHeldCell == i);
    }
    // Ends the clipping begun above. A return added between the two would leave it on for whatever
    // is drawn next.
    vx::graphics::EndClipRectRender();
}

// ---- Input ----

void CShoppingUnionPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (Clicked(this, 1004)) {
        PlayUiSoundEffect(2);
        Close();
    } else if (Clicked(this, 3000)) {
        pointshop::OpenRules(this, "180661");
    } else if (Clicked(this, 2006)) {
        CPlayer* pMain = gm::GetMainPlayer();
        // Compared as signed 64-bit values; gold equal to the price is enough. With too little,
        // the player is asked about buying gold instead.
        if (pMain && static_cast<int64_t>(pMain->GetGold()) >= m_nRefreshPrice) {
            OpenUnionShoppingPage(1, 1, nullptr);
        } else if (pMain) {
            shopui::Ask(this, hud::Text(180371), 180431, UnionGoToBuyGold, UnionCancelGoToBuyGold);
        }
    }
}

bool CShoppingUnionPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The base class handles the touch first, and its result goes into the shared list code. The
    // move and end handlers work the same way.
    return pointshop::OfferTouchBegan(*this, pTouch, vx::ui::Dialog::TouchBegan(pTouch, pEvent));
}

bool CShoppingUnionPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    return pointshop::OfferTouchMoved(*this, pTouch, vx::ui::Dialog::TouchMoved(pTouch, pEvent));
}

bool CShoppingUnionPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // Buying hangs on the end of a touch, not its start; the list code hands the chosen offer to
    // the lambda.
    return pointshop::OfferTouchEnded(*this, pTouch, vx::ui::Dialog::TouchEnded(pTouch, pEvent),
                                      [this](const GoodsPinZhi& g) { Buy(g); });
}

void CShoppingUnionPage::Buy(const GoodsPinZhi& g)
{
    CPlayer* pMain = gm::GetMainPlayer();
    // Sold offers and other cost types are ignored without a message.
    if (g.bSold || g.nCostType != 1 || !pMain) {
        return;
    }
    // Contribution equal to the cost is enough: 50 buys an offer at 50, while 49 brings up the
    // notice and sends nothing.
    if (pMain->GetUnionContribute() < g.nCost) {
        CInterface* t = gm::GetInterface();
        if (CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr) {
            pBox->Open(hud::Text(186010), EMSG_OK, GotoUnionHallPage, nullptr, 30136, 30137, 30140, false, false);
            pBox->SetParentDlg(this);
        }
        return;
    }
    // Sends the index the list gave for the offer, not its place in m_vGoods.
    pMain->BuyUnionGoods(g.nIndex);
}

// ---- Message-box answers ----

void UnionGoToBuyGold(void*) { OpenCShoppingMallPage(0, UnionShopPage()); }

// The question took the front, so refusing brings the shop page up again.
void UnionCancelGoToBuyGold(void*) { pointshop::PopUpAgain(UnionShopPage()); }

// The not-enough-contribution box only informs.
void GotoUnionHallPage(void*) {}
