#pragma once
// The shared message box (page-table slot 10).

#include <string>

#include "vxUI/vxDialog.h"

enum E_MSGBOXTYPE {
    EMSG_OK = 0,
    EMSG_YESNO = 1,
};

typedef void (*MSGBOXCALLBACK)(void* pParam);

class CMsgBoxPage : public vx::ui::Dialog {
public:
    // Shows the text with one (EMSG_OK) or two buttons; the functions run when
    // their button is pressed. Does nothing while a scene is loading.
    void Open(const char* pszText, E_MSGBOXTYPE eType, MSGBOXCALLBACK pfnYes, MSGBOXCALLBACK pfnNo,
              unsigned int nYesTextID, unsigned int nNoTextID, unsigned int nTitleID, bool bDisableYes,
              bool bDisableNo);
    using vx::ui::Dialog::Open;

    // Parameter text handed to the "yes" function (at most 127 characters).
    void SetParamYes(const char* pszParam) { m_strParamYes.assign(pszParam ? pszParam : "", 0, 127); }
    std::string m_strParamYes;
    std::string m_strText;
    E_MSGBOXTYPE m_eType = EMSG_OK;
    MSGBOXCALLBACK m_pfnYes = nullptr;
    MSGBOXCALLBACK m_pfnNo = nullptr;
    unsigned int m_nYesTextID = 0;
    unsigned int m_nNoTextID = 0;
    unsigned int m_nTitleID = 0;
};
