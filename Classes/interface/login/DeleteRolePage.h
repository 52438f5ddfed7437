#pragma once
// Confirms deleting a role (page-table slot 58): the player types "ok".

#include "vxUI/vxDialog.h"

class CDeleteRolePage : public vx::ui::Dialog {
public:
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;
    void Open(int nRoleID);
    using vx::ui::Dialog::Open;

private:
    int m_nRoleID = 0;
};
