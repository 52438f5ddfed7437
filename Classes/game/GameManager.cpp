// The game manager: singleton, owned objects, game states, message-box
// callbacks and the module's free functions. The frame is in
// GameManagerFrame.cpp, notices in GameManagerNotify.cpp.

#include "game/GameManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CCDirector.h"
#include "game/DebugConsole.h"
#include "LuaInterface/ToLuaScript.h"
#include "game/MemRecord.h"
#include "game/SecretStore.h"
#include "SimpleAudioEngine.h"
#include "data/PublicDefineConfig.h"
#include "data/zConfigDB.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "net/Command.h"
#include "platform/CCFileUtils.h"
#include "cocoa/CCSet.h"
#include "platform/CCClock.h"
#include "platform/CCRandom.h"
#include "platform/linux/CCDevice.h"
#include "platform/linux/LinuxPaths.h"
#include "platform/linux/PlatformBridge.h"
#include "scene/Buffer.h"
#include "scene/CGoods.h"
#include "scene/Effect.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/maincamera.h"
#include "shaders/CCShaderCache.h"
#include "support/user_default/CCUserDefault.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxInput/vxInput.h"
#include "vxLanguage/vxLanguage.h"
#include "vxModel/vxModelManager.h"
#include "vxResource/vxResource.h"
#include "vxUI/vxUIManager.h"
#include "vxUI/vxWindow.h"
#include "interface/generals/MilitaryOfficerSkillPage.h"
#include "interface/login/GameServerListPage.h"
#include "interface/login/NewCreateRolePage.h"

GameManager* g_pManager = nullptr;
// Both paths are empty until GameManager::init fills them.
std::string g_strWriteAblePath;
std::string g_strRootPath;
std::string g_channelCode = "UnknowChannelCode";
bool g_hasAccountCenter = false;
std::string g_versionurl;
bool g_bPostClientInfoToServer = false;
bool g_changeScene = false;
int32_t g_sceneID = 0;
bool g_clientChange = false;
bool g_sendRequestEnterSceneMsg = false;
uint32_t g_sendRequestEnterSceneTime = 0;
bool g_gameBackground = false;
bool g_bKeyBoardMode = false;
bool g_renderForPage = false;
cc::cc_timeval g_dwTimeRadioStartTime = {0, 0};
uint32_t g_dwTimeRadioAliveTime = 1000;
cc::CCPoint g_lastTouchBeginPos(0.0f, 0.0f);
std::list<std::string> g_scriptName;
// Entry 0 is also the fallback of UiSoundFile, and PlaySoundEffect checks its index against the
// same 9.
const char* const UISOUNDS[9] = {
    "sounds/btnclick.wav", "sounds/changeweapone.wav", "sounds/i-03.wav", "sounds/i-03.wav", "sounds/i-03.wav",
    "sounds/ZC_000.wav",   "sounds/DL_000.wav",        "sounds/QH_000.wav", "sounds/XZ_000.wav",
};

// Debug switches flipped by DebugKeyDown. It does not write g_bFreeCamera itself but passes its
// opposite to FreeCamera.
bool g_bShowBox = false;
bool g_bFreeCamera = false;
bool g_showModelInfo = false;
bool g_showBattleInfo = false;
bool g_showRoad = false;
// The shape that DebugKeyDown hands to the scene's DeleteShape.
int g_curSelectShapeType = 0;
int g_curSelectShapeID = 0;

// A function-level static is built on first use, and C++ guarantees that this happens once even
// when threads race for it.
std::mutex& LayzInitPlayerKeyMoveMutex()
{
    static std::mutex s_mutex;
    return s_mutex;
}

// ---- Singleton and lifecycle ----

GameManager* GameManager::GetInstance()
{
    // The pointer is stored before init runs, so code called from init can use GetInstance and
    // gets this object. Code called from the constructor must not: the pointer is still null
    // there, and a second manager would be built.
    if (!g_pManager) {
        g_pManager = new GameManager();
        g_pManager->init();
    }
    return g_pManager;
}

GameManager::GameManager()
{
    m_nTaskCompleteTexture = vx::graphics::CreateTexture("interfacetexture/renwuwancheng.png");
    m_nDarkMaskTexture = vx::graphics::CreateTexture("EngineConfig/zhedang.png");
    m_nGuideMaskTexture = vx::graphics::CreateTexture("EngineConfig/zhedang1.png");
    kmMat4Identity(&m_mat2DProj);
    kmMat4Identity(&m_mat2DView);
    kmMat4Identity(&m_mat2DProjInv);
    kmMat4Identity(&m_mat2DProjCopy);
    kmMat4Identity(&m_mat3DProj);
    kmMat4Identity(&m_mat3DView);
    kmMat4Identity(&m_matSavedProj);
    kmMat4Identity(&m_matSavedModelView);
    cc::CCTime::gettimeofdayCC(&m_tLastPingSend, nullptr);

    std::string strHost;
    int nPort = 0;
    bool bByName = true;
    // Fills host, port and the by-name flag through references; the connection object is created
    // with them here and lives until onExit.
    versionupdate::GetRandLoginServerInfo(strHost, nPort, bByName);
    m_pClientConnect = new vx::net::ClientConnect(strHost.c_str(), nPort, bByName);
}

// Frees what the manager still holds after onExit, which is where the main player, the current
// scene, the interface and the connection are deleted.
GameManager::~GameManager()
{
    for (CToLuaScript*& pScript : m_pGlobalScript) {
        delete pScript;
        pScript = nullptr;
    }
    vx::graphics::DeleteTexture(m_nTaskCompleteTexture);
    vx::graphics::DeleteTexture(m_nDarkMaskTexture);
    vx::graphics::DeleteTexture(m_nGuideMaskTexture);
    ReleaseOverlayEffects();
    ClearAllNotify();
    delete m_pPageCamera;
    for (CScene*& pScene : m_pPageScene) {
        if (pScene && m_pMainPlayer) {
            // The player is taken out first because a page scene holds it without owning it.
            pScene->DetachObject(m_pMainPlayer);
        }
        delete pScene;
        pScene = nullptr;
    }
}

// Brings the manager to the version-update state: paths first, then input, cameras, the
// walkability grid and the saved account. GetInstance calls it once, right after construction.
bool GameManager::init()
{
    cc::CCLayer::init();
    m_nStickTouchID = -1;
    cc::CCFileUtils* pFileUtils = cc::CCFileUtils::sharedFileUtils();
    g_strWriteAblePath = pFileUtils->getWritablePath();
    g_strRootPath = cc::platform::ResourceFolder();
    m_vStickCenter = kmVec2{156.8f, 156.8f};
    m_vStickBase = kmVec2{156.8f, 156.8f};
    m_vStickKnob = kmVec2{156.8f, 156.8f};
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // The division comes first and cuts the time to whole seconds: 2,500,000 microseconds give 2,
    // then a seed of 2000. Calls within the same second therefore get the same seed.
    cc::random::Seed(static_cast<uint32_t>(cc::clock::NowMicros() / 1000000 * 1000));
    DeleteMainPlayer();
    m_eGameState = E_VERSIONUPDATE;

    const cc::CCSize win = cc::CCDirector::sharedDirector()->getWinSize();
    // 1.5 stands in when the window has no height yet, which avoids a division by zero.
    const float fAspect = win.height > 0.0f ? win.width / win.height : 1.5f;
    m_pMainCamera = new CMainCamera(54.43f, fAspect, 1.0f, 300.0f);
    m_pMainCamera->SetPosition(0.0f, 1.0f, 4.0f);
    m_pMainCamera->SetLookAt(0.0f, 1.0f, 0.0f);
    if (!m_pPageCamera) {
        m_pPageCamera = new CMainCamera(54.43f, fAspect, 1.0f, 300.0f);
    }
    m_pPageCamera->SetPosition(0.0f, 0.0f, 4.0f);
    m_pPageCamera->SetLookAt(0.0f, 0.0f, 0.0f);
    // The walkability grid; the object pools are filled by initResource.
    PathAStar::Init();
    setShaderProgram(cc::CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTextureColor"));

    float w = static_cast<float>(vx::graphics::GetDesignWidth());
    float h = static_cast<float>(vx::graphics::GetDesignHeight());
    // Window pixels replace the design size when this test holds; only their ratio matters for the
    // view position below.
    if (vx::graphics::IsFindDesignResolutionSize()) {
        w = static_cast<float>(vx::graphics::GetWindowWidth());
        h = static_cast<float>(vx::graphics::GetWindowHeight());
    }
    // Half the view width at a half height of 2.5: 1280 by 720 gives about 4.44. A height of 0
    // gives 0.
    m_vViewPos = kmVec3{h > 0.0f ? 2.5f * w / h : 0.0f, 0.0f, 0.0f};
    vx::ui::Manager::GetInstance()->detachWithIME();
    LoadLocalInfo();
    InitMsgExHandleFun();
    g_channelCode = cc::getDeviceChannelCode();
    g_hasAccountCenter = cc::CallJavaFunction(13, "") == "1";
    return true;
}

void GameManager::onEnter()
{
    cc::CCLayer::onEnter();
}

// Tears down in order of use: scene and parked objects, then the interface, the player, and last
// the model, UI, graphics, sound and network modules the objects relied on. Deleted members are
// set to null, so later calls such as SendMsgToServer find no connection and return 0.
void GameManager::onExit()
{
    delete m_pMainCamera;
    m_pMainCamera = nullptr;
    // DeleteCurrentScene detaches the player first, so the player outlives the scene and is
    // deleted separately further down.
    DeleteCurrentScene();
    CleanObjGarbage(true);
    CleanScriptObjGarbage();
    PathAStar::Destory();
    if (m_pInterface) {
        m_pInterface->Destroy();
        delete m_pInterface;
        m_pInterface = nullptr;
    }
    ClearAllNotify();
    DeleteMainPlayer();
    // The player's script is parked by its deletion.
    CleanScriptObjGarbage();
    vx::model::Manager::GetInstance()->Destroy();
    vx::ui::Manager::GetInstance()->DestroyFontUseBuffer();
    vx::graphics::Destroy();
    vx::language::Destroy();
    ccaudio::SimpleAudioEngine::getInstance()->end();
    versionupdate::CVersionUpdatePage::Destroy();
    vx::net::DestroyNet();
    g_listCommand.clear();
    delete m_pClientConnect;
    m_pClientConnect = nullptr;
    m_eFightSceneState = FIGHTSCENESTATE_NONE;
    m_dwMusicPauseTime = 0xFFFFFFFFu;
    m_mapActivity.clear();
    cc::CCLayer::onExit();
    // The console goes last, so the steps above can still write to it.
    vx::console::Destroy();
}

// ---- Owned objects ----

void GameManager::SetMainPlayer(CPlayer* pPlayer)
{
    // The manager takes ownership of the new player and deletes the old one. Without the
    // comparison, setting the same player again would delete it and keep a dangling pointer. Null
    // just removes the current player.
    if (pPlayer != m_pMainPlayer) {
        DeleteMainPlayer();
        m_pMainPlayer = pPlayer;
    }
}

void GameManager::DeleteMainPlayer()
{
    if (!m_pMainPlayer) {
        return;
    }
    // A scene holds the player as a child without owning it.
    if (m_pCurScene) {
        m_pCurScene->DetachObject(m_pMainPlayer);
    }
    // The page scenes may hold the player too; each must let go before the delete, or it would
    // keep a pointer to freed memory.
    for (CScene* pScene : m_pPageScene) {
        if (pScene) {
            pScene->DetachObject(m_pMainPlayer);
        }
    }
    delete m_pMainPlayer;
    m_pMainPlayer = nullptr;
}

void GameManager::SetCurrentScene(CScene* pScene)
{
    // Same ownership rule as SetMainPlayer: the old scene is deleted, and setting the current one
    // again does nothing.
    if (pScene != m_pCurScene) {
        DeleteCurrentScene();
        m_pCurScene = pScene;
    }
}

void GameManager::DeleteCurrentScene()
{
    if (!m_pCurScene) {
        return;
    }
    // Detached first, since the player has to survive a change of scene.
    if (m_pMainPlayer) {
        m_pCurScene->DetachObject(m_pMainPlayer);
    }
    delete m_pCurScene;
    m_pCurScene = nullptr;
}

void GameManager::SetGlobalScript(int nIndex, CToLuaScript* pScript)
{
    // Takes ownership of the script for indexes 0 to 3. With any other index nothing is stored,
    // and the script remains the caller's.
    if (nIndex >= 0 && nIndex < 4 && m_pGlobalScript[nIndex] != pScript) {
        delete m_pGlobalScript[nIndex];
        m_pGlobalScript[nIndex] = pScript;
    }
}

CScene* GameManager::GetCurrentScene()
{
    // While a page is being rendered, the page's own scene stands in for the current one: scene 1
    // when the officer skill page is visible, otherwise scene 0. The result can be null and
    // changes with the flag, so it should not be kept across frames.
    if (g_renderForPage) {
        vx::ui::Dialog* pSkillPage = m_pInterface ? m_pInterface->GetMilitaryOfficerSkillPage() : nullptr;
        return pSkillPage && pSkillPage->IsVisible() ? m_pPageScene[1] : m_pPageScene[0];
    }
    return m_pCurScene;
}

int GameManager::SendMsgToServer(Cmd::t_NullCmd* pCmd, int nLen)
{
    // Returns 0 without a connection, as after onExit.
    return m_pClientConnect ? m_pClientConnect->SendMsg(pCmd, nLen) : 0;
}

int GameManager::sendMsgAround(Cmd::t_NullCmd* pCmd, int nLen)
{
    // The wrapped command must hold its header, and the relay one frame.
    static uint8_t s_relay[vx::net::kMaxCommandSize];
    const int nHead = static_cast<int>(sizeof(Cmd::t_GameCmd));
    // Ten bytes are reserved for the relay header, so the wrapped command may be at most
    // kMaxCommandSize - 10 long; anything longer would run past s_relay.
    if (!pCmd || nLen < nHead || nLen > vx::net::kMaxCommandSize - 10) {
        vx::console::OutputEx(12, "sendMsgAround: command of %d bytes refused\n", nLen);
        return 0;
    }
    // Clears the 10-byte header, as the static buffer still holds the previous command. Bytes 0
    // and 1 carry the command pair, 6 to 9 the wrapped length, and the command follows from byte
    // 10. A 24-byte command goes out as 34 bytes.
    std::memset(s_relay, 0, 10);
    s_relay[0] = 1;
    s_relay[1] = 35;
    const uint32_t dwLen = static_cast<uint32_t>(nLen);
    // Copied bytewise because offset 6 is not aligned for a 32-bit write.
    std::memcpy(s_relay + 6, &dwLen, 4);
    std::memcpy(s_relay + 10, pCmd, static_cast<size_t>(nLen));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,num:%d]\n", 1, 35, nLen);
    return SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(s_relay), nLen + 10);
}

void GameManager::CameraLockPlayerPos()
{
    if (!m_pMainPlayer || !m_pCurScene) {
        return;
    }
    const float a = GetViewAspect();
    float x = m_pMainPlayer->GetPosX();
    // Keeps the view inside the scene with a margin of 4 times the aspect. For a scene from 0 to
    // 40 and an aspect of 1.5 the range is 6 to 34: a player at 3 gives 6, one at 36 gives 34. In
    // a scene narrower than both margins the right limit wins, because it is tested last.
    if (x < m_pCurScene->GetMinPosX() + 4.0f * a) x = m_pCurScene->GetMinPosX() + 4.0f * a;
    if (x > m_pCurScene->GetMaxPosX() - 4.0f * a) x = m_pCurScene->GetMaxPosX() - 4.0f * a;
    m_vViewPos.x = x;
}

bool GameManager::IsInGameState() const
{
    return m_eGameState == E_MAINLOOP || m_eGameState == E_FIGHTLOOP || m_eGameState == E_JINGJICHANG ||
           m_eGameState == E_SPIDERCAVE;
}

bool GameManager::IsGameInNeedCloseGuideState() const
{
    // The form without an argument counts a lost connection as a reason too.
    return IsGameInNeedCloseGuideState(true);
}

bool GameManager::IsGameInNeedCloseGuideState(bool bNeedConnect) const
{
    return m_eGameState == E_WAITINGENTERSCENE || (bNeedConnect && !vx::net::bIsConnect);
}

// ---- Game states ----

void GameManager::SetGameState(E_GAMESTATE eState, bool bFlag)
{
    (void)bFlag;
    // The target is stored at once but m_eGameState only at the end, so pages opened in between
    // still read the old state there and the new one in m_eEnteringState.
    m_eEnteringState = eState;
    vx::console::OutputEx(10, "game state %d\n", static_cast<int>(eState));
    // This state leaves early: the player is deleted, and neither HideAll nor the page switch
    // below runs.
    if (eState == E_VERSIONUPDATE) {
        DeleteMainPlayer();
        m_eGameState = eState;
        return;
    }
    if (m_pInterface) {
        // Hidden before the switch, because each case then opens just the page of its state.
        // States without a case end with everything hidden.
        m_pInterface->HideAll();
    }
    switch (eState) {
    case E_CREATEROLE:
        if (m_pInterface && m_pInterface->GetNewCreateRolePage()) {
            m_pInterface->GetNewCreateRolePage()->Open();
        }
        break;
    case E_GAMESERVERLIST:
        if (m_pInterface && m_pInterface->GetGameServerListPage()) {
            m_pInterface->GetGameServerListPage()->Open();
        }
        break;
    case E_MAINLOOP:
        if (m_pInterface) {
            m_pInterface->ShowMainLoopPage();
        }
        if (m_pMainPlayer) {
            // S_DAY gives the number of days to check. With 3, the variables GET_S_DAY_1 to
            // GET_S_DAY_3 are read, and the first that is not 1 turns the reminder on. With 0 the
            // loop does not run. The flag is only ever set here, not cleared.
            const int nDays = m_pMainPlayer->GetVarInt("S_DAY");
            char szName[64];
            for (int i = 1; i <= nDays; ++i) {
                vx::format::Format(szName, sizeof(szName), "GET_S_DAY_%d", i);
                if (m_pMainPlayer->GetVarInt(szName) != 1) {
                    m_bSignInReminder = true;
                    break;
                }
            }
        }
        break;
    case E_FIGHTLOOP:
        if (m_pInterface) {
            m_pInterface->ShowFightLoopPage(false);
        }
        break;
    case E_WAITINGENTERSCENE:
        BeginMemRecord();
        if (m_pInterface && m_pInterface->GetPage(8)) {
            m_pInterface->GetPage(8)->Open();
        }
        EndMemRecord("+openWaitingEnterScenePage:", false);
        break;
    case E_SELECTROLE:
        BeginMemRecord();
        if (m_pInterface && m_pInterface->GetNewCreateRolePage()) {
            m_pInterface->GetNewCreateRolePage()->Open();
        }
        EndMemRecord("+openSelectRolePaege:", false);
        EndMemRecord("Total Cost，", true);
        break;
    case E_JINGJICHANG:
        if (m_pInterface) {
            m_pInterface->ShowJingJiChangPage(true);
        }
        break;
    case E_SPIDERCAVE:
        if (m_pInterface) {
            m_pInterface->ShowSpiderCavePage();
        }
        break;
    default:
        break;
    }
    m_eGameState = eState;
}

// ---- Message box, saved account, notices ----

void GameManager::MsgBox(const char* pszText, E_MSGBOXTYPE eType)
{
    vx::console::Output("Msgbox");
    // Without an interface or its box page the text is not shown, and just the line above reaches
    // the console.
    CMsgBoxPage* pBox = m_pInterface ? m_pInterface->GetMsgBoxPage() : nullptr;
    if (pBox) {
        pBox->Open(pszText, eType, nullptr, nullptr, 30136, 30137, 30140, false, false);
    }
}

void GameManager::LoadLocalInfo()
{
    cc::CCUserDefault* pDefaults = cc::CCUserDefault::sharedUserDefault();
    m_strAccount = decodeData(pDefaults->getStringForKey("acc"));
    // Cleared first, so an empty account never keeps the password of an earlier one. The password
    // is looked up by the decoded account name.
    m_strPassword.clear();
    if (!m_strAccount.empty()) {
        LoadAccountSecret(m_strAccount, m_strPassword);
    }
}

void GameManager::ClearAllNotify()
{
    // Only hides the windows; the pointers stay set for the next notice.
    if (m_pNotifyText[0]) {
        m_pNotifyText[0]->ShowWindow(false);
    }
    if (m_pNotifyText[2]) {
        m_pNotifyText[2]->ShowWindow(false);
    }
}

// ---- Message-box callbacks ----

namespace {

#pragma pack(push, 1)
struct tag1V1Reply {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwSubID;
    uint32_t dwResult;
    uint32_t dwInviterID;
    uint32_t dwOwnID;
};
struct tag1V1Refuse {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwSubID;
};
#pragma pack(pop)
// 2 bytes of head and five 32-bit fields make 22; the refusal has two such fields and makes 10. A
// changed field stops the build here instead of altering the message.
static_assert(sizeof(tag1V1Reply) == 22, "1-against-1 reply is 22 bytes");
static_assert(sizeof(tag1V1Refuse) == 10, "1-against-1 refusal is 10 bytes");

}  // namespace

// Message-box callback for accepting a duel. The mining and InGuaJi checks return before
// TakeDuelInvitation is called, so a player who is busy leaves the invitation untouched.
void Aggre1V1VS(void* pParam)
{
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pPlayer = pManager->GetMainPlayer();
    if (pPlayer && pPlayer->GetIsMining()) {
        pManager->TNotify(180128, "#00ccff", "", "");
        return;
    }
    if (pPlayer && pPlayer->InGuaJi() == 1) {
        pManager->TNotify(183000, "#00ccff", "", "");
        return;
    }
    // An invitation past its time is over: said so, not answered.
    if (!pManager->TakeDuelInvitation()) {
        pManager->TNotify(40040, "#00ccff", "", "");
        return;
    }
    uint32_t dwInviter = 0;
    // pParam points to the inviter's 32-bit ID; null gives ID 0. Copying the bytes works for any
    // alignment.
    if (pParam) {
        std::memcpy(&dwInviter, pParam, sizeof(dwInviter));
    }
    Send1V1Answer(0, dwInviter);
}

// Also usable without a main player, in which case the own ID is sent as 0. The sequence field
// stays 0 from the memset.
void Send1V1Answer(uint32_t dwAnswer, uint32_t dwInviterID)
{
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pPlayer = pManager->GetMainPlayer();
    tag1V1Reply cmd;
    std::memset(&cmd, 0, sizeof(cmd));
    cmd.head.byCmd = 1;
    cmd.head.byParam = 247;
    cmd.dwSubID = 51;
    cmd.dwResult = dwAnswer;
    cmd.dwInviterID = dwInviterID;
    cmd.dwOwnID = pPlayer ? pPlayer->GetGameObjectProperty()->dwID : 0;
    pManager->GetClientConnect() ? pManager->GetClientConnect()->SendMsg(&cmd.head, sizeof(cmd)) : 0;
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,res:%d ,inID:%d ,reID:%d]\n", cmd.head.byCmd,
                          cmd.head.byParam, cmd.dwResult, cmd.dwInviterID, cmd.dwOwnID);
}

void DisAggre1V1VS(void* pParam)
{
    (void)pParam;
    // The invitation is taken so it cannot be accepted later. The result is ignored: the refusal
    // goes out even when its time has passed.
    GameManager::GetInstance()->TakeDuelInvitation();
    tag1V1Refuse cmd;
    std::memset(&cmd, 0, sizeof(cmd));
    cmd.head.byCmd = 1;
    cmd.head.byParam = 247;
    cmd.dwSubID = 80;
    GameManager* pManager = GameManager::GetInstance();
    pManager->GetClientConnect() ? pManager->GetClientConnect()->SendMsg(&cmd.head, sizeof(cmd)) : 0;
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", cmd.head.byCmd, cmd.head.byParam);
}

void SERVERUPKEEP(void* pParam)
{
    (void)pParam;
    GameManager* pManager = GameManager::GetInstance();
    if (pManager->GetInterface()) {
        pManager->GetInterface()->HideAll();
    }
    pManager->DeleteMainPlayer();
    // Written directly instead of through SetGameState, so m_eEnteringState keeps its value.
    // Together with page state 2 this is the combination in which DebugKeyDown ignores keys.
    pManager->m_eGameState = E_VERSIONUPDATE;
    versionupdate::CVersionUpdatePage::GetInstance()->SetState(2);
}

// ---- Free functions ----

CPlayer* GetMainPlayer()
{
    // Reads g_pManager instead of calling GetInstance, so asking for the player never creates the
    // manager.
    return g_pManager ? g_pManager->GetMainPlayer() : nullptr;
}


const char* GetWriteAblePath()
{
    // Points into the global string, so it is valid only until that string is assigned again.
    return g_strWriteAblePath.c_str();
}

const char* GetRootPath()
{
    return g_strRootPath.c_str();
}

const char* GetVersionURL()
{
    return g_versionurl.c_str();
}

const char* GetFileFullPath(const char* pszName)
{
    // One buffer serves all calls: the next call overwrites the result, so a caller that needs it
    // longer must copy it. Paths over 4095 characters are cut, and a null name is looked up as an
    // empty one.
    static char s_szPath[4096];
    const std::string strPath = vx::resource::GetFileFullPath(pszName ? pszName : "");
    std::snprintf(s_szPath, sizeof(s_szPath), "%s", strPath.c_str());
    return s_szPath;
}

int GetNetworkState()
{
    return vx::net::bIsConnect ? 1 : 0;
}

void PhoneVibrator(int nMilliseconds)
{
    cc::Vibrator(nMilliseconds);
}

void PlaySoundEffect(int nIndex)
{
    // An index outside 0 to 8 plays nothing.
    if (nIndex >= 0 && nIndex < 9) {
        ccaudio::SimpleAudioEngine::getInstance()->playEffect(UISOUNDS[nIndex], false, 1.0f, 0.0f, 1.0f);
    }
}

const char* UiSoundFile(int nID)
{
    const zConfigTable* pTable = GetUiSoundTable();
    if (!pTable) {
        // Without the UI-sound table every UI sound is the click.
        return UISOUNDS[0];
    }
    // The second entry of row nID, counted from 1. A missing row or entry gives null, which
    // PlayUiSoundEffect takes as no sound. A negative ID becomes a huge row number: -1 turns into
    // 4294967295.
    return pTable->celln(static_cast<uint32_t>(nID), 2);
}

void PlayUiSoundEffect(int nID)
{
    if (const char* pszFile = UiSoundFile(nID)) {
        ccaudio::SimpleAudioEngine::getInstance()->playEffect(pszFile, false, 1.0f, 0.0f, 1.0f);
    }
}

void setIntegerForKey(const char* pszKey, int nValue)
{
    // Applies to every caller, script or not: the client's configuration keys are left unchanged
    // and the attempt is logged.
    if (cc::CCUserDefault::isClientConfigKey(pszKey)) {
        vx::console::OutputEx(12, "setIntegerForKey: %s is the client's own setting; not changed\n", pszKey);
        return;
    }
    if (pszKey) {
        cc::CCUserDefault::sharedUserDefault()->setIntegerForKey(pszKey, nValue);
    }
}

void setIntegerForKeyFromScript(const char* pszKey, int nValue)
{
    // Script calls pass two checks, this one for the client's own keys and then the configuration
    // check inside setIntegerForKey.
    if (cc::CCUserDefault::isClientOwnKey(pszKey)) {
        vx::console::OutputEx(12, "setIntegerForKey: %s is the client's own setting; not changed\n",
                              pszKey ? pszKey : "(no key)");
        return;
    }
    setIntegerForKey(pszKey, nValue);
}

int getIntegerForKey(const char* pszKey)
{
    // A null key reads as 0 without touching the store.
    return pszKey ? cc::CCUserDefault::sharedUserDefault()->getIntegerForKey(pszKey) : 0;
}
