// Goods description popup.
//   Showing: ShowGoodDesc (by id, by object), PriceTexts, ChooseButtons, ReadGuides, SetUpColumn
//   Opening and closing: Open, Close, HandleInput, MoveControlPlace
//   Buttons: GetFunctionControlIndex, TouchFunctionBt (actions in GoodDescActions.cpp)
//   Frame: Render, RenderColumn, RenderGuides, RenderButtons
//   Touches: TouchBegan, TouchMoved, TouchEnded

#include "interface/items/GoodDesc2Page.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <jansson.h>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/framework/Interface.h"
#include "interface/growth/PlayersinfoPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/BackpackPage.h"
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
#include "vxUI/vxUIManager.h"

namespace {

// Describes one goods item in a popup, with the worn piece beside it for equipment, action buttons
// and a list of guides. Both ShowGoodDesc forms clear the old content, fill the columns, then set
// up areas and guides and call Open: one follows goods of the player by id, the other describes a
// copy the popup owns. A non-empty m_strSeeUUID2 means two columns, the compared piece left and
// the shown one right. Touch handlers for the buttons merely store points; RenderButtons turns
// them into presses and actions in the next frame.
constexpr int kListRows = 4;
// RenderButtons also relies on this width through its own numbers: 84 is half of it, and the
// pressed face of 178 adds 5 on either side. Change them together.
constexpr float kButtonWidth = 168.0f;

struct ButtonLook {
    int text;
    unsigned int icon;
};
// Label text and normal icon (image set 0) of buttons 1-16.
constexpr ButtonLook kButtons[17] = {{0, 0},       {80004, 16},  {80006, 16},  {80130, 109}, {80016, 16},
                                     {80131, 16},  {30350, 109}, {80067, 109}, {80080, 109}, {80014, 109},
                                     {30400, 109}, {10329, 109}, {80005, 109}, {30397, 109}, {80080, 109},
                                     {80133, 109}, {30747, 109}};
// Indexed by the tier from StarTier. The icon numbers are not consecutive, so they cannot be
// computed from the tier; Render uses the last entry for a tier outside 0 to 5.
constexpr unsigned int kStarIcons[6] = {38, 39, 40, 42, 43, 44};

using pages::Table;
using pages::Main;
using pages::Text;
// These two types get the comparison with the worn piece and the star, gem and wear buttons, and
// no price text in control 1401.
bool IsEquip(uint32_t t) { return t == 2 || t == 3; }

// The outline of a line drawn in a colour on the slate panels: none for a dark
// colour (it reads as it is), black for a light or saturated one.
uint32_t GoodDescOutline(uint32_t dwColor)
{
    // A brightness from 0 to 1 with green weighing most; alpha is ignored. Grey 0x808080 gives 128
    // / 255 = 0.50 and a black outline, 0x303030 gives 0.19 and none.
    const float fLight = (0.2126f * static_cast<float>((dwColor >> 16) & 0xFFu) +
                          0.7152f * static_cast<float>((dwColor >> 8) & 0xFFu) +
                          0.0722f * static_cast<float>(dwColor & 0xFFu)) /
                         255.0f;
    return fLight < 0.25f ? 0u : 0xFF000000u;
}
int Var(const char* psz)
{
    CPlayer* p = Main();
    // Without a player each feature variable reads as 0, which the callers treat as not unlocked.
    return p ? p->GetVarInt(psz) : 0;
}
// Null counts as no holes, so ChooseButtons can pass a missing compared piece.
bool HasHoles(const CGoods* g) { return g && (g->getEGP(EGP_HOLE_NUM) != 0 || g->checkEGP(EGP_HOLE_WEAPEAN)); }

// value / n grouped, through 32001 when n >= 2, then the unit text.
void PricePart(unsigned int nValue, unsigned int n, int nUnit, std::string& out)
{
    std::string num;
    // The value is for the whole stack and is shown per piece, remainder dropped: 600 for 3 pieces
    // reads 200, and 100 for 3 reads 33. n must be at least 1, which PriceTexts ensures.
    gm::ChangeNum2Simple(static_cast<int>(nValue / n), num, true);
    if (n >= 2) {
        char sz[256];
        FormatCut(sz, sizeof(sz), Text(32001), static_cast<int>(n), num.c_str());
        out += sz;
    } else {
        out += num;
    }
    out += Text(nUnit);
}

// Gold comes first, then money, with a gap only if both are there. With neither the text is empty,
// and Render then leaves out the price label.
std::string PriceText(unsigned int nGold, unsigned int nMoney, unsigned int n)
{
    std::string out;
    if (nGold != 0) {
        PricePart(nGold, n, 30355, out);
    }
    if (nMoney != 0) {
        if (nGold != 0) {
            out += "        ";
        }
        PricePart(nMoney, n, 30110, out);
    }
    return out;
}

RECTF RectOf(vx::ui::Dialog* p, unsigned int id) { return hud::Rect(p, id); }

}  // namespace

// The copy made for showing by object belongs to the popup and is kept between showings, so it is
// freed here.
CGoodDesc2Page::~CGoodDesc2Page() { delete m_pObject; }

bool CGoodDesc2Page::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_guides.reserve(16);
    return true;
}

const CGoods* CGoodDesc2Page::ShownGoods() const
{
    if (m_bObjectShown) {
        return m_pObject;
    }
    CPlayer* pMain = Main();
    // Looked up by id on each call instead of keeping the pointer, so goods that have left the bag
    // come back as null and Render can close the popup.
    return pMain && !m_strSeeUUID.empty() ? pMain->GetGoodsByID(m_strSeeUUID.c_str()) : nullptr;
}

float CGoodDesc2Page::LineHeight() const
{
    // Gives 5 without a font, so the line counts that divide by it do not divide by zero.
    return static_cast<float>((m_pFont ? m_pFont->GetFontSize() : 0) + 5);
}

// ---- Showing ----

void CGoodDesc2Page::ShowGoodDesc(const char* pszUUID, int nPageType)
{
    CPlayer* pMain = Main();
    // An unknown id returns before anything is cleared, so a popup already on screen keeps its
    // content.
    if (!pMain || !pszUUID || !pMain->GetGoodsByID(pszUUID)) {
        return;
    }
    ClearDescContent();
    m_strSeeUUID = pszUUID;
    m_nPageType = nPageType;
    for (Column& c : m_col) {
        // Zeroed for both columns, since PriceTexts reads a price of 0 as none and a column
        // without goods must not show the last one's.
        c.nSellMoney = c.nSellGold = 0;
    }
    const CGoods* pGoods = pMain->GetGoodsByID(pszUUID);
    if (!pGoods->checkEGP(EGP_GOODSTYPE)) {
        return;
    }
    const CGoods* pCompared = nullptr;
    // A piece seen on the equipment page is the worn one itself, so it gets no comparison.
    if (IsEquip(pGoods->GetGoodsType()) && (nPageType == GOODDESC_BAG || nPageType == GOODDESC_OTHER)) {
        if (!pGoods->checkEGP(EGP_EQUIPPOS)) {
            return;
        }
        pCompared = pMain->GetGoodsByPosInEquip(static_cast<int>(pGoods->getEGP(EGP_EQUIPPOS)));
    }
    // The worn piece takes the left column and pushes the shown goods to the right. With nothing
    // worn in that place the shown goods stand alone on the left, so code that needs their column
    // has to ask which case holds.
    if (pCompared) {
        m_strSeeUUID2 = pCompared->GetUUID();
        SetGoodDescLineInfoLeft(m_strSeeUUID2.c_str(), m_col[0].head, m_col[0].body, m_col[0].nSellMoney,
                                m_col[0].nSellGold, 0, nullptr);
        SetGoodDescLineInfoRight(m_strSeeUUID.c_str(), m_col[1].head, m_col[1].body, m_col[1].nSellMoney,
                                 m_col[1].nSellGold, 0, nullptr);
    } else {
        SetGoodDescLineInfoLeft(m_strSeeUUID.c_str(), m_col[0].head, m_col[0].body, m_col[0].nSellMoney,
                                m_col[0].nSellGold, 0, nullptr);
    }
    PriceTexts(pGoods, pCompared ? pCompared : pGoods);
    const bool bRight = !m_strSeeUUID2.empty();
    for (unsigned int id : {2000u, 2100u, 2102u, 2103u, 2104u, 2400u, 2401u}) {
        if (vx::ui::Window* p = GetControl(id)) {
            p->ShowWindow(bRight);
        }
    }
    if (nPageType == GOODDESC_BAG || nPageType == GOODDESC_EQUIP) {
        ChooseButtons(pGoods, pCompared);
    }
    // Buttons of every page type.
    if (pGoods->GetUseFunctionName().size() >= 2) {
        // Buttons are keyed by kind, so adding one that ChooseButtons has already added does not
        // double it.
        m_buttons[BT_USE] = BT_USE;
    }
    // Makes RenderButtons draw the compose buttons with a different label, colour and an extra
    // icon.
    m_bSpecialStone = std::string(pGoods->GetOrigName()).find("xingshi") != std::string::npos;
    if (const zConfigTable* pTable = GetGoodsTable(); pTable && pTable->cellToInt32(pGoods->GetOrigName(), "bchanggeuse") > 0) {
        m_buttons[BT_EXCHANGE] = BT_EXCHANGE;
    }
    // Must come after all the additions above: locked goods of type 1 lose whatever buttons they
    // were given.
    if (pGoods->GetGoodsType() == 1 && pGoods->getEGP(EGP_EQUIPLOCK) != 0) {
        m_buttons.clear();
    }
    // Needs the star and gem marks that ChooseButtons set, because they decide the size of the
    // description area. Open comes last since it places the button controls from the finished
    // m_buttons.
    FillColumnsState(pGoods, pCompared);
    ReadGuides(pGoods);
    Open();
}

void CGoodDesc2Page::ShowGoodDesc(const CGoods* pGoods, int nPageType)
{
    if (!Main() || !pGoods) {
        return;
    }
    ClearDescContent();
    // The popup describes its own copy: the caller's object may go back to its pool.
    if (!m_pObject) {
        // Made at the first showing by object and refilled at later ones.
        m_pObject = new CGoods();
    }
    m_pObject->ResetProperty();
    json_t* pCopy = json_object();
    // The copy is made by writing the goods out as JSON and letting the new object decode it. The
    // "_new" calls take over the values given to them, so releasing pCopy alone frees the whole
    // tree.
    json_object_set_new(pCopy, "origname", json_string(pGoods->GetOrigName()));
    json_object_set_new(pCopy, "uuid", json_string(pGoods->GetUUID()));
    json_t* pArray = json_array();
    for (const auto& [pid, value] : pGoods->GetProperties()) {
        json_t* pEntry = json_object();
        json_object_set_new(pEntry, "pid", json_integer(pid));
        json_object_set_new(pEntry, "pvalue", json_integer(value));
        json_array_append_new(pArray, pEntry);
    }
    json_object_set_new(pCopy, "propertyarray", pArray);
    char* pszJson = json_dumps(pCopy, JSON_COMPACT);
    json_decref(pCopy);
    m_pObject->json_decode(pszJson ? pszJson : "");
    // The dumped text is allocated by jansson and belongs to the caller. It is null if the dump
    // failed, in which case an empty text was decoded and free does nothing.
    std::free(pszJson);
    m_bObjectShown = true;
    m_nPageType = nPageType;
    for (Column& c : m_col) {
        c.nSellMoney = c.nSellGold = 0;
    }
    SetGoodDescLineInfoLeft("", m_col[0].head, m_col[0].body, m_col[0].nSellMoney, m_col[0].nSellGold, 0, m_pObject);
    // This way of showing does not go through PriceTexts or ChooseButtons; it writes the money
    // price itself, undivided.
    if (!IsEquip(m_pObject->GetGoodsType()) && m_col[0].nSellMoney != 0) {
        std::string num;
        gm::ChangeNum2Simple(static_cast<int>(m_col[0].nSellMoney), num, false);
        num += Text(30110);
        hud::SetText(GetControl(1401), num.c_str());
    }
    for (unsigned int id : {2000u, 2100u, 2102u, 2103u, 2104u, 2400u, 2401u}) {
        if (vx::ui::Window* p = GetControl(id)) {
            p->ShowWindow(false);
        }
    }
    // Here holes alone decide the gem row, while for the player's own goods the inlay feature must
    // be unlocked as well.
    m_col[0].bGem = HasHoles(m_pObject);
    FillColumnsState(m_pObject, nullptr);
    ReadGuides(m_pObject);
    Open();
}

void CGoodDesc2Page::PriceTexts(const CGoods* pShown, const CGoods* pLeft)
{
    // The count of the left column's goods; without a comparison both arguments are the same
    // goods. At least 1, because PricePart divides by it.
    const unsigned int n = std::max<uint32_t>(pLeft->getEGP(EGP_CURRENTACCOUNT), 1u);
    const unsigned int m = std::max<uint32_t>(pShown->getEGP(EGP_CURRENTACCOUNT), 1u);
    std::string left;
    // Price type 3 replaces the selling price by the goods' own price. That one is not divided: a
    // price of 50 on a stack of 4 is shown as 50 with the 4 beside it. The label set here lasts
    // until Close puts 40526 back.
    if (pShown->getEGP(EGP_PRICE_TYPE) == 3) {
        std::string num;
        gm::ChangeNum2Simple(static_cast<int>(pShown->getEGP(EGP_PRICE)), num, true);
        num += Text(160144);
        if (n >= 2) {
            char sz[256];
            FormatCut(sz, sizeof(sz), Text(32001), static_cast<int>(n), num.c_str());
            left = sz;
        } else {
            left = num;
        }
        m_nPriceLabel = 160159;
    } else if (m_col[0].nSellGold != 0 || m_col[0].nSellMoney != 0) {
        left = PriceText(m_col[0].nSellGold, m_col[0].nSellMoney, n);
        m_nPriceLabel = 40526;
    }
    if (!IsEquip(pShown->GetGoodsType())) {
        hud::SetText(GetControl(1401), left.c_str());
    }
    if (m_col[1].nSellGold != 0 || m_col[1].nSellMoney != 0) {
        hud::SetText(GetControl(2401), PriceText(m_col[1].nSellGold, m_col[1].nSellMoney, m).c_str());
    }
}

void CGoodDesc2Page::ChooseButtons(const CGoods* pGoods, const CGoods* pCompared)
{
    const uint32_t t = pGoods->GetGoodsType();
    const bool bLocked = pGoods->getEGP(EGP_EQUIPLOCK) != 0;
    const bool bQuality = pGoods->getEGP(EGP_PINZHI) != 0;
    const bool bSell = !pGoods->checkEGP(EGP_SELL_UNABLE);
    const unsigned int n = std::max<uint32_t>(pGoods->getEGP(EGP_CURRENTACCOUNT), 1u);
    // Marks for the shown goods go to the right column if a worn piece fills the left one.
    Column& shownCol = m_col[pCompared ? 1 : 0];
    auto add = [this](int k) { m_buttons[k] = k; };
    if (IsEquip(t)) {
        if (Var("function_qianghua") > 0 && !bLocked && bQuality) {
            add(BT_QIANGHUA);
        }
        if (Var("function_inlay") > 0 && !bLocked) {
            if (HasHoles(pGoods)) {
                add(BT_INLAY);
                shownCol.bGem = true;
            }
            if (HasHoles(pCompared)) {
                m_col[0].bGem = true;
            }
        }
        // The bag offers to wear the piece, the equipment page to take it off. For page type
        // GOODDESC_EQUIP the take-off button also needs its variable, which RenderButtons tests
        // again in each frame.
        if (m_nPageType == GOODDESC_BAG) {
            add(BT_DECOMPOSE);
            add(BT_WEAR);
        } else if (m_nPageType == GOODDESC_EQUIP && Var("mainbar_hicon_8") > 0) {
            add(BT_TAKEOFF);
        }
        if (Var("function_upstar") > 0 && !bLocked) {
            if (bQuality) {
                add(BT_UPSTAR);
                shownCol.bStar = true;
                shownCol.nStar = static_cast<int>(pGoods->getEGP(EGP_EUIP_STAR));
            }
            // The worn piece gets its star row by its own quality, whatever the shown goods have.
            if (pCompared && pCompared->getEGP(EGP_PINZHI) != 0) {
                m_col[0].bStar = true;
                m_col[0].nStar = static_cast<int>(pCompared->getEGP(EGP_EUIP_STAR));
            }
        }
        if (Var("function_xilian") > 0 && !bLocked && bQuality) {
            add(BT_WASH);
        }
    } else if (t == 0) {
        if (bSell) add(BT_SELL);
    } else if (t == 16) {
        add(BT_DECOMPOSE);
    } else if (t == 5 || t == 6 || t == 7 || t == 13) {
        if (bSell) add(BT_SELL);
        const zConfigTable* pTable = GetGoodsTable();
        // Composing is offered only if the goods table names a next stage for these goods.
        if (Var("function_gemcom") > 0 && pTable && pTable->cellToInt32(pGoods->GetOrigName(), "nextorigname") != 0) {
            add(BT_COMPOSE);
        }
    } else if (t == 14) {
        if (bSell) add(BT_SELL);
        const zConfigTable* pTable = GetXSCompoundTable();
        const int c = pTable ? pTable->cellToInt32(pGoods->GetOrigName(), "compundnum") : 0;
        if (Var("function_gemcom") > 0 && c != 0) {
            add(BT_SPECIALCOMPOSE);
            // A batch must be worth at least two rounds: with 3 pieces a round it is offered from
            // 6 pieces on, not at 5. The single compose button does not depend on the amount.
            if (n >= 2u * static_cast<unsigned int>(c)) {
                add(BT_SPECIALBATCH);
            }
        }
    } else if (bSell) {
        add(BT_SELL);
    }
    // Stands apart from the chain above because type 1 also takes the sell button from its last
    // branch.
    if (t == 1) {
        if (n > 1) add(BT_USEALL);
        add(BT_USE);
    }
}

void CGoodDesc2Page::StarTier(int nStar, int& nTier, int& nStars)
{
    nTier = nStar / 10;
    nStars = nStar % 10;
    // A full ten counts as ten stars of the tier below, not as none of the next: 7 gives tier 0
    // with 7 stars, 10 gives tier 0 with 10, 11 gives tier 1 with 1 and 20 gives tier 1 with 10.
    if (nStar >= 10 && nStars == 0) {
        nTier = nStar / 10 - 1;
        nStars = 10;
    }
}

void CGoodDesc2Page::FillColumnsState(const CGoods* pShown, const CGoods* pCompared)
{
    (void)pShown;
    // Showing by object skips ChooseButtons, so its star row is decided here.
    if (m_bObjectShown && pShown->getEGP(EGP_EUIP_STAR) != 0) {
        m_col[0].bStar = true;
        m_col[0].nStar = static_cast<int>(pShown->getEGP(EGP_EUIP_STAR));
    }
    const int nColumns = pCompared ? 2 : 1;
    for (int c = 0; c < 2; ++c) {
        // Stops a fling left from the last goods, which would otherwise scroll the new text.
        m_col[c].fSpeed = 0.0f;
        m_col[c].nCounter = 0;
    }
    for (int c = 0; c < nColumns; ++c) {
        SetUpColumn(c);
    }
}

void CGoodDesc2Page::SetUpColumn(int c)
{
    Column& col = m_col[c];
    const unsigned int base = c == 0 ? 1000u : 2000u;
    // Stars add 1 and gems add 2, which picks one of four description areas and its scrollbar.
    // With both rows in the right column nArea is 3, so the area is control 2203 and the bar 2303.
    col.nArea = (col.bStar ? 1 : 0) + (col.bGem ? 2 : 0);
    if (vx::ui::Window* p = GetControl(base + 500)) p->ShowWindow(col.bStar);
    if (vx::ui::Window* p = GetControl(base + 501)) p->ShowWindow(col.bStar);
    if (vx::ui::Window* p = GetControl(base + 502)) p->ShowWindow(col.bStar);
    if (vx::ui::Window* p = GetControl(base + 600)) p->ShowWindow(col.bGem);
    if (vx::ui::Window* p = GetControl(base + 601)) p->ShowWindow(col.bGem);
    if (col.bStar) {
        int nTier = 0, nStars = 0;
        StarTier(col.nStar, nTier, nStars);
        char sz[256];
        FormatCut(sz, sizeof(sz), Text(30341), nTier, nStars);
        hud::SetText(GetControl(base + 501), sz);
    }
    vx::ui::Window* pArea = GetControl(base + 200 + static_cast<unsigned int>(col.nArea));
    if (pArea) {
        pArea->ShowWindow(true);
    }
    const float fAreaH = pArea ? hud::Height(*pArea->GetRect()) : 0.0f;
    // The scroll offset is the height at which the first body line is drawn, and later lines go
    // down from it. Area height less 30 is therefore the start of the text, and a larger offset
    // scrolls towards its end.
    col.nOffset = static_cast<int>(fAreaH - 30.0f);
    const float h = LineHeight();
    const float L = static_cast<float>(col.body.size());
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(base + 300 + static_cast<unsigned int>(col.nArea)))) {
        // Counted in lines: 20 lines of 25 in an area of 300 leave (500 - 300) / 25 = 8 steps.
        // Text shorter than the area gives 0.
        pBar->SetMaxPos(std::max(0, static_cast<int>((L * h - fAreaH) / h)));
        pBar->SetPos(0);
        pBar->ShowWindow(h > 0.0f && L >= fAreaH / h);
    }
}

void CGoodDesc2Page::ReadGuides(const CGoods* pShown)
{
    m_guides.clear();
    m_fListOffset = 0.0f;
    m_nListCounter = 0;
    const zConfigTable* pTable = GetWingUpdateGoodsFromTable();
    if (!pTable) {
        return;
    }
    const char* pszRow = pShown->GetOrigName();
    char sz[64];
    auto cell = [&](const char* pszColumn, int n) {
        // Columns are numbered from 1, as in name1, name2. The buffer is shared with the loop
        // below, so each use must write it anew.
        std::snprintf(sz, sizeof(sz), "%s%d", pszColumn, n);
        return pTable->cellToInt32(pszRow, sz);
    };
    for (int n = 1; n < 1000; ++n) {
        GoodsInfoGuide g;
        g.name = cell("name", n);
        // The first number without a name ends the list, so a gap in the numbering hides the
        // guides after it.
        if (g.name == 0) {
            break;
        }
        g.mapid = cell("mapid", n);
        g.sceneid = cell("sceneid", n);
        g.imagesetid = cell("imagesetid", n);
        g.iconid = cell("iconid", n);
        std::snprintf(sz, sizeof(sz), "touchfunction%d", n);
        g.touchfunction = pTable->cell(pszRow, sz);
        g.touchbttext = cell("touchbttext", n);
        g.level = cell("level", n);
        m_guides.push_back(std::move(g));
    }
}

// ---- Opening and closing ----

void CGoodDesc2Page::Open()
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const int nState = gm::GetGameState();
    vx::ui::Dialog* pCurrent = pUI->GetPopUpDialog();
    // The popup must not become its own parent when it is shown again while open. In the three
    // states listed the dialog below is not remembered, so Close has none to return to.
    if (pCurrent && pCurrent != this && nState != E_FIGHTLOOP && nState != E_JINGJICHANG && nState != E_SPIDERCAVE) {
        m_pParent = pCurrent;
    }
    PlayUiSoundEffect(1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    // Done at each opening, since the set of buttons differs from goods to goods.
    MoveControlPlace();
    BeginPopup();
}

void CGoodDesc2Page::Close()
{
    m_nPressedButton = 0;
    m_bListDrag = false;
    m_fListOffset = 0.0f;
    m_nPriceLabel = 40526;
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Ends the popup only if this one is on top; otherwise another dialog's popup would be ended.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    if (gm::GetGameState() == E_MAINLOOP && m_pParent) {
        vx::ui::Dialog* pCurrent = pUI->GetPopUpDialog();
        // A dialog that is now on top goes before the remembered parent. It is raised only if
        // visible, whereas the parent is raised in either case.
        vx::ui::Dialog* pBack = pCurrent && pCurrent != this ? pCurrent : m_pParent;
        if (pBack->IsVisible() || pBack == m_pParent) {
            pBack->BeginPopup();
        }
    }
    m_pParent = nullptr;
    m_bSpecialStone = false;
}

void CGoodDesc2Page::HandleInput()
{
    vx::ui::Window* pClose = GetControl(10000);
    const bool bShown = !m_strSeeUUID.empty() || m_bObjectShown;
    // With neither an id nor an object there is nothing to describe, so the popup closes itself.
    if (!bShown) {
        Close();
        return;
    }
    auto* pButton = dynamic_cast<vx::ui::Button*>(pClose);
    if (pButton && pButton->TestClick()) {
        CInterface* pTable = Table();
        vx::ui::Dialog* pOther = pTable ? pTable->GetPlayersinfoPage() : nullptr;
        PlayUiSoundEffect(2);
        Close();
        // Checked after Close, which may have raised the parent: a visible player page has to end
        // up in front of it.
        if (pOther && pOther->IsVisible()) {
            pOther->BeginPopup();
        }
    }
}

uint32_t CGoodDesc2Page::DescOutline(uint32_t dwColor) { return GoodDescOutline(dwColor); }

void CGoodDesc2Page::MoveControlPlace()
{
    float fIconH = 0.0f, fIconW = 0.0f;
    hud::IconSize(0, 109, &fIconW, &fIconH);
    const RECTF col = RectOf(this, 4000);
    int k = 0;
    for (const auto& entry : m_buttons) {
        // The k-th entry of m_buttons gets control 5000 + k. GetFunctionControlIndex and
        // RenderButtons walk the same container in the same order, and the numbering holds only as
        // long as they all do.
        if (vx::ui::Window* p = GetControl(5000u + static_cast<unsigned int>(k))) {
            p->MoveTo(static_cast<int>(col.left),
                      static_cast<int>(col.top - 2.0f + static_cast<float>(k) * (fIconH + 27.0f)));
        }
        (void)entry;
        ++k;
    }
}

// ---- Buttons ----

int CGoodDesc2Page::GetFunctionControlIndex(int nKind) const
{
    int k = 0;
    for (const auto& entry : m_buttons) {
        if (entry.first == nKind) {
            return 5000 + k;
        }
        ++k;
    }
    // Means that the goods have no such button; real ids start at 5000.
    return 0;
}

void CGoodDesc2Page::TouchFunctionBt(int nKind)
{
    // Runs an action without a touch, but only for a button the shown goods really have, so the
    // choices made at showing hold here too.
    if (IsVisible() && nKind >= 1 && nKind <= 15 && m_buttons.count(nKind)) {
        RunFunction(nKind);
    }
}

RECTF CGoodDesc2Page::ButtonBand(int k) const
{
    float fIconW = 0.0f, fIconH = 0.0f;
    hud::IconSize(0, 109, &fIconW, &fIconH);
    const RECTF col = hud::Rect(const_cast<CGoodDesc2Page*>(this), 4000);
    // Each band lies one icon height plus 27 from the one before. With a column bottom of 600 and
    // icons 60 high, band 0 spans 540 to 600 and band 1 spans 453 to 513. RenderButtons draws and
    // tests presses with the same band.
    const float top = col.bottom - fIconH - static_cast<float>(k) * (fIconH + 27.0f);
    return RECTF{col.left, col.left + kButtonWidth, top, top + fIconH};
}

bool CGoodDesc2Page::GuideStillPressable(const GoodsInfoGuide& g) const
{
    CPlayer* pMain = Main();
    // Level and the two feature variables decide, not the scene. A guide to a closed scene can
    // thus still be pressed although GuideActive gives it the inactive icon.
    return pMain && pMain->GetRoleLevel() >= g.level && !(g.name == 20049 && Var("function_gemcom") <= 0) &&
           !(g.name == 27104 && Var("function_pray") <= 0);
}

bool CGoodDesc2Page::GuideActive(const GoodsInfoGuide& g) const
{
    CPlayer* pMain = Main();
    if (!pMain || pMain->GetRoleLevel() < g.level) {
        return false;
    }
    if ((g.name == 20049 && Var("function_gemcom") <= 0) || (g.name == 27104 && Var("function_pray") <= 0)) {
        return false;
    }
    if (g.sceneid > 0) {
        CInterface* pTable = Table();
        CCustomsSelectPage* pMap = pTable ? pTable->GetCustomsSelectPage() : nullptr;
        // Without the map page the scene cannot be checked and the guide counts as inactive.
        // Guides with no scene skip this test.
        return pMap && pMap->IsSceneOpen(g.sceneid);
    }
    return true;
}

// ---- Frame ----

void CGoodDesc2Page::Render()
{
    if (!IsVisible()) {
        return;
    }
    const CGoods* pShown = ShownGoods();
    if (!pShown) {
        // The shown goods left the bag: nothing to describe.
        Close();
        return;
    }
    // Everything below measures or draws text, so without a font only the plain dialog is drawn.
    if (!m_pFont) {
        vx::ui::Dialog::Render();
        return;
    }
    const bool bRight = !m_strSeeUUID2.empty();
    DrawBackGround();
    // Each column is opaque: the page below does not show between its panels.
    // Filled before the controls, so that their captions (the star rows') show.
    vx::ui::Static::DrawImageBegin(0);
    for (unsigned int nID : {1000u, 2000u}) {
        if (nID == 1000u || bRight) {
            vx::ui::Static::DrawImage(RectOf(this, nID), m_wStatic1, false, 0xFFFFFFFFu);
        }
    }
    vx::ui::Static::DrawImageEnd();
    DrawControl();
    vx::ui::Static::DrawImageBegin(0);
    // The borders come after the controls, and the plates after the borders; the texts, stars and
    // gems follow later in this method so that the plates do not cover them.
    for (unsigned int nID : {1000u, 2000u}) {
        if (nID == 1000u || bRight) {
            vx::ui::Static::DrawImage(RectOf(this, nID), m_wGroupBox, false, 0xFFFFFFFFu);
        }
    }
    for (int c = 0; c < (bRight ? 2 : 1); ++c) {
        const unsigned int base = c == 0 ? 1000u : 2000u;
        vx::ui::Static::DrawImage(RectOf(this, base + 100), m_wStatic1, false, 0xFFFFFFFFu);
        if (m_col[c].bStar) vx::ui::Static::DrawImage(RectOf(this, base + 500), m_wStatic1, false, 0xFFFFFFFFu);
        if (m_col[c].bGem) vx::ui::Static::DrawImage(RectOf(this, base + 600), m_wStatic1, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImage(RectOf(this, base + 400), m_wStatic1, false, 0xFFFFFFFFu);
    }
    if (bRight) {
        RECTF rc = RectOf(this, 2200u + static_cast<unsigned int>(m_col[1].nArea));
        rc.bottom += 5.0f;
        vx::ui::Static::DrawImage(rc, m_wStatic1, false, 0xFFFFFFFFu);
    }
    vx::ui::Static::DrawImageEnd();
    // The price frames' plates are opaque: the price texts (count and sell
    // price) are drawn again over them.
    for (unsigned int id : {1401u, 2401u}) {
        vx::ui::Window* pText = GetControl(id);
        if (pText && pText->IsVisible() && *pText->GetWindowText()) {
            pText->Render();
        }
    }
    for (unsigned int id : {5008u, 5009u}) {
        const RECTF rc = RectOf(this, id);
        vx::graphics::RenderSolidQuad(&rc, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u);
    }

    // Flings and scrollbars.
    const float h = LineHeight();
    const float fElapsed = static_cast<float>(vx::time::GetTimeElapse());
    for (int c = 0; c < (bRight ? 2 : 1); ++c) {
        Column& col = m_col[c];
        const unsigned int base = c == 0 ? 1000u : 2000u;
        const float fAreaH = hud::Height(RectOf(this, base + 200 + static_cast<unsigned int>(col.nArea)));
        const float L = static_cast<float>(col.body.size());
        if (col.nCounter > 0 && L > fAreaH / h) {
            // Cutting to a whole number takes at least one step off for any time that has passed:
            // 90 with 16 elapsed gives 89.84, so 89. The fling slows down as the counter falls,
            // because the counter also scales the movement below.
            col.nCounter = static_cast<int>(static_cast<float>(col.nCounter) - fElapsed * 0.01f);
            col.nOffset = static_cast<int>(static_cast<float>(col.nOffset) +
                                           static_cast<float>(col.nCounter) * col.fSpeed * 0.25f);
            // Holds the text between its first line at the top and its end. The inner max keeps
            // the upper bound from falling below the lower one, which std::clamp requires.
            col.nOffset = static_cast<int>(std::clamp(static_cast<float>(col.nOffset), fAreaH - 30.0f,
                                                      std::max(fAreaH - 30.0f, L * h)));
        }
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(base + 300 + static_cast<unsigned int>(col.nArea)))) {
            // Turns the offset back into lines: in an area of 300 with lines of 25 an offset of
            // 370 gives (370 - 270) / 25 = 4.
            pBar->SetPos(static_cast<int>((static_cast<float>(col.nOffset) - (fAreaH - 30.0f)) / h));
        }
    }

    RenderGuides();

    // Star and gem rows.
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    for (int c = 0; c < (bRight ? 2 : 1); ++c) {
        const Column& col = m_col[c];
        const unsigned int base = c == 0 ? 1000u : 2000u;
        if (col.bStar) {
            int nTier = 0, nStars = 0;
            StarTier(col.nStar, nTier, nStars);
            const RECTF rc = RectOf(this, base + 502);
            const float w = hud::Width(rc) / 10.0f;
            const unsigned int nIcon = nTier >= 0 && nTier <= 5 ? kStarIcons[nTier] : kStarIcons[5];
            pUI->DrawIconBegin(0, false);
            for (int i = 0; i < 10; ++i) {
                const RECTF sq{rc.left + w * i, rc.left + w * (i + 1), rc.top, rc.top + w};
                // Ten places are drawn, lit ones first: a value of 13 is tier 1 with 3 stars, so
                // three icons 39 and seven icons 200.
                pUI->DrawIcon(&sq, 0xFFFFFFFFu, i < nStars ? nIcon : 200u);
            }
            pUI->DrawIconEnd();
        }
        if (col.bGem) {
            const RECTF rc = RectOf(this, base + 601);
            // The smaller of the two sizes, so that seven square places fit both the width and the
            // height of the row.
            const float s = std::min(hud::Width(rc) / 7.0f, hud::Height(rc));
            for (int i = 0; i < 7; ++i) {
                const RECTF sq{rc.left + s * i, rc.left + s * (i + 1), rc.top, rc.top + s};
                hud::Icon(11, 8, sq);
                // A negative id means no gem in this place; its backing is drawn all the same.
                if (col.gemIcon[i][0] >= 0 && col.gemIcon[i][1] >= 0) {
                    hud::Icon(static_cast<unsigned int>(col.gemIcon[i][0]), static_cast<unsigned int>(col.gemIcon[i][1]),
                              hud::Grow(sq, -1.0f));
                }
            }
        }
    }

    for (int c = 0; c < (bRight ? 2 : 1); ++c) {
        RenderColumn(c);
    }

    // Price label for goods other than equipment.
    vx::ui::Window* pPrice = GetControl(1401);
    const char* pszPrice = pPrice ? pPrice->GetWindowText() : nullptr;
    if (!IsEquip(pShown->GetGoodsType()) && pszPrice && *pszPrice) {
        const RECTF rc = RectOf(this, 1204);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rc.left, rc.top, Text(m_nPriceLabel), 0xFF000000u, 1.0f);
        m_pFont->EndRenderText();
    }

    // Icons.
    hud::Icon(0, 17, RectOf(this, 1102));
    GameManager* pManager = GameManager::GetInstance();
    const CGoods* pLeft = bRight ? Main()->GetGoodsByID(m_strSeeUUID2.c_str()) : pShown;
    // The worn piece is looked up again in each frame and may have gone; then its picture is left
    // out.
    if (pLeft) {
        pManager->RenderGoodsAndPinzhiBg(pLeft->GetOrigName(), RectOf(this, 1103), 5, 0xFFFFFFFFu);
    }
    if (bRight) {
        pManager->RenderGoodsAndPinzhiBg(pShown->GetOrigName(), RectOf(this, 2103), 5, 0xFFFFFFFFu);
    }
    // Comes after the last use of pShown and pLeft, because it can run a button's action and close
    // the popup.
    RenderButtons();
    DrawForeground();
}

void CGoodDesc2Page::RenderColumn(int c)
{
    const Column& col = m_col[c];
    const unsigned int base = c == 0 ? 1000u : 2000u;
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    // Head: the first line centred on the title frame, the rest beside the icon frame at 0.8.
    const RECTF title = RectOf(this, base + 100);
    const RECTF iconFrame = RectOf(this, base + 102);
    m_pFont->BeginRenderText();
    int k = 0;
    for (const DescLine& line : col.head) {
        if (k == 0) {
            float w = 0.0f;
            for (const tagDescContent& r : line) {
                // The line's width is where its rightmost run ends: runs at 0 with width 40 and at
                // 45 with width 30 give 75, which starts 100 from the left in a title 275 wide.
                w = std::max(w, static_cast<float>(r.x) + m_pFont->GetWidthFromString(r.text.c_str()));
            }
            const float x = title.left + (hud::Width(title) - w) / 2.0f;
            const float y = title.bottom - fs - 5.0f;
            for (const tagDescContent& r : line) {
                m_pFont->RenderText(x + static_cast<float>(r.x), y, r.text.c_str(), r.color, GoodDescOutline(r.color),
                                    1.0f, 1.0f);
            }
        } else {
            const float x = iconFrame.right + 5.0f;
            const float y = iconFrame.bottom - fs + 5.0f - static_cast<float>(k) * (0.8f * fs + 2.0f);
            for (const tagDescContent& r : line) {
                m_pFont->RenderText(x + static_cast<float>(r.x), y, r.text.c_str(), r.color, GoodDescOutline(r.color),
                                    1.0f, 0.8f);
            }
        }
        ++k;
    }
    m_pFont->EndRenderText();

    // Body, clipped to the description area.
    const RECTF area = RectOf(this, base + 200 + static_cast<unsigned int>(col.nArea));
    const float h = LineHeight();
    // Inside the clip, positions count from the area's own corner, which is why the body is placed
    // without the area's left and top.
    vx::graphics::BeginClipRectRender(&area, 0);
    m_pFont->BeginRenderText();
    k = 0;
    for (const DescLine& line : col.body) {
        const float y = static_cast<float>(col.nOffset) - static_cast<float>(k) * h;
        // Counted before the skip below, so that lines out of view still take up their place.
        ++k;
        if (y < -h || y > hud::Height(area) + h) {
            continue;
        }
        for (const tagDescContent& r : line) {
            if (r.type == 1) {
                m_pFont->RenderText(static_cast<float>(r.x) + 5.0f, y, r.text.c_str(), r.color, GoodDescOutline(r.color),
                                    1.0f, 1.0f);
            } else if (r.imageSetId >= 0 && r.iconId >= 0) {
                hud::Icon(static_cast<unsigned int>(r.imageSetId), static_cast<unsigned int>(r.iconId),
                          RECTF{static_cast<float>(r.x) + 5.0f, static_cast<float>(r.x) + 5.0f + fs, y, y + fs});
            }
        }
    }
    m_pFont->EndRenderText();
    vx::graphics::EndClipRectRender();
}

void CGoodDesc2Page::RenderGuides()
{
    const int nCount = static_cast<int>(m_guides.size());
    const RECTF list = RectOf(this, 5013);
    // The distance between the first two row controls serves as the row height for the whole list.
    const float p = RectOf(this, 5010).top - RectOf(this, 5011).top;
    if (nCount > kListRows) {
        // One fling step a frame: the list glides to a stop.
        if (m_nListCounter > 0) {
            --m_nListCounter;
            m_fListOffset += static_cast<float>(m_nListCounter) * m_fListStep;
        }
        // Limits drags as well as glides, since TouchMoved moves the offset without a check. Seven
        // guides with rows of 100 can scroll from 0 to 300.
        m_fListOffset = std::clamp(m_fListOffset, 0.0f, static_cast<float>(nCount - kListRows) * p);
    }
    if (nCount == 0 || p <= 0.0f) {
        return;
    }
    CPlayer* pMain = Main();
    const int first = static_cast<int>(m_fListOffset / p);
    vx::graphics::BeginClipRectRender(&list, 0);
    // Four rows fit, and a fifth is needed while the list stands between two rows: at offset 150
    // with rows of 100, rows 1 to 5 are drawn.
    for (int i = first; i < std::min(nCount, first + 5); ++i) {
        const GoodsInfoGuide& g = m_guides[static_cast<size_t>(i)];
        if (g.name == 0) {
            continue;
        }
        // How far this row lies from the first row's controls: at offset 150 row 1 is moved by 50
        // and row 2 by -50. TouchBegan repeats this sum for its press test, so both must change
        // together.
        const float dy = m_fListOffset - static_cast<float>(i) * p;
        auto moved = [&](unsigned int id) {
            RECTF rc = RectOf(this, id);
            // The controls have screen positions, but drawing inside the clip starts at the list's
            // corner.
            rc.left -= list.left;
            rc.right -= list.left;
            rc.top += dy - list.top;
            rc.bottom += dy - list.top;
            return rc;
        };
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(moved(5010), m_wGroupBox, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImageEnd();
        if (g.imagesetid >= 0 && g.iconid >= 0) {
            hud::Icon(static_cast<unsigned int>(g.imagesetid), static_cast<unsigned int>(g.iconid), moved(5016));
        }
        char sz[512];
        // Too low a level is reported first, then a feature not yet unlocked, whose text replaces
        // the guide's name.
        if (pMain && pMain->GetRoleLevel() < g.level) {
            char szLevel[256];
            FormatCut(szLevel, sizeof(szLevel), Text(40530), g.level);
            std::snprintf(sz, sizeof(sz), "%s%s", Text(g.name), szLevel);
        } else if ((g.name == 20049 && Var("function_gemcom") <= 0) || (g.name == 27104 && Var("function_pray") <= 0)) {
            std::snprintf(sz, sizeof(sz), "%s", Text(40650));
        } else {
            std::snprintf(sz, sizeof(sz), "%s", Text(g.name));
        }
        m_pFont->BeginRenderText();
        m_pFont->RenderText(moved(5022), sz, 0xFF000000u, 1.0f);
        m_pFont->EndRenderText();
        const RECTF bt = moved(5028);
        hud::Icon(0, GuideActive(g) ? 108u : 85u, i == m_nPressedGuide ? hud::Grow(bt, 5.0f) : bt);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(bt, Text(g.touchbttext), 0xFF000000u, 1.0f);
        m_pFont->EndRenderText();
    }
    vx::graphics::EndClipRectRender();
}

void CGoodDesc2Page::RenderButtons()
{
    int k = 0;
    const bool bTakeOff = Var("mainbar_hicon_8") > 0;
    for (const auto& entry : m_buttons) {
        const int nKind = entry.first;
        RECTF band = ButtonBand(k);
        // Advanced before the skip below, so a hidden take-off button keeps its place and the
        // others do not move up.
        ++k;
        if (nKind == BT_TAKEOFF && !bTakeOff) {
            continue;
        }
        // Press and release are resolved here, band by band.
        if (m_press[0] >= 0.0f && hud::Inside(band, m_press[0], m_press[1]) && m_nPressedButton != nKind) {
            PlayUiSoundEffect(3);
            m_nPressedButton = nKind;
            m_press[0] = m_press[1] = -1.0f;
        } else if (m_release[0] >= 0.0f && hud::Inside(band, m_release[0], m_release[1])) {
            // Used up before the action runs, so that the same release cannot start it again in a
            // later frame.
            m_release[0] = m_release[1] = -1.0f;
            m_nPressedButton = 0;
            RunFunction(nKind);
            if (!IsVisible()) {
                return;  // the action closed the popup
            }
        }
        const ButtonLook& look = kButtons[nKind];
        const bool bPressed = m_nPressedButton == nKind;
        RECTF face = band;
        face.right = face.left + kButtonWidth;
        if (bPressed) {
            // The pressed face grows by 5 to the left, right and top while the bottom edge stays.
            face = RECTF{band.left - 5.0f, band.left - 5.0f + 178.0f, band.top - 5.0f, band.bottom};
        }
        hud::Icon(0, bPressed ? 110u : look.icon, face);
        const bool bSpecial = m_bSpecialStone && (nKind == BT_COMPOSE || nKind == BT_SPECIALCOMPOSE);
        const char* pszLabel = Text(bSpecial ? 80135 : look.text);
        const uint32_t dwColor = bSpecial ? 0xFFF3CE9Fu : 0xFF000000u;
        const float w = m_pFont->GetRichTextWidth(pszLabel);
        const float fs = static_cast<float>(m_pFont->GetFontSize());
        const float x = band.left + 84.0f - w / 2.0f;
        const float y = (band.top + band.bottom) / 2.0f - fs / 2.0f;
        m_pFont->BeginRenderText();
        m_pFont->RenderText(x, y, pszLabel, dwColor, 1.0f);
        m_pFont->EndRenderText();
        if (bSpecial) {
            hud::Icon(0, 30, RECTF{x + w - 30.0f, x + w - 30.0f + fs, y, y + fs});
        }
    }
}

// ---- Touches ----

bool CGoodDesc2Page::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    for (Column& col : m_col) {
        const unsigned int base = &col == &m_col[0] ? 1000u : 2000u;
        if (hud::Inside(RectOf(this, base + 200 + static_cast<unsigned int>(col.nArea)), pt.x, pt.y)) {
            // A finger put on the text stops its glide: the counter runs on, but with speed 0 it
            // moves nothing.
            col.fSpeed = 0.0f;
        }
    }
    // Time and height of the touch are the base from which TouchEnded computes the fling speed.
    m_dwTouchDown = vx::time::GetCurTime();
    m_fTouchDownY = pt.y;
    if (hud::Inside(RectOf(this, 4000), pt.x, pt.y)) {
        m_press[0] = pt.x;
        m_press[1] = pt.y;
    }
    if (hud::Inside(RectOf(this, 5013), pt.x, pt.y)) {
        m_listDown[0] = pt.x;
        m_listDown[1] = pt.y;
        const int nCount = static_cast<int>(m_guides.size());
        // A list that fits its four rows cannot be dragged. The reset below also halts a glide
        // still running.
        if (nCount > kListRows) {
            m_bListDrag = true;
            m_nListCounter = 0;
            m_fListStep = 0.0f;
            m_listLast[0] = pt.x;
            m_listLast[1] = pt.y;
        }
        const float p = RectOf(this, 5010).top - RectOf(this, 5011).top;
        const int first = p > 0.0f ? static_cast<int>(m_fListOffset / p) : 0;
        for (int i = first; p > 0.0f && i < std::min(nCount, first + 5); ++i) {
            RECTF bt = RectOf(this, 5028);
            const float dy = m_fListOffset - static_cast<float>(i) * p;
            bt.top += dy;
            bt.bottom += dy;
            // Positions here are the screen's, so the row shift is added without taking off the
            // list's corner as RenderGuides does.
            if (hud::Inside(bt, pt.x, pt.y) && GuideStillPressable(m_guides[static_cast<size_t>(i)])) {
                m_nPressedGuide = i;
            }
        }
    }
    return bResult;
}

bool CGoodDesc2Page::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const cc::CCPoint prev = pTouch->getPreviousLocation();
    if (m_bListDrag) {
        // The last step is kept because TouchEnded derives the glide from it.
        m_fListLastStep = pt.y - m_listLast[1];
        m_fListOffset += m_fListLastStep;
        m_listLast[0] = pt.x;
        m_listLast[1] = pt.y;
    }
    const float h = LineHeight();
    for (int c = 0; c < 2; ++c) {
        Column& col = m_col[c];
        const unsigned int base = c == 0 ? 1000u : 2000u;
        const RECTF area = RectOf(this, base + 200 + static_cast<unsigned int>(col.nArea));
        const float fAreaH = hud::Height(area);
        const float L = static_cast<float>(col.body.size());
        if (!hud::Inside(area, pt.x, pt.y) || h <= 0.0f || L <= fAreaH / h) {
            continue;
        }
        if (pt.x == prev.x && pt.y != prev.y) {
            col.nOffset -= static_cast<int>(pt.y - prev.y);
        }
        col.nOffset = static_cast<int>(std::clamp(static_cast<float>(col.nOffset), fAreaH - 30.0f, L * h));
    }
    if (hud::Inside(RectOf(this, 4000), pt.x, pt.y)) {
        // Sliding along the buttons moves the press to the one under the finger; leaving the
        // column drops it in the branch below.
        m_press[0] = pt.x;
        m_press[1] = pt.y;
        m_release[0] = m_release[1] = -1.0f;
        m_nPressedButton = 0;
    } else if (m_nPressedButton != 0) {
        m_press[0] = m_press[1] = -1.0f;
        m_release[0] = m_release[1] = -1.0f;
        m_nPressedButton = 0;
    }
    return bResult;
}

bool CGoodDesc2Page::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    m_dwTouchUp = vx::time::GetCurTime();
    for (int c = 0; c < 2; ++c) {
        Column& col = m_col[c];
        const unsigned int base = c == 0 ? 1000u : 2000u;
        if (hud::Inside(RectOf(this, base + 200 + static_cast<unsigned int>(col.nArea)), pt.x, pt.y)) {
            const float dt = static_cast<float>(m_dwTouchUp - m_dwTouchDown);
            // Distance over time for the whole touch: 80 in 200 gives 0.4. A touch with no
            // measurable time gets speed 0 instead of a division by zero.
            col.fSpeed = dt > 0.0f ? (pt.y - m_fTouchDownY) / dt : 0.0f;
            col.nCounter = 90;
        }
    }
    if (hud::Inside(RectOf(this, 4000), pt.x, pt.y)) {
        m_release[0] = pt.x;
        m_release[1] = pt.y;
        m_press[0] = m_press[1] = -1.0f;
    }
    // The list glides on only after a real drag, more than 120 across or 49 along from where the
    // finger came down, and only if it was still moving at the end.
    if (m_bListDrag && (std::abs(pt.x - m_listDown[0]) > 120.0f || std::abs(pt.y - m_listDown[1]) > 49.0f)) {
        if (std::abs(m_fListLastStep) > 1.0f) {
            m_nListCounter = 90;
            // RenderGuides multiplies this by a counter falling from 89 to 0, which sums to 4005.
            // A last step of 10 gives about 0.0123 and so a glide of about 49 in all.
            m_fListStep = m_fListLastStep * 4.0f / 8100.0f * 2.5f;
        }
        m_listLast[0] = m_listLast[1] = 0.0f;
    }
    // A list drag ends with its touch.
    m_bListDrag = false;
    // A guide fires only if the finger stayed within 30 of its start. That is below the 49 and 120
    // needed for a glide, so one touch cannot do both.
    if (m_nPressedGuide >= 0 && m_nPressedGuide < static_cast<int>(m_guides.size()) &&
        std::abs(pt.x - m_listDown[0]) <= 30.0f && std::abs(pt.y - m_listDown[1]) <= 30.0f) {
        // Tested again at release, as the level or a feature variable may have changed since the
        // press.
        if (GuideStillPressable(m_guides[static_cast<size_t>(m_nPressedGuide)])) {
            TouchGuide(m_nPressedGuide);
            // Closed after the guide has run, because TouchGuide works from an index into
            // m_guides. The player page and the backpack follow, since Close may have raised one
            // of them as the parent.
            if (IsVisible()) Close();
            if (CInterface* pTable = Table()) {
                for (vx::ui::Dialog* p : {static_cast<vx::ui::Dialog*>(pTable->GetPlayersinfoPage()),
                                          static_cast<vx::ui::Dialog*>(pTable->GetBackpackPage())}) {
                    if (p && p->IsVisible()) p->Close();
                }
            }
        }
    }
    m_nPressedGuide = -1;
    return bResult;
}
