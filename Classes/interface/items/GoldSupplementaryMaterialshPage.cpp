// Buy-missing-materials page.
//   Opening and closing: Create, ReadTables, Open, BuildList, Close
//   Frame: Render, RenderCells, RenderTexts
//   Input: HandleInput, the touches and the not-enough-gold box's answers

#include "interface/items/GoldSupplementaryMaterialshPage.h"

#include <algorithm>
#include <cstdio>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/activities/VIPPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/ShoppingMallPage.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Main;
using pages::Text;

// Sells in one request the materials an operation still lacks. Create loads the price and VIP
// tables into maps. Open has BuildList turn the caller's materials into m_vecGoods, the total and
// the mode, and Render and the touch handlers work from these members until Close clears the list.
// m_bBuyMode decides which controls show, which texts are drawn and what buttons 1001 and 1002 do.
// m_pParent holds the dialog to return to: Close brings it back, so code that hands it to another
// page must null the member first.
CGoldSupplementaryMaterialshPage* Page() { return pages::Get(&CInterface::GetGoldSupplementaryMaterialshPage); }

// Qualities 0 to 4 run through icons 4 to 8, but quality 5 jumps to 17, hence a table and not a
// sum. A value outside 0 to 5, such as -1 or 6, falls back to icon 4.
int FrameIcon(int nQuality)
{
    static const int kFrames[6] = {4, 5, 6, 7, 8, 17};
    return nQuality >= 0 && nQuality <= 5 ? kFrames[nQuality] : 4;
}

// Types 4, 8 and 9 and everything outside 1 to 13 get no frame; RenderCells then draws just the
// backing and the goods icon.
bool FramedType(int nType)
{
    switch (nType) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 10: case 11: case 12: case 13:
        return true;
    default:
        return false;
    }
}

using pages::Clicked;
using pages::Show;

}  // namespace

// ---- Opening and closing ----

bool CGoldSupplementaryMaterialshPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    }
    ReadTables();
    return true;
}

void CGoldSupplementaryMaterialshPage::ReadTables()
{
    if (const zConfigTable* pBuy = GetSimpleBuyTable()) {
        // Cleared inside the check, so a reread drops rows that have gone from the table.
        m_mapGoodsBatch.clear();
        for (const auto& row : pBuy->rows()) {
            GOODSBATCH& b = m_mapGoodsBatch[row.first];
            b.num = pBuy->cellToInt32(row.first.c_str(), "num");
            b.price = pBuy->cellToInt32(row.first.c_str(), "price");
        }
    }
    if (const zConfigTable* pFee = GetMaterialFeeFunctionTable()) {
        m_mapFeeFunction.clear();
        for (const auto& row : pFee->rows()) {
            // Open refuses an empty key, so a row without a name could not be looked up anyway.
            if (row.first.empty()) {
                continue;
            }
            MATERIALFEEFUNCTION& f = m_mapFeeFunction[row.first];
            f.canviplevel = pFee->cellToInt32(row.first.c_str(), "canviplevel");
            f.showviplevel = pFee->cellToInt32(row.first.c_str(), "showviplevel");
            f.functionnameid = pFee->cellToInt32(row.first.c_str(), "functionnameid");
        }
    }
}

void CGoldSupplementaryMaterialshPage::Open(std::string strKey, std::vector<MATERIALRELATED>& materials,
                                            vx::ui::Dialog* pParent)
{
    // A call while the page is shown changes nothing, so the list and parent of the running
    // purchase stay as they are.
    if (IsVisible() || strKey.empty() || materials.empty() || !Main()) {
        return;
    }
    // Decided before the sound and the popup, so a refused opening is silent.
    if (!BuildList(strKey, materials, pParent)) {
        return;
    }
    PlayUiSoundEffect(1);
    BeginPopup();
}

bool CGoldSupplementaryMaterialshPage::BuildList(const std::string& strKey,
                                                 const std::vector<MATERIALRELATED>& materials,
                                                 vx::ui::Dialog* pParent)
{
    const zConfigTable* pGoods = GetGoodsTable();
    const auto fee = m_mapFeeFunction.find(strKey);
    // Both refusals, here and at the VIP check, come before the first write to a member. A call
    // that returns false therefore leaves the page's state untouched.
    if (!pGoods || fee == m_mapFeeFunction.end()) {
        return false;
    }
    const int nVip = static_cast<int>(Main()->GetVipLevel());
    if (nVip < fee->second.showviplevel) {
        return false;
    }
    // Two thresholds apply. With showviplevel 2 and canviplevel 5, VIP 1 is refused above, VIP 3
    // opens the page in its informing mode and VIP 5 opens it for buying.
    m_bBuyMode = nVip >= fee->second.canviplevel;
    ShowModeControls();
    // Forgets a touch left over from the last showing; with an old id kept here, TouchBegan would
    // ignore a new finger.
    m_nTouchID = -1;
    m_nPressedCell = -1;
    m_pParent = pParent;
    // A copy of the row, so the texts do not depend on the map after this point.
    m_fee = fee->second;
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStatic8);

    m_vecGoods.clear();
    for (const MATERIALRELATED& m : materials) {
        // Money is not goods and gets no cell. If nothing else is in the list, m_vecGoods ends up
        // empty and the page still opens; PurchaseText is then empty and HandleInput sends no
        // request.
        if (m.strOrigName.empty() || m.strOrigName == "money") {
            continue;
        }
        const char* n = m.strOrigName.c_str();
        GOODSINFORMATION g;
        g.name = m.strOrigName;
        g.iconid = pGoods->cellToInt32(n, "iconid");
        g.imagesetid = pGoods->cellToInt32(n, "imagesetid");
        g.pinzhi = pGoods->cellToInt32(n, "pinzhi");
        g.frameicon = FrameIcon(g.pinzhi);
        g.goodstype = pGoods->cellToInt32(n, "goodstype");
        g.have = m.nHave;
        g.need = m.nNeed;
        // Kept as the operation gives it: a material already held in full is
        // sent with its count of 0 or less.
        g.count = m.nNeed - m.nHave;
        m_vecGoods.push_back(g);
    }

    m_nTotalGold = 0;
    for (GOODSINFORMATION& g : m_vecGoods) {
        const auto batch = m_mapGoodsBatch.find(g.name);
        // A material that is not lacking, or that has no batch row, keeps its count in pieces and
        // adds nothing to the total.
        if (g.count < 1 || batch == m_mapGoodsBatch.end()) {
            continue;
        }
        // A batch of 0 or fewer pieces counts as one piece (no division by zero).
        const int nNum = std::max(batch->second.num, 1);
        if (nNum > 1) {
            // From here count means batches, rounded up so that the need is covered: 25 missing
            // pieces in batches of 10 give (25 + 9) / 10 = 3 batches, and the price is taken three
            // times.
            g.count = (g.count + nNum - 1) / nNum;
        }
        m_nTotalGold += batch->second.price * g.count;
    }
    return true;
}

// The two groups exclude each other and must match the control ids RenderTexts writes to in each
// mode. Buttons 1001 and 1002 stay in both modes and change just their text and action.
void CGoldSupplementaryMaterialshPage::ShowModeControls()
{
    Show(this, 2000, !m_bBuyMode);
    Show(this, 2001, !m_bBuyMode);
    Show(this, 1003, m_bBuyMode);
    Show(this, 2002, m_bBuyMode);
    Show(this, 2005, m_bBuyMode);
}

void CGoldSupplementaryMaterialshPage::Close()
{
    ShowWindow(false);
    if (vx::ui::Dialog* pParent = m_pParent) {
        // Emptied before the parent is called, so a second Close cannot bring the parent up again.
        m_pParent = nullptr;
        // A parent still on screen is just raised; a hidden one has to go through its own Open.
        if (pParent->IsVisible()) {
            pParent->BeginPopup();
        } else {
            pParent->Open();
        }
    }
    // Anything needed from the list must be taken before Close; HandleInput builds the purchase
    // text first for this reason.
    m_vecGoods.clear();
}

std::string CGoldSupplementaryMaterialshPage::PurchaseText() const
{
    std::string strText;
    char sz[160];
    for (const GOODSINFORMATION& g : m_vecGoods) {
        std::snprintf(sz, sizeof(sz), "%s:%d", g.name.c_str(), g.count);
        // The separator goes in front of each entry but the first, so there is none at the end:
        // two goods give "a:3@b:1". Goods beyond the cells shown are included too.
        if (!strText.empty()) {
            strText += '@';
        }
        strText += sz;
    }
    return strText;
}

int CGoldSupplementaryMaterialshPage::CellsShown() const
{
    // With seven materials five cells are drawn and can be pressed, while all seven count in the
    // total and in the purchase text.
    return std::min(static_cast<int>(m_vecGoods.size()), kCellsShown);
}

RECTF CGoldSupplementaryMaterialshPage::CellRect(int i) const
{
    auto* self = const_cast<CGoldSupplementaryMaterialshPage*>(this);
    const RECTF band = hud::Rect(self, 2003);
    const RECTF cell = hud::Rect(self, 2004);
    const float w = hud::Width(cell);
    const int n = CellsShown();
    // Centres the row of n cells in the band. For a band 600 wide and three cells of 80 the row
    // takes 240 + 30 = 270, so it starts 165 from the left and cell 1 starts at 165 + 95 = 260.
    // Drawing and touch tests both use this rectangle.
    const float fLeft = band.left + (hud::Width(band) - (n * w + (n - 1) * kCellGap)) / 2.0f + i * (w + kCellGap);
    return RECTF{fLeft, fLeft + w, cell.top, cell.bottom};
}

// ---- Input ----

void CGoldSupplementaryMaterialshPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    CInterface* t = gm::GetInterface();
    if (Clicked(this, 1000)) {
        PlayUiSoundEffect(2);
        Close();
    } else if (Clicked(this, 1001)) {
        PlayUiSoundEffect(3);
        if (!m_bBuyMode && t) {
            if (CVIPPage* pVip = t->GetVipPage()) {
                pVip->Open(m_pParent);
                // The parent is given up only if the VIP page really came up. Otherwise the Close
                // below returns to it, and the player is not left without a page.
                if (pVip->IsVisible()) {
                    m_pParent = nullptr;
                }
            }
        }
        Close();
    } else if (Clicked(this, 1002)) {
        PlayUiSoundEffect(3);
        if (!m_bBuyMode) {
            OpenCShoppingMallPage(0, m_pParent);
            vx::ui::Dialog* pMall = t ? t->GetShoppingMallPage() : nullptr;
            // Same handover as for the VIP page: once the mall shows, Close must not raise the
            // parent over it.
            if (pMall && pMall->IsVisible()) {
                m_pParent = nullptr;
            }
            Close();
            return;
        }
        CPlayer* pMain = Main();
        // Both sides are widened to 64 bits first, so neither is converted to the other's type in
        // the comparison.
        if (pMain && static_cast<int64_t>(pMain->GetGold()) >= static_cast<int64_t>(m_nTotalGold)) {
            const std::string strText = PurchaseText();
            if (!strText.empty()) {
                pMain->BuyGoodsMore(strText.c_str(), 0);
            }
            Close();
            return;
        }
        CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr;
        // Without the box the page stays open and keeps its parent.
        if (!pBox) {
            return;
        }
        pBox->Open(Text(180371), EMSG_YESNO, GuideBuyGold, CancelGuideBuyGold, 180431, 30137, 30140, false, false);
        // Closing the box counts as the answer no.
        pBox->SetCloseEvent(CancelGuideBuyGold);
        if (m_pParent) {
            pBox->SetParentDlg(m_pParent);
        }
        // The box took over the parent above, so the member is emptied before Close. If the box
        // did not show, the page stays as it is.
        if (pBox->IsVisible()) {
            m_pParent = nullptr;
            Close();
        }
    }
}

bool CGoldSupplementaryMaterialshPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    // The first finger down owns the page until TouchEnded sees the same id; presses by other
    // fingers are ignored meanwhile.
    if (m_nTouchID == -1) {
        m_nTouchID = pTouch->getID();
    } else if (m_nTouchID != pTouch->getID()) {
        return bResult;
    }
    if (m_nPressedCell == -1 && !m_vecGoods.empty()) {
        const cc::CCPoint pt = pTouch->getLocation();
        for (int i = 0; i < CellsShown(); ++i) {
            if (hud::Inside(CellRect(i), pt.x, pt.y)) {
                PlayUiSoundEffect(3);
                m_nPressedCell = i;
                break;
            }
        }
    }
    return bResult;
}

bool CGoldSupplementaryMaterialshPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (pTouch && m_nPressedCell != -1) {
        const cc::CCPoint pt = pTouch->getLocation();
        // Sliding off the cell cancels the press, and sliding back does not restore it; a new
        // touch is needed.
        if (!hud::Inside(CellRect(m_nPressedCell), pt.x, pt.y)) {
            m_nPressedCell = -1;
        }
    }
    return bResult;
}

bool CGoldSupplementaryMaterialshPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (pTouch && pTouch->getID() == m_nTouchID) {
        m_nTouchID = -1;
    }
    const int nCell = m_nPressedCell;
    // Cleared before the goods page opens, so one press opens it once.
    m_nPressedCell = -1;
    if (nCell >= 0 && nCell < static_cast<int>(m_vecGoods.size())) {
        // The name is copied, so it stays valid even if m_vecGoods changes during the call.
        const std::string strName = m_vecGoods[static_cast<size_t>(nCell)].name;
        OpenGoodsLockPage(this, strName.c_str(), -1, 1, 0, 0, 0);
    }
    return bResult;
}

// ---- Frame ----

void CGoldSupplementaryMaterialshPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    DrawBackGround();
    vx::ui::Static::DrawImageBegin(0);
    // The panel is drawn before DrawControl so that the controls lie on top of it.
    vx::ui::Static::DrawImage(hud::Rect(this, 1004), m_wStatic8, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    DrawControl();
    // RenderCells and RenderTexts use the font without a check of their own.
    if (m_pFont) {
        RenderCells();
        RenderTexts();
    }
    DrawForeground();
}

void CGoldSupplementaryMaterialshPage::RenderCells()
{
    if (m_vecGoods.empty()) {
        return;
    }
    const int n = CellsShown();
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    char sz[128];
    for (int i = 0; i < n; ++i) {
        const GOODSINFORMATION& g = m_vecGoods[static_cast<size_t>(i)];
        const RECTF rc = CellRect(i);
        hud::Icon(15, 18, rc);
        FormatCut(sz, sizeof(sz), Text(g.have < g.need ? 11477 : 11476), g.have, g.need);
        // Outlined in black: the red of a lacking count does not read on the
        // panel's blue-grey by itself.
        m_pFont->BeginRenderText();
        m_pFont->RenderTextShadowEx(rc.left + (hud::Width(rc) - m_pFont->GetRichTextWidth(sz)) / 2.0f,
                                    rc.top - (fs + 5.0f), sz, 0xFFFFFFFFu, 0xFF000000u, 1.0f, 1.0f);
        m_pFont->EndRenderText();
    }
    // Frames and goods icons get a pass each after the backings, so that an icon lies over its
    // frame. Both are drawn 5 inside the cell.
    for (int i = 0; i < n; ++i) {
        const GOODSINFORMATION& g = m_vecGoods[static_cast<size_t>(i)];
        if (FramedType(g.goodstype)) {
            hud::Icon(15, static_cast<unsigned>(g.frameicon), hud::Grow(CellRect(i), -5.0f));
        }
    }
    for (int i = 0; i < n; ++i) {
        const GOODSINFORMATION& g = m_vecGoods[static_cast<size_t>(i)];
        hud::Icon(static_cast<unsigned>(g.imagesetid), static_cast<unsigned>(g.iconid), hud::Grow(CellRect(i), -5.0f));
    }
}

void CGoldSupplementaryMaterialshPage::RenderTexts()
{
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    char sz[256];
    // Centred in the control's rectangle in both directions at the scale.
    auto centred = [this, fs](unsigned int nID, const char* pszText, uint32_t dwColor, float fScale, bool bCoded) {
        const RECTF rc = hud::Rect(this, nID);
        // Text width counts at the drawn scale: a text of 50 at 1.7 takes 85, so in a control 200
        // wide it starts 57.5 from the left.
        const float x = rc.left + (hud::Width(rc) - fScale * m_pFont->GetWidthFromString(pszText)) / 2.0f;
        const float y = rc.top + (hud::Height(rc) - fScale * fs) / 2.0f;
        if (bCoded) {
            m_pFont->RenderTextEx(x, y, pszText, dwColor, fScale);
        } else {
            m_pFont->RenderText(x, y, pszText, dwColor, fScale);
        }
    };
    m_pFont->BeginRenderText();
    if (m_bBuyMode) {
        centred(1003, Text(11731), 0xFF000000u, 1.7f, false);
        FormatCut(sz, sizeof(sz), Text(11475), Text(m_fee.functionnameid), m_nTotalGold);
        centred(2002, sz, 0xFFFFFFFFu, 1.0f, true);
        centred(2005, Text(11481), 0xFFFFFFFFu, 1.0f, true);
        centred(1001, Text(11217), 0xFF000000u, 1.0f, false);
        // Buy row: price text, gold icon at 0.8, "buy" text, centred as a whole.
        char szPrice[64];
        FormatCut(szPrice, sizeof(szPrice), Text(11474), m_nTotalGold);
        const char* pszBuy = Text(11238);
        float fIconW = 0.0f, fIconH = 0.0f;
        const bool bIcon = hud::IconSize(0, 29, &fIconW, &fIconH);
        fIconW *= 0.8f;
        fIconH *= 0.8f;
        // Without the icon its width counts as 0 and the two texts close up.
        if (!bIcon) {
            fIconW = fIconH = 0.0f;
        }
        const RECTF rc = hud::Rect(this, 1002);
        const float w1 = m_pFont->GetWidthFromString(szPrice), w2 = m_pFont->GetWidthFromString(pszBuy);
        // The three parts are centred as one. With a price 60 wide, an icon of 30 * 0.8 = 24 and a
        // text of 40 in a button 200 wide, the row starts at 38, the icon at 98 and the last text
        // at 122.
        float x = rc.left + (hud::Width(rc) - (w1 + fIconW + w2)) / 2.0f;
        const float y = rc.top + (hud::Height(rc) - fs) / 2.0f;
        m_pFont->RenderText(x, y, szPrice, 0xFF000000u, 1.0f);
        x += w1;
        if (bIcon) {
            // The icon is drawn outside the text batch, so the batch is ended here and begun again
            // after it; the call at the end of the method closes it in both modes.
            m_pFont->EndRenderText();
            hud::Icon(0, 29, RECTF{x, x + fIconW, rc.top + (hud::Height(rc) - fIconH) / 2.0f,
                                   rc.top + (hud::Height(rc) + fIconH) / 2.0f});
            m_pFont->BeginRenderText();
        }
        x += fIconW;
        m_pFont->RenderText(x, y, pszBuy, 0xFF000000u, 1.0f);
    } else {
        FormatCut(sz, sizeof(sz), Text(11469), Text(m_fee.functionnameid), m_fee.canviplevel);
        centred(2000, sz, 0xFFFFFFFFu, 1.0f, true);
        centred(2001, Text(11481), 0xFFFFFFFFu, 1.0f, true);
        centred(1001, Text(11471), 0xFF000000u, 1.0f, false);
        centred(1002, Text(11480), 0xFF000000u, 1.0f, false);
    }
    m_pFont->EndRenderText();
}

// ---- The not-enough-gold box's answers ----

void GuideBuyGold(void*)
{
    CGoldSupplementaryMaterialshPage* p = Page();
    // Once the page has handed its parent on, Parent() is null and the mall opens without one.
    OpenCShoppingMallPage(0, p ? p->Parent() : nullptr);
}

void CancelGuideBuyGold(void*)
{
    CGoldSupplementaryMaterialshPage* p = Page();
    // Raises the parent only while the page still holds it and it is on screen; it does not reopen
    // a hidden one.
    if (p && p->Parent() && p->Parent()->IsVisible()) {
        p->Parent()->BeginPopup();
    }
}
