// The elves main page's frame: background, controls, deployed slots, list
// cells, cruises, the bonus table and the model view. Texts go through fixed
// buffers; the draws-left lines are split again only when their text changes.

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/growth/ElvesDetailsPage.h"
#include "interface/growth/ElvesDraw.h"
#include "interface/growth/ElvesMianPage.h"
#include "interface/hud/HudDraw.h"
#include "km/GL/matrix.h"
#include "scene/Effect.h"
#include "scene/Player.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using elves::kBlack;
using elves::kWhite;
// Colours are packed with the alpha in the top byte. DrawCruise relies on this when it shifts its
// pulse value up by 24 bits.
constexpr uint32_t kGold = 0xFFF3CE9Fu;
constexpr uint32_t kPale = 0xFFD8CAB4u;

using pages::Main;
using pages::Text;

// Without a main player a variable reads as 0, so a caller cannot tell "no player" from a stored
// 0. ControlBasicRender checks the player itself before it uses this.
int Var(const char* pszName)
{
    CPlayer* p = Main();
    return p ? p->GetVarInt(pszName) : 0;
}

RECTF Rect(vx::ui::Dialog* pPage, unsigned int nID) { return hud::Rect(pPage, nID); }

// A zero handle draws nothing. The handles in m_hTextures start at 0, so a texture that is not
// there leaves a gap and the rest of the frame goes on.
void Texture(unsigned int h, const RECTF& rc, uint32_t dwColour)
{
    if (h) {
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), dwColour, h, false);
    }
}

// Draws the animation at its present time and does not advance it. The caller adds the elapsed
// time to dwCurTime first, once per frame, even when several cells share the animation.
void Anim(vx::ui::Manager::tagSequecenAnim& a, const RECTF& rc)
{
    vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), a, kWhite);
}

// A text, an icon and a second text as one line centred in the rectangle.
void PriceLine(vx::ui::TypeFont* pFont, const RECTF& rc, const char* pszFirst, unsigned int nIcon,
               const char* pszSecond, uint32_t dwColour, float fScale, bool bShadow)
{
    if (!pFont) {
        return;
    }
    float iw = 0.0f;
    float ih = 0.0f;
    hud::IconSize(0, nIcon, &iw, &ih);
    // The measured size takes the same 0.9 that IconAt gets below. If only one of them changed,
    // the line would no longer be centred and the second text would overlap the icon or stand off
    // from it.
    iw *= 0.9f;
    ih *= 0.9f;
    const float w1 = elves::TextWidth(pFont, pszFirst, fScale);
    const float w2 = elves::TextWidth(pFont, pszSecond, fScale);
    const float fh = static_cast<float>(pFont->GetFontSize()) * fScale;
    // The three widths are centred as one block. In a rectangle from 0 to 200 with widths 60, 20
    // and 40, the block is 120 wide, so the first text starts at 40, the icon at 100 and the
    // second text at 120.
    float x = (rc.left + rc.right - (w1 + iw + w2)) / 2.0f;
    const float y = rc.top + (hud::Height(rc) - fh) / 2.0f;
    elves::At(pFont, x, y, pszFirst, dwColour, fScale, bShadow);
    x += w1;
    hud::IconAt(0, nIcon, x, rc.top + (hud::Height(rc) - ih) / 2.0f, 0.9f);
    x += iw;
    elves::At(pFont, x, y, pszSecond, dwColour, fScale, bShadow);
}

}  // namespace

uint32_t CElvesMianPage::QualityColour(int nGrade)
{
    switch (nGrade) {
    case 2:
        return 0xFFE300E6u;
    case 3:
        return 0xFFFF7800u;
    case 4:
        return 0xFFFF0000u;
    // Quality 1 lands here, and so does a value outside 1-4, such as the 0 of a record not filled
    // in yet.
    default:
        return 0xFF0096FFu;
    }
}

// Puts a 3D model into the 2D page: clip to the rectangle, swap in a camera of its own, draw, then
// put the page's matrices back. The steps after BeginClipRectRender must run to the end, because
// 2D drawing that follows would otherwise use the model's camera and clip.
void CElvesMianPage::ElvesModelDraw(CEffect* pModel, const RECTF& rc, bool bSilhouette, int nWorldSpaceID)
{
    const float w = rc.right - rc.left;
    const float h = rc.bottom - rc.top;
    // Tested before any state is changed, so this early return has nothing to undo. The negated
    // comparisons also turn away NaN sizes, and they keep the h / w below from dividing by zero.
    if (!pModel || !(w > 0.0f) || !(h > 0.0f)) {
        return;
    }
    vx::graphics::BeginClipRectRender(&rc, nWorldSpaceID);
    glEnable(GL_DEPTH_TEST);
    kmMat4 savedProj, savedView, proj, view, billboard;
    // Both matrices are copied before either is replaced, and they are loaded back after the model
    // is drawn.
    kmGLGetMatrix(KM_GL_PROJECTION, &savedProj);
    kmGLGetMatrix(KM_GL_MODELVIEW, &savedView);
    // The view is always 3.5 units wide and its height follows the rectangle's shape, so models
    // are not stretched. A rectangle of 100 by 200 shows 3.5 by 7 units.
    vx::math::MathMatrixOrthoLH(&proj, 3.5f, 3.5f * h / w, 2.0f, 256.0f);
    const kmVec3 eye{0.0f, 0.0f, 50.0f};
    const kmVec3 at{0.0f, 0.0f, 0.0f};
    const kmVec3 up{0.0f, 1.0f, 0.0f};
    vx::math::MathMatrixLookAtLH(&view, &eye, &at, &up);
    vx::math::MathMatrixZBillBoardLH(&billboard, &eye, &at, &up);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&proj);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&view);
    pModel->DisplayforWindows(&view, &billboard, &billboard, bSilhouette ? 1 : 0);
    // Depth testing is switched off here, not set back to what it was before. A caller that needs
    // it on must enable it again after this call.
    glDisable(GL_DEPTH_TEST);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&savedProj);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&savedView);
    vx::graphics::EndClipRectRender();
}

// The order of the calls is the stacking order, back to front. BackGroundBasicRender must also
// come before ControlBasicRender because it renews m_dwNextReset, which the special extraction's
// countdown reads.
void CElvesMianPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    vx::graphics::RenderSolidQuad(0.0f, 0.0f, fW, fH, kBlack);
    // Fetched on the first visible frame and kept. The pointer can still be null afterwards, which
    // is why the drawing code below tests it before calling into it.
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    }
    DrawBackGround();
    BackGroundBasicRender();
    DrawControl();
    ControlBasicRender();
    ElvesModelDraw(m_pDefaultModel, Rect(this, 3000), true, 113);
    if (m_bTipShown) {
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(Rect(this, 1030), m_wStyle1, false, kWhite);
        vx::ui::Static::DrawImage(Rect(this, 1030), m_wStyle1, false, kWhite);
        vx::ui::Static::DrawImageEnd();
        if (vx::ui::Window* pTip = GetControl(1029)) {
            pTip->Render();
        }
    }
    hud::Icon(5, 41, Rect(this, 1011));
    DrawForeground();
    // The table and the list exclude each other. The cruise pulse and the list's animations
    // advance inside DrawElvesInformation, so they stand still while the table is open.
    if (m_bAttributeView) {
        SpiritAttributeBonusRender();
    } else {
        DrawElvesInformation();
    }
}

void CElvesMianPage::BackGroundBasicRender()
{
    Texture(m_hTextures[0], Rect(this, 1000), 0xFF304762u);
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(Rect(this, 1004), m_wStyle8, false, kWhite);
    vx::ui::Static::DrawImage(Rect(this, 1005), m_wStyle7, false, kWhite);
    vx::ui::Static::DrawImageEnd();
    // The banner: its left half and the mirrored right half, overlapping by 2.
    const RECTF rcTitle = Rect(this, 1001);
    // With a banner from 0 to 200 the left half covers 0 to 101 and the mirrored one 99 to 200.
    // The extra unit on each side hides the seam in the middle.
    const float fHalf = hud::Width(rcTitle) / 2.0f;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(25);
    pUI->DrawIcon(rcTitle.left, rcTitle.top, fHalf + 1.0f, hud::Height(rcTitle), kWhite, 24);
    pUI->DrawIconFlip(rcTitle.left + fHalf - 1.0f, rcTitle.top, fHalf + 1.0f, hud::Height(rcTitle), kWhite, 24, true,
                      false);
    pUI->DrawIconEnd();
    if (m_pFont) {
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rcTitle, Text(10275), kGold, kGold, 0xFF9D1C13u, 0xFF9D1C13u, kBlack, 1.0f, 1.5f);
        m_pFont->EndRenderText();
    }
    const RECTF rcLight = Rect(this, 1009);
    if (m_hTextures[2]) {
        vx::graphics::RenderTextureRotation(rcLight.left, rcLight.top, hud::Width(rcLight), hud::Height(rcLight),
                                            0x14FFFFFFu, m_hTextures[2], m_fLightAngle, false);
    }
    // The angle moves one step per drawn frame and does not depend on elapsed time, unlike the
    // sequence animations. The step after 360 gives 361 and wraps to 0.
    m_fLightAngle += 1.0f;
    if (m_fLightAngle > 360.0f) {
        m_fLightAngle = 0.0f;
    }
    Texture(m_hTextures[0], Rect(this, 1010), 0xFFF74A53u);
    // Daily reset; past it the following midnight.
    const uint32_t dwNow = vx::time::GetCurTime();
    // The signed difference keeps working when the 32-bit clock wraps. With a reset at 0xFFFFFFF0
    // and a clock of 5 the difference is 21, so the reset counts as past, where a plain comparison
    // would say it is still to come.
    if (static_cast<int32_t>(dwNow - m_dwNextReset) >= 0) {
        m_dwNextReset = NextServerMidnight();
    }
    // m_strTime is a scratch buffer that the other countdowns, in ControlBasicRender and
    // DrawCruise, refill too. Its text must be formatted or drawn before the next of them runs.
    m_strTime.clear();
    // Milliseconds are cut to whole seconds, so 90500 left shows as 90 seconds.
    gm::ChangeUint2TimeStr(static_cast<int>((m_dwNextReset - dwNow) / 1000), m_strTime);
    char szText[256];
    vx::format::Format(szText, sizeof(szText), Text(10187), m_strTime.c_str());
    elves::CentreShadow(m_pFont, Rect(this, 1013), szText, kWhite, 0.8f);
    RECTF rcView = Rect(this, 1016);
    // The pressed button grows by 5, and its label grows along because both are drawn in rcView.
    if (m_nViewPress == 1) {
        rcView = hud::Grow(rcView, 5.0f);
    }
    hud::Icon(15, 14, rcView);
    if (m_pFont) {
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rcView, Text(m_bAttributeView ? 10399 : 10398), 0xFF2890CEu, 0xFF2890CEu, 0xFF51E1B2u,
                            0xFF51E1B2u, kBlack, 1.0f, 1.0f);
        m_pFont->EndRenderText();
    }
    if (m_bAttributeView) {
        // This animation also serves as the next-page arrow of the list. Only one of the two views
        // is drawn in a frame, so its time is advanced at most once.
        m_anims[1].dwCurTime += vx::time::GetTimeElapse();
        Anim(m_anims[1], Rect(this, 1017));
    }
}

void CElvesMianPage::ControlBasicRender()
{
    // Everything below is drawn only with a main player, since the currencies and the VIP hint
    // read it directly.
    CPlayer* p = Main();
    if (!p) {
        return;
    }
    char szText[256];
    char szLine[256];
    GameManager* gm = GameManager::GetInstance();
    // Normal extraction.
    GetElvesExtractingInformation(m_nKind, m_nPrice);
    const RECTF rcNormal = Rect(this, 2001);
    const RECTF rcLucky = Rect(this, 1032);
    // Free takes both kind 2 and price 0, which is also what the lookup gives when no price row
    // applies. When the price table is missing the lookup leaves the members alone, so the last
    // known kind and price are shown.
    if (m_nKind == 2 && m_nPrice == 0) {
        elves::Centre(m_pFont, rcNormal, Text(10285), kGold, 1.0f);
        // On a free draw the lucky-draw icon gives way while any of these three activities is
        // enabled. On a paid draw it depends on bShow alone.
        if (m_luckyDrawIcon.bShow && !gm->IsActivityEnabled(20100) && !gm->IsActivityEnabled(20110) &&
            !gm->IsActivityEnabled(20120)) {
            hud::Icon(static_cast<unsigned int>(m_luckyDrawIcon.nImageSet),
                      static_cast<unsigned int>(m_luckyDrawIcon.nIcon), rcLucky);
        }
    } else {
        vx::format::Format(szText, sizeof(szText), Text(10277), m_nPrice);
        PriceLine(m_pFont, rcNormal, szText, m_nKind == 1 ? 29 : 30, Text(10504), kGold, 1.0f, false);
        if (m_luckyDrawIcon.bShow) {
            hud::Icon(static_cast<unsigned int>(m_luckyDrawIcon.nImageSet),
                      static_cast<unsigned int>(m_luckyDrawIcon.nIcon), rcLucky);
        }
    }
    // Special extraction, or how many normal ones are left until it.
    vx::ui::Window* pSpecial = GetControl(2003);
    const RECTF rcSpecial = Rect(this, 2003);
    if (Var("SPECIAL_EXTRACT") == 0) {
        if (pSpecial) {
            pSpecial->ShowWindow(false);
        }
        // Counts down 3, 2, 1 and starts over: a day count of 0 gives 3, 4 gives 2, 5 gives 1 and
        // 6 gives 3 again.
        vx::format::Format(szText, sizeof(szText), Text(11685), 3 - Var("SPRITE_LOTTO_DAY_COUNT") % 3);
        const RECTF rcLeft = Rect(this, 1012);
        // Splitting allocates, so it runs only when the text differs from the last one split.
        // Without a font the source is not stored, and the split takes place once the font is
        // there.
        if (m_pFont && m_strSplitSource != szText) {
            m_strSplitSource = szText;
            m_vSplit.clear();
            m_pFont->SplitText(szText, hud::Width(rcLeft), m_vSplit, 0.7f);
        }
        const float fLine = m_pFont ? static_cast<float>(m_pFont->GetFontSize()) * 0.7f : 0.0f;
        // The lines are stacked upward from the bottom edge. With a bottom of 100 and a line
        // height of 14, the first entry of m_vSplit is drawn at 86 and the second at 72.
        float y = rcLeft.bottom - fLine;
        for (const std::string& line : m_vSplit) {
            const float w = elves::TextWidth(m_pFont, line.c_str(), 0.7f);
            elves::At(m_pFont, (rcLeft.left + rcLeft.right - w) / 2.0f, y, line.c_str(), 0xFFFE7C7Du, 0.7f, true);
            y -= fLine;
        }
    } else {
        if (pSpecial) {
            pSpecial->ShowWindow(true);
        }
        GetElvesSpecialExtractingInformation(m_nSpecialKind, m_nSpecialPrice);
        if (m_nSpecialKind == 2 && m_nSpecialPrice == 0) {
            elves::Centre(m_pFont, rcSpecial, Text(11684), kGold, 1.0f);
        } else {
            vx::format::Format(szText, sizeof(szText), Text(11683), m_nSpecialPrice);
            PriceLine(m_pFont, rcSpecial, szText, m_nSpecialKind == 1 ? 29 : 30, Text(10504), kGold, 1.0f, false);
            const uint32_t dwNow = vx::time::GetCurTime();
            m_strTime.clear();
            // Uses the reset time that BackGroundBasicRender renewed earlier in the frame. With a
            // reset time already past, the unsigned difference would wrap to a huge value.
            gm::ChangeUint2TimeStr(static_cast<int>((m_dwNextReset - dwNow) / 1000), m_strTime);
            vx::format::Format(szLine, sizeof(szLine), Text(11686), m_strTime.c_str());
            elves::CentreShadow(m_pFont, Rect(this, 3001), szLine, kWhite, 0.8f);
        }
    }
    m_anims[3].dwCurTime += vx::time::GetTimeElapse();
    // The scale fits the animation to the button's width, and the offsets 128 and 32 are scaled
    // with it to keep it centred. A button 192 wide gives 0.75, so drawing starts 96 left of the
    // centre and 24 above it.
    const float fScale = hud::Width(rcSpecial) / 256.0f;
    vx::ui::Manager::GetInstance()->DrawSequenceAnim((rcSpecial.left + rcSpecial.right) / 2.0f - 128.0f * fScale,
                                                     (rcSpecial.top + rcSpecial.bottom) / 2.0f - 32.0f * fScale,
                                                     m_anims[3], kWhite, fScale);
    hud::Icon(5, 41, Rect(this, 2002));
    // Currencies.
    const struct {
        unsigned int nControl;
        unsigned int nIcon;
        uint32_t dwValue;
    } money[2] = {{1006, 29, p->GetGold()}, {1007, 136, p->GetEssence()}};
    for (const auto& m : money) {
        const RECTF rc = Rect(this, m.nControl);
        float iw = 0.0f;
        float ih = 0.0f;
        hud::IconSize(0, m.nIcon, &iw, &ih);
        hud::IconAt(0, m.nIcon, rc.left, rc.top + (hud::Height(rc) - ih * 0.9f) / 2.0f, 0.9f);
        std::snprintf(szText, sizeof(szText), "%d", static_cast<int>(m.dwValue));
        RECTF rcText = rc;
        rcText.left += iw * 0.9f;
        elves::Left(m_pFont, rcText, szText, kGold, 1.0f);
    }
    // VIP hint: the icon and its text centred together.
    const zConfigTable* pVip = GetVipFunctionTable();
    const uint32_t dwVip = p->GetVipLevel();
    // The two table rows act as rising thresholds. If they held 4 and 7, levels 3, 5 and 7 would
    // give texts 10901, 10902 and 10903. A missing table also gives 10903.
    const int nHint = pVip && dwVip < pVip->cellToUInt32(16u, "vip_level")   ? 10901
                      : pVip && dwVip < pVip->cellToUInt32(17u, "vip_level") ? 10902
                                                                             : 10903;
    {
        const RECTF rc = Rect(this, 1008);
        float iw = 0.0f;
        float ih = 0.0f;
        hud::IconSize(0, 25, &iw, &ih);
        const float tw = elves::TextWidth(m_pFont, Text(nHint), 1.0f);
        const float x = (rc.left + rc.right - iw - tw) / 2.0f;
        hud::IconAt(0, 25, x, rc.top + (hud::Height(rc) - ih) / 2.0f);
        RECTF rcText = rc;
        rcText.left = x + iw;
        elves::Left(m_pFont, rcText, Text(nHint), 0xFF665945u, 1.0f);
    }
    elves::Left(m_pFont, Rect(this, 1018), Text(10698), kPale, 0.8f);
    // Deployed slots, then the next locked one.
    const int nOpen = std::min(std::max(m_nUnlocked, 0), 3);
    for (int k = 0; k < nOpen; ++k) {
        const unsigned int u = static_cast<unsigned int>(k);
        const RECTF rcSlot = Rect(this, 1020 + u);
        hud::Icon(11, 8, rcSlot);
        ElvesModelDraw(m_deployed[k].pModel, Rect(this, 1026 + u), false, m_deployed[k].nNameID);
        // An unlocked slot without a model is an empty one: its frame is drawn, but no name.
        if (m_deployed[k].pModel) {
            const char* pszName = Text(m_deployed[k].nNameID);
            const float w = elves::TextWidth(m_pFont, pszName, 0.7f);
            elves::At(m_pFont, (rcSlot.left + rcSlot.right - w) / 2.0f, rcSlot.bottom, pszName,
                      QualityColour(m_deployed[k].nGrade), 0.7f, false);
        }
    }
    int nLocked = 0;
    // At most one lock is drawn. With one slot unlocked, slot 1 gets the lock and slot 2 shows
    // nothing. The zero result must be tested before nLocked is used, since it is then 3, past the
    // last slot.
    if (const unsigned int nLock = LockIcon(m_nUnlocked, &nLocked)) {
        const unsigned int n = static_cast<unsigned int>(nLocked);
        hud::Icon(11, 8, Rect(this, 1020 + n));
        hud::Icon(5, nLock, Rect(this, 1023 + n));
    }
    // Total power: digit icons right-aligned, the power icon left of them.
    int digits[24];
    const int nDigits = elves::Digits(Var("SPRITE_ALL_POWER"), digits, 24);
    const RECTF rcPower = Rect(this, 1031);
    float x = rcPower.right;
    // Goes from the last digit to the first, because only the right edge is fixed.
    for (int i = nDigits - 1; i >= 0; --i) {
        const unsigned int nIcon = 50u + static_cast<unsigned int>(digits[i]);
        float w = 0.0f;
        float h = 0.0f;
        hud::IconSize(5, nIcon, &w, &h);
        x -= w * 0.9f;
        hud::IconAt(5, nIcon, x, rcPower.top + (hud::Height(rcPower) - h * 0.9f) / 2.0f, 0.9f);
        // Moves back by 2 so that neighbours overlap a little. From a right edge of 100 with
        // digits 18 wide, the last digit covers 82 to 100 and the one before it 66 to 84. The
        // power icon then ends at the final x.
        x += 2.0f;
    }
    {
        float w = 0.0f;
        float h = 0.0f;
        hud::IconSize(11, 13, &w, &h);
        hud::IconAt(11, 13, x - w * 0.9f, rcPower.top + (hud::Height(rcPower) - h * 0.9f) / 2.0f, 0.9f);
    }
    const RECTF rcDiv = Rect(this, 1019);
    const float fHalf = hud::Width(rcDiv) / 2.0f;
    // RECTF is filled here in the order left, right, top, bottom. Swapping the middle two values
    // would still compile but give a wrong rectangle.
    const RECTF left{rcDiv.left, rcDiv.left + fHalf, rcDiv.top, rcDiv.bottom};
    const RECTF right{rcDiv.left + fHalf, rcDiv.right, rcDiv.top, rcDiv.bottom};
    vx::graphics::RenderSolidQuad(&left, 0xFF4E473Du);
    vx::graphics::RenderSolidQuad(&right, 0xFF4E473Du, 0xFF201913u, 0xFF4E473Du, 0xFF201913u);
}

void CElvesMianPage::DrawCruise(const ELVESDATA& elf, const RECTF& rc, uint32_t dwNow)
{
    const RECTF rcFrame = hud::Grow(rc, 10.0f);
    // An end time of 0 means no cruise is running. Otherwise the signed difference decides, which
    // holds across a clock wrap, and a cruise whose end equals now already counts as finished.
    const bool bRunning = elf.dwCruiseEnd != 0 && static_cast<int32_t>(elf.dwCruiseEnd - dwNow) > 0;
    // A finished cruise pulses: an alpha of 128 gives 0x80FFFFFF. The value must stay within
    // 0-255, which the clamping in DrawElvesInformation ensures, or the shift would lose bits.
    const uint32_t dwFrame = bRunning ? kWhite : (static_cast<uint32_t>(m_nCruiseAlpha) << 24) | 0x00FFFFFFu;
    hud::Icon(2, 13, rcFrame, dwFrame);
    hud::Icon(static_cast<unsigned int>(elf.nRewardImageSetID), static_cast<unsigned int>(elf.nRewardIconID), rc,
              bRunning ? 0x7FFFFFFFu : kWhite);
    const char* pszText = Text(11446);
    if (bRunning) {
        m_strTime.clear();
        gm::ChangeUint2TimeStr(static_cast<int>((elf.dwCruiseEnd - dwNow) / 1000), m_strTime);
        // Points into the shared m_strTime, so the text has to be drawn before that string is
        // filled again.
        pszText = m_strTime.c_str();
    }
    if (m_pFont) {
        const float w = elves::TextWidth(m_pFont, pszText, 0.7f);
        const float y = rcFrame.top - 0.7f * static_cast<float>(m_pFont->GetFontSize());
        elves::At(m_pFont, (rcFrame.left + rcFrame.right - w) / 2.0f, y, pszText, kPale, 0.7f, false);
    }
}

void CElvesMianPage::ExpBar(const ELVESDATA& elf, int64_t* pNum, int64_t* pDen, float* pRatio)
{
    const uint32_t dwQuality = static_cast<uint32_t>(elf.nGrade);
    const uint32_t dwNext = GetElvesNextEXP(elf.dwLevel, dwQuality);
    // A next value of 0 marks the last level. Numerator and denominator then both become the
    // level's need, so the text reads as complete and the bar is full.
    if (dwNext == 0) {
        *pNum = *pDen = GetElvesUpNeedEXP(elf.dwLevel, dwQuality);
        *pRatio = 1.0f;
        return;
    }
    // Both figures are counted from the current level's base. With a base of 100, a next value of
    // 300 and a total of 150, the bar shows 50/200 and a ratio of 0.25. The 64-bit arithmetic lets
    // a total below the base come out negative instead of wrapping.
    const uint32_t dwCur = GetElvesCurEXP(elf.dwLevel, dwQuality);
    *pNum = static_cast<int64_t>(elf.dwValue16) - dwCur;
    *pDen = static_cast<int64_t>(dwNext) - dwCur;
    // Equal bounds would divide by zero, so they count as full. Only the ratio is clamped to 0-1;
    // the numerator goes back as it is and may exceed the denominator in the text.
    const float fRatio = *pDen != 0 ? static_cast<float>(*pNum) / static_cast<float>(*pDen) : 1.0f;
    *pRatio = std::min(1.0f, std::max(0.0f, fRatio));
}

bool CElvesMianPage::MainAttribute(const ELVESDATA& elf, int* pValue)
{
    // The order of this array decides which attribute the cell shows, because the first nonzero
    // one wins. Reordering it changes what players see.
    const float values[12] = {static_cast<float>(elf.nHP),        static_cast<float>(elf.nMP),
                              static_cast<float>(elf.nAttack),    static_cast<float>(elf.nDefense),
                              static_cast<float>(elf.nHPRecover), static_cast<float>(elf.nMPRecover),
                              static_cast<float>(elf.nCrit),      static_cast<float>(elf.nDuck),
                              static_cast<float>(elf.nKangBaoJi), static_cast<float>(elf.nHit),
                              elf.fBaoJiAdd,                      elf.fBaoJiDef};
    for (float v : values) {
        // A value of 15 gives 15 for a deployed elf and 7 for a resting one, as the half is
        // truncated.
        if (v != 0.0f) {
            *pValue = elf.bFlag ? static_cast<int>(v) : static_cast<int>(v * 0.5f);
            return true;
        }
    }
    return false;
}

unsigned int CElvesMianPage::LockIcon(int nUnlocked, int* pSlot)
{
    const int nOpen = std::min(std::max(nUnlocked, 0), 3);
    *pSlot = nOpen;
    // Unlocked counts 0, 1 and 2 give icons 62, 61 and 62 for slots 0, 1 and 2. Three or more give
    // 0, with the slot set to 3.
    return nOpen >= 3 ? 0u : nOpen == 1 ? 61u : 62u;
}

void CElvesMianPage::DrawExpBar(const ELVESDATA& elf, int s)
{
    const unsigned int u = static_cast<unsigned int>(s);
    int64_t nNum = 0;
    int64_t nDen = 0;
    float fRatio = 1.0f;
    ExpBar(elf, &nNum, &nDen, &fRatio);
    RECTF rcBar = Rect(this, 4033 + u);
    // Only the right edge moves, so the bar fills from the left. A ratio of 0 leaves no width, and
    // the icon is skipped below.
    rcBar.right = rcBar.left + hud::Width(rcBar) * fRatio;
    if (rcBar.right > rcBar.left) {
        hud::Icon(0, 23, rcBar);
    }
    char szText[64];
    std::snprintf(szText, sizeof(szText), "%d/%d", static_cast<int>(nNum), static_cast<int>(nDen));
    elves::Centre(m_pFont, Rect(this, 4030 + u), szText, kPale, 0.8f);
}

void CElvesMianPage::DrawMainAttribute(const ELVESDATA& elf, const RECTF& rc)
{
    int n = 0;
    if (!MainAttribute(elf, &n)) {
        return;
    }
    char szText[256];
    // The elf's description text is itself the format string, and the attribute value is its
    // argument.
    vx::format::Format(szText, sizeof(szText), Text(elf.nDescribeID), n);
    elves::CentreShadow(m_pFont, rc, szText, kWhite, 0.8f);
}

void CElvesMianPage::DrawElvesInformation()
{
    // Advanced once here, ahead of the loops, so that the deployed marks in all cells run in step
    // and at normal speed.
    m_anims[2].dwCurTime += vx::time::GetTimeElapse();
    const uint32_t dwNow = vx::time::GetCurTime();
    // The cruise-ready pulse: a full fade takes 0.7 s.
    const int nStep = static_cast<int>(static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f / 0.7f * 255.0f);
    // The step is cut to a whole number: a frame of 35 ms gives 12. Running past either end is
    // clamped and turns the direction, so m_nCruiseAlpha stays within 0-255.
    if (m_bCruiseFadeOut) {
        m_nCruiseAlpha -= nStep;
        if (m_nCruiseAlpha < 0) {
            m_nCruiseAlpha = 0;
            m_bCruiseFadeOut = false;
        }
    } else {
        m_nCruiseAlpha += nStep;
        if (m_nCruiseAlpha > 255) {
            m_nCruiseAlpha = 255;
            m_bCruiseFadeOut = true;
        }
    }
    // The entries are looked up once for the three passes below: first textures, models and
    // cruises, then bars and stars, then buttons and texts. The pointers lead into m_mapElves, so
    // the map must not lose entries while the passes run.
    const ELVESDATA* cells[3] = {nullptr, nullptr, nullptr};
    for (int s = 0; s < 3; ++s) {
        // Page 1 covers list indices 0-2 and page 2 covers 3-5. An index past the end gives null,
        // and each pass skips that cell.
        cells[s] = ListEntry(static_cast<size_t>(std::max(0, CellEntry(s))));
    }
    for (int s = 0; s < 3; ++s) {
        const ELVESDATA* e = cells[s];
        if (!e) {
            continue;
        }
        const unsigned int u = static_cast<unsigned int>(s);
        const uint32_t c = QualityColour(e->nGrade);
        Texture(m_hTextures[1], Rect(this, 4012 + u), c);
        Texture(m_hTextures[0], Rect(this, 4015 + u), c);
        ElvesModelDraw(e->pModel, Rect(this, 4018 + u), false, static_cast<int>(e->dwID));
        hud::Icon(3, 12, Rect(this, 4030 + u));
        if (e->nCruiseID != 0) {
            DrawCruise(*e, Rect(this, 4036 + u), dwNow);
        }
        if (e->bFlag && m_anims[2].dwAnimID == 54) {
            Anim(m_anims[2], Rect(this, 4039 + u));
        }
    }
    for (int s = 0; s < 3; ++s) {
        const ELVESDATA* e = cells[s];
        if (!e) {
            continue;
        }
        const unsigned int u = static_cast<unsigned int>(s);
        DrawExpBar(*e, s);
        hud::Icon(0, 135, Rect(this, 4003 + u));
        RECTF rcStar = Rect(this, 4006 + u);
        const float fStep = hud::Width(rcStar);
        // Takes the larger of the two so that no earned star is dropped. 3 stars of 5 give three
        // icons 43 and two icons 38; 4 stars with a maximum of 3 still give four icons 43.
        const int nMax = std::max(e->nMaxStar, static_cast<int>(e->dwStar));
        for (int i = 0; i < nMax; ++i) {
            hud::Icon(0, i < static_cast<int>(e->dwStar) ? 43 : 38, rcStar);
            rcStar.left += fStep;
            rcStar.right += fStep;
        }
    }
    for (int s = 0; s < 3; ++s) {
        const ELVESDATA* e = cells[s];
        if (!e) {
            continue;
        }
        const unsigned int u = static_cast<unsigned int>(s);
        RECTF rc = Rect(this, 4000 + u);
        // The last argument is the flag DrawGrayEmotionalAppeal sets for its empty cells. Here it
        // is true once the elf has exactly its maximum stars; the feed button below gets it at or
        // above the maximum level.
        hud::Icon(5, 39, m_nStarPress == s ? hud::Grow(rc, 5.0f) : rc, kWhite,
                  static_cast<int>(e->dwStar) == e->nMaxStar);
        elves::Centre(m_pFont, Rect(this, 4009 + u), Text(e->nNameID), QualityColour(e->nGrade), 0.9f);
        rc = Rect(this, 4027 + u);
        hud::Icon(5, 38, m_nFeedPress == s ? hud::Grow(rc, 5.0f) : rc, kWhite,
                  e->nMaxLevel <= static_cast<int>(e->dwLevel));
        DrawMainAttribute(*e, Rect(this, 4021 + u));
        char szLevel[256];
        vx::format::Format(szLevel, sizeof(szLevel), Text(11256), static_cast<int>(e->dwLevel));
        elves::Left(m_pFont, Rect(this, 4024 + u), szLevel, kWhite, 0.8f, true);
    }
    // Depends on the number of elves owned, not on the page. A short last page of a longer list
    // therefore keeps its unused cells blank.
    if (m_mapElves.size() < 3) {
        DrawGrayEmotionalAppeal();
    }
    // An arrow appears only when there is a page on that side, and its animation advances only
    // while it is drawn.
    if (m_nCurPage > 1) {
        m_anims[0].dwCurTime += vx::time::GetTimeElapse();
        Anim(m_anims[0], Rect(this, 1014));
    }
    if (m_nCurPage < m_nPageCount) {
        m_anims[1].dwCurTime += vx::time::GetTimeElapse();
        Anim(m_anims[1], Rect(this, 1015));
    }
}

void CElvesMianPage::DrawGrayEmotionalAppeal()
{
    // Starts right after the owned elves: with one elf, cells 1 and 2 are filled. This fits the
    // list only as long as the elves take the cells from 0 upward without gaps.
    for (size_t j = m_mapElves.size(); j < 3; ++j) {
        const unsigned int u = static_cast<unsigned int>(j);
        hud::Icon(0, 135, Rect(this, 4003 + u), kWhite, true);
        elves::Centre(m_pFont, Rect(this, 4009 + u), Text(10614), 0xFF3D3D3Du, 0.9f);
        hud::Icon(5, 39, Rect(this, 4000 + u), kWhite, true);
        hud::Icon(5, 38, Rect(this, 4027 + u), kWhite, true);
        hud::Icon(3, 12, Rect(this, 4030 + u), kWhite, true);
        Texture(m_hTextures[1], Rect(this, 4012 + u), kWhite);
    }
}

void CElvesMianPage::SpiritAttributeBonusRender()
{
    const RECTF cols[5] = {Rect(this, 5000), Rect(this, 5001), Rect(this, 5002), Rect(this, 5003), Rect(this, 5004)};
    const tagSpiritBonusStyle style{0xFFD8CAB4u, 0xFFD47C25u, 0xFF5B6065u, true, true};
    // Shows m_attributes as it stands and sums nothing per frame. After the elves change, the
    // totals have to be computed again before the table reflects it.
    DrawSpiritBonusTable(m_pFont, cols, Rect(this, 5005), m_fRowHeight, m_attributes, style);
}
