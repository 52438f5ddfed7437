/*
 * Runs the account and password login as a page with two states, idle and waiting, told apart by
 * m_byWaiting. Create sets up controls, textures and zone; LoginPress checks both boxes, calls
 * HideAll to enter the waiting state and starts the login for m_nZoneID; ReShow leads back to
 * idle. TouchBegan, TouchMoved and TouchEnded follow one finger at a time and share the press
 * states of the login and zone buttons, which Render reads to draw them pressed. HandleInput
 * serves the clickable controls, and while waiting it listens to cancel alone.
 */
#include "interface/login/LoginPage.h"

#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/login/GameServerListPage.h"
#include "interface/login/LoginArt.h"
#include "interface/login/RegisterPage.h"
#include "interface/login/VersionUpdatePage.h"
#include "interface/social/ChatRoomPage.h"
#include "net/ClientConnect.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// LoginPress and Render pass the same two ids, one to test for real input and one to maintain the
// hint, so a changed hint must change in both uses together.
constexpr int kAccountHint = 180005;
constexpr int kPasswordHint = 180006;

// The order matters: Render places system i at the left-top corner of control 3006 + i.
const char* const kParticles[4] = {"particles_effect/huo.plist", "particles_effect/yanwu.plist",
                                   "particles_effect/huoxing.plist", "particles_effect/huoxing2.plist"};

// Controls shown while idle and hidden while waiting (and the reverse for the waiting set).
const unsigned int kIdleIDs[] = {1000, 2000, 2001, 3001, 3002, 3003, 3004, 3005, 4002, 6000, 6001, 6002};
// A control in neither list keeps its visibility when the state changes; 6003, for example, is
// hidden by Create and stays so through ShowIdle.
const unsigned int kWaitIDs[] = {3000, 5001, 6004};

}  // namespace

CLoginPage::~CLoginPage()
{
    vx::graphics::DeleteTexture(m_hFrame);
    for (unsigned int& h : m_hRole) {
        vx::graphics::DeleteTexture(h);
    }
    // The null test covers a page destroyed before Create has made its particle systems.
    for (vx::ui::ParticleSystemQuad*& p : m_pParticle) {
        if (p) {
            p->release();
            p = nullptr;
        }
    }
}

// The base result is only handed back at the end and the setup runs on either way, which is why
// the control lookups here are tested before use.
bool CLoginPage::Create(const char* pszFile)
{
    const bool bResult = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    // dynamic_cast yields null for a missing control as well as for one of another type, so the
    // methods that use these two pointers directly test them first.
    m_pAccount = dynamic_cast<vx::ui::EditBox*>(GetControl(2000));
    m_pPassword = dynamic_cast<vx::ui::EditBox*>(GetControl(2001));
    if (vx::ui::Scrollbar* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(2002))) {
        pBar->ModifyStyle(8192, 0);
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
        pBar->Enable(false);
    }
    for (unsigned int nID : {3000u, 5001u, 6003u, 6004u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->ShowWindow(false);
        }
    }
    for (unsigned int nID : {3001u, 3002u, 6001u, 6002u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->ShowWindow(true);
        }
    }
    // Runs after the visibility loops above and has the last word on the controls listed in
    // kIdleIDs and kWaitIDs.
    ReShow();
    m_nTouchID = -1;
    vx::ui::Window* pArea = GetControl(4000);
    vx::ui::Window* pLine = GetControl(4001);
    const float fLineH = pLine ? pLine->m_rect.bottom - pLine->m_rect.top : 0.0f;
    m_nVisibleLines = 1;
    if (pArea && fLineH > 0.0f) {
        // The cast drops a partly visible line: an area 200 high with lines of 30 gives 6.67, so 6
        // lines. An area lower than one line gives 0, which is raised to 1 below.
        m_nVisibleLines = static_cast<int>((pArea->m_rect.bottom - pArea->m_rect.top) / fLineH);
    }
    if (m_nVisibleLines <= 0) {
        m_nVisibleLines = 1;
    }
    // These home positions must be taken before a touch can lift the boxes, because LiftBox and
    // keyBackClicked work from them.
    m_posAccount.Take(m_pAccount);
    m_posPassword.Take(m_pPassword);
    m_posAccountLabel.Take(GetControl(3003));
    m_posPasswordLabel.Take(GetControl(3004));
    m_byRemember = getIntegerForKey("ischeck") != 0 ? 1 : 0;
    // Has to follow the base Create, since it writes the zone's caption and name into controls
    // 3001 and 3002.
    ChooseZone();
    m_hFrame = vx::graphics::CreateTexture("interfacetexture/yuan_dl.png");
    for (int i = 0; i < 3; ++i) {
        m_hRole[i] = vx::graphics::CreateTexture(loginui::kHeroTextures[i]);
    }
    for (int i = 0; i < 4; ++i) {
        // A repeated Create keeps the particle systems that already exist.
        if (!m_pParticle[i]) {
            m_pParticle[i] = vx::ui::ParticleSystemQuad::create(kParticles[i]);
        }
    }
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStyle1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStyle7);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStyle8);
    return bResult;
}

// Tries the saved zone first, whatever its status, then a random zone with status 1, then the last
// one in the list. With zones 1, 2 and 3 of status 0, 1 and 1 and nothing saved, the pick falls on
// 2 or 3. The caption tells the cases apart: 180002 for the saved zone, 180003 for a picked one,
// 180007 when the list is empty.
void CLoginPage::ChooseZone()
{
    const std::vector<versionupdate::tagGameServerInfo>& zones = versionupdate::GetServerListInfo();
    const int nLast = getIntegerForKey("lastzoneid");
    const versionupdate::tagGameServerInfo* pZone = nullptr;
    if (nLast != 0) {
        for (const versionupdate::tagGameServerInfo& zone : zones) {
            if (zone.dwZoneID == static_cast<uint32_t>(nLast)) {
                pZone = &zone;
                m_nZoneCaption = 180002;
                break;
            }
        }
    }
    if (!pZone) {
        // Holds pointers into the server list, which is not changed while this method runs.
        std::vector<const versionupdate::tagGameServerInfo*> open;
        for (const versionupdate::tagGameServerInfo& zone : zones) {
            if (zone.dwStatus == 1) {
                open.push_back(&zone);
            }
        }
        if (!open.empty()) {
            // The upper limit is size - 1, so three open zones ask for an index from 0 to 2; the
            // empty test above keeps the limit from becoming -1.
            pZone = open[static_cast<size_t>(vx::math::MathRandNumber(0, static_cast<int>(open.size()) - 1))];
        } else if (!zones.empty()) {
            pZone = &zones.back();
        }
        m_nZoneCaption = pZone ? 180003 : 180007;
    }
    // Zone id 0 stands for no zone, matching the test of the saved id above.
    m_nZoneID = pZone ? static_cast<int>(pZone->dwZoneID) : 0;
    if (vx::ui::Window* p = GetControl(3001)) {
        p->SetWindowText(loginui::CText(m_nZoneCaption));
    }
    if (vx::ui::Window* p = GetControl(3002)) {
        p->SetWindowText(pZone ? pZone->strName.c_str() : "");
    }
}

void CLoginPage::ShowIdle(bool bIdle)
{
    for (unsigned int nID : kIdleIDs) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->ShowWindow(bIdle);
        }
    }
    for (unsigned int nID : kWaitIDs) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->ShowWindow(!bIdle);
        }
    }
}

void CLoginPage::ReShow()
{
    // Resets everything a login attempt may have left behind: the spinner, the queue position and
    // both button presses, where -1 means none and 1 means pressed.
    m_bNoticeFlag = true;
    m_fSpinAngle = 0.0f;
    m_nQueuePos = -1;
    m_nLoginState = -1;
    m_nZoneState = -1;
    m_byWaiting = 0;
    m_byActivityNotice = 1;
    m_bControlsShown = true;
    ShowIdle(true);
}

// Setting m_byWaiting is what switches the page over: Render then draws the spinner, TouchBegan
// refuses new touches and HandleInput reacts to cancel only.
void CLoginPage::HideAll()
{
    m_byWaiting = 1;
    m_bControlsShown = false;
    ShowIdle(false);
}

std::string CLoginPage::GetName()
{
    return m_pAccount ? m_pAccount->GetEditTextUTF8() : "";
}

std::string CLoginPage::GetPWD()
{
    return m_pPassword ? m_pPassword->GetEditTextUTF8() : "";
}

void CLoginPage::SetName(const char* pszName)
{
    if (!m_pAccount) {
        return;
    }
    // Clearing first makes the new name replace the old one; a null or empty name therefore just
    // empties the box.
    m_pAccount->Clear();
    if (pszName && *pszName) {
        m_pAccount->InsertText(pszName);
    }
}

void CLoginPage::SetPWD(const char* pszPassword)
{
    if (!m_pPassword) {
        return;
    }
    m_pPassword->Clear();
    if (pszPassword && *pszPassword) {
        // Password mode goes on before the text is inserted, so the password does not enter a box
        // still in plain mode.
        m_pPassword->SetPassword(true);
        m_pPassword->InsertText(pszPassword);
    }
}

void CLoginPage::SetLoginNotice(const std::string& strHeading, const std::string& strText)
{
    m_strNoticeHeading = strHeading;
    // The text is split once here, so drawing each frame works on ready-made lines.
    loginui::SplitLines(strText, m_vNoticeLines);
}

void CLoginPage::HandleInput()
{
    CInterface* pTable = gm::GetInterface();
    if (m_byWaiting) {
        // Cancel ends the connection, then resets the page before hiding it, so that it is idle
        // when it is next shown.
        if (loginui::Clicked(GetControl(6004))) {
            if (vx::net::ClientConnect* pConnect = gm::GetClientConnect()) {
                pConnect->Disconnect();
            }
            ReShow();
            if (pTable && pTable->GetGameServerListPage()) {
                pTable->GetGameServerListPage()->Open();
            }
            ShowWindow(false);
        }
        // Leaving here keeps the register and remember controls without effect while a login runs.
        return;
    }
    if (loginui::Clicked(GetControl(6001))) {
        PlayUiSoundEffect(11);
        versionupdate::CVersionUpdatePage::GetInstance()->SetState(8);
        if (pTable && pTable->GetRegisterPage()) {
            pTable->GetRegisterPage()->ClearEditData();
        }
    } else if (loginui::Clicked(GetControl(4002))) {
        m_byRemember = m_byRemember ? 0 : 1;
    }
}

// Starts a login only if both boxes hold text of the player's own; otherwise it shows notice
// 180018 and the page stays idle. Either way the login button is released at the end.
void CLoginPage::LoginPress()
{
    // Local copies own their memory, so the c_str() pointers stay valid throughout the FastLogin
    // call.
    const std::string strAccount = GetName();
    const std::string strPassword = GetPWD();
    if (loginui::IsRealText(m_pAccount, kAccountHint) && loginui::IsRealText(m_pPassword, kPasswordHint)) {
        // The waiting state is entered before FastLogin, because a ReShow made from within that
        // call would otherwise be overwritten.
        HideAll();
        CInterface* pTable = gm::GetInterface();
        if (pTable && pTable->GetChatRoomPage()) {
            pTable->GetChatRoomPage()->ClearMsg();
        }
        if (pTable && pTable->GetMiniMapPage()) {
            pTable->GetMiniMapPage()->Reset();
        }
        // An unreachable login server answers nothing: the page waits until cancel.
        GameManager::GetInstance()->FastLogin(strAccount.c_str(), strPassword.c_str(), m_nZoneID);
    } else {
        gm::TNotify(180018, "#00ccff", nullptr, nullptr);
    }
    m_nLoginState = -1;
}

bool CLoginPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The base dialog sees the touch first, so its controls receive it even when this page goes on
    // to ignore it.
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (m_byWaiting) {
        return false;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Each box is told whether this touch lies inside it, so touching the password box passes true
    // for that one and false for the account box, and a touch elsewhere passes false for both.
    // This comes before the finger check, so a second finger also counts.
    loginui::LiftBox(m_pAccount, m_posAccount, GetControl(3003), m_posAccountLabel,
                     loginui::InRect(m_pAccount, pt.x, pt.y));
    loginui::LiftBox(m_pPassword, m_posPassword, GetControl(3004), m_posPasswordLabel,
                     loginui::InRect(m_pPassword, pt.x, pt.y));
    // One finger is followed at a time; the id is freed in TouchEnded.
    if (m_nTouchID != -1) {
        return false;
    }
    m_nTouchID = pTouch->getID();
    if (m_nLoginState == -1 && loginui::InRect(GetControl(6000), pt.x, pt.y)) {
        PlayUiSoundEffect(10);
        m_nLoginState = 1;
        return bResult;
    }
    if (m_nZoneState == -1 && loginui::InRect(GetControl(6002), pt.x, pt.y)) {
        PlayUiSoundEffect(13);
        m_nZoneState = 1;
        return bResult;
    }
    // An earlier drag is dropped first. A new one starts only if there is something to scroll: 10
    // lines with 6 visible qualify, 6 lines do not.
    m_notice.bDrag = false;
    if (loginui::InRect(GetControl(4000), pt.x, pt.y) && static_cast<int>(m_vNoticeLines.size()) > m_nVisibleLines) {
        m_notice.Begin(pt.x, pt.y);
    }
    return bResult;
}

bool CLoginPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Sliding off the button cancels the press, and sliding back does not restore it, since only
    // TouchBegan sets the state to 1.
    if (m_nLoginState == 1 && !loginui::InRect(GetControl(6000), pt.x, pt.y)) {
        m_nLoginState = -1;
        return bResult;
    }
    if (m_nZoneState == 1 && !loginui::InRect(GetControl(6002), pt.x, pt.y)) {
        m_nZoneState = -1;
        return bResult;
    }
    if (static_cast<int>(m_vNoticeLines.size()) > m_nVisibleLines && m_notice.bDrag) {
        m_notice.Move(pt.x, pt.y);
    }
    return bResult;
}

bool CLoginPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    // No hit test is needed, because TouchMoved has already cancelled a press whose finger left
    // the button.
    if (m_nLoginState == 1) {
        LoginPress();
    } else if (m_nZoneState == 1) {
        CInterface* pTable = gm::GetInterface();
        if (pTable && pTable->GetGameServerListPage()) {
            // The page hides only once the server list is open, so the player is not left without
            // either of them.
            pTable->GetGameServerListPage()->Open();
            ShowWindow(false);
        }
        m_nZoneState = -1;
    } else if (loginui::InRect(GetControl(4000), pt.x, pt.y) && m_notice.FarFromStart(pt.x, pt.y) &&
               static_cast<int>(m_vNoticeLines.size()) > m_nVisibleLines && m_notice.bDrag) {
        m_notice.Release();
    }
    return bResult;
}

// Puts both boxes and their labels back where Create found them.
void CLoginPage::keyBackClicked()
{
    m_posAccount.Restore(m_pAccount);
    m_posPassword.Restore(m_pPassword);
    m_posAccountLabel.Restore(GetControl(3003));
    m_posPasswordLabel.Restore(GetControl(3004));
}

void CLoginPage::RenderRoleAnimation()
{
    const uint32_t dwElapse = vx::time::GetTimeElapse();
    // k is the number of frames of this length in a 1.2 s stroke: at 16 ms it is 75, so each frame
    // moves the edges by 1/75 of their stroke. A frame of 0 ms leaves k at 0 and skips the step,
    // which avoids a division by zero.
    const float k = dwElapse > 0 ? 1000.0f / static_cast<float>(dwElapse) * 1.2f : 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (k > 0.0f) {
            for (int j = 0; j < 4; ++j) {
                m_fRoleOffset[i][j] += static_cast<float>(m_nRoleDir[i]) * loginui::kHeroStroke[i][j] / k;
            }
            // Edge 0 decides the turn for the whole picture. The end is its full stroke on the way
            // out and 0 on the way back, and the comparison flips with the sign of the stroke:
            // with a stroke of -30, the way out ends once the offset is at or below -30.
            const float fEnd = m_nRoleDir[i] > 0 ? loginui::kHeroStroke[i][0] : 0.0f;
            const bool bReached = loginui::kHeroStroke[i][0] >= 0.0f ? (m_nRoleDir[i] > 0 ? m_fRoleOffset[i][0] >= fEnd
                                                                                : m_fRoleOffset[i][0] <= fEnd)
                                                          : (m_nRoleDir[i] > 0 ? m_fRoleOffset[i][0] <= fEnd
                                                                                : m_fRoleOffset[i][0] >= fEnd);
            if (bReached) {
                m_fRoleOffset[i][0] = fEnd;
                m_nRoleDir[i] = -m_nRoleDir[i];
            }
        }
        vx::ui::Window* pRect = GetControl(1001 + static_cast<unsigned int>(i));
        if (m_hRole[i] && pRect) {
            loginui::DrawPicture(pRect->m_rect, m_hRole[i], m_fRoleOffset[i]);
        }
    }
}

void CLoginPage::TheLoginNoticeDraw()
{
    vx::ui::Window* pArea = GetControl(4000);
    vx::ui::Window* pLine = GetControl(4001);
    vx::ui::Scrollbar* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(2002));
    if (!pArea || !pLine) {
        return;
    }
    const float fLineH = pLine->m_rect.bottom - pLine->m_rect.top;
    // The result says whether the notice scrolls at all, and the bar is shown to match.
    const bool bScroll =
        loginui::ScrollNotice(m_notice, static_cast<int>(m_vNoticeLines.size()), m_nVisibleLines, fLineH, pBar);
    if (pBar) {
        pBar->ShowWindow(bScroll);
    }
    if (m_pFont && fLineH > 0.0f) {
        loginui::DrawNoticeLines(m_pFont, pArea->m_rect, pLine->m_rect, m_notice.fOffset, m_vNoticeLines,
                                 m_nVisibleLines);
    }
}

// Paints from back to front, so the order of the blocks decides what covers what: background,
// heroes, then the spinner or the idle view, the controls, the notice panel with its lines, and
// the foreground.
void CLoginPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (!m_pFont) {
        // The font is fetched on the first visible frame and kept, so users of m_pFont before that
        // must expect null.
        m_pFont = pUI->GetTypeFont(0);
    }
    DrawBackGround();
    RenderRoleAnimation();
    if (m_byWaiting) {
        // Elapsed milliseconds times 0.1 turn the spinner by 100 units a second at any frame rate.
        m_fSpinAngle += static_cast<float>(vx::time::GetTimeElapse()) * 0.1f;
        loginui::DrawWaiting(m_pFont, GetControl(5001), GetControl(6004), GetControl(3000), m_fSpinAngle, m_nQueuePos);
    } else {
        if (vx::ui::Window* pFrame = GetControl(1000); pFrame && m_hFrame) {
            loginui::DrawPicture(pFrame->m_rect, m_hFrame);
        }
        if (m_pFont) {
            m_pFont->BeginRenderText();
            for (unsigned int nID : {3003u, 3004u}) {
                vx::ui::Window* pCell = GetControl(nID);
                if (!pCell) {
                    continue;
                }
                const char* pszText = loginui::CText(nID == 3003u ? 180015 : 180016);
                const float w = m_pFont->GetWidthFromString(pszText);
                // Centres the text in its cell: with top 100, bottom 140 and font size 20, y is
                // (240 - 20) / 2 = 110. The x below aligns it to the right edge.
                const float y = (pCell->m_rect.top + pCell->m_rect.bottom - static_cast<float>(m_pFont->GetFontSize())) * 0.5f;
                m_pFont->RenderText(pCell->m_rect.right - w, y, pszText, 0xffffffff, 1.0f);
            }
            m_pFont->EndRenderText();
        }
        if (vx::ui::Window* pCheck = GetControl(4002)) {
            pUI->DrawIconBegin(0, false);
            pUI->DrawIcon(&pCheck->m_rect, 0xffffffff, 61);
            if (m_byRemember) {
                // Drawn second so that it lies over icon 61, which is drawn in both cases.
                pUI->DrawIcon(&pCheck->m_rect, 0xffffffff, 60);
            }
            pUI->DrawIconEnd();
        }
        loginui::UpdatePlaceholderBox(m_pAccount, kAccountHint, false);
        loginui::UpdatePlaceholderBox(m_pPassword, kPasswordHint, true);
        pUI->DrawIconBegin(3, false);
        const unsigned int kButtons[2] = {6000, 6002};
        const int nStates[2] = {m_nLoginState, m_nZoneState};
        for (int i = 0; i < 2; ++i) {
            // The index serves as icon number too, so 0 must stay the login button and 1 the zone
            // button in both arrays.
            loginui::DrawButtonIcon(GetControl(kButtons[i]), static_cast<unsigned int>(i), nStates[i] == 1);
        }
        pUI->DrawIconEnd();
        vx::ui::Static::DrawImageBegin(0);
        for (unsigned int nID : {3001u, 3002u}) {
            if (vx::ui::Window* p = GetControl(nID)) {
                vx::ui::Static::DrawImage(p->m_rect, m_wStyle7, false, 0xffffffff);
            }
        }
        vx::ui::Static::DrawImageEnd();
        // The particle systems get their step in seconds, 0.016 for a 16 ms frame. They are
        // advanced only in this branch and so stand still while the page waits.
        const float dt = static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f;
        for (int i = 0; i < 4; ++i) {
            vx::ui::Window* pAnchor = GetControl(3006 + static_cast<unsigned int>(i));
            if (m_pParticle[i] && pAnchor) {
                m_pParticle[i]->setPosition(kmVec2{pAnchor->m_rect.left, pAnchor->m_rect.top});
                m_pParticle[i]->update(dt);
                m_pParticle[i]->draw();
            }
        }
    }
    // Comes after the images behind 3001 and 3002, so that the text of those controls is not
    // covered.
    DrawControl();
    if (vx::ui::Window* p = GetControl(3010)) {
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(p->m_rect, m_wStyle8, false, 0xffffffff);
        vx::ui::Static::DrawImageEnd();
    }
    if (m_pFont) {
        char szVersion[32];
        vx::format::Format(szVersion, sizeof(szVersion), "Ver:2.0.%d", 1);
        m_pFont->BeginRenderText();
        const float w = m_pFont->GetWidthFromString(szVersion);
        // Subtracting the text's width ends it at the right edge: a width of 90 on a design 1280
        // wide starts at 1190.
        m_pFont->RenderText(static_cast<float>(vx::graphics::GetDesignWidth()) - w, 0.0f, szVersion, 0xffffffff, 1.0f);
        if (vx::ui::Window* p = GetControl(3011)) {
            m_pFont->RenderText(p->m_rect, loginui::CText(40054), 0xfffeeba8, 0xfffeeba8, 0xffd47c25, 0xffd47c25,
                                0xff000000, 1.0f, 1.1f);
        }
        m_pFont->EndRenderText();
    }
    // Must follow the drawing of panel 3010, or the panel would cover the lines.
    TheLoginNoticeDraw();
    DrawForeground();
}
