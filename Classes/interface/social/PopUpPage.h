#pragma once
// Page of page-table slot 36 (layout "popuppage.xml"): the player-name menu.
// Only what the chat room calls is here: the target and its opening.

#include <cstdint>
#include <string>

#include "vxUI/vxDialog.h"

class CPopUpPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Opens the menu for the target set before; nFrom says where it is opened
    // from, pParent the page that becomes the pop-up again when it closes.
    void Open(int nFrom, vx::ui::Dialog* pParent)
    {
        m_nFrom = nFrom;
        m_pParent = pParent;
        BeginPopup();
    }
    using vx::ui::Dialog::Open;

    std::string m_strTargetName;
    int32_t m_nTargetID = 0;
    int m_nFrom = 0;
    vx::ui::Dialog* m_pParent = nullptr;
};
