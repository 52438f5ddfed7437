// Login-server protocol of the game manager: the senders of the version
// check, the logins, registration, the debug login and the device post, the
// game-server login command built for the start-up page, the saved account,
// and msgLoginParse for every byCmd 2 message. Passwords, tokens and keys
// never reach a log: their fields print as "***".

#include <cstring>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "game/GameManagerMsg.h"
#include "game/SecretStore.h"
#include "data/PublicDefineConfig.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/login/LoginPage.h"
#include "interface/login/MoorLandPage.h"
#include "interface/login/RegisterPage.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "net/MsgReader.h"
#include "platform/CCCommon.h"
#include "platform/linux/CCDevice.h"
#include "platform/linux/PlatformBridge.h"
#include "support/user_default/CCUserDefault.h"
#include "vxConsole.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"

using vx::net::CopyTextField;
using vx::net::MsgReader;

// Gate of DebugLogin, which returns without connecting while this is false.
bool g_bDebugLogin = false;

namespace {

// Handed to the log formats in place of a password or token, so the format keeps its field and the
// value stays out.
const char kHidden[] = "***";
// Longest product code a 2/9 command carries.
const size_t kMaxProductCode = 255;
// Size of one entry of the 2/4 zone list.
const size_t kZoneEntrySize = 91;
// How long the rest of a login reply may take after the zone list.
const uint32_t kLoginReplyGraceMs = 5000;

// The field size is deduced from the array type, so it cannot disagree with the struct. A plain
// char pointer does not compile here, which rules out passing the size of a pointer by mistake.
template <size_t N>
void SetText(char (&field)[N], const std::string& text)
{
    CopyTextField(field, N, text.c_str());
}

// Account-and-password login (type 1) asking for the zone.
void FillAccountLogin(Cmd::stAccountLoginCmd& cmd, int nZoneID, const char* pszAccount, const char* pszPassword)
{
    Cmd::InitCommand(cmd, Cmd::CMD_LOGIN, Cmd::MSG_CL_PARAM_ACCOUNTLOGIN);
    cmd.dwType = 1;
    cmd.dwZoneID = static_cast<uint32_t>(nZoneID);
    SetText(cmd.szDeviceID, cc::GetLocalMacAddress());
    SetText(cmd.szAccount, pszAccount);
    SetText(cmd.szPassword, pszPassword);
}

}  // namespace

// Replaces the current connection with one to a login server. On true m_pClientConnect is known to
// exist, which is why the senders use it without their own test. On false the old connection is
// already dropped, unless there was no connection object at all.
bool GameManager::ConnectLoginServer()
{
    if (!m_pClientConnect) {
        return false;
    }
    m_pClientConnect->Disconnect();
    std::string strHost;
    int nPort = 0;
    bool bByName = true;
    // Host and port are asked for again at every call, so a repeated attempt need not go to the
    // same server.
    versionupdate::GetRandLoginServerInfo(strHost, nPort, bByName);
    m_pClientConnect->SetServerAddr(strHost.c_str(), nPort, bByName);
    if (!m_pClientConnect->ConnectServerBlock()) {
        vx::console::OutputEx(12, "login server %s:%d cannot be reached\n", strHost.c_str(), nPort);
        return false;
    }
    cc::CCLog("connected Login----------------------------");
    return true;
}

// True means that the check was sent, not that the version was accepted. The verdict arrives later
// through msgLoginParse and is handled in HandleLoginCheck.
bool GameManager::CheckVersion()
{
    if (!ConnectLoginServer()) {
        return false;
    }
    Cmd::stLoginCheckCmd cmd;
    Cmd::InitCommand(cmd, Cmd::CMD_LOGIN, Cmd::MSG_CL_PARAM_LOGINCHECK);
    SetText(cmd.szDeviceID, cc::GetLocalMacAddress());
    cmd.dwVersion = static_cast<uint32_t>(PublicDefineConfig::getInstance()->m_define.ClientVersion);
    m_pClientConnect->SendMsg(&cmd.head, sizeof(cmd));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,version:%d ,deviceid:%s]\n", cmd.head.byCmd,
                          cmd.head.byParam, static_cast<int>(cmd.dwVersion), cmd.szDeviceID);
    return true;
}

// Sends over the connection that is already open and asks for zone 0. FastLogin differs by
// connecting anew and naming a zone. The caller therefore has to have connected before, for
// example through CheckVersion.
void GameManager::LoginGame(const char* pszAccount, const char* pszPassword)
{
    if (!pszAccount || !pszPassword || !m_pClientConnect) {
        return;
    }
    vx::console::OutputEx(14, "[%s] Request Login Game", pszAccount);
    Cmd::stAccountLoginCmd cmd;
    FillAccountLogin(cmd, 0, pszAccount, pszPassword);
    m_pClientConnect->SendMsg(&cmd.head, sizeof(cmd));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,deviceid:%s ,account:%s ,password:%s]\n",
                          cmd.head.byCmd, cmd.head.byParam, cmd.szDeviceID, cmd.szAccount, kHidden);
}

void GameManager::FastLogin(const char* pszAccount, const char* pszPassword, int nZoneID)
{
    // Tested before connecting, so a call with missing text does not cost the connection in use.
    if (!pszAccount || !pszPassword) {
        return;
    }
    vx::console::OutputEx(14, "Login Account");
    if (!ConnectLoginServer()) {
        return;
    }
    Cmd::stAccountLoginCmd cmd;
    FillAccountLogin(cmd, nZoneID, pszAccount, pszPassword);
    m_pClientConnect->SendMsg(&cmd.head, sizeof(cmd));
    vx::console::OutputEx(14,
                          "SendMsgToServer[byCmd:%d ,byParam:%d ,deviceid:%s ,account:%s ,password:%s ,zoneid:%d]\n",
                          cmd.head.byCmd, cmd.head.byParam, cmd.szDeviceID, cmd.szAccount, kHidden, nZoneID);
}

// Logs in without account or password. Type 1 identifies the player by the device's MAC address
// and ignores pszUUID; other types send pszUUID, with null sent as empty text.
void GameManager::LoginByTypeAndUUID(int nType, const char* pszUUID, int nZoneID)
{
    vx::console::OutputEx(14, "ThreeParty Login \n");
    if (!ConnectLoginServer()) {
        return;
    }
    Cmd::stAccountLoginCmd cmd;
    Cmd::InitCommand(cmd, Cmd::CMD_LOGIN, Cmd::MSG_CL_PARAM_ACCOUNTLOGIN);
    cmd.dwType = static_cast<uint32_t>(nType);
    cmd.dwZoneID = static_cast<uint32_t>(nZoneID);
    if (nType == 1) {
        SetText(cmd.szDeviceID, cc::GetLocalMacAddress());
    } else {
        SetText(cmd.szUUID, pszUUID ? pszUUID : "");
    }
    m_pClientConnect->SendMsg(&cmd.head, sizeof(cmd));
}

// Common sender of both TokenLogin forms. The command has a variable length: the fixed struct,
// then the trailing text with its terminator. That is why it is built in a byte buffer and not in
// a local struct.
void GameManager::SendTokenAuth(const char* pszFirst, const char* pszSecond, const char* pszToken,
                                const char* pszTrailing, int nZoneID)
{
    vx::console::OutputEx(14, "ThreeParty Login \n");
    if (!ConnectLoginServer()) {
        return;
    }
    std::string strTrailing = pszTrailing ? pszTrailing : "";
    // Caps the text at 255 characters, so text and terminator together take at most 256 bytes.
    if (strTrailing.size() > kMaxProductCode) {
        strTrailing.resize(kMaxProductCode);
    }
    // The buffer starts as zeros, which supplies the terminator after the trailing text and leaves
    // untouched fields empty. A code of 4 characters makes it 5 bytes longer than the struct, and
    // dwProductLen is then 5.
    std::vector<unsigned char> buffer(sizeof(Cmd::stTokenAuthCmd) + strTrailing.size() + 1, 0);
    Cmd::stTokenAuthCmd* pCmd = reinterpret_cast<Cmd::stTokenAuthCmd*>(buffer.data());
    pCmd->head.byCmd = Cmd::CMD_LOGIN;
    pCmd->head.byParam = Cmd::MSG_CL_PARAM_AUTH_TOKEN;
    SetText(pCmd->szPlatform, pszFirst ? pszFirst : "");
    SetText(pCmd->szUserID, pszSecond ? pszSecond : "");
    // A null token leaves the zeros of the buffer in place, as the TokenLogin form without a token
    // relies on.
    if (pszToken) {
        SetText(pCmd->szToken, pszToken);
    }
    pCmd->dwZoneID = static_cast<uint32_t>(nZoneID);
    pCmd->dwProductLen = static_cast<uint32_t>(strTrailing.size() + 1);
    // The text must start exactly where the struct ends. The copy leaves out the terminator, since
    // the last byte of the buffer is already zero.
    std::memcpy(buffer.data() + sizeof(Cmd::stTokenAuthCmd), strTrailing.data(), strTrailing.size());
    m_pClientConnect->SendMsg(&pCmd->head, static_cast<int>(buffer.size()));
}

// This form has a token, and a null one is sent as empty text. The two overloads differ only in
// the number of texts, so dropping an argument selects the other one and shifts the meaning of the
// rest.
void GameManager::TokenLogin(const char* pszPlatform, const char* pszUserID, const char* pszToken,
                             const char* pszProductCode, int nZoneID)
{
    SendTokenAuth(pszPlatform, pszUserID, pszToken ? pszToken : "", pszProductCode, nZoneID);
}

// The form without a token: the third text is the trailing one here, not the token.
void GameManager::TokenLogin(const char* pszFirst, const char* pszSecond, const char* pszTrailing, int nZoneID)
{
    SendTokenAuth(pszFirst, pszSecond, nullptr, pszTrailing, nZoneID);
}

// Only sends the request. The server's answer comes back as the REG_ACC case of msgLoginParse,
// which passes the result, account and password to the register page.
void GameManager::RegAccount(const char* pszAccount, const char* pszPassword)
{
    if (!pszAccount || !pszPassword) {
        return;
    }
    vx::console::OutputEx(14, "Register Account");
    if (!ConnectLoginServer()) {
        return;
    }
    Cmd::stRegAccountCmd cmd;
    Cmd::InitCommand(cmd, Cmd::CMD_LOGIN, Cmd::MSG_CL_PARAM_REG_ACC);
    SetText(cmd.szAccount, pszAccount);
    SetText(cmd.szPassword, pszPassword);
    m_pClientConnect->SendMsg(&cmd.head, sizeof(cmd));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,acc:%s ,password:%s]\n", cmd.head.byCmd,
                          cmd.head.byParam, cmd.szAccount, kHidden);
}

void GameManager::DebugLogin(const char* pszText, int nValue)
{
    // The gate is tested before connecting, so a call while it is closed leaves the current
    // connection alone.
    if (!pszText || !g_bDebugLogin) {
        return;
    }
    if (!ConnectLoginServer()) {
        return;
    }
    Cmd::stDebugLoginCmd cmd;
    Cmd::InitCommand(cmd, Cmd::CMD_LOGIN, Cmd::MSG_CL_PARAM_DEBUGLOGIN);
    // The text's number (decimal, or hexadecimal after "0x").
    cmd.dwValue = vx::math::str2uint32(pszText);
    cmd.nArg = nValue;
    m_pClientConnect->SendMsg(&cmd.head, sizeof(cmd));
}

// Replaces both values or, if either is null, neither, so account and password stay a pair. They
// are held in memory until SaveLocalInfo writes them out.
void GameManager::SetAccAndPassward(const char* pszAccount, const char* pszPassword)
{
    if (!pszAccount || !pszPassword) {
        return;
    }
    m_strAccount = pszAccount;
    m_strPassword = pszPassword;
}

// Stores what SetAccAndPassward last set. The account goes encoded into the settings, while the
// password goes to the secret store under that account.
void GameManager::SaveLocalInfo()
{
    cc::CCUserDefault* pDefaults = cc::CCUserDefault::sharedUserDefault();
    pDefaults->setStringForKey(
        "acc", encodeData(reinterpret_cast<const unsigned char*>(m_strAccount.data()),
                          static_cast<unsigned int>(m_strAccount.size())));
    // The password is kept only in the desktop secret store, never in the settings file.
    pDefaults->setStringForKey("passward", "");
    // The order of the tests matters: with an empty account or password the store is not called
    // and nothing is logged. The message appears only when saving itself failed.
    if (!m_strAccount.empty() && !m_strPassword.empty() && !SaveAccountSecret(m_strAccount, m_strPassword)) {
        vx::console::OutputEx(12, "no secret store: the password is not kept\n");
    }
}

// Builds the first command for the game server from the stored logic server info. The
// LOGINTOGAMELOGIC case of msgLoginParse must have filled that info before, because it supplies
// the token and the account name.
int GameManager::SendGameServerLogin()
{
    const versionupdate::tagLogicServerInfo& info = versionupdate::GetLogicServerInfo();
    const std::string strBridge = cc::CallJavaFunction(20, "");
    const std::string strChannel = cc::getDeviceChannelCode();
    Cmd::stGameLoginCmd cmd;
    Cmd::InitCommand(cmd, Cmd::CMD_GAME, Cmd::MSG_CG_TOKEN_CHECK);
    SetText(cmd.szToken, info.strToken);
    SetText(cmd.szPushID, "");
    SetText(cmd.szMac, cc::getDeviceMacAddress());
    SetText(cmd.szClientID, cc::getDeviceIMEI());
    SetText(cmd.szAccName, info.strAccName);
    SetText(cmd.szClientOS, cc::getDeviceOSVersion());
    // The channel code goes out twice, here and in szChannel, so both fields must keep the same
    // source.
    SetText(cmd.szUnionAlias, strChannel);
    SetText(cmd.szClientScreen, cc::getDeviceWeithAndHeight());
    SetText(cmd.szModel, cc::getDeviceModel());
    SetText(cmd.szChannel, strChannel);
    SetText(cmd.szBridge20, strBridge);
    // This has to come before the switch to encryption, since the command itself carries the token
    // that later serves as the key. The switch follows whatever nResult says, so a caller that
    // sees a failure finds encryption already on.
    const int nResult = SendMsgToServer(&cmd.head, sizeof(cmd));
    // Everything after the login command travels under the token key.
    vx::net::bIsEncypt = true;
    // Copies a fixed number of raw bytes and does not stop at a terminator, so szToken must be at
    // least as large as the key.
    std::memcpy(vx::net::key, cmd.szToken, sizeof(vx::net::key));
    vx::console::OutputEx(14,
                          "SendMsgToServer[byCmd:%d ,byParam:%d ,token:%s ,push_id:%s ,mac:%s ,clientid:%s ,szAccName:%s "
                          ",client_os:%s ,union_alias:%s ,client_screen:%s]\n",
                          cmd.head.byCmd, cmd.head.byParam, kHidden, cmd.szPushID, cmd.szMac, cmd.szClientID,
                          cmd.szAccName, cmd.szClientOS, cmd.szUnionAlias, cmd.szClientScreen);
    return nResult;
}

// Posts the device data until one send succeeds, then returns at once on later calls. It goes
// through ConnectLoginServer and so drops the current connection, which makes it unsuitable in the
// middle of a login.
void GameManager::CheckAndPostInfoToServer()
{
    if (g_bPostClientInfoToServer || !m_pClientConnect) {
        return;
    }
    if (!ConnectLoginServer()) {
        return;
    }
    Cmd::stDeviceInfoCmd cmd;
    Cmd::InitCommand(cmd, Cmd::CMD_LOGIN, Cmd::MSG_CL_PARAM_DEVICEINFO);
    SetText(cmd.szModel, cc::getDeviceModel());
    cmd.dwPlatform = 1;
    SetText(cmd.szOSVersion, cc::getDeviceOSVersion());
    SetText(cmd.szDeviceID, cc::getDeviceIMEI());
    SetText(cmd.szLocalIP, m_pClientConnect->GetLocalIP());
    SetText(cmd.szMac, cc::getDeviceMacAddress());
    SetText(cmd.szChannel, cc::getDeviceChannelCode());
    SetText(cmd.szProvider, cc::getDeviceProviderName());
    SetText(cmd.szCpu, cc::getDeviceCpuInfo());
    SetText(cmd.szMemory, cc::getDeviceTotalMemory());
    SetText(cmd.szScreen, cc::getDeviceWeithAndHeight());
    SetText(cmd.szBridge20, cc::CallJavaFunction(20, ""));
    // Only a result of 1 marks the post as done; after anything else the next call tries again.
    if (m_pClientConnect->SetMsgDirect(&cmd.head, sizeof(cmd)) == 1) {
        g_bPostClientInfoToServer = true;
    }
}

// ------------------------------------------------------------------ receiving

bool GameManager::msgLoginParse(Cmd::t_NullCmd* pCmd, int nLen)
{
    // Byte 0 is the command and byte 1 the parameter that selects the case. Each case reads its
    // fields at fixed offsets and acts only if the reader is still Ok. The method returns true on
    // every path, so a malformed message is dropped and not reported to the caller.
    MsgReader reader(pCmd, nLen);
    const uint8_t byParam = reader.U8(1);
    switch (byParam) {
    case Cmd::MSG_CL_PARAM_LOGINCHECK:
        vx::console::OutputEx(10, "MSG_CL_PARAM_LOGINCHECK\n");
        HandleLoginCheck(reader);
        break;
    case Cmd::MSG_CL_PARAM_DEVICEIDLOGIN: {
        vx::console::OutputEx(10, "MSG_CL_PARAM_DEVICEIDLOGIN\n");
        const uint8_t byStatus = reader.U8(262);
        if (!reader.Ok()) {
            break;
        }
        // Status 2 adds a log line only; the state moves on to the server list as with other
        // values.
        if (byStatus == 2) {
            vx::console::Output("查找失败");
        }
        SetGameState(E_GAMESERVERLIST);
        break;
    }
    case Cmd::MSG_CL_PARAM_ACCOUNTLOGIN: {
        vx::console::OutputEx(10, "MSG_CL_PARAM_ACCOUNTLOGIN\n");
        const uint8_t byStatus = reader.U8(330);
        // Only 0 and 1 are answers to show: 0 gives notice 180024 and 1 gives 180025. Both bring
        // the login page back, so this message reports a login that did not go through.
        if (!reader.Ok() || byStatus > 1) {
            break;
        }
        TNotify(byStatus == 1 ? 180025 : 180024, "#00ccff", nullptr, nullptr);
        if (CLoginPage* pLogin = m_pInterface ? m_pInterface->GetLoginPage() : nullptr) {
            pLogin->ReShow();
        }
        break;
    }
    case Cmd::MSG_CL_PARAM_SERVERLIST:
        vx::console::OutputEx(10, "MSG_CL_PARAM_SERVERLIST\n");
        HandleServerList(reader);
        break;
    case Cmd::MSG_CL_PARAM_LOGINTOGAMELOGIC: {
        vx::console::OutputEx(10, "rev MSG_CL_PARAM_LOGINTOGAMELOGIC\n");
        // Read into a local first, so a short message cannot leave half an address behind. The
        // fields follow one another: the address from 2, port at 34, token at 38, account name at
        // 102 and value at 166.
        versionupdate::tagLogicServerInfo info;
        info.strIP = reader.Text(2, 32);
        info.nPort = static_cast<int>(reader.U32(34));
        info.strToken = reader.Text(38, 64);
        info.strAccName = reader.Text(102, 64);
        info.dwValue = reader.U32(166);
        if (!reader.Ok()) {
            vx::console::OutputEx(12, "MSG_CL_PARAM_LOGINTOGAMELOGIC: %d bytes, ignored\n", nLen);
            break;
        }
        versionupdate::CVersionUpdatePage::GetInstance()->SetState(9);
        versionupdate::GetLogicServerInfo() = info;
        break;
    }
    case Cmd::MSG_CL_PARAM_REG_ACC: {
        vx::console::OutputEx(10, "MSG_CL_PARAM_REG_ACC\n");
        const int nResult = reader.I32(2);
        const std::string strAccount = reader.Text(6, 64);
        const std::string strPassword = reader.Text(70, 64);
        if (reader.Ok()) {
            CRegisterPage::OnRegAccountResult(nResult, strAccount.c_str(), strPassword.c_str());
        }
        break;
    }
    case Cmd::MSG_CL_PARAM_ACCOUNTRELOGIN:
        vx::console::OutputEx(10, "MSG_cl_PARAM_ACCOUNTRELOGIN\n");
        // Set whether or not a box can be shown. The box offers a single OK button, whose callback
        // takes the next step.
        m_bOtherLogin = true;
        if (CMsgBoxPage* pBox = m_pInterface ? m_pInterface->GetMsgBoxPage() : nullptr) {
            pBox->Open(vx::language::GetStringByID(180027), EMSG_OK, OnYseOtherAccountLogin, nullptr, 30136, 0, 30140,
                       false, false);
        }
        break;
    case Cmd::MSG_CL_PARAM_AUTH_TOKEN: {
        vx::console::OutputEx(10, "rev MSG_cl_PARAM_AUTH_TOKEN\n");
        const int nResult = reader.I32(650);
        // Result 0 needs nothing here, as the login goes on with other messages. Any other result
        // shows the landing page's controls again so that the player can retry.
        if (!reader.Ok() || nResult == 0) {
            break;
        }
        if (CMoorLandPage* pLanding = m_pInterface ? m_pInterface->GetMoorLandPage() : nullptr) {
            pLanding->ControlsShow();
        }
        // Results 1 to 7 map to the notices 4024 to 4030, so 3 gives 4026. A result outside that
        // range brings back the controls without a notice.
        if (nResult >= 1 && nResult <= 7) {
            TNotify(4023 + nResult, "#00ccff", nullptr, nullptr);
        }
        break;
    }
    case Cmd::MSG_CL_PARAM_LOGINNOTICE: {
        const uint32_t dwWhich = reader.U32(2);
        const uint32_t dwLen = reader.U32(6);
        // An empty notice leaves pText null while the reader stays Ok, so it ends quietly below
        // and the stored text is kept. Only a length that runs past the message is logged.
        const unsigned char* pText = reader.Ok() && dwLen >= 1 ? reader.Bytes(10, dwLen) : nullptr;
        if (!pText) {
            if (!reader.Ok()) {
                vx::console::OutputEx(12, "login notice of %d bytes does not hold its text\n", nLen);
            }
            break;
        }
        (dwWhich == 0 ? m_strLoginNotice : m_strLoginNotice2).assign(reinterpret_cast<const char*>(pText), dwLen);
        // The page is handed m_strLoginNotice whichever of the two texts has just arrived.
        if (CLoginPage* pLogin = m_pInterface ? m_pInterface->GetLoginPage() : nullptr) {
            pLogin->SetLoginNotice(vx::language::GetStringByID(40054), m_strLoginNotice);
        }
        break;
    }
    default:
        break;
    }
    return true;
}

// Turns the server's verdict on the version into a state of the start-up page. The URL field takes
// 256 bytes from 270, which puts the status byte at 526.
void GameManager::HandleLoginCheck(vx::net::MsgReader& reader)
{
    const std::string strURL = reader.Text(270, 256);
    const uint8_t byStatus = reader.U8(526);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_CL_PARAM_LOGINCHECK: %d bytes, ignored\n", static_cast<int>(reader.Size()));
        return;
    }
    versionupdate::CVersionUpdatePage* pStartUp = versionupdate::CVersionUpdatePage::GetInstance();
    // Status 0 and 1 are treated alike and lead to state 3, while 2 leads to state 10 with a tip.
    // Another status changes neither the URL nor the state.
    if (byStatus == 0 || byStatus == 1) {
        versionupdate::SetUpdateURL(strURL.c_str());
        pStartUp->SetState(3);
    } else if (byStatus == 2) {
        versionupdate::SetUpdateURL(strURL.c_str());
        pStartUp->SetState(10);
        pStartUp->SetTips(vx::language::GetStringByID(189006));
    }
}

void GameManager::HandleServerList(vx::net::MsgReader& reader)
{
    const uint32_t dwCount = reader.U32(6);
    // Checked before the lists are cleared and the connection is set to close, so a bad count
    // costs neither. Ten entries need 910 bytes from offset 10.
    if (!reader.Ok() || !reader.Has(10, static_cast<size_t>(dwCount) * kZoneEntrySize)) {
        vx::console::OutputEx(12, "MSG_CL_PARAM_SERVERLIST: %u entries do not fit in %d bytes\n", dwCount,
                              static_cast<int>(reader.Size()));
        return;
    }
    // The login server is done with, but the game server's address may follow
    // in the same reply: it is still received before the socket closes.
    if (m_pClientConnect) {
        m_pClientConnect->DisconnectAfterReceive(kLoginReplyGraceMs);
    }
    std::vector<versionupdate::tagGameServerInfo>& listAll = versionupdate::GetServerListInfo();
    std::vector<versionupdate::tagGameServerInfo>& listRecommend = versionupdate::GetRecommendServerListInfo();
    // Both are references to the shared lists, so clearing them first keeps a repeated reply from
    // doubling the zones.
    listAll.clear();
    listRecommend.clear();
    for (uint32_t i = 0; i < dwCount; ++i) {
        const size_t off = 10 + static_cast<size_t>(i) * kZoneEntrySize;
        versionupdate::tagGameServerInfo info;
        // Each entry is a 64-byte name, a 20-byte label, the zone id at 84 and three single bytes
        // at 88, 89 and 90, which makes up the 91 bytes of kZoneEntrySize.
        info.strName = reader.Text(off, 64);
        info.strLabel = reader.Text(off + 64, 20);
        info.dwZoneID = reader.U32(off + 84);
        const bool bRecommend = reader.U8(off + 88) != 0;
        const uint8_t byLoad = reader.U8(off + 89);
        const bool bOpen = reader.U8(off + 90) != 0;
        // Folds two bytes into one status: an open zone with load 0, 1 or 2 gets 1, 2 or 3. A
        // closed zone gets 0, and so does an open one with a load above 2.
        info.dwStatus = bOpen && byLoad <= 2 ? byLoad + 1u : 0u;
        listAll.push_back(info);
        // A recommended zone is copied into both lists, so a later change to one copy does not
        // reach the other.
        if (bRecommend) {
            listRecommend.push_back(info);
        }
    }
}

// Passes the queue position to the login page and the landing page, whichever of them exist. A
// short message is reported through BadMessage but still returns true, where the ladder handlers
// return false.
bool GameManager::HandleGameQueue(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_GAME_QUEUE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nQueue = reader.I32(10);
    if (!reader.Ok()) {
        gmmsg::BadMessage("MSG_CG_GAME_QUEUE", nLen);
        return true;
    }
    if (CLoginPage* pLogin = m_pInterface ? m_pInterface->GetLoginPage() : nullptr) {
        pLogin->m_nQueuePos = nQueue;
    }
    if (CMoorLandPage* pLand = m_pInterface ? m_pInterface->GetMoorLandPage() : nullptr) {
        pLand->SetQueuePos(nQueue);
    }
    return true;
}
