/*
 * Runs a pop-up that shows up to two held cards with two numbers each and lets the player claim
 * their reward. SetData fills the values and flags that Render reads on each frame, so it decides
 * which lines appear. Open loads the halo texture and starts the pop-up; Close and the destructor
 * release that texture. A click on the claim button sends the request and closes the page without
 * waiting for an answer.
 */
#include "interface/activities/MonthCardPage.h"

#include "LuaInterface/ScriptRemoteCall.h"
#include "game/GameServices.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr char kHaloFile[] = "interfacetexture/quan_3.png";
// The sign between a card's label and its numbers.
constexpr float kSignW = 28.8f;
constexpr float kSignH = 33.3f;

}  // namespace

CMonthCardPage::~CMonthCardPage()
{
    vx::graphics::DeleteTexture(m_hHalo);
}

bool CMonthCardPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    return bLoaded;
}

// The first and fourth values only switch a card on when above zero; the pairs after them are the
// numbers drawn. SetData(1, 5, 30, 0, 0, 0) gives one line, with 5 and 30.
void CMonthCardPage::SetData(int a, int b, int c, int d, int e, int f)
{
    const int v[6] = {a, b, c, d, e, f};
    for (int i = 0; i < 6; ++i) {
        m_nValue[i] = v[i];
    }
    m_bFirstCard = a > 0;
    m_bSecondCard = d > 0;
}

void CMonthCardPage::Open()
{
    // Frees the texture of an earlier opening first, as the next line overwrites the handle.
    vx::graphics::DeleteTexture(m_hHalo);
    m_hHalo = vx::graphics::CreateTexture(kHaloFile, false);
    m_fHaloAngle = 1.0f;
    m_nHaloAlpha = 255;
    BeginPopup();
}

void CMonthCardPage::Close()
{
    vx::graphics::DeleteTexture(m_hHalo);
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Another dialog may be the current pop-up by now, and EndPopup must not end that one.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
}

void CMonthCardPage::Claim()
{
    // The server decides whether a card is held: the claim is sent with or without one.
    SendNotifyToServer("notify_getmonthcardreward", "", 1);
}

void CMonthCardPage::HandleInput()
{
    if (IsVisible() && loginui::Clicked(GetControl(2001))) {
        Claim();
        Close();
    }
}

void CMonthCardPage::DrawCardLine(const RECTF& rc, int nLabel, int nValues, int a, int b)
{
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    const char* pszLabel = hud::Text(nLabel);
    // Centres the text at its 1.1 scale: a 40-high line with font size 20 leaves (40 - 22) / 2 = 9
    // above it.
    const float y = rc.top + (hud::Height(rc) - fs * 1.1f) / 2.0f;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rc.left, y, pszLabel, 0xffd37b25u, 0xff000000u, 1.0f, 1.1f);
    m_pFont->EndRenderText();
    float x = rc.left + m_pFont->GetWidthFromString(pszLabel) * 1.1f;
    const float ySign = rc.top + (hud::Height(rc) - kSignH) / 2.0f;
    hud::Icon(0, 29, RECTF{x, x + kSignW, ySign, ySign + kSignH});
    x += kSignW;
    FormatCut(m_szText, sizeof(m_szText), hud::Text(nValues), a, b);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(x, y, m_szText, 0xffffffffu, 0xff000000u, 1.0f, 1.1f);
    m_pFont->EndRenderText();
}

void CMonthCardPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // DrawCardLine uses this pointer without a test of its own, so it may run only after the check
    // below.
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!m_pFont) {
        return;
    }
    DrawBackGround();
    DrawControl();

    // The step is per frame, not per time, so the turning speed follows the frame rate.
    m_fHaloAngle += 1.0f;
    m_nHaloAlpha = m_nHaloAlpha + 3 > 255 ? 255 : m_nHaloAlpha + 3;
    if (m_hHalo != 0) {
        const RECTF rc = hud::Rect(this, 1001);
        // Puts the alpha in the top byte over white: 255 gives 0xFFFFFFFF.
        const uint32_t dwColor = static_cast<uint32_t>(m_nHaloAlpha) * 0x1000000u + 0xFFFFFFu;
        vx::graphics::RenderTextureRotation(rc.left, rc.top, hud::Width(rc), hud::Height(rc), dwColor, m_hHalo,
                                            m_fHaloAngle, false);
    }
    const RECTF rcEmblem = hud::Rect(this, 1002);
    hud::Icon(2, 13, hud::Grow(rcEmblem, 15.0f));
    hud::Icon(27, m_bFirstCard ? 49 : 48, rcEmblem);
    hud::Icon(115, 18, hud::Rect(this, 1005));
    hud::Icon(10, 1, hud::Rect(this, 1006));

    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(this, 1003), hud::Text(m_bFirstCard ? 180958 : 180385), 0xfff3ce9fu, 0xff000000u,
                        1.0f, 1.2f);
    m_pFont->EndRenderText();

    RECTF rcLine = hud::Rect(this, 1004);
    const float h = hud::Height(rcLine);
    if (m_bFirstCard) {
        DrawCardLine(rcLine, 180942, 180943, m_nValue[1], m_nValue[2]);
        // Moves the second card's line one height up; without a first card it takes the base place
        // itself.
        rcLine.top -= h;
        rcLine.bottom -= h;
    }
    if (m_bSecondCard) {
        DrawCardLine(rcLine, 180944, 180945, m_nValue[4], m_nValue[5]);
    }
    DrawForeground();
}
