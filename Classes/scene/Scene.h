#pragma once
// A scene of the world: its id, instance and configuration flags, its x
// bounds, its monsters, players, goods and effects, and the per-frame update
// and draw walks of its children.

#include <list>
#include <map>
#include <string>
#include <vector>

#include "scene/GameObject.h"

class CEffect;
class CGoods;
class CMainCamera;
class CMonster;
class CPlayer;
class CShape;
namespace vx {
namespace math {
class Frustum;
}
}  // namespace vx

// One entry of a single-player scene's result data.
struct tagSingleSceneData {
    uint8_t byState = 0;
    std::string strText;
    int32_t nValue = 0;
};

class CScene : public CGameObject {
public:
    CScene();
    ~CScene() override = default;

    // A new scene object for the id, its flags from the scene configuration;
    // the caller owns it.
    static CScene* CreateScene(int nSceneID);

    // Per-frame update and drawing of the children.
    virtual void AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum);
    virtual void Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum);
    virtual void Display2DContent() {}
    virtual void DisplayBloodText() {}
    // Loading is done: clears the game manager's enter-scene-requested flag.
    virtual void OnLoadingFinished();
    virtual void PlayBgMusic() {}
    virtual void StartScene() { m_bStarted = true; }
    // The stage state from the scene configuration.
    virtual void ResetSceneInfo();
    virtual void OnShapeEnter(CShape* pShape) { (void)pShape; }
    virtual void OnShapeDied(CShape* pDead, CShape* pKiller);

    // Removes (and deletes) the child of that kind and id, when there is one.
    void DeleteShape(int nType, int nID);
    // A monster child with the object id (reusing a parked one); null when
    // the id is taken by a live child.
    CMonster* CreateMonster(uint32_t dwObjectID);
    CMonster* GetMonsterByID(uint32_t dwID);
    CPlayer* GetPlayerByID(uint32_t dwID);
    // Dropped goods at the position, kept inside the scene bounds.
    CGoods* CreateGoods(float x, float y, const char* pszGoodsKey, int nCount);
    CGoods* CreateGoods(const char* pszJson, float x, float y);
    CEffect* AddEffect();
    CEffect* GetEffectByCellIndex(int nCell);
    void DeleteEffectByCellIndex(int nCell);
    void ResetAllMonsterCommander(bool bOn);
    void HideAllMonster();
    // Shows the players in the list, asks the server for missing ones and
    // deletes shown players not in it.
    void UpdateListShow(const uint32_t* pIDs, uint32_t nCount);
    void ShowGo(int nValue) { m_nShowGo = nValue; }

    int GetSceneID() const { return m_nSceneID; }
    // The first player of the scene other than the main player; null when none.
    CShape* GetOtherPlayer() const;
    float GetMinPosX() const { return m_fMinPosX; }
    float GetMaxPosX() const { return m_fMaxPosX; }
    void SetMinPosX(float x) { m_fMinPosX = x; }
    void SetMaxPosX(float x) { m_fMaxPosX = x; }
    void SetNextMinPosX(float x) { m_fNextMinPosX = x; }
    bool GetConnect() const { return m_bConnect; }
    void SetConnect(bool bConnect) { m_bConnect = bConnect; }
    uint32_t GetSceneObjectID() const { return m_dwSceneObjectID; }
    int GetSceneDifficult() const { return m_nDifficulty; }

    int m_nSceneID = 0;
    int SceneType = 0;
    int isfightmap = 0;
    int m_nDifficulty = 0;
    uint32_t m_dwSceneObjectID = 0;
    bool m_bStarted = false;
    bool m_bSlowMotion = false;
    bool m_bDarken = false;
    bool m_bConnect = false;
    bool m_bNeedSyncAI = false;
    bool m_bMultiPlayer = false;
    int m_nShowGo = -1;
    int m_nStageInfoResets = 0;
    float m_fMinPosX = -1000.0f;
    float m_fMaxPosX = 1000.0f;
    float m_fNextMinPosX = 0.0f;
    std::map<uint32_t, uint32_t> m_mapDeadMonster;
    std::map<uint32_t, std::list<tagSingleSceneData>> m_mapSingleSceneData;
    std::vector<uint32_t> m_vRequestedPlayers;
};
