#include "scene/Scene.h"

#include "GameManager.h"
#include <cstring>

#include "data/zConfigDB.h"
#include "net/Command.h"
#include "scene/CGoods.h"
#include "scene/Effect.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/SceneConfigMgr.h"

CScene::CScene()
{
    m_property.nType = TYPE_SCENE;
}

CScene* CScene::CreateScene(int nSceneID)
{
    CScene* pScene = new CScene();
    pScene->m_nSceneID = nSceneID;
    for (int nLevel = 0; nLevel < 3; ++nLevel) {
        const SceneConfig* pConfig =
            SceneConfigMgr::GetInstance()->getSceneConfig(static_cast<unsigned>(nSceneID), static_cast<ESCENELEVEL>(nLevel));
        if (pConfig) {
            pScene->isfightmap = pConfig->isfightmap;
            pScene->SceneType = pConfig->SceneType;
            break;
        }
    }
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

void CScene::ResetSceneInfo()
{
    ++m_nStageInfoResets;
    const SceneConfig* pConfig = SceneConfigMgr::GetInstance()->getSceneConfig(
        static_cast<unsigned>(m_nSceneID), static_cast<ESCENELEVEL>(m_nDifficulty));
    if (pConfig) {
        const auto it = pConfig->Stages.find(static_cast<ESCENELEVEL>(m_nDifficulty));
        if (it != pConfig->Stages.end() && !it->second.empty()) {
            m_fMinPosX = it->second.front().startx;
            m_fMaxPosX = it->second.front().endx;
        }
    }
}

void CScene::OnShapeDied(CShape* pDead, CShape* pKiller)
{
    (void)pKiller;
    if (pDead) {
        ExcuteScriptFunction("onshapedied", static_cast<int>(pDead->GetID()));
    }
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

CMonster* CScene::CreateMonster(uint32_t dwObjectID)
{
    if (CGameObject* pOld = FindChildObject(TYPE_MONSTER, dwObjectID)) {
        AddToGarbage(pOld);
    }
    CGameObject* pParked = FindFromGarbage(TYPE_MONSTER);
    CMonster* pMonster = pParked ? static_cast<CMonster*>(pParked) : new CMonster();
    *pMonster->GetGameObjectProperty() = tagGameObjectProperty();
    pMonster->SetType(TYPE_MONSTER);
    pMonster->SetID(dwObjectID);
    pMonster->m_bCommander = false;
    pMonster->m_bServerPlaced = false;
    pMonster->m_pTarget = nullptr;
    AddObject(pMonster);
    return pMonster;
}

CMonster* CScene::GetMonsterByID(uint32_t dwID)
{
    return static_cast<CMonster*>(FindChildObject(TYPE_MONSTER, dwID));
}

CPlayer* CScene::GetPlayerByID(uint32_t dwID)
{
    return static_cast<CPlayer*>(FindChildObject(TYPE_PLAYER, dwID));
}

namespace {

CGoods* PlaceGoods(CScene* pScene, CGoods* pGoods, float x, float y)
{
    x = x < pScene->GetMinPosX() ? pScene->GetMinPosX() : (x > pScene->GetMaxPosX() ? pScene->GetMaxPosX() : x);
    pGoods->SetPosXY(x, y);
    pGoods->SetID(static_cast<uint32_t>(pScene->GetChildList().size() + 1));
    pScene->AddObject(pGoods);
    return pGoods;
}

CGoods* TakeGoods()
{
    CGameObject* pParked = CGameObject::FindFromGarbage(TYPE_GOODS);
    return pParked ? static_cast<CGoods*>(pParked) : new CGoods();
}

}  // namespace

CGoods* CScene::CreateGoods(float x, float y, const char* pszGoodsKey, int nCount)
{
    const zConfigTable* pGoodsTable = GetGoodsTable();
    if (!pszGoodsKey || !pGoodsTable || !pGoodsTable->celln(pszGoodsKey, 1)) {
        return nullptr;
    }
    CGoods* pGoods = TakeGoods();
    const std::string strJson = std::string("{\"origname\":\"") + pszGoodsKey + "\",\"uuid\":\"\",\"propertyarray\":[]}";
    pGoods->json_decode(strJson.c_str());
    pGoods->setEGP(EGP_CURRENTACCOUNT, nCount);
    pGoods->m_nDropCount = nCount;
    return PlaceGoods(this, pGoods, x, y);
}

CGoods* CScene::CreateGoods(const char* pszJson, float x, float y)
{
    CGoods* pGoods = TakeGoods();
    if (!pGoods->json_decode(pszJson)) {
        AddToGarbage(pGoods);
        return nullptr;
    }
    return PlaceGoods(this, pGoods, x, y);
}

CEffect* CScene::AddEffect()
{
    CGameObject* pParked = FindFromGarbage(TYPE_EFFECT);
    CEffect* pEffect = pParked ? static_cast<CEffect*>(pParked) : new CEffect();
    pEffect->m_nCellIndex = -1;
    pEffect->SetID(static_cast<uint32_t>(m_listChild.size() + 1));
    AddObject(pEffect);
    return pEffect;
}

CEffect* CScene::GetEffectByCellIndex(int nCell)
{
    for (CGameObject* pChild : m_listChild) {
        if (pChild->GetType() == TYPE_EFFECT && !pChild->IsDelete() &&
            static_cast<CEffect*>(pChild)->m_nCellIndex == nCell) {
            return static_cast<CEffect*>(pChild);
        }
    }
    return nullptr;
}

void CScene::DeleteEffectByCellIndex(int nCell)
{
    while (CEffect* pEffect = GetEffectByCellIndex(nCell)) {
        pEffect->Delete();
    }
}

void CScene::ResetAllMonsterCommander(bool bOn)
{
    for (CGameObject* pChild : m_listChild) {
        if (pChild->GetType() == TYPE_MONSTER) {
            static_cast<CMonster*>(pChild)->SetCommander(bOn);
        }
    }
}

void CScene::HideAllMonster()
{
    for (CGameObject* pChild : m_listChild) {
        if (pChild->GetType() == TYPE_MONSTER && static_cast<CMonster*>(pChild)->GetHP() > 0) {
            static_cast<CMonster*>(pChild)->SetVisible(false);
        }
    }
}

void CScene::UpdateListShow(const uint32_t* pIDs, uint32_t nCount)
{
    CPlayer* pMain = GameManager::GetInstance()->GetMainPlayer();
    std::vector<CGameObject*> vGone;
    for (CGameObject* pChild : m_listChild) {
        if (pChild->GetType() != TYPE_PLAYER || pChild == pMain) {
            continue;
        }
        bool bListed = false;
        for (uint32_t i = 0; i < nCount && !bListed; ++i) {
            bListed = pIDs[i] == pChild->GetID();
        }
        if (!bListed) {
            vGone.push_back(pChild);
        }
    }
    for (CGameObject* pChild : vGone) {
        DeleteChildObject(pChild);
    }
    for (uint32_t i = 0; i < nCount; ++i) {
        if (!FindChildObject(TYPE_PLAYER, pIDs[i]) && (!pMain || pMain->GetID() != pIDs[i])) {
            Cmd::t_GameCmdExt cmd;
            unsigned char buf[14] = {};
            Cmd::InitCommand(cmd, Cmd::CMD_GAME, Cmd::MSG_CG_MESSAGEEXT);
            cmd.dwSubId = 254;
            std::memcpy(buf, &cmd, sizeof(cmd));
            std::memcpy(buf + 10, &pIDs[i], 4);
            GameManager::GetInstance()->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf), sizeof(buf));
            m_vRequestedPlayers.push_back(pIDs[i]);
        }
    }
}

CShape* CScene::GetOtherPlayer() const
{
    CPlayer* pMain = GameManager::GetInstance()->GetMainPlayer();
    for (CGameObject* pChild : m_listChild) {
        if (pChild && pChild != pMain && pChild->GetType() == TYPE_PLAYER && !pChild->IsDelete()) {
            return dynamic_cast<CShape*>(pChild);
        }
    }
    return nullptr;
}
