#pragma once
// Page of page-table slot 141 (layout "physicalbuying.xml").

#include "vxUI/vxDialog.h"

class CPhysicalBuying : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // The scene and difficulty the stamina is bought for.
    int m_nSceneID = 0;
    int m_nDifficulty = 0;
};
