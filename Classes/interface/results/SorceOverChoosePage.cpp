/*
 * Shows a choice dialog after a scene ends and carries out the button pressed. Open clears the
 * scene guide, ends any talk, hides the name bar and HUD pages, and picks one of two button sets
 * by scene type. HandleInput then maps the clicked control to entering the scene again, returning
 * to the main loop or opening the little map. The free functions at the top find which level of a
 * scene is configured, and EnterSceneAgain builds on them.
 */
#include "interface/results/SorceOverChoosePage.h"

#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MainScenePage.h"
#include "interface/hud/NameBarPage.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxButton.h"

namespace {

// Tries levels 0, 1 and 2 in order and stops at the first configured one. A scene with only level
// 2 defined yields 2. When nothing is found, *pLevel keeps the caller's value.
SceneConfig* FirstConfig(int nSceneID, int* pLevel)
{
    for (int nLevel = 0; nLevel <= 2; ++nLevel) {
        if (SceneConfig* p = SceneConfigMgr::GetInstance()->getSceneConfig(static_cast<unsigned>(nSceneID),
                                                                           static_cast<ESCENELEVEL>(nLevel))) {
            if (pLevel) {
                *pLevel = nLevel;
            }
            return p;
        }
    }
    return nullptr;
}

using pages::Clicked;
using pages::Show;

int CurrentSceneID()
{
    CScene* pScene = gm::GetCurrentScene();
    return pScene ? pScene->GetSceneID() : 0;
}

}  // namespace

bool FirstDefinedSceneLevel(int nSceneID, int* pLevel)
{
    return FirstConfig(nSceneID, pLevel) != nullptr;
}

void EnterSceneAgain(int nSceneID)
{
    int nLevel = 0;
    if (FirstDefinedSceneLevel(nSceneID, &nLevel)) {
        EnterScene(nSceneID, nLevel);
    } else {
        EnterScene(1000, 0);
    }
}

bool CSorceOverChoosePage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Align(2, 0, 1, 0);
    return true;
}

void CSorceOverChoosePage::Open()
{
    GameManager* pManager = GameManager::GetInstance();
    pManager->ClearAllSceneGuide();
    EndTalk();
    if (CInterface* pTable = pManager->GetInterface()) {
        if (CNameBarPage* pBar = pTable->GetNameBarPage()) {
            pBar->ShowWindow(false);
        }
        if (CMainScenePage* pHud = pTable->GetMainScenePage()) {
            pHud->Close();
        }
    }
    PlayUiSoundEffect(1);
    if (CPlayer* pPlayer = pManager->GetMainPlayer()) {
        pPlayer->CancelCannotHardStraight();
        pPlayer->BeginHardStraight(0);
        pPlayer->BeginCannotMove(0);
    }
    CScene* pScene = pManager->GetCurrentScene();
    // Scene type 4 gets controls 2001 and 2002, other types and a missing scene get 1002 and 1003.
    // Control 1001 stays hidden in both cases, though HandleInput answers it like 2001.
    const bool bChapter = pScene && pScene->GetSceneType() == 4;
    Show(this, 1003, !bChapter);
    Show(this, 1002, !bChapter);
    Show(this, 1001, false);
    Show(this, 2002, bChapter);
    Show(this, 2001, bChapter);
    ShowWindow(true);
}

void CSorceOverChoosePage::Close()
{
    PlayUiSoundEffect(2);
    ShowWindow(false);
}

void CSorceOverChoosePage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // Half-transparent black (alpha 0x80) is drawn before the dialog, so it dims the scene and not
    // the buttons.
    vx::graphics::tagRenderQuad q;
    vx::graphics::GenerateQuad(&q, m_rect.left, m_rect.top, hud::Width(m_rect), hud::Height(m_rect), 0x80000000u,
                               0x80000000u, false, false, nullptr, 1.0f, 1.0f);
    vx::graphics::RenderQuadArray(vx::graphics::MST_POSITION_COLOR, &q, 1);
    vx::ui::Dialog::Render();
}

void CSorceOverChoosePage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (Clicked(this, 1003)) {
        PlayUiSoundEffect(3);
        EnterSceneAgain(CurrentSceneID());
        return;
    }
    if (Clicked(this, 1002) || Clicked(this, 2002)) {
        PlayUiSoundEffect(3);
        ReturnToMainLoopGame();
        return;
    }
    if (Clicked(this, 1001) || Clicked(this, 2001)) {
        PlayUiSoundEffect(3);
        SceneConfig* pConfig = FirstConfig(CurrentSceneID(), nullptr);
        // Without a configured level there is no map id to open, so the player gets a notice
        // instead.
        if (!pConfig) {
            gm::TNotify(30751, "#00ccff", nullptr, nullptr);
            return;
        }
        OpenLittleMap(static_cast<unsigned int>(pConfig->mapid), 0, 0, false);
    }
}
