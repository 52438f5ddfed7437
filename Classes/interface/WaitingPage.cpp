/*
 * Stores the cancel function first, then shows the page as pop-up.
 */
#include "interface/WaitingPage.h"

void CWaitingPage::Open(WAITCALLBACK pfnCancel)
{
    m_pfnCancel = pfnCancel;
    BeginPopup();
}
