/*
 * Draws a bar of function entries on a host page and turns a tap on one into a call of a global
 * Lua function. The entries come from the role attribute page and are fetched anew by each method,
 * while the host page supplies the controls, numbered upward from m_nFirstID. A tap passes through
 * m_nPressed: TouchBegan sets it, TouchMoved clears it when the finger leaves the entry, and
 * TouchEnded clears it and runs the function.
 */
#include "interface/FunctionBar.h"

#include <cstring>

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/hud/HudDraw.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

const std::vector<CFreshRoleAttributePage::FUNCTIONBOUTTON>* Entries()
{
    CInterface* pTable = gm::GetInterface();
    CFreshRoleAttributePage* pRole = pTable ? pTable->GetFreshRoleAttributePage() : nullptr;
    // Null means that the interface or the page is absent; the callers treat that as an empty bar.
    return pRole ? &pRole->GetFunctionEntries() : nullptr;
}

}  // namespace

FunctionBar::FunctionBar(unsigned int nFirstID, const char* pszOwn) : m_nFirstID(nFirstID), m_pszOwn(pszOwn ? pszOwn : "")
{
    m_marker.dwAnimID = 19;
}

int FunctionBar::Count()
{
    const auto* pEntries = Entries();
    if (!pEntries) {
        return 0;
    }
    // The cap keeps the control numbers within kMaxEntries, however long the list is.
    return pEntries->size() < static_cast<size_t>(kMaxEntries) ? static_cast<int>(pEntries->size()) : kMaxEntries;
}

bool FunctionBar::IsLocked(int i)
{
    const auto* pEntries = Entries();
    // In doubt an entry is locked: with no list, an index out of range or, below, no main player.
    if (!pEntries || i < 0 || i >= Count()) {
        return true;
    }
    const CFreshRoleAttributePage::FUNCTIONBOUTTON& e = (*pEntries)[static_cast<size_t>(i)];
    if (e.strScriptVariable.empty()) {
        return false;
    }
    CPlayer* pMain = gm::GetMainPlayer();
    return !pMain || pMain->GetVarInt(e.strScriptVariable.c_str()) < 1;
}

int FunctionBar::EntryAt(vx::ui::Dialog* pPage, float x, float y) const
{
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        vx::ui::Window* pEntry = pPage->GetControl(m_nFirstID + static_cast<unsigned int>(i));
        // A missing control is passed over without shifting the others, as index and control
        // number stay tied. Where controls overlap, the lowest index wins.
        if (pEntry && hud::Inside(hud::Rect(pEntry), x, y)) {
            return i;
        }
    }
    return -1;
}

void FunctionBar::Render(vx::ui::Dialog* pPage, vx::ui::TypeFont* pFont)
{
    const auto* pEntries = Entries();
    if (!pPage || !pEntries) {
        return;
    }
    const int n = Count();
    float fBannerW = 0.0f, fBannerH = 0.0f;
    hud::IconSize(15, 9, &fBannerW, &fBannerH);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    for (int i = 0; i < n; ++i) {
        vx::ui::Window* pEntry = pPage->GetControl(m_nFirstID + static_cast<unsigned int>(i));
        if (!pEntry) {
            continue;
        }
        const CFreshRoleAttributePage::FUNCTIONBOUTTON& e = (*pEntries)[static_cast<size_t>(i)];
        const RECTF rc = hud::Rect(pEntry);
        const bool bLocked = IsLocked(i);
        // The pressed entry is drawn larger by hud::Grow, the only sign of a press.
        hud::Icon(e.dwImageSetID, e.dwIconID, m_nPressed == i ? hud::Grow(rc, 5.0f) : rc, 0xFFFFFFFFu, bLocked);
        if (bLocked) {
            const RECTF banner{rc.left, rc.right, rc.top, rc.top + fBannerH};
            hud::Icon(15, 19, banner);
            if (pFont) {
                pFont->BeginRenderText();
                pFont->RenderText(banner, vx::language::GetStringByID(11016), 0xFFCBCBCBu, 0.9f);
                pFont->EndRenderText();
            }
        }
        // The entry that runs the host page's own function carries the marker animation, whose
        // clock moves on only while that entry is drawn.
        if (e.strCallFunction == m_pszOwn) {
            m_marker.dwCurTime += vx::time::GetTimeElapse();
            pUI->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_marker, 0xFFFFFFFFu);
        }
    }
}

bool FunctionBar::TouchBegan(vx::ui::Dialog* pPage, float x, float y)
{
    const int i = pPage ? EntryAt(pPage, x, y) : -1;
    if (i < 0) {
        return false;
    }
    const auto* pEntries = Entries();
    // A locked entry or the page's own one is not pressed, yet the touch still returns true, so it
    // counts as used by the bar.
    if (!IsLocked(i) && pEntries && (*pEntries)[static_cast<size_t>(i)].strCallFunction != m_pszOwn) {
        PlayUiSoundEffect(3);
        m_nPressed = i;
    }
    return true;
}

bool FunctionBar::TouchMoved(vx::ui::Dialog* pPage, float x, float y)
{
    if (m_nPressed < 0) {
        return false;
    }
    vx::ui::Window* pEntry = pPage ? pPage->GetControl(m_nFirstID + static_cast<unsigned int>(m_nPressed)) : nullptr;
    if (!pEntry || !hud::Inside(hud::Rect(pEntry), x, y)) {
        // The press is gone for good: sliding back onto the entry does not restore it. True is
        // returned just for the move that drops it.
        m_nPressed = -1;
        return true;
    }
    return false;
}

bool FunctionBar::TouchEnded()
{
    if (m_nPressed < 0) {
        return false;
    }
    const int i = m_nPressed;
    // The press is cleared before the script runs, so the bar is not left pressed whatever the
    // script does.
    m_nPressed = -1;
    const auto* pEntries = Entries();
    CToLuaScript* pScript = gm::GetGlobalScript();
    // The list is fetched again and may have shrunk since the press, so the index is checked once
    // more.
    if (pEntries && pScript && i < Count()) {
        const char* pszFunction = (*pEntries)[static_cast<size_t>(i)].strCallFunction.c_str();
        // Names from the table reach only functions the script defines.
        if (pScript->IsLuaFunction(pszFunction)) {
            pScript->ExecuteGlobalFunction(pszFunction);
        }
    }
    // The release counts as used even when no function was run.
    return true;
}
