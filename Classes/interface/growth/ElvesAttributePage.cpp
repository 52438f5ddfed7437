// Elf attribute page: one elf's picture, stars, bars, main attribute and
// cruise; deploy or rest, collect a finished cruise, or draw an elf not owned.
//   Opening: Create, Open, Initialize, Close, SetSpirit
//   Buttons: HandleInput, DeployButton, SendDeploy, SendCollectCruise
//   Touches: TouchBegan, TouchMoved, TouchEnded (the cruise box)
//   Frame: Render, BackdropGroupBoxRender, RenderRelevantData,
//     RenderSpiritAttribute, RenderCruiseBox

#include "interface/growth/ElvesAnimationPage.h"
#include "interface/growth/ElvesAttributePage.h"
#include "interface/growth/ElvesDraw.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/growth/ElvesCareDraw.h"
#include "interface/growth/ElvesCareRules.h"
#include "interface/growth/ElvesMapPage.h"
#include "interface/growth/ElvesMianPage.h"
#include "LuaInterface/ToLuaScript.h"
#include "net/Command.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxUIManager.h"

using namespace elvescare;

namespace {

#pragma pack(push, 1)
// Sent byte for byte, so the 1-byte packing is part of the wire format: a 10-byte head followed by
// three 4-byte fields makes the 22 bytes asserted below.
struct stSpriteDeployCmd {
    Cmd::t_GameCmdExt head;
    uint32_t dwOne;
    uint32_t dwSerial;
    uint32_t dwState;
};
// The eight bytes of byZero are never filled by name; they go out as zeros only because
// SendCollectCruise value-initialises the whole struct.
struct stSpriteCruiseCmd {
    Cmd::t_GameCmdExt head;
    uint32_t dwID;
    uint32_t dwSerial;
    uint8_t byZero[8];
};
#pragma pack(pop)
// These stop the build if the head or a field changes size, before a request with shifted fields
// could reach the server.
static_assert(sizeof(stSpriteDeployCmd) == 22, "deploy request is 22 bytes");
static_assert(sizeof(stSpriteCruiseCmd) == 26, "cruise request is 26 bytes");

using pages::Table;

}  // namespace

CElvesAttributePage::~CElvesAttributePage() { FreeTextures(); }

bool CElvesAttributePage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    // May still be null here; Initialize and Render both ask again while it is.
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // BackdropGroupBoxRender draws the deployed marker only while the id is 54, so the two numbers
    // must change together.
    m_seqAnim.dwAnimID = 54;
    m_seqAnim.dwCurTime = 0;
    m_colorAnim.Create("uvcoloranim/xuanzheshanshuo.xml");
    return true;
}

// Stores the record and the three mode flags before Initialize, which loads textures by
// m_data.dwID. Sound and popup follow only when Initialize returns 1; a call while the page is
// visible changes nothing, not even the elf shown.
void CElvesAttributePage::Open(CElvesMianPage::ELVESDATA data, bool bBackToMain, bool bOwnedMode,
                               bool bCruiseHighlight)
{
    if (IsVisible()) {
        return;
    }
    m_data = data;
    // The model stays with its owner; this page keeps the ids only.
    m_data.pModel = nullptr;
    m_bBackToMain = bBackToMain;
    m_bOwnedMode = bOwnedMode;
    m_bCruiseHighlight = bCruiseHighlight;
    // Cleared before the script below runs, so an icon left from an earlier opening is not drawn
    // by RenderRelevantData unless it is set again.
    m_luckyDrawIcon.Set(false, 0, 0, 1.0f);
    // A control missing from the layout is skipped.
    auto show = [this](unsigned int id, bool bShow) {
        if (vx::ui::Control* p = GetControl(id)) {
            p->ShowWindow(bShow);
        }
    };
    // The deploy button and the draw button with its price icon exclude each other; HandleInput
    // and RenderRelevantData test the same m_bOwnedMode.
    show(1005, bOwnedMode);
    show(1017, !bOwnedMode);
    show(1022, !bOwnedMode);
    if (!bOwnedMode) {
        if (CToLuaScript* pScript = gm::GetGlobalScript(gm::GLOBAL_SCRIPT_PUBLIC)) {
            pScript->ExecuteGlobalFunction("SpiritExtractingLable");
        }
    }
    if (Initialize() == 1) {
        PlayUiSoundEffect(1);
        BeginPopup();
    }
}

// Returns 0 without the cruise table and 1 when the page is ready. Expects m_data to hold the new
// elf already, and puts touch and animation state back to their start.
int CElvesAttributePage::Initialize()
{
    if (!GetSpritecruiseNewTable()) {
        vx::console::OutputEx(10, "NULL == GetSpritecruiseNewTable()\n");
        return 0;
    }
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    }
    // A finger id left over from an earlier showing would make TouchBegan ignore every finger with
    // a different id.
    m_nTouchID = -1;
    m_nCruisePressed = -1;
    ResetCruisePerformanceData();
    m_seqAnim.dwCurTime = 0;
    m_look.Load(m_data.dwID);
    return 1;
}

void CElvesAttributePage::FreeTextures()
{
    m_look.Free();
}

// Releases what Initialize loaded; the next Open loads the pictures again for its own elf.
void CElvesAttributePage::Close()
{
    vx::ui::Dialog::Close();
    FreeTextures();
}

// Replaces the shown record with the currently held one, so flag, stars and cruise end change on
// the next frame. Ignored when no elf with this id is held or when the serial is not that of the
// elf on the page. With bNotify the toast is chosen by the new flag, which is why it comes after
// the copy.
void CElvesAttributePage::SetSpirit(uint32_t dwID, uint32_t dwSerial, bool bNotify)
{
    const CElvesMianPage::ELVESDATA* pHeld = HeldElf(dwID);
    if (!pHeld || dwSerial != m_data.dwSerial) {
        return;
    }
    m_data = *pHeld;
    // The copy brought the owner's model pointer along, so it is dropped again as in Open.
    m_data.pModel = nullptr;
    if (bNotify) {
        gm::TNoastL(m_data.bFlag ? 10291 : 10292, kToastColour);
    }
}

// ---- Buttons ----

bool CElvesAttributePage::SendDeploy(uint32_t dwSerial, uint32_t dwState)
{
    stSpriteDeployCmd cmd{};
    cmd.head.head.byCmd = 1;
    cmd.head.head.byParam = 247;
    cmd.head.dwSubId = 262;
    cmd.dwOne = 1;
    cmd.dwSerial = dwSerial;
    // 1 deploys, 0 rests.
    cmd.dwState = dwState;
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 247);
    // True means only that the message was handed over with a positive result. The page's own flag
    // stays as it is until SetSpirit brings a new record.
    return gm::SendMsgToServer(&cmd.head.head, static_cast<int>(sizeof(cmd))) > 0;
}

// Shares command and parameter with SendDeploy; sub id 261 instead of 262 tells them apart.
// Nothing local changes, so the box keeps showing a finished cruise until m_data is refreshed.
bool CElvesAttributePage::SendCollectCruise(uint32_t dwID, uint32_t dwSerial)
{
    stSpriteCruiseCmd cmd{};
    cmd.head.head.byCmd = 1;
    cmd.head.head.byParam = 247;
    cmd.head.dwSubId = 261;
    cmd.dwID = dwID;
    cmd.dwSerial = dwSerial;
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,ntype:%d]\n", 1, 247,
                          static_cast<int>(dwSerial));
    return gm::SendMsgToServer(&cmd.head.head, static_cast<int>(sizeof(cmd))) > 0;
}

void CElvesAttributePage::DeployButton()
{
    // The free-slot test applies only to an elf at rest. With 3 slots unlocked and 3 elves
    // deployed, a resting elf gets the toast, while a deployed one can still be sent to rest.
    if (DeployedElves() < UnlockedSlots() || m_data.bFlag) {
        // The requested state is the opposite of the stored flag. As the flag is not switched
        // here, a second tap before a refresh repeats the same request instead of undoing it.
        SendDeploy(m_data.dwSerial, m_data.bFlag ? 0u : 1u);
    } else {
        gm::TNoastL(10290, kToastColour);
    }
}

void CElvesAttributePage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // The cast gives null both for a missing control and for one that is not a button, and either
    // counts as not clicked.
    auto clicked = [this](unsigned int id) {
        auto* p = dynamic_cast<vx::ui::Button*>(GetControl(id));
        return p && p->TestClick();
    };
    if (clicked(1004)) {
        PlayUiSoundEffect(2);
        CInterface* t = Table();
        CElvesMapPage* pMap = t ? t->GetElvesMapPage() : nullptr;
        // Returning to the main page takes precedence; otherwise a map page that is still visible
        // pops up again. With neither, the page just closes.
        if (m_bBackToMain) {
            BackToMainPage();
        } else if (pMap && pMap->IsVisible()) {
            pMap->BeginPopup();
        }
        // The mode test stands before the click test in the branches that follow, so the button of
        // the other mode is not polled at all.
        Close();
    } else if (m_bOwnedMode && clicked(1005)) {
        PlayUiSoundEffect(3);
        DeployButton();
    } else if (!m_bOwnedMode && clicked(1017)) {
        PlayUiSoundEffect(3);
        SpiritExtracting();
    }
}

// ---- Touches ----

bool CElvesAttributePage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The base dialog sees each touch first, and its result is returned whatever the cruise box
    // does with the touch.
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // The first finger down owns the page: another one with a different id is ignored until the
    // first is lifted.
    if (!pTouch || (m_nTouchID != -1 && m_nTouchID != pTouch->getID())) {
        return bResult;
    }
    m_nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    // Cruise id 0 means the elf has no cruise. The press is only noted here; TouchEnded acts on
    // it.
    if (m_bOwnedMode && m_data.nCruiseID != 0 && hud::Inside(hud::Rect(this, 1021), pt.x, pt.y)) {
        PlayUiSoundEffect(3);
        m_nCruisePressed = 1;
    }
    return bResult;
}

bool CElvesAttributePage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Sliding off the box cancels the press for good, since sliding back does not set it again;
    // only a new touch does.
    if (m_nCruisePressed == 1 && !hud::Inside(hud::Rect(this, 1021), pt.x, pt.y)) {
        m_nCruisePressed = -1;
    }
    return bResult;
}

bool CElvesAttributePage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    if (m_nCruisePressed == 1) {
        // The end time itself counts as finished, as in RenderCruiseBox: with an end of 50000, a
        // release at 49999 shows the toast and one at 50000 sends the request.
        if (vx::time::GetCurTime() < m_data.dwCruiseEnd) {
            gm::TNoastL(11189, kToastColour);
        } else {
            SendCollectCruise(m_data.dwID, m_data.dwSerial);
        }
    }
    m_nCruisePressed = -1;
    return bResult;
}

// ---- Frame ----

void CElvesAttributePage::Render()
{
    if (!IsVisible()) {
        return;
    }
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    }
    // Later calls paint over earlier ones, so the order matters: the button captions come from
    // RenderRelevantData and must follow DrawControl, or the button pictures would cover them.
    Backdrop(m_look.hBackLeft, m_look.hBackRight);
    Banner(m_pFont, hud::Rect(this, 2003), 160113);
    DrawBackGround();
    BackdropGroupBoxRender();
    DrawControl();
    RenderRelevantData();
    DrawForeground();
    RenderSpiritAttribute();
    RenderCruiseBox();
}

void CElvesAttributePage::BackdropGroupBoxRender()
{
    Frame(m_look.wStatic1, hud::Rect(this, 2004));
    Frame(m_look.wGroupBox, hud::Rect(this, 1002));
    Frame(m_look.wStatic6, hud::Rect(this, 1003));
    if (m_look.hPicture) {
        const RECTF rc = hud::Rect(this, 1001);
        // The blend mode must be ended right after the picture, or it would carry over to the
        // stars and text drawn next.
        vx::graphics::BeginSelfAlphaBlendMode(1, 0);
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), kWhite, m_look.hPicture, false);
        vx::graphics::EndSelfAlphaBlendMode();
    }
    // Stars: set ones, then empty ones up to the maximum.
    const RECTF first = hud::Rect(this, 1009);
    float fW = 0.0f;
    float fH = 0.0f;
    hud::IconSize(0, 43, &fW, &fH);
    // A negative maximum becomes 0 here; cast directly to unsigned it would turn into a huge
    // count.
    const uint32_t dwMax = m_data.nMaxStar > 0 ? static_cast<uint32_t>(m_data.nMaxStar) : 0u;
    for (uint32_t i = 0; i < dwMax && i < 16; ++i) {
        // With a maximum of 5 and 3 stars, places 0 to 2 get icon 43 and places 3 and 4 get icon
        // 38. Each place is one icon width plus 2 further right. Stars beyond the maximum, or
        // beyond 16 places, are not drawn.
        hud::IconAt(0, i < m_data.dwStar ? 43u : 38u, first.left + static_cast<float>(i) * (fW + 2.0f), first.top);
    }
    char sz[256];
    FormatCut(sz, sizeof(sz), hud::Text(11256), static_cast<int>(m_data.dwLevel));
    Centred(m_pFont, hud::Rect(this, 1011), sz, kWhite, 1.0f, false);
    FormatCut(sz, sizeof(sz), hud::Text(10746), static_cast<int>(m_data.dwStar));
    Centred(m_pFont, hud::Rect(this, 1018), sz, kWhite, 1.0f, false);
    // The bar tracks go down before the loop draws the fills and then the numbers over them.
    hud::Icon(3, 12, hud::Rect(this, 1012));
    hud::Icon(3, 12, hud::Rect(this, 1019));
    const uint32_t dwQuality = static_cast<uint32_t>(m_data.nGrade);
    // One row per bar, level first and star second. dwTotal, dwCur and dwNext are cumulative:
    // experience held, start of this step and start of the next. dwNeed is used only at the last
    // step, where dwNext is 0.
    struct Bar {
        unsigned int nBar;
        unsigned int nText;
        unsigned int nIcon;
        uint32_t dwTotal;
        uint32_t dwCur;
        uint32_t dwNext;
        uint32_t dwNeed;
    } bars[2] = {{1013, 1012, 23, m_data.dwValue16, CElvesMianPage::GetElvesCurEXP(m_data.dwLevel, dwQuality),
                  CElvesMianPage::GetElvesNextEXP(m_data.dwLevel, dwQuality), CElvesMianPage::GetElvesUpNeedEXP(m_data.dwLevel, dwQuality)},
                 {1020, 1019, 24, m_data.dwValue28, CElvesAnimationPage::GetElvesStarCurEXP(m_data.dwStar, dwQuality),
                  CElvesAnimationPage::GetElvesStarNextEXP(m_data.dwStar, dwQuality), CElvesAnimationPage::GetElvesStarUpNeedEXP(m_data.dwStar, dwQuality)}};
    for (size_t i = 0; i < 2; ++i) {
        const Bar& b = bars[i];
        // Experience below this step's start (an elf not owned has none) shows as 0.
        const int64_t nHave = std::max<int64_t>(static_cast<int64_t>(b.dwTotal) - b.dwCur, 0);
        const int64_t nStep = static_cast<int64_t>(b.dwNext) - b.dwCur;
        // A total of 250 between 100 and 300 gives 150 of 200, a fill of 0.75 and the text
        // "150/200". When dwNext is 0 there is no further step: the bar is full, nStep is
        // meaningless and must not be divided by, and the text shows dwNeed on both sides.
        const float f = b.dwNext == 0 ? 1.0f : static_cast<float>(nHave) / static_cast<float>(nStep);
        hud::Icon(0, b.nIcon, Fraction(hud::Rect(this, b.nBar), f));
        char* pszBar = m_szBarText[i];
        if (b.dwNext == 0) {
            std::snprintf(pszBar, sizeof(m_szBarText[i]), "%lld/%lld", static_cast<long long>(b.dwNeed),
                          static_cast<long long>(b.dwNeed));
        } else {
            std::snprintf(pszBar, sizeof(m_szBarText[i]), "%lld/%lld", static_cast<long long>(nHave),
                          static_cast<long long>(nStep));
        }
        Centred(m_pFont, hud::Rect(this, b.nText), pszBar, kPale, 1.0f);
    }
    // Marks a deployed elf. The animation clock advances only in frames that draw it, so it stands
    // still while the elf rests.
    if (m_data.bFlag && m_seqAnim.dwAnimID == 54) {
        m_seqAnim.dwCurTime += vx::time::GetTimeElapse();
        const RECTF rc = hud::Rect(this, 1014);
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_seqAnim,
                                                         kWhite);
    }
}

void CElvesAttributePage::RenderRelevantData()
{
    // Serial 0 stands for an elf not owned, which gets a fixed text instead of its own.
    const char* pszAcquire = m_data.dwSerial != 0 ? hud::Text(m_data.nAcquireID) : hud::Text(10286);
    Centred(m_pFont, hud::Rect(this, 1016), pszAcquire, kBlack, 0.7f, false);
    if (m_bOwnedMode) {
        Centred(m_pFont, hud::Rect(this, 1005), hud::Text(m_data.bFlag ? 10288 : 10287), kGold, 1.0f);
        return;
    }
    int nKind = 0;
    int nPrice = 0;
    // Without draw information the button is left without caption, price or icon.
    if (!GetElvesExtractingInformation(nKind, nPrice)) {
        return;
    }
    char sz[256];
    // Only kind 2 replaces a zero price with the text 10285; another kind at price 0 still goes
    // through the price format below.
    if (nKind == 2 && nPrice == 0) {
        Centred(m_pFont, hud::Rect(this, 1017), hud::Text(10285), kGold, 1.0f);
        return;
    }
    char szPrice[256];
    FormatCut(szPrice, sizeof(szPrice), hud::Text(10277), nPrice);
    std::snprintf(sz, sizeof(sz), "%s%s", szPrice, hud::Text(10504));
    Centred(m_pFont, hud::Rect(this, 1017), sz, kGold, 1.0f);
    if (m_luckyDrawIcon.bShow) {
        hud::Icon(static_cast<unsigned int>(m_luckyDrawIcon.nImageSet), static_cast<unsigned int>(m_luckyDrawIcon.nIcon),
                  hud::Rect(this, 1022));
    }
}

// Draws three rows from one set of rectangles, each moved by a further divider height towards
// smaller y: with a height of 40 the offsets are 0, -40 and -80. Rows 0 and 1 show the main
// attribute, row 2 the cruise.
void CElvesAttributePage::RenderSpiritAttribute()
{
    const RECTF label = hud::Rect(this, 2000);
    const RECTF value = hud::Rect(this, 2001);
    const RECTF divider = hud::Rect(this, 2002);
    const float fPitch = hud::Height(divider);
    float fValue = 0.0f;
    const int k = MainAttribute(m_data, &fValue);
    char sz[512];
    for (int i = 0; i < 3; ++i) {
        const float dy = -static_cast<float>(i) * fPitch;
        // The black labels and dark red values are outlined light: they stand on the dark panel.
        CentredOutlined(m_pFont, Moved(label, 0.0f, dy), hud::Text(10366 + i), kBlack, kWhite, 1.2f);
        // Leaves the value empty when MainAttribute finds none (k below 0); otherwise the buffer
        // would be drawn unset or with the previous row's text.
        sz[0] = '\0';
        if (i < 2 && k >= 0) {
            const int n = ToInt(fValue);
            // Both rows carry the same attribute name; the second shows half the value in whole
            // numbers, so 125 is followed by 62.
            std::snprintf(sz, sizeof(sz), "%s %d", hud::Text(kAttributeColumns[k].nNameID), i == 0 ? n : n / 2);
        } else if (i == 2) {
            const zConfigTable* pCruise = GetSpritecruiseNewTable();
            if (m_data.nCruiseID != 0 && pCruise) {
                const uint32_t dwRow = static_cast<uint32_t>(m_data.nCruiseID);
                // Whole hours, with the remainder dropped: 28800 shows as 8 and 5400 as 1.
                FormatCut(sz, sizeof(sz), hud::Text(10369), pCruise->cellToInt32(dwRow, "cruise_CD") / 3600,
                          pCruise->cellToInt32(dwRow, "num"), hud::Text(m_data.nRewardNameID));
            } else {
                FormatCut(sz, sizeof(sz), "%s", hud::Text(10904));
            }
        }
        CentredOutlined(m_pFont, Moved(value, 0.0f, dy), sz, 0xFF682828u, kWhite, 1.2f);
        Divider(Moved(divider, 0.0f, dy));
    }
}

void CElvesAttributePage::RenderCruiseBox()
{
    if (!m_bOwnedMode || m_data.nCruiseID == 0) {
        return;
    }
    // Only the drawn frame is 10 larger on its sides; the touch methods test the plain rectangle
    // of control 1021.
    const RECTF box = hud::Grow(hud::Rect(this, 1021), 10.0f);
    const uint32_t dwNow = vx::time::GetCurTime();
    const unsigned int nSet = static_cast<unsigned int>(m_data.nRewardImageSetID);
    const unsigned int nIcon = static_cast<unsigned int>(m_data.nRewardIconID);
    char sz[256];
    const float fLine = m_pFont ? static_cast<float>(m_pFont->GetFontSize()) : 0.0f;
    RECTF above = box;
    // The caption strip starts 0.7 of a line past box.bottom and is 0.7 of a line high: with font
    // size 20 and a bottom of 100 it runs from 114 to 128. Without a font it has no height.
    above.top = box.bottom + 0.7f * fLine;
    above.bottom = above.top + 0.7f * fLine;
    if (dwNow < m_data.dwCruiseEnd) {
        hud::Icon(2, 13, box);
        hud::Icon(nSet, nIcon, hud::Rect(this, 1021), 0x7FFFFFFFu);
        std::string strTime;
        // Milliseconds to whole seconds, rounded down: 61500 left shows as 61. The branch
        // condition keeps this unsigned difference from wrapping.
        gm::ChangeUint2TimeStr(static_cast<int>((m_data.dwCruiseEnd - dwNow) / 1000), strTime);
        FormatCut(sz, sizeof(sz), hud::Text(11255), strTime.c_str());
        Centred(m_pFont, above, sz, kWhite, 0.7f);
    } else {
        // A sweep between 0 and 255 takes about 0.7 seconds whatever the frame rate: a frame of 35
        // ms moves the alpha by 12 (12.75 cut). Frames under 3 ms give a step of 0 and leave the
        // pulse where it is.
        const int nStep = static_cast<int>(static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f / 0.7f * 255.0f);
        m_nPulseAlpha += m_byPulseDown ? -nStep : nStep;
        // Turning round at the limits also keeps the value within one byte, which the shift into
        // the colour's alpha bits below relies on.
        if (m_nPulseAlpha < 0) {
            m_nPulseAlpha = 0;
            m_byPulseDown = 0;
        } else if (m_nPulseAlpha > 255) {
            m_nPulseAlpha = 255;
            m_byPulseDown = 1;
        }
        hud::Icon(2, 13, box, (static_cast<uint32_t>(m_nPulseAlpha) << 24) | 0xFFFFFFu);
        hud::Icon(nSet, nIcon, hud::Rect(this, 1021));
        Centred(m_pFont, above, hud::Text(11446), kPale, 0.7f);
    }
    // Reached only for an owned elf with a cruise, because of the return at the top. The frame
    // covers row 2 of RenderSpiritAttribute: with a divider top of 300 and a height of 40 it spans
    // 220 to 260, so both places must keep the same row offset.
    if (m_bCruiseHighlight) {
        const RECTF divider = hud::Rect(this, 2002);
        const float fPitch = hud::Height(divider);
        // Has to come before GetColor, which reads the colour for the time given here.
        m_colorAnim.Calculate(dwNow);
        Frame(m_look.wStatic12, Rect4(divider.left, divider.top - 2.0f * fPitch, divider.right, divider.top - fPitch),
              m_colorAnim.GetColor());
    }
}
