#include "scene/Scene.h"

#include "GameManager.h"
#include "scene/Player.h"

CScene::CScene()
{
    m_property.nType = TYPE_SCENE;
}

CScene* CScene::CreateScene(int nSceneID)
{
    CScene* pScene = new CScene();
    pScene->m_nSceneID = nSceneID;
    return pScene;
}

void CScene::AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    (void)pCamera;
    (void)pFrustum;
}

void CScene::Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    (void)pCamera;
    (void)pFrustum;
}

void CScene::OnLoadingFinished()
{
    GameManager::GetInstance()->m_bEnterSceneRequested = false;
}

void CScene::DeleteShape(int nType, int nID)
{
    for (CGameObject* pChild : m_listChild) {
        const tagGameObjectProperty* pProperty = pChild->GetGameObjectProperty();
        if (pProperty->nType == nType && pProperty->dwID == static_cast<uint32_t>(nID) &&
            pChild != GameManager::GetInstance()->GetMainPlayer()) {
            DetachObject(pChild);
            delete pChild;
            return;
        }
    }
}

CShape* CScene::GetOtherPlayer() const
{
    CPlayer* pMain = GameManager::GetInstance()->GetMainPlayer();
    for (CGameObject* pChild : m_listChild) {
        if (pChild && pChild != pMain && pChild->GetGameObjectProperty()->nType == TYPE_PLAYER) {
            return dynamic_cast<CShape*>(pChild);
        }
    }
    return nullptr;
}
