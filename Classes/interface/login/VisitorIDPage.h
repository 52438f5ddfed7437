#pragma once
// The visitor's id with an account and password box (page-table slot 17).

#include <string>

#include "vxUI/vxDialog.h"

class CVisitorIDPage : public vx::ui::Dialog {
public:
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;

    const std::string& GetAccount() const { return m_strAccount; }
    const std::string& GetPassword() const { return m_strPassword; }

private:
    std::string m_strAccount;
    std::string m_strPassword;
};
