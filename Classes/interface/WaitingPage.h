#pragma once
// The waiting page (page-table slot 75): a pop-up shown while a connection is
// being made. Only what the reconnection dialogue uses is here.

#include "vxUI/vxDialog.h"

class CWaitingPage : public vx::ui::Dialog {
public:
    typedef void (*WAITCALLBACK)(void* pParam);

    // Shows the page as the active pop-up; the function (may be null) is kept
    // for the page's cancel action.
    void Open(WAITCALLBACK pfnCancel);
    using vx::ui::Dialog::Open;

    WAITCALLBACK m_pfnCancel = nullptr;
};
