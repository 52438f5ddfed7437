// The chapter star award popup: the item row, the titles and the claim.

#include "interface/dungeons/MapAwardPage.h"

#include <cmath>

#include "game/GameServices.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Main;
using pages::Pages;

// Shows a chapter's award items in a centred row and, on the claim button, asks the player object
// for the reward and closes. The items, the award value and both picture handles are only read
// here, so they must be set before the popup is shown. The chapter is not kept in this page: it is
// read from the chapter map at the moment of the click. Close frees the pictures, so each showing
// needs them loaded anew, while the particle effect lives as long as the page.
constexpr float kAwardCell = 120.0f;
constexpr float kAwardGap = 15.0f;

// Types between the ranges, such as 4, 8 and 9, are drawn without a quality frame.
bool AwardFramed(int nType)
{
    return (nType >= 1 && nType <= 3) || (nType >= 5 && nType <= 7) || (nType >= 10 && nType <= 13);
}

}  // namespace

CMapAwardPage::~CMapAwardPage()
{
    FreePictures();
    if (m_pEffect) {
        m_pEffect->release();
        m_pEffect = nullptr;
    }
    m_vItems.clear();
}

bool CMapAwardPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_pClaim = GetControl(2000);
    // These two controls only mark where Render draws the title picture, so they must not become
    // active.
    for (unsigned int nID : {1000u, 1001u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->SetCanBeActive(false);
        }
    }
    if (!m_pEffect) {
        m_pEffect = vx::ui::ParticleSystemQuad::create("particles_effect/S.plist");
        if (m_pEffect) {
            // Grouped particles move along with the emitter, which Render places anew on each
            // frame.
            m_pEffect->setPositionType(vx::ui::PARTICLE_POSITION_GROUPED);
        }
    }
    // The panel behind the row and the row's frame.
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wPanel);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wRow);
    return bLoaded;
}

// Zeroing each handle lets Close and the destructor both call this without deleting a texture
// twice, and Render skips a picture whose handle is 0.
void CMapAwardPage::FreePictures()
{
    for (unsigned int* h : {&m_hTitle, &m_hBadge}) {
        if (*h != 0) {
            vx::graphics::DeleteTexture(*h);
            *h = 0;
        }
    }
}

void CMapAwardPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Ends the popup only if it is this page; otherwise another dialog's popup would be ended.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    FreePictures();
    CCustomsSelectPage* pMap = Pages() ? Pages()->GetCustomsSelectPage() : nullptr;
    if (pMap && pMap->IsVisible()) {
        pMap->BeginPopup();
    }
}

void CMapAwardPage::HandleInput()
{
    if (!IsVisible() || !loginui::Clicked(m_pClaim)) {
        return;
    }
    PlayUiSoundEffect(3);
    CCustomsSelectPage* pMap = Pages() ? Pages()->GetCustomsSelectPage() : nullptr;
    // Without a player or a chapter map nothing is requested, but the page still closes.
    if (CPlayer* p = Main(); p && pMap) {
        p->RewardSocre(pMap->m_nCurChapter, m_nAwardValue);
    }
    Close();
}

// Centres n cells of 120 with gaps of 15 on c, with separate sums for odd and even n. For c = 500,
// three items start at 305, 440 and 575, and two start at 372.5 and 507.5.
float CMapAwardPage::ItemLeft(float c, size_t n, size_t j)
{
    const float k = static_cast<float>(n / 2);
    const float fFirst = n % 2 == 1 ? c - (k + 0.5f) * kAwardCell - kAwardGap * k
                                    : c - (k - 0.5f) * kAwardGap - kAwardCell * k;
    return fFirst + static_cast<float>(j) * (kAwardCell + kAwardGap);
}

void CMapAwardPage::DrawItems()
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    const RECTF rcRow = hud::Rect(this, 1005);
    // Cut to a whole number, so that with an odd item count the cells also start on whole pixels.
    const float c = std::trunc(rcRow.left + std::trunc(hud::Width(rcRow)) / 2.0f);
    for (size_t j = 0; j < m_vItems.size(); ++j) {
        const AwardInfo& item = m_vItems[j];
        const float x = ItemLeft(c, m_vItems.size(), j);
        const RECTF rc{x, x + kAwardCell, rcRow.top, rcRow.top + kAwardCell};
        if (AwardFramed(item.nGoodsType)) {
            // Drawn before the item and 5 larger, so the frame shows around the icon. The quality
            // picks the frame picture.
            hud::Icon(15, static_cast<unsigned int>(item.nQuality + 4), hud::Grow(rc, 5.0f));
        }
        hud::Icon(static_cast<unsigned int>(item.nImageSet), static_cast<unsigned int>(item.nIcon), rc);
        FormatCut(m_szText, sizeof(m_szText), hud::Text(10512), item.nAmount);
        pFont->BeginRenderText();
        pFont->RenderText(rc.right - (pFont->GetWidthFromString(m_szText) + 5.0f), rc.top + 5.0f, m_szText,
                          0xFFD8CAB4u, 0xFF000000u, 1.0f, 1.0f);
        pFont->EndRenderText();
    }
}

void CMapAwardPage::Render()
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // DrawItems uses the font without testing it, so it relies on this early return.
    if (!IsVisible() || !pFont) {
        return;
    }
    DrawBackGround();
    hud::Frame(0, m_wPanel, hud::Rect(this, 1007));
    if (m_hTitle != 0) {
        // The picture is drawn twice: first faintly, with alpha 0x5F of 0xFF, at control 1000,
        // then solid at 1001.
        for (const auto& part : {std::make_pair(1000u, 0x5FFFFFFFu), std::make_pair(1001u, 0xFFFFFFFFu)}) {
            const RECTF rc = hud::Rect(this, part.first);
            vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), part.second, m_hTitle, false);
        }
    }
    hud::Frame(0, m_wRow, hud::Rect(this, 1002));
    DrawControl();
    DrawItems();
    DrawForeground();
    // Drawn after the items and controls, so the effect lies over them; the badge then goes on
    // top.
    if (m_pEffect) {
        const RECTF rc = hud::Rect(this, 1005);
        m_pEffect->setPosition(kmVec2{(rc.left + rc.right) * 0.5f, (rc.top + rc.bottom) * 0.5f});
        m_pEffect->update(static_cast<float>(vx::time::GetTimeElapse()) * 0.001f);
        m_pEffect->draw();
    }
    if (m_hBadge != 0) {
        const RECTF rc = hud::Rect(this, 1006);
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xFFFFFFFFu, m_hBadge, false);
    }
    pFont->BeginRenderText();
    pFont->RenderText(hud::Rect(this, 1003), hud::Text(40026), 0xFFFFFAB5u, 0xFFFFFAB5u, 0xFFFF7707u, 0xFFFF7707u,
                      0xFF000000u, 1.0f, 3.0f);
    pFont->RenderText(hud::Rect(this, 1004), hud::Text(40027), 0xFFFFFAB5u, 0xFFFFFAB5u, 0xFFFF7707u, 0xFFFF7707u,
                      0xFF000000u, 1.0f, 3.0f);
    pFont->EndRenderText();
}
