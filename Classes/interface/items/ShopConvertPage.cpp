// Exchange shop page.
//   Filling: InitData, Select, InitStr
//   Opening and closing: Create, Open, Close
//   Frame: Render, ShopNewsOutput, RenderInfo
//   Touches: TouchBegan, TouchMoved, TouchEnded
//   Exchange: HandleInput and the box's answers

#include "interface/items/ShopConvertPage.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "data/JsonNumber.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/ScriptUtils.h"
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

// Runs a page that trades goods the player holds for other goods. The flow starts with InitData,
// which turns a JSON reply and the goods table into the rows of m_vGoods. Select then copies one
// row into the global g_GoodsConve, which holds the current offer and its count. Rendering, the
// held count buttons, HandleInput and the two message box answers work from that global, because
// the answers are plain functions without a page pointer. Touches drive two independent scrollers,
// m_list for the rows and m_desc for the description. Create must come first, as filling and
// drawing look up controls by number.
_GOODSRELATE_ g_GoodsConve;

namespace {

// Largest travel on either axis that still counts as a tap: 30 across and 30 down selects a row,
// 31 on one axis does not.
constexpr float kTapSlop = 30.0f;
constexpr uint32_t kDescColor = 0xFFD8CAB4u;

using pages::Main;
using pages::Text;

CShopConvertPage* Page() { return pages::Get(&CInterface::GetShopConvertPage); }

// Colours are alpha first. The range test keeps an odd quality from the table out of the array: 4
// gives opaque red, while 5 or -1 gives white.
uint32_t QualityColor(int nQuality)
{
    static const uint32_t kColors[5] = {0xFFD8CAB4u, 0xFF0096FFu, 0xFFE300E6u, 0xFFFF7800u, 0xFFFF0000u};
    return nQuality >= 0 && nQuality <= 4 ? kColors[nQuality] : 0xFFFFFFFFu;
}

// Returns a language text number, not a string. Values other than 1 to 3, including 0, share the
// text 10184.
int OccupationText(int nOcc)
{
    switch (nOcc) {
    case 1: return 10178;
    case 2: return 10179;
    case 3: return 10180;
    default: return 10184;
    }
}

bool Inside(const RECTF& rc, const cc::CCPoint& pt) { return hud::Inside(rc, pt.x, pt.y); }

}  // namespace

// ---- Filling ----

int CShopConvertPage::InitData(json_t* pRoot)
{
    // The old offer is dropped before the first return, so after a failure here no earlier choice
    // remains in the global.
    g_GoodsConve = _GOODSRELATE_();
    m_vGoods.clear();
    const zConfigTable* pGoods = GetGoodsTable();
    if (!pGoods) {
        return 0;
    }
    if (pRoot) {
        const json_t* pCellNum = json_object_get(pRoot, "cellnum");
        if (!json_is_number(pCellNum)) {
            m_nCellNum = 0;
            return 0;
        }
        m_nCellNum = jsonnum::ToInt32(pCellNum);
        const json_t* pArray = json_object_get(pRoot, "itemarry");
        for (size_t i = 0; i < json_array_size(pArray); ++i) {
            const json_t* pItem = json_array_get(pArray, i);
            static const char* const kNumbers[] = {"index", "costimageid", "costiconid", "costnum", "limitnum",
                                                   "perbuynum"};
            // The numeric fields are checked together before any of them is read, so a missing key
            // is told apart from a real 0.
            for (const char* pszKey : kNumbers) {
                if (!json_is_number(json_object_get(pItem, pszKey))) {
                    return 0;
                }
            }
            const char* pszCost = json_string_value(json_object_get(pItem, "costorgname"));
            const char* pszName = json_string_value(json_object_get(pItem, "orgname"));
            // json_string_value gives null for a missing or non-string value, and a std::string
            // must not be built from null.
            if (!pszCost || !pszName) {
                return 0;
            }
            ConverGoods g;
            g.nIndex = jsonnum::Int(pItem, "index");
            g.strCostOrgName = pszCost;
            g.nCostImageSetID = jsonnum::Int(pItem, "costimageid");
            g.nCostIconID = jsonnum::Int(pItem, "costiconid");
            g.nUnitCost = jsonnum::Int(pItem, "costnum");
            g.nLimit = jsonnum::Int(pItem, "limitnum");
            g.nInitCount = jsonnum::Int(pItem, "perbuynum");
            g.strOrgName = pszName;
            // The reply carries only the price, the limits and the goods' key. Name, level,
            // occupation, description, icon and quality are looked up in the local goods table
            // under that key.
            g.nNameID = pGoods->cellToInt32(pszName, "nameid");
            g.nLevelLimit = pGoods->cellToInt32(pszName, "levellimit");
            g.nOcc = pGoods->cellToInt32(pszName, "occ");
            g.nDescID = pGoods->cellToInt32(pszName, "descid");
            g.nIconID = pGoods->cellToInt32(pszName, "iconid");
            g.nImageSetID = pGoods->cellToInt32(pszName, "imagesetid");
            g.nQuality = pGoods->cellToInt32(pszName, "pinzhi");
            g.nGoodsType = pGoods->cellToInt32(pszName, "goodstype");
            g.nMaxCount = pGoods->cellToInt32(pszName, "maxcount");
            g.nFrame = GameManager::GetInstance()->IsNeedDrawGoodsQuality(static_cast<unsigned int>(g.nGoodsType)) ? 1 : 0;
            // Qualities 0 to 4 map to the frame icons 4 to 8, so quality 2 gives 6. The bound is
            // the same as in QualityColor, and other values get 0.
            g.nFrameIcon = g.nQuality >= 0 && g.nQuality <= 4 ? 4 + g.nQuality : 0;
            g.dwColor = QualityColor(g.nQuality);
            m_vGoods.push_back(std::move(g));
        }
    }
    m_list.Reset();
    if (!m_vGoods.empty()) {
        // The first offer as a tap selects it: its count at least 1, as its count box shows.
        Select(0);
    }
    shopui::ShowListBar(this, m_vGoods.size(), kRowsShown);
    return 1;
}

// Makes a row the current offer and refreshes the texts, the count and the description. An index
// outside the list is ignored and the previous offer stays.
void CShopConvertPage::Select(int nRow)
{
    if (nRow < 0 || nRow >= static_cast<int>(m_vGoods.size())) {
        return;
    }
    m_nSelected = nRow;
    const ConverGoods& g = m_vGoods[static_cast<size_t>(nRow)];
    g_GoodsConve.nIndex = g.nIndex;
    g_GoodsConve.strOrgName = g.strOrgName;
    g_GoodsConve.strCostOrgName = g.strCostOrgName;
    g_GoodsConve.nNameID = g.nNameID;
    g_GoodsConve.nQuality = g.nQuality;
    g_GoodsConve.nUnitCost = g.nUnitCost;
    g_GoodsConve.nDescID = g.nDescID;
    g_GoodsConve.nLevelLimit = g.nLevelLimit;
    g_GoodsConve.nOcc = g.nOcc;
    g_GoodsConve.nMaxCount = g.nMaxCount;
    // The starting count comes from the reply but is raised to at least 1, so an offer sent with 0
    // does not begin as an exchange of nothing.
    g_GoodsConve.nCount = g.nInitCount < 1 ? 1 : g.nInitCount;
    const zConfigTable* pGoods = GetGoodsTable();
    g_GoodsConve.nCostNameID = pGoods ? pGoods->cellToInt32(g.strCostOrgName.c_str(), "nameid") : 0;

    // Goods with a maximum of 1 leave no count to choose, so the buttons are asked for only from 2
    // upwards.
    shopui::ShowCountButtons(this, g.nMaxCount >= 2);
    m_dwNameColor = g.dwColor;
    shopui::ShowOfferTexts(this, g.nNameID, m_dwNameColor, g.nLevelLimit, OccupationText(g.nOcc), m_szText,
                           sizeof(m_szText));
    // The description number must already be in g_GoodsConve, since InitStr reads it there and not
    // from the row.
    InitStr();
    // m_szText is a scratch buffer shared by several steps, so the count is printed only after
    // ShowOfferTexts has finished with it.
    std::snprintf(m_szText, sizeof(m_szText), "%d", g_GoodsConve.nCount);
    hud::SetText(GetControl(3006), m_szText);
}

// Breaks the description into lines that fit control 4004, whose width sets the wrap and whose
// height becomes the line height. VisibleLines, MaxDescOffset and RenderInfo all build on these
// values.
void CShopConvertPage::InitStr()
{
    if (!m_pFont || g_GoodsConve.nDescID <= 0) {
        return;
    }
    m_vLines.clear();
    std::vector<std::string> coloured;
    StrChangeToStr(Text(g_GoodsConve.nDescID), coloured, "#d8cab4");
    const RECTF tpl = hud::Rect(this, 4004);
    for (const std::string& s : coloured) {
        // The 0.9 scale must match the one RenderInfo draws with, otherwise the lines would be
        // wrapped for a different text size.
        m_pFont->SplitText(s.c_str(), hud::Width(tpl), m_vLines, 0.9f);
    }
    m_nLineCount = static_cast<int>(m_vLines.size());
    m_fLineHeight = hud::Height(tpl);
    m_desc.Reset();
    auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1007));
    if (!pBar) {
        return;
    }
    // Only meaningful after m_fLineHeight has been set above, because VisibleLines divides by it.
    const int nVisible = VisibleLines();
    if (nVisible < m_nLineCount) {
        pBar->ShowWindow(true);
        // The range is the hidden share of the text times the bar's height: 16 lines with 8
        // visible on a bar 200 high give 8 / 16 * 200 = 100.
        pBar->SetMaxPos(static_cast<int>(static_cast<float>(m_nLineCount - nVisible) / static_cast<float>(m_nLineCount) *
                                         hud::Height(hud::Rect(pBar))));
        pBar->SetPos(0);
    } else {
        pBar->ShowWindow(false);
    }
}

// Counts whole lines only: an area 200 high with lines of 30 gives 6. Returns 0 while the line
// height is unknown, which also avoids a division by zero.
int CShopConvertPage::VisibleLines() const
{
    return m_fLineHeight > 0.0f
               ? static_cast<int>(hud::Height(hud::Rect(const_cast<CShopConvertPage*>(this), 3005)) / m_fLineHeight)
               : 0;
}

// Furthest list scroll: one row step for each row beyond those shown at once, and 0 when they all
// fit.
float CShopConvertPage::MaxOffset() const
{
    const int n = static_cast<int>(m_vGoods.size());
    return n > kRowsShown ? static_cast<float>(n - kRowsShown) * kRowStep : 0.0f;
}

float CShopConvertPage::MaxDescOffset() const
{
    // The extra 1 allows one line of slack past the last full page: 10 lines of height 30 with 6
    // visible give 30 * 5 = 150. The result is above 0 even when the text just fits, so Render
    // passes a separate flag saying whether it scrolls.
    return m_fLineHeight * static_cast<float>(m_nLineCount - VisibleLines() + 1);
}

// Drawing and hit testing both take row positions from here with the current list offset, so a tap
// lands on the row that is seen.
RECTF CShopConvertPage::RowRect(unsigned int nTemplate, int nRow) const
{
    return shopui::RowRect(const_cast<CShopConvertPage*>(this), nTemplate, nRow, m_list.fOffset, kRowStep);
}

// ---- Opening and closing ----

bool CShopConvertPage::Create(const char* pszFile)
{
    // The base class has to load the layout first, as the GetControl calls below depend on it.
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // 1005 is the list's bar and 1007 the description's. Both are disabled and start with an empty
    // range; InitStr later sets the range of 1007.
    for (unsigned int nID : {1005u, 1007u}) {
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(nID))) {
            pBar->ModifyStyle(vx::ui::HWS_SBS_VERTICAL, 0);
            pBar->SetMaxPos(0);
            pBar->SetPos(0);
            pBar->Enable(false);
        }
    }
    if (vx::ui::Window* pBar = GetControl(1005)) {
        pBar->ShowWindow(false);
    }
    return true;
}

void CShopConvertPage::Open()
{
    // TouchBegan refuses a new touch while an id is stored, so one left from an earlier showing
    // would block scrolling and row taps.
    m_nTouchID = -1;
    m_hold.Release();
    m_fDownX = m_fDownY = 0.0f;
    m_art.Load();
    PlayUiSoundEffect(1);
    BeginPopup();
}

void CShopConvertPage::Close()
{
    ShowWindow(false);
    // The list returns to its top for the next opening, while the selected offer and the
    // description's scroll are left as they are.
    m_list.Reset();
}

// ---- Frame ----

void CShopConvertPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    DrawBackGround();
    shopui::DrawFrame(this, m_art, 12, 17, m_hold, m_pFont, Text(180275));
    shopui::StepHeld(this, m_hold, g_GoodsConve.nCount, g_GoodsConve.nMaxCount, m_szText, sizeof(m_szText));

    const bool bScrolls = m_vGoods.size() > static_cast<size_t>(kRowsShown);
    DrawControl();
    shopui::CoverScrollbar(this, m_art, bScrolls);
    DrawForeground();

    // Both scrollers are updated before the first row and first line are worked out, so the
    // clipped output below uses this frame's offsets.
    shopui::FollowList(m_list, bScrolls, MaxOffset(), GetControl(1005));
    shopui::FollowList(m_desc, VisibleLines() < m_nLineCount, MaxDescOffset(), GetControl(1007));
    const RECTF list = hud::Rect(this, 2000);
    vx::graphics::BeginClipRectRender(&list, 0);
    ShopNewsOutput(static_cast<int>(m_list.fOffset / kRowStep));
    vx::graphics::EndClipRectRender();
    // Guards the division below; the height stays 0 until InitStr has split a description.
    if (m_fLineHeight > 0.0f) {
        const RECTF area = hud::Rect(this, 3005);
        vx::graphics::BeginClipRectRender(&area, 0);
        RenderInfo(static_cast<int>(m_desc.fOffset / m_fLineHeight));
        vx::graphics::EndClipRectRender();
    }
}

// Draws the rows from nFirst inside the clip set by Render. Positions are made relative to the
// list area first, because drawing under the clip uses its own origin.
void CShopConvertPage::ShopNewsOutput(int nFirst)
{
    CPlayer* pMain = Main();
    const RECTF list = hud::Rect(this, 2000);
    auto local = [&list](const RECTF& rc) { return shopui::Local(list, rc); };
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    const int n = static_cast<int>(m_vGoods.size());
    // One row more than fits is drawn, since a partly scrolled list shows pieces of two rows at
    // its edges. A negative first row starts at 0 so the vector is not indexed below its start.
    for (int i = nFirst < 0 ? 0 : nFirst; i < n && i <= nFirst + kRowsShown; ++i) {
        const ConverGoods& g = m_vGoods[static_cast<size_t>(i)];
        // The row's plate lies under its icon.
        const RECTF selected = local(RowRect(2001, i));
        shopui::DrawPlate(m_art, local(RowRect(4001, i)), i == m_nSelected ? &selected : nullptr);
        const RECTF icon = local(RowRect(4000, i));
        hud::Icon(0, 83, icon);
        if (g.nFrame) {
            hud::Icon(15, static_cast<unsigned int>(g.nFrameIcon), icon);
        }
        // The negative growth shrinks the goods icon, so the ground and quality frame drawn before
        // it stay visible around it.
        hud::Icon(static_cast<unsigned int>(g.nImageSetID), static_cast<unsigned int>(g.nIconID), hud::Grow(icon, -5.0f));
        const RECTF name = local(RowRect(4002, i));
        const RECTF cost = local(RowRect(4003, i));
        // Centres the 25.6 high price icon in its cell: a cell 40 high leaves 14.4, so the icon
        // starts 7.2 in. The price text starts at 32, just past the icon's width of 29.6.
        const float cy = cost.top + (hud::Height(cost) - 25.6f) / 2.0f;
        hud::Icon(static_cast<unsigned int>(g.nCostImageSetID), static_cast<unsigned int>(g.nCostIconID),
                  RECTF{cost.left, cost.left + 29.6f, cy, cy + 25.6f});
        const int nHave = pMain ? pMain->GetGoodsAmountInBags(g.strCostOrgName.c_str()) : 0;
        FormatCut(m_szText, sizeof(m_szText), Text(180471), nHave, g.nUnitCost);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(name.left, name.top + (hud::Height(name) - fs) / 2.0f, Text(g.nNameID), g.dwColor,
                            0xFF000000u, 1.0f, 1.0f);
        m_pFont->RenderText(cost.left + 32.0f, cost.top + (hud::Height(cost) - fs) / 2.0f, m_szText,
                            nHave >= g.nUnitCost ? 0xFF00CC00u : 0xFFFF0000u, 0xFF000000u, 1.0f, 1.0f);
        m_pFont->EndRenderText();
    }
    shopui::DrawEmptyRows(this, m_art, n, kRowsShown, m_list.fOffset, kRowStep);
}

void CShopConvertPage::RenderInfo(int nFirst)
{
    const RECTF area = hud::Rect(this, 3005);
    const RECTF tpl = hud::Rect(this, 4004);
    const int nVisible = VisibleLines();
    m_pFont->BeginRenderText();
    for (int i = nFirst < 0 ? 0 : nFirst; i < m_nLineCount && i <= nFirst + nVisible; ++i) {
        const float y = tpl.top + m_desc.fOffset - m_fLineHeight * static_cast<float>(i) - area.top;
        m_pFont->RenderTextEx(tpl.left - area.left, y, m_vLines[static_cast<size_t>(i)].c_str(), kDescColor, 0.9f);
    }
    m_pFont->EndRenderText();
}

// ---- Touches ----

bool CShopConvertPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // A press on a count button is handled by m_hold and ends here, so it is not also followed as
    // a scroll or a row tap.
    if (shopui::PressCount(this, m_hold, pt.x, pt.y)) {
        return bResult;
    }
    const bool bList = Inside(hud::Rect(this, 2000), pt);
    const bool bDesc = Inside(hud::Rect(this, 3005), pt);
    // One touch is followed at a time; a second finger is ignored until the first one ends.
    if ((!bList && !bDesc) || m_nTouchID != -1) {
        return bResult;
    }
    m_nTouchID = pTouch->getID();
    m_fDownX = pt.x;
    m_fDownY = pt.y;
    // The touch is remembered even when nothing scrolls, because TouchEnded needs its id and start
    // point to recognise a tap on a short list.
    if (bList && m_vGoods.size() > static_cast<size_t>(kRowsShown)) {
        m_list.Begin(pt.x, pt.y);
    } else if (bDesc && VisibleLines() < m_nLineCount) {
        m_desc.Begin(pt.x, pt.y);
    }
    return bResult;
}

bool CShopConvertPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_list.bDrag) {
        m_list.Move(pt.x, pt.y);
    }
    if (m_desc.bDrag) {
        m_desc.Move(pt.x, pt.y);
    }
    return bResult;
}

bool CShopConvertPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    // Must come before the id test: a count button press never stores its id in m_nTouchID, so the
    // return below would leave the button held.
    m_hold.Release();
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    const float dx = std::fabs(pt.x - m_fDownX), dy = std::fabs(pt.y - m_fDownY);
    if (dx <= kTapSlop && dy <= kTapSlop) {
        // Rows scrolled out of sight still have rectangles, so the point must lie in the list area
        // before they are tested.
        if (Inside(hud::Rect(this, 2000), pt)) {
            for (int i = 0; i < static_cast<int>(m_vGoods.size()); ++i) {
                if (Inside(RowRect(2001, i), pt)) {
                    PlayUiSoundEffect(3);
                    // Tapping the current row plays the sound but skips Select, which would put
                    // the count back to its starting value and the description back to its top.
                    if (i != m_nSelected) {
                        Select(i);
                    }
                    break;
                }
            }
        }
    } else {
        if (m_list.bDrag) {
            m_list.Release();
        }
        // The description needs a longer pull than the list before Release is called: 40 down is
        // no longer a tap, yet it stops the text without a release.
        if (m_desc.bDrag && (dx > 120.0f || dy > 49.0f)) {
            m_desc.Release();
        }
    }
    m_list.bDrag = false;
    m_desc.bDrag = false;
    return bResult;
}

// ---- Exchange ----

void CShopConvertPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto* pClose = dynamic_cast<vx::ui::Button*>(GetControl(1004));
    if (pClose && pClose->TestClick()) {
        PlayUiSoundEffect(2);
        Close();
        return;
    }
    auto* pExchange = dynamic_cast<vx::ui::Button*>(GetControl(3009));
    CPlayer* pMain = Main();
    if (!pExchange || !pExchange->TestClick() || !pMain || m_vGoods.empty()) {
        return;
    }
    // Widened before multiplying: a count of 100000 at a price of 50000 is 5000000000, beyond the
    // range of a 32-bit int.
    const int64_t nNeeded = static_cast<int64_t>(g_GoodsConve.nCount) * g_GoodsConve.nUnitCost;
    const int64_t nHave = pMain->GetGoodsAmountInBags(g_GoodsConve.strCostOrgName.c_str());
    // When the player holds too little, a short notice names the missing goods and no question is
    // asked.
    if (nHave < nNeeded) {
        shopui::Toast(m_szText, sizeof(m_szText), 180273, g_GoodsConve.nCostNameID);
        return;
    }
    char sz[512];
    FormatCut(sz, sizeof(sz), Text(180271), Text(g_GoodsConve.nNameID), g_GoodsConve.nCount,
              static_cast<int>(nNeeded), Text(g_GoodsConve.nCostNameID));
    // Nothing is exchanged yet. The box calls one of the two functions below with the player's
    // answer.
    shopui::Ask(this, sz, 180272, ShopConvertGoods, ShopNotConvertGoods);
}

// The yes answer. Index and count are read from g_GoodsConve at this moment, so the global must
// still hold the offer named in the question. The page is then brought back as the popup, even if
// there was no player to exchange for.
void ShopConvertGoods(void*)
{
    if (CPlayer* pMain = Main()) {
        pMain->ConvertGoods(g_GoodsConve.nIndex, g_GoodsConve.nCount);
    }
    if (CShopConvertPage* p = Page()) {
        p->BeginPopup();
    }
}

// The no answer: only the page is brought back, with the offer and count unchanged.
void ShopNotConvertGoods(void*)
{
    if (CShopConvertPage* p = Page()) {
        p->BeginPopup();
    }
}
