#pragma once
// The visitor's account-binding choices (page-table slot 12): new account,
// visitor page or the zone list.

#include "vxUI/vxDialog.h"

class CAccountBindingPage : public vx::ui::Dialog {
public:
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
};
