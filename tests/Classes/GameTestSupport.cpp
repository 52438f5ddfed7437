#include "GameTestSupport.h"

#include "data/zConfigDB.h"
#include "scene/SceneConfigMgr.h"

#include "LuaInterface/ToLuaScript.h"

#include <unistd.h>
#include "interface/login/VersionUpdatePage.h"

#include "CCDirector.h"
#include "data/PublicDefineConfig.h"
#include "FileFolders.h"
#include "game/DownLoadFile.h"
#include "game/GameManager.h"
#include "GLTestContext.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/PublicNotifyPage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "interface/results/SorcePage.h"
#include "layers_scenes/CCScene.h"
#include "net/ClientConnect.h"
#include "PageTap.h"
#include "platform/linux/CCDevice.h"
#include "platform/linux/CCEGLView.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "SimpleAudioEngine.h"
#include "VeilPaths.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxModel/vxModelManager.h"
#include "vxHttp/vxHttp.h"
#include "vxInput/vxInput.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxUIManager.h"

namespace {

// The threads the game starts (audio mixing, downloads, HTTP) end and are joined
// after the last test, before the process exits: LeakSanitizer's exit scan must not
// meet a thread that is still running or being torn down.
class GameThreadsEnd : public ::testing::Environment {
public:
    void TearDown() override
    {
        ccaudio::SimpleAudioEngine::end();
        CDownLoadFile::destroyInstance();
        vx::http::CCHttpClient::destroyInstance();
    }
};

::testing::Environment* const g_gameThreadsEnd = ::testing::AddGlobalTestEnvironment(new GameThreadsEnd);

}  // namespace

namespace {

// The model manager's triangle count when the test began: a count left by an
// earlier test's last frame is not this test's drawing.
uint32_t g_nTrianglesAtSetUp = 0;

}  // namespace

void GameTest::SetUp()
{
    ASSERT_NE(GLTestContext::attachToDirector(), nullptr) << "no headless OpenGL ES 2.0 context could be made";
    g_nTrianglesAtSetUp = vx::model::Manager::GetInstance()->GetTriangleCount();
    UseFileFolders(VEIL_SOURCE_DIR + "/assets/", m_writable.folder());
    static bool s_bGraphics = false;
    if (!s_bGraphics) {
        vx::graphics::Init("EngineConfig/engine_config.xml");
        vx::ui::Manager::GetInstance()->Create("EngineConfig/engine_config.xml");
        s_bGraphics = true;
    }
    // As the start-up loading state: the UI manager's fonts and image sets before the pages.
    if (!vx::ui::Manager::GetInstance()->GetTypeFont(0)) {
        vx::ui::Manager::GetInstance()->Create("EngineConfig/engine_config.xml");
    }
    // The design resolution as the application sets it.
    cc::CCDirector::sharedDirector()->getOpenGLView()->setDesignResolutionSize(
        static_cast<float>(vx::graphics::GetDesignWidth()), static_cast<float>(vx::graphics::GetDesignHeight()),
        vx::graphics::IsFindDesignResolutionSize() ? cc::kResolutionExactFit : cc::kResolutionShowAll);
    m_pManager = GameManager::GetInstance();
    if (!m_pManager->GetInterface()) {
        // As the loading state: the language tables before the pages, whose
        // layouts name their texts by id.
        vx::language::Init("EngineConfig");
        CInterface* pInterface = new CInterface();
        pInterface->CreateAll();
        m_pManager->SetInterface(pInterface);
    }
    m_pInterface = m_pManager->GetInterface();
    // The shipped settings fetch a server list and check every script against a
    // received update list; tests of other parts run the shipped scripts as they
    // are (the start-up tests turn both on where they test them).
    PublicDefine& define = PublicDefineConfig::getInstance()->m_define;
    define.ResourceUpdate = 0;
    define.loginServerListURL.clear();
    // Tests of other parts run the frame without start-up work.
    QuietStartUp();
    vx::time::SetTimeRadio(1.0f);
    // The running scene holds the game layer, as at start-up.
    cc::CCDirector* pDirector = cc::CCDirector::sharedDirector();
    if (!m_pManager->getParent()) {
        cc::CCScene* pScene = cc::CCScene::create();
        pScene->addChild(m_pManager);
        pDirector->runWithScene(pScene);
    }
    Tick(0);
}

void GameTest::QuietStartUp()
{
    versionupdate::g_bRequestLoginServerFileList = true;
    versionupdate::CVersionUpdatePage::GetInstance()->SetState(1);
}

bool GameTest::FramesUntil(const std::function<bool()>& done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Tick(16);
        usleep(1000);
    }
    return done();
}

::testing::AssertionResult GameTest::LogInToGameServer(int nLoginPort, const char* pszToken)
{
    versionupdate::CVersionUpdatePage* startUp = versionupdate::CVersionUpdatePage::GetInstance();
    m_pManager->m_eGameState = E_GAMESERVERLIST;
    versionupdate::SetLoginServerOverride("localhost", nLoginPort);
    if (!m_pManager->CheckVersion()) return ::testing::AssertionFailure() << "version check";
    // Resource update is off in tests: the reply leads to loading (6).
    if (!FramesUntil([&] { return startUp->GetState() == 6; })) return ::testing::AssertionFailure() << "state 6";
    // The check's connection closes after its zone list: the login opens its own.
    m_pManager->FastLogin("tester", "secret123", 0);
    if (!FramesUntil([&] { return startUp->GetState() == 9; })) return ::testing::AssertionFailure() << "state 9";
    versionupdate::tagLogicServerInfo& info = versionupdate::GetLogicServerInfo();
    if (pszToken) info.strToken = pszToken;
    vx::net::ClientConnect& conn = *m_pManager->GetClientConnect();
    conn.Disconnect();
    conn.SetServerAddr(info.strIP.c_str(), info.nPort, false);
    if (!conn.ConnectServerBlock()) return ::testing::AssertionFailure() << "game-server connect";
    if (m_pManager->SendGameServerLogin() != 1) return ::testing::AssertionFailure() << "login command";
    m_pManager->m_eGameState = E_VERSIONUPDATE;
    QuietStartUp();
    return ::testing::AssertionSuccess();
}

void GameTest::Tick(int nMillis)
{
    m_clock.AdvanceMillis(nMillis);
    cc::CCDirector::sharedDirector()->mainLoop();
    CheckNoModelsWithoutDepth();
}

void GameTest::CheckNoModelsWithoutDepth()
{
    // Models drawn without a depth buffer would hide a depth fault: such a
    // suite runs with one (VEIL_TEST_3D in tests/CMakeLists.txt).
    static const bool s_bDepth = GLTestContext::hasDepthBuffer();
    const uint32_t nTriangles = vx::model::Manager::GetInstance()->GetTriangleCount();
    if (!s_bDepth && !m_bModelsReported && nTriangles > 0 && nTriangles != g_nTrianglesAtSetUp) {
        m_bModelsReported = true;
        ADD_FAILURE() << "this suite draws models: list it in VEIL_TEST_3D so that it runs with a depth buffer";
    }
}

void GameTest::TearDown()
{
    if (!m_pManager) {
        return;
    }
    // A page's model view drawn outside a frame counts too.
    CheckNoModelsWithoutDepth();
    m_pManager->DeleteCurrentScene();
    m_pManager->DeleteMainPlayer();
    // The player's script (started on entering a scene) is parked by now.
    CleanScriptObjGarbage();
    m_pManager->m_eGameState = E_VERSIONUPDATE;
    QuietStartUp();
    m_pManager->m_listPopDialog.clear();
    m_pManager->m_vPunish.clear();
    // Goods a test dropped but no frame launched.
    m_pManager->m_vGoodsDropOut.clear();
    m_pManager->m_nTalkState = 0;
    m_pManager->m_bSignInReminder = false;
    m_pManager->m_bBackKeyPending = false;
    m_pManager->m_dwLastPingReply = 0;
    m_pManager->m_autoMoveCamera.bActive = false;
    m_pManager->m_bCameraFollowPlayer = true;
    m_pManager->m_vViewPos = kmVec3{0.0f, 0.0f, 0.0f};
    m_pManager->m_bSendCID2Server = false;
    // The fight-power display follows the player's value from test to test otherwise.
    m_pManager->ReleaseOverlayEffects();
    // A started guide holds its ring picture until the next guide.
    vx::graphics::DeleteTexture(m_pManager->NewGuide_EffectPic);
    m_pManager->NewGuide_EffectPic = 0;
    m_pManager->m_fightPower = GameManager::FightPower{};
    cc::g_strClientID.clear();
    g_bTraceFrame = false;
    g_renderForPage = false;
    g_changeScene = false;
    g_dwTimeRadioStartTime = cc::cc_timeval{0, 0};
    m_pManager->GetClientConnect()->Disconnect();
    vx::net::g_curSendSize = 0;
    vx::ui::Manager::GetInstance()->EndPopup();
    if (CPromptPage* pPrompt = m_pInterface->GetPromptPage()) {
        pPrompt->m_listPrompt.clear();
        pPrompt->m_listGold.clear();
        pPrompt->m_nPhase = 0;
    }
    if (CPublicNotifyPage* pNotify = m_pInterface->GetPublicNotifyPage()) {
        pNotify->m_listNotify.clear();
    }
    // The next test's settlement counts its own cards.
    if (CSorcePage* pScore = m_pInterface->GetScorePage()) {
        pScore->m_nCardsSet = 0;
    }
    m_pInterface->HideAll();
    // The interface keeps the loading page up; the next case starts with none.
    vx::ui::Manager::GetInstance()->HideAll();
    // Touches and keys a case queued that no frame of its replayed (its frames
    // ran no game manager) would reach the next case's pages before its own.
    vx::input::Manager* pInput = vx::input::Manager::GetInstance();
    for (int i = 0; i < 100000; ++i) {
        pInput->Update();
        if (pInput->GetCurTouchesEvent()->type == vx::input::TOUCHES_NONE) {
            break;
        }
    }
    vx::console::EnableConsole(false);
    ResetFileFolders();
}

void GameTest::ConnectPlain()
{
    m_pPeer.reset(new LoopbackPeer());
    vx::net::ClientConnect* pConnect = m_pManager->GetClientConnect();
    pConnect->Disconnect();
    pConnect->SetServerAddr("127.0.0.1", m_pPeer->port(), false);
    ASSERT_TRUE(pConnect->ConnectServerBlock());
    ASSERT_TRUE(m_pPeer->accept());
    vx::net::bIsEncypt = false;
}

void GameTest::TapPage(int nSlot, unsigned int nControlID, int nMillis)
{
    vx::ui::Dialog* pPage = m_pInterface->GetPage(nSlot);
    ASSERT_NE(pPage, nullptr) << "slot " << nSlot;
    vx::ui::Window* pControl = pPage->GetControl(nControlID);
    ASSERT_NE(pControl, nullptr) << "slot " << nSlot << " control " << nControlID;
    float x = 0.0f, y = 0.0f;
    WindowCentre(*pControl, &x, &y);
    PressAt(x, y);
    Tick(nMillis);
    ReleaseAt(x, y);
    Tick(nMillis);
}

void GameTest::TypeText(const std::string& strUtf8, int nMillis)
{
    TypeSdlText(strUtf8);
    Tick(nMillis);
}

void GameTest::AllowGoodsDrops()
{
    LoadSampleDataOnce();
    if (!m_pManager->GetMainPlayer()) {
        m_pManager->SetMainPlayer(new CPlayer());
    }
    m_pManager->GetMainPlayer()->SaveVarInt("mainbar_hicon_8", 1);
    m_pInterface->GetSimpleInfoPage()->ShowWindow(true);
}

void GameTest::SetString(int nID, const std::string& strText)
{
    ASSERT_TRUE(vx::language::ParseLineString((std::to_string(nID) + "," + strText).c_str()));
}

void GameTest::LoadSampleDataOnce()
{
    static bool s_bData = false;
    if (!s_bData) {
        ReadAllData();
        ReadSceneConfig();
        s_bData = true;
    }
}
