// Experience help page: four ways to gain experience, each behind a role level
// read from the language table. A lock carries over to the later entries, and
// a tap acts only on an entry drawn unlocked.

#include "interface/growth/ExperienceHelpPage.h"

#include <algorithm>
#include <cstdlib>

#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// The tables here run in step: index 0 to 3 is the entry number used throughout this page, so
// reordering entries means changing each table and the switch in TouchEnded() together.
const int kLevelText[4] = {11723, 11725, 11727, 11729};
const int kOpenText[4] = {11722, 11724, 11726, 11728};
const unsigned int kIcon[4][2] = {{6, 17}, {6, 6}, {0, 101}, {0, 13}};
// NPC keys, GBK: "N_战前传送阵" and "N_疑之守卫".
const char kNpcGate[] = "N_\xd5\xbd\xc7\xb0\xb4\xab\xcb\xcd\xd5\xf3";
const char kNpcGuard[] = "N_\xd2\xc9\xd6\xae\xca\xd8\xce\xc0";

using pages::Main;
// Without a main player the level reads as 0, so an entry with a positive unlock level counts as
// locked.
int RoleLevel()
{
    CPlayer* p = Main();
    return p ? p->GetRoleLevel() : 0;
}

}  // namespace

bool CExperienceHelpPage::Create(const char* pszFile)
{
    const bool bOk = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return bOk;
}

// An index outside 0 to 3 gives 0, a level that locks nobody whose role level is 0 or more.
int CExperienceHelpPage::UnlockLevel(int nEntry)
{
    return nEntry >= 0 && nEntry < 4 ? std::atoi(hud::Text(kLevelText[nEntry])) : 0;
}

// Checks this entry and each one before it. With unlock levels 10, 30, 20 and 40 and role level
// 25, entry 0 is open, entry 1 is locked, and entry 2 is locked too although 25 reaches its own
// 20. A negative index runs no step and counts as unlocked.
bool CExperienceHelpPage::EntryLocked(int nEntry, int nRoleLevel)
{
    for (int k = 0; k <= nEntry && k < 4; ++k) {
        if (nRoleLevel < UnlockLevel(k)) {
            return true;
        }
    }
    return false;
}

void CExperienceHelpPage::EntryText(int nEntry, int nRoleLevel, char* pszOut, size_t nSize)
{
    if (nEntry < 0 || nEntry >= 4) {
        FormatCut(pszOut, nSize, "");
        return;
    }
    // The level put into the locked text is the entry's own, even when an earlier entry causes the
    // lock.
    if (EntryLocked(nEntry, nRoleLevel)) {
        FormatCut(pszOut, nSize, hud::Text(11997), UnlockLevel(nEntry));
    } else {
        FormatCut(pszOut, nSize, hud::Text(kOpenText[nEntry]));
    }
}

bool CExperienceHelpPage::Initialize()
{
    if (!Main()) {
        return false;
    }
    // -1 stands for no tracked finger and no pressed entry. Values left from an earlier opening
    // would make TouchBegan() turn new touches away.
    m_nTouchID = -1;
    m_nPressed = -1;
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal13", m_wStatic13);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStatic8);
    return true;
}

void CExperienceHelpPage::Open()
{
    if (IsVisible()) {
        return;
    }
    PlayUiSoundEffect(1);
    if (Initialize()) {
        BeginPopup();
    }
}

void CExperienceHelpPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // The popup is ended only if this page holds it, so closing leaves another dialog's popup
    // alone.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
}

void CExperienceHelpPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto* p = dynamic_cast<vx::ui::Button*>(GetControl(1000));
    if (p && p->TestClick()) {
        PlayUiSoundEffect(2);
        Close();
    }
}

void CExperienceHelpPage::BackgroundRender()
{
    const RECTF page = hud::Rect(this);
    unsigned short pieces[9];
    vx::ui::Static::DrawImageBegin(0);
    // DrawImage() gets a scratch copy, so the queried members stay as they are for the next frame.
    std::copy(m_wStatic13, m_wStatic13 + 9, pieces);
    vx::ui::Static::DrawImage(page, pieces, false, 0xFFFFFFFFu);
    std::copy(m_wStatic8, m_wStatic8 + 9, pieces);
    vx::ui::Static::DrawImage(hud::Rect(this, 1003), pieces, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    hud::Icon(0, 191, hud::Rect(this, 1002));
    if (m_pFont) {
        m_pFont->BeginRenderText();
        m_pFont->RenderText(hud::Rect(this, 1001), hud::Text(11996), 0xFF000000u, 1.5f);
        m_pFont->EndRenderText();
    }
}

void CExperienceHelpPage::FunctionRender()
{
    if (!m_pFont) {
        return;
    }
    const int nLevel = RoleLevel();
    char sz[256];
    for (int i = 0; i < 4; ++i) {
        const bool bLocked = EntryLocked(i, nLevel);
        const RECTF icon = hud::Rect(this, 2000u + static_cast<unsigned int>(i));
        // Icon controls are 2000 to 2003 and text controls 2004 to 2007. The pressed entry's icon
        // is grown by 5 as feedback, and the lock flag comes from the same EntryLocked() test that
        // TouchBegan() uses.
        hud::Icon(kIcon[i][0], kIcon[i][1], i == m_nPressed ? hud::Grow(icon, 5.0f) : icon, 0xFFFFFFFFu, bLocked);
        EntryText(i, nLevel, sz, sizeof(sz));
        m_pFont->BeginRenderText();
        m_pFont->RenderText(hud::Rect(this, 2004u + static_cast<unsigned int>(i)), sz, 0xFF000000u, 1.0f);
        m_pFont->EndRenderText();
    }
}

void CExperienceHelpPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    }
    BackgroundRender();
    DrawBackGround();
    FunctionRender();
    DrawControl();
    DrawForeground();
}

bool CExperienceHelpPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible() || (m_nTouchID != -1 && m_nTouchID != pTouch->getID()) || m_nPressed != -1) {
        return bResult;
    }
    // The finger is tracked even when it hits no entry; TouchEnded() then finds m_nPressed at -1
    // and does nothing more than release it.
    m_nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    const int nLevel = RoleLevel();
    for (int i = 0; i < 4; ++i) {
        // Only an entry drawn unlocked takes the press (the lock carries over).
        if (!EntryLocked(i, nLevel) && hud::Inside(hud::Rect(this, 2000u + static_cast<unsigned int>(i)), pt.x, pt.y)) {
            m_nPressed = i;
            PlayUiSoundEffect(3);
            break;
        }
    }
    return bResult;
}

bool CExperienceHelpPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID || m_nPressed < 0) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (!hud::Inside(hud::Rect(this, 2000u + static_cast<unsigned int>(m_nPressed)), pt.x, pt.y)) {
        // Leaving the icon drops the press for good: coming back does not restore it, because the
        // check above returns while m_nPressed is negative.
        m_nPressed = -1;
    }
    return bResult;
}

bool CExperienceHelpPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    // The entry is copied and both fields are cleared before the action, so the next touch starts
    // fresh whichever case runs.
    const int nEntry = m_nPressed;
    m_nPressed = -1;
    CPlayer* pMain = Main();
    switch (nEntry) {
    case 0:
        if (pMain) {
            pMain->AutoGotoNpc(kNpcGate, -1, -1);
        }
        Close();
        break;
    case 1:
        // The level is tested again at release, against entry 1 alone; if a test fails the page
        // stays open.
        if (pMain && !pMain->InGuaJi() && pMain->GetLevel() >= UnlockLevel(1)) {
            pMain->AutoGotoNpc(kNpcGuard, -1, -1);
            Close();
        }
        break;
    case 2:
        OpenWujinshilianPage();
        Close();
        break;
    case 3:
        OpenBountyMissionPage();
        Close();
        break;
    default:
        break;
    }
    return bResult;
}
