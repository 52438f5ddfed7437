#pragma once
// A scene of the world: its id and configuration flags, its x bounds, and the
// per-frame update and draw walks of its children.

#include "scene/GameObject.h"

class CMainCamera;
class CShape;
namespace vx {
namespace math {
class Frustum;
}
}  // namespace vx

class CScene : public CGameObject {
public:
    CScene();
    ~CScene() override = default;

    // A new scene object for the id; the caller owns it.
    static CScene* CreateScene(int nSceneID);

    // Per-frame update and drawing of the children.
    virtual void AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum);
    virtual void Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum);
    virtual void Display2DContent() {}
    virtual void DisplayBloodText() {}
    // Loading is done: clears the game manager's enter-scene-requested flag.
    virtual void OnLoadingFinished();
    virtual void PlayBgMusic() {}

    // Removes (and deletes) the child of that kind and id, when there is one.
    void DeleteShape(int nType, int nID);

    int GetSceneID() const { return m_nSceneID; }
    // The first player of the scene other than the main player; null when none.
    CShape* GetOtherPlayer() const;
    float GetMinPosX() const { return m_fMinPosX; }
    float GetMaxPosX() const { return m_fMaxPosX; }
    void SetMinPosX(float x) { m_fMinPosX = x; }
    void SetMaxPosX(float x) { m_fMaxPosX = x; }
    bool GetConnect() const { return m_bConnect; }
    void SetConnect(bool bConnect) { m_bConnect = bConnect; }

    int m_nSceneID = 0;
    int SceneType = 0;
    int isfightmap = 0;
    bool m_bSlowMotion = false;
    bool m_bConnect = false;
    float m_fMinPosX = -1000.0f;
    float m_fMaxPosX = 1000.0f;
};
