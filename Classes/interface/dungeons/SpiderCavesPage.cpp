// The spider caves page, and the recommended-power figure other pages share.
//   Data: Init, Eliminate, EntriesLeft, BuyTheNumber
//   Input: HandleInput, TouchBegan, TouchMoved, TouchEnded
//   Drawing: Render, SpiderCavesDraw, OutputItemsDraw, RenderRecommendedPower

#include "interface/dungeons/SpiderCavesPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "scene/Player.h"
#include "scene/SceneConfigMgr.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "utility/HeldInt.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Main;

constexpr size_t kCavesShown = 3;
constexpr size_t kOutputsShown = 8;
// A finger that lifts within 30 units of where it landed, on both axes, counts as a tap in
// TouchEnded; anything further is treated as a drag.
constexpr float kCavesTapSlop = 30.0f;
constexpr unsigned int kCavesToastColour = 0x00CCFF;
// The entry purchase's row of the VIP function table.
constexpr uint32_t kCavesVipRow = 2;
constexpr uint32_t kEntryPrice = 50;

// The message-box callbacks are free functions that ignore their argument, so they look the page
// up here. The result can be null and the callers that use members test it.
CSpiderCavesPage* CavesPage() { return pages::Get(&CInterface::GetSpiderCavesPage); }

// Makes the page the popup again after a box or toast. The visibility test keeps a late callback
// from bringing back a page that was closed in the meantime.
void CavesPopAgain()
{
    CSpiderCavesPage* p = CavesPage();
    if (p && p->IsVisible()) {
        p->BeginPopup();
    }
}

// Reads a role variable, giving 0 when there is no player, so the counting code below needs no
// null test of its own.
int CavesVar(const char* pszName)
{
    CPlayer* p = Main();
    return p ? p->GetVarInt(pszName) : 0;
}

// Clamps a missing player or a negative level to 0 before the unsigned compare. Without the clamp
// a level of -1 would become a huge number and open every cave.
uint32_t CavesLevel()
{
    CPlayer* p = Main();
    return p && p->GetLevel() > 0 ? static_cast<uint32_t>(p->GetLevel()) : 0;
}

}  // namespace

// ------------------------------------------------------------ data

CSpiderCavesPage::~CSpiderCavesPage()
{
    Eliminate(true);
}

bool CSpiderCavesPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_colorAnim.Create("uvcoloranim/xuanzheshanshuo.xml");
    // The animation order follows the bShow array in Render: entry 0 is for more caves ahead,
    // entry 1 for caves behind, entry 2 for more outputs ahead. Entries 0 and 2 share an animation
    // because both mark the same direction.
    m_arrow[0].dwAnimID = 40;
    m_arrow[1].dwAnimID = 39;
    m_arrow[2].dwAnimID = 40;
    return bLoaded;
}

// Empties the cave list. The list is cleared whatever the flag says and the texture handles go
// with it, so pass true while the page owns the pictures. A handle of 0 means no picture and is
// skipped.
void CSpiderCavesPage::Eliminate(bool bFreePictures)
{
    for (DETAILSCABES& c : m_vCaves) {
        c.vOutput.clear();
        if (bFreePictures && c.hPicture != 0) {
            vx::graphics::DeleteTexture(c.hPicture);
            c.hPicture = 0;
        }
    }
    m_vCaves.clear();
}

// Rebuilds the page state from the caves table. The tables and font are tested before anything is
// touched, so a return of 0 leaves the former list in place. m_pFont is set on success, and input
// and drawing use it as their sign that the page is ready.
int CSpiderCavesPage::Init()
{
    zConfigTable* pCaves = GetSpiderCavesTable();
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!GetGoodsTable() || !pCaves || !pFont) {
        return 0;
    }
    m_pFont = pFont;
    Eliminate(true);
    m_nSelected = 0;
    // -1 means no finger is being followed. TouchBegan ignores new touches while another id is
    // held, so an id left over from an earlier showing would block the page.
    m_nTouchID = -1;
    m_nBuyPressed = -1;
    m_nStamina = CavesVar("VIT_POINT");
    // The widths of these two controls are the distance between neighbouring cells. They are
    // divisors later, so tapping and drawing a strip are skipped when its pitch is not positive.
    // The cave pitch must be set before the selection loop below, which scales the offset by it.
    m_fCavePitch = hud::Width(hud::Rect(this, 2001));
    m_fOutputPitch = hud::Width(hud::Rect(this, 2007));
    m_caveScroll.Reset();
    m_outputScroll.Reset();
    m_bInCaveRow = m_bInOutputRow = false;
    for (const auto& row : pCaves->rows()) {
        const char* r = row.first.c_str();
        DETAILSCABES c;
        c.CavesID = pCaves->cellToUInt32(r, "CavesID");
        // The row key doubles as the scene id. A key that is not a number gives 0, which
        // HandleInput refuses to enter.
        c.nSceneID = std::atoi(r);
        c.NameID = pCaves->cellToUInt32(r, "NameID");
        c.Star = pCaves->cellToUInt32(r, "Star");
        c.Energy = pCaves->cellToUInt32(r, "Energy");
        c.RecommendedForce = pCaves->cellToInt32(r, "RecommendedForce");
        c.OpenLevel = pCaves->cellToUInt32(r, "OpenLevel");
        const char* pszPicture = pCaves->cell(r, "BackdropPath");
        // A path reaches the texture loader only after passing the name check. A refused path is
        // logged, an empty one is skipped silently, and the cave is still listed in both cases.
        if (IsSafeAssetName(pszPicture)) {
            c.hPicture = vx::graphics::CreateTexture(pszPicture, false);
        } else if (pszPicture && *pszPicture) {
            vx::console::OutputEx(12, "spider caves: cave %s picture path refused\n", r);
        }
        c.vOutput = CLimitKill::ParseOutput(pCaves->cell(r, "Output"));
        m_vCaves.push_back(std::move(c));
    }
    // Sort before choosing a cave, because m_nSelected is an index into the sorted list. The
    // stable sort keeps caves that CavesSort ranks equal in table order.
    std::stable_sort(m_vCaves.begin(), m_vCaves.end(), CavesSort);
    // The running largest open level decides: a cave after a higher one stays
    // unselected even when its own level is reached (kept as the game has it).
    const uint32_t dwLevel = CavesLevel();
    uint32_t dwMax = 0;
    for (size_t i = 0; i < m_vCaves.size(); ++i) {
        // With open levels 10, 30, 20 and a player at level 25, the running maximum is 10, 30, 30.
        // Only index 0 passes, although the third cave's own level of 20 is reached.
        dwMax = std::max(dwMax, m_vCaves[i].OpenLevel);
        if (dwLevel >= dwMax) {
            m_nSelected = static_cast<unsigned int>(i);
            if (i > 2) {
                m_caveScroll.fOffset = static_cast<float>(i - 3) * m_fCavePitch;
            }
        }
    }
    // The first argument of each query is the same number that hud::Frame gets when the array is
    // drawn: 3 for the selection frame and 0 for the other three. Change both together.
    vx::ui::Static::QueryStyleImageRectIndex(3, "StaticNormal", m_wSelect3);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStatic7);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroup);
    return 1;
}

void CSpiderCavesPage::Open()
{
    PlayUiSoundEffect(1);
    if (Init() != 1) {
        return;
    }
    // The free allowance is 3 entries while either activity is on and 2 otherwise. It is read once
    // per opening, so an activity that starts while the page is up has no effect until it is
    // opened again.
    m_nDailyEntries = IsActivityEnabled(10240) || IsActivityEnabled(10242) ? 3 : 2;
    BeginPopup();
}

// Releases the caves and hides the page. The popup is ended only if this page holds it; otherwise
// the call would dismiss some other dialog. After this the list is empty, so Valid has to be asked
// before any index is used.
void CSpiderCavesPage::Close()
{
    Eliminate(true);
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
}

int CSpiderCavesPage::EntriesLeft() const
{
    // The counts are the server's role variables: taken in 64 bits.
    return std::max(HeldInt32(static_cast<int64_t>(m_nDailyEntries) + CavesVar("BUY_ZZD") - CavesVar("ENTER_ZZD")), 0);
}

// Tells whether the player's VIP level reaches show_vip_lev, the level at which buying is offered
// at all. The separate vip_level column, tested in AskBuyEntry, decides whether the purchase may
// go ahead. A missing table or player counts as not passed.
bool CSpiderCavesPage::VipGatePassed() const
{
    zConfigTable* pVip = GetVipFunctionTable();
    CPlayer* p = Main();
    return pVip && p && p->GetVipLevel() >= pVip->cellToUInt32(kCavesVipRow, "show_vip_lev");
}

bool CSpiderCavesPage::BuyButtonShown() const
{
    // Compares used entries with the free allowance alone, leaving bought ones out. With 2 free, 1
    // bought and 2 used the button shows while EntriesLeft is 1, and BuyTheNumber then answers
    // with message 10918.
    return CavesVar("ENTER_ZZD") >= m_nDailyEntries && VipGatePassed();
}

// Picks one of three answers: a toast when buying is not offered, a box leading to the VIP page
// when the level is too low, or the purchase question whose yes runs BuyTheNumber.
void CSpiderCavesPage::AskBuyEntry()
{
    CMsgBoxPage* pBox = gm::GetInterface() ? gm::GetInterface()->GetMsgBoxPage() : nullptr;
    CPlayer* p = Main();
    // Passing the gate also proves that the VIP table exists, which the lookup below relies on.
    // Keep this test ahead of it.
    if (!VipGatePassed() || !pBox || !p) {
        gm::TNoastL(22220, kCavesToastColour);
        return;
    }
    const uint32_t dwNeed = GetVipFunctionTable()->cellToUInt32(kCavesVipRow, "vip_level");
    if (p->GetVipLevel() < dwNeed) {
        FormatCut(m_szText, sizeof(m_szText), hud::Text(180497), static_cast<int>(dwNeed));
        pBox->Open(m_szText, EMSG_YESNO, &SpiderShowVipPage, &SpiderCancelShowVipPage, 180496, 30137, 30140, false,
                   false);
        pBox->SetParentDlg(this);
        // Closing the box counts as a cancel, so the page becomes the popup again on that path
        // too.
        pBox->SetCloseEvent(&SpiderCancelShowVipPage);
        return;
    }
    pBox->Open(hud::Text(10945), EMSG_YESNO, &DetermineOptions, &CancelToDetermine, 30136, 30137, 30140, false, false);
    pBox->SetParentDlg(this);
    pBox->SetCloseEvent(&CancelToDetermine);
}

// Runs when the player confirms, and checks everything again because the counts may have changed
// while the box was open. The tests go from free entries left, to an entry already bought, to
// gold, and only then is the script asked.
void CSpiderCavesPage::BuyTheNumber()
{
    CPlayer* p = Main();
    if (!p) {
        return;
    }
    // Refuses while a free entry remains: 2 free and 1 used gives 1, so nothing can be bought yet.
    if (static_cast<int64_t>(m_nDailyEntries) - CavesVar("ENTER_ZZD") >= 1) {
        gm::TNoastL(10924, kCavesToastColour);
    } else if (CavesVar("BUY_ZZD") >= 1) {
        gm::TNoastL(10918, kCavesToastColour);
    } else if (p->GetGold() < kEntryPrice) {
        if (CMsgBoxPage* pBox = gm::GetInterface() ? gm::GetInterface()->GetMsgBoxPage() : nullptr) {
            pBox->Open(hud::Text(180371), EMSG_YESNO, &SpiderCavesBuyGold, nullptr, 180431, 30137, 30140, false,
                       false);
            // This path returns before CavesPopAgain, since a new box is now in front. The box's
            // close event makes that call instead.
            pBox->SetCloseEvent(&CancelToDetermine);
        }
        return;
    } else {
        // Nothing is deducted or counted here. The page shows the purchase once the role variables
        // change, as it reads them afresh on every draw.
        p->ExcuteScriptFunction("s_requestbuyzzdnumber");
    }
    CavesPopAgain();
}

// ------------------------------------------------------------ input

void CSpiderCavesPage::HandleInput()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    if (loginui::Clicked(GetControl(1003))) {
        PlayUiSoundEffect(2);
        Close();
        return;
    }
    if (!loginui::Clicked(GetControl(1012))) {
        return;
    }
    PlayUiSoundEffect(3);
    // With no entries left the enter button turns into the purchase question instead of failing.
    if (EntriesLeft() < 1) {
        AskBuyEntry();
    } else if (Valid(m_nSelected) && m_vCaves[m_nSelected].nSceneID != 0) {
        EnterScene(m_vCaves[m_nSelected].nSceneID, 0);
    } else {
        gm::TNoastL(22220, kCavesToastColour);
    }
}

// Follows one finger at a time. The base dialog sees every touch first and its result is what gets
// returned, so the ordinary controls keep working whatever the strips do.
bool CSpiderCavesPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !m_pFont || !IsVisible() || m_nTouchID != -1) {
        return bResult;
    }
    m_nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    if (BuyButtonShown() && hud::Inside(hud::Rect(this, 1013), pt.x, pt.y)) {
        PlayUiSoundEffect(3);
        // A press on the buy button returns before the row flags are set. They are still false
        // from the last touch, so sliding off the button and lifting over a strip selects nothing.
        m_nBuyPressed = 1;
        return bResult;
    }
    m_fBeganX = pt.x;
    m_fBeganY = pt.y;
    m_bInCaveRow = hud::Inside(hud::Rect(this, 2000), pt.x, pt.y);
    m_bInOutputRow = hud::Inside(hud::Rect(this, 2006), pt.x, pt.y);
    // Dragging needs more caves than fit, but the row flag above is set regardless, so a short row
    // can still be tapped. Clearing the inertia stops a glide under the finger.
    if (m_bInCaveRow && m_vCaves.size() > kCavesShown) {
        m_caveScroll.bDrag = true;
        m_caveScroll.nInertia = 0;
        m_caveScroll.fVelocity = 0.0f;
        m_caveScroll.fLastX = pt.x;
        m_caveScroll.fLastStep = 0.0f;
    }
    if (m_bInOutputRow && Valid(m_nSelected) && m_vCaves[m_nSelected].vOutput.size() > kOutputsShown) {
        m_outputScroll.bDrag = true;
        m_outputScroll.nInertia = 0;
        m_outputScroll.fVelocity = 0.0f;
        m_outputScroll.fLastX = pt.x;
        m_outputScroll.fLastStep = 0.0f;
    }
    return bResult;
}

bool CSpiderCavesPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Sliding off the button cancels the press for good; coming back over it does not arm it
    // again.
    if (m_nBuyPressed == 1 && !hud::Inside(hud::Rect(this, 1013), pt.x, pt.y)) {
        m_nBuyPressed = -1;
    }
    for (CLimitKill::tagRowScroll* s : {&m_caveScroll, &m_outputScroll}) {
        if (s->bDrag) {
            // The offset moves against the finger: a move 10 units left gives a step of -10 and
            // adds 10 to the offset. No limit is applied here because Scroll clamps the offset on
            // the next draw. The last step is kept to set the glide speed.
            s->fLastStep = pt.x - s->fLastX;
            s->fLastX = pt.x;
            s->fOffset -= s->fLastStep;
        }
    }
    return bResult;
}

bool CSpiderCavesPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    if (m_nBuyPressed == 1) {
        m_nBuyPressed = -1;
        // Asked again on release, because the role variables may have changed while the button was
        // held.
        if (BuyButtonShown()) {
            AskBuyEntry();
        }
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const bool bTap = std::fabs(pt.x - m_fBeganX) <= kCavesTapSlop && std::fabs(pt.y - m_fBeganY) <= kCavesTapSlop;
    auto glide = [](CLimitKill::tagRowScroll& s) {
        if (s.bDrag && (s.fLastStep > 1.0f || s.fLastStep < -1.0f)) {
            s.nInertia = 90;
            // Scroll uses this speed times a counter falling from 89 to 0, a sum of 4005. A last
            // step of 10 gives about 0.0123, so the strip glides on by some 49 units, starting at
            // about 1.1 in the first frame. Steps of 1 unit or less do not glide.
            s.fVelocity = s.fLastStep * 4.0f / 8100.0f * 2.5f;
        }
        s.bDrag = false;
    };
    if (m_bInCaveRow && bTap && m_fCavePitch > 0.0f) {
        m_caveScroll.bDrag = false;
        const RECTF rcRow = hud::Rect(this, 2000);
        const RECTF rcPicture = hud::Rect(this, 2002);
        // Index of the cave at the row's left edge: an offset of 450 with a pitch of 200 gives 2.
        // The loop then tries four caves, since a scrolled row shows parts of the outer ones.
        const int nFirst = static_cast<int>(std::trunc(m_caveScroll.fOffset) / m_fCavePitch);
        for (int i = std::max(nFirst, 0); i <= nFirst + static_cast<int>(kCavesShown) && Valid(static_cast<unsigned>(i));
             ++i) {
            const RECTF rc = hud::Moved(rcPicture, static_cast<float>(i) * m_fCavePitch - m_caveScroll.fOffset, 0.0f);
            // The point must also lie in the row itself, so the clipped part of a card cannot be
            // picked.
            if (hud::Inside(rc, pt.x, pt.y) && hud::Inside(rcRow, pt.x, pt.y)) {
                // A tap on a locked cave changes nothing. A new selection rewinds the output
                // strip, because the old offset belonged to another cave's list.
                if (CavesLevel() >= m_vCaves[static_cast<size_t>(i)].OpenLevel) {
                    PlayUiSoundEffect(3);
                    m_nSelected = static_cast<unsigned int>(i);
                    m_outputScroll.Reset();
                }
                break;
            }
        }
    } else {
        glide(m_caveScroll);
    }
    if (m_bInOutputRow && bTap && Valid(m_nSelected) && m_fOutputPitch > 0.0f) {
        m_outputScroll.bDrag = false;
        CLimitKill::TapOutput(this, m_vCaves[m_nSelected].vOutput, hud::Rect(this, 2008), m_fOutputPitch,
                              m_outputScroll.fOffset, pt.x, pt.y);
    } else {
        glide(m_outputScroll);
    }
    m_bInCaveRow = m_bInOutputRow = false;
    return bResult;
}

// ------------------------------------------------------------ drawing

void CSpiderCavesPage::RenderRecommendedPower(const RECTF* pRect, unsigned int nPower)
{
    if (!pRect) {
        return;
    }
    char szDigits[16];
    const int nDigits = std::snprintf(szDigits, sizeof(szDigits), "%u", nPower);
    float wLabel = 0.0f, hLabel = 0.0f;
    hud::IconSize(11, 12, &wLabel, &hLabel);
    float wDigit = 0.0f, hDigit = 0.0f;
    float wDigits = 0.0f;
    for (int i = 0; i < nDigits; ++i) {
        hud::IconSize(5, static_cast<unsigned int>(50 + (szDigits[i] - '0')), &wDigit, &hDigit);
        // Digits are drawn at 1.3 scale and overlap by 2 units, except after the last one. Three
        // digits 20 wide take 24 + 24 + 26 = 74 units.
        wDigits += wDigit * 1.3f - (i + 1 < nDigits ? 2.0f : 0.0f);
    }
    const float fH = hud::Height(*pRect);
    float x = pRect->right - wDigits - wLabel;
    hud::IconAt(11, 12, x, pRect->top + (fH - hLabel) / 2.0f);
    x += wLabel;
    for (int i = 0; i < nDigits; ++i) {
        const unsigned int nIcon = static_cast<unsigned int>(50 + (szDigits[i] - '0'));
        hud::IconSize(5, nIcon, &wDigit, &hDigit);
        hud::IconAt(5, nIcon, x, pRect->top + (fH - hDigit * 1.3f) / 2.0f, 1.3f);
        x += wDigit * 1.3f - 2.0f;
    }
}

// Draws up to four cards from nFirst, three full ones plus the part that scrolling uncovers. A
// locked cave shows its open level in place of its name and stars.
void CSpiderCavesPage::SpiderCavesDraw(int nFirst)
{
    const uint32_t dwLevel = CavesLevel();
    const RECTF rcCard = hud::Rect(this, 1011);
    const RECTF rcPicture = hud::Rect(this, 2002);
    const uint32_t dwFlash = m_colorAnim.Calculate(vx::time::GetCurTime());
    for (int i = std::max(nFirst, 0); i < nFirst + 4 && Valid(static_cast<unsigned>(i)); ++i) {
        const DETAILSCABES& c = m_vCaves[static_cast<size_t>(i)];
        // Inside a clip area positions are relative to its corner, so the origin set by Render is
        // taken off. It is zero when the row is drawn unclipped.
        const float dx = static_cast<float>(i) * m_fCavePitch - m_caveScroll.fOffset - m_fOriginX;
        const float dy = -m_fOriginY;
        hud::Frame(0, m_wStatic1, hud::Moved(rcCard, dx, dy));
        const bool bLocked = dwLevel < c.OpenLevel;
        const RECTF rcPic = hud::Moved(rcPicture, dx, dy);
        if (c.hPicture != 0) {
            const RECTF in = hud::Grow(rcPic, -5.0f);
            vx::graphics::RenderTexture(in.left, in.top, hud::Width(in), hud::Height(in), 0xFFFFFFFFu, c.hPicture,
                                        bLocked);
        }
        if (static_cast<unsigned int>(i) == m_nSelected) {
            hud::Frame(3, m_wSelect3, hud::Grow(rcPic, 5.0f), dwFlash);
        }
        m_pFont->BeginRenderText();
        if (bLocked) {
            FormatCut(m_szText, sizeof(m_szText), hud::Text(11579), static_cast<int>(c.OpenLevel));
            m_pFont->RenderText(hud::Moved(hud::Rect(this, 2004), dx, dy), m_szText, 0xFF666666u, 0xFF000000u, 1.0f,
                                1.1f);
        } else {
            m_pFont->RenderText(hud::Moved(hud::Rect(this, 2003), dx, dy), hud::Text(static_cast<int>(c.NameID)),
                                0xFF1FFFCDu, 0xFF1FFFCDu, 0xFF11EDFFu, 0xFF11EDFFu, 0xFF000000u, 1.0f, 1.1f);
            m_pFont->RenderText(hud::Moved(hud::Rect(this, 2004), dx, dy), hud::Text(11538), 0xFFD8CAB4u, 0xFF000000u,
                                1.0f, 0.9f);
            if (c.Star != 0) {
                // Star texts follow one another from 11240, so 1 star uses that id and 3 stars use
                // 11242. Zero stars draw no text.
                m_pFont->RenderText(hud::Moved(hud::Rect(this, 2005), dx, dy),
                                    hud::Text(11239 + static_cast<int>(c.Star)), 0xFFFF6C00u, 0xFF000000u, 1.0f, 1.0f);
            }
        }
        m_pFont->EndRenderText();
    }
}

void CSpiderCavesPage::OutputItemsDraw(int nFirst)
{
    if (!Valid(m_nSelected)) {
        return;
    }
    const std::vector<OUTPUTGOODS>& out = m_vCaves[m_nSelected].vOutput;
    const RECTF rcCell = hud::Rect(this, 2008);
    const RECTF rcName = hud::Rect(this, 2009);
    const float dy = -m_fOriginY;
    // A short list still fills all eight cells: 3 outputs give 3 filled and 5 empty ones. A longer
    // list draws nine, the last one covering the part uncovered by scrolling.
    const int nCells = out.size() <= kOutputsShown ? static_cast<int>(kOutputsShown) : nFirst + 9;
    for (int i = std::max(nFirst, 0); i < nFirst + 9 && i < nCells; ++i) {
        const float dx = static_cast<float>(i) * m_fOutputPitch - m_outputScroll.fOffset - m_fOriginX;
        const RECTF rc = hud::Moved(rcCell, dx, dy);
        hud::Icon(0, 83, rc);
        if (i >= static_cast<int>(out.size())) {
            continue;
        }
        const OUTPUTGOODS& g = out[static_cast<size_t>(i)];
        if (g.bFramed) {
            hud::Icon(15, static_cast<unsigned int>(g.nQuality + 4), rc);
        }
        hud::Icon(static_cast<unsigned int>(g.imagesetid), static_cast<unsigned int>(g.iconid), hud::Grow(rc, -5.0f));
        std::snprintf(m_szText, sizeof(m_szText), "X%d", g.nCount);
        // The width is measured at full size, so it is scaled by the same 0.9 the text is drawn
        // with. This keeps the count 5 units from the cell's right edge.
        const float fw = m_pFont->GetWidthFromString(m_szText) * 0.9f;
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rc.right - (fw + 5.0f), rc.top + 5.0f, m_szText, 0xFFD8CAB4u, 0xFF000000u, 1.0f, 0.9f);
        m_pFont->RenderText(hud::Moved(rcName, dx, dy), hud::Text(g.nameid), g.dwNameColor, 0.9f);
        m_pFont->EndRenderText();
    }
}

// Writes the text at the control's left, centred in height, and puts the icon 4 units after it.
// The icon therefore shifts as the number grows or shrinks.
void CSpiderCavesPage::DrawStaminaLine(unsigned int nControl, const char* pszText)
{
    const RECTF rc = hud::Rect(this, nControl);
    const float fFont = static_cast<float>(m_pFont->GetFontSize());
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rc.left, rc.top + (hud::Height(rc) - fFont) / 2.0f, pszText, 0xFFD8CAB4u, 0xFF000000u, 1.0f,
                        1.0f);
    m_pFont->EndRenderText();
    float w = 0.0f, h = 0.0f;
    hud::IconSize(0, 31, &w, &h);
    hud::IconAt(0, 31, rc.left + m_pFont->GetWidthFromString(pszText) + 4.0f, rc.top + (hud::Height(rc) - h * 0.9f) / 2.0f,
                0.9f);
}

// Advances a glide by one frame and keeps the offset between 0 and fMax. Render calls it once per
// strip, so glides are counted in frames, not in time. The step shrinks with the counter, which
// slows the strip to a stop.
void CSpiderCavesPage::Scroll(CLimitKill::tagRowScroll& s, float fMax)
{
    if (s.nInertia > 0) {
        --s.nInertia;
        s.fOffset -= s.fVelocity * static_cast<float>(s.nInertia);
    }
    s.fOffset = std::min(std::max(s.fOffset, 0.0f), std::max(fMax, 0.0f));
}

// Draws the shared frame and title of a caves page. It uses nothing but its arguments, so the page
// passed in must have controls 1000, 1001, 1002, 1004 and 1008.
void CSpiderCavesPage::DrawCaveFrames(vx::ui::Dialog* pPage, vx::ui::TypeFont* pFont, int nTitle,
                                      const uint16_t* wGroup, const uint16_t* wStatic1, const uint16_t* wStatic7)
{
    pPage->DrawBackGround();
    hud::Frame(0, wGroup, hud::Rect(pPage, 1000));
    hud::Frame(0, wStatic1, hud::Rect(pPage, 1001));
    hud::Frame(0, wStatic1, hud::Rect(pPage, 1002));
    hud::Frame(0, wStatic7, hud::Rect(pPage, 1008));
    const RECTF rcTitle = hud::Rect(pPage, 1004);
    const float fHalf = hud::Width(rcTitle) / 2.0f;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(25, false);
    // The title backdrop is one half image drawn twice, with the flip flag set for the right half.
    pUI->DrawIconFlip(rcTitle.left, rcTitle.top, fHalf, hud::Height(rcTitle), 0xFFFFFFFFu, 24, false, false);
    pUI->DrawIconFlip(rcTitle.left + fHalf, rcTitle.top, fHalf, hud::Height(rcTitle), 0xFFFFFFFFu, 24, true, false);
    pUI->DrawIconEnd();
    pFont->BeginRenderText();
    pFont->RenderText(rcTitle, hud::Text(nTitle), 0xFFF1CB9Du, 0xFFF1CB9Du, 0xFFA02318u, 0xFFA02318u, 0xFF000000u,
                      1.0f, 1.5f);
    pFont->EndRenderText();
}

// Draws the page and also moves the strips. Offsets are clamped before the strips are drawn,
// because the first visible index is worked out from them; the arrows come last and depend on the
// clamped values.
void CSpiderCavesPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    DrawCaveFrames(this, m_pFont, 10631, m_wGroup, m_wStatic1, m_wStatic7);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    m_pFont->BeginRenderText();
    FormatCut(m_szText, sizeof(m_szText), hud::Text(11541), EntriesLeft());
    m_pFont->RenderText(hud::Rect(this, 1005), m_szText, 0xFFD8CAB4u, 0xFF000000u, 1.0f, 1.0f);
    m_pFont->EndRenderText();
    if (BuyButtonShown()) {
        const RECTF rc = hud::Rect(this, 1013);
        hud::Icon(0, 48, m_nBuyPressed == 1 ? hud::Grow(rc, 5.0f) : rc);
    }
    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(this, 1006), hud::Text(11542), 0xFFD8CAB4u, 0xFF000000u, 1.0f, 1.0f);
    m_pFont->EndRenderText();
    DrawControl();
    if (Valid(m_nSelected)) {
        const DETAILSCABES& c = m_vCaves[m_nSelected];
        FormatCut(m_szText, sizeof(m_szText), hud::Text(11528), static_cast<int>(c.Energy));
        DrawStaminaLine(1009, m_szText);
        // The stamina shown is the current one, not the one at opening.
        m_nStamina = CavesVar("VIT_POINT");
        CPlayer* p = Main();
        const int nCap = p ? static_cast<int>(p->GetPlayerProperty().maxvit + p->GetPlayerProperty().vitadd) : 0;
        FormatCut(m_szText, sizeof(m_szText), hud::Text(11529), m_nStamina, nCap);
        DrawStaminaLine(1010, m_szText);
        if (CavesLevel() >= c.OpenLevel) {
            const RECTF rc = hud::Rect(this, 1014);
            // The drawing function takes an unsigned number, so a negative table value is raised
            // to 0. Otherwise -1 would appear as 4294967295.
            RenderRecommendedPower(&rc, static_cast<unsigned int>(std::max(c.RecommendedForce, 0)));
        }
    }
    DrawForeground();

    const size_t nCaves = m_vCaves.size();
    const bool bCavesScroll = nCaves > kCavesShown;
    // The furthest offset puts the last cave at the row's right end: 5 caves at a pitch of 200
    // give 400.
    const float fCaveMax = bCavesScroll ? static_cast<float>(nCaves - kCavesShown) * m_fCavePitch : 0.0f;
    Scroll(m_caveScroll, fCaveMax);
    const size_t nOut = Valid(m_nSelected) ? m_vCaves[m_nSelected].vOutput.size() : 0;
    const bool bOutScroll = nOut > kOutputsShown;
    Scroll(m_outputScroll, bOutScroll ? static_cast<float>(nOut - kOutputsShown) * m_fOutputPitch : 0.0f);
    // A strip that can scroll is drawn clipped to its area (relative to its
    // corner); one that cannot fits it and is drawn as it stands.
    if (m_fCavePitch > 0.0f) {
        const RECTF rcRow = hud::Rect(this, 2000);
        if (bCavesScroll) {
            vx::graphics::BeginClipRectRender(&rcRow, 135);
            m_fOriginX = rcRow.left;
            m_fOriginY = rcRow.top;
        }
        SpiderCavesDraw(static_cast<int>(std::trunc(m_caveScroll.fOffset) / m_fCavePitch));
        if (bCavesScroll) {
            vx::graphics::EndClipRectRender();
        }
        // Back to zero so that the next strip, if it is not clipped, is placed in screen
        // coordinates.
        m_fOriginX = m_fOriginY = 0.0f;
    }
    if (m_fOutputPitch > 0.0f) {
        const RECTF rcRow = hud::Rect(this, 2006);
        if (bOutScroll) {
            vx::graphics::BeginClipRectRender(&rcRow, 136);
            m_fOriginX = rcRow.left;
            m_fOriginY = rcRow.top;
        }
        OutputItemsDraw(static_cast<int>(std::trunc(m_outputScroll.fOffset) / m_fOutputPitch));
        if (bOutScroll) {
            vx::graphics::EndClipRectRender();
        }
        m_fOriginX = m_fOriginY = 0.0f;
    }
    const uint32_t dwElapse = vx::time::GetTimeElapse();
    const bool bShow[3] = {bCavesScroll && m_caveScroll.fOffset < fCaveMax,
                           bCavesScroll && m_caveScroll.fOffset > 0.0f,
                           bOutScroll && m_outputScroll.fOffset <
                                             static_cast<float>(nOut - kOutputsShown) * m_fOutputPitch};
    for (unsigned int k = 0; k < 3; ++k) {
        vx::ui::Window* pArrow = GetControl(2010 + k);
        // The first two arrow controls are shown or hidden to match the scroll state. The third
        // control's visibility is left alone and just its animation depends on bShow.
        if (k < 2 && pArrow) {
            pArrow->ShowWindow(bShow[k]);
        }
        if (!bShow[k]) {
            continue;
        }
        const RECTF rc = hud::Rect(this, 2010 + k);
        // Time is added only while an arrow shows, so a hidden one resumes where it stopped.
        m_arrow[k].dwCurTime += dwElapse;
        pUI->DrawSequenceAnim((rc.left + rc.right) / 2.0f - 27.65f, (rc.top + rc.bottom) / 2.0f - 25.2f, m_arrow[k],
                              0xFFFFFFFFu, 0.7f);
    }
}

// ------------------------------------------------------------ message-box callbacks

void DetermineOptions(void*)
{
    if (CSpiderCavesPage* p = CavesPage()) {
        p->BuyTheNumber();
    }
}

void SpiderCavesBuyGold(void*)
{
    OpenCShoppingMallPage(0, CavesPage());
}

void SpiderShowVipPage(void*)
{
    OpenVipPage(CavesPage());
}

void CancelToDetermine(void*)
{
    CavesPopAgain();
}

void SpiderCancelShowVipPage(void*)
{
    CavesPopAgain();
}
