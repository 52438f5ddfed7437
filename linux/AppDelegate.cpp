/*
 * Starts the game on the engine and then passes on application and input events.
 * applicationDidFinishLaunching sets up view, resources, graphics, search paths, configuration and
 * first scene in that order, since later steps use earlier ones. The background and focus
 * callbacks stop or pause the director, and their counterparts undo it. Key and wheel events go to
 * the input, debug, UI and camera code, partly depending on the developer-mode flag.
 */
#include "AppDelegate.h"

#include "ChannelShell.h"

#include <string>
#include <vector>

#include "CCDirector.h"
#include "game/DebugConsole.h"
#include "game/GameManager.h"
#include "HelloWorldScene.h"
#include "game/MemRecord.h"
#include "data/PublicDefineConfig.h"
#include "interface/login/VersionUpdatePage.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/PlatformBridge.h"
#include "scene/maincamera.h"
#include "platform/linux/SdlPlatform.h"
#include "support/user_default/CCUserDefault.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxInput/vxInput.h"
#include "vxResource/vxResource.h"
#include "vxUI/vxUIManager.h"

AppDelegate::AppDelegate() {}

AppDelegate::~AppDelegate() {}

void AppDelegate::SetDeveloperMode(bool bOn)
{
    g_bDeveloperMode = bOn;
    // The debug keys keep Escape; Backspace stays the back key.
    cc::sdl::SetEscapeIsBackKey(!bOn);
}

bool AppDelegate::IsDeveloperMode()
{
    return g_bDeveloperMode;
}

// Returns false before any engine part is initialised when there is no view. Otherwise it returns
// true once the first scene has been handed to the director.
bool AppDelegate::applicationDidFinishLaunching()
{
    cc::CCDirector* pDirector = cc::CCDirector::sharedDirector();
    cc::CCEGLView* pView = cc::CCEGLView::sharedOpenGLView();
    if (!pView) {
        cc::CCLog("no OpenGL view: start-up stopped");
        return false;
    }
    pDirector->setOpenGLView(pView);

    vx::console::EnableConsole(true);
    vx::console::OutputEx(10, "Console Init\n");
    vx::console::OutputEx(10, "resource Init\n");
    BeginMemRecord();
    vx::resource::Init();
    EndMemRecord("vx::resource::Init", false);

    BeginMemRecord();
    vx::console::OutputEx(10, "graphics Init\n");
    vx::graphics::Init("EngineConfig/engine_config.xml");
    EndMemRecord("vx::graphics::Init", false);

    // Comes after vx::graphics::Init because the design size is asked from vx::graphics. Exact fit
    // stretches the design area over the whole window; show-all keeps its proportions and may
    // leave borders.
    pView->setDesignResolutionSize(static_cast<float>(vx::graphics::GetDesignWidth()),
                                   static_cast<float>(vx::graphics::GetDesignHeight()),
                                   vx::graphics::IsFindDesignResolutionSize() ? cc::kResolutionExactFit
                                                                              : cc::kResolutionShowAll);
    pDirector->setDisplayStats(true);
    pDirector->setAnimationInterval(1.0 / 30);

    // The update folder comes first, so downloaded files win over shipped ones.
    cc::CCFileUtils* pFileUtils = cc::CCFileUtils::sharedFileUtils();
    // The list is changed as a copy, so it takes effect only with setSearchPaths. That happens
    // before the configuration file is loaded below, which lets a copy in the update folder win.
    std::vector<std::string> searchPaths = pFileUtils->getSearchPaths();
    const std::string strUpdateFolder = pFileUtils->getWritablePath() + "glend/";
    vx::resource::CreateDirEx(strUpdateFolder.c_str());
    searchPaths.insert(searchPaths.begin(), strUpdateFolder);
    pFileUtils->setSearchPaths(searchPaths);
    vx::console::OutputEx(11, "search path: %s\n", strUpdateFolder.c_str());

    PublicDefineConfig::getInstance()->loadXmlFile("data/publicdefine.xml");
    // A server list from the start-up overrides comes first, then a login server override, which
    // clears the address; with neither, the value from the file stays.
    if (!GetStartupOverrides().strServerList.empty()) {
        PublicDefineConfig::getInstance()->m_define.loginServerListURL = GetStartupOverrides().strServerList;
    } else if (versionupdate::HasLoginServerOverride()) {
        // A login server given on the command line needs no list of them.
        PublicDefineConfig::getInstance()->m_define.loginServerListURL.clear();
    }
    InitChannelShell();
    cc::CCScene* pScene = HelloWorld::scene();

    // A new installed version discards the downloaded resources.
    const int nStoredVersion = getIntegerForKey("ClientVersion");
    const int nVersion = PublicDefineConfig::getInstance()->m_define.ClientVersion;
    // A stored 0 counts as no version yet. With 3 stored and 4 configured the folder is emptied
    // and 4 is stored, so the next start skips this block; an older configured version triggers it
    // too.
    if (nStoredVersion == 0 || nStoredVersion != nVersion) {
        cc::CallJavaFunction(12, strUpdateFolder.c_str());
        // Creates the folder again after the call, as it stays first in the search paths.
        vx::resource::CreateDirEx(strUpdateFolder.c_str());
        // Stored only after the folder was handled, so a start interrupted earlier repeats the
        // work next time.
        setIntegerForKey("ClientVersion", nVersion);
        cc::CCUserDefault::sharedUserDefault()->setBoolForKey("IsPlayVideo", true);
        vx::console::OutputEx(10, "client version %d: update folder emptied\n", nVersion);
    }

    // Set before the scene runs, so the first frame already finds the page in this state.
    versionupdate::CVersionUpdatePage::GetInstance()->SetState(0);
    pDirector->runWithScene(pScene);
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    g_gameBackground = true;
    cc::CCDirector::sharedDirector()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground()
{
    g_gameBackground = false;
    // The UI manager is told before animation starts again, so it has handled the return before
    // the next frame.
    vx::ui::Manager::GetInstance()->applicationWillEnterForeground();
    cc::CCDirector::sharedDirector()->startAnimation();
}

void AppDelegate::applicationWillResignActive()
{
    cc::CCDirector::sharedDirector()->pause();
}

void AppDelegate::applicationDidBecomeActive()
{
    cc::CCDirector::sharedDirector()->resume();
}

void AppDelegate::applicationDidReceiveMemoryWarning()
{
    cc::CCDirector::sharedDirector()->purgeCachedData();
}

void AppDelegate::OnKeyDown(unsigned int nKey)
{
    // The key state is addressed by an unsigned char; without the test, key 321 would wrap to 65
    // and mark the wrong key. Larger codes still reach DebugKeyDown.
    if (nKey < 256) {
        vx::input::Manager::GetInstance()->SetKeyState(static_cast<unsigned char>(nKey), true);
    }
    DebugKeyDown(nKey);
}

void AppDelegate::OnKeyUp(unsigned int nKey)
{
    if (nKey < 256) {
        vx::input::Manager::GetInstance()->SetKeyState(static_cast<unsigned char>(nKey), false);
    }
    // The key state above is released in either mode, so no key stays held; only the UI manager's
    // key-up depends on developer mode.
    if (g_bDeveloperMode) {
        vx::ui::Manager::GetInstance()->OnKeyUp(nKey);
    }
}

void AppDelegate::OnMouseWheel(unsigned int nDelta)
{
    if (!g_bDeveloperMode) {
        return;
    }
    if (CMainCamera* pCamera = GameManager::GetInstance()->GetMainCamera()) {
        // The cast restores the sign of a backward turn: 4294967176 becomes -120. The camera can
        // be null, hence the test.
        pCamera->OnMouseWheel(static_cast<short>(nDelta));
    }
}
