// The black market.
//   Data and opening: InitData, RefreshPrice, Create, Open, Close
//   Frame: Render, RelatedOutput
//   Input: HandleInput, TouchBegan, TouchMoved, TouchEnded, Buy
//   Message-box answers

#include "interface/items/ShoppingBlackPage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "data/JsonNumber.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/BossDescPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/OfferListTouch.h"
#include "interface/items/ShopCount.h"
#include "interface/items/ShoppingMallPage.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Main;
using pages::Text;

using pages::Table;

// Looks the page up through the interface table at call time, so the message-box answers below
// need no pointer kept from when the question was asked.
CShoppingBlackPage* Page() { return pages::Get(&CInterface::GetShoppingBlackPage); }

using pages::Clicked;
using jsonnum::Need;

}  // namespace

// ---- Data and opening ----

CShoppingBlackPage::~CShoppingBlackPage() { pointshop::FreeBackdrop(m_hBack); }

// Works in stages, and 0 can leave different states behind. Without the goods table nothing has
// been touched and the old offers stay; after that point the old list is gone, and a bad entry
// ends the reading with the entries before it kept.
int CShoppingBlackPage::InitData(json_t* pRoot)
{
    const zConfigTable* pGoods = GetGoodsTable();
    if (!pGoods) {
        return 0;
    }
    m_vGoods.clear();
    m_nGoodsNum = 0;
    // The held cell is an index into the list just cleared, so it must not survive into the new
    // one.
    m_nHeldCell = -1;
    if (!json_is_object(pRoot)) {
        return 0;
    }
    int32_t nLastTime = 0;
    if (!Need(pRoot, "lasttime", &nLastTime)) {
        m_dwCountdown = 0;
        return 0;
    }
    // Clamped before the cast, since a negative number of seconds would turn into a huge unsigned
    // countdown: -1 would become 4294967295.
    m_dwCountdown = static_cast<uint32_t>(std::max(nLastTime, 0));
    m_countdown.dwShown = UINT32_MAX;
    json_t* pList = json_object_get(pRoot, "goods");
    // Jansson gives size 0 for a missing or non-array "goods", so such an answer is accepted as an
    // empty list.
    const size_t nEntries = json_array_size(pList);
    m_vGoods.reserve(nEntries);
    for (size_t i = 0; i < nEntries; ++i) {
        json_t* e = json_array_get(pList, i);
        GoodsPinZhi g;
        int32_t nCostLess = 0, nSold = 0;
        json_t* pName = json_object_get(e, "orgname");
        // One entry with a missing or wrong field refuses the whole answer. Reading "orgname"
        // before the object test is harmless, because json_object_get returns null for a value
        // that is not an object.
        if (!json_is_object(e) || !Need(e, "index", &g.nIndex) || !Need(e, "issell", &nSold) ||
            !Need(e, "sellnum", &g.nSellNum) || !Need(e, "costtype", &g.nCostType) ||
            !Need(e, "costnum", &g.nCost) || !Need(e, "iscostless", &nCostLess) || !json_is_string(pName)) {
            return 0;
        }
        // Copied, because the string belongs to the JSON tree, which stays with the caller.
        g.strGoods = json_string_value(pName);
        g.bCostLess = nCostLess > 0;
        g.bSold = nSold > 0;
        pointshop::ReadOffer(pGoods, g.strGoods.c_str(), g.nSellNum, g.nCost, Text, g);
        m_vGoods.push_back(std::move(g));
        // Updated with each entry rather than after the loop, so an early return still leaves the
        // count equal to the vector's size, which RelatedOutput relies on when it indexes.
        m_nGoodsNum = static_cast<int>(m_vGoods.size());
    }
    pointshop::ShowOfferBar(this, Rows(), Scrolls());
    return 1;
}

// Skips leading blanks and one sign, then reads digits up to the first other character. "120 gold"
// gives 120, "+7" gives 7, while "-5", "gold" and a null text give 0.
int CShoppingBlackPage::TextNumber(int nID)
{
    const char* p = Text(nID);
    if (!p) {
        return 0;
    }
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    const bool bNegative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    // Digits only, stopping at the bound: no overflow, whatever the text holds.
    int64_t n = 0;
    bool bDigits = false;
    // The cast matters: isdigit is undefined for negative values, which bytes of UTF-8 text can be
    // where char is signed.
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        bDigits = true;
        n = std::min<int64_t>(n * 10 + (*p - '0'), kPriceBound);
    }
    return bDigits && !bNegative ? static_cast<int>(n) : 0;
}

// With texts 10, 5 and 30, count 3 costs 10 + 3 x 5 = 25, and count 6 would cost 40 but is held at
// 30. A negative count is taken as 0. The product is formed in 64 bits, and as the cap is at most
// kPriceBound the result fits an int again. A cap text without a number makes the price 0.
int CShoppingBlackPage::RefreshPrice(int nCount)
{
    const int64_t nBase = TextNumber(185010), nStep = TextNumber(185011), nCap = TextNumber(185012);
    const int64_t nPrice = nBase + static_cast<int64_t>(std::max(nCount, 0)) * nStep;
    return static_cast<int>(std::min(nPrice, nCap));
}

bool CShoppingBlackPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (vx::ui::Window* p = GetControl(1006)) {
        p->ShowWindow(false);
    }
    return true;
}

void CShoppingBlackPage::Open()
{
    PlayUiSoundEffect(1);
    m_nHeldCell = -1;
    // A touch or held button left over from the previous opening would otherwise still be taken as
    // current.
    m_nTouchID = -1;
    // The countdown is measured from here, so time spent before the opening is not taken off it.
    m_dwLastTick = vx::time::GetCurTime();
    CPlayer* pMain = Main();
    m_nRefreshCount = pMain ? pMain->GetVarInt("DW_BLACK_SHOPPING_REFRESH_NUM") : 0;
    // Worked out once per opening; Render shows this value and HandleInput compares the player's
    // gold with it. Without a player the count is 0, which gives the base price.
    m_nRefreshPrice = RefreshPrice(m_nRefreshCount);
    pointshop::LoadBackdrop(m_hBack);
    pointshop::QueryStyles(m_wButton, m_wStatic2, m_wGroupBox, m_wStatic1);
    BeginPopup();
}

void CShoppingBlackPage::Close()
{
    pointshop::ClosePage(this, m_hBack, m_pCurOpenPage);
}

// For 7 offers there are 4 rows, so the list moves at most 125; for 9 offers 5 rows and 250. Below
// 3 rows the result is negative, which Render covers by holding the offset at 0 when the list does
// not scroll.
float CShoppingBlackPage::MaxOffset() const { return static_cast<float>(Rows() - 3) * kRowStep; }

RECTF CShoppingBlackPage::CellRect(int i) { return pointshop::OfferCell(this, i, kRowStep, m_scroll.fOffset); }

// ---- Frame ----

void CShoppingBlackPage::LeftText(unsigned int nID, const char* psz)
{
    const RECTF rc = hud::Rect(this, nID);
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rc.left, rc.top + (hud::Height(rc) - fs) / 2.0f, psz, 0xFF000000u, 1.0f);
    m_pFont->EndRenderText();
}

void CShoppingBlackPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    // The offset is brought up to date before the list is drawn, because FirstRow and CellRect
    // both work from it.
    shopui::FollowList(m_scroll, Scrolls(), MaxOffset(), GetControl(1006));
    if (!Scrolls()) {
        m_scroll.fOffset = 0.0f;
    }
    pointshop::DrawBackdrop(m_hBack);
    DrawBackGround();
    pointshop::DrawBanner(this, 1003, Text(11013), m_pFont);
    pointshop::DrawListBoxes(this, m_wGroupBox, m_wStatic1);
    DrawControl();
    DrawForeground();
    // Comes after DrawControl, so the offers are painted over the page's controls.
    RelatedOutput(FirstRow());

    hud::Icon(0, 144, hud::Rect(this, 1002));
    hud::Icon(0, 144, hud::Rect(this, 3001));
    hud::Icon(0, 30, hud::Rect(this, 2003));
    hud::Icon(0, 29, hud::Rect(this, 2008));
    CPlayer* pMain = Main();
    char sz[32];
    std::snprintf(sz, sizeof(sz), "%d", pMain ? pMain->GetVarInt("FM_CANYE_POINT") : 0);
    LeftText(1001, sz);
    std::snprintf(sz, sizeof(sz), "%u", pMain ? pMain->GetMoney() : 0u);
    LeftText(2004, sz);
    std::snprintf(sz, sizeof(sz), "%u", pMain ? pMain->GetGold() : 0u);
    LeftText(2009, sz);
    LeftText(3002, Text(11468));

    // A finished countdown asks for the offers with second argument 0; the paid refresh in
    // HandleInput passes 1 there.
    if (pointshop::TickCountdown(m_dwCountdown, m_dwLastTick, vx::time::GetCurTime())) {
        OpenBlackShoppingPage(1, 0, nullptr);
    }
    m_countdown.Draw(this, 2005, 180503, m_dwCountdown, m_pFont);
    pointshop::DrawRefresh(this, 2006, m_pFont, Text(180499), 37.0f, 32.0f, m_nRefreshPrice);
}

void CShoppingBlackPage::RelatedOutput(int nFirstRow)
{
    const RECTF clip = hud::Rect(this, 1007);
    // Inside the clip drawing is relative to its lower-left corner.
    vx::graphics::BeginClipRectRender(&clip, 120);
    const char* pszBuy = Text(160040);
    // Row r holds cells 2r and 2r + 1. With 17 offers and first row 1 the end is min(17, 16), so
    // cells 2 to 15 are drawn; the minimum also keeps an odd last row from reading past the list.
    const int nEnd = std::min(m_nGoodsNum, (nFirstRow + kRowsShown) * 2);
    for (int i = std::max(nFirstRow, 0) * 2; i < nEnd; ++i) {
        const GoodsPinZhi& g = m_vGoods[static_cast<size_t>(i)];
        const RECTF rc = CellRect(i);
        pointshop::CellView v;
        // CellRect answers in page coordinates, so the clip's corner is taken off. The fields are
        // in the order left, right, top, bottom.
        v.rc = RECTF{rc.left - clip.left, rc.right - clip.left, rc.top - clip.top, rc.bottom - clip.top};
        v.pBack = m_wStatic2;
        v.pButton = m_wButton;
        v.bFrame = g.bFrame;
        v.nFrameIcon = g.nFrameIcon;
        v.nImageSet = g.nImageSet;
        v.nIcon = g.nIcon;
        v.bStamp = g.bSold;
        v.bDiscount = g.bCostLess;
        v.nCostIcon = CostIcon(g.nCostType);
        v.fCostW = 37.0f;
        v.fCostH = 32.0f;
        v.pszName = g.szName;
        v.dwColour = g.dwColour;
        v.pszCost = g.szCost;
        v.eButton = pointshop::BuyStatus(g.bSold, m_nHeldCell == i);
        v.pszBuy = pszBuy;
        pointshop::DrawCell(v, m_pFont);
    }
    vx::graphics::EndClipRectRender();
}

// ---- Input ----

void CShoppingBlackPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (Clicked(this, 1004)) {
        PlayUiSoundEffect(2);
        Close();
    } else if (Clicked(this, 3000)) {
        pointshop::OpenRules(this, "180662");
    } else if (Clicked(this, 2006)) {
        CPlayer* pMain = Main();
        // Widened to a signed type, so the unsigned gold and the int price are compared by value.
        if (pMain && static_cast<int64_t>(pMain->GetGold()) < m_nRefreshPrice) {
            Ask(180371, 180431, BlackGoToBuyGold, BlackCancelGoToBuyGold);
        } else if (pMain) {
            OpenBlackShoppingPage(1, 1, nullptr);
        }
    } else if (Clicked(this, 2008)) {
        OpenGoodsLockPage(this, "gold", -1, 1, 0, 0, 0);
    } else if (Clicked(this, 2003)) {
        OpenGoodsLockPage(this, "money", -1, 1, 0, 0, 0);
    }
}

bool CShoppingBlackPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The dialog's own handling runs first, as an argument, and its result is handed to the shared
    // offer code. TouchMoved and TouchEnded keep the same order.
    return pointshop::OfferTouchBegan(*this, pTouch, vx::ui::Dialog::TouchBegan(pTouch, pEvent));
}

bool CShoppingBlackPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    return pointshop::OfferTouchMoved(*this, pTouch, vx::ui::Dialog::TouchMoved(pTouch, pEvent));
}

bool CShoppingBlackPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    return pointshop::OfferTouchEnded(*this, pTouch, vx::ui::Dialog::TouchEnded(pTouch, pEvent),
                                      [this](const GoodsPinZhi& g) { Buy(g); });
}

// Checks the balance of the offer's currency and either buys by the offer's index or tells what is
// lacking. Neither the balance nor bSold is changed here; bSold is set when InitData reads an
// answer. A cost type outside 1 to 3 does nothing.
void CShoppingBlackPage::Buy(const GoodsPinZhi& g)
{
    CPlayer* pMain = Main();
    if (g.bSold || !pMain) {
        return;
    }
    GameManager* gm = GameManager::GetInstance();
    if (g.nCostType == 3) {
        if (pMain->GetVarInt("FM_CANYE_POINT") < g.nCost) {
            gm->TNotify(160145, "#00ccff", "", "");
        } else {
            pMain->BuyBlackGoods(g.nIndex);
        }
    } else if (g.nCostType == 2) {
        if (static_cast<int64_t>(pMain->GetMoney()) >= g.nCost) {
            pMain->BuyBlackGoods(g.nIndex);
            return;
        }
        const zConfigTable* pVip = GetVipListTable();
        const uint32_t nRow = pMain->GetVipLevel();
        // Praying for money is offered above level 20 while a free or paid use is left in the
        // player's VIP row; otherwise the player just gets a notice.
        if (pVip && pMain->GetLevel() > 20 &&
            (pMain->GetVarInt("FREE_BLESS_COUNT") < pVip->cellToInt32(nRow, "freebless") ||
             pMain->GetVarInt("PAY_BLESS_COUT") < pVip->cellToInt32(nRow, "paybless"))) {
            Ask(180474, 30136, BlackShopPrayMoney, BlackShopCancelPrayMoney);
        } else {
            gm->TNotify(180051, "#00ccff", "", "");
        }
    } else if (g.nCostType == 1) {
        if (static_cast<int64_t>(pMain->GetGold()) >= g.nCost) {
            pMain->BuyBlackGoods(g.nIndex);
        } else {
            Ask(180371, 180431, BlackGoToBuyGold, BlackCancelGoToBuyGold);
        }
    }
}

void CShoppingBlackPage::Ask(int nText, unsigned int nYes, void (*pfnYes)(void*), void (*pfnNo)(void*))
{
    shopui::Ask(this, Text(nText), nYes, pfnYes, pfnNo);
}

// ---- Message-box answers ----

void BlackGoToBuyGold(void*)
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    CInterface* t = Table();
    if (CShoppingMallPage* pMall = t ? t->GetShoppingMallPage() : nullptr) {
        // The mall's Close returns to its m_pParent, so setting it before the request brings the
        // player back to the black market afterwards.
        pMall->m_pParent = Page();
    }
    pMain->ExcuteScriptFunction("s_requestshoppinginfo", 0, 0, 0);
}

void BlackCancelGoToBuyGold(void*) { pointshop::PopUpAgain(Page()); }

void BlackShopPrayMoney(void*) { OpenQIFUPage(Page()); }

void BlackShopCancelPrayMoney(void*) { BlackCancelGoToBuyGold(nullptr); }
