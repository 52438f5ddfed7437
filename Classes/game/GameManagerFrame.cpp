// The game frame: GameManager::visit runs the whole frame in a fixed order of
// numbered steps (1-25), then the camera, the desktop key movement and the two
// commands the frame sends itself (keep-alive ping, client id report).
// Nothing here allocates once warm.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <string>

#include "game/GameManager.h"
#include "data/zConfigDB.h"
#include "LuaInterface/LuaCallbackManage.h"
#include "LuaInterface/ToLuaScriptMgr.h"
#include "interface/hud/GodGirlGuidePage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MainScenePage.h"
#include "interface/hud/PublicNotifyPage.h"
#include "interface/activities/RewardPage.h"
#include "interface/arena/HighLadderChallengePage.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/dungeons/SuppliesPlunderedPage.h"
#include "interface/dungeons/SuppliesToEscortPage.h"
#include "interface/generals/MercenaryPage1.h"
#include "interface/generals/MercenaryPage2.h"
#include "interface/hud/SpecialGuidePage.h"
#include "interface/framework/SystemPage.h"
#include "interface/login/VersionUpdatePage.h"
#include "interface/hud/WaitingEnterScenePage.h"
#include "km/GL/matrix.h"
#include "net/ClientConnect.h"
#include "platform/linux/CCDevice.h"
#include "platform/linux/PlatformBridge.h"
#include "scene/Map.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/maincamera.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxInput/vxInput.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"
#include "vxUI/vxDrawProbe.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"
#include "interface/framework/GamePromptPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/items/ShoppingMallPage.h"

#include <GLES2/gl2.h>

// Takes one frame from the network poll through the world step and 3D drawing to the 2D overlays,
// the scripts and the back key. visit owns the order; RunWorldStep moves the player, has
// UpdateCamera load the 3D matrices and build the frustum, then runs the scene with them.
// Compute2DMatrices must come before step 14 loads its result, and the model passes before step 14
// replaces the 3D matrices. PlayerKeyMove and DrawStick both write the player's four movement
// flags under one mutex. While this flag is set, Step records the path taken and EndTrace prints
// it.
bool g_bTraceFrame = false;

namespace {

// Step numbers of the current frame, printed at its end while tracing.
int s_traceSteps[32];
int s_traceCount = 0;
unsigned long s_traceFrame = 0;

// Numbers past the 32nd are dropped so the array cannot overrun. A full frame of visit records 24
// of them, an update frame 4.
inline void Step(int nStep)
{
    if (g_bTraceFrame && s_traceCount < 32) {
        s_traceSteps[s_traceCount++] = nStep;
    }
}

void EndTrace()
{
    if (!g_bTraceFrame) {
        return;
    }
    char szLine[256];
    int nLen = 0;
    // Stops once fewer than 9 bytes are free. An entry such as " 25" takes three characters and a
    // terminator, so the step numbers used here are not truncated and nLen stays inside the buffer
    // for the write after the loop.
    for (int i = 0; i < s_traceCount && nLen < static_cast<int>(sizeof(szLine)) - 8; ++i) {
        nLen += std::snprintf(szLine + nLen, sizeof(szLine) - static_cast<size_t>(nLen), "%s%d", i ? " " : "",
                              s_traceSteps[i]);
    }
    szLine[nLen] = '\0';
    vx::console::Output("frame %lu steps: %s\n", ++s_traceFrame, szLine);
    s_traceCount = 0;
}


// Null counts as not visible, so callers can pass a page getter's result without testing it first.
bool PageVisible(vx::ui::Dialog* pPage)
{
    return pPage && pPage->IsVisible();
}

// On these channel codes HandleBackKey calls into Java instead of opening the system page or going
// back to the login.
const char* const kExitChannels[2] = {"glti5006_54853_463", "wbvf4593_65845_125"};

// The hire-out page, a page outside the blocking list that the back key is
// for all the same.
bool IsHirePage(CInterface* pInterface, const vx::ui::Dialog* pPage)
{
    return pInterface && pPage && pPage == pInterface->GetMercenaryPage1();
}

// The hire-out page keeps the back key while its price entry is open (its own
// rule lowers the entry); otherwise the key closes it.
bool KeepsBackKey(CInterface* pInterface, const vx::ui::Dialog* pPage)
{
    return IsHirePage(pInterface, pPage) && pInterface->GetMercenaryPage1()->KeepsBackKey();
}

// The page the back key is for: the visible pop-up, else the front visible
// page that keeps the key, or blocking page left shown when the pop-up above
// it closed (the escort and plunder pages among them, not the town's guide
// card, which stands in the town's page set); null when none.
vx::ui::Dialog* BackKeyPage(CInterface* pInterface)
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    vx::ui::Dialog* pPopup = pUI->GetPopUpDialog();
    if (PageVisible(pPopup)) {
        return pPopup;
    }
    if (!pInterface) {
        return nullptr;
    }
    // Pages that may be in the blocking map but must not catch the back key; add further
    // exceptions here.
    const vx::ui::Dialog* const standing[] = {pInterface->GetSpecialGuidePage()};
    const std::map<std::string, vx::ui::Dialog*>& mapBlocking = pInterface->GetNotCanMoveShowPageList();
    const vx::ui::Manager::DialogList& list = pUI->GetDialogList();
    // Walks from the end of the list, where the front page stands. The decrement inside the test
    // makes the unsigned index run 2, 1, 0 for three pages and skips an empty list.
    for (size_t i = list.size(); i-- > 0;) {
        vx::ui::Dialog* pPage = list[i];
        if (!PageVisible(pPage)) {
            continue;
        }
        // Tested before the map lookup because this page is not in the blocking list and would be
        // passed over there.
        if (IsHirePage(pInterface, pPage)) {
            return pPage;
        }
        // The map is keyed by template name, so the pointer is compared too: another dialog made
        // from the same template does not count as the blocking page.
        auto it = mapBlocking.find(pPage->m_strTemplate);
        if (it != mapBlocking.end() && it->second == pPage &&
            std::find(std::begin(standing), std::end(standing), pPage) == std::end(standing)) {
            return pPage;
        }
    }
    return nullptr;
}

bool IsExitChannel(const std::string& strChannel)
{
    return strChannel == kExitChannels[0] || strChannel == kExitChannels[1];
}

#pragma pack(push, 1)
// The layout goes to the server byte for byte, hence the packing: 2 bytes of head, 4 and 4 make
// 10. With normal alignment dwSeq would move to offset 4 and the size would grow.
struct tagPingCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwClientTime;
};
struct tagClientIDCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint8_t byDeviceType;
    uint8_t byResult;
    char szClientID[128];
};
#pragma pack(pop)
static_assert(sizeof(tagPingCmd) == 10, "ping is 10 bytes");
// 2 + 4 + 1 + 1 + 128 = 136. Changing the id buffer changes the message length the server
// receives.
static_assert(sizeof(tagClientIDCmd) == 136, "client id report is 136 bytes");

}  // namespace

// Puts the origin at the lower left with y upwards, one unit per design pixel and depth from -1024
// to 1024. visit calls it each frame, so a changed design size takes effect in the next one.
void GameManager::Compute2DMatrices()
{
    const float w = static_cast<float>(vx::graphics::GetDesignWidth());
    const float h = static_cast<float>(vx::graphics::GetDesignHeight());
    kmMat4OrthographicProjection(&m_mat2DProj, 0.0f, w, 0.0f, h, -1024.0f, 1024.0f);
    kmMat4Identity(&m_mat2DView);
    kmMat4Inverse(&m_mat2DProjInv, &m_mat2DProj);
    m_mat2DProjCopy = m_mat2DProj;
}

// Saves the current matrices in one member each, so a pair of Begin2DRender and End2DRender cannot
// be nested: a second Begin would overwrite the saved 3D matrices.
void GameManager::Begin2DRender()
{
    glDisable(GL_DEPTH_TEST);
    kmGLGetMatrix(KM_GL_PROJECTION, &m_matSavedProj);
    kmGLGetMatrix(KM_GL_MODELVIEW, &m_matSavedModelView);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&m_mat2DProj);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&m_mat2DView);
}

// Restores the saved matrices, so it needs a Begin2DRender before it. The depth test is switched
// on whatever its state was before the pair, and the matrix mode is left at model view.
void GameManager::End2DRender()
{
    glEnable(GL_DEPTH_TEST);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&m_matSavedProj);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&m_matSavedModelView);
}

void GameManager::AutoMoveCamera(float fTo, float fSpeed)
{
    AutoMoveCamera(m_vViewPos.x, fTo, fSpeed);
}

// Only records the glide; UpdateCamera works it out from the start time in later calls. fSpeed is
// in world units per second. A running shake is stopped, and ShockCamera refuses a new one while
// the glide is active.
void GameManager::AutoMoveCamera(float fFrom, float fTo, float fSpeed)
{
    if (m_pMainCamera) {
        m_pMainCamera->m_bShake = false;
    }
    m_autoMoveCamera.dwStartTime = vx::time::GetCurTime();
    m_autoMoveCamera.bActive = true;
    m_autoMoveCamera.fFrom = fFrom;
    m_autoMoveCamera.fTo = fTo;
    m_autoMoveCamera.fSpeed = fSpeed;
}

void PlayerKeyMove()
{
    CPlayer* pPlayer = GetMainPlayer();
    if (!pPlayer) {
        return;
    }
    vx::input::Manager* pInput = vx::input::Manager::GetInstance();
    const bool bUp = pInput->GetKeyState(87);
    const bool bDown = pInput->GetKeyState(83);
    const bool bLeft = pInput->GetKeyState(65);
    const bool bRight = pInput->GetKeyState(68);
    // The flags are not cleared here. With keyboard mode off, DrawStick clears them later in the
    // same frame unless a finger holds the stick.
    if (!bUp && !bDown && !bLeft && !bRight) {
        g_bKeyBoardMode = false;
        return;
    }
    // Keys held while the player is stuck or talking leave the mode as it was; DrawStick clears
    // the flags in either mode, so the player does not walk on.
    if (pPlayer->IsInCannotMove() || g_pManager->m_nTalkState != 0) {
        return;
    }
    g_bKeyBoardMode = true;
    // The same mutex as in DrawStick, so the four flags change as one group for whoever holds it.
    std::lock_guard<std::mutex> lock(LayzInitPlayerKeyMoveMutex());
    pPlayer->m_bKeyUp = bUp;
    pPlayer->m_bKeyDown = bDown;
    pPlayer->m_bKeyLeft = bLeft;
    pPlayer->m_bKeyRight = bRight;
}

// Later steps fetch the scene and ask for the game state again instead of keeping the early
// values, because step 9 changes the state and step 11 may enter another scene.
void GameManager::visit()
{
    Step(1);
    // Sleeps 50 ms per frame in the background, which keeps the loop below 20 frames a second
    // while the network is still polled.
    if (g_gameBackground) {
        usleep(50000);
    }
    Step(2);
    vx::input::Manager::GetInstance()->Update();
    Step(3);
    // Polled before the state is tested, so whatever these two calls change already counts in this
    // frame.
    if (m_pClientConnect) {
        m_pClientConnect->Update();
        CheckReconnectReply();
    }

    // The update state has no world: scene and player are dropped, the update page is drawn in 2D
    // and the frame ends here. Ping, scripts and back key do not run in this state. EndTrace must
    // still be called, or the steps would pile up into the next frame's line.
    if (m_eGameState == E_VERSIONUPDATE) {
        Step(4);
        DeleteCurrentScene();
        DeleteMainPlayer();
        Compute2DMatrices();
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLLoadIdentity();
        kmGLMultMatrix(&m_mat2DProj);
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
        versionupdate::CVersionUpdatePage::GetInstance()->Render();
        EndTrace();
        return;
    }

    // Read after the network poll. The ping age below is an unsigned difference, so a reply time
    // later than dwNow would wrap to a huge age and cut the connection.
    const uint32_t dwNow = vx::time::GetCurTime();
    const uint32_t dwElapse = vx::time::GetTimeElapse();

    Step(5);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // A tv_sec of 0 means no time change is running. The length is measured with gettimeofdayCC
    // and not with vx::time, whose ratio is the very thing being put back to 1.
    if (g_dwTimeRadioStartTime.tv_sec > 0) {
        cc::cc_timeval now;
        cc::CCTime::gettimeofdayCC(&now, nullptr);
        if (cc::CCTime::timersubCC(&g_dwTimeRadioStartTime, &now) > static_cast<double>(g_dwTimeRadioAliveTime)) {
            if (CScene* pScene = GetCurrentScene()) {
                pScene->m_bSlowMotion = false;
            }
            vx::time::SetTimeRadio(1.0f);
            g_dwTimeRadioStartTime.tv_sec = 0;
        }
    }

    Step(6);
    if (m_pCurScene) {
        if (m_pCurScene->GetConnect()) {
            CheckAndConnnectLogin();
        }
    }
    // With a ping every 5 seconds, 60000 ms of silence means about twelve unanswered ones. A reply
    // time of 0 means there is nothing to measure from yet. Scene type 0, the two role screens and
    // an open shopping mall are exempt. A following SendPing that finds the link down calls
    // NetworkDisconnection.
    if (m_pCurScene && m_pCurScene->SceneType != 0 && m_dwLastPingReply != 0 &&
        dwNow - m_dwLastPingReply > 60000 && m_pClientConnect && m_pClientConnect->IsConnected() &&
        m_eGameState != E_CREATEROLE && m_eGameState != E_SELECTROLE &&
        !PageVisible(m_pInterface ? m_pInterface->GetShoppingMallPage() : nullptr)) {
        m_pClientConnect->Disconnect();
    }

    Step(7);
    // Must come before step 11, where the player moves, so that keys pressed now act in this
    // frame.
    PlayerKeyMove();

    Step(8);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Compute2DMatrices();

    Step(9);
    CWaitingEnterScenePage* pLoading = m_pInterface ? m_pInterface->GetWaitingEnterScenePage() : nullptr;
    // The loading page has finished, so the scene decides the state. No scene or a non-fight map
    // leads to the main loop, scenes 1110 and 3 to the arena state with a page or duel of their
    // own, any other fight map to a cave or fight. OnLoadingFinished is called in the first and
    // last case, not for the two arena scenes.
    if (m_eGameState == E_WAITINGENTERSCENE && pLoading && pLoading->m_bLoadingDone) {
        pLoading->Close();
        CScene* pScene = m_pCurScene;
        if (!pScene || pScene->isfightmap == 0) {
            SetGameState(E_MAINLOOP);
            if (pScene) {
                pScene->OnLoadingFinished();
            }
        } else if (pScene->GetSceneID() == 1110) {
            SetGameState(E_JINGJICHANG);
            pScene->PlayBgMusic();
            CMercenaryPage2* pMercenary = m_pInterface ? m_pInterface->GetMercenaryPage2() : nullptr;
            // A challenge goes straight into the scene, but only when it is both pending and has
            // an opponent; otherwise the arena page opens.
            if (pMercenary && pMercenary->challengePending && pMercenary->GetChallengedPlayer()) {
                OnEnterScene(1110, 0);
            } else if (CTheArenaDirectPage* pArena = m_pInterface ? m_pInterface->GetTheArenaDirectPage() : nullptr) {
                pArena->TrueOpen();
            }
        } else if (pScene->GetSceneID() == 3) {
            pScene->PlayBgMusic();
            SetGameState(E_JINGJICHANG);
            if (CHighLadderChallengePage* pLadder = m_pInterface ? m_pInterface->GetHighLadderChallengePage() : nullptr) {
                pLadder->Open();
            }
        } else {
            const zConfigTable* pCaves = GetSpiderCavesTable();
            // The "Energy" cell of the scene's row separates the two: 1 or more makes it a spider
            // cave, 0 a plain fight. A table that is not loaded counts as 0.
            const int nEnergy = pCaves ? pCaves->cellToInt32(static_cast<uint32_t>(pScene->GetSceneID()), "Energy") : 0;
            SetGameState(nEnergy >= 1 ? E_SPIDERCAVE : E_FIGHTLOOP);
            pScene->OnLoadingFinished();
        }
    }

    Step(10);
    // Uses the billboard axes as they stand before UpdateCamera, which runs later in step 11.
    if (m_pMainCamera) {
        vx::model::Manager::GetInstance()->Update(m_pMainCamera->GetBillboardZ(), m_pMainCamera->GetBillboardY(),
                                                  0);
    }

    if (IsInGameState()) {
        Step(11);
        RunWorldStep(dwElapse);
    }

    Step(12);
    Step(13);
    vx::model::Manager::GetInstance()->RenderPass0();
    vx::model::Manager::GetInstance()->RenderPass1();
    PathAStar::AI();

    // From here on drawing is in 2D. The depth buffer is cleared so that the world's depth values
    // cannot hide pages and overlays.
    Step(14);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&m_mat2DProj);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    glClear(GL_DEPTH_BUFFER_BIT);

    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (IsInGameState()) {
        Step(15);
        if (CMainScenePage* pHud = m_pInterface ? m_pInterface->GetMainScenePage() : nullptr) {
            pHud->RenderBattleNum();
        }
        if (CScene* pScene = GetCurrentScene()) {
            pScene->Display2DContent();
            pUI->DrawIconBegin(1, false);
            pScene->DisplayBloodText();
            pUI->DrawIconEnd();
        }
    }

    Step(16);
    DrawStick();

    Step(17);
    // Overlays 1 and 2, under the pages.
    RenderSceneArrow();
    RenderDarkMask();

    Step(18);
    // Pages stay hidden while the walkability editor is on; EditBlock switches it.
    if (!PathAStar::IsEditMode()) {
        pUI->Render();
    }

    Step(19);
    vx::ui::TypeFont* pFont = pUI->GetTypeFont(0);
    CScene* pScene = GetCurrentScene();
    if (pFont && m_pMainPlayer && pScene) {
        pFont->BeginRenderText();
        // One Begin and End pair encloses the text of the whole scene. The type test is what makes
        // the cast to CShape valid, since the child list holds other objects too.
        for (CGameObject* pChild : pScene->GetChildList()) {
            if (pChild->GetGameObjectProperty()->nType == TYPE_MONSTER) {
                static_cast<CShape*>(pChild)->CheckVisible();
            }
        }
        pFont->EndRenderText();
    }

    Step(20);
    // Overlays 3-16 of the fixed order.
    RenderPictureGuide();
    RenderGuideMask();
    RenderTouchGuide();
    RenderGoodsDrops(dwElapse);
    RenderPageEffects(dwElapse);
    RenderReadyCountDown();
    RenderBlinks();
    if (m_pInterface) {
        CGamePromptPage* pGamePrompt = m_pInterface->GetGamePromptPage();
        if (pGamePrompt && !pGamePrompt->IsVisible() && !m_bDoingWaitTouchGuide && m_pMainPlayer) {
            pGamePrompt->CheckPromptIsEmpty();
        }
    }
    RenderWaitingCaption();
    RenderFightPower(dwElapse);
    if (CRewardPage* pReward = m_pInterface ? m_pInterface->GetRewardPage() : nullptr) {
        pReward->ShowReward(false);
    }
    RenderBanners(dwElapse);
    RenderIconFlight(dwElapse);
    RenderFingerGuide(dwElapse);
    RenderPropertyChanges(dwElapse);

    Step(21);
    cc::cc_timeval now;
    cc::CCTime::gettimeofdayCC(&now, nullptr);
    // The send time is stamped whether or not the ping went out, so a dead link is tried and
    // reported once per 5 seconds, not every frame.
    if (cc::CCTime::timersubCC(&m_tLastPingSend, &now) > 5000.0) {
        SendPing();
        m_tLastPingSend = now;
    }

    Step(22);
    // Overlays 18-29, then the guide girl and the announcement marquee.
    RenderMissionReward();
    RenderSkillNotices();
    RenderRedScreen();
    RecoverMusicWhenDue();
    RenderAchievementPicture();
    RenderFullScreenIcon(dwElapse);
    RenderFullScreenPlists(dwElapse);
    RenderSpecialSceneNotice(dwElapse);
    RenderNewGuideShadow();
    // The notice band and the marquee draw here, outside the page walk: a
    // draw probe is told whose drawing it sees.
    vx::ui::DrawProbe* const pProbe = vx::ui::g_pDrawProbe;
    // While a scene loads, Addpromptclear runs in place of DrawPrompt, so no notice band covers
    // the loading page.
    if (CPromptPage* pPrompt = m_pInterface ? m_pInterface->GetPromptPage() : nullptr) {
        if (m_eGameState == E_WAITINGENTERSCENE) {
            pPrompt->Addpromptclear();
        } else {
            if (pProbe) {
                pProbe->DialogBegin(pPrompt);
            }
            pPrompt->DrawPrompt();
            if (pProbe) {
                pProbe->DialogEnd(pPrompt);
            }
        }
    }
    RenderPageArrow();
    RenderNewGuideFlight(dwElapse);
    if (m_pInterface) {
        if (NewGuide_ShowGodGirl && m_pInterface->GetGodGirlGuidePage()) {
            m_pInterface->GetGodGirlGuidePage()->NewGuide_Render();
        }
        if (CPublicNotifyPage* pNotify = m_pInterface->GetPublicNotifyPage()) {
            if (pProbe) {
                pProbe->DialogBegin(pNotify);
            }
            pNotify->RenderNotify();
            if (pProbe) {
                pProbe->DialogEnd(pNotify);
            }
        }
    }

    // Scripts run after the drawing, so what they change in pages or scene shows in the next
    // frame.
    Step(23);
    CToLuaScriptMgr::GetInstance()->Loop();
    LuaCallbackManage::GetInstance()->Loop();

    Step(24);
    HandleBackKey();

    Step(25);
    // The call with true waits until none of the four full-screen displays is running; the call
    // with false in step 20 is made in every frame.
    if (!m_bRenderLevelUp && !m_bRenderTaskOver && !m_bRenderOccUp && !m_bShowNewTitle && m_pInterface &&
        m_pInterface->GetRewardPage()) {
        m_pInterface->GetRewardPage()->ShowReward(true);
    }
    EndTrace();
}

// The order carries the data: the player moves first so the camera follows this frame's position,
// and the camera comes before the scene because AI and Display take its frustum.
void GameManager::RunWorldStep(uint32_t dwElapse)
{
    // a. One queued pop-up page per frame, while none is up.
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (!m_bEnterSceneRequested && !pUI->GetPopUpDialog()) {
        for (auto it = m_listPopDialog.begin(); it != m_listPopDialog.end(); ++it) {
            if (*it) {
                vx::ui::Dialog* pDialog = *it;
                // Taken out of the list before it opens, so an Open that queues further pages does
                // not disturb the iterator, which is not used again after the break.
                m_listPopDialog.erase(it);
                pDialog->Open();
                break;
            }
        }
    }

    // b. Punishment count-downs. The comparison allows for the rounding of
    // repeated float steps (0.5 s in 100 ms frames ends on the fifth frame).
    const float fStep = static_cast<float>(dwElapse) * 0.001f;
    // Erasing moves the next entry into slot i, so the index advances only when the entry stays.
    for (size_t i = 0; i < m_vPunish.size();) {
        if (m_vPunish[i].fSecondsLeft <= fStep + 1e-5f) {
            m_vPunish.erase(m_vPunish.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            m_vPunish[i].fSecondsLeft -= fStep;
            ++i;
        }
    }

    // c. Client id, once per run.
    if (!m_bSendCID2Server) {
        SendClientID();
    }

    // d. A pending scene change skips the rest of the step.
    if (g_changeScene) {
        // Cleared before the call, so a further change requested inside EnterScene is kept for the
        // next frame.
        g_changeScene = false;
        EnterScene(g_sceneID, 0);
        return;
    }

    // e-f. Main player and the HUD's direction check.
    if (m_pMainPlayer) {
        m_pMainPlayer->PlayerMove();
        m_pMainPlayer->AutoMoveAI();
    }
    if (CMainScenePage* pHud = m_pInterface ? m_pInterface->GetMainScenePage() : nullptr) {
        pHud->CheckDirTouch();
        // The duel's result page hides the HUD; its way back to town still runs.
        if (!pHud->IsVisible()) {
            pHud->DuelClock();
        }
    }

    // g. Camera.
    UpdateCamera(dwElapse);

    // h. The scene's logic stops while disconnected; it is still drawn.
    if (m_pCurScene) {
        if (m_pClientConnect && m_pClientConnect->IsConnected()) {
            m_pCurScene->AI(m_pMainCamera, &m_frustum);
        }
        // Read again after AI, so a scene that was replaced or dropped meanwhile is not drawn
        // through an old pointer.
        if (m_pCurScene) {
            m_pCurScene->Display(m_pMainCamera, &m_frustum);
        }
    }
}

// Sets the view x from a glide if one is active, else from the player, then eases the zoom and
// loads the 3D matrices. A glide is not corrected against the map's bounds.
void GameManager::UpdateCamera(uint32_t dwElapse)
{
    const float a = GetViewAspect();
    const uint32_t dwNow = vx::time::GetCurTime();
    if (m_autoMoveCamera.bActive) {
        const float d = std::fabs(m_autoMoveCamera.fTo - m_autoMoveCamera.fFrom);
        // Duration in seconds. From 10 to 22 at speed 6 it is 2 s; after 500 ms f is 0.25 and x is
        // 13. With no distance or no speed the glide ends at once, at the target.
        const float t = m_autoMoveCamera.fSpeed != 0.0f ? d / m_autoMoveCamera.fSpeed : 0.0f;
        if ((t > -0.0001f && t < 0.0001f) || (d > -0.0001f && d < 0.0001f)) {
            m_autoMoveCamera.bActive = false;
        }
        float f = t != 0.0f ? static_cast<float>(dwNow - m_autoMoveCamera.dwStartTime) / (t * 1000.0f) : 1.0f;
        if (f > 1.0f) {
            m_autoMoveCamera.bActive = false;
            f = 1.0f;
        } else if (f < 0.0f) {
            f = 1.0f;
        }
        m_vViewPos.y = 0.0f;
        m_vViewPos.x = m_autoMoveCamera.fFrom + f * (m_autoMoveCamera.fTo - m_autoMoveCamera.fFrom);
    } else if (m_bCameraFollowPlayer && m_pMainPlayer) {
        const float p = m_pMainPlayer->GetPosX();
        // Within half a unit the view sits on the player. Farther off it approaches at the
        // player's own speed: view 8, player 10, speed 4 and 50 ms give 8.2.
        if (std::fabs(p - m_vViewPos.x) <= 0.5f) {
            m_vViewPos.x = p;
        } else {
            float v = m_pMainPlayer->GetXSpeed();
            // Halved while the player also moves in depth, by key or along a path whose ends
            // differ in y. In the example above the view then reaches 8.1.
            if (!m_pMainPlayer->IsArrive() &&
                (m_pMainPlayer->m_bKeyUp || m_pMainPlayer->m_bKeyDown ||
                 std::fabs(m_pMainPlayer->GetBeginPos().y - m_pMainPlayer->GetEndPos().y) > 0.02f)) {
                v *= 0.5f;
            }
            if (m_vViewPos.x > p) {
                v = -v;
            }
            m_vViewPos.x += v * static_cast<float>(dwElapse) * 0.001f;
        }
        // Corrects the followed x with the scene's limits. Aspect and zoom are passed along
        // because the visible half width is 4 * a * zoom.
        if (m_pCurScene) {
            m_vViewPos.x = CMap::ViewXOnGround(m_pCurScene->GetMap(), m_vViewPos.x, m_pCurScene->GetMinPosX(),
                                               m_pCurScene->GetMaxPosX(), a,
                                               m_pMainCamera ? m_pMainCamera->m_fCurZoom : 1.0f);
        }
    }
    if (!m_pMainCamera) {
        return;
    }
    if (m_pMainPlayer) {
        m_vViewPos.z = 0.0f;
    }
    m_pMainCamera->SetCurViewPos(m_vViewPos);
    m_pMainCamera->Update();

    float& fZoom = m_pMainCamera->m_fCurZoom;
    const float fTarget = m_pMainCamera->m_fTargetZoom;
    if (std::fabs(fZoom - fTarget) >= 0.001f) {
        // The zoom changes by 0.2 per second, so 50 ms move it by 0.01 and 1.0 to 1.2 takes a
        // second. fmin and fmax stop it at the target; without them it would swing around it.
        const float fDelta = static_cast<float>(dwElapse) / 1000.0f * 0.2f;
        fZoom = fZoom < fTarget ? std::fmin(fZoom + fDelta, fTarget) : std::fmax(fZoom - fDelta, fTarget);
    } else {
        fZoom = fTarget;
    }

    // The view is 8 units high at zoom 1; an aspect of 1.5 makes it 12 wide. A larger zoom value
    // shows more of the world. The matrices stay loaded for the scene and the model passes.
    vx::math::MathMatrixOrthoLH(&m_mat3DProj, 8.0f * a * fZoom, 8.0f * fZoom, 2.0f, 256.0f);
    m_mat3DView = m_pMainCamera->GetViewMatrix();
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&m_mat3DProj);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&m_mat3DView);
    m_frustum.CalculateFrustumLH(&m_mat3DView, &m_mat3DProj, &m_pMainCamera->m_vPosition, m_pMainCamera->m_fNear,
                                 m_pMainCamera->m_fFar, static_cast<float>(M_PI) / 2.0f);
}

// Draws the stick and also settles the movement flags after the world step has used them, so it
// must run even in frames where nothing is drawn.
void GameManager::DrawStick()
{
    CPlayer* pPlayer = m_pMainPlayer;
    if (!pPlayer) {
        return;
    }
    const bool bCannotMove = pPlayer->IsInCannotMove();
    bool bClear = false;
    if (!g_bKeyBoardMode) {
        // Forgets the finger, so after a talk, mining, auto-fight or a blocking page the player
        // has to touch the stick again.
        if (m_nTalkState != 0 || pPlayer->GetIsMining() || pPlayer->InGuaJi() ||
            (m_pInterface && m_pInterface->IsPlayerNotCanMovePageVisible())) {
            m_nStickTouchID = -1;
        }
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        if (m_nStickTouchID != -1) {
            if (m_eGameState != E_WAITINGENTERSCENE) {
                pUI->DrawIconBegin(2, false);
                // Offsets are half the icon size, which centres the icons: 98 of 196 for the base,
                // 57 of 114 for the knob. The idle knob below is smaller, 48 of 96.
                pUI->DrawIcon(m_vStickBase.x - 98.0f, m_vStickBase.y - 98.0f, 196.0f, 196.0f, 0xFFFFFFFF, 5);
                pUI->DrawIcon(m_vStickKnob.x - 57.0f, m_vStickKnob.y - 57.0f, 114.0f, 114.0f, 0xFFFFFFFF, 12);
                pUI->DrawIconEnd();
            }
            m_bTouchMoveGuide = false;
            bClear = bCannotMove;
        } else {
            if (m_eGameState != E_WAITINGENTERSCENE && m_nTalkState == 0 && !pPlayer->InGuaJi()) {
                pUI->DrawIconBegin(2, false);
                pUI->DrawIcon(m_vStickCenter.x - 98.0f, m_vStickCenter.y - 98.0f, 196.0f, 196.0f, 0xFFFFFFFF, 5);
                pUI->DrawIcon(m_vStickCenter.x - 48.0f, m_vStickCenter.y - 48.0f, 96.0f, 96.0f, 0xFFFFFFFF, 12);
                pUI->DrawIconEnd();
            }
            // No finger and no keys: the player must stop, so the flags go.
            bClear = true;
        }
    } else {
        bClear = bCannotMove || m_nTalkState != 0;
    }
    if (bClear) {
        // Only the four movement flags: a full KeyMoveClear would also cancel the auto-walk every frame.
        std::lock_guard<std::mutex> lock(LayzInitPlayerKeyMoveMutex());
        pPlayer->m_bKeyLeft = pPlayer->m_bKeyRight = pPlayer->m_bKeyUp = pPlayer->m_bKeyDown = false;
    }
}

void GameManager::SendPing()
{
    tagPingCmd cmd;
    // Zeroes dwSeq as well, which is not set here; otherwise stack bytes would be sent.
    std::memset(&cmd, 0, sizeof(cmd));
    cmd.head.byCmd = 1;
    cmd.head.byParam = 125;
    cmd.dwClientTime = vx::time::GetCurTime();
    if (m_pClientConnect) {
        m_pClientConnect->SendMsg(&cmd.head, sizeof(cmd));
    }
    // Tested after the send, so a link lost during it is reported in the same call. A missing
    // connection object counts as disconnected.
    if (!m_pClientConnect || !m_pClientConnect->IsConnected()) {
        NetworkDisconnection();
    }
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,time:%d]\n", cmd.head.byCmd, cmd.head.byParam,
                          static_cast<int>(cmd.dwClientTime));
}

void GameManager::SendClientID()
{
    const std::string strID = cc::getClientID();
    // The sent flag stays false, so RunWorldStep asks again in the next frame until there is an
    // id.
    if (strID.empty()) {
        return;
    }
    tagClientIDCmd cmd;
    std::memset(&cmd, 0, sizeof(cmd));
    cmd.head.byCmd = 1;
    cmd.head.byParam = 180;
    cmd.byDeviceType = 1;
    cmd.byResult = 0;
    // Copies at most 127 characters; the zeroed last byte ends the text, so a longer id is cut.
    std::strncpy(cmd.szClientID, strID.c_str(), sizeof(cmd.szClientID) - 1);
    if (m_pClientConnect) {
        m_pClientConnect->SendMsg(&cmd.head, sizeof(cmd));
    }
    m_bSendCID2Server = true;
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,deveicetype:%d ,res:%d ,clientid:%s]\n",
                          cmd.head.byCmd, cmd.head.byParam, cmd.byDeviceType, cmd.byResult, cmd.szClientID);
}

void GameManager::HandleBackKey()
{
    if (!m_bBackKeyPending) {
        return;
    }
    // Cleared before the time test: a press that comes too soon is dropped, not kept for later.
    // Presses at 0, 200 and 400 ms act at 0 and 400, because a dropped one does not restart the
    // 300 ms.
    m_bBackKeyPending = false;
    const uint32_t dwNow = vx::time::GetCurTime();
    if (dwNow - m_dwLastBackKeyTime <= 300) {
        return;
    }
    if ((m_eGameState == E_MAINLOOP || m_eGameState == E_FIGHTLOOP) && m_pMainPlayer && m_pCurScene &&
        m_pCurScene->isfightmap == 0) {
        vx::ui::Dialog* pPage = BackKeyPage(m_pInterface);
        if (!pPage) {
            if (IsExitChannel(g_channelCode)) {
                cc::CallJavaFunction(2, "");
            } else if (CSystemPage* pSystem = m_pInterface ? m_pInterface->GetSystemPage() : nullptr) {
                // The page closes only with a living player and no guide, talk or page 113 in the
                // way. If any of these fails, the press is used up without effect.
                pSystem->Open(true);
            }
        } else if (!KeepsBackKey(m_pInterface, pPage) && m_pMainPlayer->GetHP() != 0 && !GetIsDoingWaitTouchGuide() &&
                   m_nTalkState == 0 && !PageVisible(m_pInterface ? m_pInterface->GetPage(113) : nullptr) &&
                   !GetGuideState()) {
            pPage->Close();
            // A page whose closing leaves it shown hides itself.
            vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
            // If another pop-up is up by now, such as one opened by Close, the page is left as it
            // is.
            if (PageVisible(pPage) && pUI->GetPopUpDialog() == pPage) {
                pPage->EndPopup();
            } else if (PageVisible(pPage) && !pUI->GetPopUpDialog()) {
                pPage->ShowWindow(false);
            }
        }
    } else if (m_eGameState == E_SELECTROLE) {
        if (IsExitChannel(g_channelCode)) {
            cc::CallJavaFunction(2, "");
        } else {
            BackLogin(nullptr);
        }
    }
    m_dwLastBackKeyTime = dwNow;
}
