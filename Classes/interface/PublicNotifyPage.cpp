/*
 * Collects announcements and opens the strip if it is hidden; AddPublicNotify wraps a plain text
 * in a record for the interface's page.
 */
#include "interface/PublicNotifyPage.h"

#include "GameManager.h"
#include "interface/Interface.h"

void CPublicNotifyPage::AddNotify(const PublicNotify& notify)
{
    m_listNotify.push_back(notify);
    if (!IsVisible()) {
        Open();
    }
}

void AddPublicNotify(const char* pszText)
{
    CInterface* pInterface = GameManager::GetInstance()->GetInterface();
    CPublicNotifyPage* pPage = pInterface ? pInterface->GetPublicNotifyPage() : nullptr;
    // Without a page or a text the announcement is dropped, not kept for later.
    if (pPage && pszText) {
        CPublicNotifyPage::PublicNotify notify;
        notify.strText = pszText;
        pPage->AddNotify(notify);
    }
}
