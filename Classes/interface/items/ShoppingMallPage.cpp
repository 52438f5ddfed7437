// Shopping mall page.
//   Data: InitData, ShownCount, the per-frame countdown and limits
//   Opening and the list: Create, Open, OpenDestPos, Close, Reset, SetButtonInSight, scrolling
//   Frame: Render and the cell painters
//   Touches: TouchBegan, TouchMoved, TouchEnded, HandleInput
//   Purchases: buy releases, BuyGoodsByGold, OnRetBuyProduct, the order and the box answers

#include "interface/items/ShoppingMallPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <cstdlib>

#include "data/JsonNumber.h"
#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/activities/FirstFlushPage.h"
#include "interface/activities/HonourEnjoyPage.h"
#include "interface/framework/InputNumOrTextPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "net/Command.h"
#include "net/MsgReader.h"
#include "platform/linux/CCDevice.h"
#include "platform/linux/PlatformBridge.h"
#include "scene/Player.h"
#include "support/user_default/CCUserDefault.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// A finger may drift this far on each axis between down and up and still count as a tap on a goods
// icon, see TouchEnded.
constexpr float kTapSlop = 30.0f;
// At this level ProgressText switches to its closing text and RenderHeader stops drawing a next
// level.
constexpr int kTopVipLevel = 15;
constexpr uint32_t kCountdownStepMs = 1000;

using pages::Main;
using pages::Text;

// The count key of each tab, in the order the answer is read.
struct tagKey {
    const char* pszKey;
    // Index into m_nOfferCount and selector of the offer list; it is not the position in the
    // table, which starts with tab 1.
    int nTab;
};
// Read in this order, and the first missing key ends InitData. The counts after it then keep their
// old values, which does no harm because the lists are already empty and ShownCount is bounded by
// them.
const tagKey kCountKeys[] = {{"sellitemnum", 1}, {"sellgoldnum", 0}, {"sellvipnum", 2}, {"sellmaterilnum", 3}};
const tagKey kListKeys[] = {{"sellitem", 1}, {"sellgold", 0}, {"sellvip", 2}, {"sellmaterial", 3}};

// Purchase-limit variables by tab (1-3) and limit type (1-4).
const char* const kLimitVars[3][4] = {
    {"DW_GOLDTOWER_DAY_%s", "DW_GOLDTOWER_WEEK_%s", "DW_GOLDTOWER_MONTH_%s", "DW_GOLDTOWER_CONST_%s"},
    {"DW_VIPTOWER_DAY_%s", "DW_VIPTOWER_WEEK_%s", "DW_VIPTOWER_MONTH_%s", "DW_VIPTOWER_CONST_%s"},
    {"DW_MATERIAL_DAY_%s", "DW_MATERIAL_WEEK_%s", "DW_MATERIAL_MONTH_%s", "DW_MATERIAL_CONST_%s"},
};
// Limit texts by limit type 1-4: purchases left, used up.
const int kLimitLeftText[4] = {180462, 180401, 180463, 180464};
// Both text tables are indexed by limit type minus 1, so LimitTextID has to rule out types outside
// 1 to 4 first.
const int kLimitUsedText[4] = {180465, 180407, 180466, 180467};

// Goods types drawn in a quality frame.
bool FramedGoodsType(int nType)
{
    // Types 4, 8 and 9, like unknown ones, are drawn without a frame; their icon and name still
    // appear.
    switch (nType) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 10: case 11: case 12: case 13:
        return true;
    default:
        return false;
    }
}

// A key every offer element must hold; false when it is missing.
bool Need(json_t* pObject, const char* pszKey, json_t** pOut)
{
    *pOut = json_object_get(pObject, pszKey);
    // Tests presence alone. A value of the wrong type, or an explicit JSON null, still passes,
    // because json_object_get returns null just for a missing key or a non-object.
    return *pOut != nullptr;
}

// False means the key is missing. A key that holds something other than a string counts as present
// and gives an empty text.
bool ReadText(json_t* pObject, const char* pszKey, std::string& out)
{
    json_t* p = nullptr;
    if (!Need(pObject, pszKey, &p)) {
        return false;
    }
    out = json_is_string(p) ? json_string_value(p) : "";
    return true;
}

// Works on a copy. It serves two purposes: moving template rectangles to their scrolled row, and
// turning page coordinates into clip-relative ones and back.
RECTF Shift(RECTF rc, float dx, float dy)
{
    rc.left += dx;
    rc.right += dx;
    rc.top += dy;
    rc.bottom += dy;
    return rc;
}

// Text centred in the rectangle; outlined when an outline colour is given.
void Centred(vx::ui::TypeFont* pFont, const RECTF& rc, const char* psz, uint32_t dwColor, float fScale, float dy = 0.0f,
             uint32_t dwOutline = 0)
{
    // Width and height are scaled before centring, since the font reports unscaled sizes. A text
    // 100 wide at scale 0.8 takes 80, so in a box 120 wide it starts 20 from the left.
    const float w = pFont->GetWidthFromString(psz) * fScale;
    const float h = static_cast<float>(pFont->GetFontSize()) * fScale;
    pFont->RenderText(rc.left + (hud::Width(rc) - w) / 2.0f, rc.top + (hud::Height(rc) - h) / 2.0f + dy, psz, dwColor,
                      dwOutline, 1.0f, fScale);
}

// Outlines: the black buy caption on the dark button plate, the names in their
// quality colours on their dark plate, and the pale lines on the light cell plate.
const uint32_t kLightOutline = 0xFFE8D8B0u;
const uint32_t kDarkOutline = 0xFF000000u;

// "HH:MM:SS" below a day, else text 180408 with days and hours.
void TimeLeft(uint32_t dwSeconds, char* psz, size_t n)
{
    // 3725 seconds give "01:02:05". From 86400 on, minutes are dropped: 93600 seconds become 1 day
    // and 2 hours.
    if (dwSeconds < 86400) {
        std::snprintf(psz, n, "%02u:%02u:%02u", dwSeconds / 3600, dwSeconds / 60 % 60, dwSeconds % 60);
    } else {
        FormatCut(psz, n, Text(180408), static_cast<int>(dwSeconds / 86400), static_cast<int>(dwSeconds % 86400 / 3600));
    }
}

}  // namespace

// ---- Data ----

CShoppingMallPage::~CShoppingMallPage() { vx::graphics::DeleteTexture(m_hBack); }

// Tabs other than 2 and 3, tab 0 included, get the item list. The top-up offers are of another
// type in m_vecGold, so callers must deal with tab 0 before coming here.
std::vector<CShoppingMallPage::SELLVIP>& CShoppingMallPage::GoldOffers(int nTab)
{
    return nTab == 2 ? m_vecVip : nTab == 3 ? m_vecMaterial : m_vecItem;
}

const std::vector<CShoppingMallPage::SELLVIP>& CShoppingMallPage::GoldOffers(int nTab) const
{
    return nTab == 2 ? m_vecVip : nTab == 3 ? m_vecMaterial : m_vecItem;
}

// The announced count and the received list can differ, so the smaller one wins: 12 announced with
// 10 received shows 10, 4 announced with 10 received shows 4, and a negative count shows none. The
// loops over offers take their bound from here, which keeps their indexing inside the vectors.
int CShoppingMallPage::ShownCount(int nTab) const
{
    if (nTab < 0 || nTab >= kTabs) {
        return 0;
    }
    const size_t nList = nTab == 0 ? m_vecGold.size() : GoldOffers(nTab).size();
    return std::clamp(m_nOfferCount[nTab], 0, static_cast<int>(nList));
}

// Derives the purchases left from the player's counter for this goods and period. An offer without
// a limit keeps its remain untouched. Without a player the counter is taken as 0, so the whole
// limit is left.
void CShoppingMallPage::Refreshremain(SELLVIP& offer, int nTab) const
{
    if (offer.limittype < 1) {
        return;
    }
    CPlayer* pMain = Main();
    int nBought = 0;
    // These bounds are what allows the table lookup below, which has 3 rows and 4 columns.
    if (pMain && offer.limittype <= 4 && nTab >= 1 && nTab <= 3) {
        char szVar[128];
        // For tab 2, limit type 1 and goods "potion" the variable is "DW_VIPTOWER_DAY_potion".
        std::snprintf(szVar, sizeof(szVar), kLimitVars[nTab - 1][offer.limittype - 1], offer.origname.c_str());
        nBought = pMain->GetVarInt(szVar);
    } else if (pMain) {
        nBought = pMain->GetVarInt("");
    }
    const uint32_t dwBought = static_cast<uint32_t>(nBought);
    // Held at 0 instead of wrapping: limit 5 with 3 bought leaves 2, with 7 bought leaves 0. A
    // negative counter turns into a huge unsigned number and so also leaves 0.
    offer.remain = offer.numlimit > dwBought ? static_cast<int32_t>(offer.numlimit - dwBought) : 0;
}

// Replaces the backdrop and all four lists, then reads the tab, the counts and the offers in that
// order. The old content is dropped before anything is checked, so a 0 result leaves the page with
// the offers read up to the failure, not with the previous ones.
int CShoppingMallPage::InitData(json_t* pRoot)
{
    vx::graphics::DeleteTexture(m_hBack);
    // The page owns this texture. It is released here before being replaced, in Close and in the
    // destructor; overwriting the handle without the delete would leak it.
    m_hBack = vx::graphics::CreateTexture("interfacetexture/shangcheng_bj.jpg", false);
    m_vecGold.clear();
    m_vecItem.clear();
    m_vecVip.clear();
    m_vecMaterial.clear();
    const zConfigTable* pGoods = GetGoodsTable();
    if (!pGoods || !json_is_object(pRoot)) {
        return 0;
    }
    m_nShopType = jsonnum::Int(pRoot, "shoptype");
    for (const tagKey& k : kCountKeys) {
        json_t* v = json_object_get(pRoot, k.pszKey);
        if (!v) {
            m_nOfferCount[k.nTab] = 0;
            return 0;
        }
        m_nOfferCount[k.nTab] = jsonnum::ToInt32(v);
    }
    for (const tagKey& k : kListKeys) {
        json_t* pList = json_object_get(pRoot, k.pszKey);
        // A missing list has size 0 in jansson, so its tab is simply empty and the answer still
        // succeeds.
        for (size_t i = 0; i < json_array_size(pList); ++i) {
            json_t* e = json_array_get(pList, i);
            // An entry without a name is skipped, while a missing required key further down ends
            // the whole reading. Skipping makes the list shorter than announced, which ShownCount
            // absorbs.
            if (!json_object_get(e, "origname")) {
                continue;
            }
            json_t* v = nullptr;
            if (k.nTab == 0) {
                SELLGOODS g;
                if (!Need(e, "index", &v)) return 0;
                g.index = jsonnum::ToInt32(v);
                // The result can be ignored, as the key's presence was tested above.
                ReadText(e, "origname", g.origname);
                if (!Need(e, "sellcost", &v)) return 0;
                g.sellcost = static_cast<float>(json_number_value(v));
                if (!Need(e, "firstimageid", &v)) return 0;
                g.firstimageid = jsonnum::ToInt32(v);
                if (!Need(e, "firsticonid", &v)) return 0;
                g.firsticonid = jsonnum::ToInt32(v);
                if (!Need(e, "sellnum", &v)) return 0;
                g.sellnum = jsonnum::ToUInt32(v);
                if (!Need(e, "type", &v)) return 0;
                g.type = jsonnum::ToUInt32(v);
                if (!Need(e, "rewardper", &v)) return 0;
                g.rewardper = jsonnum::ToUInt32(v);
                if (!Need(e, "buybacknum", &v)) return 0;
                g.buybacknum = jsonnum::ToUInt32(v);
                g.nameid = jsonnum::Int(e, "nameid");
                // This product id may be absent and then stays empty; "selkaproductid" below is
                // required.
                if (json_t* p = json_object_get(e, "appproductid"); json_is_string(p)) {
                    g.appproductid = json_string_value(p);
                }
                if (!ReadText(e, "selkaproductid", g.selkaproductid)) return 0;
                if (!Need(e, "liunumber", &v)) return 0;
                g.liunumber = jsonnum::ToInt32(v);
                // The name doubles as the row key of the goods table. The pointer refers to the
                // string inside g, so the lookups must be finished before g is moved into the
                // list.
                const char* pszRow = g.origname.c_str();
                g.pinzhi = pGoods->cellToInt32(pszRow, "pinzhi");
                g.goodstype = pGoods->cellToInt32(pszRow, "goodstype");
                g.imagesetid = pGoods->cellToInt32(pszRow, "imagesetid");
                g.iconid = pGoods->cellToInt32(pszRow, "iconid");
                m_vecGold.push_back(std::move(g));
                continue;
            }
            SELLVIP o;
            if (!Need(e, "index", &v)) return 0;
            o.index = jsonnum::ToInt32(v);
            if (!Need(e, "viplevel", &v)) return 0;
            o.viplevel = jsonnum::ToInt32(v);
            ReadText(e, "origname", o.origname);
            if (!Need(e, "goodstype", &v)) return 0;
            // The answer's "goodstype" is the kind of sale. The offer's own goodstype, which
            // decides about the quality frame, comes from the goods table further down.
            o.saletype = jsonnum::ToInt32(v);
            if (!Need(e, "costtype", &v)) return 0;
            o.costtype = jsonnum::ToInt32(v);
            if (!Need(e, "cost", &v)) return 0;
            o.cost = jsonnum::ToInt32(v);
            if (!Need(e, "limittype", &v)) return 0;
            o.limittype = jsonnum::ToUInt32(v);
            if (o.limittype >= 1) {
                if (!Need(e, "numlimit", &v)) return 0;
                o.numlimit = jsonnum::ToUInt32(v);
                // Needs the name, the limit type and the limit, so it can run only once all three
                // are filled in.
                Refreshremain(o, k.nTab);
            }
            // Types 1 and 2 are sales with a reduced price in costless; type 1 also has an end,
            // given in seconds.
            if (o.saletype == 1 || o.saletype == 2) {
                if (!Need(e, "costless", &v)) return 0;
                o.costless = jsonnum::ToInt32(v);
            }
            if (o.saletype == 1) {
                if (!Need(e, "timelimite", &v)) return 0;
                o.timelimite = jsonnum::ToUInt32(v);
                // A timed sale with no seconds left is treated as a normal offer from the start,
                // as CountDown would do when it runs out.
                if (o.timelimite == 0) {
                    o.saletype = 0;
                }
            }
            // Placed after the time check, so a sale that was just found to be over loses its
            // reduced price too.
            if (o.saletype == 0) {
                o.costless = 0;
            }
            const char* pszRow = o.origname.c_str();
            o.nameid = pGoods->cellToInt32(pszRow, "nameid");
            o.pinzhi = pGoods->cellToInt32(pszRow, "pinzhi");
            o.goodstype = pGoods->cellToInt32(pszRow, "goodstype");
            o.imagesetid = pGoods->cellToInt32(pszRow, "imagesetid");
            o.iconid = pGoods->cellToInt32(pszRow, "iconid");
            GoldOffers(k.nTab).push_back(std::move(o));
        }
    }
    // The remaining seconds were received just now, so they are counted from this moment.
    m_dwLastTick = vx::time::GetCurTime();
    return 1;
}

// Called from Render, so it does not run while the page is hidden. The last tick stays where it
// was, and the first frame after showing takes off the whole hidden time at once.
void CShoppingMallPage::CountDown()
{
    // Whole elapsed seconds are counted and kept off the next step, so the
    // countdown neither drifts nor loses seconds on a long frame.
    const uint32_t dwNow = vx::time::GetCurTime();
    // After 2700 ms this gives 2 steps, and the other 700 ms stay for a later frame. The unsigned
    // difference stays right when the clock value wraps around.
    const uint32_t dwSteps = (dwNow - m_dwLastTick) / kCountdownStepMs;
    if (dwSteps == 0) {
        return;
    }
    m_dwLastTick += dwSteps * kCountdownStepMs;
    for (std::vector<SELLVIP>* pList : {&m_vecItem, &m_vecVip, &m_vecMaterial}) {
        for (SELLVIP& o : *pList) {
            if (o.saletype != 1) {
                continue;
            }
            // Compared before subtracting, so the unsigned seconds cannot wrap: 3 seconds left and
            // 5 steps end the sale. With sale type 0, drawing and buying both go back to the full
            // cost.
            if (o.timelimite <= dwSteps) {
                o.timelimite = 0;
                o.saletype = 0;
            } else {
                o.timelimite -= dwSteps;
            }
        }
    }
}

// Returns 0 when there is no limit text to show, which RenderGoldTab tests. For limit type 2 it
// gives 180401 while purchases are left and 180407 once they are used up.
int CShoppingMallPage::LimitTextID(const SELLVIP& offer)
{
    if (offer.limittype < 1 || offer.limittype > 4) {
        return 0;
    }
    const int k = static_cast<int>(offer.limittype) - 1;
    return offer.remain > 0 ? kLimitLeftText[k] : kLimitUsedText[k];
}

// The bonus for a first purchase applies while the player's counter for this goods is 0. The two
// month cards and offers without a bonus never show it, nor does a page without a player.
bool CShoppingMallPage::ShowsFirstPurchaseBadge(const SELLGOODS& offer)
{
    if (offer.origname == "monthcard" || offer.origname == "supermonthcard" || offer.buybacknum == 0) {
        return false;
    }
    CPlayer* pMain = Main();
    char szVar[128];
    // The counter's name joins the goods name and liunumber, so a changed liunumber starts a fresh
    // counter: "DW_SHOPPING_MALL_gold_2" for goods "gold" and number 2. OnRetBuyProduct builds the
    // same name and has to stay in step.
    std::snprintf(szVar, sizeof(szVar), "DW_SHOPPING_MALL_%s_%d", offer.origname.c_str(), offer.liunumber);
    return pMain && pMain->GetVarInt(szVar) == 0;
}

void CShoppingMallPage::ProgressText(char* psz, size_t n) const
{
    CPlayer* pMain = Main();
    const int nLevel = pMain ? static_cast<int>(pMain->GetVipLevel()) : 0;
    if (nLevel >= kTopVipLevel) {
        FormatCut(psz, n, Text(180666));
        return;
    }
    // The table row to reach; at least 1, so that a negative level cannot become a huge row number
    // in the unsigned cast below.
    const int nNext = std::max(nLevel + 1, 1);
    const zConfigTable* pVip = GetVipListTable();
    const uint32_t dwNeed = pVip ? pVip->cellToUInt32(static_cast<uint32_t>(nNext), "vipvalue") : 0;
    const uint32_t dwHave = pMain ? pMain->GetPlayerProperty().vipexp : 0;
    // Zero when the player already has more than the row asks, where a plain unsigned difference
    // would wrap.
    const uint32_t dwMissing = dwNeed > dwHave ? dwNeed - dwHave : 0;
    // Rounded up to whole tens before dividing: 90 missing gives 9 and 91 gives 10, so a small
    // rest never shows as 0.
    FormatCut(psz, n, Text(180665), static_cast<int>((dwMissing + 9) / 10), nNext);
}

// ---- Opening and the list ----

bool CShoppingMallPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1006))) {
        // The bar runs horizontally and is disabled, because it only displays the position.
        // Scrolling comes from touches on the list, and ScrollStep moves the bar after them.
        pBar->m_dwStyle &= ~vx::ui::HWS_SBS_VERTICAL;
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
        pBar->Enable(false);
    }
    // These three controls serve as places for what RenderHeader draws: the two level numbers and
    // the progress bar.
    for (unsigned int nID : {3001u, 3002u, 3003u}) {
        if (vx::ui::Control* p = GetControl(nID)) {
            p->SetCanBeActive(false);
        }
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal6", m_wName);
    vx::ui::Static::QueryStyleImageRectIndex(14, "StaticNormal2", m_wPlate);
    // The capacity is also the limit for guide arrows in a frame: RenderCellCommon stops adding
    // when it is reached. Without this reserve the capacity would start at 0 and no arrow would be
    // recorded.
    m_guideRects.reserve(16);
    return true;
}

// Has to be called before OpenDestPos, which scrolls to this goods and then forgets it. A plain
// Open drops the name unused, and a null name changes nothing.
void CShoppingMallPage::SetOpenGoodsName(const char* pszName)
{
    if (pszName) {
        m_strOpenGoods = pszName;
        m_bOpenAtGoods = true;
    }
}

float CShoppingMallPage::MaxScrollOffset() const
{
    const int n = ShownCount(CurTab());
    if (n <= kOffersInView) {
        return 0.0f;
    }
    // The rows beyond the view, with one more when the count is odd because its last row holds a
    // single offer. For a view of 6, 9 offers give 1 + 3 / 2 = 2 rows in whole numbers.
    return static_cast<float>((n % 2) + (n - kOffersInView) / 2) * kRowHeight;
}

// Puts the list of the current tab back to its start and forgets touches and inertia. It has to
// run after a change of tab, since the bar's range and visibility depend on that tab's number of
// offers.
void CShoppingMallPage::Reset()
{
    const int n = ShownCount(CurTab());
    auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1006));
    vx::ui::Control* pFrame = GetControl(1005);
    // The frame control and the scroll bar replace each other: the frame for a list that fits, the
    // bar for one that scrolls.
    if (n <= kOffersInView) {
        if (pBar) pBar->ShowWindow(false);
        if (pFrame) pFrame->ShowWindow(true);
    } else {
        if (pBar) {
            // All rows of the list, counting a half-filled one: 9 offers make 1 + 4 = 5.
            const float fRows = static_cast<float>((n % 2) + n / 2);
            // The bar's range is its height times the share of rows out of view. With 2 of 5 rows
            // hidden and a height of 300 the highest position is 120.
            const float fMax = static_cast<float>((n % 2) + (n - kOffersInView) / 2) / fRows *
                               hud::Height(hud::Rect(pBar));
            pBar->SetMaxPos(static_cast<int>(fMax));
            pBar->SetPos(0);
            pBar->ShowWindow(true);
        }
        if (pFrame) pFrame->ShowWindow(false);
    }
    m_bDrag = false;
    m_nInertiaFrames = 0;
    m_fLastMove = 0.0f;
    m_fScrollOffset = 0.0f;
    m_fInertiaStep = 0.0f;
    // -1 means that no finger holds the list. Any other value would make TouchBegan turn away a
    // finger with a different id.
    m_nTouchID = -1;
    m_nPressedIndex = -1;
    m_nItemBuyIndex = 0;
    m_nVipBuyIndex = 0;
}

// Marks the offers named by the guide entry and switches to the entry's tab. It does its work once
// per key, since the key is cleared at the end; the marks stay on the offers until InitData builds
// new lists.
void CShoppingMallPage::MarkGuides()
{
    m_guideNames.clear();
    m_guideRects.clear();
    if (m_strGuideKey.empty()) {
        return;
    }
    const zConfigTable* pTable = GetWingUpdateGoodsFromTable();
    // An empty text when the table is missing, so the loop below finds no names.
    const char* pszNames = pTable ? pTable->cell(m_strGuideKey.c_str(), "guidename") : "";
    // Splits at '@': "a@b" gives two names. A trailing '@' adds no empty name, because the loop
    // stops at the end of the text.
    for (const char* p = pszNames; *p;) {
        const char* pEnd = std::strchr(p, '@');
        m_guideNames.emplace_back(p, pEnd ? static_cast<size_t>(pEnd - p) : std::strlen(p));
        if (!pEnd) break;
        p = pEnd + 1;
    }
    auto named = [&](const std::string& s) {
        return std::find(m_guideNames.begin(), m_guideNames.end(), s) != m_guideNames.end();
    };
    size_t nMarks = 0;
    for (SELLGOODS& g : m_vecGold) {
        if (named(g.origname)) {
            g.guide = true;
            ++nMarks;
        }
    }
    for (std::vector<SELLVIP>* pList : {&m_vecItem, &m_vecMaterial, &m_vecVip}) {
        // Stops searching once there are as many marks as names. The VIP list comes last, so it is
        // searched only if the other lists did not bring enough.
        if (nMarks >= m_guideNames.size()) {
            break;
        }
        for (SELLVIP& o : *pList) {
            if (named(o.origname)) {
                o.guide = true;
                // Marks on the VIP list are not counted.
                nMarks += pList != &m_vecVip ? 1 : 0;
            }
        }
    }
    if (pTable) {
        // Decides which tab is shown, so in Open this must happen before Reset measures the list.
        m_nShopType = pTable->cellToInt32(m_strGuideKey.c_str(), "guideitem");
    }
    m_strGuideKey.clear();
}

void CShoppingMallPage::Open()
{
    // The VIP table is needed for the header's progress and the blessing check, so without it the
    // page does not open.
    if (!GetVipListTable()) {
        return;
    }
    PlayUiSoundEffect(1);
    // Before Reset, because it may change the tab.
    MarkGuides();
    Reset();
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal4", m_wButton);
    // A goods name set for OpenDestPos must not linger and take effect at some later opening.
    m_bOpenAtGoods = false;
    m_strOpenGoods.clear();
    BeginPopup();
}

// Opens the page scrolled to the goods given by SetOpenGoodsName. Reset has to come before the
// scrolling, as it puts the offset back to 0.
void CShoppingMallPage::OpenDestPos()
{
    PlayUiSoundEffect(1);
    Reset();
    SetButtonInSight(m_strOpenGoods);
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal", m_wButton);
    BeginPopup();
    m_bOpenAtGoods = false;
    m_strOpenGoods.clear();
}

void CShoppingMallPage::SetButtonInSight(const std::string& strGoods)
{
    const int nTab = CurTab();
    const int nShown = ShownCount(nTab);
    for (int i = 0; i < nShown; ++i) {
        const std::string& name = nTab == 0 ? m_vecGold[static_cast<size_t>(i)].origname
                                            : GoldOffers(nTab)[static_cast<size_t>(i)].origname;
        if (name != strGoods) {
            continue;
        }
        const float fMax = MaxScrollOffset();
        // Two offers share a row, so offer 7 lies in row 3 and the offset becomes three row
        // heights, cut at the end of the list. If no offer matches, the list stays at its start.
        m_fScrollOffset = std::clamp(static_cast<float>(i / 2) * kRowHeight, 0.0f, fMax);
        auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1006));
        // A list that fits has a range of 0, which must not be divided by.
        if (pBar && fMax > 0.0f) {
            pBar->SetPos(static_cast<int>(m_fScrollOffset / fMax * static_cast<float>(pBar->GetMaxPos())));
        }
        return;
    }
}

void CShoppingMallPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Ends the popup only when this page is the one on top; otherwise another dialog's popup would
    // be ended. It also comes before the parent is brought up, so the parent's own popup is not
    // the one that ends.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    if (m_pParent) {
        // A parent that is still visible just becomes the popup again, while a hidden one goes
        // through its full opening.
        if (m_pParent->IsVisible()) {
            m_pParent->BeginPopup();
        } else {
            m_pParent->Open();
        }
        // The parent is good for one return, so a later opening from elsewhere does not lead back
        // to it.
        m_pParent = nullptr;
    }
    vx::graphics::DeleteTexture(m_hBack);
    // Render leaves the backdrop out at 0, and the destructor is not handed a stale handle. The
    // next InitData loads the texture again.
    m_hBack = 0;
}

// The layout holds two template controls with consecutive ids, the left and the right cell of the
// first row. Offer 5 takes the right one and moves down by 2 rows. Since y points up, lower rows
// get smaller values and a growing offset lifts them into view.
RECTF CShoppingMallPage::CellRect(unsigned int nLeftID, int i) const
{
    const RECTF rc = hud::Rect(const_cast<CShoppingMallPage*>(this), nLeftID + static_cast<unsigned int>(i % 2));
    return Shift(rc, 0.0f, m_fScrollOffset - kRowHeight * static_cast<float>(i / 2));
}

// The area that reacts to touches, 120 by 49 and measured from the cell plate; the button itself
// is drawn at control 1020. The distance dy raises it above the plate's lower edge.
RECTF CShoppingMallPage::BuyRect(int i, float dy) const
{
    const RECTF cell = CellRect(1008, i);
    const float fBottom = cell.top + dy;
    return RECTF{cell.right - 145.0f, cell.right - 25.0f, fBottom, fBottom + 49.0f};
}

// Gives an empty rectangle when the tab is not the current one or the goods is not listed. The
// result follows the scrolling, so for an offer outside the view it lies outside the list.
RECTF CShoppingMallPage::GetButtonRectByOrgName(const char* pszName, int nTab) const
{
    if (!pszName || nTab != CurTab()) {
        return RECTF{0, 0, 0, 0};
    }
    const int n = ShownCount(nTab);
    for (int i = 0; i < n; ++i) {
        const std::string& name =
            nTab == 0 ? m_vecGold[static_cast<size_t>(i)].origname : GoldOffers(nTab)[static_cast<size_t>(i)].origname;
        if (name == pszName) {
            return BuyRect(i, 22.5f);
        }
    }
    return RECTF{0, 0, 0, 0};
}

void CShoppingMallPage::ScrollStep()
{
    const float fMax = MaxScrollOffset();
    if (fMax <= 0.0f) {
        return;
    }
    if (m_nInertiaFrames > 0) {
        --m_nInertiaFrames;
        // The count is lowered before use, so the speed falls evenly to 0. From 90 frames the
        // factors 89 down to 0 add up to 4005 steps.
        m_fScrollOffset += static_cast<float>(m_nInertiaFrames) * m_fInertiaStep;
    }
    // TouchMoved adds the finger's movement without a bound, so this clamp, run before each
    // drawing of the list, is what keeps both dragging and inertia within the range.
    m_fScrollOffset = std::clamp(m_fScrollOffset, 0.0f, fMax);
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1006))) {
        pBar->SetPos(static_cast<int>(m_fScrollOffset / fMax * static_cast<float>(pBar->GetMaxPos())));
    }
}

// Needs a purchase left and a sufficient VIP level; the level is widened to a signed type, so the
// comparison with the offer's int is made by value.
bool CShoppingMallPage::CanBuy(const SELLVIP& offer) const
{
    CPlayer* pMain = Main();
    return offer.remain != 0 && pMain && static_cast<int64_t>(pMain->GetVipLevel()) >= offer.viplevel;
}

// ---- Frame ----

void CShoppingMallPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // Before the list is drawn, so a sale that ends in this frame already shows its normal price.
    CountDown();
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    if (m_hBack) {
        vx::graphics::BeginSelfAlphaBlendMode(1, 0);
        vx::graphics::RenderTexture(0.0f, 0.0f, fW, fH, 0xFFFFFFFFu, m_hBack, false);
        vx::graphics::EndSelfAlphaBlendMode();
    }
    RenderCurrencies();
    DrawBackGround();
    RenderList();
    RenderTabs();
    if (m_pFont) {
        RenderHeader();
    }
    // Drawn after the list because RenderList collects the arrows' places, and outside its clip,
    // so an arrow may reach beyond the list's edge.
    RenderGuideArrows();
    DrawControl();
    DrawForeground();
}

void CShoppingMallPage::RenderCurrencies()
{
    CPlayer* pMain = Main();
    // The amounts need both the player and the font, so the whole strip is left out when either is
    // missing.
    if (!pMain || !m_pFont) {
        return;
    }
    hud::Icon(0, 29, hud::Rect(this, 3005));
    hud::Icon(0, 30, hud::Rect(this, 3007));
    hud::Icon(0, 31, hud::Rect(this, 3009));
    char sz[3][32];
    const tagPlayerProperty& prop = pMain->GetPlayerProperty();
    std::snprintf(sz[0], sizeof(sz[0]), "%u", pMain->GetGold());
    std::snprintf(sz[1], sizeof(sz[1]), "%u", pMain->GetMoney());
    std::snprintf(sz[2], sizeof(sz[2]), "%d/%u", pMain->GetVarInt("VIT_POINT"), prop.maxvit + prop.vitadd);
    const unsigned int kBoxes[3] = {3004, 3006, 3008};
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    for (int i = 0; i < 3; ++i) {
        const RECTF rc = hud::Rect(this, kBoxes[i]);
        hud::Icon(25, 21, rc);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rc.left + 5.0f, rc.top + (hud::Height(rc) - fs) / 2.0f, sz[i], 0xFFFFFFFFu, 1.0f);
        m_pFont->EndRenderText();
    }
}

void CShoppingMallPage::RenderTabs()
{
    static const unsigned int kIcons[kTabs] = {8, 7, 6, 5};
    for (int t = 0; t < kTabs; ++t) {
        const RECTF rc = hud::Rect(this, 2000u + static_cast<unsigned int>(t));
        // The current tab's icon is the same picture drawn larger; the tab controls have the ids
        // from 2000 on, which HandleInput tests for clicks.
        hud::Icon(14, kIcons[t], t == CurTab() ? hud::Grow(rc, 8.0f) : rc);
    }
}

void CShoppingMallPage::RenderList()
{
    ScrollStep();
    // Collected anew for each frame, since scrolling moves the marked cells.
    m_guideRects.clear();
    // The cell painters take this rectangle's corner off their page coordinates, so it must be set
    // before any of them runs.
    m_frame = hud::Rect(this, 1007);
    const int nTab = CurTab();
    const int nFirst = static_cast<int>(m_fScrollOffset / kRowHeight);
    vx::graphics::BeginClipRectRender(&m_frame, 0);
    if (nTab == 0) {
        RelatedOutput(nFirst);
    } else {
        RenderGoldTab(nFirst);
    }
    vx::graphics::EndClipRectRender();
}

void CShoppingMallPage::RenderCellCommon(int i, int nImageSet, int nIcon, int nQuality, int nGoodsType, int nNameID,
                                         bool bGuide)
{
    // Inside the clip, coordinates count from the frame's corner, while CellRect answers in page
    // coordinates.
    const float dx = -m_frame.left;
    const float dy = -m_frame.top;
    hud::Icon(4, 0, Shift(CellRect(1008, i), dx, dy));
    const RECTF icon = Shift(CellRect(1010, i), dx, dy);
    unsigned int dwColor = 0xFFFFFFFFu;
    int nFrame = 4;
    gm::GetGoodsColorAndIconID(nQuality, dwColor, nFrame);
    if (FramedGoodsType(nGoodsType)) {
        hud::Icon(15, static_cast<unsigned int>(nFrame), icon);
    }
    // Goods without an image set still get their plate and name; only the picture is left out.
    if (nImageSet > 0) {
        hud::Icon(static_cast<unsigned int>(nImageSet), static_cast<unsigned int>(nIcon), hud::Grow(icon, -5.0f));
    }
    // Compared with the capacity so that the vector never grows while drawing. The stored
    // rectangle is clip-relative, and RenderGuideArrows turns it back into page coordinates.
    if (bGuide && m_guideRects.size() < m_guideRects.capacity()) {
        m_guideRects.push_back(icon);
    }
    const RECTF name = Shift(CellRect(1012, i), dx, dy);
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(name, m_wName, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    if (m_pFont) {
        m_pFont->BeginRenderText();
        Centred(m_pFont, name, Text(nNameID), dwColor, 1.1f, 3.0f, kDarkOutline);
        m_pFont->EndRenderText();
    }
}

// Draws the button in the given look. A badge number above 0 is the VIP level the player still
// lacks and is shown beside the caption; 0 gives the caption alone.
void CShoppingMallPage::RenderBuyButton(int i, int nLook, int nVipBadge)
{
    const RECTF rc = Shift(CellRect(1020, i), -m_frame.left, -m_frame.top);
    vx::ui::Button::DrawImageBegin(0);
    vx::ui::Button::DrawImage(rc, m_wButton, vx::ui::Button::BTN_NORMAL, false, 0xFFFFFFFFu);
    // The normal plate is always drawn, and a pushed or disabled one goes on top of it.
    if (nLook != vx::ui::Button::BTN_NORMAL) {
        vx::ui::Button::DrawImage(rc, m_wButton, static_cast<vx::ui::Button::BTNSTATUS>(nLook), false, 0xFFFFFFFFu);
    }
    vx::ui::Button::DrawImageEnd();
    if (!m_pFont) {
        return;
    }
    const char* pszCaption = Text(10176);
    if (nVipBadge <= 0) {
        m_pFont->BeginRenderText();
        Centred(m_pFont, rc, pszCaption, 0xFF000000u, 1.0f, 0.0f, kLightOutline);
        m_pFont->EndRenderText();
        return;
    }
    // A greyed VIP badge before the caption, centred together.
    const float fText = m_pFont->GetWidthFromString(pszCaption);
    // Badge and caption are centred as one piece: in a button 120 wide with a caption of 49, the
    // badge starts at (120 - 31 - 49) / 2 = 20.
    const float fLeft = rc.left + (hud::Width(rc) - 31.0f - fText) / 2.0f;
    const float fMid = (rc.top + rc.bottom) / 2.0f;
    // Up to 12 the icon number equals the level; from 13 on the icons continue at 36, so level 15
    // uses 38.
    const unsigned int nBadge = static_cast<unsigned int>(nVipBadge > 12 ? nVipBadge + 23 : nVipBadge);
    hud::Icon(25, nBadge, RECTF{fLeft, fLeft + 31.0f, fMid - 11.0f, fMid + 11.0f}, 0xFFFFFFFFu, true);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(fLeft + 31.0f, fMid - static_cast<float>(m_pFont->GetFontSize()) / 2.0f, pszCaption,
                        0xFF000000u, kLightOutline, 1.0f, 1.0f);
    m_pFont->EndRenderText();
}

// Paints the top-up tab. Month cards get two text lines of their own, while other offers show
// either the first-purchase bonus or the regular percentage bonus.
void CShoppingMallPage::RelatedOutput(int nFirst)
{
    const int n = ShownCount(0);
    const float dx = -m_frame.left;
    const float dy = -m_frame.top;
    char sz[256];
    // Starts with the first row that is at least partly visible and draws up to four rows: with
    // nFirst 2, offers 4 to 11. The clip cuts off what sticks out.
    for (int i = std::max(nFirst * 2, 0); i < n && i < (nFirst + 3) * 2 + 2; ++i) {
        const SELLGOODS& g = m_vecGold[static_cast<size_t>(i)];
        RenderCellCommon(i, g.imagesetid, g.iconid, g.pinzhi, g.goodstype, g.nameid, g.guide);
        const RECTF price = Shift(CellRect(1014, i), dx, dy);
        hud::Icon(25, 44, price);
        const RECTF frame = Shift(CellRect(1008, i), dx + 6.0f, dy);
        if (m_pFont) {
            FormatCut(sz, sizeof(sz), Text(180468), static_cast<double>(g.sellcost));
            m_pFont->BeginRenderText();
            m_pFont->RenderText(price.right + 5.0f,
                                price.top + (hud::Height(price) - static_cast<float>(m_pFont->GetFontSize()) * 0.9f) / 2.0f,
                                sz, 0xFF682828u, 0.9f);
            m_pFont->EndRenderText();
        }
        const bool bMonth = g.origname == "monthcard";
        const bool bSuper = g.origname == "supermonthcard";
        if ((bMonth || bSuper) && m_pFont) {
            // The first text stands on the lower line, 45 below the plate's upper edge, and the
            // second one above it at 70.
            const char* pszLines[2] = {Text(bMonth ? 180470 : 180955), Text(bMonth ? 180469 : 180954)};
            m_pFont->BeginRenderText();
            for (int k = 0; k < 2; ++k) {
                const float w = m_pFont->GetWidthFromString(pszLines[k]) * 0.9f;
                m_pFont->RenderText(frame.right - 24.0f - w, frame.bottom - (k == 0 ? 45.0f : 70.0f), pszLines[k],
                                    0xFFFFFFFFu, kDarkOutline, 1.0f, 0.9f);
            }
            m_pFont->EndRenderText();
        } else if (!bMonth && !bSuper) {
            // The first-purchase bonus takes precedence; the percentage is looked at only when
            // that badge does not apply.
            const bool bFirst = ShowsFirstPurchaseBadge(g);
            sz[0] = '\0';
            if (bFirst) {
                hud::Icon(static_cast<unsigned int>(g.firstimageid), static_cast<unsigned int>(g.firsticonid),
                          RECTF{frame.right - 125.0f, frame.right - 16.0f, frame.top + 97.0f, frame.top + 169.0f});
                FormatCut(sz, sizeof(sz), Text(11598), static_cast<int>(g.sellnum), static_cast<int>(g.buybacknum));
            } else if (g.rewardper > 0) {
                // A percentage of the amount, cut to a whole number: 20 percent of 300 gives 60.
                // Calculated in double, so the product of the two unsigned values cannot wrap.
                const int nBonus = static_cast<int>(static_cast<double>(g.rewardper) * g.sellnum * 0.01);
                FormatCut(sz, sizeof(sz), Text(11598), static_cast<int>(g.sellnum), nBonus);
            }
            if (sz[0] && m_pFont) {
                const float w = m_pFont->GetWidthFromString(sz);
                const float y = frame.top + (bFirst ? 95.0f : 80.0f);
                m_pFont->BeginRenderText();
                // A long line is set against the right edge so that it does not run out of the
                // plate; a shorter one is centred on the point 85 left of that edge. The switch
                // comes where 0.7 of the unscaled width passes 120, so a width of 180 counts as
                // long.
                if (w * 0.7f > 120.0f) {
                    m_pFont->RenderText(frame.right - 24.0f - w * 0.8f, y, sz, 0xFF000000u, 0.8f);
                } else {
                    m_pFont->RenderText(frame.right - 25.0f - 60.0f - w * 0.4f, y, sz, 0xFF000000u, 0.8f);
                }
                m_pFont->EndRenderText();
            }
        }
        RenderBuyButton(i, i == m_nPressedIndex ? vx::ui::Button::BTN_PUSHED : vx::ui::Button::BTN_NORMAL, 0);
    }
}

// Paints the three tabs paid in gold or money. What it shows as price, sale and availability
// follows the same fields ReleaseGoldOffer tests, so a change to one usually concerns the other.
void CShoppingMallPage::RenderGoldTab(int nFirst)
{
    CPlayer* pMain = Main();
    const int nTab = CurTab();
    std::vector<SELLVIP>& list = GoldOffers(nTab);
    const int n = ShownCount(nTab);
    const float dx = -m_frame.left;
    const float dy = -m_frame.top;
    const int nVip = pMain ? static_cast<int>(pMain->GetVipLevel()) : 0;
    char sz[256];
    char szTime[64];
    for (int i = std::max(nFirst * 2, 0); i < n && i < (nFirst + 3) * 2 + 2; ++i) {
        SELLVIP& o = list[static_cast<size_t>(i)];
        // Repeated in each frame, so the limit text and the button follow the player's counters
        // without a new answer for the whole page.
        Refreshremain(o, nTab);
        RenderCellCommon(i, o.imagesetid, o.iconid, o.pinzhi, o.goodstype, o.nameid, o.guide);
        const RECTF frame = Shift(CellRect(1008, i), dx, dy);
        if (const int nLimitText = LimitTextID(o); nLimitText != 0 && m_pFont) {
            if (o.remain > 0) {
                FormatCut(sz, sizeof(sz), Text(nLimitText), o.remain);
            } else {
                FormatCut(sz, sizeof(sz), Text(nLimitText));
            }
            // On tab 3 the limit text has a fixed place near the plate's upper right corner
            // instead of the template control's.
            const RECTF box = nTab == 3 ? RECTF{frame.right - 145.0f, frame.right - 25.0f, frame.bottom - 55.0f,
                                                frame.bottom - 55.0f + 20.0f}
                                        : Shift(CellRect(1018, i), dx, dy);
            m_pFont->BeginRenderText();
            Centred(m_pFont, box, sz, 0xFF000000u, 0.8f);
            m_pFont->EndRenderText();
        }
        const RECTF price = Shift(CellRect(1014, i), dx, dy);
        // Icon 29 is the one RenderCurrencies puts beside the gold, 30 the one beside the money.
        const unsigned int nCoin = o.costtype != 0 ? 30u : 29u;
        const bool bDiscount = o.saletype == 1 || o.saletype == 2;
        hud::Icon(25, 41, price);
        const float fMid = (price.top + price.bottom) / 2.0f;
        hud::Icon(0, nCoin, RECTF{price.right + 5.0f, price.right + 30.9f, fMid - 11.2f, fMid + 11.2f});
        if (m_pFont) {
            // During a sale the main price is the reduced one, and the full cost appears a second
            // time below, greyed and struck through.
            std::snprintf(sz, sizeof(sz), "%d", bDiscount ? o.costless : o.cost);
            const float fs = static_cast<float>(m_pFont->GetFontSize()) * 0.9f;
            m_pFont->BeginRenderText();
            m_pFont->RenderText(price.right + 35.9f, fMid - fs / 2.0f + 1.0f, sz, 0xFF682828u, 0.9f);
            m_pFont->EndRenderText();
        }
        if (bDiscount) {
            const RECTF old = Shift(CellRect(1016, i), dx, dy);
            const float fOldMid = (old.top + old.bottom) / 2.0f;
            hud::Icon(25, 42, old);
            hud::Icon(0, nCoin, RECTF{old.right + 5.0f, old.right + 30.9f, fOldMid - 11.2f, fOldMid + 11.2f},
                      0xFF46483Eu);
            if (m_pFont) {
                std::snprintf(sz, sizeof(sz), "%d", o.cost);
                const float fs = static_cast<float>(m_pFont->GetFontSize()) * 0.9f;
                const float w = m_pFont->GetWidthFromString(sz);
                m_pFont->BeginRenderText();
                m_pFont->RenderText(old.right + 35.9f, fOldMid - fs / 2.0f + 1.0f, sz, 0xFF46483Eu, 0.9f);
                m_pFont->EndRenderText();
                // The line's length grows with the drawn width of the old price, which is scaled
                // by 0.9 like its text.
                const RECTF strike{old.left + 37.0f, old.left + 77.9f + 0.9f * w, fOldMid, fOldMid + 1.0f};
                vx::graphics::RenderSolidQuad(&strike, 0xFF6A6A6Au);
            }
        }
        // Only type 1 has an end; a type 2 sale shows its reduced price without a remaining time.
        if (o.saletype == 1 && m_pFont) {
            TimeLeft(o.timelimite, szTime, sizeof(szTime));
            FormatCut(sz, sizeof(sz), Text(180364), static_cast<const char*>(szTime));
            m_pFont->BeginRenderText();
            m_pFont->RenderText(frame.left + 22.0f, frame.top + 25.0f, sz, 0xFFD8CAB4u, kDarkOutline, 1.0f, 0.7f);
            m_pFont->EndRenderText();
        }
        const bool bVipOk = nVip >= o.viplevel;
        int nLook = vx::ui::Button::BTN_DISABLED;
        if (o.remain != 0 && bVipOk) {
            nLook = i == m_nPressedIndex ? vx::ui::Button::BTN_PUSHED : vx::ui::Button::BTN_NORMAL;
        }
        // The badge appears only when the VIP level is too low. An offer whose limit is used up
        // gets the same disabled plate but no badge.
        RenderBuyButton(i, nLook, bVipOk ? 0 : o.viplevel);
    }
}

void CShoppingMallPage::RenderHeader()
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    // Kept within the range the header can show, so the level and the next one stay valid for the
    // digits and the table row.
    const int nLevel = std::clamp(static_cast<int>(pMain->GetVipLevel()), 0, kTopVipLevel);
    auto digits = [](const RECTF& rc, int nValue) {
        float bw = 0.0f, bh = 0.0f;
        hud::IconSize(4, 5, &bw, &bh);
        bw *= 1.5f;
        bh *= 1.5f;
        const float fMid = (rc.top + rc.bottom) / 2.0f;
        hud::Icon(4, 5, RECTF{rc.left, rc.left + bw, fMid - bh / 2.0f, fMid + bh / 2.0f});
        char sz[8];
        std::snprintf(sz, sizeof(sz), "%d", nValue);
        float x = rc.left + bw - 5.0f;
        for (const char* p = sz; *p; ++p) {
            // The digit pictures run from 31 for '1' to 39 for '9', with '0' behind them at 40:
            // level 10 is drawn with icons 31 and 40.
            const unsigned int nIcon = *p == '0' ? 40u : 30u + static_cast<unsigned int>(*p - '0');
            float dw = 0.0f, dh = 0.0f;
            hud::IconSize(3, nIcon, &dw, &dh);
            dw *= 1.5f;
            dh *= 1.5f;
            hud::Icon(3, nIcon, RECTF{x, x + dw, fMid - dh / 2.0f, fMid + dh / 2.0f});
            // Advances by less than the picture's width, so neighbouring digits overlap by 15.
            x += dw - 15.0f;
        }
    };
    digits(hud::Rect(this, 3001), nLevel);
    if (nLevel + 1 <= kTopVipLevel) {
        digits(hud::Rect(this, 3002), nLevel + 1);
    }
    vx::ui::Static::DrawImageBegin(14);
    vx::ui::Static::DrawImage(hud::Rect(this, 3011), m_wPlate, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    // At the top level there is no next row, so the bar is measured against the top row itself.
    const int nNext = std::min(nLevel + 1, kTopVipLevel);
    const zConfigTable* pVip = GetVipListTable();
    const uint32_t dwNeed = pVip ? pVip->cellToUInt32(static_cast<uint32_t>(nNext), "vipvalue") : 0;
    const uint32_t dwHave = pMain->GetPlayerProperty().vipexp;
    const RECTF bar = hud::Rect(this, 3003);
    // A requirement of 0, also the result of a missing table, shows a full bar and avoids dividing
    // by zero. With 300 of 1200 the bar is filled to a quarter.
    const float fPart = dwNeed == 0 ? 1.0f : std::clamp(static_cast<float>(dwHave) / static_cast<float>(dwNeed), 0.0f, 1.0f);
    if (fPart > 0.0f) {
        hud::Icon(0, 22, RECTF{bar.left, bar.left + hud::Width(bar) * fPart, bar.top, bar.bottom});
    }
    char sz[256];
    ProgressText(sz, sizeof(sz));
    const RECTF rc = hud::Rect(this, 3012);
    const float w = m_pFont->GetWidthFromString(sz);
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    // The plate is sized to the text, 50 wider than its line.
    hud::Icon(0, 135, RECTF{rc.left, rc.left + w + 50.0f, rc.top, rc.top + fs});
    m_pFont->BeginRenderText();
    // Outlined: the pale progress text stands on its light plate.
    m_pFont->RenderText(rc.left + (hud::Width(rc) - w) / 2.0f, rc.top + 5.0f, sz, 0xFFD8CAB4u, 0xFF000000u, 1.0f, 1.0f);
    m_pFont->EndRenderText();
}

void CShoppingMallPage::RenderGuideArrows()
{
    if (m_guideRects.empty()) {
        return;
    }
    float iw = 0.0f, ih = 0.0f;
    hud::IconSize(0, 77, &iw, &ih);
    // The arrow jumps between two heights, 400 ms at each.
    const float fBob = vx::time::GetCurTime() % 800 < 400 ? 8.0f : 0.0f;
    for (const RECTF& r : m_guideRects) {
        // Only arrows whose offer's icon lies inside the visible list.
        if (r.bottom + m_frame.top > m_frame.bottom || r.top < 0.0f) {
            continue;
        }
        const RECTF s = Shift(r, m_frame.left, m_frame.top);
        const float x = (s.left + s.right) / 2.0f - ih / 2.0f;
        const float y = s.top + iw + fBob;
        hud::Icon(0, 77, RECTF{x, x + iw, y, y + ih});
    }
}

// ---- Touches ----

void CShoppingMallPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // A missing control, or one that is not a button, counts as not clicked.
    auto clicked = [this](unsigned int nID) {
        auto* p = dynamic_cast<vx::ui::Button*>(GetControl(nID));
        return p && p->TestClick();
    };
    if (clicked(1004)) {
        PlayUiSoundEffect(2);
        Close();
        return;
    }
    if (clicked(3000)) {
        PlayUiSoundEffect(2);
        OpenVipPage(this);
        return;
    }
    for (int t = 0; t < kTabs; ++t) {
        // The current tab must itself be valid before a switch is accepted, and clicking the tab
        // already shown does not throw away the scroll position.
        if (clicked(2000u + static_cast<unsigned int>(t)) && t != m_nShopType && m_nShopType >= 0 &&
            m_nShopType < kTabs) {
            m_nShopType = t;
            // The offset, the pressed index and the bar's range all belong to the tab just left.
            Reset();
        }
    }
}

bool CShoppingMallPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    m_bDrag = false;
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (!hud::Inside(hud::Rect(this, 1007), pt.x, pt.y)) {
        return bResult;
    }
    // The first finger on the list owns it until it is lifted; another finger is turned away here,
    // and TouchMoved and TouchEnded ignore it by the same id.
    if (m_nTouchID == -1) {
        m_nTouchID = pTouch->getID();
    } else if (m_nTouchID != pTouch->getID()) {
        return bResult;
    }
    m_down[0] = pt.x;
    m_down[1] = pt.y;
    // Touching a scrolling list stops its inertia at once. A list that fits never enters the drag
    // state.
    if (MaxScrollOffset() > 0.0f) {
        m_bDrag = true;
        m_nInertiaFrames = 0;
        m_fInertiaStep = 0.0f;
        m_last[0] = pt.x;
        m_last[1] = pt.y;
    }
    const int n = ShownCount(CurTab());
    for (int i = 0; i < n; ++i) {
        // The rectangles include the current offset, so the button under the finger is found as it
        // is displayed now.
        if (hud::Inside(BuyRect(i, 22.5f), pt.x, pt.y)) {
            m_nPressedIndex = i;
            break;
        }
    }
    return bResult;
}

bool CShoppingMallPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Leaving the button cancels the press for good, since only TouchBegan sets the index. Sliding
    // back onto it does not buy.
    if (m_nPressedIndex >= 0 && !hud::Inside(BuyRect(m_nPressedIndex, 17.5f), pt.x, pt.y)) {
        m_nPressedIndex = -1;
    }
    if (m_bDrag && MaxScrollOffset() > 0.0f) {
        // The last movement is kept as the speed from which TouchEnded starts the inertia. Moving
        // up gives a positive value, which brings later rows into view.
        m_fLastMove = pt.y - m_last[1];
        m_fScrollOffset += m_fLastMove;
        m_last[0] = pt.x;
        m_last[1] = pt.y;
    }
    return bResult;
}

bool CShoppingMallPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Remembered before ReleaseBuy, which sets the index back to -1. Otherwise the release of a
    // buy button could also be taken as a tap on an icon.
    const bool bPressed = m_nPressedIndex >= 0;
    ReleaseBuy();
    if (!bPressed && std::fabs(pt.x - m_down[0]) <= kTapSlop && std::fabs(pt.y - m_down[1]) <= kTapSlop &&
        hud::Inside(hud::Rect(this, 1007), pt.x, pt.y)) {
        TapIcon(pt.x, pt.y);
    }
    // Inertia needs a real swipe, over 120 across or 49 up or down from the start, and a finger
    // still moving by more than 1 in its last step.
    if (MaxScrollOffset() > 0.0f && m_bDrag &&
        (std::fabs(pt.x - m_down[0]) > 120.0f || std::fabs(pt.y - m_down[1]) > 49.0f)) {
        if (m_fLastMove > 1.0f || m_fLastMove < -1.0f) {
            m_nInertiaFrames = 90;
            // Together with the 90 falling steps in ScrollStep the list runs on for about 4.9
            // times the last movement: 20 gives a step of about 0.025 and a way of about 99.
            m_fInertiaStep = m_fLastMove * 4.0f / 8100.0f * 2.5f;
        }
        m_last[0] = m_last[1] = 0.0f;
    }
    m_nTouchID = -1;
    return bResult;
}

// Shows the details of the goods whose icon was hit. The caller has already made sure that the
// touch lies inside the list, as rows scrolled out of view have rectangles too.
void CShoppingMallPage::TapIcon(float x, float y)
{
    const int nTab = CurTab();
    const int n = ShownCount(nTab);
    for (int i = 0; i < n; ++i) {
        if (!hud::Inside(CellRect(1010, i), x, y)) {
            continue;
        }
        const std::string& name =
            nTab == 0 ? m_vecGold[static_cast<size_t>(i)].origname : GoldOffers(nTab)[static_cast<size_t>(i)].origname;
        OpenGoodsLockPage(this, name.c_str(), -1, 1, 0, 0, 0);
        return;
    }
}

// ---- Purchases ----

namespace {

constexpr uint32_t kBuyProductSubID = 97;
constexpr int kBridgePay = 6;
constexpr int kFirstFlushSlot = 82;
constexpr int kHonourSlot = 147;

// The top-up request and the server's answer (1/247, sub-id 97).
#pragma pack(push, 1)
struct tagReqBuyProduct {
    Cmd::t_GameCmdExt head;
    int32_t nIndex;
    float fPrice;
    int32_t nAmount;
    char szOrderID[65];
    char szNotifyURL[256];
    char szChannel[64];
};
#pragma pack(pop)
// Ten bytes of head plus 4 + 4 + 4 + 65 + 256 + 64. The structure is sent as raw bytes, so padding
// or a changed field would shift what follows it.
static_assert(sizeof(tagReqBuyProduct) == 407, "the top-up request is 407 bytes");

using pages::Table;

CShoppingMallPage* Mall() { return pages::Get(&CInterface::GetShoppingMallPage); }

// Turns a hidden page into null, so callers can test presence and visibility in one step.
vx::ui::Dialog* Visible(vx::ui::Dialog* p) { return p && p->IsVisible() ? p : nullptr; }
vx::ui::Dialog* FirstFlush() { return Table() ? Visible(Table()->GetFirstFlushPage()) : nullptr; }
vx::ui::Dialog* Honour() { return Table() ? Visible(Table()->GetHonourEnjoyPage()) : nullptr; }

void PopUp(vx::ui::Dialog* p)
{
    if (p) {
        p->BeginPopup();
    }
}

// A yes/no box of the mall with its no and close answers.
void AskMall(const char* pszText, unsigned int nYesText, MSGBOXCALLBACK pfnYes, MSGBOXCALLBACK pfnNo)
{
    CInterface* t = Table();
    CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr;
    if (!pBox) {
        return;
    }
    pBox->Open(pszText, EMSG_YESNO, pfnYes, pfnNo, nYesText, 30137, 30140, false, false);
    pBox->SetParentDlg(Mall());
    // Closing the box counts as declining. Without this, the page behind would not be brought back
    // as popup by the no answer's callback.
    pBox->SetCloseEvent(pfnNo);
}

// The host of an http(s) address ("" for any other address).
std::string HostOf(const std::string& strURL)
{
    size_t nFrom = 0;
    if (strURL.compare(0, 7, "http://") == 0) {
        nFrom = 7;
    } else if (strURL.compare(0, 8, "https://") == 0) {
        nFrom = 8;
    } else {
        return "";
    }
    const size_t nEnd = strURL.find_first_of(":/?#", nFrom);
    std::string strHost = strURL.substr(nFrom, nEnd == std::string::npos ? std::string::npos : nEnd - nFrom);
    if (strHost.find('@') != std::string::npos) {
        return "";
    }
    // Host names do not depend on case, so they are lowered for a plain comparison. The unsigned
    // char keeps tolower defined for bytes above 127.
    std::transform(strHost.begin(), strHost.end(), strHost.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return strHost;
}

}  // namespace

bool CShoppingMallPage::NotifyAddressAllowed(const char* pszURL)
{
    std::string strService = cc::CCUserDefault::sharedUserDefault()->getStringForKey("account_service");
    if (strService.empty()) {
        strService = "http://127.0.0.1:8080";
    }
    const std::string strHost = HostOf(pszURL ? pszURL : "");
    // The empty test is needed on its own, because two addresses that both yield no host would
    // otherwise compare as equal.
    return !strHost.empty() && strHost == HostOf(strService);
}

// Turns a press that lasted until the release into a purchase, and clears the pressed index on
// each way out.
void CShoppingMallPage::ReleaseBuy()
{
    const int nTab = CurTab();
    // The lists may have been replaced between press and release, so the index is tested again.
    // Both functions below use it without a test of their own.
    if (m_nPressedIndex < 0 || m_nPressedIndex >= ShownCount(nTab)) {
        m_nPressedIndex = -1;
        return;
    }
    if (nTab == 0) {
        ReleaseTopUp();
    } else {
        ReleaseGoldOffer();
    }
    m_nPressedIndex = -1;
}

// Only asks for a top-up. The price, amount and order number come with the server's answer, and
// OnRetBuyProduct then asks the player to confirm.
void CShoppingMallPage::ReleaseTopUp()
{
    PlayUiSoundEffect(3);
    vx::console::OutputEx(14, "Request Buy Product[%d]\n", m_nPressedIndex);
    // Zeroed, so the price, amount, order and address fields go out empty; the request carries
    // just the offer's index and the channel.
    tagReqBuyProduct cmd{};
    cmd.head.head.byCmd = 1;
    cmd.head.head.byParam = 247;
    cmd.head.dwSubId = kBuyProductSubID;
    // The server's index of the offer, not its position in the list.
    cmd.nIndex = m_vecGold[static_cast<size_t>(m_nPressedIndex)].index;
    vx::net::CopyTextField(cmd.szChannel, sizeof(cmd.szChannel), cc::getDeviceChannelCode().c_str());
    gm::SendMsgToServer(&cmd.head.head, static_cast<int>(sizeof(cmd)));
    // Noted as waiting until OnRetBuyProduct sets it back to kNoTopUp.
    m_nPendingTopUp = cmd.nIndex;
}

// Goes through the obstacles in order: limit used up, VIP level too low, unknown currency, too
// little balance. Only when none applies does it store the offer's index and open the count input;
// BuyGoodsByGold later takes that index up.
void CShoppingMallPage::ReleaseGoldOffer()
{
    const int nTab = CurTab();
    const SELLVIP& o = GoldOffers(nTab)[static_cast<size_t>(m_nPressedIndex)];
    CPlayer* pMain = Main();
    if (o.remain == 0 || !pMain) {
        return;
    }
    PlayUiSoundEffect(3);
    if (static_cast<int64_t>(pMain->GetVipLevel()) < o.viplevel) {
        char sz[256];
        FormatCut(sz, sizeof(sz), Text(180495), o.viplevel);
        AskMall(sz, 180496, ShowVipPage, CancelShowVipPage);
        return;
    }
    const int64_t nPrice = o.saletype == 1 || o.saletype == 2 ? o.costless : o.cost;
    // The item tab is paid in gold whatever its cost type says. On the other two tabs 0 is gold
    // and 1 is money, and any further type ends the purchase.
    const bool bGold = nTab == 1 || o.costtype == 0;
    if (nTab != 1 && o.costtype != 0 && o.costtype != 1) {
        return;
    }
    // Held in a signed 64-bit value, so the unsigned balances keep their full range in the
    // comparison and the division below.
    const int64_t nBalance = bGold ? pMain->GetGold() : pMain->GetMoney();
    if (nBalance < nPrice) {
        if (bGold) {
            AskMall(Text(180371), 180431, GoToBuyGold, CancelGoToBuyGold);
            return;
        }
        const zConfigTable* pVip = GetVipListTable();
        const uint32_t nRow = pMain->GetVipLevel();
        // The way to pray for money is offered from level 21 while a free or paid use is left for
        // the player's VIP row; otherwise a notice has to do.
        if (pVip && pMain->GetLevel() >= 21 &&
            (pMain->GetVarInt("FREE_BLESS_COUNT") < pVip->cellToInt32(nRow, "freebless") ||
             pMain->GetVarInt("PAY_BLESS_COUT") < pVip->cellToInt32(nRow, "paybless"))) {
            AskMall(Text(180474), 30136, VipShopPrayMoney, VipShopCancelPrayMoney);
        } else {
            gm::TNotify(180051, "#00ccff", nullptr, nullptr);
        }
        return;
    }
    (nTab == 1 ? m_nItemBuyIndex : nTab == 2 ? m_nVipBuyIndex : m_nMaterialBuyIndex) = o.index;
    // A free offer is bounded by its limit alone; an unlimited free offer by 9,999.
    uint32_t nMax = o.numlimit;
    // At most what the balance pays for: 1000 at a price of 300 allows 3, and a limit of 2 lowers
    // that to 2. The test for at least 1 also keeps the division away from a price of 0.
    if (nPrice >= 1) {
        nMax = std::min<uint64_t>(o.numlimit, static_cast<uint64_t>(nBalance / nPrice));
    } else if (o.numlimit == UINT32_MAX) {
        nMax = 9999;
    }
    CInterface* t = Table();
    if (CInputNumOrTextPage* pInput = t ? t->GetInputNumOrTextPage() : nullptr) {
        pInput->Open(EINPUT_MALLGOLD, Text(180297), nMax, 1, 1, this, 0);
    }
}

// Sends the purchase for the offer chosen in ReleaseGoldOffer. Each of the three tabs has its own
// stored index, so the tab must still be the one chosen from.
void CShoppingMallPage::BuyGoodsByGold(int nCount)
{
    CPlayer* pMain = Main();
    const int nTab = CurTab();
    if (nTab == 0) {
        return;
    }
    // A reference, so the reset at the end clears the member itself and one choice cannot be
    // bought a second time.
    int& nIndex = nTab == 1 ? m_nItemBuyIndex : nTab == 2 ? m_nVipBuyIndex : m_nMaterialBuyIndex;
    // 0 stands for no chosen offer.
    if (nIndex > 0 && pMain) {
        if (nTab == 1) {
            pMain->BuyGoodsCostGold(nIndex, nCount);
        } else if (nTab == 2) {
            pMain->BuyVipGoods(nIndex, nCount);
        } else {
            pMain->BuyMaterialGoods(nIndex, nCount);
        }
    }
    nIndex = 0;
}

// Leaves out as it was when no offer has this index, so the caller should pass a freshly made one.
void CShoppingMallPage::GetSellGoodsInfo(int nIndex, SELLGOODS& out) const
{
    for (const SELLGOODS& g : m_vecGold) {
        if (g.index == nIndex) {
            out = g;
            return;
        }
    }
}

void CShoppingMallPage::OnRetBuyProduct(int nIndex, const char* pszOrderID, const char* pszNotifyURL, float fPrice,
                                        int nAmount)
{
    // Cleared before the address is tested, so a refused answer does not leave the top-up waiting.
    m_nPendingTopUp = kNoTopUp;
    if (!NotifyAddressAllowed(pszNotifyURL)) {
        vx::console::OutputEx(12, "top-up answer refused: notify address not on the account service's host\n");
        return;
    }
    SELLGOODS offer;
    GetSellGoodsInfo(nIndex, offer);
    // An unknown offer keeps name id 0 here and is shown with an empty name.
    const char* pszName = offer.nameid ? Text(offer.nameid) : "";
    // The box shows the price and the amount that go into the order.
    const double dPrice = static_cast<double>(fPrice);
    char sz[256];
    char szVar[128];
    std::snprintf(szVar, sizeof(szVar), "DW_SHOPPING_MALL_%s_%d", offer.origname.c_str(), offer.liunumber);
    CPlayer* pMain = Main();
    // Picks the question: a single piece is named, a first purchase with a bonus shows amount and
    // bonus, and the rest show the amount alone. The counter is the one the first-purchase badge
    // uses.
    if (offer.sellnum == 1) {
        FormatCut(sz, sizeof(sz), Text(10655), dPrice, pszName);
    } else if (pMain && pMain->GetVarInt(szVar) == 0 && offer.buybacknum >= 1) {
        FormatCut(sz, sizeof(sz), Text(10656), dPrice, nAmount, static_cast<int>(offer.buybacknum));
    } else {
        FormatCut(sz, sizeof(sz), Text(10650), dPrice, nAmount);
    }
    CInterface* t = Table();
    CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr;
    if (!pBox) {
        return;
    }
    // The box belongs to whichever page the player is looking at, as a top-up can also be
    // confirmed while one of these two pages is open.
    vx::ui::Dialog* pParent = Honour();
    if (!pParent) pParent = FirstFlush();
    if (!pParent) pParent = this;
    pBox->Open(sz, EMSG_YESNO, OnYsePurchaseGold, OnNoPurchaseGold, 10176, 30137, 30140, false, false);
    pBox->SetParentDlg(pParent);
    pBox->SetCloseEvent(OnNoPurchaseGold);
    // Plain arrays without pointers, because the record is passed on as raw bytes and
    // OnYsePurchaseGold copies it back with memcpy. A std::string member would not survive that.
    tagPurchaseRecord record{};
    vx::net::CopyTextField(record.szAppProductID, sizeof(record.szAppProductID), offer.appproductid.c_str());
    vx::net::CopyTextField(record.szSelkaProductID, sizeof(record.szSelkaProductID), offer.selkaproductid.c_str());
    gm::CutUtf8(pszName, record.szName, sizeof(record.szName));
    vx::net::CopyTextField(record.szOrderID, sizeof(record.szOrderID), pszOrderID);
    vx::net::CopyTextField(record.szNotifyURL, sizeof(record.szNotifyURL), pszNotifyURL);
    record.fPrice = fPrice;
    record.nAmount = nAmount;
    pBox->SetParamYes(&record, static_cast<int>(sizeof(record)));
}

// Builds the payment order as one line of JSON from the confirmed record. All values are written
// as strings, the server id, price and amount included.
std::string CShoppingMallPage::BuildPurchaseOrder(const tagPurchaseRecord& record, const char* pszUserID, int nServerID)
{
    // Each field read only up to its own size, whatever the record holds.
    auto field = [](const char* p, size_t n) { return std::string(p, strnlen(p, n)); };
    char szPrice[64];
    // Always two decimals, so 4.5 becomes "4.50".
    std::snprintf(szPrice, sizeof(szPrice), "%.2f", static_cast<double>(record.fPrice));
    const std::string strServer = std::to_string(nServerID);
    const std::string strAmount = std::to_string(record.nAmount);
    json_t* pRoot = json_object();
    auto put = [pRoot](const char* pszKey, const std::string& strValue) {
        // The object takes over the new string's reference, so it needs no release of its own.
        // Jansson makes no string from invalid UTF-8, and the key is then left out.
        json_object_set_new(pRoot, pszKey, json_stringn(strValue.data(), strValue.size()));
    };
    put("AppStore", field(record.szAppProductID, sizeof(record.szAppProductID)));
    put("selkaprodID", field(record.szSelkaProductID, sizeof(record.szSelkaProductID)));
    put("item", field(record.szName, sizeof(record.szName)));
    put("order", field(record.szOrderID, sizeof(record.szOrderID)));
    put("userId", pszUserID ? pszUserID : "");
    put("serverId", strServer);
    put("url", field(record.szNotifyURL, sizeof(record.szNotifyURL)));
    put("singlePrice", szPrice);
    put("amount", strAmount);
    // Keeps the keys in the order of the calls above. The result is null on failure, which gives
    // an empty order.
    char* pszText = json_dumps(pRoot, JSON_COMPACT | JSON_PRESERVE_ORDER);
    std::string strOrder = pszText ? pszText : "";
    // The text from json_dumps belongs to the caller, and free accepts the null of a failed dump.
    free(pszText);
    json_decref(pRoot);
    return strOrder;
}

void OnYsePurchaseGold(void* pParam)
{
    CShoppingMallPage* pMall = Mall();
    // The page behind the box is brought back before the record is looked at, so the player
    // returns to it even when no order can be made.
    if (vx::ui::Dialog* p = FirstFlush()) {
        p->BeginPopup();
    } else if (vx::ui::Dialog* q = Honour()) {
        q->BeginPopup();
    } else {
        PopUp(pMall);
    }
    CPlayer* pMain = Main();
    if (!pParam || !pMain) {
        return;
    }
    CShoppingMallPage::tagPurchaseRecord record;
    // Copied out of the untyped pointer, which makes no demand on its alignment; the size must
    // match what OnRetBuyProduct handed to the box.
    std::memcpy(&record, pParam, sizeof(record));
    const int nServer = cc::CCUserDefault::sharedUserDefault()->getIntegerForKey("lastzoneid");
    const std::string strOrder = CShoppingMallPage::BuildPurchaseOrder(record, pMain->GetAccountID(), nServer);
    // The payment's outcome is only logged by the channel; the gold comes from the server.
    cc::CallJavaFunction(kBridgePay, strOrder.c_str());
}

void OnNoPurchaseGold(void*)
{
    if (vx::ui::Dialog* p = FirstFlush()) {
        p->BeginPopup();
    } else if (vx::ui::Dialog* q = Honour()) {
        q->BeginPopup();
    } else {
        // Unlike the yes answer, declining brings the mall back only if it is still visible.
        PopUp(Visible(Mall()));
    }
}

void GoToBuyGold(void*)
{
    if (CShoppingMallPage* pMall = Mall()) {
        // Tab 0 holds the top-up offers. It is set before Reset, which then prepares the list and
        // the bar for it.
        pMall->m_nShopType = 0;
        pMall->Reset();
        pMall->BeginPopup();
    }
}

void CancelGoToBuyGold(void*) { PopUp(Mall()); }

void VipShopPrayMoney(void*) { OpenQIFUPage(Mall()); }

void VipShopCancelPrayMoney(void*) { PopUp(Visible(Mall())); }

void ShowVipPage(void*) { OpenVipPage(Mall()); }

void CancelShowVipPage(void*) { PopUp(Visible(Mall())); }
