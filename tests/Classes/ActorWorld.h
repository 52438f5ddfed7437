#pragma once
// A small actor world for the actor tests: path finding cleared, models and
// data tables loaded, random seeded, and a scene of type 2 spanning
// [fMinX, fMaxX] as the current scene with the main player (id 4242, camp 1)
// in it. Main thread only.

#include <cstdint>

#include "game/GameManager.h"
#include "data/zConfigDB.h"
#include "platform/CCRandom.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Shape.h"
#include "vxModel/vxModelManager.h"

namespace actorworld {

// Fills the scene (owned by the manager from now on) and returns the main
// player placed at (x, y).
inline CPlayer* Open(GameManager* pManager, CScene* pScene, uint32_t nSeed, float fMinX, float fMaxX, float x, float y)
{
    PathAStar::Init();
    PathAStar::Clear();
    vx::model::Manager::GetInstance()->Create();
    ReadAllData();
    cc::random::Seed(nSeed);
    pScene->SetSceneType(2);
    pScene->SetMinPosX(fMinX);
    pScene->SetMaxPosX(fMaxX);
    pManager->SetCurrentScene(pScene);
    CPlayer* pMain = new CPlayer();
    pMain->SetID(4242);
    pMain->SetCamp(1);
    pMain->SetPosXY(x, y);
    pManager->SetMainPlayer(pMain);
    pScene->AddObject(pMain);
    CShape::ResetBloodFrameTime();
    pManager->UpdateCamera(0);  // the world matrices a play frame would have set
    return pMain;
}

// Drops the scene and the main player and clears path finding.
inline void Close(GameManager* pManager)
{
    pManager->SetCurrentScene(nullptr);
    pManager->SetMainPlayer(nullptr);
    PathAStar::Clear();
}

// A monster with full HP added to the scene (which gives it camp 2).
inline CMonster* AddMonster(CScene* pScene, uint32_t id, float x, float y, uint32_t hp)
{
    CMonster* p = new CMonster();
    p->SetID(id);
    p->SetPosXY(x, y);
    p->SetMaxHP(hp);
    p->SetHP(hp);
    pScene->AddObject(p);
    return p;
}

}  // namespace actorworld
