#pragma once
// The player action popup (page-table slot 76, layout "popup2page.xml"),
// opened when the main player taps another player in the scene. Its buttons
// come with the social pages; kept here is who it acts on.

#include <cstdint>
#include <string>

#include "vxUI/vxDialog.h"

class CPopUp2Page : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // The tapped player.
    std::string m_strPlayerName;
    uint32_t m_dwPlayerID = 0;
};
