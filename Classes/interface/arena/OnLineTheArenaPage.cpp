/*
 * Shows the main player as a turned figure with the name, beside a slot holding a placeholder
 * icon, over a darkened screen. Opening closes page 14 if it is up, loads the panel picture and
 * makes the page the popup; closing undoes the last two. The texture handle links these steps: 0
 * means no picture, and Render skips the panels then.
 */
#include "interface/arena/OnLineTheArenaPage.h"

#include <string>

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MercenaryListPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "scene/Player.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxUIManager.h"

COnLineTheArenaPage::~COnLineTheArenaPage()
{
    if (m_hTexture) {
        vx::graphics::DeleteTexture(m_hTexture);
    }
}

bool COnLineTheArenaPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_pClose = GetControl(1001);
    m_pSecond = GetControl(1002);
    return bLoaded;
}

// Radians, by occupation: about -45 degrees for 1, -75 for 2 and 3, -77 for 4, and no turn for
// anything else.
float COnLineTheArenaPage::TurnOf(int nOcc)
{
    switch (nOcc) {
    case 1: return -0.7853982f;
    case 2:
    case 3: return -1.3089969f;
    case 4: return -1.3439035f;
    default: return 0.0f;
    }
}

void COnLineTheArenaPage::Open()
{
    CInterface* t = gm::GetInterface();
    if (vx::ui::Dialog* pFight = t ? t->GetPage(14) : nullptr) {
        if (pFight->IsVisible()) {
            pFight->Close();
        }
    }
    CPlayer* pMain = gm::GetMainPlayer();
    hud::SetText(GetControl(2000), pMain ? pMain->GetName() : "");
    if (m_hTexture) {
        vx::graphics::DeleteTexture(m_hTexture);
    }
    m_hTexture = vx::graphics::CreateTexture("interfacetexture/bj_5.png", false);
    PlayUiSoundEffect(1);
    BeginPopup();
}

void COnLineTheArenaPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Another dialog may have become the popup meanwhile, and that one must not be ended from
    // here.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    if (m_hTexture) {
        vx::graphics::DeleteTexture(m_hTexture);
        // The zero keeps Render and the destructor from using a handle that is already deleted.
        m_hTexture = 0;
    }
}

void COnLineTheArenaPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(m_pClose)) {
        PlayUiSoundEffect(2);
        Close();
    } else if (loginui::Clicked(m_pSecond)) {
        PlayUiSoundEffect(3);
    }
}

void COnLineTheArenaPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Dialog::Render();
    // Black at about 82 percent opacity (0xD0 is 208 of 255), laid over what Dialog::Render has
    // drawn; this is why DrawControl runs at the end.
    vx::graphics::RenderSolidQuad(0.0f, 0.0f, static_cast<float>(vx::graphics::GetDesignWidth()),
                                  static_cast<float>(vx::graphics::GetDesignHeight()), 0xD0000000u);
    hud::Icon(8, 5, hud::Rect(this, 1000));
    if (m_hTexture) {
        for (unsigned int id : {2001u, 3001u}) {
            const RECTF rc = hud::Rect(this, id);
            vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xFFFFFFFF, m_hTexture, false);
        }
    }
    CPlayer* pMain = gm::GetMainPlayer();
    if (pMain) {
        const RECTF rc = hud::Rect(this, 2002);
        CMercenaryListPage::DisPlayRole(&rc, nullptr, "s000", TurnOf(static_cast<int>(pMain->GetOcupation())), pMain);
    }
    // The placeholder at its own size (the common set's icon 14 is a 4-pixel dot).
    float w = 0.0f, h = 0.0f;
    hud::IconSize(1, 14, &w, &h);
    const RECTF rcSlot = hud::Rect(this, 3002);
    // Centre of the slot: a 4-wide icon in a slot from 100 to 200 runs from 148 to 152.
    const float cx = (rcSlot.left + rcSlot.right) / 2.0f, cy = (rcSlot.top + rcSlot.bottom) / 2.0f;
    hud::Icon(1, 14, RECTF{cx - w / 2.0f, cx + w / 2.0f, cy - h / 2.0f, cy + h / 2.0f});
    DrawControl();
}
