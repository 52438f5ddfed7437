// The supplies plunder page. Sections: set-up and the server's list,
// commands, drawing, touches and buttons, message-box callbacks.
#include "interface/dungeons/SuppliesPlunderedPage.h"

#include <algorithm>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/dungeons/SuppliesToEscortPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Main;
using pages::Table;

// Drives a page that shows a few carts which can be robbed. Open sends the list request; the
// answer comes back through the set-up methods, which empty the old lists, collect carts in
// m_vTraffic, and let Obtain pick the ones to show into m_vShown. Render draws from m_vShown, and
// HandleInput uses the same index to send a rob request, so button, drawn row and list entry must
// stay in step. Touches handle the hand-drawn buy icon, which leads through a yes/no box to the
// free callbacks, and these find the page again through the page table.
constexpr uint32_t MSG_CGEX_GET_ROBBER_LIST = 104;
constexpr uint32_t MSG_CGEX_ROBBER_GOOD = 107;
constexpr uint32_t MSG_CGEX_BUY_ROBBER_TIMES = 109;
constexpr unsigned int kPlunderToastColour = 0x00CCFF;
constexpr uint32_t kRefreshLockMillis = 10000;
// Also the size of the control ranges used per cart: frames 2006 to 2009 and rob buttons 2013 to
// 2016. A larger value would run into controls 2010 to 2012, which serve other purposes.
constexpr size_t kShownCarts = 4;
// Bounds the random loop in Obtain, which would otherwise have no fixed end because repeated
// indices are thrown away.
constexpr int kMaxDraws = 401;

CSuppliesPlunderedPage* PlunderPage() { return pages::Get(&CInterface::GetSuppliesPlunderedPage); }

// Used by the cancel and close callbacks so the page becomes the popup again after a message box.
// A page hidden in the meantime is left alone.
void PlunderPopAgain()
{
    CSuppliesPlunderedPage* p = PlunderPage();
    if (p && p->IsVisible()) {
        p->BeginPopup();
    }
}

// An extended command (1,247) with the sub-id and up to two more 32-bit values.
void SendPlunderExt(uint32_t dwSubID, const uint32_t* pValues, size_t nValues)
{
    // Layout: command bytes 0 and 1, zeros in 2 to 5, the sub-id in 6 to 9, then the values. The
    // buffer ends after two values (10 + 2 * 4 = 18), so nValues must not exceed 2.
    uint8_t cmd[18] = {};
    cmd[0] = 1;
    cmd[1] = 247;
    std::memcpy(cmd + 6, &dwSubID, 4);
    // With no values pValues is null, and memcpy must not be given a null pointer even for zero
    // bytes.
    if (nValues > 0) {
        std::memcpy(cmd + 10, pValues, nValues * 4);
    }
    // Only the used part is sent: 10 bytes without values, 14 with one, 18 with two.
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), static_cast<int>(10 + nValues * 4));
}

void SendListRequest()
{
    SendPlunderExt(MSG_CGEX_GET_ROBBER_LIST, nullptr, 0);
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 247);
}

}  // namespace

// ------------------------------------------------------------ set-up and the server's list

CSuppliesPlunderedPage::~CSuppliesPlunderedPage()
{
    FreeTextures();
}

bool CSuppliesPlunderedPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    // The rob buttons stay hidden until DartCarRender has a cart for them, so an empty row offers
    // nothing to tap.
    for (unsigned int i = 0; i < kShownCarts; ++i) {
        if (vx::ui::Window* pRob = GetControl(2013 + i)) {
            pRob->ShowWindow(false);
        }
    }
    if (vx::ui::Window* pRefresh = GetControl(2004)) {
        pRefresh->ShowWindow(true);
        pRefresh->Enable(true);
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_vTraffic.reserve(16);
    m_vShown.reserve(kShownCarts);
    m_vPicked.reserve(kShownCarts);
    m_strLockText.reserve(16);
    return bLoaded;
}

void CSuppliesPlunderedPage::Open()
{
    PlayUiSoundEffect(1);
    SendListRequest();
    for (unsigned int i = 0; i < kShownCarts; ++i) {
        if (vx::ui::Window* pRob = GetControl(2013 + i)) {
            pRob->ShowWindow(false);
        }
    }
}

// Zeroing each handle makes a second call harmless and tells Render that there is no picture. The
// destructor, Close and GameDataInitialization all rely on that.
void CSuppliesPlunderedPage::FreeTextures()
{
    for (unsigned int* h : {&m_hBack[0], &m_hBack[1], &m_hPicture}) {
        if (*h != 0) {
            vx::graphics::DeleteTexture(*h);
            *h = 0;
        }
    }
}

void CSuppliesPlunderedPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Another dialog may hold the popup place by now, and ending its popup from here would be
    // wrong.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    m_bEnterScene = false;
    FreeTextures();
}

int CSuppliesPlunderedPage::LevelBand(int nLevel)
{
    // The first bound not below the level wins: 0 and 10 give 10, 11 gives 20, 50 gives 50. A
    // level of 51 passes all bounds and is returned as 51, so the cost table is then asked for row
    // 51.
    for (int b : {10, 20, 30, 40, 50}) {
        if (nLevel <= b) {
            return b;
        }
    }
    return nLevel;
}

void CSuppliesPlunderedPage::UpdateCanBuy()
{
    // The day's robbery purchases are limited by the VIP row's "buyrobcountnum";
    // the escort page pairs its own count with "buyprotectcountnum".
    CPlayer* p = Main();
    zConfigTable* pVip = GetVipListTable();
    // Needs a VIP level above 0 and a count still under the limit: with a limit of 3, a count of 2
    // allows a purchase and 3 does not. The result is stored, so it changes only when SetRobNumber
    // or GameDataInitialization runs again.
    m_bCanBuy = p && pVip && p->GetVipLevel() > 0 &&
                p->GetVarInt("zp_day_buy_rob_count") < pVip->cellToInt32(p->GetVipLevel(), "buyrobcountnum");
}

void CSuppliesPlunderedPage::SetRobNumber(int nCount)
{
    if (nCount < 0) {
        return;
    }
    m_nRobNumber = nCount;
    UpdateCanBuy();
}

void CSuppliesPlunderedPage::GameDataInitialization()
{
    // A touch or a held buy icon from the previous showing must not carry over into the new list.
    m_nTouchID = -1;
    m_nBuyHeld = -1;
    m_vTraffic.clear();
    m_vShown.clear();
    UpdateCanBuy();
    CPlayer* p = Main();
    m_nLevelBand = LevelBand(p ? p->GetRoleLevel() : 0);
    // The old handles are released before new ones are created; overwriting them would lose the
    // textures.
    FreeTextures();
    m_hBack[0] = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg", false);
    m_hBack[1] = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg", false);
    m_hPicture = vx::graphics::CreateTexture("interfacetexture/beijingtu.jpg", false);
    vx::ui::Static::QueryStyleImageRectIndex(13, "StaticNormal", m_wFrame13);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStatic7);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
}

// The name is checked first, so a null name with a bad star gives -1. Carts gathered here are not
// drawn until Obtain has chosen among them.
int CSuppliesPlunderedPage::SetTraffic(const char* pszName, int nRoleID, int nStar)
{
    if (!pszName) {
        return -1;
    }
    if (nStar < 1 || nStar > 10) {
        return -2;
    }
    _MATERIAL_ cart;
    cart.dwValue = static_cast<uint32_t>(nRoleID);
    cart.strName = pszName;
    cart.dwStar = static_cast<uint32_t>(nStar);
    m_vTraffic.push_back(std::move(cart));
    return 1;
}

void CSuppliesPlunderedPage::Obtain()
{
    if (m_vTraffic.empty()) {
        return;
    }
    const int n = static_cast<int>(m_vTraffic.size());
    // With fewer than four carts the target shrinks to the list size, as more distinct indices do
    // not exist.
    const size_t k = std::min(m_vTraffic.size(), kShownCarts);
    m_vPicked.clear();
    // Draws with repeats rejected. With six carts, the draws 4, 1, 4, 0, 5 pick 4, 1, 0, 5, the
    // second 4 being skipped. If the draw limit is reached first, fewer carts are shown, but no
    // cart appears twice because of this loop.
    for (int nDraw = 0; nDraw < kMaxDraws && m_vPicked.size() < k; ++nDraw) {
        const int i = vx::math::MathRandNumber(0, n - 1);
        if (std::find(m_vPicked.begin(), m_vPicked.end(), i) == m_vPicked.end()) {
            m_vPicked.push_back(i);
        }
    }
    // Sorting brings the picks back to list order: 4, 1, 0, 5 becomes 0, 1, 4, 5.
    std::sort(m_vPicked.begin(), m_vPicked.end());
    m_vShown.clear();
    for (int i : m_vPicked) {
        m_vShown.push_back(m_vTraffic[static_cast<size_t>(i)]);
    }
}

void CSuppliesPlunderedPage::RefreshTimeSettings()
{
    const uint32_t dwNow = vx::time::GetCurTime();
    // A lock whose end has passed counts as ended even before a frame cleared it.
    if (m_bRefreshLocked && dwNow < m_dwRefreshUnlock) {
        return;
    }
    // The button stays usable while locked: a tap then says why nothing happens (toast 11297).
    m_bRefreshLocked = true;
    // HandleInput compares the clock with this end time. A tap on refresh does not set it; the
    // lock begins when this method is called.
    m_dwRefreshUnlock = dwNow + kRefreshLockMillis;
    m_dwLockShown = dwNow;
    m_strLockText.clear();
    gm::ChangeUint2TimeStr(static_cast<int>(kRefreshLockMillis / 1000), m_strLockText);
}

// ------------------------------------------------------------ commands

int CSuppliesPlunderedPage::RobberyPrice() const
{
    zConfigTable* t = GetDartvehicleCostTable();
    // A missing cost table gives a price of 0, which BuyPlunderNumber then treats as affordable.
    return t ? t->cellToInt32(static_cast<uint32_t>(m_nLevelBand), "baserobber") : 0;
}

void CSuppliesPlunderedPage::SendRob(size_t nCart)
{
    // nCart is not checked here; the caller must pass an index below m_vShown.size().
    const _MATERIAL_& cart = m_vShown[nCart];
    // The star sent is the one the list gave; the server judges the rob (kept as the game sends it).
    m_bEnterScene = true;
    // The order is fixed by the message: the star goes to bytes 10 to 13 and the owner's role id
    // to bytes 14 to 17.
    const uint32_t v[2] = {cart.dwStar, cart.dwValue};
    SendPlunderExt(MSG_CGEX_ROBBER_GOOD, v, 2);
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,star:%d ,rob_role_id:%d]\n", 1, 247,
                          static_cast<int>(cart.dwStar), static_cast<int>(cart.dwValue));
}

void CSuppliesPlunderedPage::SendBuyRobbery()
{
    const uint32_t v[1] = {1};
    SendPlunderExt(MSG_CGEX_BUY_ROBBER_TIMES, v, 1);
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,num:%d]\n", 1, 247, 1);
}

// ------------------------------------------------------------ drawing

void CSuppliesPlunderedPage::DrawTitle()
{
    const RECTF rc = hud::Rect(this, 1001);
    const float fHalf = hud::Width(rc) / 2.0f;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(25, false);
    // One icon and its mirror image form the title bar. Each half is a pixel wider than needed, so
    // they overlap at the centre: for a width of 200 they cover 0 to 101 and 99 to 200, leaving no
    // seam.
    pUI->DrawIcon(rc.left, rc.top, fHalf + 1.0f, hud::Height(rc), 0xFFFFFFFF, 24);
    pUI->DrawIconFlip(rc.left + fHalf - 1.0f, rc.top, fHalf + 1.0f, hud::Height(rc), 0xFFFFFFFF, 24, true, false);
    pUI->DrawIconEnd();
    const char* pszTitle = hud::Text(11231);
    const float w = m_pFont->GetWidthFromString(pszTitle) * 1.4f;
    const float h = static_cast<float>(m_pFont->GetFontSize()) * 1.4f;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rc.left + (hud::Width(rc) - w) / 2.0f, rc.top + (hud::Height(rc) - h) / 2.0f, pszTitle,
                        0xFFE2E7C6, 1.4f);
    m_pFont->EndRenderText();
}

void CSuppliesPlunderedPage::DartCarRender()
{
    const size_t n = m_vShown.size();
    if (n == 0 || n > kShownCarts || !m_pFont) {
        return;
    }
    // Controls 2010 to 2012 exist for the first row only; later rows are shifted copies. With 2007
    // at top 200 and 2008 at top 300 the pitch is -100, so row 2 gets dy = 200 and moves down.
    const float fPitch = hud::Rect(this, 2007).top - hud::Rect(this, 2008).top;
    zConfigTable* pCarts = GetDartVehicleTable();
    float wStar = 0.0f, hStar = 0.0f;
    const bool bSet0 = hud::IconSize(0, 37, &wStar, &hStar);
    for (size_t i = 0; i < n; ++i) {
        const unsigned int nID = static_cast<unsigned int>(i);
        const float dy = -static_cast<float>(i) * fPitch;
        if (vx::ui::Window* pRob = GetControl(2013 + nID)) {
            // This must happen before Render calls DrawControl, so that a button appears in the
            // same frame as its cart.
            pRob->ShowWindow(true);
        }
        hud::Frame(0, m_wGroupBox, hud::Rect(this, 2006 + nID));
        const uint32_t nStar = m_vShown[i].dwStar;
        if (pCarts) {
            hud::Icon(pCarts->cellToUInt32(nStar, "imagesetid"), pCarts->cellToUInt32(nStar, "plundericonid"),
                      hud::Moved(hud::Rect(this, 2010), 0.0f, dy));
        }
        m_pFont->BeginRenderText();
        m_pFont->RenderText(hud::Moved(hud::Rect(this, 2011), 0.0f, dy), m_vShown[i].strName.c_str(), 0xFFF7F0CF,
                            1.1f);
        m_pFont->EndRenderText();
        const RECTF rcStars = hud::Moved(hud::Rect(this, 2012), 0.0f, dy);
        // Five slots are drawn whatever the rating: 3 stars give three icons 37 and two icons 200,
        // while ratings from 5 to 10 all look the same.
        for (unsigned int k = 0; k < 5; ++k) {
            const float x = rcStars.left + static_cast<float>(k) * (bSet0 ? wStar + 5.0f : 5.0f);
            hud::IconAt(0, k < nStar ? 37 : 200, x, rcStars.top);
        }
    }
}

void CSuppliesPlunderedPage::DrawRefreshCaption()
{
    vx::ui::Window* pRefresh = GetControl(2004);
    if (!pRefresh || !pRefresh->IsVisible()) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    // Clearing an expired lock first also guarantees that the subtraction below cannot wrap, since
    // the unlock time is then still ahead of dwNow.
    if (m_bRefreshLocked && dwNow >= m_dwRefreshUnlock) {
        m_bRefreshLocked = false;
        m_dwRefreshUnlock = 0;
        m_dwLockShown = 0;
        m_strLockText.clear();
    }
    const char* pszCaption = hud::Text(11296);
    if (m_bRefreshLocked) {
        // The text changes once a second: it is made again only then.
        const uint32_t dwLeft = (m_dwRefreshUnlock - dwNow) / 1000;
        // Compares whole seconds left now with those at the last update. With an unlock time of
        // 15000 and a text made at 5000, a frame at 5400 has 9 against 10 and rebuilds it; a frame
        // at 5900 has 9 against 9 and keeps it.
        if (m_strLockText.empty() || dwLeft != (m_dwRefreshUnlock - m_dwLockShown) / 1000) {
            m_strLockText.clear();
            gm::ChangeUint2TimeStr(static_cast<int>(dwLeft), m_strLockText);
            m_dwLockShown = dwNow;
        }
        pszCaption = m_strLockText.c_str();
    }
    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(pRefresh), pszCaption, 0xFF000000, 1.0f);
    m_pFont->EndRenderText();
}

void CSuppliesPlunderedPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    hud::Halves(m_hBack[0], m_hBack[1]);
    DrawBackGround();
    hud::Frame(13, m_wFrame13, hud::Rect(this, 1000));
    DrawTitle();
    if (m_hPicture != 0) {
        const RECTF rc = hud::Rect(this, 2000);
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xFFFFFFFF, m_hPicture, false);
    }
    hud::Frame(0, m_wStatic7, hud::Rect(this, 2001));
    const RECTF rcLeft = hud::Rect(this, 2002);
    FormatCut(m_szText, sizeof(m_szText), hud::Text(11230), m_nRobNumber);
    m_pFont->BeginRenderText();
    m_pFont->RenderTextShadowEx(rcLeft.left,
                                rcLeft.top + (hud::Height(rcLeft) - static_cast<float>(m_pFont->GetFontSize())) / 2.0f,
                                m_szText, 0xFFFFFFFF, 0xFF000000, 1.0f, 1.0f);
    m_pFont->EndRenderText();
    if (m_bCanBuy) {
        const RECTF rc = hud::Rect(this, 2003);
        hud::Icon(0, 48, m_nBuyHeld == 0 ? hud::Grow(rc, 5.0f) : rc);
    }
    DartCarRender();
    // The controls come after the cart rows, and the refresh caption after the controls, so the
    // button does not cover its own text.
    DrawControl();
    DrawRefreshCaption();
    DrawForeground();
}

// ------------------------------------------------------------ touches and buttons

bool CSuppliesPlunderedPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    // One finger is followed at a time; touches with another id are passed to the base class but
    // do not reach the buy icon.
    if (m_nTouchID != -1 && m_nTouchID != pTouch->getID()) {
        return bResult;
    }
    m_nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_bCanBuy && hud::Inside(hud::Rect(this, 2003), pt.x, pt.y)) {
        PlayUiSoundEffect(3);
        m_nBuyHeld = 0;
    }
    return bResult;
}

bool CSuppliesPlunderedPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    if (m_nBuyHeld != 0) {
        return bResult;
    }
    m_nBuyHeld = -1;
    CMsgBoxPage* pBox = Table() ? Table()->GetMsgBoxPage() : nullptr;
    if (pBox) {
        FormatCut(m_szText, sizeof(m_szText), hud::Text(11232), RobberyPrice());
        pBox->Open(m_szText, EMSG_YESNO, &BuyPlunderNumber, &CancelThePurchase, 30136, 30137, 30140, false, false);
        pBox->SetParentDlg(this);
        // Closing the box runs the same callback as its cancel button, so the page takes the popup
        // back either way.
        pBox->SetCloseEvent(&CancelThePurchase);
    }
    return bResult;
}

void CSuppliesPlunderedPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(GetControl(1002))) {
        PlayUiSoundEffect(2);
        // This page is not closed here. The escort page closes it in SetprotecTimes, once its own
        // data has arrived and it can be shown.
        CSuppliesToEscortPage* pEscort = Table() ? Table()->GetSuppliesToEscortPage() : nullptr;
        if (pEscort && !pEscort->IsVisible()) {
            pEscort->Open();
        }
    }
    if (loginui::Clicked(GetControl(2004))) {
        if (vx::time::GetCurTime() >= m_dwRefreshUnlock) {
            SendListRequest();
        } else {
            gm::TNoastL(11297, kPlunderToastColour);
        }
    }
    for (size_t i = 0; i < kShownCarts; ++i) {
        // The index test keeps a button without a cart from reaching SendRob, which does not check
        // its argument.
        if (loginui::Clicked(GetControl(2013 + static_cast<unsigned int>(i))) && i < m_vShown.size()) {
            SendRob(i);
        }
    }
}

// ------------------------------------------------------------ message-box callbacks

void BuyPlunderNumber(void*)
{
    CSuppliesPlunderedPage* pPage = PlunderPage();
    CPlayer* p = Main();
    if (!pPage || !p) {
        return;
    }
    // Gold is compared as unsigned, so a negative price is raised to 0 first; -1 would otherwise
    // become 4294967295 and no one could pay. The price is read again here, not taken from the box
    // text.
    if (p->GetGold() < static_cast<uint32_t>(std::max(pPage->RobberyPrice(), 0))) {
        CMsgBoxPage* pBox = Table()->GetMsgBoxPage();
        if (pBox) {
            pBox->Open(hud::Text(180371), EMSG_YESNO, &SuppliesBuyGold, &SuppliesCancelBuyGold, 180431, 30137, 30140,
                       false, false);
            pBox->SetCloseEvent(&SuppliesCancelBuyGold);
        }
        return;
    }
    pPage->SendBuyRobbery();
}

void CancelThePurchase(void*)
{
    PlunderPopAgain();
}

void SuppliesBuyGold(void*)
{
    OpenCShoppingMallPage(0, PlunderPage());
}

void SuppliesCancelBuyGold(void*)
{
    PlunderPopAgain();
}
