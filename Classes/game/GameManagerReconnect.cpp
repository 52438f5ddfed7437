// Keep-alive replies, the game-server login reply and the reconnection
// dialogue: a lost connection is offered again with a yes/no box, the yes
// answer reconnects without a login and sends the token reconnection (plain),
// after which the cipher resumes under the token key; once it is accepted, a
// scene request the lost connection refused goes out. Three failed attempts
// in a row, a refused reconnection or another device logging in send the
// player back to the start-up page.

#include <cstring>
#include <string>

#include "game/GameManager.h"
#include "interface/social/ChatRoomPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/login/LoginPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/login/MoorLandPage.h"
#include "interface/login/VersionUpdatePage.h"
#include "interface/framework/WaitingPage.h"
#include "net/ClientConnect.h"
#include "net/MsgReader.h"
#include "platform/linux/CCDevice.h"
#include "platform/linux/PlatformBridge.h"
#include "scene/Scene.h"
#include "vxConsole.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "interface/login/NewCreateRolePage.h"

// Failed attempts in a row. ReconnectServerFailed raises it; a successful connection, the third
// failure and the return to the start-up page set it back to 0.
int g_connectCount = 0;

namespace {

// A reconnection reply missing this long counts as a failed attempt.
const uint32_t kReconnectReplyTimeoutMs = 10000;

// The language text as a message-box text of at most 255 characters.
std::string BoxText(int nStringID)
{
    std::string text = vx::language::GetStringByID(nStringID);
    if (text.size() > 255) {
        text.resize(255);
    }
    return text;
}

// May be null before the interface exists, so each caller tests the result before using it.
CInterface* Pages()
{
    return GameManager::GetInstance()->GetInterface();
}

// Closes the waiting page when it is shown; true when it was.
bool CloseWaitingPage()
{
    CWaitingPage* pWaiting = Pages() ? Pages()->GetWaittingPage() : nullptr;
    if (pWaiting && pWaiting->IsVisible()) {
        pWaiting->Close();
        return true;
    }
    return false;
}

// The yes button runs OnReconnectGameLogic and the no button OnReturnVerstionUpdate, so either
// answer leads out of the lost connection. Without a message box nothing is offered.
void OfferReconnect(int nStringID)
{
    CMsgBoxPage* pBox = Pages() ? Pages()->GetMsgBoxPage() : nullptr;
    if (pBox) {
        pBox->Open(BoxText(nStringID).c_str(), EMSG_YESNO, OnReconnectGameLogic, OnReturnVerstionUpdate, 70, 71, 30140,
                   false, false);
    }
}

// Back to the start-up page's version check and reloading.
void BackToStartUp()
{
    // Pages are hidden and the player deleted before the state changes, so the version page takes
    // over with nothing of the old session on screen.
    GameManager* pManager = GameManager::GetInstance();
    if (Pages()) {
        Pages()->HideAll();
    }
    pManager->DeleteMainPlayer();
    pManager->m_eGameState = E_VERSIONUPDATE;
    versionupdate::CVersionUpdatePage::GetInstance()->SetState(2);
}

// The login and reconnection replies reset three values of the scene overlay.
void ResetOverlayValues()
{
    if (CEssentialInformation* pInfo = Pages() ? Pages()->GetEssentialInformation() : nullptr) {
        pInfo->ResetDisplayValues(255, 0, 0);
    }
}

// The game clock jumps to the server's value; the last ping reply follows, so
// the silence rule's unsigned difference does not wrap.
void AdoptGameClock(uint32_t dwTime)
{
    vx::time::SetCurTime(dwTime);
    GameManager::GetInstance()->m_dwLastPingReply = dwTime;
}

}  // namespace

// The reply carries back the send time at offset 6, and the round trip is the clock minus that:
// sent at 1000 and received at 1080 gives 80. A message too short for the field leaves both stored
// times as they were.
bool GameManager::HandlePingServer(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_PING_SERVER\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwSent = reader.U32(6);
    if (!reader.Ok()) {
        return true;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    m_dwPingRoundTrip = dwNow - dwSent;
    m_dwLastPingReply = dwNow;
    return true;
}

// Handles the login reply. Result 1 adopts the server clock and marks the connection usable, -2
// shows a box whose OK button runs QuitLogS, and other results change nothing but the message
// sequence base.
bool GameManager::HandleTokenCheck(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_TOKEN_CHECK\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nResult = reader.I32(774);
    const uint32_t dwTime = reader.U32(778);
    const uint32_t dwSeqBase = reader.U32(782);
    // The fields are read first and checked once here. The last one ends at byte 786, and nothing
    // read from a shorter message is used.
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_CG_TOKEN_CHECK: %d bytes, ignored\n", nLen);
        return true;
    }
    if (nResult == -2) {
        if (CMsgBoxPage* pBox = m_pInterface ? m_pInterface->GetMsgBoxPage() : nullptr) {
            pBox->Open(BoxText(40035).c_str(), EMSG_OK, QuitLogS, nullptr, 30136, 0, 30140, false, false);
        }
    } else if (nResult == 1) {
        AdoptGameClock(dwTime);
        vx::net::bIsConnect = true;
        ResetOverlayValues();
    }
    // Taken over for every result, refusals included, as long as the message was complete.
    vx::net::g_externMsgIncresID = dwSeqBase;
    return true;
}

// Answers the request sent by ReconnectServerSuc. Result -1 goes back to the start-up page, 1
// resumes play, and any other value merely ends the wait.
bool GameManager::HandleTokenReconnection(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_TOKEN_RECONNECTION\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nResult = reader.I32(10);
    const uint32_t dwTime = reader.U32(86);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_CG_TOKEN_RECONNECTION: %d bytes, ignored\n", nLen);
        return true;
    }
    // Stops the timeout in CheckReconnectReply. It comes after the length check, so a message that
    // is too short leaves the timeout running.
    vx::net::g_waitReconnectReponseState = false;
    if (nResult == -1) {
        BackToStartUp();
    } else if (nResult == 1) {
        AdoptGameClock(dwTime);
        vx::net::bIsConnect = true;
        ResetOverlayValues();
        // Goes last, once the clock is set and the connection is marked usable again.
        SendRefusedSceneRequest();
    }
    return true;
}

// Meant to be called repeatedly; it does nothing unless a reconnection request is waiting for its
// reply. A request sent at 5000 still waits at 15000 and counts as failed from 15001.
void GameManager::CheckReconnectReply()
{
    if (!vx::net::g_waitReconnectReponseState || !m_pClientConnect ||
        vx::time::GetCurTime() - m_dwReconnectSentTime <= kReconnectReplyTimeoutMs) {
        return;
    }
    vx::console::OutputEx(12, "no reconnection reply within %u ms\n", kReconnectReplyTimeoutMs);
    // Cleared first so that the next call does not count the same attempt again. The connection is
    // closed before the failure is handled, because the player may be offered a new attempt
    // straight away.
    vx::net::g_waitReconnectReponseState = false;
    m_pClientConnect->Disconnect();
    ReconnectServerFailed();
}

// Offers a reconnection when the connection is neither up nor being made. It can be called over
// and over: once the offer is on screen, the visible message box stops further calls.
void GameManager::CheckAndConnnectLogin()
{
    if (!m_pClientConnect || m_pClientConnect->IsConnected() || m_pClientConnect->IsConnecting()) {
        return;
    }
    // In these states there is no running game to resume. For a visible role creation page,
    // NetworkDisconnection shows its own box.
    if (m_eGameState == E_VERSIONUPDATE || m_eGameState == E_CREATEROLE || m_eGameState == E_SELECTROLE) {
        return;
    }
    CMsgBoxPage* pBox = m_pInterface ? m_pInterface->GetMsgBoxPage() : nullptr;
    // OfferReconnect uses this same box, so a visible one must be left alone or the question the
    // player is answering would be replaced.
    if (!pBox || pBox->IsVisible()) {
        return;
    }
    ClearAllSceneGuide();
    if (CChatRoomPage* pChat = m_pInterface->GetChatRoomPage()) {
        if (pChat->IsVisible()) {
            pChat->Close();
        }
        pChat->ClearMsg();
    }
    // The waiting page is closed before the box opens, and whether it was showing picks the text:
    // 68 if it was, 64 if not.
    OfferReconnect(CloseWaitingPage() ? 68 : 64);
}

// Tells the player about the loss only while the role creation page is visible and no box is open;
// otherwise it just logs. During play the offer comes from CheckAndConnnectLogin.
void GameManager::NetworkDisconnection()
{
    if (!m_pInterface) {
        vx::console::OutputEx(12, "connection lost\n");
        return;
    }
    vx::ui::Dialog* pRolePage = m_pInterface->GetNewCreateRolePage();
    CMsgBoxPage* pBox = m_pInterface->GetMsgBoxPage();
    vx::console::OutputEx(12, "connection lost\n");
    if (!pRolePage || !pRolePage->IsVisible() || !pBox || pBox->IsVisible()) {
        return;
    }
    // There is just an OK button, which runs ReturnLogin: this box offers no reconnection.
    pBox->Open(BoxText(75).c_str(), EMSG_OK, ReturnLogin, nullptr, 74, 0, 30140, false, false);
}

// The yes answer of the reconnection box. It connects to the stored logic server without blocking,
// and the outcome arrives through ReconnectServerSuc or ReconnectServerFailed.
void OnReconnectGameLogic(void* pParam)
{
    (void)pParam;
    GameManager* pManager = GameManager::GetInstance();
    vx::net::ClientConnect* pConnect = pManager->GetClientConnect();
    if (!pConnect) {
        return;
    }
    // Opened before connecting, because both outcomes take it down again: through
    // CloseWaitingPage, or through HideAll after the third failure.
    if (CWaitingPage* pWaiting = Pages() ? Pages()->GetWaittingPage() : nullptr) {
        pWaiting->Open(nullptr);
    }
    const versionupdate::tagLogicServerInfo& info = versionupdate::GetLogicServerInfo();
    pConnect->SetServerAddr(info.strIP.c_str(), info.nPort, false);
    // Connected at once: the connection calls neither function, so the request goes out here.
    if (pConnect->ConnectServerNoBlock(ReconnectServerSuc, ReconnectServerFailed)) {
        ReconnectServerSuc();
    }
}

// Runs once the socket is connected, which is not yet a resumed session: it sends the token
// request and starts the wait that HandleTokenReconnection or CheckReconnectReply ends.
void ReconnectServerSuc()
{
    GameManager* pManager = GameManager::GetInstance();
    vx::net::ClientConnect* pConnect = pManager->GetClientConnect();
    // Being connected ends the row of failures, even if the reply to the request is later missed.
    // That miss then counts as the first failure of a new row.
    g_connectCount = 0;
    if (!pConnect) {
        return;
    }
    const versionupdate::tagLogicServerInfo& info = versionupdate::GetLogicServerInfo();
    const std::string strChannel = cc::getDeviceChannelCode();
    Cmd::stTokenReconnectCmd cmd;
    Cmd::InitCommand(cmd, Cmd::CMD_GAME, Cmd::MSG_CG_TOKEN_RECONNECTION);
    cmd.dwAccountID = pManager->m_dwAccountID;
    if (CScene* pScene = pManager->GetCurrentScene()) {
        const int nType = pScene->SceneType;
        // Scene types 0 and 9 send 1, others 0. Without a current scene this field and the scene
        // id keep what InitCommand left in them.
        cmd.nTownOrResult = (nType == 0 || nType == 9) ? 1 : 0;
        cmd.dwSceneID = static_cast<uint32_t>(pScene->GetGameObjectProperty()->dwID);
    }
    vx::net::CopyTextField(cmd.szToken, sizeof(cmd.szToken), info.strToken.c_str());
    vx::net::CopyTextField(cmd.szClientID, sizeof(cmd.szClientID), cc::getDeviceIMEI().c_str());
    vx::net::CopyTextField(cmd.szClientOS, sizeof(cmd.szClientOS), cc::getDeviceOSVersion().c_str());
    vx::net::CopyTextField(cmd.szUnionAlias, sizeof(cmd.szUnionAlias), strChannel.c_str());
    vx::net::CopyTextField(cmd.szClientScreen, sizeof(cmd.szClientScreen), cc::getDeviceWeithAndHeight().c_str());
    vx::net::CopyTextField(cmd.szModel, sizeof(cmd.szModel), cc::getDeviceModel().c_str());
    vx::net::CopyTextField(cmd.szChannel, sizeof(cmd.szChannel), strChannel.c_str());
    vx::net::CopyTextField(cmd.szMac, sizeof(cmd.szMac), cc::getDeviceMacAddress().c_str());
    vx::net::CopyTextField(cmd.szBridge20, sizeof(cmd.szBridge20), cc::CallJavaFunction(20, "").c_str());
    // Must stay ahead of the two cipher lines below: this request goes out plain, and what follows
    // it is under the token key.
    pConnect->SendMsg(&cmd.head, sizeof(cmd));
    vx::net::g_waitReconnectReponseState = true;
    // Start of the ten seconds that CheckReconnectReply measures.
    pManager->m_dwReconnectSentTime = vx::time::GetCurTime();
    vx::net::bIsEncypt = true;
    // Takes as many bytes as the key holds, so szToken must not be shorter than the key. It copies
    // from the command field, which holds the token exactly as it was sent.
    std::memcpy(vx::net::key, cmd.szToken, sizeof(vx::net::key));
    // The token itself is kept out of the log; asterisks are printed in its place.
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,accid:%d ,token:%s]\n", cmd.head.byCmd,
                          cmd.head.byParam, static_cast<int>(cmd.dwAccountID), "***");
    // Time spent disconnected must not count as server silence, so the ping clock starts again
    // here.
    pManager->m_dwLastPingReply = vx::time::GetCurTime();
    CloseWaitingPage();
}

// Failures one and two offer the yes/no box again; the third goes back to the start-up page
// without asking.
void ReconnectServerFailed()
{
    ++g_connectCount;
    if (g_connectCount > 2) {
        g_connectCount = 0;
        OnReturnVerstionUpdate(nullptr);
        return;
    }
    OfferReconnect(CloseWaitingPage() ? 68 : 64);
}

// Serves both as the no answer of the reconnection box and as the way out after the third failure.
// The count is cleared so that a later loss gets its full number of attempts.
void OnReturnVerstionUpdate(void* pParam)
{
    (void)pParam;
    g_connectCount = 0;
    BackToStartUp();
}

// Leaves the role creation page after a lost connection. Unlike BackToStartUp it hides no pages,
// closes the connection itself and puts the version page in state 7 instead of 2, then shows the
// landing page's controls again.
void ReturnLogin(void* pParam)
{
    (void)pParam;
    GameManager* pManager = GameManager::GetInstance();
    pManager->DeleteMainPlayer();
    pManager->m_eGameState = E_VERSIONUPDATE;
    if (pManager->GetClientConnect()) {
        pManager->GetClientConnect()->Disconnect();
    }
    if (CMilitaryOfficerMainPage* pGenerals = Pages() ? Pages()->GetMilitaryOfficerMainPage() : nullptr) {
        pGenerals->DeletGeneral();
    }
    versionupdate::CVersionUpdatePage::GetInstance()->SetState(7);
    if (CMoorLandPage* pLanding = Pages() ? Pages()->GetMoorLandPage() : nullptr) {
        pLanding->ControlsShow();
    }
}

// Takes the same steps as BackToStartUp, and in addition clears the other-login flag and makes
// platform call 5 before the player is deleted.
void OnYseOtherAccountLogin(void* pParam)
{
    (void)pParam;
    GameManager* pManager = GameManager::GetInstance();
    if (Pages()) {
        Pages()->HideAll();
    }
    pManager->m_bOtherLogin = false;
    cc::CallJavaFunction(5, "");
    pManager->DeleteMainPlayer();
    pManager->m_eGameState = E_VERSIONUPDATE;
    versionupdate::CVersionUpdatePage::GetInstance()->SetState(2);
}

// Runs from the OK button after login result -2. It returns to state 7 and shows the login page
// again, leaving the connection as it is.
void QuitLogS(void* pParam)
{
    (void)pParam;
    GameManager* pManager = GameManager::GetInstance();
    pManager->DeleteMainPlayer();
    pManager->m_eGameState = E_VERSIONUPDATE;
    versionupdate::CVersionUpdatePage::GetInstance()->SetState(7);
    if (CLoginPage* pLogin = Pages() ? Pages()->GetLoginPage() : nullptr) {
        pLogin->ReShow();
    }
}
