// The idle-fight reward popup: the slot grid and its two closing buttons.

#include "interface/dungeons/GuaJiRewardPage.h"

#include "game/GameServices.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

// Shows earned items in a popup grid. Open empties the list and pops the page up, so entries added
// before it are lost. Render reads the list itself on every draw, so a later change shows at the
// next one. A click on either button empties the list and closes the page. Create looks up the
// control pointers once, and the other methods reuse them.
CGuaJiRewardPage::~CGuaJiRewardPage()
{
    m_listReward.clear();
}

bool CGuaJiRewardPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    for (unsigned int i = 0; i < 5; ++i) {
        m_pFrames[i] = GetControl(1000 + i);
    }
    m_pDivider = GetControl(1307);
    for (unsigned int i = 0; i < kSlots; ++i) {
        m_pSlots[i] = GetControl(1500 + i);
    }
    m_pButtons[0] = GetControl(2000);
    m_pButtons[1] = GetControl(1005);
    return bLoaded;
}

void CGuaJiRewardPage::Open()
{
    PlayUiSoundEffect(1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStatic7);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroup);
    m_listReward.clear();
    BeginPopup();
}

void CGuaJiRewardPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Ends the popup only when this page is the current one, so another dialog's popup is left
    // alone.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
}

void CGuaJiRewardPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    for (vx::ui::Window* pButton : m_pButtons) {
        if (loginui::Clicked(pButton)) {
            // Emptied here because Close leaves the list as it is.
            m_listReward.clear();
            Close();
        }
    }
}

unsigned int CGuaJiRewardPage::FrameIcon(int nQuality)
{
    return nQuality >= 1 && nQuality <= 4 ? static_cast<unsigned int>(nQuality + 4) : 0u;
}

void CGuaJiRewardPage::DrawDivider()
{
    const RECTF rc = hud::Rect(m_pDivider);
    // The line is split at its middle, and the right half takes the two colours in swapped order
    // so that it mirrors the left. Edges at 100 and 300 meet at 200.
    const float fMid = (rc.left + rc.right) / 2.0f;
    const RECTF rcLeft{rc.left, fMid, rc.top, rc.top + 1.0f};
    const RECTF rcRight{fMid, rc.right, rc.top, rc.top + 1.0f};
    vx::graphics::RenderSolidQuad(&rcLeft, 0xFF201913u, 0xFF4E473Du, 0xFF201913u, 0xFF4E473Du);
    vx::graphics::RenderSolidQuad(&rcRight, 0xFF4E473Du, 0xFF201913u, 0xFF4E473Du, 0xFF201913u);
}

void CGuaJiRewardPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // The controls go over everything, at the end.
    DrawBackGround();
    hud::Frame(0, m_wGroup, hud::Rect(m_pFrames[0]));
    hud::Frame(0, m_wStatic1, hud::Rect(m_pFrames[1]));
    hud::Frame(0, m_wStatic1, hud::Rect(m_pFrames[2]));
    hud::Icon(0, 189, hud::Rect(m_pFrames[3]));
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (pFont) {
        DrawDivider();
    }
    const size_t n = m_listReward.size();
    // Fills the cells the list does not reach: 5 rewards leave slots 5 to 13 empty, and with 14 or
    // more the loop does not run.
    for (size_t j = n; j < kSlots; ++j) {
        hud::Icon(0, 83, hud::Rect(m_pSlots[j]));
    }
    // A longer list shows its first 14 entries.
    size_t j = 0;
    for (auto it = m_listReward.begin(); it != m_listReward.end() && j < kSlots; ++it, ++j) {
        const RECTF rc = hud::Rect(m_pSlots[j]);
        // Quality 0 gets no frame even when bFramed is set. The frame is drawn first so that the
        // icon lies over it.
        if (it->bFramed && it->nQuality != 0) {
            hud::Icon(15, FrameIcon(it->nQuality), RECTF{rc.left + 5.0f, rc.right - 5.0f, rc.top - 5.0f, rc.bottom + 5.0f});
        }
        hud::Icon(static_cast<unsigned int>(it->nImageSet), static_cast<unsigned int>(it->nIcon), rc);
        if (!pFont) {
            continue;
        }
        FormatCut(m_szText, sizeof(m_szText), hud::Text(10512), it->nAmount);
        pFont->BeginRenderText();
        // Right-aligned: the measured width is scaled by the same 0.8 the text is drawn with, plus
        // a margin of 10. A width of 30 starts the text 34 left of the slot's right edge.
        pFont->RenderText(rc.right - (pFont->GetWidthFromString(m_szText) * 0.8f + 10.0f), rc.top + 10.0f, m_szText,
                          0xFFD8CAB4u, 0xFF000000u, 1.0f, 0.8f);
        pFont->EndRenderText();
    }
    DrawControl();
}
