// The reached-achievement popup: fills its icon, name and points from the
// achievement's row, shows for 2.5 seconds and leads to the achievement page.

#include "interface/growth/AchievementGuidePage.h"

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/growth/AchievementPage.h"
#include "interface/hud/HudDraw.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxUIManager.h"

// Drives one popup through a short life. Open looks the achievement up in the config table, stamps
// the start time and restarts the particles; from then on Render draws each visible frame through
// RenderPic and calls Close as soon as that answers 0. HandleInput offers the other way out,
// passing the stored chapter and achievement to the achievement page. Both exits meet in Close,
// where m_pReturn and m_bFinished decide whether a dialog is brought to the front again.
CAchievementGuidePage::~CAchievementGuidePage()
{
    for (auto*& p : m_pParticle) {
        if (p) {
            p->release();
            p = nullptr;
        }
    }
}

bool CAchievementGuidePage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // RenderPic uses the rectangles of these two controls to place its own icons.
    for (unsigned int id : {3000u, 3001u}) {
        if (vx::ui::Window* p = GetControl(id)) {
            p->SetActive(false);
        }
    }
    // The second file name is the table's own; a file that fails to load is skipped.
    m_pParticle[0] = vx::ui::ParticleSystemQuad::create("particles_effect/xing2.plist");
    m_pParticle[1] = vx::ui::ParticleSystemQuad::create("particles_effect/renwushanyixia.plist.plist");
    return true;
}

int CAchievementGuidePage::Open(int nAchievementID, bool bDirect)
{
    m_nAchievementID = nAchievementID;
    m_dwPopupStart = vx::time::GetCurTime();
    m_bFinished = false;
    // Cleared before the search, so an id without a row shows neither the previous achievement's
    // name nor its icon.
    m_nNameID = m_nIcon = m_nImageSet = 0;
    m_dwPoints = 0;
    m_nChapter = 0;
    m_nStartRow = 0;
    if (const zConfigTable* pTable = GetAchimentTable()) {
        for (const auto& row : pTable->rows()) {
            const char* r = row.first.c_str();
            // Rows are not looked up by achievement id, so the table is scanned and the first
            // match wins.
            if (pTable->cellToInt32(r, "achid") != nAchievementID) {
                continue;
            }
            m_nNameID = pTable->cellToInt32(r, "achnameid");
            m_nIcon = pTable->cellToInt32(r, "iconid");
            m_nImageSet = pTable->cellToInt32(r, "imagesetid");
            m_dwPoints = static_cast<uint32_t>(pTable->cellToInt32(r, "achpoint"));
            m_nChapter = pTable->cellToInt32(r, "showtype");
            break;
        }
    }
    for (auto* p : m_pParticle) {
        if (p) {
            p->resetSystem();
        }
    }
    if (bDirect) {
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        vx::ui::Dialog* pTop = pUI->GetPopUpDialog();
        // Read before ShowWindow, while the dialog underneath can still be on top. If this page is
        // already the top one, there is nothing to return to.
        m_pReturn = pTop != this ? pTop : nullptr;
        ShowWindow(true);
    }
    return 1;
}

int CAchievementGuidePage::RenderPic()
{
    // Skipped only when neither id is positive, as after a failed lookup.
    if (m_nImageSet > 0 || m_nIcon > 0) {
        hud::Icon(static_cast<unsigned int>(m_nImageSet), static_cast<unsigned int>(m_nIcon), hud::Rect(this, 3000));
    }
    hud::Icon(24, 28, hud::Rect(this, 3001));
    if (m_pFont && m_nNameID > 0) {
        const RECTF rc = hud::Rect(this, 3002);
        const char* pszName = hud::Text(m_nNameID);
        // Width and height are scaled by 1.5 like the drawn text, or the centring would be off. A
        // 200 wide name becomes 300, and in a rectangle from 100 to 500 it starts at (600 - 300) /
        // 2 = 150.
        const float fw = m_pFont->GetWidthFromString(pszName) * 1.5f;
        const float fs = static_cast<float>(m_pFont->GetFontSize()) * 1.5f;
        m_pFont->BeginRenderText();
        // The black copy goes first so that the coloured one lies over it.
        m_pFont->RenderText((rc.left + rc.right - fw) / 2.0f, (rc.top + rc.bottom - fs) / 2.0f, pszName, 0xFF000000u,
                            1.0f, 1.5f);
        m_pFont->RenderText((rc.left + rc.right - fw) / 2.0f, (rc.top + rc.bottom - fs) / 2.0f, pszName, 0xFFFFF2D3u,
                            0xFFFFF2D3u, 0xFFFFE88Fu, 0xFFFFE88Fu, 1.5f, 1.5f);
        m_pFont->EndRenderText();
    }
    const float fSeconds = static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f;
    for (int i = 0; i < 2; ++i) {
        if (!m_pParticle[i]) {
            continue;
        }
        const RECTF rc = hud::Rect(this, 3003u + static_cast<unsigned int>(i));
        m_pParticle[i]->setPosition(kmVec2{(rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f});
        m_pParticle[i]->update(fSeconds);
        m_pParticle[i]->draw();
    }
    // With a start of 10000, a draw at 12499 still answers 1 and one at 12500 answers 0.
    if (vx::time::GetCurTime() - m_dwPopupStart < kShowMillis) {
        return 1;
    }
    // Set only when the time runs out; Close needs it to tell this ending from a click.
    m_bFinished = true;
    return 0;
}

void CAchievementGuidePage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // The layout is drawn first, so the icons, name and particles appear on top of it.
    vx::ui::Dialog::Render();
    if (RenderPic() == 0) {
        Close();
    }
}

void CAchievementGuidePage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto* p = dynamic_cast<vx::ui::Button*>(GetControl(1000));
    GameManager* gm = GameManager::GetInstance();
    if (p && p->TestClick() && gm->GetGameState() == E_MAINLOOP) {
        CInterface* pTable = gm->GetInterface();
        if (CAchievementPage* pPage = pTable ? pTable->GetAchievementPage() : nullptr) {
            pPage->Open(false, m_nChapter, m_nStartRow, m_nAchievementID, m_pReturn);
        }
        // The achievement page has received m_pReturn, so both fields are cleared before Close,
        // which then leaves the popup order alone.
        m_bFinished = false;
        m_pReturn = nullptr;
        Close();
    }
}

void CAchievementGuidePage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (m_pReturn && m_bFinished && gm::GetGameState() == E_MAINLOOP) {
        vx::ui::Dialog* pTop = pUI->GetPopUpDialog();
        // The remembered dialog comes forward only if no other popup is on top; otherwise that
        // other popup keeps the front.
        if (!pTop || pTop == this) {
            m_pReturn->BeginPopup();
        } else {
            pTop->BeginPopup();
        }
    }
    m_pReturn = nullptr;
    m_bFinished = false;
}
