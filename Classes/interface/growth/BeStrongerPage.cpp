// Be-stronger help page: four entries, three of them behind their feature's
// role variable; a locked entry is grey, labelled 160048 and inert.

#include "interface/growth/BeStrongerPage.h"

#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// Shows four shortcuts to other pages and opens the chosen one after closing itself. One table
// ties control, icon, label and unlock variable together, and its index also selects the press
// effect and the opener function. EntryOpen decides from the player's variables whether an entry
// is unlocked, and drawing, touch feedback and clicks all ask it. Touches change only the size of
// an entry, while HandleInput does the opening.
struct tagEntry {
    unsigned int nControl;
    unsigned int nIcon;
    int nLabel;
    const char* pszVar;  // null: always open
};
// The order matters: kOpeners in HandleInput and m_fPress are indexed the same way, so moving a
// row here without them would open the wrong page.
const tagEntry kEntries[4] = {{1005, 190, 160043, nullptr},
                              {1006, 84, 160044, "mainbar_hicon_10"},
                              {1007, 128, 160045, "mainbar_hicon_9"},
                              {1008, 66, 160046, "mainbar_hicon_7"}};

}  // namespace

bool CBeStrongerPage::Create(const char* pszFile)
{
    vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // Fails without a font, since the labels cannot be drawn; Render also checks the pointer.
    return m_pFont != nullptr;
}

bool CBeStrongerPage::EntryOpen(int nEntry)
{
    if (nEntry < 0 || nEntry >= 4) {
        return false;
    }
    // An entry without a variable is open even when there is no main player. The others need a
    // player and a value of at least 1, so they count as locked while no player exists.
    if (!kEntries[nEntry].pszVar) {
        return true;
    }
    CPlayer* pMain = gm::GetMainPlayer();
    return pMain && pMain->GetVarInt(kEntries[nEntry].pszVar) >= 1;
}

int CBeStrongerPage::EntryLabel(int nEntry)
{
    if (nEntry < 0 || nEntry >= 4) {
        return 0;
    }
    return EntryOpen(nEntry) ? kEntries[nEntry].nLabel : 160048;
}

void CBeStrongerPage::Open()
{
    PlayUiSoundEffect(1);
    BeginPopup();
}

void CBeStrongerPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // EndPopup runs only while this page is the current popup, so another dialog that has taken
    // its place stays open.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
}

void CBeStrongerPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1001), "DialogNormal2", false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImage(hud::Rect(this, 1002), "DialogNormal3", false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    hud::Icon(0, 191, hud::Rect(this, 1003));
    const float fGap = hud::Height(hud::Rect(this, 1009));
    for (int i = 0; i < 4; ++i) {
        const bool bOpen = EntryOpen(i);
        if (vx::ui::Window* p = GetControl(kEntries[i].nControl)) {
            // Set again in each frame, so an entry that unlocks while the page is visible becomes
            // usable without reopening it.
            p->Enable(bOpen);
        }
        // A pressed entry grows by its m_fPress value, 5 while touched and 0 otherwise. The label
        // is placed from the grown rectangle and moves with it.
        const RECTF rc = hud::Grow(hud::Rect(this, kEntries[i].nControl), m_fPress[i]);
        hud::Icon(0, kEntries[i].nIcon, rc, 0xFFFFFFFFu, !bOpen);
        const char* pszLabel = hud::Text(EntryLabel(i));
        const float fWidth = m_pFont->GetRichTextWidth(pszLabel);
        m_pFont->BeginRenderText();
        m_pFont->RenderText((rc.left + rc.right - fWidth) / 2.0f, rc.top - fGap, pszLabel, 0xFF000000u, 1.0f);
        m_pFont->EndRenderText();
    }
    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(this, 1004), hud::Text(160047), 0xFF000000u, 1.5f);
    m_pFont->EndRenderText();
    vx::ui::Dialog::Render();
}

void CBeStrongerPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto clicked = [this](unsigned int id) {
        auto* p = dynamic_cast<vx::ui::Button*>(GetControl(id));
        return p && p->TestClick();
    };
    if (clicked(1000)) {
        PlayUiSoundEffect(2);
        Close();
        return;
    }
    void (*const kOpeners[4])() = {OpenFreshRoleAttributePage, OpenMilitaryOfficerMainPage, OpenMeridianSystemPage,
                                   OpenSkillPage};
    for (int i = 0; i < 4; ++i) {
        // The lock is checked again at the click and does not rely on the control having been
        // disabled by Render.
        if (clicked(kEntries[i].nControl) && EntryOpen(i)) {
            // Closing comes first, so that Close deals with this page's popup before the opener
            // brings up the next page.
            Close();
            kOpeners[i]();
            return;
        }
    }
}

bool CBeStrongerPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    for (int i = 0; i < 4; ++i) {
        // Locked entries give no press feedback. The loop stops at the first hit, so one touch
        // enlarges one entry.
        if (EntryOpen(i) && hud::Inside(hud::Rect(this, kEntries[i].nControl), pt.x, pt.y)) {
            m_fPress[i] = 5.0f;
            break;
        }
    }
    return bResult;
}

bool CBeStrongerPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    return vx::ui::Dialog::TouchMoved(pTouch, pEvent);
}

bool CBeStrongerPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    // Resets all four entries, wherever the finger was lifted, so none stays enlarged after
    // sliding off.
    for (float& f : m_fPress) {
        f = 0.0f;
    }
    return bResult;
}
