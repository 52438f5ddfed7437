#pragma once
// Page of page-table slot 21 (layout "minimappage.xml").

#include "vxUI/vxDialog.h"

class CMiniMapPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Forgets the tracked quests (a new login starts empty).
    void Reset() {}
};
