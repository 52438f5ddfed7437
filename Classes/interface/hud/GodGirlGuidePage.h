#pragma once
// The guide girl of the new-player guide (page-table slot 113).

#include "vxUI/vxDialog.h"

class CGodGirlGuidePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    void NewGuide_Render() {}
};
