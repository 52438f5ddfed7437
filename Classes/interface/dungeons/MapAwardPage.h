#pragma once
// Page of page-table slot 135 (layout "mapawardpage.xml").

#include "vxUI/vxDialog.h"

class CMapAwardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Hides itself and brings the chapter map back to the front when it is shown.
    void Close() override;
};
