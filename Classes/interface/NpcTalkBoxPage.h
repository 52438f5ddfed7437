#pragma once
// Page of page-table slot 23 (layout "npctalkboxpage.xml").

#include "vxUI/vxDialog.h"

class NpcTalkBoxPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Ends the talk and hides the box.
    void Close() override { vx::ui::Dialog::Close(); }
};
