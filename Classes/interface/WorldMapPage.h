#pragma once
// Page of page-table slot 55 (layout "worldmappage.xml").

#include "vxUI/vxDialog.h"

class CWorldMapPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
