/*
 * Drives the client from splash to login as a state machine advanced once per Render call. The
 * usual path is splash (0), login server list (1), version check (2), file list (3), an optional
 * confirmation (4), download (5), resource loading (6) and login (7); 8 shows registration, 9
 * connects to the game server and 10 offers a retry. Render first does the state's work and then
 * draws the frame. HTTP answers arrive through callbacks that change the state, sharing progress
 * with Render through the globals below. SetState performs entry work that a direct write to
 * m_nState skips.
 */
#include "interface/login/VersionUpdatePage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CCDirector.h"
#include "data/PublicDefineConfig.h"
#include "game/DownLoadFile.h"
#include "game/GameManager.h"
#include "game/MemRecord.h"
#include "game/SecretStore.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/login/LoginPage.h"
#include "interface/login/MoorLandPage.h"
#include "interface/login/RegisterPage.h"
#include "interface/login/VersionUpdateCodes.h"
#include "net/ClientConnect.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCDevice.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/PlatformBridge.h"
#include "SimpleAudioEngine.h"
#include "support/user_default/CCUserDefault.h"
#include "tinyxml2.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxHttp/vxHttp.h"
#include "vxInput/vxInput.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxModel/vxModelManager.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace versionupdate {

std::vector<tagDownLoginServerInfo> g_vLoginServerList;
// Stays -1 until a server is picked; the pick is then kept for later calls as long as it fits the
// list.
int g_lastRequestLoginServerIndex = -1;
// True while the list request is out, so state 1 does not send another one every frame.
bool g_bRequestLoginServerFileList = false;
// g_strTips is the status line of states 1 to 6 and 10; g_strTips2 is a second line drawn in state
// 6.
std::string g_strTips;
std::string g_strTips2;
std::string g_strPrompt;
uint32_t g_dwBeginPromptTime = 0;
uint32_t g_dwPromptLife = 0;
uint32_t g_PromptFontColor = 0;
float g_curPromptPosY = 0.0f;
// In units per second. With the deceleration below, a prompt stops after one second, having moved
// about 100 units.
float g_PromptVel = 200.0f;
const float g_PromptAcc = -200.0f;
int g_ConnectNum = 0;
// The list exactly as received, still packed. It is held in memory until the downloads are done
// and then becomes the local filelist.xml.vxzpk.
std::vector<char> g_fileListData;
std::vector<tagDownFileInfo> g_curNeedDownLoadFiles;
int g_nTotalFileSize = 0;
int g_nTotalFileNum = 0;
// Index into g_curNeedDownLoadFiles of the file being fetched; files are fetched one after
// another.
int g_curDownFileNum = 0;
bool g_bRequestDownFileList = false;
// Called through a pointer so the source of the net type can be replaced. A result of 0 starts the
// download without asking; other results lead to the confirmation of state 4.
int (*g_pfnNetType)() = cc::GetCurNetType;

namespace {
CVersionUpdatePage* s_pInstance = nullptr;
// File names are appended directly, with no separator added, so the URL must bring its own
// trailing one.
std::string g_strUpdateUrl;
std::vector<tagGameServerInfo> s_listGameServer;
std::vector<tagGameServerInfo> s_listRecommentServer;
// An empty host means that no override is set.
std::string s_strOverrideHost;
int s_nOverridePort = 0;

const char kSplashChannel[] = "wbvf4593_65845_125";
// Indexed by the TEX_ constants in LoadPatcherResources, so the order here must follow theirs.
const char* const kTextureFiles[CVersionUpdatePage::TEX_COUNT] = {
    "patcherresource/denglu_1.jpg",     "patcherresource/denglu_3.jpg",      "patcherresource/denglu_2.jpg",
    "patcherresource/denglu_4.jpg",     "patcherresource/denglu_logo.png",   "patcherresource/loading_guang.png",
    "patcherresource/logo.png",         "patcherresource/qllogo.png",        "patcherresource/chongshi.png",
    "patcherresource/loading_1.png",    "patcherresource/loading_2.png",     "patcherresource/queding.png",
};

// Turns an unknown text into "", because callers build std::string objects and format strings from
// the result.
const char* Text(int nID)
{
    const char* psz = vx::language::GetStringByID(nID);
    return psz ? psz : "";
}

float DesignW()
{
    return static_cast<float>(vx::graphics::GetDesignWidth());
}

float DesignH()
{
    return static_cast<float>(vx::graphics::GetDesignHeight());
}

// Gives 0 when the handle has no texture, which DrawScaled and ButtonTouched take as nothing to
// draw.
int TextureWidth(unsigned int nTexture)
{
    cc::CCTexture2D* pTexture = vx::graphics::GetTexture(nTexture);
    return pTexture ? static_cast<int>(pTexture->getPixelsWide()) : 0;
}

int TextureHeight(unsigned int nTexture)
{
    cc::CCTexture2D* pTexture = vx::graphics::GetTexture(nTexture);
    return pTexture ? static_cast<int>(pTexture->getPixelsHigh()) : 0;
}

// Logo drawn nWidth wide, height in the texture's proportion.
void DrawScaled(unsigned int nTexture, float x, float yFromHeight, int nWidth, uint32_t dwColor, bool bCenterY)
{
    const int w = TextureWidth(nTexture);
    if (!nTexture || w <= 0) {
        return;
    }
    // For example, an 800 by 200 texture drawn 400 wide becomes 400 * 200 / 800 = 100 high. The
    // width test above keeps the divisor from being 0.
    const int h = nWidth * TextureHeight(nTexture) / w;
    const float y = bCenterY ? (DesignH() - static_cast<float>(h)) / 2.0f : yFromHeight;
    vx::graphics::RenderTexture(x, y, static_cast<float>(nWidth), static_cast<float>(h), dwColor, nTexture, false);
}

}  // namespace

// Holds one prompt at a time: a new text replaces the current one and restarts its clock and
// movement from mid-screen. nLife is in milliseconds; null text leaves nothing to draw.
void AddPrompt(const char* pszText, unsigned int dwColor, unsigned int nLife)
{
    g_strPrompt = pszText ? pszText : "";
    g_dwBeginPromptTime = vx::time::GetCurTime();
    g_dwPromptLife = nLife;
    g_PromptFontColor = dwColor;
    g_curPromptPosY = DesignH() / 2.0f;
    g_PromptVel = 200.0f;
}

// Created on first use, so a call after Destroy builds a fresh page that has lost the old page's
// state.
CVersionUpdatePage* CVersionUpdatePage::GetInstance()
{
    if (!s_pInstance) {
        s_pInstance = new CVersionUpdatePage();
    }
    return s_pInstance;
}

void CVersionUpdatePage::Destroy()
{
    if (s_pInstance) {
        // The page is reference counted, so it gives up its reference instead of being deleted
        // directly.
        s_pInstance->release();
    }
    s_pInstance = nullptr;
    g_fileListData.clear();
    g_curNeedDownLoadFiles.clear();
}

CVersionUpdatePage::~CVersionUpdatePage()
{
    FreeTextures();
}

void CVersionUpdatePage::FreeTextures()
{
    for (unsigned int& nTexture : m_aTexture) {
        vx::graphics::DeleteTexture(nTexture);
        // Zeroed so that a later call, from a reload or the destructor, does not delete the same
        // handle again.
        nTexture = 0;
    }
    if (m_pFont) {
        m_pFont->Destroy();
        delete m_pFont;
        m_pFont = nullptr;
    }
}

// Prepares the texts, font and pictures needed before the game's own resources are loaded. It can
// run again on a retry, which is why the old textures and font are freed before new ones are made.
void CVersionUpdatePage::LoadPatcherResources()
{
    vx::language::Init("patcherresource");
    vx::ui::Manager::GetInstance()->ResetFontUse();
    FreeTextures();
    m_pFont = new vx::ui::TypeFont();
    if (!m_pFont->CreateFont("patcherresource/fontlist.xml")) {
        vx::console::OutputEx(12, "patcher font patcherresource/fontlist.xml cannot be made\n");
    }
    for (int i = 0; i < TEX_COUNT; ++i) {
        const char* pszFile = kTextureFiles[i];
        // One distribution channel shows its own picture in the splash slot.
        if (i == TEX_SPLASH && cc::getDeviceChannelCode() == kSplashChannel) {
            pszFile = "patcherresource/logo_fernle.png";
        }
        m_aTexture[i] = vx::graphics::CreateTexture(pszFile);
    }
}

// Enters a state and does its one-time work: loading pictures, switching pages, setting tips. Code
// that assigns m_nState directly gets none of this, so use SetState wherever the entry work
// matters.
void CVersionUpdatePage::SetState(int nState)
{
    m_nState = nState;
    if (nState == 9) {
        vx::console::OutputEx(10, "start-up state 9\n");
        // Already logged here, so Render must not report the same change a second time.
        m_nReportedState = 9;
    }
    GameManager* pManager = GameManager::GetInstance();
    CInterface* pInterface = pManager->GetInterface();
    switch (nState) {
    case 0:
    case 2:
        // A new version check starts the login over; leaving this set could keep state 7 from
        // posting while a connection is open.
        m_bGameServerLogin = false;
        LoadPatcherResources();
        break;
    case 3:
        SetTips(Text(190024));
        // With resource update turned off, the file list and download are skipped and loading
        // starts at once. The switch tests the parameter, so changing the member here does not run
        // another case.
        if (PublicDefineConfig::getInstance()->m_define.ResourceUpdate == 0) {
            m_nState = 6;
        }
        break;
    case 7: {
        if (pInterface) {
            if (CPromptPage* pPrompt = pInterface->GetPromptPage()) {
                pPrompt->Addpromptclear();
            }
            // Hiding comes before showing, otherwise the landing page would be hidden again
            // straight away.
            pInterface->HideAll();
            if (CMoorLandPage* pLanding = pInterface->GetMoorLandPage()) {
                pLanding->ShowWindow(true);
                vx::ui::Manager::GetInstance()->BeginPopup(pLanding);
            }
            if (CLoginPage* pLogin = pInterface->GetLoginPage()) {
                cc::CCUserDefault* pDefaults = cc::CCUserDefault::sharedUserDefault();
                const std::string strName = gm::decodeData(pDefaults->getStringForKey("acc"));
                std::string strPassword;
                // The password is looked up only if remembering was switched on and a name is
                // stored. Otherwise it stays empty, and the SetPWD call below clears the box.
                if (pDefaults->getIntegerForKey("ischeck") != 0 && !strName.empty()) {
                    LoadAccountSecret(strName, strPassword);
                }
                pLogin->SetName(strName.c_str());
                pLogin->SetPWD(strPassword.c_str());
            }
        }
        SetTips(Text(190020));
        break;
    }
    case 8:
        if (pInterface) {
            pInterface->HideAll();
            if (vx::ui::Dialog* pRegister = pInterface->GetRegisterPage()) {
                pRegister->ShowWindow(true);
                vx::ui::Manager::GetInstance()->BeginPopup(pRegister);
            }
        }
        SetTips(Text(190019));
        break;
    case 9:
        SetTips(Text(190021));
        break;
    default:
        break;
    }
}

// Plays the opening in phases: 0 fades the logos in, 1 fades them out, 2 starts music and video
// once, 3 holds a black screen for just over 200 ms, and 4 frees the logos and picks the next
// state.
void CVersionUpdatePage::UpdateSplash(uint32_t dwElapse)
{
    tagFrameState& f = m_frame;
    if (f.nSplashPhase <= 1) {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (f.nSplashPhase == 0 || f.nSplashPhase == 1) {
        // Alpha moves 80 steps a second, so a 16 ms frame adds 1.28 and a full fade takes about
        // 3.2 seconds.
        const float fStep = static_cast<float>(dwElapse) * 0.001f * 80.0f;
        if (f.nSplashPhase == 0) {
            f.fSplashAlpha += fStep;
            if (static_cast<int>(f.fSplashAlpha) >= 255) {
                // Held at 255 because the value is shifted into the top byte of the colour below,
                // where 256 would no longer fit.
                f.fSplashAlpha = 255.0f;
                f.nSplashPhase = 1;
            }
        } else {
            f.fSplashAlpha -= fStep;
            if (f.fSplashAlpha <= 0.0f) {
                f.fSplashAlpha = 0.0f;
                f.nSplashPhase = 2;
            }
        }
        // White with the current alpha: 128 gives 0x80000000 + 0xFFFFFF = 0x80FFFFFF.
        const uint32_t dwColor = (static_cast<uint32_t>(f.fSplashAlpha) << 24) + 0xFFFFFF;
        const int W = vx::graphics::GetDesignWidth();
        // Half the design width, centred: at W = 1000 the picture is 500 wide and starts at x =
        // 250.
        DrawScaled(m_aTexture[TEX_SPLASH], static_cast<float>((W - W / 2) / 2), 0.0f, W / 2, dwColor, true);
        // 35% of the width with its right edge at 95%: at W = 1000 it is 350 wide and starts at x
        // = 600.
        const int nMakerW = static_cast<int>(static_cast<float>(W) * 0.5f * 0.7f);
        DrawScaled(m_aTexture[TEX_MAKER], static_cast<float>(W) * 0.95f - static_cast<float>(nMakerW),
                   static_cast<float>(W) * 0.03f, nMakerW, dwColor, false);
        vx::graphics::RenderQuadArray(2, nullptr, 0);
        return;
    }
    // Sets the phase to 3 and falls through, so the first black frame is drawn in the same call.
    if (f.nSplashPhase == 2) {
        BeginMemRecord();
        vx::language::Init("patcherresource");
        if (!f.bPlayedOnce) {
            f.bPlayedOnce = true;
            cc::CCUserDefault* pDefaults = cc::CCUserDefault::sharedUserDefault();
            const std::string strMusic = cc::CCFileUtils::sharedFileUtils()->fullPathForFilename("sounds/scene/Login.mp3");
            // The two sound switches count only when this setting is non-zero. When it is 0,
            // effects and music both play whatever the switches say.
            const bool bQuiet = pDefaults->getIntegerForKey("showplayernum") != 0;
            ccaudio::SimpleAudioEngine* pAudio = ccaudio::SimpleAudioEngine::getInstance();
            pAudio->setEffectsVolume(!bQuiet || pDefaults->getIntegerForKey("isplaysoundeffect") != 0 ? 1.0f : 0.0f);
            if (!bQuiet || pDefaults->getIntegerForKey("isplaybackmusic") != 0) {
                pAudio->playBackgroundMusic(strMusic.c_str(), true);
            } else {
                pAudio->setBackgroundMusicVolume(0.0f);
            }
            // A missing key reads as true and false is stored right after the call, so this runs
            // once per settings file.
            if (pDefaults->getBoolForKey("IsPlayVideo", true)) {
                cc::CallJavaFunction(7, "");
                pDefaults->setBoolForKey("IsPlayVideo", false);
            }
        }
        EndMemRecord("+PlayBGVideo:", false);
        f.dwSplashVideoTime = vx::time::GetCurTime();
        f.nSplashPhase = 3;
    }
    if (f.nSplashPhase == 3) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (vx::time::GetCurTime() - f.dwSplashVideoTime > 200) {
            f.nSplashPhase = 4;
        }
        return;
    }
    vx::graphics::DeleteTexture(m_aTexture[TEX_SPLASH]);
    vx::graphics::DeleteTexture(m_aTexture[TEX_MAKER]);
    // Without a list URL there is nothing to fetch, so state 1 is skipped and the version check
    // comes next.
    m_nState = PublicDefineConfig::getInstance()->m_define.loginServerListURL.empty() ? 2 : 1;
}

// Performs one loading step per frame so that DrawFrame can move the bar between steps. The steps
// depend on each other: old pages go first, then the UI manager, models and game resources are set
// up, and the new pages are built last.
void CVersionUpdatePage::UpdateLoading()
{
    tagFrameState& f = m_frame;
    vx::graphics::DeleteTexture(m_aTexture[TEX_SPLASH]);
    vx::graphics::DeleteTexture(m_aTexture[TEX_MAKER]);
    GameManager* pManager = GameManager::GetInstance();
    switch (f.nLoadStep) {
    case 0: {
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        // Loops over a copy, so a dialog that alters the manager's list while closing cannot upset
        // the iteration.
        const vx::ui::Manager::DialogList dialogs = pUI->GetDialogList();
        for (vx::ui::Dialog* pDialog : dialogs) {
            pDialog->Close();
        }
        if (CInterface* pInterface = pManager->GetInterface()) {
            // Unregistered before it is destroyed, so code asking the manager during teardown gets
            // null instead of a dying object.
            pManager->SetInterface(nullptr);
            pInterface->Destroy();
            delete pInterface;
        }
        SetTips(Text(190026));
        BeginMemRecord();
        // Switches the texts from the patcher's set to the game's. The tip above was fetched
        // before this and still comes from the patcher's set.
        vx::language::Init("EngineConfig");
        EndMemRecord("vx::language::Init", false);
        BeginMemRecord();
        // Loaded before the view is resized, because DesignW and DesignH below read the design
        // size.
        vx::graphics::LoadDesignResolutionSet("EngineConfig/engine_config.xml");
        pUI->Create("EngineConfig/engine_config.xml");
        EndMemRecord("vx::ui::Manager::Create", false);
        if (cc::CCEGLView* pView = cc::CCEGLView::sharedOpenGLView()) {
            pView->setDesignResolutionSize(DesignW(), DesignH(),
                                           vx::graphics::IsFindDesignResolutionSize() ? cc::kResolutionExactFit
                                                                                      : cc::kResolutionShowAll);
        }
        f.nLoadStep = 1;
        // The counter feeds the bar: 5 after this step, then 15 and 25, and one more for every
        // call of the page initialisation.
        f.nLoadCounter += 5;
        break;
    }
    case 1:
        BeginMemRecord();
        vx::model::Manager::GetInstance()->Create();
        EndMemRecord("vx::model::Manager::Create", false);
        f.nLoadStep = 2;
        f.nLoadCounter += 10;
        break;
    case 2:
        pManager->initResource();
        f.nLoadStep = 3;
        f.nLoadCounter += 10;
        break;
    case 3: {
        CInterface* pInterface = pManager->GetInterface();
        if (!pInterface) {
            pInterface = new CInterface();
            pManager->SetInterface(pInterface);
        }
        vx::ui::Dialog* pPage = nullptr;
        // Called once per frame until it returns 1, so building the pages is spread over many
        // frames. The interface is created on the first pass and reused afterwards.
        if (pInterface->init(pPage) == 1) {
            f.nLoadStep = 4;
        }
        f.nLoadCounter += 1;
        break;
    }
    default:
        EndMemRecord("Total Cost，", true);
        // Reset so that a later pass through state 6 starts again from the first step.
        f.nLoadStep = 0;
        f.nLoadCounter = 0;
        SetState(7);
        break;
    }
}

// Fetches the listed files one at a time: it requests the current file once, polls it on later
// frames and moves on when it is finished. When none is left, the new list is saved and loading
// begins.
void CVersionUpdatePage::UpdateDownload()
{
    if (g_curNeedDownLoadFiles.empty()) {
        m_nState = 6;
        return;
    }
    bool bAllDone = true;
    for (const tagDownFileInfo& info : g_curNeedDownLoadFiles) {
        bAllDone = bAllDone && info.byDone != 0;
    }
    // The list is saved only after every file is done. After an interrupted download the old local
    // list still differs, so the next comparison finds the files again.
    if (bAllDone) {
        m_nState = 6;
        const std::string strRoot = CDownLoadFile::getInstance()->GetRootFolder();
        const std::string strPath = strRoot + "filelist.xml.vxzpk";
        // Written under a temporary name and renamed at the end, so a half-written list never
        // takes the place of the old one.
        const std::string strTemp = strPath + ".part";
        FILE* fp = fopen(strTemp.c_str(), "wb");
        if (fp) {
            const bool bWritten =
                fwrite(g_fileListData.data(), 1, g_fileListData.size(), fp) == g_fileListData.size();
            // fclose is checked as well, because buffered data may fail to reach the disk only at
            // that point. If saving fails, loading still goes on with the old list left in place.
            if (fclose(fp) == 0 && bWritten && std::rename(strTemp.c_str(), strPath.c_str()) == 0) {
                SetTips(Text(191029));
                // Lookups cached before the download may point to older places, so they are
                // dropped before loading starts.
                cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
            } else {
                std::remove(strTemp.c_str());
            }
        }
        return;
    }
    if (g_curDownFileNum < 0 || g_curDownFileNum >= static_cast<int>(g_curNeedDownLoadFiles.size())) {
        return;
    }
    tagDownFileInfo& info = g_curNeedDownLoadFiles[static_cast<size_t>(g_curDownFileNum)];
    m_strURL = g_strUpdateUrl;
    m_strURL += info.strName;
    CDownLoadFile* pDown = CDownLoadFile::getInstance();
    // The request goes out on the first frame for this file; later frames just read its progress.
    if (!info.byRequested) {
        info.byRequested = 1;
        pDown->RequestDownLoadFile(m_strURL.c_str());
    }
    tagDownLoadFileInfo progress;
    pDown->GetCurDownLoadFileInfo(m_strURL.c_str(), &progress);
    char szTips[512];
    char szFormat[256];
    // Formatting runs twice. The first pass inserts the text and turns %% into %, the second fills
    // in the file name and both sizes, so text 190016 must hold exactly one string placeholder.
    vx::format::Format(szFormat, sizeof(szFormat), "%s [%%.2fK/%%.2fK]", Text(190016));
    vx::format::Format(szTips, sizeof(szTips), szFormat, info.strName.c_str(), progress.fDownByte / 1024.0f,
                       progress.fTotalByte / 1024.0f);
    if (g_strTips != szTips) {
        g_strTips = szTips;
    }
    // -1 means the file failed and leads to the retry screen; 1 means it is complete, and the next
    // frame starts on the following file.
    if (progress.cState == -1) {
        m_nState = 10;
        info.byDone = 0;
        SetTips(Text(190018));
    } else if (progress.cState == 1) {
        info.byDone = 1;
        ++g_curDownFileNum;
    }
}

// Runs in state 9 and leaves it in the same call, for state 7 on success and failure alike. The
// login command goes out first; name, password and zone are stored only once the connection
// stands.
void CVersionUpdatePage::ConnectGameServer()
{
    GameManager* pManager = GameManager::GetInstance();
    vx::net::ClientConnect* pConnect = pManager->GetClientConnect();
    CInterface* pInterface = pManager->GetInterface();
    CLoginPage* pLogin = pInterface ? pInterface->GetLoginPage() : nullptr;
    // A reference to the shared record, which must hold the chosen server's address before state 9
    // is entered.
    const tagLogicServerInfo& info = GetLogicServerInfo();
    if (!pConnect) {
        SetState(7);
        return;
    }
    // The client's connection object is reused, so its previous connection is ended before the new
    // address is set.
    pConnect->Disconnect();
    pConnect->SetServerAddr(info.strIP.c_str(), info.nPort, false);
    // Blocks the frame until the connection is made or has failed.
    if (!pConnect->ConnectServerBlock()) {
        // State 7 hides all pages and sets its own tip, so it is entered before the login page is
        // shown again and before the failure tip is set.
        SetState(7);
        pManager->TNotify(190023, "#00ccff", nullptr, nullptr);
        if (pLogin) {
            pLogin->ReShow();
        }
        SetTips(Text(190023));
        return;
    }
    pManager->SendGameServerLogin();
    // While this is set and the connection stays open, state 7 holds back its periodic post, which
    // would cut the login off.
    m_bGameServerLogin = true;

    cc::CCUserDefault* pDefaults = cc::CCUserDefault::sharedUserDefault();
    if (pLogin) {
        const std::string strName = pLogin->GetName();
        const std::string strPassword = pLogin->GetPWD();
        const bool bRemember = pLogin->IsRemember();
        pDefaults->setStringForKey("acc", gm::encodeData(reinterpret_cast<const unsigned char*>(strName.data()),
                                                                  static_cast<unsigned int>(strName.size())));
        pDefaults->setIntegerForKey("ischeck", bRemember ? 1 : 0);
        // The password is never written to the settings file.
        pDefaults->setStringForKey("passward", "");
        // A failed save is just logged; the login carries on and the password has to be typed
        // again next time.
        if (bRemember && !strName.empty() && !strPassword.empty() && !SaveAccountSecret(strName, strPassword)) {
            vx::console::OutputEx(12, "no secret store: the password is not kept\n");
        }
    }
    CMoorLandPage* pLanding = pInterface ? pInterface->GetMoorLandPage() : nullptr;
    SaveZoneHistory(pLanding ? pLanding->GetCurZoneID() : 0);
    // Entered last, because state 7 refills the login page from the settings and the typed values
    // must have been read and stored by then.
    SetState(7);
}

// Keeps the current zone and the two before it, newest first. With last = 3 and recent1 = 5,
// entering zone 7 gives last = 7, recent1 = 3 and recent2 = 5. Entering the same zone again
// changes nothing.
void SaveZoneHistory(int nCurrent)
{
    cc::CCUserDefault* pDefaults = cc::CCUserDefault::sharedUserDefault();
    const int nLast = pDefaults->getIntegerForKey("lastzoneid");
    const int nRecent = pDefaults->getIntegerForKey("recentzoneid1");
    if (nLast == nCurrent) {
        return;
    }
    if (nLast != 0) {
        // If the player returns to the zone in recent1, it is not pushed down: last = 3 and
        // recent1 = 7 with zone 7 entered simply swap, so 7 is not listed twice.
        if (nRecent != 0 && nRecent != nCurrent) {
            pDefaults->setIntegerForKey("recentzoneid2", nRecent);
        }
        pDefaults->setIntegerForKey("recentzoneid1", nLast);
    }
    pDefaults->setIntegerForKey("lastzoneid", nCurrent);
}

// Draws the button centred at y = 0 and reports whether a touch began on it this frame. Drawing
// and testing share one rectangle, so it has to be called on every frame in which the button
// should be visible.
bool CVersionUpdatePage::ButtonTouched(unsigned int nTexture)
{
    const int w = TextureWidth(nTexture);
    const int h = TextureHeight(nTexture);
    if (!nTexture || w <= 0) {
        return false;
    }
    const float fLeft = (DesignW() - static_cast<float>(w)) / 2.0f;
    vx::graphics::RenderTexture(fLeft, 0.0f, 0xFFFFFFFF, nTexture, false);
    vx::input::tagTouchesEvent* pEvent = vx::input::Manager::GetInstance()->GetCurTouchesEvent();
    // Only the start of a touch counts, so a finger held down does not press again on later
    // frames.
    if (pEvent->type != vx::input::TOUCHES_BEGAN) {
        return false;
    }
    for (int i = 0; i < pEvent->count && i < vx::input::MAX_EVENT_TOUCHES; ++i) {
        const cc::CCPoint pt = pEvent->touches[i].getLocation();
        if (pt.x >= fLeft && pt.x <= fLeft + static_cast<float>(w) && pt.y >= 0.0f && pt.y <= static_cast<float>(h)) {
            return true;
        }
    }
    return false;
}

// Draws the back plate, then the filled part, then a glow over the fill's end. fRatio is expected
// between 0 and 1. At W = 1000 the bar is 400 by 100.
void CVersionUpdatePage::RenderProgress(float x, float y, float fRatio)
{
    const float bw = DesignW() * 0.4f;
    const float bh = bw * 0.25f;
    vx::graphics::RenderTexture(x, y, bw, bh, 0xFFFFFFFF, m_aTexture[TEX_BAR_BACK], false);
    // The source is cut by the same ratio as the target, so the picture is uncovered instead of
    // squeezed: 0.5 takes 256 of 512 texels and draws half the bar.
    const RECTF src = {0.0f, fRatio * 512.0f, 0.0f, 128.0f};
    vx::graphics::RenderTexture(x, y, fRatio * bw, bh, 0xFFFFFFFF, m_aTexture[TEX_BAR_FILL], &src, false);
    // The glow is half a bar height wide, and moving it left by a quarter centres it on the end of
    // the fill.
    vx::graphics::RenderTexture(x + fRatio * bw - bh * 0.25f, y, bh * 0.5f, bh, 0xFFFFFFFF, m_aTexture[TEX_GLOW],
                                false);
}

void CVersionUpdatePage::DrawPrompt(uint32_t dwElapse)
{
    if (g_strPrompt.empty()) {
        return;
    }
    // Until the game's fonts are loaded the UI manager may have none, so the patcher's own font
    // serves as the fallback.
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        pFont = m_pFont;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    // Computed in 64 bits so that an expired prompt gives a negative number and not a huge
    // unsigned one.
    const int64_t nRemain = static_cast<int64_t>(g_dwBeginPromptTime) + g_dwPromptLife - dwNow;
    uint32_t dwAlpha = 255;
    if (nRemain < 0) {
        dwAlpha = 0;
    } else if (nRemain < 2000) {
        // Fades over the last two seconds: 1000 ms left gives 1000 / 2000 * 255, cut to 127.
        dwAlpha = static_cast<uint32_t>(static_cast<float>(nRemain) / 2000.0f * 255.0f);
    }
    const float fSec = static_cast<float>(dwElapse) * 0.001f;
    // Clamped at 0 so the text comes to rest and does not slide back.
    g_PromptVel = std::max(0.0f, g_PromptVel + fSec * g_PromptAcc);
    g_curPromptPosY += fSec * g_PromptVel;
    if (pFont) {
        const float fWidth = pFont->GetRichTextWidth(g_strPrompt.c_str());
        pFont->BeginRenderText();
        // A black copy shifted by one unit goes first as a shadow, with the same alpha so that
        // both fade together.
        pFont->RenderText((DesignW() - fWidth) / 2.0f + 1.0f, g_curPromptPosY - 1.0f, g_strPrompt.c_str(),
                          dwAlpha << 24, 1.0f);
        pFont->RenderText((DesignW() - fWidth) / 2.0f, g_curPromptPosY, g_strPrompt.c_str(),
                          (g_PromptFontColor & 0xFFFFFF) | dwAlpha << 24, 1.0f);
        pFont->EndRenderText();
    }
    if (dwNow - g_dwBeginPromptTime > g_dwPromptLife) {
        g_strPrompt.clear();
    }
}

// Paints back to front: backdrop, logo, button, progress bar, tips, dialogs and finally prompts.
// The state is read once at the start, so a button that changes it takes effect on the next frame
// and does not mix two screens.
void CVersionUpdatePage::DrawFrame(uint32_t dwElapse)
{
    const int nState = m_nState;
    const float W = DesignW();
    const float H = DesignH();
    if (nState != 0) {
        const bool bLogin = nState == 7;
        const unsigned int nLeft = m_aTexture[bLogin ? TEX_BG_LEFT_LOGIN : TEX_BG_LEFT];
        const unsigned int nRight = m_aTexture[bLogin ? TEX_BG_RIGHT_LOGIN : TEX_BG_RIGHT];
        // Source one and destination zero overwrite what is there, so the two backdrop halves are
        // drawn without blending.
        vx::graphics::BeginSelfAlphaBlendMode(GL_ONE, GL_ZERO);
        vx::graphics::SetSampleTextureByEdge(nLeft);
        vx::graphics::RenderTexture(0.0f, 0.0f, W / 2.0f, H, 0xFFFFFFFF, nLeft, false);
        vx::graphics::SetSampleTextureByEdge(nRight);
        vx::graphics::RenderTexture(W / 2.0f, 0.0f, W / 2.0f, H, 0xFFFFFFFF, nRight, false);
        vx::graphics::EndSelfAlphaBlendMode();
    }
    if (nState == 1 || nState == 2 || nState == 3 || nState == 6) {
        vx::graphics::RenderTexture(W * 0.8f, H * 0.7f, 0xFFFFFFFF, m_aTexture[TEX_LOGO], false);
    }
    if (nState == 4 && ButtonTouched(m_aTexture[TEX_OK])) {
        m_nState = 5;
    }
    if (nState == 10 && ButtonTouched(m_aTexture[TEX_RETRY])) {
        // Goes through SetState to reload the patcher's resources and repeat the version check,
        // which leads to a fresh file list.
        SetState(2);
    }
    const float fBarH = W * 0.4f * 0.25f;
    if (nState == 6) {
        // Building the pages adds one per frame for an unfixed number of frames, so the ratio is
        // capped at a full bar.
        const float fRatio = std::min(1.0f, static_cast<float>(m_frame.nLoadCounter) / kLoadingFull);
        RenderProgress(W * 0.3f, 50.0f, fRatio);
    }
    if (nState == 5 && g_nTotalFileNum > 0) {
        // After the last file the index equals the total; stepping back shows 3/3 instead of 4/3.
        // The finished file is not fetched again, because UpdateDownload tests for completion
        // before it uses the index.
        if (g_curDownFileNum >= g_nTotalFileNum) {
            g_curDownFileNum = g_nTotalFileNum - 1;
        }
        float fRatio = 0.0f;
        if (g_curDownFileNum >= 0 && g_curDownFileNum < static_cast<int>(g_curNeedDownLoadFiles.size())) {
            tagDownLoadFileInfo progress;
            CDownLoadFile::getInstance()->GetCurDownLoadFileInfo(m_strURL.c_str(), &progress);
            // Until the size is known the ratio stays 0, which also avoids a division by zero.
            if (static_cast<int>(progress.fTotalByte) >= 1) {
                fRatio = progress.fDownByte / progress.fTotalByte;
            }
        }
        RenderProgress(W * 0.3f, 50.0f, fRatio);
        if (m_pFont) {
            char szCount[32];
            std::snprintf(szCount, sizeof(szCount), "%d/%d", g_curDownFileNum + 1, g_nTotalFileNum);
            const float x = static_cast<float>(static_cast<int>(W * 0.7f));
            m_pFont->BeginRenderText();
            // Four grey copies, one unit to each side, form an outline under the white text.
            m_pFont->RenderText(x - 1.0f, 125.0f, szCount, 0x88888888, 1.0f);
            m_pFont->RenderText(x + 1.0f, 125.0f, szCount, 0x88888888, 1.0f);
            m_pFont->RenderText(x, 124.0f, szCount, 0x88888888, 1.0f);
            m_pFont->RenderText(x, 126.0f, szCount, 0x88888888, 1.0f);
            m_pFont->RenderText(x, 125.0f, szCount, 0xFFFFFFFF, 1.0f);
            m_pFont->EndRenderText();
        }
    }
    if (m_pFont && ((nState >= 1 && nState <= 6) || nState == 10)) {
        m_pFont->BeginRenderText();
        if (nState == 6 && !g_strTips2.empty()) {
            // Inside the bar's plate, under the first tips: at y = 40 the line
            // would straddle the plate's lower edge and its lower half would
            // vanish into the dark backdrop.
            const float fWidth = m_pFont->GetRichTextWidth(g_strTips2.c_str()) * 0.9f;
            // With a bar height of 100 and a font size of 20 this gives 50 + (50 - 31) = 69, below
            // the first tip at 90. The minimum of 4 keeps a large font from pushing the line under
            // the plate.
            const float y = 50.0f + std::max(4.0f, fBarH / 2.0f - static_cast<float>(m_pFont->GetFontSize()) * 1.55f);
            m_pFont->RenderText(static_cast<float>(static_cast<int>(W / 2.0f - fWidth / 2.0f)), y,
                                g_strTips2.c_str(), 0xFF666156, 0.9f);
        }
        if (!g_strTips.empty()) {
            const float fWidth = m_pFont->GetRichTextWidth(g_strTips.c_str()) * 1.1f;
            const float y = 50.0f + fBarH / 2.0f - static_cast<float>(m_pFont->GetFontSize()) / 2.0f;
            m_pFont->RenderText(static_cast<float>(static_cast<int>(W / 2.0f - fWidth / 2.0f)), y, g_strTips.c_str(),
                                nState == 1 || nState == 10 ? 0xFFFF0000 : 0xFF000000, 1.1f);
        }
        m_pFont->EndRenderText();
    }
    vx::ui::Manager::GetInstance()->Render();
    // Drawn after the dialogs so that an open page does not cover the prompt.
    DrawPrompt(dwElapse);
    if (nState >= 7 && nState <= 9) {
        CInterface* pInterface = gm::GetInterface();
        if (CPromptPage* pPrompt = pInterface ? pInterface->GetPromptPage() : nullptr) {
            pPrompt->DrawPrompt();
        }
    }
}

// The per-frame entry point: logs a changed state, runs that state's work and draws the result.
// States 4 and 10 have no work here because their buttons are handled in DrawFrame.
void CVersionUpdatePage::Render()
{
    if (m_nState != m_nReportedState) {
        m_nReportedState = m_nState;
        vx::console::OutputEx(10, "start-up state %d\n", m_nState);
    }
    const uint32_t dwElapse = vx::time::GetTimeElapse();
    const uint32_t dwNow = vx::time::GetCurTime();
    tagFrameState& f = m_frame;
    switch (m_nState) {
    case 0:
        UpdateSplash(dwElapse);
        break;
    case 1:
        if (!g_bRequestLoginServerFileList) {
            // Set before the request goes out; a failed answer clears it, and the next frame in
            // state 1 then asks again.
            g_bRequestLoginServerFileList = true;
            vx::http::RequestURL(PublicDefineConfig::getInstance()->m_define.loginServerListURL.c_str(), this,
                                 httpresponse_selector(CVersionUpdatePage::httpReqLoginFileListFinished));
        }
        break;
    case 2:
        SetTips(Text(190022));
        g_strTips2 = Text(190032);
        // Limits the checks to one per kCheckInterval. The time is read again after the check, so
        // a slow check does not use up the pause that follows it.
        if (dwNow - f.dwLastCheckTime >= kCheckInterval) {
            if (GameManager::GetInstance()->CheckVersion()) {
                g_ConnectNum = 0;
            } else if (g_ConnectNum++ >= 4) {
                AddPrompt(Text(190008), 0xFF00FF00, 2000);
                g_ConnectNum = 0;
            }
            f.dwLastCheckTime = vx::time::GetCurTime();
        }
        break;
    case 3:
        if (!g_bRequestDownFileList) {
            g_bRequestDownFileList = true;
            const std::string strURL = g_strUpdateUrl + "filelist.xml.vxzpk";
            vx::http::RequestURL(strURL.c_str(), this,
                                 httpresponse_selector(CVersionUpdatePage::httpReqFileListFinished));
        }
        break;
    case 5:
        UpdateDownload();
        break;
    case 6:
        UpdateLoading();
        break;
    case 7: {
        // A down login server blocks each attempt for its connect time-out: try every 5,001 ms at most.
        // While a login runs (the landing page waits, or the game server has the
        // login command, or the login server's reply is still arriving) the post
        // would cut its connection.
        CInterface* pPages = gm::GetInterface();
        CMoorLandPage* pLanding = pPages ? pPages->GetMoorLandPage() : nullptr;
        vx::net::ClientConnect* pConnect = gm::GetClientConnect();
        const bool bLoginRunning = (pLanding && pLanding->IsWaiting()) || (pConnect && pConnect->IsDraining()) ||
                                   (m_bGameServerLogin && pConnect && pConnect->IsConnected());
        // The first post goes out without waiting for the interval, since no earlier post time
        // exists yet.
        if ((!f.bPosted || dwNow - f.dwLastPostTime >= kCheckInterval) && !bLoginRunning) {
            f.bPosted = true;
            f.dwLastPostTime = dwNow;
            GameManager::GetInstance()->CheckAndPostInfoToServer();
        }
        break;
    }
    case 9:
        ConnectGameServer();
        break;
    default:
        break;
    }
    DrawFrame(dwElapse);
}

void CVersionUpdatePage::httpReqLoginFileListFinished(cc::CCNode* pClient, void* pResponse)
{
    (void)pClient;
    vx::http::CCHttpResponse* pAnswer = static_cast<vx::http::CCHttpResponse*>(pResponse);
    if (!pAnswer || !pAnswer->isSucceed()) {
        SetTips(Text(190008));
        g_bRequestLoginServerFileList = false;
        vx::console::OutputEx(12, "HttpRequest Receive Error! %s\n", pAnswer ? pAnswer->getErrorBuffer() : "");
        return;
    }
    // Answers carrying another request's tag are ignored.
    if (std::strcmp(pAnswer->getHttpRequest()->getTag(), "WWWREQUEST") != 0) {
        return;
    }
    const std::vector<char>* pBody = pAnswer->getResponseData();
    // The response bytes have no terminating zero, so they are copied into a string before being
    // parsed as text.
    const std::string strText(pBody->begin(), pBody->end());
    RequestLoginFileListSuc(strText.c_str());
}

// Moves on to the version check even if the text held no servers; GetRandLoginServerInfo then
// falls back to the configured address.
void CVersionUpdatePage::RequestLoginFileListSuc(const char* pszText)
{
    ParseLoginServerList(pszText, g_vLoginServerList);
    SetState(2);
    g_bRequestLoginServerFileList = false;
}

// Appends to the list and leaves existing entries in place. Elements without an address are
// skipped and a missing port becomes 0. False means the text had no root element; a root without
// usable entries still returns true.
bool ParseLoginServerList(const char* pszText, std::vector<tagDownLoginServerInfo>& list)
{
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* pRoot = vx::resource::OpenXMLDocumentFromText(pszText, &doc) ? doc.FirstChildElement() : nullptr;
    if (!pRoot) {
        return false;
    }
    for (tinyxml2::XMLElement* p = pRoot->FirstChildElement(); p; p = p->NextSiblingElement()) {
        const char* pszAddress = p->Attribute("address");
        if (!pszAddress) {
            continue;
        }
        tagDownLoginServerInfo info;
        info.strAddress = pszAddress;
        info.nPort = p->IntAttribute("port", 0);
        list.push_back(info);
    }
    return true;
}

void CVersionUpdatePage::httpReqFileListFinished(cc::CCNode* pClient, void* pResponse)
{
    (void)pClient;
    vx::http::CCHttpResponse* pAnswer = static_cast<vx::http::CCHttpResponse*>(pResponse);
    if (!pAnswer || !pAnswer->isSucceed()) {
        RequestFileListError(pAnswer ? pAnswer->getErrorBuffer() : "");
        return;
    }
    if (std::strcmp(pAnswer->getHttpRequest()->getTag(), "WWWREQUEST") != 0) {
        return;
    }
    const std::vector<char>* pBody = pAnswer->getResponseData();
    // Copied because the packed bytes are needed again, when UpdateDownload saves them as the
    // local list.
    g_fileListData = *pBody;
    RequestFileListBody(g_fileListData.data(), g_fileListData.size());
}

// Unpacks the received list and starts the comparison. It returns false whenever the retry state
// results, whether unpacking or parsing failed.
bool CVersionUpdatePage::RequestFileListBody(const char* pData, size_t nLength)
{
    std::string strText;
    if (!UnpackText(pData, nLength, &strText)) {
        vx::console::OutputEx(12, "file list of %u bytes cannot be unpacked\n", static_cast<unsigned>(nLength));
        m_nState = 10;
        SetTips(Text(190013));
        // Cleared so that a retry reaching state 3 sends a new request.
        g_bRequestDownFileList = false;
        return false;
    }
    RequestFileListSuc(strText.c_str());
    // RequestFileListSuc returns nothing, so its failure is read from the state it leaves behind.
    return m_nState != 10;
}

void CVersionUpdatePage::RequestFileListError(const char* pszText)
{
    m_nState = 10;
    SetTips(Text(190008));
    g_bRequestDownFileList = false;
    vx::console::OutputEx(12, "HttpRequest Receive Error! %s\n", pszText ? pszText : "");
}

// Compares the server's list with the local one by path and code, queues the files that differ,
// and chooses the next state: loading if there are none, otherwise download or confirmation. The
// old queue is dropped first, so a retry does not list files twice.
void CVersionUpdatePage::RequestFileListSuc(const char* pszText)
{
    g_curNeedDownLoadFiles.clear();
    g_nTotalFileSize = 0;
    g_bRequestDownFileList = false;
    // Path to code as stored locally. Without a local list the map stays empty and every listed
    // file is queued.
    std::map<std::string, std::string> local;
    {
        tinyxml2::XMLDocument doc;
        if (vx::resource::OpenXMLDocument("filelist.xml", &doc)) {
            if (tinyxml2::XMLElement* pRoot = doc.FirstChildElement()) {
                for (tinyxml2::XMLElement* p = pRoot->FirstChildElement(); p; p = p->NextSiblingElement()) {
                    const char* pszPath = p->Attribute("path");
                    const char* pszCode = p->Attribute("code");
                    if (pszPath) {
                        local[pszPath] = pszCode ? pszCode : "";
                    }
                }
            }
        }
    }
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* pRoot = vx::resource::OpenXMLDocumentFromText(pszText, &doc) ? doc.FirstChildElement() : nullptr;
    if (!pRoot) {
        m_nState = 10;
        SetTips(Text(190013));
        return;
    }
    CDownLoadFile* pDown = CDownLoadFile::getInstance();
    for (tinyxml2::XMLElement* p = pRoot->FirstChildElement(); p; p = p->NextSiblingElement()) {
        const char* pszPath = p->Attribute("path");
        const char* pszCode = p->Attribute("code");
        if (!pszPath) {
            continue;
        }
        const std::string strPath = pszPath;
        const std::string strCode = pszCode ? pszCode : "";
        // Recorded before the comparison, so unchanged files have a code for GetMd5CodeByFileName
        // too.
        g_fileName2Code[strPath] = strCode;
        auto it = local.find(strPath);
        if (it != local.end() && it->second == strCode) {
            continue;
        }
        tagDownFileInfo info;
        // List paths use backslashes, so "ui\a.vxzpk" becomes "ui//a.vxzpk" for the URL.
        for (char c : strPath) {
            if (c == '\\') {
                info.strName += "//";
            } else {
                info.strName += c;
            }
        }
        // Registered under the full URL, which must match the one UpdateDownload builds from the
        // same two parts.
        pDown->SetExpectedCode((g_strUpdateUrl + info.strName).c_str(), strCode);
        g_curNeedDownLoadFiles.push_back(info);
        g_nTotalFileSize += p->IntAttribute("filesize", 0);
    }
    g_nTotalFileNum = static_cast<int>(g_curNeedDownLoadFiles.size());
    g_curDownFileNum = 0;
    if (g_nTotalFileNum == 0) {
        m_nState = 6;
        SetTips(Text(190014));
    } else if (g_pfnNetType() == 0) {
        m_nState = 5;
    } else {
        char szTips[512];
        // Bytes to megabytes: 5,242,880 becomes 5.0 in the confirmation text.
        const float fMB = static_cast<float>(g_nTotalFileSize) / 1024.0f / 1024.0f;
        vx::format::Format(szTips, sizeof(szTips), Text(190031), static_cast<double>(fMB));
        SetTips(szTips);
        m_nState = 4;
    }
}

// Picks the login server in a fixed order: the override, then the downloaded list, then the
// configured default. The connection's key is set up first, so it is in place whichever source is
// used.
void GetRandLoginServerInfo(std::string& strHost, int& nPort, bool& bByName)
{
    const PublicDefine& define = PublicDefineConfig::getInstance()->m_define;
    vx::net::bIsEncypt = true;
    // Cleared before copying so that a shorter key leaves no bytes of the previous one; a longer
    // key is cut to the buffer's size.
    std::memset(vx::net::key, 0, sizeof(vx::net::key));
    std::memcpy(vx::net::key, define.LoginKey.data(),
                define.LoginKey.size() < sizeof(vx::net::key) ? define.LoginKey.size() : sizeof(vx::net::key));
    bByName = true;
    if (!s_strOverrideHost.empty()) {
        strHost = s_strOverrideHost;
        nPort = s_nOverridePort;
        return;
    }
    const int n = static_cast<int>(g_vLoginServerList.size());
    if (n > 0) {
        const int r = vx::math::MathRandNumber(0, n - 1);
        // The random number matters only for the first pick or when the kept index no longer fits
        // the list; otherwise the same server is returned.
        if (g_lastRequestLoginServerIndex < 0 || g_lastRequestLoginServerIndex >= n) {
            g_lastRequestLoginServerIndex = r;
        }
        const tagDownLoginServerInfo& info = g_vLoginServerList[static_cast<size_t>(g_lastRequestLoginServerIndex)];
        strHost = info.strAddress;
        nPort = info.nPort;
        return;
    }
    strHost = define.DefineIP;
    nPort = define.LoginPort;
}

// An empty host cancels the override, since an empty string is what marks it as unset.
void SetLoginServerOverride(const std::string& strHost, int nPort)
{
    s_strOverrideHost = strHost;
    s_nOverridePort = nPort;
}

bool HasLoginServerOverride()
{
    return !s_strOverrideHost.empty();
}

// Has to be set before state 3, which builds the file list's URL from it; null is stored as "".
void SetUpdateURL(const char* pszURL)
{
    g_strUpdateUrl = pszURL ? pszURL : "";
}

std::string GetUpdateURL()
{
    return g_strUpdateUrl;
}

// Hands out the one shared list by reference, so changes made by a caller are seen by all others.
std::vector<tagGameServerInfo>& GetServerListInfo()
{
    return s_listGameServer;
}

std::vector<tagGameServerInfo>& GetRecommendServerListInfo()
{
    return s_listRecommentServer;
}

// Built on the first call and kept for the whole run. Whoever chooses a server writes into this
// record, and ConnectGameServer reads the address from it.
tagLogicServerInfo& GetLogicServerInfo()
{
    static tagLogicServerInfo s_info;
    return s_info;
}

}  // namespace versionupdate
