#pragma once
// Page of page-table slot 180 (layout "customsselectpage.xml").

#include "vxUI/vxDialog.h"

class CCustomsSelectPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // The region a task's walk leads to on the chapter map.
    void SetGuideRegionId(int nRegionID) { m_nGuideRegion = nRegionID; }
    int m_nGuideRegion = 0;
};
