#pragma once
// The live skill demonstration's scene pass, shared by the role and general
// skill pages: a page scene advanced once with its own camera and drawn inside
// a page rectangle (darkened, depth cleared inside the clip only), with the
// game's matrices saved and restored. The caller sets g_renderForPage around
// it so that what the scene spawns lands in the page scene.

#include "vxMath/vxMath.h"

class CScene;
class CMainCamera;
class CShape;

namespace skilldemo {

// An actor put back at (x, -1, 0), grounded, with 100,000 of HP, MP and anger
// (their maxima too), level nLevel and facing fAngle degrees.
void ResetActor(CShape* pActor, float x, int nLevel, float fAngle, bool bAnger);

// Camera at (8, 0, -4) looking at (8, 0, 0); the scene updated once with it,
// then drawn inside rc with the orthographic 12-unit-wide view.
void UpdateAndDraw(CScene* pScene, CMainCamera* pCamera, vx::math::Frustum& frustum, const RECTF& rc);

}  // namespace skilldemo
