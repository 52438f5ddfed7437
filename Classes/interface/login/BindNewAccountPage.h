/*
 * Keeps the typed account and passwords as strings that HandleInput refreshes from the edit boxes,
 * submits on confirmation and clears on opening.
 */
#pragma once
// Registers an account for a visitor (page-table slot 13).

#include <string>

#include "vxUI/vxDialog.h"

class CBindNewAccountPage : public vx::ui::Dialog {
public:
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;

    const std::string& GetAccount() const { return m_strAccount; }
    const std::string& GetPassword() const { return m_strPassword; }

private:
    void ClearBoxes();
    // UTF-8 copies, at most one HandleInput call behind the boxes.
    std::string m_strAccount;
    std::string m_strPassword;
    std::string m_strPassword2;
};
