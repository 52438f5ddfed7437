/*
 * Opening stores a callback and shows the popup; each visible frame then draws the dialog with its
 * turning icon, and the first one ends by running the callback.
 */
#include "interface/framework/WaitingPage.h"

#include "vxTime.h"
#include "vxUI/vxUIManager.h"

bool CWaitingPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    m_pSpinner = GetControl(2002);
    return bLoaded;
}

void CWaitingPage::Open(WAITCALLBACK pfnDone)
{
    BeginPopup();
    m_bDone = false;
    m_pfnDone = pfnDone;
}

void CWaitingPage::Close()
{
    EndPopup();
    ShowWindow(false);
}

void CWaitingPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Dialog::Render();
    m_fAngle += 0.3f * static_cast<float>(vx::time::GetTimeElapse());
    if (m_pSpinner) {
        const RECTF& rc = m_pSpinner->m_rect;
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        pUI->DrawIconBegin(5, false);
        pUI->DrawIconRotation(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, 0xFFFFFFFFu, 43, m_fAngle);
        pUI->DrawIconEnd();
    }
    if (!m_bDone) {
        // Copied and cleared before the call: a callback that opens the page again stores a new
        // one, which clearing afterwards would wipe.
        WAITCALLBACK pfnDone = m_pfnDone;
        m_pfnDone = nullptr;
        m_bDone = true;
        if (pfnDone) {
            pfnDone();
        }
    }
}
