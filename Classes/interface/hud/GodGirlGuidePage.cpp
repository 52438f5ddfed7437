/*
 * Shows the guide picture with a caption that is typed out over time. Init sets the text, loads
 * the picture and stores the start time, from which IsCaptionFading works out whether typing still
 * runs. Drawing goes through NewGuide_Render and depends on the game manager's flag, not on the
 * dialog's visibility.
 */
#include "interface/hud/GodGirlGuidePage.h"

#include "game/GameManager.h"
#include "interface/hud/HudDraw.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxTextEx.h"

namespace {

const char kPicture[] = "interfacetexture/bj_6.png";

// Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are skipped. A
// two-byte letter after an ASCII one makes 3 bytes but 2 characters.
size_t Utf8Chars(const std::string& s)
{
    size_t n = 0;
    for (unsigned char c : s) {
        n += (c & 0xC0) != 0x80;
    }
    return n;
}

}  // namespace

CGodGirlGuidePage::~CGodGirlGuidePage()
{
    FreePicture();
}

bool CGodGirlGuidePage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    for (unsigned int nID : {1001u, 1002u}) {
        if (vx::ui::Window* pControl = GetControl(nID)) {
            pControl->SetCanBeActive(false);
        }
    }
    if (auto* pCaption = dynamic_cast<vx::ui::TextEx*>(GetControl(1002))) {
        pCaption->SetLineHeight(40);
    }
    return true;
}

void CGodGirlGuidePage::FreePicture()
{
    vx::graphics::DeleteTexture(m_hPicture);
}

// A null text counts as empty. The previous picture is released before the new one is loaded, so
// repeated calls do not leak textures.
void CGodGirlGuidePage::Init(const char* pszText)
{
    m_strCaption = pszText ? pszText : "";
    m_nCaptionChars = Utf8Chars(m_strCaption);
    if (auto* pCaption = dynamic_cast<vx::ui::TextEx*>(GetControl(1002))) {
        pCaption->SetText(m_strCaption.c_str());
        pCaption->BeginTextFadeOut(kTypeRate);
    }
    FreePicture();
    m_hPicture = vx::graphics::CreateTexture(kPicture);
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal1", m_wStyle1);
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal2", m_wStyle2);
    m_dwStartTime = vx::time::GetCurTime();
    ShowWindow(true);
}

// If the page is hidden, the picture is kept until the next Init or the destructor.
void CGodGirlGuidePage::ReLoad()
{
    m_strCaption.clear();
    m_nCaptionChars = 0;
    if (auto* pCaption = dynamic_cast<vx::ui::TextEx*>(GetControl(1002))) {
        pCaption->SetText("");
        pCaption->EndTextFadeOut();
    }
    if (IsVisible()) {
        FreePicture();
    }
}

bool CGodGirlGuidePage::IsCaptionFading() const
{
    auto* pCaption = dynamic_cast<vx::ui::TextEx*>(const_cast<CGodGirlGuidePage*>(this)->GetControl(1002));
    if (m_strCaption.empty() || !pCaption || !pCaption->IsTextFadeOut()) {
        return false;
    }
    // Unsigned subtraction stays right when the millisecond clock wraps. With 30 characters at 20
    // a second, 1000 ms gives 20 < 30, still typing; from 1500 ms on the result is false.
    const uint32_t dwElapsed = vx::time::GetCurTime() - m_dwStartTime;
    return static_cast<double>(kTypeRate) * dwElapsed / 1000.0 < static_cast<double>(m_nCaptionChars);
}

void CGodGirlGuidePage::EndCaptionFade()
{
    if (auto* pCaption = dynamic_cast<vx::ui::TextEx*>(GetControl(1002))) {
        pCaption->EndTextFadeOut();
    }
}

void CGodGirlGuidePage::NewGuide_Render()
{
    if (!GameManager::GetInstance()->NewGuide_ShowGodGirl) {
        return;
    }
    vx::ui::Static::DrawImageBegin(16);
    if (vx::ui::Window* pFrame = GetControl(1000)) {
        vx::ui::Static::DrawImage(pFrame->m_rect, m_wStyle1, false, 0xFFFFFFFFu);
    }
    if (vx::ui::Window* pFrame = GetControl(1004)) {
        vx::ui::Static::DrawImage(pFrame->m_rect, m_wStyle2, false, 0xFFFFFFFFu);
    }
    vx::ui::Static::DrawImageEnd();
    vx::ui::Window* pPicture = GetControl(1001);
    if (m_hPicture && pPicture) {
        const RECTF& rc = pPicture->m_rect;
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xFFFFFFFFu, m_hPicture, false);
    }
    // The qualified call is needed because this page's own Render is empty. The caption follows
    // separately and so lies over the picture.
    vx::ui::Dialog::Render();
    if (vx::ui::Window* pCaption = GetControl(1002)) {
        pCaption->Render();
    }
}
