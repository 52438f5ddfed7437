// The score and token shops' shared frame.
//   Data and opening: InitData, MakeLooks, Create, Open, Close, BuyGoodsByScores
//   Shared frame pieces (pointshop::)
//   Frame: Render, RelatedOutput
//   Input: HandleInput, TouchBegan, TouchMoved, TouchEnded

#include "interface/items/PointShopPage.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/ScriptUtils.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/hud/BossDescPage.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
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

using pages::Main;
using pages::Text;

using pages::Clicked;

}  // namespace

// ---- Shared frame pieces ----

namespace pointshop {

// Draws and runs a shop page whose goods are bought with points, on top of layout and drawing
// helpers that take plain pages and rectangles. InitData reads the server's offers and MakeLooks
// turns them into ready texts and icon numbers, which RelatedOutput hands to DrawCell each frame.
// Drawing and touches both start from CellRect, so a cell is pressed where it is seen. m_nHeldCell
// ties the touch handlers to the pushed button look, and the countdown run by Render asks for new
// offers through Request. In these rectangles y grows upwards: top holds the lower edge, so later
// rows have smaller values.
bool FramedType(int nType)
{
    switch (nType) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 10: case 11: case 12: case 13:
        return true;
    default:
        return false;
    }
}

// Each index array belongs to the image set it was queried from, so it must be drawn between
// DrawImageBegin and DrawImageEnd of that same set: wStatic2 with 16, the others with 0.
void QueryStyles(uint16_t wButton[36], uint16_t wStatic2[9], uint16_t wGroupBox[9], uint16_t wStatic1[9])
{
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal", wButton);
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal2", wStatic2);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", wStatic1);
}

void ClosePage(vx::ui::Dialog* pPage, unsigned int hBack[2], vx::ui::Dialog*& pParent)
{
    pPage->ShowWindow(false);
    FreeBackdrop(hBack);
    // The parent is copied and cleared first, so the next opening does not return to a page
    // remembered from this one.
    vx::ui::Dialog* pBack = pParent;
    pParent = nullptr;
    if (pBack && pBack->IsVisible()) {
        pBack->BeginPopup();
    }
}

// Sold out wins over held: a finger on a sold-out cell leaves its button disabled.
vx::ui::Button::BTNSTATUS BuyStatus(bool bSold, bool bHeld)
{
    return bSold ? vx::ui::Button::BTN_DISABLED : bHeld ? vx::ui::Button::BTN_PUSHED : vx::ui::Button::BTN_NORMAL;
}

void FreeBackdrop(unsigned int hBack[2])
{
    vx::graphics::DeleteTexture(hBack[0]);
    vx::graphics::DeleteTexture(hBack[1]);
    // Zeroing the handles lets this run again, as when the page is closed and later destroyed,
    // without deleting the same texture twice.
    hBack[0] = hBack[1] = 0;
}

void LoadBackdrop(unsigned int hBack[2])
{
    // Open can run while the last backdrop is still loaded; without this call its two handles
    // would be overwritten and the textures lost.
    FreeBackdrop(hBack);
    hBack[0] = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg", false);
    hBack[1] = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg", false);
}

void DrawBackdrop(const unsigned int hBack[2])
{
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    vx::graphics::BeginSelfAlphaBlendMode(1, 0);
    vx::graphics::RenderTexture(0.0f, 0.0f, fW / 2.0f, fH, 0xFFFFFFFFu, hBack[0], false);
    vx::graphics::RenderTexture(fW / 2.0f, 0.0f, fW / 2.0f, fH, 0xFFFFFFFFu, hBack[1], false);
    vx::graphics::EndSelfAlphaBlendMode();
}

// The two halves overlap so that no gap shows at the seam. For a title from 100 to 500 the half
// width is 200: the left piece ends at 305 and the mirrored one starts at 299.5.
void DrawBanner(vx::ui::Dialog* pPage, unsigned int nID, const char* pszTitle, vx::ui::TypeFont* pFont)
{
    const RECTF title = hud::Rect(pPage, nID);
    const float fHalf = hud::Width(title) / 2.0f;
    hud::Icon(25, 24, RECTF{title.left, title.left + fHalf + 5.0f, title.top, title.bottom});
    // The right half mirrored horizontally (a rectangle drawn from right to left draws nothing).
    hud::Portrait(25, 24, RECTF{title.left + fHalf - 0.5f, title.right, title.top, title.bottom});
    pFont->BeginRenderText();
    pFont->RenderText(title, pszTitle, 0xFFF1CB9Du, 0xFFF1CB9Du, 0xFFA02318u, 0xFFA02318u, 0xFF000000u, 1.0f, 1.5f);
    pFont->EndRenderText();
}

bool TickCountdown(uint32_t& dwCountdown, uint32_t& dwLastTick, uint32_t dwNow)
{
    // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps to 0.
    // Exactly 1000 is not yet enough, and one call takes off one second at most.
    if (dwNow - dwLastTick <= 1000) {
        return false;
    }
    dwLastTick = dwNow;
    // Catches both 1 and 0, so the unsigned count cannot wrap below zero. From 2, one step gives 1
    // and false, and the next gives 0 and true.
    if (dwCountdown < 2) {
        // Kept as the shops renew: at 0 the offers are asked for again once a second.
        dwCountdown = 0;
        return true;
    }
    --dwCountdown;
    return false;
}

void Countdown::Draw(vx::ui::Dialog* pPage, unsigned int nID, int nFormatID, uint32_t dwCountdown,
                     vx::ui::TypeFont* pFont)
{
    // The count changes about once a second but this runs every frame, so the text is kept until
    // dwShown differs. UINT32_MAX in dwShown forces a fresh text.
    if (dwShown != dwCountdown) {
        dwShown = dwCountdown;
        std::string strTime;
        SetTimetoStr(dwCountdown, strTime, true);
        FormatCut(szText, sizeof(szText), Text(nFormatID), strTime.c_str());
    }
    pFont->BeginRenderText();
    pFont->RenderText(hud::Rect(pPage, nID), szText, 0xFFD47C25u, 0xFF000000u, 1.0f, 1.0f);
    pFont->EndRenderText();
}

void DrawRefresh(vx::ui::Dialog* pPage, unsigned int nID, vx::ui::TypeFont* pFont, const char* pszLabel, float fIconW,
                 float fIconH, int nCost)
{
    const RECTF rc = hud::Rect(pPage, nID);
    const float fs = static_cast<float>(pFont->GetFontSize());
    char szCost[64];
    std::snprintf(szCost, sizeof(szCost), "%d%s", nCost, Text(180266));
    const float w1 = pFont->GetWidthFromString(pszLabel), w2 = pFont->GetWidthFromString(szCost);
    // The three pieces are centred as one line. In a button 200 wide with a label of 60, an icon
    // of 33 and a cost of 27, the total is 120: the label starts 40 from the left edge, the icon
    // at 100 and the cost at 133.
    float x = rc.left + (hud::Width(rc) - (w1 + fIconW + w2)) / 2.0f;
    const float y = rc.top + (hud::Height(rc) - fs) / 2.0f;
    pFont->BeginRenderText();
    pFont->RenderText(x, y, pszLabel, 0xFF000000u, 1.0f);
    pFont->EndRenderText();
    x += w1;
    hud::Icon(0, 29, RECTF{x, x + fIconW, rc.top + (hud::Height(rc) - fIconH) / 2.0f,
                          rc.top + (hud::Height(rc) + fIconH) / 2.0f});
    x += fIconW;
    pFont->BeginRenderText();
    pFont->RenderText(x, y, szCost, 0xFF000000u, 1.0f);
    pFont->EndRenderText();
}

// An 80 x 80 square whose corner is the point where DrawCell puts the quality frame; the goods
// icon itself is drawn 5 further right and up.
RECTF IconArea(const RECTF& c) { return RECTF{c.left + 25.0f, c.left + 105.0f, c.top + 17.5f, c.top + 97.5f}; }

// Measured from the cell's right edge, 120 x 49. DrawCell and the touch test both use it, so a
// change here moves the button and its touch area together.
RECTF BuyArea(const RECTF& c) { return RECTF{c.right - 145.0f, c.right - 25.0f, c.top + 17.5f, c.top + 66.5f}; }

// Later pieces cover earlier ones: cell, frame, goods, discount mark, sold-out stamp, cost icon,
// button, then texts. Every position is taken from v.rc, so the same code draws in page
// coordinates and in those of a clip area.
void DrawCell(const CellView& v, vx::ui::TypeFont* pFont)
{
    const float x0 = v.rc.left, y0 = v.rc.top, y1 = v.rc.bottom;
    vx::ui::Static::DrawImageBegin(16);
    vx::ui::Static::DrawImage(v.rc, v.pBack, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    if (v.bFrame) {
        hud::IconAt(15, static_cast<unsigned>(v.nFrameIcon), x0 + 25.0f, y0 + 17.5f);
    }
    const RECTF icon{x0 + 30.0f, x0 + 110.0f, y0 + 22.5f, y0 + 102.5f};
    hud::Icon(static_cast<unsigned>(v.nImageSet), static_cast<unsigned>(v.nIcon), icon);
    if (v.bDiscount) {
        hud::Icon(25, 73, RECTF{icon.left, icon.left + 70.0f, icon.top, icon.top + 44.0f});
    }
    if (v.bStamp) {
        hud::Icon(27, 8, icon);
    }
    if (v.nCostIcon >= 0) {
        hud::Icon(0, static_cast<unsigned>(v.nCostIcon),
                  RECTF{x0 + 120.0f, x0 + 120.0f + v.fCostW, y0 + 25.0f, y0 + 25.0f + v.fCostH});
    }
    const RECTF buy = BuyArea(v.rc);
    vx::ui::Button::DrawImageBegin(0);
    vx::ui::Button::DrawImage(buy, v.pButton, v.eButton, false, 0xFFFFFFFFu);
    vx::ui::Button::DrawImageEnd();
    pFont->BeginRenderText();
    // Outlined: the quality colours and the light cost stand on the light cell.
    pFont->RenderTextShadowEx(x0 + 120.0f, y1 - 47.5f, v.pszName, v.dwColour, 0xFF000000u, 1.0f, 1.0f);
    pFont->RenderText(x0 + 153.0f, y0 + 30.0f, v.pszCost, 0xFFD8CAB4u, 0xFF000000u, 1.0f, 1.0f);
    pFont->RenderText(buy, v.pszBuy, 0xFF000000u, 1.0f);
    pFont->EndRenderText();
}

// pGoods must not be null; MakeLooks checks it before calling. The row is looked up by the goods
// name, and the results are kept in look so that drawing needs no table access.
void ReadOffer(const zConfigTable* pGoods, const char* pszGoods, int nSellNum, int nCost, const char* (*pfnText)(int),
               OfferLook& look)
{
    look.nNameID = pGoods->cellToInt32(pszGoods, "nameid");
    unsigned int dwColour = 0;
    gm::GetGoodsColorAndIconID(pGoods->cellToInt32(pszGoods, "pinzhi"), dwColour, look.nFrameIcon);
    look.dwColour = dwColour;
    look.nGoodsType = pGoods->cellToInt32(pszGoods, "goodstype");
    look.bFrame = FramedType(look.nGoodsType);
    look.nImageSet = pGoods->cellToInt32(pszGoods, "imagesetid");
    look.nIcon = pGoods->cellToInt32(pszGoods, "iconid");
    // A count of 0 or 1 shows the bare name. From 2 on, text 180498 is the format and receives the
    // name first, then the number.
    if (nSellNum < 2) {
        FormatCut(look.szName, sizeof(look.szName), "%s", pfnText(look.nNameID));
    } else {
        FormatCut(look.szName, sizeof(look.szName), pfnText(180498), pfnText(look.nNameID), nSellNum);
    }
    std::snprintf(look.szCost, sizeof(look.szCost), "%d", nCost);
}

// Even cells take the left-hand template 1008 and odd ones 1009, and i / 2 gives the row. With a
// step of 125 and an offset of 30, cell 5 is in row 2 and lies 250 - 30 = 220 below template 1009.
// A growing offset moves the rows up.
RECTF OfferCell(vx::ui::Dialog* pPage, int i, float fStep, float fOffset)
{
    const RECTF t = hud::Rect(pPage, i % 2 == 0 ? 1008 : 1009);
    const float dy = static_cast<float>(i / 2) * fStep - fOffset;
    return RECTF{t.left, t.right, t.top - dy, t.bottom - dy};
}

void ShowOfferBar(vx::ui::Dialog* pPage, int nRows, bool bScrolls)
{
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(pPage->GetControl(1006))) {
        pBar->ShowWindow(bScrolls);
        if (bScrolls) {
            const float fRows = static_cast<float>(nRows);
            // The range is the share of rows out of view, scaled to the bar's height: 5 rows on a
            // bar 300 high give 2 / 5 * 300 = 120. bScrolls should be true only for more than
            // three rows; with 0 rows this would divide by zero.
            pBar->SetMaxPos(static_cast<int>((fRows - 3.0f) / fRows * hud::Height(hud::Rect(pBar))));
            pBar->SetPos(0);
        }
    }
}

void DrawListBoxes(vx::ui::Dialog* pPage, const uint16_t wGroupBox[9], const uint16_t wStatic1[9])
{
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(pPage, 1000), wGroupBox, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImage(hud::Rect(pPage, 2000), wStatic1, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
}

void OpenRules(vx::ui::Dialog* pPage, const char* pszIDs)
{
    PlayUiSoundEffect(2);
    CInterface* t = gm::GetInterface();
    CBossDescPage* pRules = t ? t->GetBossDescPage() : nullptr;
    // The box opens only when Init returns 1 for these texts; the page is passed along with them.
    if (pRules && pRules->Init(pszIDs, pPage) == 1) {
        pRules->Open();
    }
}

void PopUpAgain(vx::ui::Dialog* pPage)
{
    // The page may have been closed while the box was up, so a null or hidden page is left alone.
    if (pPage && pPage->IsVisible()) {
        pPage->BeginPopup();
    }
}

}  // namespace pointshop

// ---- Data and opening ----

CPointShopPage::~CPointShopPage()
{
    // Covers a page destroyed while still open; after Close the handles are already 0.
    pointshop::FreeBackdrop(m_hBack);
}

// Takes over a new set of offers. The countdown and the looks are rebuilt whatever Read returns,
// so both match what m_data holds afterwards.
int CPointShopPage::InitData(json_t* pRoot)
{
    const int nAccepted = m_data.Read(pRoot, m_kind.bTokenShop);
    // Without the clamp a time of -1 would become 4294967295 seconds. A time of 0 makes the page
    // ask again at its next tick.
    m_dwCountdown = static_cast<uint32_t>(std::max(m_data.nLastTime, 0));
    // No clamped time can reach this value, so the next Draw formats the text anew.
    m_countdown.dwShown = UINT32_MAX;
    MakeLooks();
    return nAccepted;
}

void CPointShopPage::MakeLooks()
{
    const zConfigTable* pGoods = GetGoodsTable();
    for (int i = 0; i < tagScoreShopData::kCells; ++i) {
        const tagScoreShopData::tagCell& c = m_data.cells[i];
        CellLook& l = m_look[i];
        // Cleared before the checks, so a cell without goods does not keep the look of an earlier
        // offer. Its nNameID stays 0, which hides it in shops that set bNamedCellsOnly.
        l = CellLook{};
        if (!pGoods || c.strGoods.empty()) {
            continue;
        }
        pointshop::ReadOffer(pGoods, c.strGoods.c_str(), c.nNum, c.nCost, Text, l);
        FormatCut(l.szBuy, sizeof(l.szBuy), Text(180504), c.Remaining());
    }
}

bool CPointShopPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (m_kind.bClipCells) {
        if (vx::ui::Window* p = GetControl(3002)) {
            p->ShowWindow(false);
        }
    }
    return true;
}

// Prepares all that Render needs before BeginPopup shows the page. The offers are not touched
// here; they come through InitData.
void CPointShopPage::Open()
{
    PlayUiSoundEffect(1);
    m_nHeldCell = -1;
    CPlayer* pMain = Main();
    m_nPoints = pMain ? pMain->GetVarInt(m_kind.pszPointsVar) : 0;
    // Starts the second afresh. With an old tick the first frame would count down, or ask the
    // server, at once.
    m_dwLastTick = vx::time::GetCurTime();
    m_nRefreshCost = kRefreshCost;
    pointshop::LoadBackdrop(m_hBack);
    pointshop::QueryStyles(m_wButton, m_wStatic2, m_wGroupBox, m_wStatic1);
    BeginPopup();
}

void CPointShopPage::Close()
{
    pointshop::ClosePage(this, m_hBack, m_pCurOpenPage);
}

// Sends no purchase, as TouchEnded has already done that; it only resets the index stored there.
// The argument is not read.
void CPointShopPage::BuyGoodsByScores(unsigned int)
{
    if (m_nLastPressed > 0) {
        m_nLastPressed = 0;
    }
}

bool CPointShopPage::CellShown(int i) const
{
    // The range is tested before m_look is read. The upper bound is nCellsInUse alone, so callers
    // looping over the cells also stop at kCells.
    return i >= 0 && i < m_data.nCellsInUse && (!m_kind.bNamedCellsOnly || m_look[i].nNameID != 0);
}

RECTF CPointShopPage::CellRect(int i)
{
    const RECTF t = hud::Rect(this, i % 2 == 0 ? 1008 : 1009);
    // Rows go downwards by kRowStep: cell 3 is in row 1 and lies 125 below template 1009.
    const float dy = static_cast<float>(i / 2) * kRowStep;
    return RECTF{t.left, t.right, t.top - dy, t.bottom - dy};
}

RECTF CPointShopPage::BuyRect(int i)
{
    return pointshop::BuyArea(CellRect(i));
}

RECTF CPointShopPage::IconRect(int i)
{
    return pointshop::IconArea(CellRect(i));
}

// ---- Frame ----

void CPointShopPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    CPlayer* pMain = Main();
    // Read again each frame, so points spent or earned show without reopening the page.
    m_nPoints = pMain ? pMain->GetVarInt(m_kind.pszPointsVar) : 0;
    pointshop::DrawBackdrop(m_hBack);
    DrawBackGround();
    pointshop::DrawBanner(this, 1001, Text(m_kind.nTitleText), m_pFont);
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1000), m_wGroupBox, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImage(hud::Rect(this, 2000), m_wStatic1, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    DrawControl();
    DrawForeground();
    RelatedOutput();

    hud::Icon(0, m_kind.nPointsIcon, hud::Rect(this, 2003));
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    char sz[32];
    std::snprintf(sz, sizeof(sz), "%d", m_nPoints);
    const RECTF value = hud::Rect(this, 2004);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(value.left, value.top + (hud::Height(value) - fs) / 2.0f, sz, 0xFF682828u, 1.0f);
    m_pFont->EndRenderText();

    // At 0 the request is repeated about once a second until InitData sets a new time. The tick
    // comes before the drawing, so the new count shows in the same frame.
    if (pointshop::TickCountdown(m_dwCountdown, m_dwLastTick, vx::time::GetCurTime())) {
        Request(1, 0);
    }
    m_countdown.Draw(this, m_kind.nCountdownID, 180296, m_dwCountdown, m_pFont);
    pointshop::DrawRefresh(this, m_kind.nRefreshID, m_pFont, Text(180295), 33.0f, 33.0f, m_nRefreshCost);
}

void CPointShopPage::RelatedOutput()
{
    const RECTF clip = hud::Rect(this, 3001);
    // Inside the clip drawing is relative to its lower-left corner.
    const float dx = m_kind.bClipCells ? clip.left : 0.0f, dy = m_kind.bClipCells ? clip.top : 0.0f;
    if (m_kind.bClipCells) {
        vx::graphics::BeginClipRectRender(&clip, 170002);
    }
    for (int i = 0; i < m_data.nCellsInUse && i < tagScoreShopData::kCells; ++i) {
        if (!CellShown(i)) {
            continue;
        }
        const tagScoreShopData::tagCell& c = m_data.cells[i];
        const CellLook& l = m_look[i];
        const RECTF rc = CellRect(i);
        // The view only borrows pointers into m_look and the style arrays, so it is used at once
        // and not kept. Fields left unset keep their defaults: no discount mark and a 33 x 33 cost
        // icon.
        pointshop::CellView v;
        v.rc = RECTF{rc.left - dx, rc.right - dx, rc.top - dy, rc.bottom - dy};
        v.pBack = m_wStatic2;
        v.pButton = m_wButton;
        v.bFrame = l.bFrame;
        v.nFrameIcon = l.nFrameIcon;
        v.nImageSet = l.nImageSet;
        v.nIcon = l.nIcon;
        v.bStamp = c.SoldOut();
        v.nCostIcon = static_cast<int>(m_kind.nPointsIcon);
        v.pszName = l.szName;
        v.dwColour = l.dwColour;
        v.pszCost = l.szCost;
        v.eButton = pointshop::BuyStatus(c.SoldOut(), m_nHeldCell == i);
        v.pszBuy = l.szBuy;
        pointshop::DrawCell(v, m_pFont);
    }
    if (m_kind.bClipCells) {
        vx::graphics::EndClipRectRender();
    }
}

// ---- Input ----

void CPointShopPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // The branches are chained, so one call handles at most one click.
    if (Clicked(this, 1004)) {
        PlayUiSoundEffect(2);
        Close();
    } else if (Clicked(this, 3000)) {
        PlayUiSoundEffect(2);
        CInterface* t = gm::GetInterface();
        CBossDescPage* pRules = t ? t->GetBossDescPage() : nullptr;
        char szID[16];
        std::snprintf(szID, sizeof(szID), "%d", m_kind.nHelpText);
        if (pRules && pRules->Init(szID, this) == 1) {
            pRules->Open();
        }
    } else if (Clicked(this, m_kind.nRefreshID)) {
        CPlayer* pMain = Main();
        // Comparing in 64 bits keeps a large unsigned amount from turning negative. Gold equal to
        // the cost is enough, and the second argument 1 marks the request as a refresh.
        if (pMain && static_cast<int64_t>(pMain->GetGold()) < m_nRefreshCost) {
            gm::TNotify(160038, "#00ccff", "", "");
        } else if (pMain) {
            Request(1, 1);
        }
    } else if (Clicked(this, 2003)) {
        LookUp(m_kind.bTokenShop ? "lingpai" : "rongyuzhi");
    }
}

bool CPointShopPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The base class sees the touch first and its answer is returned on every path, so the cells
    // do not change what the dispatcher is told.
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    for (int i = 0; i < m_data.nCellsInUse && i < tagScoreShopData::kCells; ++i) {
        if (CellShown(i) && hud::Inside(BuyRect(i), pt.x, pt.y)) {
            m_nHeldCell = i;
            break;
        }
    }
    return bResult;
}

bool CPointShopPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (pTouch && m_nHeldCell >= 0) {
        const cc::CCPoint pt = pTouch->getLocation();
        if (!hud::Inside(BuyRect(m_nHeldCell), pt.x, pt.y)) {
            // Sliding off the button cancels the press for good; coming back does not restore it,
            // as only TouchBegan sets the held cell.
            m_nHeldCell = -1;
        }
    }
    return bResult;
}

bool CPointShopPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // No button is held, so the release counts as a tap on a goods icon and opens its look-up
    // panel.
    if (m_nHeldCell < 0) {
        for (int i = 0; i < m_data.nCellsInUse && i < tagScoreShopData::kCells; ++i) {
            if (CellShown(i) && hud::Inside(IconRect(i), pt.x, pt.y)) {
                LookUp(m_data.cells[i].strGoods.c_str());
                break;
            }
        }
        return bResult;
    }
    const tagScoreShopData::tagCell& c = m_data.cells[m_nHeldCell];
    // Released before the purchase is tried, so the button returns to normal on all the paths
    // below. The position needs no new test, as TouchMoved has dropped presses that slid off.
    m_nHeldCell = -1;
    PlayUiSoundEffect(3);
    // The offer's own nIndex is remembered and sent, not its position on the page.
    m_nLastPressed = c.nIndex;
    CPlayer* pMain = Main();
    if (!c.SoldOut() && pMain) {
        // The points are read at this moment rather than from m_nPoints, and an exact match is
        // enough. A sold-out cell gets this far with only the sound.
        if (pMain->GetVarInt(m_kind.pszPointsVar) < c.nCost) {
            gm::TNotify(m_kind.nShortNotice, "#00ccff", "", "");
        } else {
            pMain->BuyGoodsCostScore(c.nIndex, m_kind.nBuyType);
        }
    }
    return bResult;
}
