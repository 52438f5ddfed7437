// The supplies escort page. Sections: set-up and the server's answers,
// commands, drawing, touches and buttons, message-box callbacks.
#include "interface/dungeons/SuppliesToEscortPage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/dungeons/SuppliesPlunderedPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/BossDescPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/PhysicalBuying.h"
#include "interface/login/LoginBoxes.h"
#include "platform/linux/CCDevice.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// Runs a page that offers up to four vehicles, lets the player refresh the offer or buy another
// run, and starts an escort with the chosen one. Open sends a request; SetStar then fills the
// vehicle list and SetprotecTimes sets the run count and brings the page up, so the vehicles have
// to be added before it. HandleInput leads a start through AskStart and AskAvoidWar, whose box
// callbacks end in StartYunDart. The callbacks are free functions that look the page up again, and
// m_nSelected and m_vVehicles tie the drawing, the taps and the commands together.
constexpr uint32_t MSG_CGEX_GET_DART_VEHICLE_INFO = 100;
constexpr uint32_t MSG_CGEX_FRESH_GOODS = 102;
constexpr uint32_t MSG_CGEX_START_PROTECT = 103;
constexpr uint32_t MSG_CGEX_BUY_PROTECT_TIMES = 108;
constexpr unsigned int kToastColour = 0xCCFF;
// The start command's text: at most 127 bytes, no terminating zero.
constexpr size_t kStartText = 127;
// PlayTranscriptNotice is called from Render only while this activity is enabled.
constexpr int kMarqueeActivity = 10120;

using pages::Table;

CPlayer* Main()
{
    return gm::GetMainPlayer();
}

CSuppliesToEscortPage* Page() { return pages::Get(&CInterface::GetSuppliesToEscortPage); }

CMsgBoxPage* Box() { return pages::Get(&CInterface::GetMsgBoxPage); }

// Shared by the cancel and close callbacks: a message box has taken the popup place, and this
// hands it back to the page. After Close the page is hidden and nothing happens.
void PopAgain()
{
    CSuppliesToEscortPage* p = Page();
    if (p && p->IsVisible()) {
        p->BeginPopup();
    }
}

// A 10-byte extended request, or with one more 32-bit value.
void SendExt(uint32_t dwSubID)
{
    // Bytes 0 and 1 hold the command and its parameter, bytes 2 to 5 stay zero, and the sub-id
    // fills bytes 6 to 9.
    uint8_t cmd[10] = {};
    cmd[0] = 1;
    cmd[1] = 247;
    std::memcpy(cmd + 6, &dwSubID, 4);
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), sizeof(cmd));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 247);
}

// Reads one value for a level band. Without the table it gives 0, which the gold checks in this
// file accept as a price anyone can pay.
int BandCell(int nBand, const char* pszColumn)
{
    zConfigTable* t = GetDartvehicleCostTable();
    return t ? t->cellToInt32(static_cast<uint32_t>(nBand), pszColumn) : 0;
}

RECTF Rect(vx::ui::Dialog* p, unsigned int nID)
{
    return hud::Rect(p, nID);
}

}  // namespace

// ------------------------------------------------------------ set-up and the server's answers

CSuppliesToEscortPage::~CSuppliesToEscortPage()
{
    FreeTextures();
    // FreeTextures covers the two background halves only, so the vehicle pictures are released
    // separately.
    for (unsigned int& h : m_hPicture) {
        if (h != 0) {
            vx::graphics::DeleteTexture(h);
        }
    }
}

bool CSuppliesToEscortPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_colorAnim.Create("uvcoloranim/xuanzheshanshuo.xml");
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_strRewardKey.reserve(32);
    // Room for the usual short lists is taken once, so refilling them with each new offer normally
    // needs no allocation.
    m_vVehicles.reserve(8);
    m_vHelpNames.reserve(8);
    return bLoaded;
}

void CSuppliesToEscortPage::Open()
{
    PlayUiSoundEffect(1);
    // Without these tables nothing is requested, so no answer arrives and the page stays hidden.
    // Open itself does not show it.
    if (!GetDartVehicleTable() || !GetGoodsTable()) {
        return;
    }
    SendExt(MSG_CGEX_GET_DART_VEHICLE_INFO);
}

// Leaves the vehicle pictures alone on purpose of order: Initialize calls this after SetStar has
// already loaded them for the new offer, and freeing them here would leave the vehicles without
// pictures.
void CSuppliesToEscortPage::FreeTextures()
{
    for (unsigned int& h : m_hBack) {
        if (h != 0) {
            vx::graphics::DeleteTexture(h);
        }
    }
}

void CSuppliesToEscortPage::Close()
{
    m_vVehicles.clear();
    for (unsigned int& h : m_hPicture) {
        if (h != 0) {
            vx::graphics::DeleteTexture(h);
        }
    }
    m_bEnterScene = false;
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Ends the popup only if this page holds it; a message box or another page may be the current
    // one.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    FreeTextures();
}

// Empties the offer but keeps the pictures, which SetStar releases one by one as it fills the same
// slots again.
void CSuppliesToEscortPage::Reset()
{
    m_vVehicles.clear();
}

void CSuppliesToEscortPage::SetStar(int nStar, int nMark)
{
    m_vVehicles.push_back(_MATERIAL_DETAILED_{nStar, nMark});
    const size_t i = m_vVehicles.size() - 1;
    // Entries past the fourth stay in the list but get no picture, since there are four picture
    // slots and the drawing code stops at four as well.
    if (i >= 4) {
        return;
    }
    zConfigTable* t = GetDartVehicleTable();
    const char* pszPath = t ? t->cell(static_cast<uint32_t>(nStar), "path") : nullptr;
    // After Reset the slot can still hold the picture of the former offer, which has to be
    // released before the handle is replaced.
    if (m_hPicture[i] != 0) {
        vx::graphics::DeleteTexture(m_hPicture[i]);
    }
    if (pszPath && *pszPath) {
        m_hPicture[i] = vx::graphics::CreateTexture(pszPath, false);
    }
}

bool CSuppliesToEscortPage::BuyLimitReached() const
{
    // The escort's day limit is the VIP row's "buyprotectcountnum" (the
    // plunder page pairs "buyrobcountnum" with its own count).
    CPlayer* p = Main();
    zConfigTable* pVip = GetVipListTable();
    if (!p || !pVip) {
        return false;
    }
    // The count is compared with "at or above": with a limit of 2, a count of 1 still allows a
    // purchase and 2 does not. Without a player or VIP table the method reports no limit.
    return p->GetVarInt("zp_day_buy_protect_count") >= pVip->cellToInt32(p->GetVipLevel(), "buyprotectcountnum");
}

void CSuppliesToEscortPage::SetprotecTimes(int nRuns, bool bOpen)
{
    if (nRuns < 0) {
        return;
    }
    m_nRunsLeft = nRuns;
    if (!GetVipFunctionTable()) {
        return;
    }
    CPlayer* p = Main();
    // A further run is offered only when none is left, the player has VIP level 1 or more, and the
    // day's limit is not used up. With 1 run left the icon stays off whatever the VIP level.
    m_bBuyOffered = nRuns < 1 && p && p->GetVipLevel() >= 1 && !BuyLimitReached();
    // A shorter offer would leave the selection on no vehicle: it moves to the last one shown.
    const int nShown = static_cast<int>(std::min<size_t>(m_vVehicles.size(), 4));
    // Example: vehicle 3 of four was selected and the new offer has two, so the selection moves to
    // index 1.
    if (bOpen && nShown > 0 && m_nSelected >= nShown) {
        SelectVehicle(nShown - 1);
    }
    // A page that is already visible keeps its state and only takes the new numbers. With bOpen
    // false a hidden page stays hidden, and a failed Initialize also stops it from showing.
    if (!bOpen || IsVisible() || Initialize() != 1) {
        return;
    }
    BeginPopup();
    CSuppliesPlunderedPage* pPlunder = Table() ? Table()->GetSuppliesPlunderedPage() : nullptr;
    if (pPlunder && pPlunder->IsVisible()) {
        pPlunder->Close();
    }
}

// Both stores and returns the band, so a caller can read a price for the current level while the
// drawing code keeps using the stored one. Level 23 gives band 30.
int CSuppliesToEscortPage::GetLevrate()
{
    CPlayer* p = Main();
    m_nLevelBand = CSuppliesPlunderedPage::LevelBand(p ? p->GetLevel() : 0);
    return m_nLevelBand;
}

int CSuppliesToEscortPage::Initialize()
{
    CPlayer* p = Main();
    if (!GetVipFunctionTable() || !p) {
        return 0;
    }
    m_fMarquee = 0.0f;
    m_dwMarqueeStart = vx::time::GetCurTime();
    m_bEnterScene = true;
    m_nBuyPressed = -1;
    m_nTouchID = -1;
    // The day limit is not part of this test; TouchEnded checks it on release and answers with
    // toast 11267.
    m_bBuyOffered = m_nRunsLeft < 1 && p->GetVipLevel() >= 1;
    // Clears the old description first, because with an empty offer SelectVehicle is not called
    // and the text would remain.
    hud::SetText(GetControl(2002), "");
    if (!m_vVehicles.empty()) {
        SelectVehicle(0);
    }
    // Must come before the three reads below, which use the band it stores.
    GetLevrate();
    m_nRefreshBase = BandCell(m_nLevelBand, "baserefresh");
    m_nRefreshAdd = BandCell(m_nLevelBand, "addrefresh");
    m_nRefreshMax = BandCell(m_nLevelBand, "maxrefresh");
    FreeTextures();
    m_hBack[0] = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg", false);
    m_hBack[1] = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg", false);
    vx::ui::Static::QueryStyleImageRectIndex(13, "StaticNormal", m_wFrame13);
    vx::ui::Static::QueryStyleImageRectIndex(3, "StaticNormal", m_wSelect3);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStatic7);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStatic8);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return 1;
}

// The price climbs with each refresh up to a ceiling. With base 10, step 5 and maximum 30, no
// refresh gives 10, three give 25, and five give 30 instead of 35. The three numbers come from
// Initialize, so a level change shows only after the page is opened again.
int CSuppliesToEscortPage::RefreshPrice() const
{
    CPlayer* p = Main();
    const int nTimes = p ? p->GetVarInt("FM_VEHICLE_REFRESH_TIME") : 0;
    return std::min(m_nRefreshBase + m_nRefreshAdd * nTimes, m_nRefreshMax);
}

// Does not check the index. The methods that use m_nSelected as a list index test it first, and -1
// stands for no selection.
void CSuppliesToEscortPage::SelectVehicle(int nIndex)
{
    m_nSelected = nIndex;
    ShowDescription();
}

void CSuppliesToEscortPage::ShowDescription()
{
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_vVehicles.size())) {
        return;
    }
    zConfigTable* t = GetDartVehicleTable();
    const uint32_t nStar = static_cast<uint32_t>(m_vVehicles[static_cast<size_t>(m_nSelected)].star);
    // The star rating is also the row key of the vehicle table, here and in the drawing methods.
    hud::SetText(GetControl(2002), t ? hud::Text(t->cellToInt32(nStar, "details")) : "");
}

// ------------------------------------------------------------ commands

void CSuppliesToEscortPage::StartYunDart(unsigned int nAvoidWar)
{
    m_bEnterScene = true;
    CPlayer* p = Main();
    if (p && m_nSelected >= 0 && m_nSelected < static_cast<int>(m_vVehicles.size())) {
        const int32_t nStar = m_vVehicles[static_cast<size_t>(m_nSelected)].star;
        // One byte more than the longest text, for the terminating zero that strlen needs and that
        // is not sent.
        char szText[kStartText + 1];
        FormatCut(szText, sizeof(szText), hud::Text(40053), p->GetName(), nStar);
        const uint32_t n = static_cast<uint32_t>(std::strlen(szText));
        uint8_t cmd[22 + kStartText] = {};
        cmd[0] = 1;
        cmd[1] = 247;
        // Four values follow the six header bytes: sub-id, avoid-war flag (1 or 0), star and text
        // length. They take bytes 6 to 21, which is why the text starts at 22.
        const uint32_t v[4] = {MSG_CGEX_START_PROTECT, nAvoidWar, static_cast<uint32_t>(nStar), n};
        std::memcpy(cmd + 6, v, sizeof(v));
        std::memcpy(cmd + 22, szText, n);
        // The length follows the text: 40 bytes of text make a message of 62 bytes, not the full
        // buffer.
        gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), static_cast<int>(22 + n));
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,star:%d]\n", 1, 247, nStar);
    }
    // The page closes even when no command was sent, for example without a valid selection. Close
    // also empties m_vVehicles, so the vehicle must be read before this point.
    Close();
}

// ------------------------------------------------------------ drawing

void CSuppliesToEscortPage::DrawTitle()
{
    const RECTF rc = Rect(this, 1002);
    const float fHalf = hud::Width(rc) / 2.0f;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(25, false);
    // Two mirrored halves make the title bar, each a pixel past the centre so that no gap shows
    // between them.
    pUI->DrawIcon(rc.left, rc.top, fHalf + 1.0f, hud::Height(rc), 0xFFFFFFFF, 24);
    pUI->DrawIconFlip(rc.left + fHalf - 1.0f, rc.top, fHalf + 1.0f, hud::Height(rc), 0xFFFFFFFF, 24, true, false);
    pUI->DrawIconEnd();
    vx::format::Format(m_szText, sizeof(m_szText), "%s", hud::Text(11236));
    const float w = m_pFont->GetWidthFromString(m_szText) * 1.4f;
    const float h = static_cast<float>(m_pFont->GetFontSize()) * 1.4f;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rc.left + (hud::Width(rc) - w) / 2.0f, rc.top + (hud::Height(rc) - h) / 2.0f, m_szText,
                        0xFFE2E7C6, 1.4f);
    m_pFont->EndRenderText();
    hud::Frame(13, m_wFrame13, Rect(this, 1000));
    hud::Icon(11, 0, Rect(this, 1004));
}

void CSuppliesToEscortPage::DrawSelected()
{
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_vVehicles.size())) {
        return;
    }
    zConfigTable* t = GetDartVehicleTable();
    if (!t) {
        return;
    }
    const int nStar = m_vVehicles[static_cast<size_t>(m_nSelected)].star;
    const uint32_t nRow = static_cast<uint32_t>(nStar);
    const RECTF rcIncome = Rect(this, 2004);
    float w = 0.0f, h = 0.0f;
    // The icon's width also places the text that follows, so the size is asked for before either
    // is drawn.
    hud::IconSize(0, 30, &w, &h);
    hud::IconAt(0, 30, rcIncome.left, rcIncome.top + (hud::Height(rcIncome) - h) / 2.0f);
    // Ratings 1 to 5 use texts 11622 to 11626, so 3 gives 11624. A rating outside that range falls
    // back to 11622.
    const int nText = nStar >= 1 && nStar <= 5 ? 11622 + nStar - 1 : 11622;
    FormatCut(m_szText, sizeof(m_szText), hud::Text(nText), t->cellToInt32(nRow, "baseIncome"), nStar);
    const float fFont = static_cast<float>(m_pFont->GetFontSize());
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rcIncome.left + w, rcIncome.top + (hud::Height(rcIncome) - fFont) / 2.0f, m_szText,
                        0xFFFFFFFF, 1.0f);
    m_pFont->EndRenderText();
    const char* pszKey = t->cell(nRow, "goodreward");
    // Kept in a member because TouchEnded opens the goods page with it. An empty key turns off
    // both the reward icon here and the tap there.
    m_strRewardKey.assign(pszKey ? pszKey : "");
    zConfigTable* pGoods = GetGoodsTable();
    if (m_strRewardKey.empty() || !pGoods) {
        return;
    }
    const RECTF rcReward = Rect(this, 1006);
    hud::Icon(pGoods->cellToUInt32(m_strRewardKey.c_str(), "imagesetid"),
              pGoods->cellToUInt32(m_strRewardKey.c_str(), "iconid"), rcReward);
    const char* pszNum = t->cell(nRow, "goodsnum");
    m_pFont->BeginRenderText();
    // The count starts left of the icon's right edge by its scaled font size plus 5: with a font
    // size of 20 that is 21 pixels.
    m_pFont->RenderText(rcReward.right - 0.8f * fFont - 5.0f, rcReward.bottom, pszNum ? pszNum : "", 0xFFFFFFFF,
                        0.8f);
    m_pFont->EndRenderText();
}

void CSuppliesToEscortPage::DrawVehicles()
{
    // Each group of controls holds four: frames from 3000, pictures from 3004, stars from 3008,
    // icons from 3012 and marks from 3016. A fifth vehicle would use the first control of the next
    // group.
    const size_t n = std::min<size_t>(m_vVehicles.size(), 4);
    // The pictures need no table and are drawn first, so the frames, names and icons of the later
    // passes lie over them.
    for (size_t i = 0; i < n; ++i) {
        if (m_hPicture[i] != 0) {
            const RECTF rc = Rect(this, 3004 + static_cast<unsigned int>(i));
            vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xFFFFFFFF, m_hPicture[i],
                                        false);
        }
    }
    zConfigTable* t = GetDartVehicleTable();
    if (n == 0 || !t) {
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        hud::Frame(0, m_wStatic7, Rect(this, 3000 + static_cast<unsigned int>(i)));
    }
    for (size_t i = 0; i < n; ++i) {
        const uint32_t nRow = static_cast<uint32_t>(m_vVehicles[i].star);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(Rect(this, 3000 + static_cast<unsigned int>(i)), hud::Text(t->cellToInt32(nRow, "name")),
                            0xFFFFFFFF, 1.0f);
        m_pFont->EndRenderText();
        hud::Icon(t->cellToUInt32(nRow, "imagesetid"), t->cellToUInt32(nRow, "escorticonid"),
                  Rect(this, 3012 + static_cast<unsigned int>(i)));
    }
    for (size_t i = 0; i < n; ++i) {
        RECTF rc = Rect(this, 3008 + static_cast<unsigned int>(i));
        const float fStep = hud::Width(rc) + 2.0f;
        // Stars are laid from right to left, at most five. With the control at 100 and a width of
        // 20, three stars stand at 100, 78 and 56.
        for (int s = 0; s < m_vVehicles[i].star && s < 5; ++s) {
            hud::Icon(0, 37, rc);
            rc = hud::Moved(rc, -fStep, 0.0f);
        }
        // A vehicle marked 1 gets an extra icon; HandleInput refuses to start it and shows toast
        // 11291.
        if (m_vVehicles[i].mark == 1) {
            hud::Icon(13, 3, Rect(this, 3016 + static_cast<unsigned int>(i)));
        }
    }
}

void CSuppliesToEscortPage::DrawRefreshCaption()
{
    const RECTF rc = Rect(this, 4000);
    char szPrice[64];
    FormatCut(szPrice, sizeof(szPrice), hud::Text(11237), RefreshPrice());
    const char* pszTail = hud::Text(11238);
    float wIcon = 0.0f, hIcon = 0.0f;
    hud::IconSize(0, 29, &wIcon, &hIcon);
    const float wPrice = m_pFont->GetWidthFromString(szPrice);
    const float wTail = m_pFont->GetWidthFromString(pszTail);
    const float fFont = static_cast<float>(m_pFont->GetFontSize());
    // Centres price, icon and tail as one piece. In a button 300 wide at left 0, with widths 40,
    // 20 and 60, x is 130 - 30 - 10 = 90, so the caption covers 90 to 210 around the middle, 150.
    const float x = rc.left + (hud::Width(rc) - wPrice) / 2.0f - wTail / 2.0f - wIcon / 2.0f;
    const float y = rc.top + (hud::Height(rc) - fFont) / 2.0f;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(x, y, szPrice, 0xFF000000, 1.0f);
    m_pFont->RenderText(x + wPrice + wIcon, y, pszTail, 0xFF000000, 1.0f);
    m_pFont->EndRenderText();
    hud::IconAt(0, 29, x + wPrice, rc.top + (hud::Height(rc) - hIcon) / 2.0f);
}

void CSuppliesToEscortPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    hud::Halves(m_hBack[0], m_hBack[1]);
    DrawTitle();
    DrawBackGround();
    hud::Frame(0, m_wStatic7, Rect(this, 2001));
    const RECTF rcRuns = Rect(this, 1012);
    FormatCut(m_szText, sizeof(m_szText), hud::Text(11239), m_nRunsLeft);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rcRuns.left, rcRuns.top + (hud::Height(rcRuns) - static_cast<float>(m_pFont->GetFontSize())) / 2.0f,
                        m_szText, 0xFFFFFFFF, 1.0f);
    m_pFont->EndRenderText();
    hud::Frame(0, m_wStatic8, Rect(this, 1005));
    hud::Frame(0, m_wStatic8, Rect(this, 3021), 0x7FFFFFFF);
    if (m_bBuyOffered) {
        const RECTF rc = Rect(this, 1007);
        hud::Icon(0, 48, m_nBuyPressed == 0 ? hud::Grow(rc, 5.0f) : rc);
    }
    DrawSelected();
    DrawVehicles();
    // Drawn after the vehicles so the animated frame lies on top, and limited to the four picture
    // controls.
    if (m_nSelected >= 0 && m_nSelected <= 3) {
        const RECTF rc = hud::Grow(Rect(this, 3004 + static_cast<unsigned int>(m_nSelected)), 5.0f);
        hud::Frame(3, m_wSelect3, rc, m_colorAnim.Calculate(vx::time::GetCurTime()));
    }
    DrawControl();
    // Follows DrawControl, as the caption belongs on top of button 4000.
    DrawRefreshCaption();
    if (IsActivityEnabled(kMarqueeActivity)) {
        PlayTranscriptNotice();
    }
    DrawForeground();
}

void CSuppliesToEscortPage::PlayTranscriptNotice()
{
    if (!m_pFont) {
        return;
    }
    const RECTF rc = Rect(this, 3022);
    const float fWidth = hud::Width(rc);
    const char* pszText = hud::Text(11292);
    const float fText = m_pFont->GetRichTextWidth(pszText);
    // The text is placed without adding rc.left or rc.top: inside the clip, position 0 is the
    // area's own left edge. Begin and End must stay paired, or later drawing would be clipped too.
    vx::graphics::BeginClipRectRender(&rc, 139);
    m_pFont->BeginRenderText();
    m_pFont->RenderTextShadowEx(m_fMarquee, (hud::Height(rc) - static_cast<float>(m_pFont->GetFontSize())) / 2.0f,
                                pszText, 0xFFFFFFFF, 0, 0.0f, 1.0f);
    m_pFont->EndRenderText();
    vx::graphics::EndClipRectRender();
    // Once the end of the text has passed the left edge, it starts again from the right edge. The
    // pause below is counted from Initialize, so later rounds run without one.
    if (m_fMarquee + fText <= 0.0f) {
        m_fMarquee = fWidth;
        return;
    }
    if (vx::time::GetCurTime() - m_dwMarqueeStart > 1500) {
        // The speed depends on the width and on the frame time: the text crosses one full width in
        // 8000 units. At a width of 400, a frame of 40 moves it by 2 pixels.
        m_fMarquee -= fWidth * static_cast<float>(vx::time::GetTimeElapse()) / 8000.0f;
    }
}

// ------------------------------------------------------------ touches and buttons

bool CSuppliesToEscortPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    // While one touch is being followed, a further one is refused with false, whatever the base
    // class returned.
    if (m_nTouchID != -1) {
        return false;
    }
    m_nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_bBuyOffered && hud::Inside(Rect(this, 1007), pt.x, pt.y)) {
        PlayUiSoundEffect(3);
        m_nBuyPressed = 0;
    }
    return bResult;
}

// Sliding off the buy icon cancels the press. Sliding back does not restore it, because only
// TouchBegan sets m_nBuyPressed to 0.
bool CSuppliesToEscortPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_bBuyOffered && !hud::Inside(Rect(this, 1007), pt.x, pt.y)) {
        m_nBuyPressed = -1;
    }
    return bResult;
}

// The base class sees every release first. After that only the followed finger counts, and its
// release either acts on a held buy icon or opens the goods page of the reward, depending on the
// press and on where it ends.
bool CSuppliesToEscortPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    CPlayer* p = Main();
    CMsgBoxPage* pBox = Box();
    if (m_nBuyPressed == 0 && p && pBox) {
        if (p->GetVipLevel() == 0) {
            char sz[256];
            FormatCut(sz, sizeof(sz), hud::Text(180497), 1);
            pBox->Open(sz, EMSG_YESNO, &EsscortShowVipPage, &EsscortCancelShowVipPage, 180496, 30137, 30140, false,
                       false);
            pBox->SetParentDlg(this);
            pBox->SetCloseEvent(&EsscortCancelShowVipPage);
        } else if (BuyLimitReached()) {
            // The limit is tested at the moment of release, so the icon may still be drawn when
            // the day's purchases are used up.
            gm::TNoastL(11267, kToastColour);
        } else {
            pBox->Open(hud::Text(11260), EMSG_YESNO, &DetermineEscort, &CancelEscort, 30136, 30137, 30140, false,
                       false);
            pBox->SetParentDlg(this);
            pBox->SetCloseEvent(&CancelEscort);
        }
    }
    // Cleared on each release of the followed finger, even if no box could be opened, so the icon
    // does not stay enlarged.
    m_nBuyPressed = -1;
    if (hud::Inside(Rect(this, 1006), pt.x, pt.y) && !m_strRewardKey.empty()) {
        OpenGoodsLockPage(this, m_strRewardKey.c_str(), -1, 1, 0, 0, 0);
    }
    return bResult;
}

// Common answer to missing gold for a refresh, a bought run or the avoid-war choice. Yes leads to
// the shopping mall; cancelling or closing gives the page its popup back.
void CSuppliesToEscortPage::AskGold()
{
    CMsgBoxPage* pBox = Box();
    if (!pBox) {
        return;
    }
    pBox->Open(hud::Text(180371), EMSG_YESNO, &SuppliesToBuyGold, &SuppliesToCancelBuyGold, 180431, 30137, 30140,
               false, false);
    pBox->SetParentDlg(this);
    pBox->SetCloseEvent(&SuppliesToCancelBuyGold);
}

// Last question before a start. Yes goes to OnYseAvoidWar, which checks the gold and starts with
// flag 1; No starts with flag 0; closing the box starts nothing. The amount shown comes from the
// stored band, while the Yes callback works out the band again.
void CSuppliesToEscortPage::AskAvoidWar()
{
    CMsgBoxPage* pBox = Box();
    if (!pBox) {
        return;
    }
    char sz[256];
    FormatCut(sz, sizeof(sz), hud::Text(11573), BandCell(m_nLevelBand, "mianzhan"));
    pBox->OpenYNL(sz, EMSG_YESNOLOOK, &OnYseAvoidWar, &OnNoAvoidWar, &OnCancel, 180479, 180480, 180490, 30140, false,
                  false, false);
    pBox->SetCloseEvent(&OnCancel);
}

// From level 25, and with a network type other than 0, an extra box comes first and its Yes
// callback goes on to AskAvoidWar. In other cases that question is asked at once. Nothing is sent
// to the server from here.
void CSuppliesToEscortPage::AskStart()
{
    CPlayer* p = Main();
    CMsgBoxPage* pBox = Box();
    if (!p || !pBox) {
        return;
    }
    if (p->GetLevel() >= 25 && cc::GetCurNetType() != 0) {
        // Collects the help rows of type 32 that the player's level has opened, leaving out three
        // fixed names.
        m_vHelpNames.clear();
        if (zConfigTable* t = GetHelpFunctionTable()) {
            for (const auto& row : t->rows()) {
                const char* nKey = row.first.c_str();
                const int nName = t->cellToInt32(nKey, "helpname");
                if (t->cellToInt32(nKey, "typeicon") == 32 && t->cellToInt32(nKey, "openlevel") <= p->GetLevel() &&
                    nName != 2651 && nName != 2660 && nName != 2674) {
                    m_vHelpNames.push_back(nName);
                }
            }
        }
        // Only a single match is named in the box. With none, or with two or more, the general
        // text 40201 is used instead.
        const unsigned int nThird = m_vHelpNames.size() == 1 ? static_cast<unsigned int>(m_vHelpNames[0]) : 40201;
        pBox->Open(40199, 40200, nThird, 0, EMSG_YESNO, &OpenYunBiaoPage, &CloseYunBiaoPage, 40204, 40203, 30140,
                   false, false);
        pBox->SetParentDlg(this);
        pBox->SetCloseEvent(&CloseYunBiaoPage);
        return;
    }
    AskAvoidWar();
    // AskAvoidWar does not set a parent itself, so it is set here once that box has been opened.
    pBox->SetParentDlg(this);
}

void CSuppliesToEscortPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // The buttons form one else-if chain, so a call handles one of them at most, and a tap on a
    // vehicle is looked at only when no button was clicked.
    if (loginui::Clicked(GetControl(4003))) {
        PlayUiSoundEffect(2);
        CBossDescPage* pRules = Table() ? Table()->GetBossDescPage() : nullptr;
        if (pRules && pRules->Init("184120", this) == 1) {
            pRules->Open();
        }
    } else if (loginui::Clicked(GetControl(1001))) {
        PlayUiSoundEffect(2);
        Close();
    } else if (loginui::Clicked(GetControl(4002))) {
        PlayUiSoundEffect(3);
        OpenPlunderdartPage();
    } else if (loginui::Clicked(GetControl(4000))) {
        PlayUiSoundEffect(3);
        CPlayer* p = Main();
        // Refreshing needs a run left, and this is checked before the price so that a player
        // without runs is not sent to buy gold.
        if (m_nRunsLeft < 1) {
            gm::TNoastL(180492, kToastColour);
        } else if (p && p->GetGold() < static_cast<uint32_t>(std::max(RefreshPrice(), 0))) {
            AskGold();
        } else {
            SendExt(MSG_CGEX_FRESH_GOODS);
            // The offer is about to be replaced, so the old choice is dropped and the first
            // vehicle becomes the selected one.
            SelectVehicle(0);
        }
    } else if (loginui::Clicked(GetControl(4001))) {
        PlayUiSoundEffect(3);
        // The tests run from the most general reason to the most specific, so one toast at most
        // appears. The list index is checked before the vehicle's mark is read.
        if (m_nSelected == -1) {
            gm::TNoastL(11263, kToastColour);
        } else if (m_nRunsLeft < 1) {
            gm::TNoastL(11264, kToastColour);
        } else if (m_nSelected >= static_cast<int>(m_vVehicles.size())) {
        } else if (m_vVehicles[static_cast<size_t>(m_nSelected)].mark == 1) {
            gm::TNoastL(11291, kToastColour);
        } else {
            AskStart();
        }
    } else {
        for (int i = 0; i < 4; ++i) {
            if (loginui::Clicked(GetControl(3004 + static_cast<unsigned int>(i)))) {
                PlayUiSoundEffect(3);
                // Tapping the selected vehicle again plays the sound but does not rewrite its
                // description.
                if (i != m_nSelected) {
                    SelectVehicle(i);
                }
                break;
            }
        }
    }
}

// ------------------------------------------------------------ message-box callbacks
// The pointer of the yes/no callbacks is the box's parameter area, unused
// except by the vitality purchase; the page is found through the page table.

void SuppliesToBuyGold(void*)
{
    // The page is handed to the mall call as its second argument, as the plunder page does in its
    // own gold callback.
    OpenCShoppingMallPage(0, Page());
}

void SuppliesToCancelBuyGold(void*)
{
    PopAgain();
}

void CancelEscort(void*)
{
    PopAgain();
}

void CloseYunBiaoPage(void*)
{
    PopAgain();
}

void OnCancel(void*)
{
    PopAgain();
}

// Yes callback for buying one run. It reads the price for the player's present level and either
// sends the purchase or asks about gold; the run count changes only when SetprotecTimes is called
// with a new one.
void DetermineEscort(void*)
{
    CSuppliesToEscortPage* pPage = Page();
    CPlayer* p = Main();
    if (!pPage || !p) {
        return;
    }
    if (p->GetGold() >= static_cast<uint32_t>(std::max(BandCell(pPage->GetLevrate(), "baseprotect"), 0))) {
        uint8_t cmd[14] = {};
        cmd[0] = 1;
        cmd[1] = 247;
        // The sub-id and the number of runs, here 1, fill bytes 6 to 13 of the 14-byte command.
        const uint32_t v[2] = {MSG_CGEX_BUY_PROTECT_TIMES, 1};
        std::memcpy(cmd + 6, v, sizeof(v));
        gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), sizeof(cmd));
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,num:%d]\n", 1, 247, 1);
    } else {
        pPage->AskGold();
    }
}

void OpenYunBiaoPage(void*)
{
    if (CSuppliesToEscortPage* pPage = Page()) {
        pPage->AskAvoidWar();
    }
}

void OnYseAvoidWar(void*)
{
    CSuppliesToEscortPage* pPage = Page();
    CPlayer* p = Main();
    if (!pPage || !p) {
        return;
    }
    // Has to run before StartYunDart or AskGold. It may open the vitality box, but returns
    // nothing, so the code below goes on in either case.
    CheckCanEnter();
    // Only this path costs gold, so the No callback has no such check. The band is worked out
    // again in case the level changed while the box was open.
    if (p->GetGold() >= static_cast<uint32_t>(std::max(BandCell(pPage->GetLevrate(), "mianzhan"), 0))) {
        pPage->StartYunDart(1);
    } else {
        pPage->AskGold();
    }
}

void OnNoAvoidWar(void*)
{
    CSuppliesToEscortPage* pPage = Page();
    if (!pPage) {
        return;
    }
    CheckCanEnter();
    pPage->StartYunDart(0);
    CMsgBoxPage* pBox = Box();
    // CheckCanEnter may have opened the vitality box, which then gets the popup place again.
    // Otherwise PopAgain is called, though it does nothing once StartYunDart has hidden the page.
    if (pBox && pBox->IsVisible()) {
        pBox->BeginPopup();
    } else {
        PopAgain();
    }
}

void EsscortShowVipPage(void*)
{
    OpenVipPage(Page());
}

void EsscortCancelShowVipPage(void*)
{
    PopAgain();
}

void TiLi_BuZu_GouMai2(void* p)
{
    // "a:b" read from the box's bounded parameter area; missing numbers are 0.
    int a = 0, b = 0;
    if (p) {
        const char* psz = static_cast<const char*>(p);
        // The length is bounded by the parameter area, so text without a terminating zero is not
        // read past its end.
        const size_t n = strnlen(psz, CMsgBoxPage::kParamSize - 1);
        const std::string text(psz, n);
        const size_t colon = text.find(':');
        // "12:3" gives a = 12 and b = 3. Without a colon, substr takes the whole text, so "12"
        // gives a = 12.
        a = std::atoi(text.substr(0, colon).c_str());
        // The missing colon needs its own case: npos + 1 wraps to 0, and b would otherwise repeat
        // the number already read into a.
        b = colon == std::string::npos ? 0 : std::atoi(text.substr(colon + 1).c_str());
    }
    if (CPhysicalBuying* pPage = Table() ? Table()->GetPhysicalBuying() : nullptr) {
        pPage->Open(a, b);
    }
}

// Called by both avoid-war callbacks before the start. It takes the cost from the first row whose
// ID is 7; with no such row or no table the cost stays 0, and a player with no vitality then gets
// no box.
void CheckCanEnter()
{
    CPlayer* p = Main();
    if (!p) {
        return;
    }
    int nCost = 0;
    if (zConfigTable* t = GetHuodongTable()) {
        for (const auto& row : t->rows()) {
            const char* nKey = row.first.c_str();
            if (t->cellToInt32(nKey, "ID") == 7) {
                nCost = t->cellToInt32(nKey, "energyconsumption");
                break;
            }
        }
    }
    // Short vitality only asks to buy more; the escort starts either way.
    if (p->GetVarInt("VIT_POINT") < nCost) {
        if (CMsgBoxPage* pBox = Box()) {
            // Yes opens the vitality purchase with the numbers from the box's parameter area. No
            // callback is given for the other button, as the escort does not wait for the answer.
            pBox->Open(hud::Text(30663), EMSG_YESNO, &TiLi_BuZu_GouMai2, nullptr, 30136, 30137, 30140, false, false);
        }
    }
}
