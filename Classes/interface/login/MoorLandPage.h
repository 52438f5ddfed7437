#pragma once
// The landing page (page-table slot 129): shown by the start-up login state
// with the current zone, the version text, a login button that opens the
// store channel's login window, a channel log-out button and a zone button.
// After the login button it shows a waiting view until the login goes on or
// fails (30 s at most). Channel logins reported by the platform arrive here
// and become token logins with the current zone.

#include <cstdint>
#include <string>
#include <vector>

#include "interface/framework/FlingScroll.h"
#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class Control;
class ParticleSystemQuad;
class TypeFont;
}  // namespace ui
}  // namespace vx

class CMoorLandPage : public vx::ui::Dialog {
public:
    static constexpr unsigned int kWaitLimitMs = 29999;

    ~CMoorLandPage() override;
    // Only the first touch that went down is followed until it ends.
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // A cancelled touch is followed no longer (else no later touch would be).
    bool TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;

    // Store-channel token login; any of the last three texts may be null.
    void OnThreePartyReturnToken(const char* pszPlatform, const char* pszToken, const char* pszUserID,
                                 const char* pszProductCode);
    void OnFaceBookLoginReturn(const char* pszToken);
    void OnGoogleLoginReturn(const char* pszToken);
    // Queue position unknown and the main view again.
    void ControlsShow();
    // true: main view; false: waiting view.
    void ShowHGGY(bool bMain);
    // Chooses the current zone: the saved last zone when listed, else a random
    // zone of status 1, else the last listed zone, else none.
    void ServerDetected();
    // The zone chosen on the zone list; remembered as last and recent zone.
    void SetCurInfo(int nZoneID, const std::string& strName);
    std::string GetCurZoneName() const;
    int GetCurZoneID() const { return m_nCurZoneID; }
    void SetCurZoneID(int nZoneID) { m_nCurZoneID = nZoneID; }
    bool IsWaiting() const { return m_bWaiting; }
    void SetQueuePos(int nPos) { m_nQueuePos = nPos; }
    bool IsLoginPressed() const { return m_nLoginPress == 1; }
    bool IsZonePressed() const { return m_nZonePress == 1; }
    float GetNoticeOffset() const { return m_notice.fOffset; }
    int GetNoticeFlingFrames() const { return m_notice.nFrames; }
    int GetNoticeFitLines() const { return m_nFitLines; }

    bool m_bControlsShown = true;
    int m_nCurZoneID = 0;
    int m_nLastZoneID = 0;
    bool m_bWaiting = false;
    unsigned int m_dwWaitTime = 0;
    int m_nQueuePos = -1;
    // The last login handed over: account type (1 channel, 2 Facebook, 3 Google) and its texts.
    int m_nLoginType = 0;
    std::string m_strPlatform;
    std::string m_strToken;
    std::string m_strUserID;
    std::string m_strProductCode;

private:
    void ShowControl(unsigned int nID, bool bShow);
    // Every frame, both views: the three hero pictures swinging out and back.
    void RenderHeroes(uint32_t dwElapse);
    void RenderMainView(uint32_t dwElapse);
    // False when the 30 s ran out and the main view came back.
    bool RenderWaitingView(uint32_t dwElapse);
    void RenderLoginNotice();
    // The notice lines, split again only when the game manager's text changed.
    void SplitNotice();

    int m_nLoginPress = -1;
    int m_nZonePress = -1;
    int m_nTouchID = -1;
    loginui::FlingScroll m_notice;
    int m_nFitLines = 1;
    std::string m_strNotice;
    std::vector<std::string> m_vNoticeLines;
    float m_fSpinAngle = 0.0f;
    // Share of each hero picture's stroke done (0..1) and its direction.
    float m_fHeroPhase[3] = {};
    int m_nHeroDir[3] = {1, 1, 1};
    unsigned int m_hHero[3] = {};
    unsigned int m_hRound = 0;
    vx::ui::ParticleSystemQuad* m_pParticle[5] = {};
    uint16_t m_wStyle4[9] = {};
    uint16_t m_wStyle8[9] = {};
    vx::ui::TypeFont* m_pFont = nullptr;
};
