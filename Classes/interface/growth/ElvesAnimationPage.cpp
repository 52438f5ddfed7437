// The elf extraction result.
//   Life: Create, Open, Initialize, Close, NextOperation
//   Frame: Render, BasicInformationRender, NewSpiritData, UnderstarSpiritData, FullstarSpiritData, CountUp
//   Input: HandleInput, TouchBegan, TouchEnded, SpiritBuyGold, SpiritBCancelBuy

#include "interface/growth/ElvesAnimationPage.h"

#include <algorithm>
#include <cstdio>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/growth/ElvesAttributePage.h"
#include "interface/growth/ElvesDraw.h"
#include "interface/growth/ElvesMapPage.h"
#include "interface/growth/ElvesMianPage.h"
#include "interface/hud/HudDraw.h"
#include "km/km.h"
#include "scene/Effect.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using elves::kBlack;
using elves::kWhite;
constexpr unsigned int kToastColour = 0x00CCFF;
// Least time in milliseconds between two steps of the count in CountUp.
constexpr uint32_t kStepMs = 25;

using pages::Main;
using pages::Table;
using pages::Text;

// Gives 0 when there is no main player, so callers can't tell a missing player from a variable
// that is 0.
int Var(const char* pszName)
{
    CPlayer* p = Main();
    return p ? p->GetVarInt(pszName) : 0;
}

RECTF Rect(vx::ui::Dialog* pPage, unsigned int nID) { return hud::Rect(pPage, nID); }

// Both ends of the id range are included, and ids with no control behind them are skipped.
void Show(vx::ui::Dialog* pPage, unsigned int nFrom, unsigned int nTo, bool bShow)
{
    for (unsigned int id = nFrom; id <= nTo; ++id) {
        if (vx::ui::Window* p = pPage->GetControl(id)) {
            p->ShowWindow(bShow);
        }
    }
}

// Builds the column name by putting dwValue into the text nTextID, then reads that column in the
// row for dwQuality. A missing table or a failed format gives 0, which UnderstarSpiritData treats
// as "no next threshold" and draws as a full bar.
uint32_t StarCell(int nTextID, uint32_t dwValue, uint32_t dwQuality)
{
    const zConfigTable* pUp = GetSpriteupNewTable();
    char szColumn[256];
    if (!pUp || vx::format::Format(szColumn, sizeof(szColumn), Text(nTextID), dwValue) < 0) {
        return 0;
    }
    return pUp->cellToUInt32(dwQuality, szColumn);
}

// Goods types drawn with a quality frame.
bool Framed(uint32_t dwType)
{
    // Bit n of the mask answers for type n: 1 to 3, 5 to 7 and 10 to 13 are framed, while 0, 4, 8
    // and 9 are not. Type 4, for instance, shifts 0x3CEE down to 0x3CE, whose lowest bit is 0. The
    // test against 13 comes first because a shift by 32 or more is undefined.
    return dwType <= 13 && ((0x3CEEu >> dwType) & 1u) != 0;
}

// The next server midnight on the game clock, as the main page counts it.
uint32_t NextMidnight() { return CElvesMianPage::NextServerMidnight(); }

}  // namespace

// Yes handler of the message box that HandleInput opens when a draw check returns 1. It hands this
// page to the shopping mall page.
void SpiritBuyGold(void*)
{
    if (CInterface* pTable = Table()) {
        OpenCShoppingMallPage(0, pTable->GetElvesAnimationPage());
    }
}

// Serves as both the No handler and the close event of that message box, so either way out pops
// this page up again. A page hidden in the meantime is left alone.
void SpiritBCancelBuy(void*)
{
    CInterface* pTable = Table();
    if (pTable && pTable->GetElvesAnimationPage()->IsVisible()) {
        pTable->GetElvesAnimationPage()->BeginPopup();
    }
}

// ---- Life ----

CElvesAnimationPage::~CElvesAnimationPage()
{
    delete m_pModel;
    FreeTextures();
    for (vx::ui::ParticleSystemQuad*& p : m_pParticle) {
        if (p) {
            p->release();
            p = nullptr;
        }
    }
}

// The steps after the base Create run even if it fails; only the return value reports the failure.
bool CElvesAnimationPage::Create(const char* pszFile)
{
    const bool bOk = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_anim.dwAnimID = 16;
    m_anim.dwCurTime = 0;
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    const char* const kFiles[2] = {"particles_effect/jingling_tiao1.plist", "particles_effect/shanshuo2.plist"};
    for (int i = 0; i < 2; ++i) {
        // Systems are created only into empty slots, so a second Create keeps the ones already
        // held.
        if (!m_pParticle[i]) {
            m_pParticle[i] = vx::ui::ParticleSystemQuad::create(kFiles[i]);
        }
    }
    // Read after the dialog is loaded and centred, since the first particle system is placed at
    // the middle of this control and isn't moved again. The second starts at the origin, and
    // UnderstarSpiritData moves it onto the last lit star.
    const RECTF rcBar = Rect(this, 4001);
    if (m_pParticle[0]) {
        m_pParticle[0]->setPosition(kmVec2{(rcBar.left + rcBar.right) / 2.0f, (rcBar.top + rcBar.bottom) / 2.0f});
        m_pParticle[0]->resetSystem();
    }
    if (m_pParticle[1]) {
        m_pParticle[1]->setPosition(kmVec2{0.0f, 0.0f});
        m_pParticle[1]->resetSystem();
    }
    return bOk;
}

// Does nothing while the page is visible, so a result on screen isn't replaced halfway through its
// count.
void CElvesAnimationPage::Open(const CElvesMianPage::ELVESDATA& data, int nKind, int nAmount)
{
    if (IsVisible()) {
        return;
    }
    PlayUiSoundEffect(1);
    Initialize(data, nKind, nAmount);
}

// Resets the per-result state, picks the data to show, loads the textures and the model, and
// closes the other elf pages last. nKind chooses the layout: 1 for NewSpiritData, 2 for
// UnderstarSpiritData, 3 for FullstarSpiritData. nAmount is the number drawn by Amount, and for
// kind 2 it is also what CountUp runs down.
int CElvesAnimationPage::Initialize(const CElvesMianPage::ELVESDATA& data, int nKind, int nAmount)
{
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_bEffectPage = true;
    m_bStarText = false;
    m_bParticles[0] = m_bParticles[1] = false;
    m_nSubsequent = -1;
    m_nStarAlpha = 255;
    m_nStarOffset = 0;
    m_nStep = 0;
    m_anim.dwCurTime = 0;
    m_bTimerStarted = false;
    m_dwNextSpecial = NextMidnight();
    CInterface* pTable = Table();
    CElvesMianPage* pMain = pTable ? pTable->GetElvesMianPage() : nullptr;
    const CElvesMianPage::ELVESDATA* pHeld = pMain ? pMain->GetElvesData(data.dwID) : nullptr;
    // For an elf already held, the page starts from the held values and keeps the incoming ones as
    // targets, so CountUp can move from one to the other. In every other case the incoming data is
    // shown as it is, and the zero targets make CountUp return at once.
    if (nKind == 2 && pHeld) {
        m_data = *pHeld;
        m_dwTargetTotal = data.dwValue28;
        m_dwTargetStar = data.dwStar;
        m_nFinalStarExp = static_cast<int>(data.dwValue24);
        // Splits the amount into roughly 25 steps, with a minimum of 1 so that small amounts still
        // move. An amount of 110 gives steps of 4 and ends on the 28th; an amount of 10 gives
        // steps of 1 and ends on the 10th.
        m_nStep = nAmount / 25 != 0 ? nAmount / 25 : 1;
        for (vx::ui::ParticleSystemQuad* p : m_pParticle) {
            if (p) {
                p->resetSystem();
            }
        }
    } else {
        m_data = data;
        m_nFinalStarExp = -1;
        m_dwTargetTotal = 0;
        m_dwTargetStar = 0;
    }
    // The model belongs to this page, built below.
    m_data.pModel = nullptr;
    m_nRemaining = nAmount;
    m_nKind = nKind;
    FreeTextures();
    m_hTextures[0] = vx::graphics::CreateTexture("interfacetexture/bj_2.png", false);
    if (nKind == 3) {
        m_hTextures[1] = vx::graphics::CreateTexture("interfacetexture/bj_3.png", false);
        // Starts from a fresh GOODSDATA, so without a goods table the defaults stay and nothing is
        // left from an earlier result.
        m_goods = GOODSDATA();
        m_goods.strKey = "shengmingjinghua";
        if (const zConfigTable* pGoods = GetGoodsTable()) {
            const int nGrade = pGoods->cellToInt32(m_goods.strKey.c_str(), "pinzhi");
            // Grades above 4 fall back to 0. FullstarSpiritData adds 4 to this value to choose the
            // frame icon.
            m_goods.nGrade = nGrade > 4 ? 0 : nGrade;
            m_goods.nIconID = pGoods->cellToInt32(m_goods.strKey.c_str(), "iconid");
            m_goods.nImageSetID = pGoods->cellToInt32(m_goods.strKey.c_str(), "imagesetid");
            m_goods.bFramed = Framed(pGoods->cellToUInt32(m_goods.strKey.c_str(), "goodstype"));
        }
    }
    SetControlShow();
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStyle8);
    // Close deletes the model and nulls the pointer, so each new opening builds one for its own
    // elf. The "b001" action is started at once and "fs000" is requested after it.
    if (!m_pModel) {
        m_pModel = CElvesMianPage::MakeElfModel(m_data.dwID, true, false);
        if (m_pModel) {
            m_pModel->PlayActionImmediately("b001", 1, true);
            m_pModel->PlayAction("fs000", -1);
        }
    }
    BeginPopup();
    if (pTable) {
        // Done at the end because the held elf's data comes from the main page and has been copied
        // by now. The attribute and map pages are closed before the main page.
        vx::ui::Dialog* pClose[3] = {pTable->GetElvesAttributePage(), pTable->GetElvesMapPage(), pMain};
        for (vx::ui::Dialog* p : pClose) {
            if (p && p->IsVisible()) {
                p->Close();
            }
        }
    }
    return 1;
}

// A handle of 0 means no texture. Each handle is zeroed once deleted, so Initialize, Close and the
// destructor can all call this without deleting a texture twice.
void CElvesAnimationPage::FreeTextures()
{
    for (unsigned int& h : m_hTextures) {
        if (h) {
            vx::graphics::DeleteTexture(h);
            h = 0;
        }
    }
}

void CElvesAnimationPage::Close()
{
    ShowWindow(false);
    m_bStarText = false;
    m_bParticles[0] = m_bParticles[1] = false;
    // The model must be nulled as well as deleted, because Initialize builds a new one only when
    // the pointer is null. The particle systems are kept for the next opening and released in the
    // destructor.
    delete m_pModel;
    m_pModel = nullptr;
    FreeTextures();
}

// Hides every kind-dependent control first, then shows those of the current kind. The order
// matters when the page is reused, as controls of the previous kind would otherwise stay up.
// Button 2000 belongs to kind 1 and button 2002 to kinds 2 and 3.
void CElvesAnimationPage::SetControlShow()
{
    Show(this, 2000, 2000, false);
    Show(this, 2002, 2002, false);
    Show(this, 3000, 3007, false);
    Show(this, 4000, 4005, false);
    Show(this, 5000, 5003, false);
    if (m_nKind == 1) {
        Show(this, 2000, 2000, true);
        Show(this, 3000, 3007, true);
    } else if (m_nKind == 2) {
        Show(this, 2002, 2002, true);
        Show(this, 4000, 4005, true);
    } else if (m_nKind == 3) {
        Show(this, 2002, 2002, true);
        Show(this, 5000, 5003, true);
    }
}

// Threshold on the running total dwValue28 at which dwStar is reached. It is the lower end of the
// progress bar.
uint32_t CElvesAnimationPage::GetElvesStarCurEXP(uint32_t dwStar, uint32_t dwQuality)
{
    return StarCell(10558, dwStar, dwQuality);
}

// The same column as GetElvesStarCurEXP, one star further on. CountUp compares the total with it
// to decide on a new star.
uint32_t CElvesAnimationPage::GetElvesStarNextEXP(uint32_t dwStar, uint32_t dwQuality)
{
    return StarCell(10558, dwStar + 1, dwQuality);
}

// Reads a different column from the two above: the figure shown after dwValue24 in the progress
// text, not a threshold on the total.
uint32_t CElvesAnimationPage::GetElvesStarUpNeedEXP(uint32_t dwStar, uint32_t dwQuality)
{
    return StarCell(10541, dwStar, dwQuality);
}

// Carries out the choice HandleInput stored in m_nSubsequent, then closes the page: 2 runs a
// special draw, 1 an ordinary draw, 0 opens the attribute page. Values 3 and -1 match no branch
// and only close. The choice is reset to -1 so it can't run twice.
void CElvesAnimationPage::NextOperation()
{
    CInterface* pTable = Table();
    CElvesMianPage* pMain = pTable ? pTable->GetElvesMianPage() : nullptr;
    if (pMain && m_nSubsequent == 2) {
        pMain->SpiritSpecialExtracting();
    } else if (pMain && m_nSubsequent == 1) {
        pMain->SpiritExtracting();
    } else if (pTable && m_nSubsequent == 0) {
        pTable->GetElvesAttributePage()->Open(m_data, true, true, false);
    }
    m_nSubsequent = -1;
    Close();
}

// ---- Frame ----

void CElvesAnimationPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    // Drawing order is stacking order here: the black quad covers the whole design area, and the
    // page is painted over it.
    vx::graphics::RenderSolidQuad(0.0f, 0.0f, fW, fH, kBlack);
    DrawBackGround();
    BasicInformationRender();
    DrawControl();
    if (m_nKind == 1) {
        NewSpiritData();
    } else if (m_nKind == 2) {
        UnderstarSpiritData();
    } else if (m_nKind == 3) {
        FullstarSpiritData();
    }
    DrawForeground();
    CInterface* pTable = Table();
    CElvesMianPage* pMain = pTable ? pTable->GetElvesMianPage() : nullptr;
    if (pMain) {
        // DrawPrice reads kind 2 with price 0 as free, so these starting values show the free text
        // unless the main page fills in others.
        int nKind = 2;
        int nPrice = 0;
        pMain->GetElvesExtractingInformation(nKind, nPrice);
        DrawPrice(2001, nKind, nPrice, 10285, 10277);
    }
    vx::ui::Window* pSpecial = GetControl(2003);
    vx::ui::Window* pLeft = GetControl(3008);
    // While SPECIAL_EXTRACT is non-zero, the special draw button 2003 takes the place of control
    // 3008; otherwise the two swap back.
    if (Var("SPECIAL_EXTRACT") != 0) {
        if (pSpecial) {
            pSpecial->ShowWindow(true);
        }
        if (pLeft) {
            pLeft->ShowWindow(false);
        }
        int nKind = 2;
        int nPrice = 0;
        if (pMain) {
            pMain->GetElvesSpecialExtractingInformation(nKind, nPrice);
        }
        DrawPrice(2003, nKind, nPrice, 11684, 11683);
        // The countdown is shown only while the special draw has a price; a free one needs no
        // waiting time.
        if (!(nKind == 2 && nPrice == 0)) {
            const uint32_t dwNow = vx::time::GetCurTime();
            // The signed difference keeps the test right when the 32-bit clock wraps: with now at
            // 5 and the target at 0xFFFFFFF0 it gives 21, so the moment has passed. The target is
            // renewed before the subtraction below, which would otherwise wrap to a huge unsigned
            // value.
            if (static_cast<int32_t>(dwNow - m_dwNextSpecial) >= 0) {
                m_dwNextSpecial = NextMidnight();
            }
            m_strTime.clear();
            // Milliseconds are cut to whole seconds, so 90500 left shows as 90.
            gm::ChangeUint2TimeStr(static_cast<int>((m_dwNextSpecial - dwNow) / 1000), m_strTime);
            char szText[256];
            vx::format::Format(szText, sizeof(szText), Text(11686), m_strTime.c_str());
            elves::CentreShadow(m_pFont, Rect(this, 1005), szText, kWhite, 0.8f);
        }
        m_anim.dwCurTime += vx::time::GetTimeElapse();
        const RECTF rc = Rect(this, 2003);
        // The animation is laid out as 256 by 64 and scaled to the button's width. Half of each
        // side is taken off the centre to get the top left corner: a button 192 wide gives a scale
        // of 0.75 and offsets of 96 and 24.
        const float s = hud::Width(rc) / 256.0f;
        vx::ui::Manager::GetInstance()->DrawSequenceAnim((rc.left + rc.right) / 2.0f - 128.0f * s,
                                                         (rc.top + rc.bottom) / 2.0f - 32.0f * s, m_anim, kWhite, s);
    } else {
        if (pSpecial) {
            pSpecial->ShowWindow(false);
        }
        if (pLeft) {
            pLeft->ShowWindow(true);
        }
    }
    char szLeft[256];
    // Draws left in the current group of three. Counts 0, 1 and 2 give 3, 2 and 1, and a count of
    // 3 starts again at 3. The text is drawn in both branches above, even when control 3008 itself
    // is hidden.
    vx::format::Format(szLeft, sizeof(szLeft), Text(11685), 3 - Var("SPRITE_LOTTO_DAY_COUNT") % 3);
    elves::CentreShadow(m_pFont, Rect(this, 3008), szLeft, 0xFFFE7C7Du, 0.8f);
    // Initialize sets the flag, so the effect opens once per result, on the first visible frame.
    if (m_bEffectPage) {
        OpenSpecialEffectPage(4, 2000, 2695, 2.0f, 1.0f, 0.0f, -3.5f, -1.5f, -3.5f, 0, 0, true, false, 0xFFFFFFFFu, "",
                              false);
        m_bEffectPage = false;
    }
}

// Centres price, currency icon and trailing text in the control as one group. In a control from
// 100 to 300 with widths 40, 18 and 30, the group starts at 156, the icon at 196 and the trailing
// text at 214. Only kind 2 with price 0 counts as free; kind 1 with price 0 is still drawn as a
// price.
void CElvesAnimationPage::DrawPrice(unsigned int nControl, int nKind, int nPrice, int nFreeID, int nPricedID)
{
    const RECTF rc = Rect(this, nControl);
    if (nKind == 2 && nPrice == 0) {
        elves::CentreShadow(m_pFont, rc, Text(nFreeID), 0xFFF3CE9Fu, 1.0f);
        return;
    }
    if (!m_pFont) {
        return;
    }
    char szText[256];
    vx::format::Format(szText, sizeof(szText), Text(nPricedID), nPrice);
    const unsigned int nIcon = nKind == 1 ? 29 : 30;
    float iw = 0.0f;
    float ih = 0.0f;
    hud::IconSize(0, nIcon, &iw, &ih);
    // The measured size must shrink by the same 0.9 that IconAt draws with, or the group would sit
    // off centre.
    iw *= 0.9f;
    ih *= 0.9f;
    const float w1 = elves::TextWidth(m_pFont, szText, 1.0f);
    const float w2 = elves::TextWidth(m_pFont, Text(10504), 1.0f);
    const float fh = static_cast<float>(m_pFont->GetFontSize());
    float x = (rc.left + rc.right - w1 - iw - w2) / 2.0f;
    const float y = rc.top + (hud::Height(rc) - fh) / 2.0f;
    elves::At(m_pFont, x, y, szText, 0xFFF3CE9Fu, 1.0f, true);
    hud::IconAt(0, nIcon, x + w1, rc.top + (hud::Height(rc) - ih) / 2.0f, 0.9f);
    elves::At(m_pFont, x + w1 + iw, y, Text(10504), 0xFFF3CE9Fu, 1.0f, true);
}

void CElvesAnimationPage::BasicInformationRender()
{
    if (m_hTextures[0]) {
        const RECTF rc = Rect(this, 1001);
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xFF304762u, m_hTextures[0],
                                    false);
    }
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(Rect(this, 1000), m_wStyle8, false, kWhite);
    vx::ui::Static::DrawImageEnd();
    if (m_pFont) {
        static const uint32_t kPairs[5][2] = {{0xFF92D2FFu, 0xFF0096FFu},
                                              {0xFF92D2FFu, 0xFF0096FFu},
                                              {0xFFF38EF4u, 0xFFE300E6u},
                                              {0xFFFFC38Eu, 0xFFFF7800u},
                                              {0xFFFF8E8Eu, 0xFFFF0000u}};
        // Grades outside 1 to 4 use the first colour pair, which is the same as that of grade 1,
        // so a bad grade can't index past the table.
        const int q = m_data.nGrade >= 1 && m_data.nGrade <= 4 ? m_data.nGrade : 0;
        char szName[256];
        vx::format::Format(szName, sizeof(szName), Text(11565), Text(m_data.nNameID));
        const char* pszLead = Text(11564);
        const RECTF rc = Rect(this, 1002);
        // Lead text and name are measured at scale 2, the scale they are drawn with, so the two
        // pieces centre as a single line. The font height is doubled below for the same reason.
        const float w1 = elves::TextWidth(m_pFont, pszLead, 2.0f);
        const float w2 = elves::TextWidth(m_pFont, szName, 2.0f);
        const float x = (rc.left + rc.right - w1 - w2) / 2.0f;
        const float y = rc.top + (hud::Height(rc) - static_cast<float>(m_pFont->GetFontSize()) * 2.0f) / 2.0f;
        m_pFont->BeginRenderText();
        m_pFont->RenderText(x, y, pszLead, 0xFFF3CE9Fu, 0xFFF3CE9Fu, 0xFFBF6427u, 0xFFBF6427u, 2.0f);
        m_pFont->RenderText(x + w1, y, szName, kPairs[q][0], kPairs[q][0], kPairs[q][1], kPairs[q][1], 2.0f);
        m_pFont->EndRenderText();
    }
    const int nTitle = m_nKind == 2 ? 11567 : m_nKind == 3 ? 11568 : 11566;
    elves::CentreShadow(m_pFont, Rect(this, 1003), Text(nTitle), kWhite, 1.1f);
    CElvesMianPage::ElvesModelDraw(m_pModel, Rect(this, 1004), false, static_cast<int>(m_data.dwID) + 10000);
}

void CElvesAnimationPage::NewSpiritData()
{
    hud::Icon(10, 2, Rect(this, 3000));
    elves::CentreShadow(m_pFont, Rect(this, 3001), Text(11442), 0xFFD8CAB4u, 1.1f);
    const CElvesMianPage::ELVESDATA& e = m_data;
    const struct {
        float v;
        int nName;
    } attrs[12] = {{static_cast<float>(e.nHP), 77111},        {static_cast<float>(e.nMP), 77112},
                   {static_cast<float>(e.nAttack), 77113},    {static_cast<float>(e.nDefense), 77114},
                   {static_cast<float>(e.nHPRecover), 77119}, {static_cast<float>(e.nMPRecover), 77120},
                   {static_cast<float>(e.nCrit), 77117},      {static_cast<float>(e.nDuck), 77116},
                   {static_cast<float>(e.nKangBaoJi), 77118}, {static_cast<float>(e.nHit), 77115},
                   {e.fBaoJiAdd, 77121},                      {e.fBaoJiDef, 77122}};
    float fValue = 0.0f;
    int nName = 0;
    // Takes the first non-zero attribute in table order and ignores the rest, so the order of the
    // table decides what is shown. If all are zero, the value stays 0 and the name id 0.
    for (const auto& a : attrs) {
        if (a.v != 0.0f) {
            fValue = a.v;
            nName = a.nName;
            break;
        }
    }
    char szText[256];
    elves::CentreShadow(m_pFont, Rect(this, 3002), Text(11443), 0xFFFF0200u, 0.9f);
    vx::format::Format(szText, sizeof(szText), Text(nName), static_cast<int>(fValue));
    elves::CentreShadow(m_pFont, Rect(this, 3003), szText, kWhite, 0.9f);
    elves::CentreShadow(m_pFont, Rect(this, 3004), Text(11444), 0xFFD47C25u, 0.9f);
    // Half of the same attribute, cut to a whole number: 7 is shown as 3.
    vx::format::Format(szText, sizeof(szText), Text(nName), static_cast<int>(fValue * 0.5f));
    elves::CentreShadow(m_pFont, Rect(this, 3005), szText, kWhite, 0.9f);
    if (e.nCruiseID != 0) {
        elves::CentreShadow(m_pFont, Rect(this, 3006), Text(11445), 0xFFD47C25u, 0.9f);
        const zConfigTable* pCruise = GetSpritecruiseNewTable();
        const uint32_t dwCruise = static_cast<uint32_t>(e.nCruiseID);
        // cruise_CD is divided down from seconds to whole hours, so 14400 gives 4 and 5400 gives
        // 1. Without the table both numbers show as 0.
        const int nHours = pCruise ? pCruise->cellToInt32(dwCruise, "cruise_CD") / 3600 : 0;
        const int nNum = pCruise ? pCruise->cellToInt32(dwCruise, "num") : 0;
        vx::format::Format(szText, sizeof(szText), Text(10369), nHours, nNum, Text(e.nRewardNameID));
        elves::CentreShadow(m_pFont, Rect(this, 3007), szText, kWhite, 0.9f);
    }
}

// Draws a text label followed by m_nRemaining in digit icons, centred together. Kind 2 shows the
// number falling as CountUp runs; kind 3 shows it unchanged.
void CElvesAnimationPage::Amount(unsigned int nControl)
{
    int digits[24];
    const int n = elves::Digits(m_nRemaining, digits, 24);
    const RECTF rc = Rect(this, nControl);
    const char* pszLabel = Text(10335);
    const float wLabel = elves::TextWidth(m_pFont, pszLabel, 2.0f);
    float w0 = 0.0f;
    float h0 = 0.0f;
    hud::IconSize(1, 0, &w0, &h0);
    // Every digit advances by the width of the 0 icon less 2, whatever its own width. That makes
    // the total width known before drawing: with a 0 that is 30 wide, three digits take 84.
    const float fPitch = w0 - 2.0f;
    float x = (rc.left + rc.right - wLabel - fPitch * static_cast<float>(n)) / 2.0f;
    if (m_pFont) {
        elves::At(m_pFont, x, rc.top + (hud::Height(rc) - static_cast<float>(m_pFont->GetFontSize()) * 2.0f) / 2.0f,
                  pszLabel, 0xFFFFC38Eu, 2.0f, true);
    }
    x += wLabel;
    for (int i = 0; i < n; ++i) {
        float w = 0.0f;
        float h = 0.0f;
        hud::IconSize(1, static_cast<unsigned int>(digits[i]), &w, &h);
        hud::IconAt(1, static_cast<unsigned int>(digits[i]), x, rc.top + (hud::Height(rc) - h) / 2.0f);
        x += fPitch;
    }
}

// Moves the shown values one step from the held elf towards the new result. UnderstarSpiritData
// calls it every frame, and it does nothing once the remaining amount, the target total or the
// target star is 0.
void CElvesAnimationPage::CountUp()
{
    if (m_nRemaining == 0 || m_dwTargetTotal == 0 || m_dwTargetStar == 0) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    // The first call after Initialize steps at once; later ones wait for kStepMs. The unsigned
    // difference stays right across a clock wrap. A slow frame still makes a single step, so
    // missed time isn't caught up.
    if (m_bTimerStarted && dwNow - m_dwLastStep < kStepMs) {
        return;
    }
    m_bTimerStarted = true;
    m_nRemaining -= m_nStep;
    m_data.dwValue24 += static_cast<uint32_t>(m_nStep);
    m_data.dwValue28 += static_cast<uint32_t>(m_nStep);
    // The last step rarely fits exactly, so the total is set to its target and the amount to 0.
    // With 2 left and a step of 4, the amount would otherwise show -2. Clearing m_dwTargetTotal
    // makes the guard at the top end the count.
    if (m_nRemaining < 1 || m_data.dwValue28 >= m_dwTargetTotal) {
        m_data.dwValue28 = m_dwTargetTotal;
        m_data.dwValue24 = static_cast<uint32_t>(m_nFinalStarExp);
        m_nRemaining = 0;
        m_dwTargetTotal = 0;
        // The elf already has its final star, so clearing the target keeps the block below from
        // adding another.
        if (m_dwTargetStar == m_data.dwStar) {
            m_dwTargetStar = 0;
        }
        m_nFinalStarExp = -1;
    }
    const uint32_t dwQuality = static_cast<uint32_t>(m_data.nGrade);
    if (m_dwTargetStar != 0 && m_data.dwValue28 >= GetElvesStarNextEXP(m_data.dwStar, dwQuality)) {
        // Restarts the star text and both particle systems, from full alpha and zero offset, even
        // if those of an earlier star are still playing.
        m_bStarText = true;
        m_bParticles[0] = m_bParticles[1] = true;
        m_nStarAlpha = 255;
        m_nStarOffset = 0;
        for (vx::ui::ParticleSystemQuad* p : m_pParticle) {
            if (p) {
                p->resetSystem();
            }
        }
        ++m_data.dwStar;
        m_data.dwValue24 = 0;
        if (m_data.dwStar >= m_dwTargetStar) {
            m_data.dwStar = m_dwTargetStar;
            m_dwTargetStar = 0;
        }
    }
    m_dwLastStep = dwNow;
}

void CElvesAnimationPage::UnderstarSpiritData()
{
    const uint32_t dwQuality = static_cast<uint32_t>(m_data.nGrade);
    // Stars: lit ones, then unlit up to the maximum.
    const RECTF rcStars = Rect(this, 4000);
    float x = rcStars.left;
    float lastX = -1.0f;
    float lastW = 0.0f;
    float lastH = 0.0f;
    // Using the larger of the two makes sure every lit star is drawn even if dwStar is above
    // nMaxStar. With 3 stars and a maximum of 5, three lit icons are followed by two unlit ones.
    const int nMax = std::max(m_data.nMaxStar, static_cast<int>(m_data.dwStar));
    for (int i = 0; i < nMax; ++i) {
        const bool bLit = i < static_cast<int>(m_data.dwStar);
        const unsigned int nIcon = bLit ? 43 : 38;
        float w = 0.0f;
        float h = 0.0f;
        hud::IconSize(0, nIcon, &w, &h);
        hud::IconAt(0, nIcon, x, rcStars.top);
        if (bLit) {
            lastX = x;
            lastW = w;
            lastH = h;
        }
        x += w + 2.0f;
    }
    // lastX stays at -1 when no star is lit, and the particle system then keeps its old place.
    if (m_bParticles[1] && m_pParticle[1] && lastX >= 0.0f) {
        m_pParticle[1]->setPosition(kmVec2{lastX + lastW / 2.0f, rcStars.top + lastH / 2.0f});
    }
    const uint32_t dwCur = GetElvesStarCurEXP(m_data.dwStar, dwQuality);
    const uint32_t dwNext = GetElvesStarNextEXP(m_data.dwStar, dwQuality);
    hud::Icon(0, 24, Rect(this, 4001), 0x7FFFFFFFu, true);
    float fRatio = 1.0f;
    if (dwNext != 0) {
        const float fDen = static_cast<float>(static_cast<int64_t>(dwNext) - dwCur);
        // Share of the way between two star thresholds on the running total: from 100 to 300 with
        // a total of 150 the bar is a quarter full. The 64-bit signed arithmetic lets a total
        // below the lower threshold go negative, to be clamped to 0, where unsigned values would
        // wrap.
        fRatio = fDen != 0.0f ? static_cast<float>(static_cast<int64_t>(m_data.dwValue28) - dwCur) / fDen : 1.0f;
    }
    fRatio = std::min(1.0f, std::max(0.0f, fRatio));
    RECTF rcBar = Rect(this, 4002);
    rcBar.right = rcBar.left + hud::Width(rcBar) * fRatio;
    if (rcBar.right > rcBar.left) {
        hud::Icon(0, 24, rcBar);
    }
    char szText[256];
    // The text counts within the current star (dwValue24), while the bar above uses the running
    // total (dwValue28). At the maximum star a fixed text replaces the numbers.
    if (static_cast<int>(m_data.dwStar) < m_data.nMaxStar) {
        vx::format::Format(szText, sizeof(szText), Text(10394), static_cast<int>(m_data.dwValue24),
                           static_cast<int>(GetElvesStarUpNeedEXP(m_data.dwStar + 1, dwQuality)));
        elves::CentreShadow(m_pFont, Rect(this, 4003), szText, 0xFFD47C25u, 0.9f);
    } else {
        elves::CentreShadow(m_pFont, Rect(this, 4003), Text(11447), 0xFFD47C25u, 0.9f);
    }
    elves::CentreShadow(m_pFont, Rect(this, 4004), Text(10393), 0xFFD8CAB4u, 1.1f);
    Amount(4005);
    const float fSeconds = static_cast<float>(vx::time::GetTimeElapse()) * 0.001f;
    for (int i = 0; i < 2; ++i) {
        vx::ui::ParticleSystemQuad* p = m_pParticle[i];
        if (!m_bParticles[i] || !p) {
            continue;
        }
        p->update(fSeconds);
        p->draw();
        // A finished system is switched off here and stays off until CountUp adds a star and
        // resets it.
        if (!p->isActive()) {
            m_bParticles[i] = false;
        }
    }
    if (m_bStarText) {
        const uint32_t dwElapsed = vx::time::GetTimeElapse();
        // The text fades from 255 to 0 in about a second while moving down some 75 units. A 16 ms
        // frame takes 4 off the alpha and adds 1 to the offset, since both are cut to whole
        // numbers.
        m_nStarAlpha = std::max(0, m_nStarAlpha - static_cast<int>(static_cast<float>(dwElapsed) / 1000.0f * 255.0f));
        m_nStarOffset += static_cast<int>(static_cast<float>(dwElapsed) / 1000.0f * 75.0f);
        if (m_pFont) {
            const RECTF rcFrame = Rect(this, 1000);
            const char* psz = Text(10866);
            const float w = elves::TextWidth(m_pFont, psz, 2.0f);
            // Puts the alpha into the top byte of the colour: 128 gives 0x80F3CE9F.
            const uint32_t c = (static_cast<uint32_t>(m_nStarAlpha) << 24) | 0xF3CE9Fu;
            m_pFont->BeginRenderText();
            m_pFont->RenderText((rcFrame.left + rcFrame.right - w) / 2.0f,
                                rcStars.bottom + static_cast<float>(m_nStarOffset), psz, c, c, 0xFFBF6427u,
                                0xFFBF6427u, 2.0f);
            m_pFont->EndRenderText();
        }
        if (m_nStarAlpha < 1) {
            m_bStarText = false;
        }
    }
    // Runs after all drawing, so this frame shows the values from before the step and a new star
    // appears on the next one.
    CountUp();
}

void CElvesAnimationPage::FullstarSpiritData()
{
    if (m_hTextures[1]) {
        const RECTF rc = Rect(this, 5000);
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), kWhite, m_hTextures[1], false);
    }
    const RECTF rcGoods = Rect(this, 5001);
    if (m_goods.bFramed) {
        // Grade 0 uses icon 4 and grade 3 icon 7. The frame is drawn before the goods icon and 5
        // larger, so it shows around it.
        hud::Icon(15, static_cast<unsigned int>(m_goods.nGrade + 4), hud::Grow(rcGoods, 5.0f));
    }
    hud::Icon(static_cast<unsigned int>(m_goods.nImageSetID), static_cast<unsigned int>(m_goods.nIconID), rcGoods);
    elves::CentreShadow(m_pFont, Rect(this, 5002), Text(10297), 0xFFD8CAB4u, 1.1f);
    Amount(5003);
}

// ---- Input ----

void CElvesAnimationPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto clicked = [this](unsigned int nID) {
        // A missing control, or one that isn't a button, counts as not clicked.
        auto* p = dynamic_cast<vx::ui::Button*>(GetControl(nID));
        return p && p->TestClick();
    };
    CInterface* pTable = Table();
    CElvesMianPage* pMain = pTable ? pTable->GetElvesMianPage() : nullptr;
    if (!pMain) {
        return;
    }
    auto draw = [this, pMain](bool bSpecial) {
        PlayUiSoundEffect(3);
        // Result of the main page's check: 0 shows a toast, 1 offers to buy through the message
        // box, and -1 goes ahead with the draw. Any other value is ignored.
        const int n = bSpecial ? pMain->SpecialExtractingConditions() : pMain->ExtractingConditions();
        if (n == 0) {
            gm::TNoastL(10293, kToastColour);
        } else if (n == 1) {
            if (CMsgBoxPage* pBox = Table()->GetMsgBoxPage()) {
                pBox->Open(Text(180371), EMSG_YESNO, &SpiritBuyGold, &SpiritBCancelBuy, 180431, 30137, 30140, false,
                           false);
                pBox->SetParentDlg(this);
                pBox->SetCloseEvent(&SpiritBCancelBuy);
            }
        } else if (n == -1) {
            // Stored before the main page is opened, because NextOperation reads it to know which
            // draw to run.
            m_nSubsequent = bSpecial ? 2 : 1;
            pMain->Open(1);
        }
    };
    if (clicked(2000)) {
        m_nSubsequent = 0;
        pMain->Open(1);
    } else if (clicked(2001)) {
        draw(false);
    } else if (clicked(2003)) {
        draw(true);
    } else if (clicked(2002)) {
        // No branch of NextOperation matches 3, so this button leads to nothing more than closing
        // the page.
        m_nSubsequent = 3;
        pMain->Open(1);
    }
}

bool CElvesAnimationPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // Follows one finger at a time: -1 means none, and further touches are ignored until the
    // tracked one ends. The base dialog still receives every touch.
    if (pTouch && m_pFont && m_nTouchID == -1) {
        m_nTouchID = pTouch->getID();
    }
    return bResult;
}

bool CElvesAnimationPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    // Freed before the page state is checked, so the next touch can be tracked even if the page
    // was hidden in between.
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    // Only the release point is tested, so a touch that began elsewhere and ends on the goods icon
    // opens the goods page too. Kind 3 is required because m_goods is filled for that kind alone.
    if (IsVisible() && m_nKind == 3 && hud::Inside(Rect(this, 5001), pt.x, pt.y)) {
        OpenGoodsLockPage(this, m_goods.strKey.c_str(), -1, 1, 0, 0, 0);
    }
    return bResult;
}
