/*
 * Stores the text, type, callbacks and label ids of a message box and only then opens the dialog,
 * so it opens with its new contents.
 */
#include "interface/MsgBoxPage.h"

#include "GameManager.h"

void CMsgBoxPage::Open(const char* pszText, E_MSGBOXTYPE eType, MSGBOXCALLBACK pfnYes, MSGBOXCALLBACK pfnNo,
                       unsigned int nYesTextID, unsigned int nNoTextID, unsigned int nTitleID, bool bDisableYes,
                       bool bDisableNo)
{
    (void)bDisableYes;
    (void)bDisableNo;
    // Refusing here leaves the earlier contents and callbacks untouched.
    if (GameManager::GetInstance()->GetGameState() == E_WAITINGENTERSCENE) {
        return;
    }
    m_strText = pszText ? pszText : "";
    m_eType = eType;
    m_pfnYes = pfnYes;
    m_pfnNo = pfnNo;
    m_nYesTextID = nYesTextID;
    m_nNoTextID = nNoTextID;
    m_nTitleID = nTitleID;
    vx::ui::Dialog::Open();
}
