// Loading page between two floors of the endless trial tower.

#include "interface/dungeons/WujinshilianwaitingPage.h"

#include <algorithm>
#include <vector>

#include "data/TowerConfig.h"
#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/arena/JingJiChangRewardPage.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MainScenePage.h"
#include "interface/hud/NameBarPage.h"
#include "interface/hud/WaitingEnterScenePage.h"
#include "scene/Effect.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"

namespace {

using pages::Table;

}  // namespace

// Textures are graphics handles the page must give back itself. Open and Close also call
// DeleteTextures, so this covers a page destroyed while it is still showing.
CWujinshilianwaitingPage::~CWujinshilianwaitingPage() { DeleteTextures(); }

bool CWujinshilianwaitingPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    return true;
}

void CWujinshilianwaitingPage::DeleteTextures()
{
    vx::graphics::DeleteTexture(m_hScene);
    vx::graphics::DeleteTexture(m_hBarBack);
    vx::graphics::DeleteTexture(m_hBarFill);
}

// Order matters here: the old floor is emptied before the next one is preloaded, and both step
// counters are back at zero before the popup lets Render start loading. A missing scene skips the
// clearing and preloading but still opens the page.
void CWujinshilianwaitingPage::Open(int nDuration)
{
    CScene* pScene = gm::GetCurrentScene();
    if (CInterface* t = Table()) {
        t->GetMainScenePage()->ShowWindow(false);
        t->GetNameBarPage()->ShowWindow(false);
    }
    // Frees what an earlier opening may still hold; the handles are overwritten below, and the old
    // textures would be lost.
    DeleteTextures();
    m_hBarBack = vx::graphics::CreateTexture("patcherresource/loading_1.png", false);
    m_hBarFill = vx::graphics::CreateTexture("patcherresource/loading_2.png", false);
    const zConfigTable* pLoading = GetLoadingTextureTable();
    // The picture is looked up in the row of the current scene, so the scene being left chooses
    // it, not the next floor. A name that fails IsSafeAssetName is never loaded.
    if (pLoading && pScene) {
        const char* pszPicture = pLoading->cell(static_cast<uint32_t>(pScene->GetSceneID()), "TEXTURE");
        if (IsSafeAssetName(pszPicture)) {
            m_hScene = vx::graphics::CreateTexture(pszPicture, false);
        }
    }
    if (pScene) {
        // The finished floor's monsters leave (with their death effect); players stay.
        std::vector<CGameObject*> objects;
        // The pointers are copied out before anything is deleted, because a deletion that changes
        // the child map would break a loop running over it.
        for (const auto& entry : pScene->GetChildMap()) {
            objects.push_back(entry.second);
        }
        for (CGameObject* p : objects) {
            // Everything that is not a player goes, not just monsters. The effects added below are
            // not in the copied list, so this loop does not delete them again.
            if (!p || p->GetGameObjectProperty()->nType == TYPE_PLAYER) {
                continue;
            }
            auto* pMonster = dynamic_cast<CMonster*>(p);
            const zConfigTable* pMonsters = GetMonsterTable();
            // Only an object that really is a monster, and whose table row has SHOWDEADEFFECT set,
            // leaves an effect at its place. The rest vanish without one.
            if (pMonster && pMonsters &&
                pMonsters->cellToUInt32(static_cast<uint32_t>(pMonster->GetMonsterID()), "SHOWDEADEFFECT") != 0) {
                if (CEffect* pEffect = pScene->AddEffect()) {
                    pEffect->SetEffectType(4);
                    pEffect->SetEffectLife(2000);
                    pEffect->SetModelID(2556);
                    pEffect->SetPosXYZ(p->GetPosX(), p->GetPosY(), 0.0f);
                }
            }
            p->Delete();
        }
    }
    m_nDuration = nDuration;
    m_dwOpenTime = vx::time::GetCurTime();
    m_nPreloadStep = 0;
    m_nCreateStep = 0;
    CPlayer* pMain = gm::GetMainPlayer();
    // The variable holds the floor shown so far, so a value of 7 preloads floor 8. Without a main
    // player it counts as 0 and floor 1 is loaded.
    m_nNextFloor = (pMain ? pMain->GetVarInt("T_SHOWFLOOR") : 0) + 1;
    if (pScene) {
        pScene->PreLoadTongtianta(m_nNextFloor);
    }
    if (CInterface* t = Table()) {
        hud::SetText(GetControl(2004), t->GetWaitingEnterScenePage()->GetShowPromptTextId().c_str());
    }
    BeginPopup();
}

void CWujinshilianwaitingPage::Close()
{
    CScene* pScene = gm::GetCurrentScene();
    DeleteTextures();
    if (!pScene) {
        // Without a scene the page would stay up for good: hide it and go back to town.
        vx::console::OutputEx(12, "wujinshilianwaiting: no scene, back to town\n");
        ShowWindow(false);
        m_bStartPending = false;
        ReturnToMainLoopGame();
        return;
    }
    CInterface* t = Table();
    // Open hid the main scene page and the name bar, and only this scene brings them back here.
    // Scene 1110 gets the arena page instead, and other scenes are left to whoever shows their
    // pages.
    if (pScene->GetSceneID() == 994) {
        if (CPlayer* pGeneral = pScene->GetGeneral()) {
            pGeneral->SetPosX(2.0f);
            pGeneral->SetPosY(-1.5f);
        }
        if (t) {
            t->GetMainScenePage()->ShowWindow(true);
            t->GetNameBarPage()->ShowWindow(true);
        }
    } else if (pScene->GetSceneID() == 1110) {
        if (CPlayer* pMain = gm::GetMainPlayer()) {
            pMain->SetVisible(false);
        }
        // The result of the duel given up, come meanwhile, brings the hub
        // back with its OK: the hub would cover it.
        vx::ui::Dialog* pResult = t ? t->GetJingJiChangRewardPage() : nullptr;
        if (t && !(pResult && pResult->IsVisible())) {
            t->GetTheArenaDirectPage()->TrueOpen();
        }
    }
    ShowWindow(false);
    // A floor start that came while loading runs now.
    if (m_bStartPending) {
        // Cleared before the script runs, so a Close reached from inside the script cannot start
        // the floor twice. In other scenes the request is dropped without a start.
        m_bStartPending = false;
        if (pScene->GetSceneID() == 994) {
            pScene->ExcuteScriptFunction("Start");
        }
    }
}

// Models and monster creations each make up half of the bar, and an empty list counts as done.
// With 2 models and 4 creations, two steps give 1.0 × 0.5 + 0.5 × 0.5 = 0.75. Each half is capped
// at 1 because the model step keeps counting after its list is finished.
float CWujinshilianwaitingPage::Progress() const
{
    CScene* pScene = gm::GetCurrentScene();
    if (!pScene) {
        return 0.0f;
    }
    const size_t nModels = pScene->GetPreLoadModelIDs().size();
    const size_t nCreates = pScene->GetPreLoadMonsters().size();
    const float p = nModels == 0 ? 1.0f : static_cast<float>(m_nPreloadStep) / static_cast<float>(nModels);
    const float q = nCreates == 0 ? 1.0f : static_cast<float>(m_nCreateStep) / static_cast<float>(nCreates);
    return std::min(1.0f, std::min(p, 1.0f) * 0.5f + std::min(q, 1.0f) * 0.5f);
}

void CWujinshilianwaitingPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    const RECTF rcPage = hud::Rect(this);
    vx::graphics::RenderSolidQuad(&rcPage, 0xFF000000u);
    if (m_hScene) {
        const RECTF rc = hud::Rect(this, 2001);
        vx::graphics::BeginSelfAlphaBlendMode(1, 0);
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xFFFFFFFFu, m_hScene, false);
        vx::graphics::EndSelfAlphaBlendMode();
    }
    const RECTF rcBar = hud::Rect(this, 2002);
    if (m_hBarBack) {
        vx::graphics::RenderTexture(rcBar.left, rcBar.top, hud::Width(rcBar), hud::Height(rcBar), 0xFFFFFFFFu,
                                    m_hBarBack, false);
    }
    // These frames show only the black page, the picture and the empty bar, and return before any
    // loading, so something is on screen before the heavier work begins.
    if (m_nWarmUp < 3) {
        ++m_nWarmUp;
        return;
    }
    CScene* pScene = gm::GetCurrentScene();
    if (!pScene) {
        return;
    }
    const float fProgress = Progress();
    if (m_hBarFill) {
        if (cc::CCTexture2D* pTex = vx::graphics::GetTexture(m_hBarFill)) {
            // RECTF is ordered left, right, top, bottom. Source and target are cut by the same
            // fraction, so the bar is uncovered rather than squeezed: at 0.25 a 400 pixel texture
            // shows its first 100 pixels.
            const RECTF src {0.0f, fProgress * static_cast<float>(pTex->getPixelsWide()), 0.0f,
                             static_cast<float>(pTex->getPixelsHigh())};
            vx::graphics::RenderTexture(rcBar.left, rcBar.top, fProgress * hud::Width(rcBar), hud::Height(rcBar),
                                        0xFFFFFFFFu, m_hBarFill, &src, false);
        }
    }
    const std::vector<uint32_t>& models = pScene->GetPreLoadModelIDs();
    const std::vector<tagMCreate>& creates = pScene->GetPreLoadMonsters();
    if (m_nPreloadStep >= static_cast<int>(models.size()) && fProgress >= 1.0f) {
        if (CPlayer* pMain = gm::GetMainPlayer()) {
            pMain->PreLoadAllSkill();
        }
        vx::model::Manager::GetInstance()->DeleteNotUseModel();
    }
    // Tested before the list is indexed. With N creations, N frames each handle one entry and the
    // next frame closes the page; an empty list closes at once.
    if (m_nCreateStep >= static_cast<int>(creates.size())) {
        Close();
        return;
    }
    const tagMCreate entry = creates[static_cast<size_t>(m_nCreateStep)];
    // An object that already exists under this ID is left alone, but the step still advances
    // below, so a duplicate ID costs one frame and cannot stall the page.
    if (!pScene->GetMonsterByID(entry.dwObjectID)) {
        if (CMonster* pMonster = pScene->CreateMonster(entry.dwObjectID)) {
            pMonster->CreateByID(static_cast<int>(entry.dwMonsterID), true, false);
            pMonster->SetPosXYZ(entry.fPosX, entry.fPosY, 3.0f * entry.fPosY);
            pMonster->setExpend(entry.bExpend);
            // The model is requested before the possible Delete, so an entry marked bDelAfterLoad
            // still gets its model fetched although its monster does not stay.
            vx::model::Manager::GetInstance()->GetModel(pMonster->GetModelID());
            // The largest unsigned value makes the sleep as long as it can be, and the monster is
            // hidden as well, so it neither acts nor shows behind the loading page.
            pMonster->Sleep(static_cast<uint32_t>(-1));
            pMonster->SetVisible(false);
            if (entry.bDelAfterLoad) {
                pMonster->Delete();
            }
        }
    }
    ++m_nPreloadStep;
    ++m_nCreateStep;
    DrawControl();
}
