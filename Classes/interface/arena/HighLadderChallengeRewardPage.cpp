// The ladder result page: its goods, the two rank cards and their animation.

#include "interface/arena/HighLadderChallengeRewardPage.h"

#include <cmath>
#include <cstdio>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/arena/HighLadderChallengePage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/NewCreateRolePage.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// ResetPlayerInfoPos divides each distance by these durations to get the card speeds, so the slide
// and the swap take the same time whatever distances the layout gives.
constexpr float kResultSlideMs = 300.0f;
constexpr float kResultSwapMs = 400.0f;
constexpr unsigned int kResultPauseMs = 500;
// A text line runs from 0.15 line heights below its pen to 0.9 above it: the
// pen lies this many line heights under the line's middle.
constexpr float kPenBelowMid = 0.375f;

// The alpha is cut to a whole number and shifted into the top byte, so callers must keep it within
// 0 to 255. An alpha of 100 with 0xffffff gives 0x64ffffff.
uint32_t ResultAlpha(float fAlpha, uint32_t dwRgb)
{
    return (static_cast<uint32_t>(static_cast<int>(fAlpha)) << 24) | (dwRgb & 0xffffffu);
}

}  // namespace

// ---- Cards ----

void CHighLadderChallengeRewardPage::tagPlayerDrawInfoAndOther::Reset()
{
    // A head set of 0 marks a card without a portrait, and RenderPlayerInfo then skips the head
    // icon. The rectangles are not touched here; ResetPlayerInfoPos sets them.
    nHeadSet = 0;
    strName.clear();
    // Stored without alpha, since ResultAlpha adds the card's current fade when the name is drawn.
    dwNameColor = 0xd8cab4u;
    strRank.clear();
    nArrow = 0;
    bSliding = true;
    bWillSwap = true;
    fSlideSpeed = fSwapSpeed = fSlideDistance = fSwapDistance = fSlid = fSwapped = 0.0f;
    fAlpha = 100.0f;
    fAlphaSpeed = 0.0f;
    nPauseTime = 0;
    bPausing = false;
}

// Shifts the five rectangles by the same amount, so the parts of a card keep their places relative
// to each other throughout the animation.
void CHighLadderChallengeRewardPage::tagPlayerDrawInfoAndOther::Move(float dx, float dy)
{
    for (RECTF* rc : {&rcFrame, &rcIconBg, &rcHead, &rcName, &rcRank}) {
        *rc = hud::Moved(*rc, dx, dy);
    }
}

// Advances the card by the elapsed time through up to three phases: slide in sideways while fading
// up, pause, then move vertically to the other row. The flags decide the phase, and a card with
// none of them set stays where it is.
void CHighLadderChallengeRewardPage::tagPlayerDrawInfoAndOther::CalculateCurPos(unsigned int nMillis)
{
    const float ms = static_cast<float>(nMillis);
    if (bSliding) {
        float fStep = fSlideSpeed * ms;
        fSlid += fStep;
        fAlpha = std::fmin(fAlpha + ms * fAlphaSpeed, 255.0f);
        if (std::fabs(fSlid) >= std::fabs(fSlideDistance)) {
            // Takes the overshoot off the last step so the card lands exactly on its target. With
            // a distance of 90, 84 already done and a step of 12, the sum is 96, so the step
            // shrinks to 6. The signed arithmetic also works for the negative distances of the
            // swap.
            fStep -= fSlid - fSlideDistance;
            fSlid = fSlideDistance;
            bSliding = false;
            fAlpha = 255.0f;
            // The pause exists only to separate the slide from a swap, so a card that keeps its
            // row is finished here.
            bPausing = bWillSwap;
        }
        Move(fStep, 0.0f);
        return;
    }
    if (bPausing) {
        fAlpha = 255.0f;
        nPauseTime += nMillis;
        if (nPauseTime < kResultPauseMs) {
            return;
        }
        // No return follows: once the pause has run out, the swap takes its first step in the same
        // call, using this frame's full elapsed time.
        bPausing = false;
        nPauseTime = 0;
    }
    if (bWillSwap) {
        fAlpha = 255.0f;
        float fStep = fSwapSpeed * ms;
        fSwapped += fStep;
        if (std::fabs(fSwapped) >= std::fabs(fSwapDistance)) {
            fStep -= fSwapped - fSwapDistance;
            fSwapped = fSwapDistance;
            bWillSwap = false;
        }
        Move(0.0f, fStep);
    }
}

// ---- Page ----

bool CHighLadderChallengeRewardPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    return true;
}

CHighLadderChallengeRewardPage::~CHighLadderChallengeRewardPage()
{
    vx::graphics::DeleteTexture(m_hResult);
    vx::graphics::DeleteTexture(m_hFrame);
}

// Loads the title picture for a win or a defeat and starts the frame clock. Goods and opponent
// data are left alone here and cleared in Close, so values handed over before opening are still
// shown.
void CHighLadderChallengeRewardPage::Open(bool bWon)
{
    GameManager::GetInstance()->CloseArrowInPage();
    HideAll();
    m_bWon = bWon;
    // Releases the textures of an earlier opening first, because the handles are overwritten just
    // below.
    vx::graphics::DeleteTexture(m_hResult);
    vx::graphics::DeleteTexture(m_hFrame);
    m_hResult = vx::graphics::CreateTexture(bWon ? "interfacetexture/zhandoushengli.png" : "interfacetexture/shibai.png");
    m_hFrame = vx::graphics::CreateTexture("interfacetexture/bj_2.png");
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_Static8Img);
    if (auto* p = dynamic_cast<vx::ui::Button*>(GetControl(4000))) {
        // The continue control stays hidden until BlinkContinue finds both cards at rest.
        p->ShowWindow(false);
        // A click on the continue that closed the last result by its touch
        // was never taken: it must not close this one.
        p->TestClick();
    }
    // Without this the first frame would count the time since the page was last drawn, and the
    // cards could jump to the end of their slide.
    m_dwLastFrame = vx::time::GetCurTime();
    // A finger already down when the page opens does not match this value, so lifting it cannot
    // close the page.
    m_nOwnTouch = -1;
    BeginPopup();
}

// Drops the textures, goods and opponent so that nothing carries over to the next result, then
// brings the ladder page back if the interface has one.
void CHighLadderChallengeRewardPage::Close()
{
    ShowWindow(false);
    vx::graphics::DeleteTexture(m_hResult);
    vx::graphics::DeleteTexture(m_hFrame);
    m_nOpponentOcc = 0;
    m_strOpponent.clear();
    ClearRewardGoods();
    CInterface* t = gm::GetInterface();
    if (CHighLadderChallengePage* pLadder = t ? t->GetHighLadderChallengePage() : nullptr) {
        pLadder->Open();
    }
}

// Reads goods as name:count pairs joined by @, so "a:3@b:1" adds three of a and one of b. Pieces
// without a count are skipped.
void CHighLadderChallengeRewardPage::AddRewardGoods(const std::string& strText)
{
    if (strText.empty()) {
        return;
    }
    for (const std::string& piece : vx::resource::split(strText, "@")) {
        const std::vector<std::string> parts = vx::resource::split(piece, ":");
        if (parts.size() >= 2) {
            AddRewardGoods(parts[0].c_str(), vx::math::str2int32(parts[1].c_str()));
        }
    }
}

void CHighLadderChallengeRewardPage::AddRewardGoods(const char* pszName, int nCount)
{
    const zConfigTable* pGoods = GetGoodsTable();
    if (!pszName || !pGoods) {
        return;
    }
    static const char* const kCodes[5] = {"#d8cab4", "#0096ff", "#e300e6", "#FF7800", "#FF0000"};
    // The quality picks the colour code: 2 gives "#e300e6", and a value outside 0 to 4 falls back
    // to the first colour. The code takes seven characters, which RenderRewardGoods relies on to
    // tell whether a name follows.
    const int nQuality = pGoods->cellToInt32(pszName, "pinzhi");
    tagreward r;
    r.strName = pszName;
    r.nCount = nCount;
    r.strText = nQuality >= 0 && nQuality < 5 ? kCodes[nQuality] : "#d8cab4";
    r.strText += hud::Text(pGoods->cellToInt32(pszName, "nameid"));
    m_vecReward.push_back(std::move(r));
}

// Fills the card from the role data of the occupation. When that data cannot be had it returns
// false before the reset, leaving the card's contents as they were.
bool CHighLadderChallengeRewardPage::FillCard(tagPlayerDrawInfoAndOther& card, int nOcc, const char* pszName,
                                              int nRank)
{
    CInterface* t = gm::GetInterface();
    CNewCreateRolePage* pRoles = t ? t->GetNewCreateRolePage() : nullptr;
    if (!pRoles) {
        return false;
    }
    CNewCreateRolePage::tagNewRoleInfo info;
    pRoles->GetModelInfo(nOcc, info);
    if (info.nOcc == -1) {
        return false;
    }
    card.Reset();
    card.nHeadSet = static_cast<unsigned int>(info.nMinHeadImageSet);
    card.nHeadIcon = static_cast<unsigned int>(info.nMinHeadIcon);
    card.strName = pszName ? pszName : "";
    char szRank[128];
    if (vx::format::Format(szRank, sizeof(szRank), hud::Text(30814), nRank) < 0) {
        szRank[0] = '\0';
    }
    card.strRank = szRank;
    return true;
}

// Assigns both fighters to cards and starts the animation. The opponent's occupation and name are
// read from the page, so they must be set before this call.
void CHighLadderChallengeRewardPage::SetChangePlayerInfo(int nPlayerRank, int nOpponentRank, bool bSwap)
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    const int nOcc = static_cast<int>(pMain->GetOcupation());
    // Card 0 starts on the upper row, card 1 on the lower.
    const bool bPlayerUpper = !bSwap && nPlayerRank < nOpponentRank;
    tagPlayerDrawInfoAndOther& me = m_cards[bPlayerUpper ? 0 : 1];
    tagPlayerDrawInfoAndOther& them = m_cards[bPlayerUpper ? 1 : 0];
    if (FillCard(me, nOcc, pMain->GetName(), nPlayerRank)) {
        me.dwNameColor = 0xffcc00u;
        me.nArrow = bSwap ? 1 : 0;
    }
    if (FillCard(them, m_nOpponentOcc, m_strOpponent.c_str(), nOpponentRank)) {
        them.nArrow = bSwap ? -1 : 0;
    }
    // Must come after FillCard, whose reset zeroes the distances and speeds that are worked out
    // here.
    ResetPlayerInfoPos(bSwap);
}

// Takes the layout's rectangles as the resting place, then shifts each card left by the frame's
// left edge and up or down to its row. With a left edge of 120 the frame starts at 0 and slides
// 0.4 per millisecond for 300 ms.
void CHighLadderChallengeRewardPage::ResetPlayerInfoPos(bool bSwap)
{
    const RECTF rcFrame = hud::Rect(this, 3100);
    const float X = rcFrame.left;
    const float T = rcFrame.top;
    const float U = hud::Rect(this, 3300).top;
    const float L = hud::Rect(this, 3400).top;
    for (int i = 0; i < 2; ++i) {
        tagPlayerDrawInfoAndOther& c = m_cards[i];
        c.rcFrame = rcFrame;
        c.rcIconBg = hud::Rect(this, 3200);
        c.rcHead = hud::Rect(this, 3201);
        c.rcName = hud::Rect(this, 3202);
        c.rcRank = hud::Rect(this, 3203);
        c.Move(-X, (i == 0 ? U : L) - T);
        c.bSliding = true;
        c.fSlid = 0.0f;
        c.fSlideDistance = X;
        c.fSlideSpeed = X / kResultSlideMs;
        c.fAlpha = 100.0f;
        // This is (255 - 100) / 300, so the fade reaches full opacity just as the slide ends.
        c.fAlphaSpeed = 0.51666665f;
        c.bWillSwap = bSwap;
        c.fSwapped = 0.0f;
        c.bPausing = false;
        c.nPauseTime = 0;
        // The two distances are equal and opposite, so the cards trade rows and arrive together.
        // With rows at 400 and 300, card 0 moves by -100 and card 1 by 100.
        c.fSwapDistance = i == 0 ? L - U : U - L;
        c.fSwapSpeed = c.fSwapDistance / kResultSwapMs;
    }
}

void CHighLadderChallengeRewardPage::RenderRewardGoods()
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (m_vecReward.empty() || !pFont) {
        return;
    }
    const RECTF rcRow = hud::Rect(this, m_bWon ? 3000 : 2000);
    const RECTF rcPage = hud::Rect(this);
    const float w = hud::Width(rcRow);
    const float n = static_cast<float>(m_vecReward.size());
    // Each cell counts with its gap of 20, including the one after the last. Two cells 80 wide
    // around a centre of 400 start at 300 and 400.
    float x = (rcPage.left + rcPage.right) / 2.0f - n * (w + 20.0f) / 2.0f;
    const float fLine = static_cast<float>(pFont->GetFontSize());
    const vx::ui::tagTTFontGlyph* pDigit = pFont->GetGlyphByCharacter(L'0');
    const float fDigitTop = pDigit ? pDigit->top + 2.0f : fLine;
    GameManager* pManager = GameManager::GetInstance();
    char szCount[32];
    for (const tagreward& r : m_vecReward) {
        // Cells are w x w squares hanging from the row's top.
        const RECTF rcCell {x, x + w, rcRow.bottom - w, rcRow.bottom};
        pManager->RenderGoodsAndPinzhiBg(r.strName.c_str(), rcCell, 5, 0xffffffffu);
        // A text of seven characters is just the colour code with no name behind it, so nothing is
        // drawn.
        if (r.strText.size() > 7) {
            const float tw = pFont->GetRichTextWidth(r.strText.c_str()) * 0.7f;
            pFont->BeginRenderText();
            // The y axis points up, so the rectangle's bottom is its upper edge and the name sits
            // above the cell.
            pFont->RenderTextShadowEx((rcCell.left + rcCell.right - tw) / 2.0f, rcCell.bottom + 2.0f + 0.7f * fLine,
                                      r.strText.c_str(), 0xffd8cab4u, 0xff000000u, 2.0f, 0.7f);
            pFont->EndRenderText();
        }
        if (r.nCount >= 2) {
            // In the cell's upper right corner: the digits' tops 2 px under its upper edge.
            std::snprintf(szCount, sizeof(szCount), "x%d", r.nCount);
            const float tw = pFont->GetWidthFromString(szCount) * 0.7f;
            pFont->BeginRenderText();
            pFont->RenderTextShadowEx(rcCell.right - tw, rcCell.bottom - 2.0f - 0.7f * fDigitTop, szCount,
                                      0xffd8cab4u, 0xff000000u, 2.0f, 0.7f);
            pFont->EndRenderText();
        }
        x += w + 20.0f;
    }
}

// Moves the cards as well as drawing them, so it must run once per frame with that frame's elapsed
// time.
void CHighLadderChallengeRewardPage::RenderPlayerInfo(unsigned int nMillis)
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    CPlayer* pMain = gm::GetMainPlayer();
    for (tagPlayerDrawInfoAndOther& c : m_cards) {
        // Comes before the font check, so the animation goes on even when there is no font.
        c.CalculateCurPos(nMillis);
        const uint32_t dwWhite = ResultAlpha(c.fAlpha, 0xffffffu);
        const uint32_t dwOutline = ResultAlpha(c.fAlpha, 0);
        hud::Frame(0, m_Static8Img, c.rcFrame, dwWhite);
        hud::Icon(5, 21, c.rcIconBg, dwWhite);
        if (c.nHeadSet) {
            hud::Icon(c.nHeadSet, c.nHeadIcon, c.rcHead, dwWhite);
        }
        if (!pFont) {
            continue;
        }
        // Name and rank each fill their row of the card: the line (its
        // descenders below the pen, its tall glyphs above) centred on the row.
        const float fSide = 1.5f * static_cast<float>(pFont->GetFontSize());
        const float fNameMid = (c.rcName.top + c.rcName.bottom) / 2.0f;
        const float fRankMid = (c.rcRank.top + c.rcRank.bottom) / 2.0f;
        // Names are drawn as plain text: an opponent's name carries no colour codes.
        pFont->BeginRenderText();
        // With a font size of 20 the line height is 30 and the pen lies 11.25 under the middle.
        // The text then reaches from 15.75 below the middle to 15.75 above it.
        pFont->RenderText(c.rcName.left, fNameMid - kPenBelowMid * fSide, c.strName.c_str(),
                          ResultAlpha(c.fAlpha, c.dwNameColor), dwOutline, 2.0f, 1.5f);
        pFont->EndRenderText();
        // A card does not record whose it is, so the player's own is recognised by name; its rank
        // is drawn green and the other red.
        const bool bMe = pMain && c.strName == pMain->GetName();
        pFont->BeginRenderText();
        pFont->RenderText(c.rcRank.left, fRankMid - kPenBelowMid * fSide, c.strRank.c_str(),
                          ResultAlpha(c.fAlpha, bMe ? 0x00ff00u : 0xff0000u), dwOutline, 2.0f, 1.5f);
        pFont->EndRenderText();
        if (c.nArrow != 0) {
            // The arrow follows directly after the rank text, whose width is scaled by the same
            // 1.5 as its drawing.
            const float x = c.rcRank.left + 1.5f * pFont->GetWidthFromString(c.strRank.c_str());
            hud::Icon(0, c.nArrow == 1 ? 2 : 3,
                      RECTF{x, x + fSide, fRankMid - fSide / 2.0f, fRankMid + fSide / 2.0f}, dwWhite);
        }
    }
}

// Hides the continue control while a card moves, then pulses its alpha between 50 and 255. The
// step is 15 per call, so the pace follows the frame rate.
void CHighLadderChallengeRewardPage::BlinkContinue()
{
    vx::ui::Control* pContinue = GetControl(4000);
    if (!pContinue) {
        return;
    }
    if (m_cards[0].Moving() || m_cards[1].Moving()) {
        pContinue->ShowWindow(false);
        return;
    }
    pContinue->ShowWindow(true);
    static int affa = 100;
    static bool affarise = true;
    if (affarise) {
        affa += 15;
        if (affa >= 255) {
            affa = 255;
            affarise = false;
        }
    } else {
        affa -= 15;
        if (affa <= 50) {
            affa = 50;
            affarise = true;
        }
    }
    const unsigned int dwColor = (static_cast<unsigned int>(affa) << 24) | 0xd8cab4u;
    pContinue->SetTextColor(dwColor, dwColor, dwColor);
}

void CHighLadderChallengeRewardPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    // Unsigned subtraction keeps the elapsed time right even when the millisecond clock wraps
    // round to zero.
    const unsigned int nMillis = dwNow - m_dwLastFrame;
    m_dwLastFrame = dwNow;
    vx::graphics::RenderSolidQuad(0.0f, 0.0f, static_cast<float>(vx::graphics::GetDesignWidth()),
                                  static_cast<float>(vx::graphics::GetDesignHeight()), 0x7f000000u);
    const RECTF rcPage = hud::Rect(this);
    if (m_hFrame) {
        vx::graphics::RenderTexture(rcPage.left, rcPage.top, hud::Width(rcPage), hud::Height(rcPage), 0xff304762u,
                                    m_hFrame, false);
    }
    DrawControl();
    if (m_hResult) {
        const RECTF rc = hud::Rect(this, 1000);
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xffffffffu, m_hResult, false);
    }
    RenderRewardGoods();
    // Runs before BlinkContinue, which needs the cards' state of this frame to decide whether the
    // continue control may appear.
    RenderPlayerInfo(nMillis);
    BlinkContinue();
}

void CHighLadderChallengeRewardPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto* p = dynamic_cast<vx::ui::Button*>(GetControl(4000));
    if (p && p->TestClick()) {
        PlayUiSoundEffect(3);
        Close();
    }
}

bool CHighLadderChallengeRewardPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bTook = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (IsVisible() && pTouch) {
        // Each new touch replaces the remembered one, so with several fingers down it is the last
        // to land that can close the page.
        m_nOwnTouch = pTouch->getID();
    }
    return bTook;
}

bool CHighLadderChallengeRewardPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The dialog handles the release first, since its answer is part of the condition for closing
    // below.
    const bool bTook = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    const bool bOwn = pTouch && pTouch->getID() == m_nOwnTouch;
    if (bOwn) {
        m_nOwnTouch = -1;
    }
    vx::ui::Control* p = GetControl(4000);
    // A tap anywhere the dialog accepts closes the page, not just one on the continue control.
    // That control must be visible, though, so the animation cannot be cut short by a tap.
    if (bTook && bOwn && IsVisible() && p && p->IsVisible()) {
        Close();
    }
    return bTook;
}
