#pragma once
// The account-and-password login page (page-table slot 9): two placeholder
// boxes, the zone the login asks for, remember flag, the login server's
// scrolling notice, and the waiting screen (spinner, queue position, cancel)
// while the login runs. Also keeps the saved account for the start-up flow.

#include <string>
#include <vector>

#include "interface/framework/FlingScroll.h"
#include "interface/login/LoginBoxes.h"
#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class EditBox;
class ParticleSystemQuad;
class TypeFont;
}  // namespace ui
}  // namespace vx

class CLoginPage : public vx::ui::Dialog {
public:
    ~CLoginPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void keyBackClicked() override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;

    // Back to the idle page (after a refusal, a failed connect or cancel).
    void ReShow();
    // The waiting screen.
    void HideAll();
    void RenderRoleAnimation();
    void TheLoginNoticeDraw();
    std::string GetName();
    std::string GetPWD();
    void SetName(const char* pszName);
    void SetPWD(const char* pszPassword);
    // The notice under its heading, split into lines at "\r\n".
    void SetLoginNotice(const std::string& strHeading, const std::string& strText);

    int GetZoneID() const { return m_nZoneID; }
    int GetZoneCaption() const { return m_nZoneCaption; }
    bool IsRemember() const { return m_byRemember != 0; }
    void SetRemember(bool bRemember) { m_byRemember = bRemember ? 1 : 0; }
    bool IsWaiting() const { return m_byWaiting != 0; }
    float GetNoticeOffset() const { return m_notice.fOffset; }
    int GetVisibleLines() const { return m_nVisibleLines; }

    bool m_bControlsShown = true;
    // Set each time the page is shown again; the next town queues the activity notice once.
    bool m_bNoticeFlag = false;
    int m_nQueuePos = -1;
    unsigned char m_byActivityNotice = 1;
    std::string m_strNoticeHeading;
    std::vector<std::string> m_vNoticeLines;

    // Picks the zone the login asks for (saved, random open, last, none).
    void ChooseZone();

private:
    void LoginPress();
    void ShowIdle(bool bIdle);

    vx::ui::EditBox* m_pAccount = nullptr;   // 2000
    vx::ui::EditBox* m_pPassword = nullptr;  // 2001
    int m_nZoneID = 0;
    int m_nZoneCaption = 0;
    unsigned char m_byRemember = 0;
    unsigned char m_byWaiting = 0;
    int m_nLoginState = -1;
    int m_nZoneState = -1;
    float m_fSpinAngle = 0.0f;
    loginui::FlingScroll m_notice;
    int m_nVisibleLines = 1;
    int m_nTouchID = -1;
    loginui::SavedPos m_posAccount, m_posPassword, m_posAccountLabel, m_posPasswordLabel;
    unsigned int m_hFrame = 0;
    unsigned int m_hRole[3] = {0, 0, 0};
    vx::ui::ParticleSystemQuad* m_pParticle[4] = {nullptr, nullptr, nullptr, nullptr};
    float m_fRoleOffset[3][4] = {};
    int m_nRoleDir[3] = {1, 1, 1};
    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wStyle7[9] = {};
    uint16_t m_wStyle8[9] = {};
    uint16_t m_wStyle1[9] = {};
};
