#pragma once
// The chat room page (page-table slot 31). Only emptying its messages, which
// the reconnection dialogue does, is here.

#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CChatRoomPage : public vx::ui::Dialog {
public:
    void ClearMsg() { m_vMessages.clear(); }

    std::vector<std::string> m_vMessages;
};
