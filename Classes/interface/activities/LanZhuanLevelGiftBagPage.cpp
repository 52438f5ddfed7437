/*
 * Finds two neighbouring gift rows for the player's level, shows them side by side and starts
 * their purchase. InitData fills m_info from the table; Open shows the page only when that
 * succeeds, and the touch and drawing code then work from m_info. Render measures the column step
 * that BuyRect needs to place the second offer, and the touch methods keep the pressed flags that
 * DrawOffer shows. TouchEnded either buys at once or opens a yes/no box, whose answers arrive in
 * the free functions at the end; those look up the page or the player afresh.
 */
#include "interface/activities/LanZhuanLevelGiftBagPage.h"

#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

namespace {

using pages::Main;

constexpr char kGiftPicture[] = "interfacetexture/maijisongji.png";
// The gold unit after a price and the VIP price line.
constexpr int kGiftGoldText = 192046;
constexpr int kGiftVipPriceText = 192047;

CLanZhuanLevelGiftBagPage* GiftPage() { return pages::Get(&CInterface::GetLanZhuanLevelGiftBagPage); }

// Only the value 1 of the row's role variable counts as bought; without a player the answer is
// false.
bool GiftRowBought(CPlayer* p, int nRow)
{
    char szVar[256];
    FormatCut(szVar, sizeof(szVar), "LVGIFTGOODS_%d", nRow);
    return p && p->GetVarInt(szVar) == 1;
}

// Does nothing when the interface or its message box is missing. The yes answer gets a parameter
// only when pParam is given; it is handed over with the size of an int, which is what ConfirmBuy
// copies back out.
void GiftBox(const char* pszText, MSGBOXCALLBACK pfnYes, MSGBOXCALLBACK pfnNo, const int* pParam)
{
    CInterface* t = gm::GetInterface();
    CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr;
    if (!pBox) {
        return;
    }
    pBox->Open(pszText, EMSG_YESNO, pfnYes, pfnNo, 30136, 30137, 30140, false, false);
    if (pParam) {
        pBox->SetParamYes(pParam, static_cast<int>(sizeof(int)));
    }
}

}  // namespace

CLanZhuanLevelGiftBagPage::CLanZhuanLevelGiftBagPage()
{
    m_anim[0].dwAnimID = m_anim[1].dwAnimID = 47;
    m_anim[2].dwAnimID = m_anim[3].dwAnimID = 16;
}

CLanZhuanLevelGiftBagPage::~CLanZhuanLevelGiftBagPage()
{
    vx::graphics::DeleteTexture(m_hPicture);
}

bool CLanZhuanLevelGiftBagPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, false);
    if (vx::ui::Window* p = GetControl(1012)) {
        p->ShowWindow(false);
    }
    m_hPicture = vx::graphics::CreateTexture(kGiftPicture, false);
    return bLoaded;
}

// ---- Offers ----

void CLanZhuanLevelGiftBagPage::FillOffer(int i, uint32_t nRow, int nLevel)
{
    // The table is used without a null check, because InitData has tested it before calling. The
    // row number is kept with the values since both the bought mark and the purchase request are
    // keyed by it.
    const zConfigTable* t = GetLvGiftGoodsTable();
    LvGiftInfo& o = m_info[i];
    o = LvGiftInfo();
    o.nRow = static_cast<int>(nRow);
    o.nOpenLevel = t->cellToInt32(nRow, "openlevel");
    o.nEndLevel = t->cellToInt32(nRow, "endlevel");
    o.nOriginalPrice = t->cellToInt32(nRow, "originalprice");
    o.nSalePrice = t->cellToInt32(nRow, "saleprice");
    o.nVipPrice = t->cellToInt32(nRow, "vipprice");
    o.nVipLevel = t->cellToInt32(nRow, "viplevel");
    o.nImageSetID = t->cellToInt32(nRow, "imageid");
    o.nIconID = t->cellToInt32(nRow, "iconid");
    o.strName = hud::Text(t->cellToInt32(nRow, "name"));
    o.strDesc = hud::Text(t->cellToInt32(nRow, "desc"));
    o.bBought = GiftRowBought(Main(), o.nRow);
    // Both ends of the range count here, while the search in InitData leaves the end level out.
    o.bAvailable = o.nOpenLevel <= nLevel && nLevel <= o.nEndLevel;
}

// Walks the rows from 1 until one whose open and end level are both 0, and takes the first with
// open <= level < end as offer 0 and the row after it as offer 1. With rows 10-20 and 20-30, level
// 15 gives both rows but only the first is available; level 20 skips the first row and starts at
// the second. If the match is the last row, offer 1 is filled from the closing zero row: it is
// unavailable, and DrawOffer leaves it out.
int CLanZhuanLevelGiftBagPage::InitData()
{
    const zConfigTable* t = GetLvGiftGoodsTable();
    if (!t) {
        return 0;
    }
    m_info[0] = LvGiftInfo();
    m_info[1] = LvGiftInfo();
    CPlayer* pMain = Main();
    if (!pMain) {
        return 0;
    }
    const int nLevel = pMain->GetRoleLevel();
    auto open = [t](uint32_t r) { return t->cellToInt32(r, "openlevel"); };
    auto end = [t](uint32_t r) { return t->cellToInt32(r, "endlevel"); };
    // An empty table, or a role whose level still reads 0, ends here with both offers cleared.
    if ((open(1) == 0 && end(1) == 0) || nLevel == 0) {
        return 0;
    }
    for (uint32_t r = 1; open(r) != 0 || end(r) != 0; ++r) {
        if (open(r) <= nLevel && nLevel < end(r)) {
            FillOffer(0, r, nLevel);
            FillOffer(1, r + 1, nLevel);
            return 1;
        }
    }
    return 0;
}

// Runs InitData again, so a call also refills m_info, with the bought marks as they stand now.
int CLanZhuanLevelGiftBagPage::IsHaveLvGigtCanBuy()
{
    if (InitData() != 1) {
        return 0;
    }
    for (const LvGiftInfo& o : m_info) {
        if (o.bAvailable && !o.bBought) {
            return 1;
        }
    }
    return 0;
}

// ---- Opening and closing ----

void CLanZhuanLevelGiftBagPage::Open()
{
    // Without a font or a matching bracket the page stays closed. InitData must run before
    // BeginPopup so that the first frame already has its offers.
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!m_pFont || InitData() != 1) {
        return;
    }
    // Create normally loads the picture; this loads it again when the handle is 0.
    if (m_hPicture == 0) {
        m_hPicture = vx::graphics::CreateTexture(kGiftPicture, false);
    }
    // Starts the four animations from their first frame on each opening.
    for (auto& a : m_anim) {
        a.dwCurTime = 0;
        a.dwTimes = 0;
    }
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal6", m_wPanel);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wDesc);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wFrame);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal11", m_wPlate);
    BeginPopup();
}

void CLanZhuanLevelGiftBagPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // The popup is ended only if it is this page, so closing does not end a popup that belongs to
    // another dialog.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    vx::graphics::DeleteTexture(m_hPicture);
}

void CLanZhuanLevelGiftBagPage::HandleInput()
{
    if (IsVisible() && loginui::Clicked(GetControl(1018))) {
        Close();
    }
}

// ---- Touches ----

RECTF CLanZhuanLevelGiftBagPage::BuyRect(int i)
{
    // m_fColumnStep is measured in Render, so before the first frame both offers give the same
    // rectangle.
    return hud::Moved(hud::Rect(this, 1010), i == 0 ? 0.0f : m_fColumnStep, 0.0f);
}

bool CLanZhuanLevelGiftBagPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    for (int i = 0; i < 2; ++i) {
        // A bought offer still takes the press here; TouchEnded is where it is turned down.
        if (m_info[i].bAvailable && hud::Inside(BuyRect(i), pt.x, pt.y)) {
            PlayUiSoundEffect(18);
            m_bPressed[i] = true;
        }
    }
    return bResult;
}

// Sliding onto a button presses it too, without the sound. Sliding off does not clear the flag, so
// the place of the release decides in TouchEnded.
bool CLanZhuanLevelGiftBagPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    for (int i = 0; i < 2; ++i) {
        if (m_info[i].bAvailable && hud::Inside(BuyRect(i), pt.x, pt.y)) {
            m_bPressed[i] = true;
        }
    }
    return bResult;
}

bool CLanZhuanLevelGiftBagPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    int nOffer = -1;
    for (int i = 0; i < 2 && nOffer < 0; ++i) {
        // A purchase needs the release on the pressed button.
        if (m_bPressed[i] && m_info[i].bAvailable && !m_info[i].bBought && hud::Inside(BuyRect(i), pt.x, pt.y)) {
            nOffer = i;
        }
    }
    CPlayer* pMain = Main();
    if (nOffer >= 0 && pMain && pMain->GetRoleLevel() != 0) {
        const LvGiftInfo& o = m_info[nOffer];
        // The role's VIP level picks the price that the gold is checked against. Take an offer at
        // 100, or 80 from VIP 3, and a role with 90 gold: at VIP 3 it is bought at once, at VIP 2
        // the box about gold opens. With 100 gold at VIP 2 the confirm box opens instead, naming
        // the VIP level needed.
        const bool bVip = static_cast<int>(pMain->GetVipLevel()) >= o.nVipLevel;
        const uint32_t dwPrice = static_cast<uint32_t>(bVip ? o.nVipPrice : o.nSalePrice);
        const uint32_t dwGold = pMain->GetGold();
        if (bVip && dwGold >= dwPrice) {
            pMain->RequsetBuyLvGiftBag(o.nRow);
        } else if (dwGold < dwPrice) {
            // Offer 1's gold box has no "no" answer.
            GiftBox(hud::Text(100254), &GBGoToBuyGold, nOffer == 0 ? &CcancelBuyGold : nullptr, nullptr);
        } else {
            char sz[256];
            FormatCut(sz, sizeof(sz), hud::Text(100255), o.nVipLevel);
            // The address points into m_info and not at a local, so it stays valid after this
            // method returns.
            GiftBox(sz, &ConfirmBuy, &CcancelBuyGold, &o.nRow);
        }
    }
    // Both presses are dropped whatever the outcome, otherwise a button would stay drawn enlarged
    // and count as pressed for the next touch.
    m_bPressed[0] = m_bPressed[1] = false;
    return bResult;
}

// ---- Drawing ----

void CLanZhuanLevelGiftBagPage::DrawStruck(float x, float y, float w, float fScale)
{
    // The bar is 4 high and centred on the text line: at font size 24 and scale 1 it runs from y +
    // 10 to y + 14. The caller must pass the scale the text was drawn with.
    const float h = static_cast<float>(m_pFont->GetFontSize()) * fScale;
    vx::graphics::RenderSolidQuad(x, y + h / 2.0f - 2.0f, w, 4.0f, 0x99D21B13u);
}

void CLanZhuanLevelGiftBagPage::DrawOffer(int i)
{
    LvGiftInfo& o = m_info[i];
    // A cleared offer, or one filled from the table's closing row, has open level 0 and is not
    // drawn.
    if (o.nOpenLevel <= 0) {
        return;
    }
    CPlayer* pMain = Main();
    const float dx = i == 0 ? 0.0f : m_fColumnStep;
    // The layout's controls describe the first column; the second offer uses the same ones moved
    // right by the column step.
    auto rect = [this, dx](unsigned int nID) { return hud::Moved(hud::Rect(this, nID), dx, 0.0f); };
    const float fs = static_cast<float>(m_pFont->GetFontSize());

    hud::Frame(0, m_wFrame, rect(1002));
    hud::Frame(0, m_wPanel, rect(1000));
    m_pFont->BeginRenderText();
    FormatCut(m_szText, sizeof(m_szText), hud::Text(192005), o.nOpenLevel);
    m_pFont->RenderText(rect(1015), m_szText, 0xFF5AFF00u, 0xFF5AFF00u, 0xFFDAFFA5u, 0xFFDAFFA5u, 0xff000000u, 1.0f,
                        i == 0 ? 1.5f : 1.2f);
    m_pFont->RenderText(rect(1016), hud::Text(192008), 0xFFFFF600u, 0xFFFFF600u, 0xFFFDFFD4u, 0xFFFDFFD4u,
                        0xff000000u, 1.0f, 1.0f);
    m_pFont->EndRenderText();
    hud::Icon(static_cast<unsigned int>(o.nImageSetID), static_cast<unsigned int>(o.nIconID), rect(1005));

    // Read again each frame, so the offer changes to its bought look as soon as the role variable
    // does, without reopening the page.
    o.bBought = GiftRowBought(pMain, o.nRow);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const uint32_t dwElapsed = static_cast<uint32_t>(vx::time::GetTimeElapse());
    if (!o.bBought) {
        m_anim[i].dwCurTime += dwElapsed;
        const RECTF rc = rect(1019);
        pUI->DrawSequenceAnim(rc.left, rc.top, m_anim[i], 0xffffffffu, 1.0f);
    }
    if (m_hPicture != 0) {
        const RECTF rc = rect(1006);
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xffffffffu, m_hPicture, false);
    }

    // Prices: the original one struck through, the sale price (struck when
    // the VIP price applies), the VIP price.
    const char* pszGold = hud::Text(kGiftGoldText);
    // The price rows sit on light plates over the dark panel; the red sale
    // price on a dark one.
    for (unsigned int nID : {1007u, 1008u, 1009u}) {
        hud::Frame(0, m_wPlate, rect(nID));
    }
    {
        const RECTF rc8 = rect(1008);
        // Measured with the same text and the same 1.1 scale as the label drawn below, so the dark
        // plate begins where the label ends.
        const float x = rc8.left + m_pFont->GetWidthFromString(hud::Text(192009)) * 1.1f;
        const RECTF rcDark{x, rc8.right, rc8.top, rc8.bottom};
        vx::graphics::RenderSolidQuad(&rcDark, 0xff1c1410u);
    }
    m_pFont->BeginRenderText();
    const RECTF rc7 = rect(1007);
    // Centres the line in its row: a row 30 high with font size 24 starts the text 3 below the
    // top.
    const float y7 = rc7.top + (hud::Height(rc7) - fs) / 2.0f;
    FormatCut(m_szText, sizeof(m_szText), "%s:", hud::Text(180367));
    m_pFont->RenderText(rc7.left, y7, m_szText, 0xff000000u, 1.0f);
    const float x7 = rc7.left + m_pFont->GetWidthFromString(m_szText);
    FormatCut(m_szText, sizeof(m_szText), "%d%s", o.nOriginalPrice, pszGold);
    // The width must be taken now, since m_szText is reused for the next price while the strike
    // bar is drawn only after the text has ended.
    const float w7 = m_pFont->GetWidthFromString(m_szText);
    m_pFont->RenderText(x7, y7, m_szText, 0xff000000u, 1.0f);
    const RECTF rc8 = rect(1008);
    const float y8 = rc8.top + (hud::Height(rc8) - fs * 1.1f) / 2.0f;
    const char* pszSale = hud::Text(192009);
    m_pFont->RenderText(rc8.left, y8, pszSale, 0xff000000u, 1.1f);
    const float x8 = rc8.left + m_pFont->GetWidthFromString(pszSale) * 1.1f;
    FormatCut(m_szText, sizeof(m_szText), "%d%s", o.nSalePrice, pszGold);
    const float w8 = m_pFont->GetWidthFromString(m_szText) * 1.1f;
    m_pFont->RenderText(x8 + 4.0f, y8, m_szText, 0xFFFF0000u, 1.1f);
    // The text receives the price as a number and then the unit as a string, so its format must
    // keep that order.
    FormatCut(m_szText, sizeof(m_szText), hud::Text(kGiftVipPriceText), o.nVipPrice, pszGold);
    m_pFont->RenderText(rect(1009), m_szText, 0xFFFF9C00u, 0xFFFF9C00u, 0xFFFEFF8Eu, 0xFFFEFF8Eu, 0xff000000u, 1.0f,
                        1.0f);
    m_pFont->EndRenderText();
    DrawStruck(x7, y7, w7, 1.0f);
    // This is the same VIP test as in TouchEnded, so the sale price is struck exactly when the VIP
    // price is the one checked there.
    if (pMain && static_cast<int>(pMain->GetVipLevel()) >= o.nVipLevel) {
        DrawStruck(x8, y8, w8, 1.1f);
    }

    const RECTF rcBuy = rect(1010);
    if (o.bAvailable) {
        // A pressed button is drawn 5 larger on each side, and its caption and animation follow
        // the enlarged rectangle; BuyRect, used for the touches, stays the same.
        const RECTF rcDrawn = m_bPressed[i] ? hud::Grow(rcBuy, 5.0f) : rcBuy;
        if (o.bBought) {
            hud::Icon(15, 20, rect(1020));
        } else {
            hud::Icon(0, 108, rcDrawn);
            m_pFont->BeginRenderText();
            m_pFont->RenderText(rcDrawn, hud::Text(40713), 0xff000000u, 1.1f);
            m_pFont->EndRenderText();
            m_anim[2 + i].dwCurTime += dwElapsed;
            pUI->DrawSequenceAnim(rcDrawn.left, rcDrawn.top, m_anim[2 + i], 0xffffffffu, 1.0f);
        }
    } else {
        hud::Icon(0, 85, rcBuy);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rcBuy, hud::Text(100221), 0xff000000u, 1.1f);
        m_pFont->EndRenderText();
    }
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rect(1011), o.strName.c_str(), 0xFFF3FFB3u, 0xFFF3FFB3u, 0xFF52F601u, 0xFF52F601u,
                        0xff000000u, 1.0f, 1.0f);
    m_pFont->EndRenderText();
    hud::Frame(0, m_wDesc, hud::Grow(rect(1013), 10.0f));
    // Below the open level the description gives way to a text that names the level.
    if (pMain && pMain->GetRoleLevel() >= o.nOpenLevel) {
        FormatCut(m_szText, sizeof(m_szText), "%s", o.strDesc.c_str());
    } else {
        FormatCut(m_szText, sizeof(m_szText), hud::Text(40701), o.nOpenLevel);
    }
    // Each offer has its own text control. DrawOffer only sets the text; the later DrawControl
    // call in Render shows it in the same frame.
    hud::SetText(GetControl(i == 0 ? 1013 : 2000), m_szText);
}

void CLanZhuanLevelGiftBagPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    // Has to come before the offers are drawn, as DrawOffer and BuyRect both place the second
    // column by it.
    m_fColumnStep = hud::Width(hud::Rect(this, 1014));
    DrawBackGround();
    DrawOffer(0);
    DrawOffer(1);
    DrawControl();
    DrawForeground();
}

// ---- Message-box answers ----

void GBGoToBuyGold(void*)
{
    OpenCShoppingMallPage(0, GiftPage());
}

// The yes answer for a role below the offer's VIP level. The parameter holds the row number as raw
// bytes, hence the copy into an int. Only the row goes into the request, not the price TouchEnded
// checked; without a parameter or a player nothing is sent.
void ConfirmBuy(void* pParam)
{
    CPlayer* pMain = Main();
    if (!pParam || !pMain) {
        return;
    }
    int nRow = 0;
    std::memcpy(&nRow, pParam, sizeof(nRow));
    pMain->RequsetBuyLvGiftBag(nRow);
}

// Makes the page the popup again after a "no", but only while it is still visible, so a page
// closed in the meantime is not brought back.
void CcancelBuyGold(void*)
{
    CLanZhuanLevelGiftBagPage* p = GiftPage();
    if (p && p->IsVisible()) {
        p->BeginPopup();
    }
}
