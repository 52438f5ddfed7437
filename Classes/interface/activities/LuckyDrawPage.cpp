/*
 * Runs the lucky-draw pop-up with three panels, one per kind of draw, each with a front that shows
 * the goods and a back that holds the buttons for one draw and ten draws. Open tests that the
 * feature is on, then Init reloads prices, goods, textures and free-draw timers before the page
 * pops up. Clicks reach Look, Back, OntouchGetOne and OntouchGetTen, and DrawAllowed decides
 * whether a draw is sent. Each panel is in state 1 (front), 2 (sliding) or 3 (back); clicks start
 * a slide, and DrawPanel moves it on by one step per drawn frame and finishes it. Drawing also
 * ends the free-draw countdowns and the cool-down, so those states change only while the page is
 * rendered.
 */
#include "interface/activities/LuckyDrawPage.h"

// Sections: opening | free draws | draws | buttons and touches | drawing.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "game/GameStateFunctions.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "interface/results/ResultGoods.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

namespace {

using pages::Main;
using pages::Pages;
using pages::Text;

constexpr unsigned int kDrawToast = 0xCCFFu;
constexpr uint32_t kDrawGrey = 0xFF606060u;
constexpr uint32_t kDrawWhite = 0xFFFFFFFFu;
constexpr uint32_t kDrawBlack = 0xFF000000u;
// Distance per drawn frame, not per unit of time. A panel 400 high needs 7 frames: six steps reach
// 390 and the seventh is cut to 400.
constexpr float kDrawSlideStep = 65.0f;
constexpr uint32_t kDrawCoolMillis = 3000;
// The order must match the enum below, since Init loads by position and the drawing code picks by
// enum name.
const char* const kDrawTextures[4] = {"texture/texiao/xianji.png", "interfacetexture/bj_2.png",
                                      "interfacetexture/bj_5.png", "interfacetexture/quan_3.png"};
enum { kTexShine = 0, kTexPanel = 1, kTexCard = 2, kTexLight = 3 };

// The layout gives the kinds consecutive ids from each base, so Id(3003, 2) is 3005. Bases are at
// least three apart, which keeps the ranges of two bases from overlapping.
unsigned int Id(unsigned int nBase, int nKind) { return nBase + static_cast<unsigned int>(nKind); }

CLuckyDrawPage* DrawPage() { return pages::Get(&CInterface::GetLuckyDrawPage); }

// A quality of 5 or more gets the first colour. A negative table value also lands there, since it
// turns into a large number when made unsigned.
uint32_t QualityColour(unsigned int nQuality)
{
    static const uint32_t kColours[5] = {0xFFD8CAB4u, 0xFF0096FFu, 0xFFE300E6u, 0xFFFF7800u, 0xFFFF0000u};
    return nQuality < 5 ? kColours[nQuality] : kColours[0];
}

// The scale is applied before centring: text 50 wide at scale 1.2 takes 60, so in a box from 0 to
// 100 it starts at x 20. An outline colour of 0 selects the plain text call without a shadow.
void DrawCentred(vx::ui::TypeFont* pFont, const RECTF& rc, const char* psz, uint32_t dwColor, uint32_t dwOutline,
                 float fScale = 1.0f)
{
    if (!pFont || !psz || !*psz) {
        return;
    }
    const float w = pFont->GetWidthFromString(psz) * fScale;
    const float h = static_cast<float>(pFont->GetFontSize()) * fScale;
    const float x = (rc.left + rc.right - w) / 2.0f;
    const float y = rc.top + (hud::Height(rc) - h) / 2.0f;
    pFont->BeginRenderText();
    if (dwOutline != 0) {
        pFont->RenderTextShadowEx(x, y, psz, dwColor, dwOutline, 1.0f, fScale);
    } else {
        pFont->RenderText(x, y, psz, dwColor, fScale);
    }
    pFont->EndRenderText();
}

}  // namespace

// ---- Opening ----

CLuckyDrawPage::CLuckyDrawPage() = default;

CLuckyDrawPage::~CLuckyDrawPage()
{
    for (unsigned int& h : m_hTex) {
        vx::graphics::DeleteTexture(h);
    }
}

bool CLuckyDrawPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    for (int k = 0; k < kKinds; ++k) {
        // These two bases just give DrawLock its rectangles, so their windows are kept from
        // becoming active.
        for (unsigned int nBase : {2036u, 2039u}) {
            if (vx::ui::Window* w = GetControl(Id(nBase, k))) {
                w->SetCanBeActive(false);
            }
        }
        m_backAnim[k] = vx::ui::Manager::tagSequecenAnim{};
        m_backAnim[k].dwAnimID = 42;
        m_nPanelState[k] = 1;
        SetControlsType(k, 1);
    }
    return bLoaded;
}

// The sound plays even if the page then stays closed. A switched-off feature is answered with a
// notice, while a failed Init leaves the page closed without one.
void CLuckyDrawPage::Open(bool bFlag)
{
    (void)bFlag;
    PlayUiSoundEffect(1);
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    if (pMain->GetVarInt("function_choujiang") <= 0) {
        gm::TNotify3(Text(30665), "#00ccff");
        return;
    }
    if (Init()) {
        BeginPopup();
    }
}

bool CLuckyDrawPage::Init()
{
    CPlayer* pMain = Main();
    const zConfigTable* pGoods = GetGoodsTable();
    const zConfigTable* pCost = GetPraycostTable();
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // Everything needed is checked before the panels are touched, so a failure leaves their state
    // as it was. m_pFont is already replaced by then, and Render draws nothing while it is null.
    if (!pGoods || !pMain || !pCost || !m_pFont) {
        return false;
    }
    // No open discount activity: back to full price.
    m_fDiscount = gm::IsActivityEnabled(20060)   ? 0.9f
                  : gm::IsActivityEnabled(20070) ? 0.8f
                  : gm::IsActivityEnabled(20080) ? 0.7f
                                                 : 1.0f;
    // Each opening starts with all panels on their front. m_bOpening tells which way the next
    // slide goes, true meaning towards the back, and m_fSlideMax is the panel's height, the full
    // way a side travels.
    for (int k = 0; k < kKinds; ++k) {
        m_bOpening[k] = true;
        m_backAnim[k].dwCurTime = 0;
        m_backAnim[k].dwTimes = 0;
        m_fSlide[k] = 0.0f;
        m_nPressedBt[k] = -1;
        m_nPanelState[k] = 1;
        SetControlsType(k, 1);
        m_fSlideMax[k] = hud::Height(hud::Rect(this, Id(1001, k)));
        m_nFreeState[k] = 0;
        m_dwFreeEnd[k] = 0;
    }
    m_bCooling = false;
    m_dwCoolEnd = 0;
    m_nPressedGoods = -1;
    m_nTouchID = -1;
    m_fLightAngle = 0.0f;
    // Kind 0 is open at any level, kind 1 from level 12 and kind 2 from level 18. This is worked
    // out here alone, so a level gained while the page is open counts from the next opening.
    const int nLevel = pMain->GetLevel();
    m_bUnlocked[0] = true;
    m_bUnlocked[1] = nLevel >= 12;
    m_bUnlocked[2] = nLevel >= 18;
    for (int k = 0; k < kKinds; ++k) {
        SetFreeTime(k);
    }
    // One text holds the goods names of all kinds, parted by "@", and entry k belongs to kind k. A
    // text with too few entries leaves the remaining names empty instead of reading past the end
    // of the list.
    const std::vector<std::string> names = vx::resource::split(Text(11560), "@");
    for (int k = 0; k < kKinds; ++k) {
        m_strGoods[k] = static_cast<size_t>(k) < names.size() ? names[static_cast<size_t>(k)] : std::string();
        const char* pszName = m_strGoods[k].c_str();
        m_nIconID[k] = static_cast<unsigned int>(pGoods->cellToInt32(pszName, "iconid"));
        m_nImageSetID[k] = static_cast<unsigned int>(pGoods->cellToInt32(pszName, "imagesetid"));
        m_nQuality[k] = static_cast<unsigned int>(pGoods->cellToInt32(pszName, "pinzhi"));
        // DrawFront adds 4 to the quality to choose the frame picture, so keeping it within 0 to 4
        // limits that to icons 4 to 8.
        if (m_nQuality[k] > 4) {
            m_nQuality[k] = 0;
        }
        m_dwGoodsColor[k] = QualityColour(m_nQuality[k]);
        m_bFrame[k] = results::IsFramedGoodsType(pGoods->cellToInt32(pszName, "goodstype"));
    }
    // Up to level 50 the cost row is the level rounded up to a ten, and above that the level
    // itself. Level 37 gives 46 / 10 * 10 = 40, level 50 stays 50, level 51 reads row 51, and
    // anything up to 10 reads row 10.
    m_nLevelKey = nLevel <= 10 ? 10 : nLevel <= 50 ? (nLevel + 9) / 10 * 10 : nLevel;
    for (int k = 0; k < kKinds; ++k) {
        char szColumn[256];
        // The column name is built from a format text, the kind counted from 1 and the number of
        // draws, 1 or 10.
        FormatCut(szColumn, sizeof(szColumn), Text(14103), k + 1, 1);
        m_nOnceCost[k] = pCost->cellToInt32(static_cast<uint32_t>(m_nLevelKey), szColumn);
        FormatCut(szColumn, sizeof(szColumn), Text(14103), k + 1, 10);
        m_nTenCost[k] = pCost->cellToInt32(static_cast<uint32_t>(m_nLevelKey), szColumn);
    }
    for (int i = 0; i < 4; ++i) {
        // The page can be opened again without a Close in between, so the handles of the previous
        // opening are released before they are overwritten.
        vx::graphics::DeleteTexture(m_hTex[i]);
        m_hTex[i] = vx::graphics::CreateTexture(kDrawTextures[i]);
    }
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal", m_wButton);
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal4", m_wButton4);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal5", m_wStatic5);
    vx::ui::Static::QueryStyleImageRectIndex(17, "StaticNormal", m_wPanel);
    // The log line names the first two bytes byCmd and byParam; the other eight go out as zero.
    // The message is sent only after the whole set-up has succeeded.
    uint8_t buf[10] = {};
    buf[0] = 1;
    buf[1] = 117;
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 117);
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf), static_cast<int>(sizeof(buf)));
    return true;
}

void CLuckyDrawPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // The pop-up is ended only when this page is the current one; otherwise the call would take
    // down another dialog that has come up over it.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    for (unsigned int& h : m_hTex) {
        vx::graphics::DeleteTexture(h);
        // Zeroed because Init and the destructor pass the same handles to DeleteTexture again.
        h = 0;
    }
}

// Hides all of one panel's controls and then shows the set for the state. kClosed and kOpen split
// kAll without overlap, and state 2 shows both because both sides are in view during a slide.
// TouchBegan tests visibility, so these sets also decide which controls can look pressed.
void CLuckyDrawPage::SetControlsType(int nKind, int nState)
{
    if (nKind < 0 || nKind >= kKinds || nState < 1 || nState > 3) {
        return;
    }
    static const unsigned int kAll[] = {2000, 2003, 2006, 2009, 2012, 2015, 2018, 2021, 2024, 2027, 2030, 2033,
                                        3000, 3003, 3006};
    static const unsigned int kClosed[] = {2000, 2003, 2006, 2009, 2015, 2018, 2033, 3000};
    static const unsigned int kOpen[] = {2012, 2021, 2024, 2027, 2030, 3003, 3006};
    for (unsigned int nBase : kAll) {
        if (vx::ui::Window* w = GetControl(Id(nBase, nKind))) {
            w->ShowWindow(false);
        }
    }
    auto show = [this, nKind](unsigned int nBase) {
        if (vx::ui::Window* w = GetControl(Id(nBase, nKind))) {
            w->ShowWindow(true);
        }
    };
    if (nState == 1) {
        for (unsigned int nBase : kClosed) show(nBase);
    } else if (nState == 2) {
        for (unsigned int nBase : kAll) show(nBase);
    } else {
        for (unsigned int nBase : kOpen) show(nBase);
    }
}

// ---- Free draws ----

void CLuckyDrawPage::SetFreeTime(int nKind)
{
    // Sets the free-draw state of a kind: 1 free now, 2 waiting until m_dwFreeEnd, 3 used up.
    // State 3 exists only for kind 0, which is limited to 10 free draws; for that kind the count
    // is tested before the time.
    CPlayer* pMain = Main();
    if (!pMain || nKind < 0 || nKind >= kKinds) {
        return;
    }
    if (nKind == 0 && pMain->GetVarInt("DW_FREE_MONEY_PRAY_NUM") >= 10) {
        m_nFreeState[0] = 3;
        m_dwFreeEnd[0] = 0;
        return;
    }
    static const char* const kVars[kKinds] = {"DW_FREE_MONEY_PRAY_TIME", "DW_FREE_PRAY_TIME",
                                              "DW_FREE_GOLD_PRAY_TIME"};
    const int64_t nNext = pMain->GetVarInt(kVars[nKind]);
    const int64_t nNow = gm::GetServiceTimeUN();
    if (nNext > nNow) {
        m_nFreeState[nKind] = 2;
        // The wait is moved from the server's clock in seconds to the local millisecond clock, so
        // drawing the countdown needs no server time. A next draw 90 seconds ahead ends 90000 ms
        // from now.
        m_dwFreeEnd[nKind] = vx::time::GetCurTime() + static_cast<uint32_t>((nNext - nNow) * 1000);
    } else {
        m_nFreeState[nKind] = 1;
        m_dwFreeEnd[nKind] = 0;
    }
}

void CLuckyDrawPage::TakeBackPopup()
{
    // A page closed in the meantime must not be brought back, so nothing happens unless it is
    // still visible.
    if (!IsVisible()) {
        return;
    }
    SetMoneyFreeTime();
    SetGoldSmallFreeTime();
    SetGoldBigFreeTime();
    BeginPopup();
}

// Writes the free-draw line of kind 0 and also ends its countdown, so the state moves on because
// the text is drawn. With 4 free draws used the line is given 6 as the number left. State 0 leaves
// the text empty.
void CLuckyDrawPage::GetMoneySinglePumpText(char* pszOut, size_t nSize)
{
    CPlayer* pMain = Main();
    const int n = pMain ? pMain->GetVarInt("DW_FREE_MONEY_PRAY_NUM") : 0;
    pszOut[0] = '\0';
    if (m_nFreeState[0] == 2) {
        const uint32_t dwNow = vx::time::GetCurTime();
        if (dwNow < m_dwFreeEnd[0]) {
            m_strTime.clear();
            gm::ChangeUint2TimeStr(static_cast<int>((m_dwFreeEnd[0] - dwNow) / 1000), m_strTime);
            FormatCut(pszOut, nSize, Text(11607), m_strTime.c_str(), 10 - n);
            return;
        }
        // The wait is over, so the state becomes free or, with all ten used, used up. The code
        // then runs on into the tests below, which write the new state's text in the same call.
        m_dwFreeEnd[0] = 0;
        m_nFreeState[0] = n < 10 ? 1 : 3;
    }
    if (m_nFreeState[0] == 3) {
        FormatCut(pszOut, nSize, Text(11606));
    } else if (m_nFreeState[0] == 1) {
        FormatCut(pszOut, nSize, Text(11609), 10 - n);
    }
}

// The counterpart for kinds 1 and 2, which have no limit on the count: an ended countdown leads
// straight to state 1. Locked panels count down as well but take other texts.
void CLuckyDrawPage::GoldPumpText(int nKind, char* pszOut, size_t nSize)
{
    const bool bOpen = m_bUnlocked[nKind];
    pszOut[0] = '\0';
    if (m_nFreeState[nKind] == 2) {
        const uint32_t dwNow = vx::time::GetCurTime();
        if (dwNow < m_dwFreeEnd[nKind]) {
            m_strTime.clear();
            gm::ChangeUint2TimeStr(static_cast<int>((m_dwFreeEnd[nKind] - dwNow) / 1000), m_strTime);
            FormatCut(pszOut, nSize, Text(bOpen ? 11608 : 11591), m_strTime.c_str());
            return;
        }
        m_dwFreeEnd[nKind] = 0;
        m_nFreeState[nKind] = 1;
        FormatCut(pszOut, nSize, Text(bOpen ? 11610 : 11590));
        return;
    }
    if (m_nFreeState[nKind] == 1) {
        FormatCut(pszOut, nSize, Text(bOpen ? 11610 : nKind == 1 ? 11592 : 11590));
    }
}

void CLuckyDrawPage::PumpText(int nKind, char* pszOut, size_t nSize)
{
    if (nKind == 0) {
        GetMoneySinglePumpText(pszOut, nSize);
    } else {
        GoldPumpText(nKind, pszOut, nSize);
    }
}

// ---- Draws ----

void CLuckyDrawPage::SetUpCoolingTime()
{
    // Blocks every kind of draw for 3000 ms, since DrawAllowed tests this one flag for all panels.
    m_bCooling = true;
    m_dwCoolEnd = vx::time::GetCurTime() + kDrawCoolMillis;
}

// Tests the cool-down, then bag space, then a free draw, then the price. A free draw therefore
// skips the price but still needs room in the bag and an ended cool-down.
bool CLuckyDrawPage::DrawAllowed(int nKind, bool bTen)
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return false;
    }
    if (m_bCooling) {
        gm::TNoastL(11550, kDrawToast);
        return false;
    }
    // Ten draws need at least 10 empty bag places and a single draw needs at least 1.
    if (pMain->GetBagsEmptyPosNum() <= (bTen ? 9 : 0)) {
        gm::TNoastL(11570, kDrawToast);
        return false;
    }
    // A free draw covers the single draw only; ten draws are charged in full even while one is
    // free.
    if (!bTen && m_nFreeState[nKind] == 1) {
        return true;
    }
    // Kind 0 is paid in money and the other two in gold. The same split decides which coin picture
    // DrawPrice shows.
    const uint32_t dwHave = nKind == 0 ? pMain->GetMoney() : pMain->GetGold();
    const uint32_t dwCost = static_cast<uint32_t>(bTen ? m_nTenCost[nKind] : m_nOnceCost[nKind]);
    if (dwHave >= dwCost) {
        return true;
    }
    if (nKind == 0) {
        gm::TNoastL(11578, kDrawToast);
    } else if (CMsgBoxPage* pBox = Pages() ? Pages()->GetMsgBoxPage() : nullptr) {
        // Too little gold opens a box that offers to buy some. Refusing and closing the box both
        // run LuckDrawCancelBuyGold, so either way this page becomes the pop-up again.
        pBox->Open(Text(180371), EMSG_YESNO, &LuckDrawBuyGold, &LuckDrawCancelBuyGold, 180431, 30137, 30140, false,
                   false);
        pBox->SetCloseEvent(&LuckDrawCancelBuyGold);
        pBox->SetParentDlg(this);
    }
    return false;
}

void CLuckyDrawPage::OntouchGetOne(int nKind)
{
    if (nKind < 0 || nKind >= kKinds || !DrawAllowed(nKind, false)) {
        return;
    }
    GameManager::GetInstance()->SetIsLibaoOpen(true);
    // The second argument tells the two kinds of request apart: 0 for one draw, 1 for ten. The
    // flag on GameManager is set before the request goes out.
    PrayReward(nKind, 0);
}

void CLuckyDrawPage::OntouchGetTen(int nKind)
{
    if (nKind < 0 || nKind >= kKinds || !DrawAllowed(nKind, true)) {
        return;
    }
    GameManager::GetInstance()->SetIsLibaoOpen(true);
    PrayReward(nKind, 1);
}

void LuckDrawBuyGold(void* pParam)
{
    (void)pParam;
    // After the shop has been opened, the cancel handler is reused to make this page a pop-up
    // again.
    OpenCShoppingMallPage(0, DrawPage());
    LuckDrawCancelBuyGold(nullptr);
}

void LuckDrawCancelBuyGold(void* pParam)
{
    (void)pParam;
    CLuckyDrawPage* p = DrawPage();
    // The page is looked up anew and its visibility tested because it may have been closed while
    // the box was open.
    if (p && p->IsVisible()) {
        p->BeginPopup();
    }
}

// ---- Buttons and touches ----

void CLuckyDrawPage::ShowGoodsInfo(int nKind)
{
    OpenGoodsLockPage(this, m_strGoods[nKind].c_str(), -1, 1, 0, 0, 0);
}

// Starts the slide to the back, and only from a resting front, so a second click during the slide
// does nothing. DrawPanel does the moving from the next frame on.
void CLuckyDrawPage::Look(int nKind)
{
    if (m_nPanelState[nKind] != 1) {
        return;
    }
    PlayUiSoundEffect(3);
    m_backAnim[nKind].dwCurTime = 0;
    m_backAnim[nKind].dwTimes = 0;
    m_nPanelState[nKind] = 2;
    SetControlsType(nKind, 2);
}

void CLuckyDrawPage::Back(int nKind)
{
    if (m_nPanelState[nKind] != 3) {
        return;
    }
    PlayUiSoundEffect(3);
    // The same state 2 serves both directions. DrawPanel cleared m_bOpening when the back arrived,
    // so this slide runs towards the front.
    m_nPanelState[nKind] = 2;
    SetControlsType(nKind, 2);
}

void CLuckyDrawPage::OnTouchBt(int nControlID)
{
    if (!IsVisible() || nControlID < 0 || !GetControl(static_cast<unsigned int>(nControlID))) {
        return;
    }
    const unsigned int nID = static_cast<unsigned int>(nControlID);
    // The id ranges of the bases do not overlap, so one control id matches one branch of one kind
    // at most.
    for (int k = 0; k < kKinds; ++k) {
        if (nID == Id(3000, k)) {
            Look(k);
        } else if (nID == Id(2012, k)) {
            Back(k);
        } else if (nID == Id(2006, k)) {
            if (m_nPanelState[k] == 1) {
                ShowGoodsInfo(k);
            }
        } else if (nID == Id(3006, k)) {
            OntouchGetOne(k);
        } else if (nID == Id(3003, k)) {
            OntouchGetTen(k);
        }
    }
}

// Polls the controls and handles at most one click per call, returning after the first one found.
// The close button comes first, so a click on it wins over clicks on the panels.
void CLuckyDrawPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(GetControl(1000))) {
        PlayUiSoundEffect(2);
        if (CLuaActivityPage* pBar = Pages() ? Pages()->GetLuaActivityPage() : nullptr) {
            // The bar runs its script's check at once, so its icons need not wait up to ten
            // seconds for the periodic one after the player has used free draws here.
            pBar->DetectLuaActivityPage();
        }
        Close();
        return;
    }
    for (int k = 0; k < kKinds; ++k) {
        if (m_bUnlocked[k] && loginui::Clicked(GetControl(Id(3000, k)))) {
            Look(k);
            return;
        }
        if (m_bUnlocked[k] && loginui::Clicked(GetControl(Id(2012, k)))) {
            Back(k);
            return;
        }
        if (m_bUnlocked[k] && loginui::Clicked(GetControl(Id(2006, k)))) {
            if (m_nPanelState[k] == 1) {
                PlayUiSoundEffect(3);
                ShowGoodsInfo(k);
            }
            return;
        }
        if (loginui::Clicked(GetControl(Id(3006, k)))) {
            PlayUiSoundEffect(3);
            if (m_bUnlocked[k]) {
                OntouchGetOne(k);
            }
            return;
        }
        if (loginui::Clicked(GetControl(Id(3003, k)))) {
            PlayUiSoundEffect(3);
            OntouchGetTen(k);
            return;
        }
    }
}

bool CLuckyDrawPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || m_nTouchID != -1) {
        return bResult;
    }
    // The first finger is followed until it is lifted, and other fingers are ignored meanwhile.
    // Without the id a second finger could release the first one's button.
    m_nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    auto on = [this, &pt](unsigned int nID) {
        vx::ui::Window* w = GetControl(nID);
        return w && w->IsVisible() && hud::Inside(hud::Rect(w), pt.x, pt.y);
    };
    for (int k = 0; k < kKinds; ++k) {
        const bool bHit = on(Id(3003, k)) || on(Id(3006, k)) || on(Id(3000, k)) || on(Id(2033, k));
        if (!bHit) {
            continue;
        }
        if (!m_bUnlocked[k]) {
            break;
        }
        // The values in m_nPressedBt are 0 for base 3000, 1 for 3003 and 2 for 3006, with -1 for
        // none. TouchMoved uses them as an index into kButtons, so the two must agree. This only
        // sets the pressed look; the button's action comes from HandleInput.
        if (m_nPanelState[k] == 3 && on(Id(3003, k))) {
            m_nPressedBt[k] = 1;
        } else if (m_nPanelState[k] == 3 && on(Id(3006, k))) {
            m_nPressedBt[k] = 2;
        } else if (m_nPanelState[k] == 1 && on(Id(3000, k))) {
            m_nPressedBt[k] = 0;
            PlayUiSoundEffect(3);
        } else if (m_nPanelState[k] == 1 && on(Id(2033, k))) {
            m_nPressedGoods = k;
            PlayUiSoundEffect(3);
        }
        break;
    }
    return bResult;
}

bool CLuckyDrawPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Sliding off the goods cancels the press for good: coming back with the same finger does not
    // set it again, and the release then shows no goods information.
    if (m_nPressedGoods >= 0 && !hud::Inside(hud::Rect(this, Id(2033, m_nPressedGoods)), pt.x, pt.y)) {
        m_nPressedGoods = -1;
    }
    // A move off the pressed button's own area lets it go.
    for (int k = 0; k < kKinds; ++k) {
        static const unsigned int kButtons[3] = {3000, 3003, 3006};
        const int b = m_nPressedBt[k];
        if (b >= 0 && !hud::Inside(hud::Rect(this, Id(kButtons[b], k)), pt.x, pt.y)) {
            m_nPressedBt[k] = -1;
        }
    }
    return bResult;
}

bool CLuckyDrawPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    if (m_nPressedGoods >= 0) {
        // The panel may have begun to slide since the press, so the front has to be at rest for
        // the goods information to open. Returning early leaves no button pressed, because
        // TouchBegan sets either the goods or one button for a touch.
        if (m_nPanelState[m_nPressedGoods] == 1) {
            ShowGoodsInfo(m_nPressedGoods);
        }
        m_nPressedGoods = -1;
        return bResult;
    }
    for (int k = 0; k < kKinds; ++k) {
        if (m_nPressedBt[k] != -1) {
            m_nPressedBt[k] = -1;
            break;
        }
    }
    return bResult;
}

// ---- Drawing ----

RECTF CLuckyDrawPage::Local(int nKind, unsigned int nID, float dy)
{
    // Gives a control's rectangle relative to the panel's clip area, moved by the slide offset.
    // With the clip at (100, 50), a control at (120, 90) and dy 65 the result starts at (20, 105).
    // It is meant for drawing between BeginClipRectRender and EndClipRectRender.
    const RECTF rcClip = hud::Rect(this, Id(1010, nKind));
    return hud::Moved(hud::Rect(this, nID), -rcClip.left, dy - rcClip.top);
}

void CLuckyDrawPage::EndCoolDown()
{
    if (m_bCooling && m_dwCoolEnd < vx::time::GetCurTime()) {
        m_bCooling = false;
        m_dwCoolEnd = 0;
    }
}

// Centres coin and number as one pair, with the coin as wide as the box is high. In a box from 0
// to 200 that is 30 high, a number 50 wide gives x = (200 - 30 - 50) / 2 = 60 for the coin and 90
// for the number. A free draw shows a text in place of both.
void CLuckyDrawPage::DrawPrice(int nKind, unsigned int nID, float dy, int nCost, bool bFree)
{
    const RECTF rc = Local(nKind, nID, dy);
    const bool bGrey = !m_bUnlocked[nKind];
    if (bFree) {
        DrawCentred(m_pFont, rc, Text(11612), kDrawWhite, kDrawBlack);
        return;
    }
    char sz[16];
    FormatCut(sz, sizeof(sz), "%d", nCost);
    const float fText = m_pFont->GetWidthFromString(sz);
    const float fIcon = hud::Height(rc);
    const float x = (rc.left + rc.right - fIcon - fText) / 2.0f;
    RECTF rcIcon = rc;
    rcIcon.left = x;
    rcIcon.right = x + fIcon;
    hud::Icon(0, nKind == 0 ? 30u : 29u, rcIcon, kDrawWhite, bGrey);
    const float y = rc.top + (hud::Height(rc) - static_cast<float>(m_pFont->GetFontSize())) / 2.0f;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(x + fIcon, y, sz, bGrey ? kDrawGrey : 0xFFD8CAB4u, kDrawBlack, 1.0f, 1.0f);
    m_pFont->EndRenderText();
}

void CLuckyDrawPage::DrawFront(int nKind, float dy)
{
    const bool bGrey = !m_bUnlocked[nKind];
    vx::graphics::RenderTexture(Local(nKind, Id(2000, nKind), dy).left, Local(nKind, Id(2000, nKind), dy).top,
                                hud::Width(Local(nKind, Id(2000, nKind), dy)),
                                hud::Height(Local(nKind, Id(2000, nKind), dy)), 0x14FFFFFFu, m_hTex[kTexShine], bGrey);
    const RECTF rcCard = Local(nKind, Id(2003, nKind), dy);
    vx::graphics::RenderTexture(rcCard.left, rcCard.top, hud::Width(rcCard), hud::Height(rcCard), kDrawWhite,
                                m_hTex[kTexCard], bGrey);
    if (nKind == 2) {
        // Only kind 2 has the turning light, so this id is used as it is, without adding the kind.
        const RECTF rcLight = Local(nKind, 1013, dy);
        vx::graphics::RenderTextureRotation(rcLight.left, rcLight.top, hud::Width(rcLight), hud::Height(rcLight),
                                            kDrawWhite, m_hTex[kTexLight], m_fLightAngle, bGrey);
        if (m_bUnlocked[2]) {
            // The angle grows by 1 per drawn frame and starts over past 360; on a locked panel it
            // is held at 0.
            m_fLightAngle += 1.0f;
            if (m_fLightAngle > 360.0f) {
                m_fLightAngle = 0.0f;
            }
        } else {
            m_fLightAngle = 0.0f;
        }
    }
    // The goods plate under the goods (the sample plate is opaque).
    const RECTF rcTouch = Local(nKind, Id(2033, nKind), dy);
    hud::Icon(0, 41, m_nPressedGoods == nKind ? hud::Grow(rcTouch, 5.0f) : rcTouch, kDrawWhite, bGrey);
    const RECTF rcGoods = Local(nKind, Id(2006, nKind), dy);
    const RECTF rcIcon = hud::Grow(rcGoods, -5.0f);
    if (m_bFrame[nKind]) {
        hud::Icon(15, m_nQuality[nKind] + 4, rcGoods, kDrawWhite, bGrey);
    }
    hud::Icon(m_nImageSetID[nKind], m_nIconID[nKind], rcIcon, kDrawWhite, bGrey);
    if (nKind != 0 && m_fDiscount != 1.0f) {
        // The limits lie between the possible values, so the choice does not hang on exact float
        // equality: 0.9 gives 74, 0.8 gives 73 and 0.7 gives 72. Kind 0 gets no badge.
        const unsigned int nBadge = m_fDiscount > 0.85f ? 74u : m_fDiscount > 0.75f ? 73u : 72u;
        RECTF rcBadge;
        rcBadge.left = rcIcon.left;
        rcBadge.right = rcIcon.left + 90.0f;
        rcBadge.top = rcIcon.top;
        rcBadge.bottom = rcIcon.top + 50.0f;
        hud::Icon(25, nBadge, rcBadge);
    }
    const RECTF rcLabel = Local(nKind, Id(2009, nKind), dy);
    hud::Icon(24, nKind == 0 ? 27u : 28u, rcLabel, bGrey ? 0x7FFFFFFFu : kDrawWhite, bGrey);
    static const int kLabels[kKinds] = {11615, 11616, 11619};
    static const int kLockedLabels[kKinds] = {11615, 11593, 11589};
    DrawCentred(m_pFont, rcLabel, Text(bGrey ? kLockedLabels[nKind] : kLabels[nKind]), kDrawWhite, kDrawBlack);
    const RECTF rcLook = Local(nKind, Id(3000, nKind), dy);
    vx::ui::Button::DrawImageBegin(0);
    // The locked look is tested first, so a locked panel's button is drawn disabled whatever the
    // press state says.
    vx::ui::Button::DrawImage(rcLook, m_wButton,
                              bGrey                       ? vx::ui::Button::BTN_DISABLED
                              : m_nPressedBt[nKind] == 0 ? vx::ui::Button::BTN_PUSHED
                                                          : vx::ui::Button::BTN_NORMAL,
                              false, kDrawWhite);
    vx::ui::Button::DrawImageEnd();
    DrawCentred(m_pFont, rcLook, Text(m_nFreeState[nKind] == 1 ? 11600 : 11594), bGrey ? kDrawGrey : kDrawBlack,
                kDrawWhite);
    if (m_nFreeState[nKind] != 0) {
        char sz[256];
        // PumpText may turn a finished wait into a free draw. The price below is drawn afterwards
        // and so switches to the free text in the same frame; the button's caption above follows
        // one frame later.
        PumpText(nKind, sz, sizeof(sz));
        DrawCentred(m_pFont, Local(nKind, Id(2015, nKind), dy), sz, kDrawWhite, kDrawBlack);
    }
    DrawPrice(nKind, Id(2018, nKind), dy, m_nOnceCost[nKind], m_nFreeState[nKind] == 1);
}

void CLuckyDrawPage::DrawBack(int nKind, float dy)
{
    const RECTF rcBack = Local(nKind, Id(2012, nKind), dy);
    // The clock moves only while the back is drawn, and Look rewinds it, so the animation starts
    // afresh each time the panel is opened.
    m_backAnim[nKind].dwCurTime += vx::time::GetTimeElapse();
    vx::ui::Manager::GetInstance()->DrawSequenceAnim((rcBack.left + rcBack.right) / 2.0f - 39.5f,
                                                     (rcBack.top + rcBack.bottom) / 2.0f - 36.0f, m_backAnim[nKind],
                                                     kDrawWhite, 1.1f);
    static const int kLabels[kKinds] = {11615, 11616, 11619};
    const RECTF rcLabel = Local(nKind, Id(2021, nKind), dy);
    hud::Icon(24, nKind == 0 ? 27u : 28u, rcLabel);
    DrawCentred(m_pFont, rcLabel, Text(kLabels[nKind]), kDrawWhite, kDrawBlack);
    DrawPrice(nKind, Id(2024, nKind), dy, m_nTenCost[nKind], false);
    // The cool-down is checked from here because the back holds the draw buttons: once 3000 ms
    // have passed, the first back side drawn lifts the block for all kinds.
    EndCoolDown();
    const RECTF rcTen = Local(nKind, Id(3003, nKind), dy);
    vx::ui::Button::DrawImageBegin(0);
    vx::ui::Button::DrawImage(rcTen, m_wButton4,
                              m_nPressedBt[nKind] == 1 ? vx::ui::Button::BTN_PUSHED : vx::ui::Button::BTN_NORMAL,
                              false, kDrawWhite);
    vx::ui::Button::DrawImageEnd();
    DrawCentred(m_pFont, rcTen, Text(11601), kDrawBlack, 0);
    char sz[256];
    // Written before the price below for the same reason as on the front: it can change the free
    // state that DrawPrice is given.
    PumpText(nKind, sz, sizeof(sz));
    DrawCentred(m_pFont, Local(nKind, Id(2027, nKind), dy), sz, kDrawWhite, kDrawBlack);
    DrawPrice(nKind, Id(2030, nKind), dy, m_nOnceCost[nKind], m_nFreeState[nKind] == 1);
    EndCoolDown();
    const RECTF rcOne = Local(nKind, Id(3006, nKind), dy);
    vx::ui::Button::DrawImageBegin(0);
    vx::ui::Button::DrawImage(rcOne, m_wButton,
                              m_nPressedBt[nKind] == 2 ? vx::ui::Button::BTN_PUSHED : vx::ui::Button::BTN_NORMAL,
                              false, kDrawWhite);
    vx::ui::Button::DrawImageEnd();
    DrawCentred(m_pFont, rcOne, Text(m_nFreeState[nKind] == 1 ? 10659 : 11602), kDrawBlack, 0);
}

void CLuckyDrawPage::DrawLock(int nKind)
{
    // Drawn after the clip has ended, so it takes the controls' rectangles as they are instead of
    // going through Local.
    hud::Icon(17, nKind == 1 ? 14u : 15u, hud::Rect(this, Id(2036, nKind)));
    const RECTF rc = hud::Rect(this, Id(2039, nKind));
    const uint32_t c0 = nKind == 1 ? 0xFFF7C2ECu : 0xFFFBDFDEu;
    const uint32_t c1 = nKind == 1 ? 0xFFE023FBu : 0xFFFF3632u;
    const char* pszA = Text(10391);
    const char* pszB = Text(10392);
    const float wA = m_pFont->GetWidthFromString(pszA) * 1.1f;
    float fIconW = 0.0f, fIconH = 0.0f;
    hud::IconSize(5, 4, &fIconW, &fIconH);
    // At least as high as the texts, so that a tiny mark does not shrink to a dot.
    const float fMin = static_cast<float>(m_pFont->GetFontSize()) * 1.1f;
    fIconW = std::max(fIconW * 1.5f, fMin);
    fIconH = std::max(fIconH * 1.5f, fMin);
    // Outlined in black so that the light gradient reads on the grey panel.
    const float wB = m_pFont->GetWidthFromString(pszB) * 1.1f;
    // The first text, the mark and the second text follow each other from the left edge of the
    // control. With texts 60 and 80 wide and a mark of 30, the mark starts at 60 and the second
    // text spans 90 to 170. The widths are measured at the same 1.1 scale the texts are drawn
    // with.
    RECTF rcA = rc;
    rcA.right = rc.left + wA;
    RECTF rcB = rc;
    rcB.left = rc.left + wA + fIconW;
    rcB.right = rcB.left + wB;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rcA, pszA, c0, c0, c1, c1, kDrawBlack, 1.0f, 1.1f);
    m_pFont->RenderText(rcB, pszB, c0, c0, c1, c1, kDrawBlack, 1.0f, 1.1f);
    m_pFont->EndRenderText();
    RECTF rcIcon;
    rcIcon.left = rc.left + wA;
    rcIcon.right = rcIcon.left + fIconW;
    rcIcon.top = rc.top + (hud::Height(rc) - fIconH) / 2.0f;
    rcIcon.bottom = rcIcon.top + fIconH;
    hud::Icon(5, 4, rcIcon);
}

void CLuckyDrawPage::DrawPanel(int nKind)
{
    // The slide moves before anything is drawn, so a side that arrives in this frame is drawn at
    // its resting place and the other side is left out.
    if (m_nPanelState[nKind] == 2) {
        if (m_bOpening[nKind]) {
            m_fSlide[nKind] += kDrawSlideStep;
            if (m_fSlide[nKind] >= m_fSlideMax[nKind]) {
                // Cut to the exact height, since an overshoot would leave the back below its
                // place: fBack is the difference of the two and must end at 0.
                m_fSlide[nKind] = m_fSlideMax[nKind];
                m_bOpening[nKind] = false;
                m_nPanelState[nKind] = 3;
                SetControlsType(nKind, 3);
            }
        } else {
            m_fSlide[nKind] -= kDrawSlideStep;
            if (m_fSlide[nKind] <= 0.0f) {
                // Cut to 0 so that the front rests exactly on its controls; m_bOpening is set
                // again so that the next Look slides towards the back.
                m_fSlide[nKind] = 0.0f;
                m_bOpening[nKind] = true;
                m_nPanelState[nKind] = 1;
                SetControlsType(nKind, 1);
            }
        }
    }
    const RECTF rcClip = hud::Rect(this, Id(1010, nKind));
    const float fFront = m_fSlide[nKind];
    // The back hangs one panel height ahead of the front. With a height of 400 the front goes from
    // 0 to 400 while the back goes from -400 to 0.
    const float fBack = m_fSlide[nKind] - m_fSlideMax[nKind];
    const bool bGrey = !m_bUnlocked[nKind];
    // The clip hides whatever part of a side lies outside the panel; without it the sliding sides
    // would be drawn over the rest of the page. Each panel passes its own number, 68 to 70.
    vx::graphics::BeginClipRectRender(&rcClip, 68 + nKind);
    static const int kTitles[kKinds] = {11603, 11604, 11618};
    // Both sides carry the title, so it is drawn at both offsets and the clip leaves the visible
    // parts.
    for (float dy : {fFront, fBack}) {
        const RECTF rcTitle = Local(nKind, Id(1007, nKind), dy);
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(rcTitle, m_wStatic5, false, bGrey ? kDrawGrey : kDrawWhite);
        vx::ui::Static::DrawImageEnd();
        const uint32_t cTop = bGrey ? kDrawGrey : nKind == 0 ? 0xFFD6C7B0u : 0xFFFEEBA8u;
        const uint32_t cBottom = bGrey ? kDrawGrey : nKind == 0 ? 0xFFBC7529u : 0xFFD47C25u;
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rcTitle, Text(kTitles[nKind]), cTop, cTop, cBottom, cBottom, kDrawBlack, 1.0f, 1.0f);
        m_pFont->EndRenderText();
    }
    // At rest one side is drawn, and in state 2 both tests pass and the two sides are drawn.
    if (m_nPanelState[nKind] != 3) {
        DrawFront(nKind, fFront);
    }
    if (m_nPanelState[nKind] != 1) {
        DrawBack(nKind, fBack);
    }
    vx::graphics::EndClipRectRender();
    if (bGrey && nKind != 0) {
        DrawLock(nKind);
    }
}

void CLuckyDrawPage::Render()
{
    // The panel code uses m_pFont without testing it again, so this check has to stay ahead of all
    // the drawing.
    if (!IsVisible() || !m_pFont) {
        return;
    }
    // Darkens the whole screen first; the page's own controls and the panels are then drawn over
    // it.
    vx::graphics::RenderSolidQuad(0.0f, 0.0f, static_cast<float>(vx::graphics::GetDesignWidth()),
                                  static_cast<float>(vx::graphics::GetDesignHeight()), 0xD0000000u);
    vx::ui::Dialog::Render();
    for (int k = 0; k < kKinds; ++k) {
        const bool bGrey = !m_bUnlocked[k];
        // The backgrounds of all panels are drawn before any panel's content. An open panel is
        // tinted with the colour of its goods' quality, a locked one stays white.
        vx::ui::Static::DrawImageBegin(17);
        vx::ui::Static::DrawImage(hud::Rect(this, Id(1001, k)), m_wPanel, false,
                                  bGrey ? kDrawWhite : m_dwGoodsColor[k]);
        vx::ui::Static::DrawImageEnd();
        const RECTF rc = hud::Rect(this, Id(1004, k));
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc),
                                    bGrey ? kDrawWhite : m_dwGoodsColor[k], m_hTex[kTexPanel], bGrey);
    }
    for (int k = 0; k < kKinds; ++k) {
        DrawPanel(k);
    }
}
