#include "interface/WaitingEnterScenePage.h"

#include "GameManager.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxModel/vxModelManager.h"
#include "vxUI/vxUIManager.h"

void CWaitingEnterScenePage::EnterScene(int nSceneID, int nValue)
{
    m_nSceneID = nSceneID;
    m_nValue = nValue;
    m_nStep = 0;
    m_bLoadingDone = false;
    g_clientChange = false;
    GameManager::GetInstance()->SetGameState(E_WAITINGENTERSCENE);
}

void CWaitingEnterScenePage::Open()
{
    m_bLoadingDone = false;
    m_nModelIndex = 0;
    m_nMonsterIndex = 0;
    vx::ui::Dialog::Open();
}

void CWaitingEnterScenePage::PreEnterStep()
{
    GameManager* pManager = GameManager::GetInstance();
    pManager->PreEnterScene(m_nSceneID, m_nValue);
    if (CPlayer* pPlayer = pManager->GetMainPlayer()) {
        pPlayer->PreLoadAllSkill();
    }
}

void CWaitingEnterScenePage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // Without the first font nothing is drawn and loading waits.
    if (vx::ui::Manager::GetInstance()->GetTypeFont(0)) {
        LoadStep();
    }
    vx::ui::Dialog::Render();
}

void CWaitingEnterScenePage::LoadStep()
{
    if (m_nStep < 3) {
        if (m_nStep == 2) {
            PreEnterStep();
        }
        ++m_nStep;
        return;
    }
    CScene* pScene = GameManager::GetInstance()->GetCurrentScene();
    if (!pScene) {
        m_bLoadingDone = true;
        return;
    }
    const std::vector<uint32_t>& models = pScene->GetPreLoadModelIDs();
    const std::vector<tagMCreate>& monsters = pScene->GetPreLoadMonsters();
    const size_t nTotal = models.size() + monsters.size();
    // An empty load counts as complete.
    const bool bAllDone =
        nTotal == 0 || static_cast<size_t>(m_nModelIndex + m_nMonsterIndex) >= nTotal;
    if (static_cast<size_t>(m_nModelIndex) < models.size()) {
        vx::model::Manager::GetInstance()->GetModel(models[static_cast<size_t>(m_nModelIndex)]);
    } else if (bAllDone) {
        vx::model::Manager::GetInstance()->DeleteNotUseModel();
        CleanObjGarbage(false);
        CleanScriptObjGarbage();
        m_bLoadingDone = true;
    }
    if (static_cast<size_t>(m_nMonsterIndex) < monsters.size()) {
        const tagMCreate& entry = monsters[static_cast<size_t>(m_nMonsterIndex)];
        CGameObject* pFound = pScene->FindChildObject(TYPE_MONSTER, entry.dwObjectID);
        if (pFound) {
            CMonster* pMonster = static_cast<CMonster*>(pFound);
            pMonster->m_dwSleepTime = entry.dwSleepTime;
            pMonster->Sleep(0);
            pMonster->SetVisible(!pMonster->IsDefaultAI());
        } else {
            CMonster* pMonster = pScene->CreateMonster(entry.dwObjectID);
            pMonster->CreateByID(static_cast<int>(entry.dwMonsterID), entry.bPreLoad, false);
            pMonster->m_dwSleepTime = entry.dwSleepTime;
            pMonster->SetPosXYZ(entry.fPosX, entry.fPosY, 3.0f * entry.fPosY);
            pMonster->Sleep(static_cast<uint32_t>(-1));
            pMonster->SetVisible(false);
        }
    }
    ++m_nModelIndex;
    ++m_nMonsterIndex;
}
