/*
 * Runs account registration: boxes are checked on a click, handed to GameManager, and the answer
 * comes back through a static handler. Create looks up the controls and takes their positions
 * first; touches lift a box, and the back key puts everything back. Render keeps the placeholders
 * current and, while no box is being edited, points a blinking icon at the next thing to do. Both
 * the click check and the icon rely on the same placeholder test, so a box showing its hint counts
 * as empty.
 */
#include "interface/login/RegisterPage.h"

#include <cstring>

#include "game/GameManager.h"
#include "interface/login/VersionUpdatePage.h"
#include "textures/CCTexture2D.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxEditBox.h"

namespace {
constexpr int kAccountHint = 180005;
constexpr int kPasswordHint = 180006;
}  // namespace

CRegisterPage::~CRegisterPage()
{
    vx::graphics::DeleteTexture(m_hHint);
}

bool CRegisterPage::Create(const char* pszFile)
{
    vx::ui::Dialog::Create(pszFile);
    // A zero handle makes Render skip the icon, and the size then stays at its 1 by 1 default.
    m_hHint = vx::graphics::CreateTexture("interfacetexture/qingdianji.png");
    if (cc::CCTexture2D* pTexture = m_hHint ? vx::graphics::GetTexture(m_hHint) : nullptr) {
        m_fHintW = static_cast<float>(pTexture->getPixelsWide());
        m_fHintH = static_cast<float>(pTexture->getPixelsHigh());
    }
    // A control that is absent or of another type gives null here, which is why the later uses
    // test the pointers.
    m_pAccount = dynamic_cast<vx::ui::EditBox*>(GetControl(2000));
    m_pPassword = dynamic_cast<vx::ui::EditBox*>(GetControl(2002));
    if (m_pPassword) {
        m_pPassword->SetPassword(true);
    }
    // Positions are taken before any touch can lift a box, since keyBackClicked restores from
    // them.
    m_posAccount.Take(m_pAccount);
    m_posPassword.Take(m_pPassword);
    m_posAccountLabel.Take(GetControl(3000));
    m_posPasswordLabel.Take(GetControl(3001));
    m_bHint = true;
    return true;
}

void CRegisterPage::HandleInput()
{
    if (loginui::Clicked(GetControl(4000))) {
        PlayUiSoundEffect(39);
        versionupdate::CVersionUpdatePage::GetInstance()->SetState(7);
        return;
    }
    if (!loginui::Clicked(GetControl(1001))) {
        return;
    }
    PlayUiSoundEffect(11);
    GameManager* pManager = GameManager::GetInstance();
    const std::string strAccount = m_pAccount ? m_pAccount->GetEditTextUTF8() : "";
    const std::string strPassword = m_pPassword ? m_pPassword->GetEditTextUTF8() : "";
    // Texts longer than the command's fields are refused, never cut: a cut
    // password would register a different one.
    if (!loginui::IsRealText(m_pAccount, kAccountHint) || strAccount.size() > kMaxField) {
        pManager->TNotify(40, "#00ccff", nullptr, nullptr);
    } else if (!loginui::IsRealText(m_pPassword, kPasswordHint) || strPassword.size() > kMaxField) {
        pManager->TNotify(41, "#00ccff", nullptr, nullptr);
    } else {
        pManager->RegAccount(strAccount.c_str(), strPassword.c_str());
    }
}

void CRegisterPage::OnRegAccountResult(int nResult, const char* pszAccount, const char* pszPassword)
{
    GameManager* pManager = GameManager::GetInstance();
    if (nResult == 1) {
        pManager->SetAccAndPassward(pszAccount, pszPassword);
        pManager->SaveLocalInfo();
        // State 7 clears the prompt page, so the notice is raised after it.
        versionupdate::CVersionUpdatePage::GetInstance()->SetState(7);
        pManager->TNotify(180023, "#00ccff", nullptr, nullptr);
    } else {
        pManager->TNotify(180045, "#00ccff", nullptr, nullptr);
    }
}

void CRegisterPage::ClearEditData()
{
    if (m_pAccount) {
        m_pAccount->Clear();
    }
    if (m_pPassword) {
        m_pPassword->Clear();
    }
}

bool CRegisterPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    const cc::CCPoint pt = pTouch->getLocation();
    const bool bAccount = loginui::InRect(m_pAccount, pt.x, pt.y);
    loginui::LiftBox(m_pAccount, m_posAccount, GetControl(3000), m_posAccountLabel, bAccount);
    const bool bPassword = loginui::InRect(m_pPassword, pt.x, pt.y);
    loginui::LiftBox(m_pPassword, m_posPassword, GetControl(3001), m_posPasswordLabel, bPassword);
    // Touching either box hides the pointing icon; a touch elsewhere brings it back.
    m_bHint = !bPassword && !bAccount;
    return bResult;
}

void CRegisterPage::keyBackClicked()
{
    m_posAccount.Restore(m_pAccount);
    m_posPassword.Restore(m_pPassword);
    m_posAccountLabel.Restore(GetControl(3000));
    m_posPasswordLabel.Restore(GetControl(3001));
    m_bHint = true;
}

void CRegisterPage::RenderPiontIcon(float fTimer, vx::ui::Window* pPosition)
{
    if (!pPosition) {
        return;
    }
    float x = pPosition->m_rect.left;
    // The icon sits 5 units to the right during the second half of each second: at 0.7 s it is
    // shifted, at 0.3 s it is not.
    if (fTimer > 0.5f && fTimer < 1.0f) {
        x += 5.0f;
    }
    vx::graphics::RenderTexture(x, pPosition->m_rect.top, m_fHintW, m_fHintH, 0xffffffff, m_hHint, false);
    if (m_fTimer >= 1.0f) {
        m_fTimer = 0.0f;
    }
}

void CRegisterPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Dialog::Render();
    loginui::UpdatePlaceholderBox(m_pAccount, kAccountHint, false);
    loginui::UpdatePlaceholderBox(m_pPassword, kPasswordHint, true);
    if (!m_bHint) {
        return;
    }
    m_fTimer += static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f;
    // Checked in filling order: no account gives 5000, an account without a password 5001, both
    // filled 5002.
    if (!loginui::IsRealText(m_pAccount, kAccountHint)) {
        m_nHintID = 5000;
    } else if (loginui::IsRealText(m_pPassword, kPasswordHint)) {
        m_nHintID = 5002;
    } else {
        m_nHintID = 5001;
    }
    if (m_hHint) {
        RenderPiontIcon(m_fTimer, GetControl(m_nHintID));
    }
}
