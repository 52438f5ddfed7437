#pragma once
// The register page (page-table slot 11): account and password boxes with
// placeholders, a pointing hint that moves to the next thing to fill in, and
// the login server's answer to the registration.

#include "interface/login/LoginBoxes.h"
#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class EditBox;
}
}  // namespace vx

class CRegisterPage : public vx::ui::Dialog {
public:
    // Longest account or password the register command carries (64-byte fields).
    static constexpr size_t kMaxField = 63;

    ~CRegisterPage() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void keyBackClicked() override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;

    void RenderPiontIcon(float fTimer, vx::ui::Window* pPosition);
    // Result 1 keeps and saves the account, returns the start-up page to its
    // login state and shows notice 180023; any other result shows 180045.
    static void OnRegAccountResult(int nResult, const char* pszAccount, const char* pszPassword);
    void ClearEditData();

    // The control the hint points at (5000, 5001 or 5002).
    unsigned int GetHintID() const { return m_nHintID; }
    bool IsHintShown() const { return m_bHint; }

private:
    vx::ui::EditBox* m_pAccount = nullptr;
    vx::ui::EditBox* m_pPassword = nullptr;
    loginui::SavedPos m_posAccount, m_posPassword, m_posAccountLabel, m_posPasswordLabel;
    unsigned int m_hHint = 0;
    float m_fHintW = 1.0f, m_fHintH = 1.0f;
    float m_fTimer = 0.0f;
    bool m_bHint = true;
    unsigned int m_nHintID = 5000;
};
