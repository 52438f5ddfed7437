#pragma once
// The orbit camera of the world: the eye sits on a sphere round the look-at
// point given by elevation, azimuth (degrees) and distance. It can shake for a
// while; in free-camera mode touch drags turn it.

#include "vxMath/vxMath.h"

namespace cc {
class CCTouch;
class CCEvent;
}  // namespace cc

// Screen aspect the world is drawn with: the window's when the engine matched a
// design resolution, else the design size's.
float GetViewAspect();

// How far below the view point a fight scene's camera looks (world units):
// the fight lane then stands above the band of the fight controls (the
// stick's ring, the skill buttons), so that no fighter's name plate lies
// under them; 0 elsewhere (the town has no controls beside its lane).
float FightFramingY();

class CMainCamera : public vx::math::Camera {
public:
    CMainCamera(float fFovDegrees, float fAspect, float fNear, float fFar);
    ~CMainCamera() override = default;

    const kmVec3& GetCurViewPos() const { return m_vCurViewPos; }
    void SetCurViewPos(const kmVec3& vPos) { m_vCurViewPos = vPos; }
    // Places eye and look-at; shakes and clamps the look-at while a shake runs.
    void Update();
    // Starts a shake; ignored while a page draws its own scene.
    void ShockCamera(float fAmplitude, uint32_t dwLength, bool bShakeX, bool bShakeY);
    // Free-camera mode; switching it off puts the orbit back to its defaults.
    void FreeCamera(bool bFree);
    // Free-camera drag.
    void TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent);
    // Free-camera wheel: one notch (120) moves the eye one unit nearer or farther,
    // within the orbit's nearest and farthest distances.
    void OnMouseWheel(short nDelta);

    float m_fElevation = 180.0f;
    float m_fAzimuth = 0.0f;
    float m_fDistance = 40.0f;
    float m_fReserved[3] = {1.0f, 400.0f, 40.0f};
    kmVec3 m_vCurViewPos{0.0f, 0.0f, 0.0f};
    // Zoom factors of the game core's camera control.
    float m_fCurZoom = 1.0f;
    float m_fTargetZoom = 1.0f;
    bool m_bShake = false;
    uint32_t m_dwShakeStart = 0;
    uint32_t m_dwShakeLength = 1000;
    float m_fShakeAmplitude = 1.0f;
    bool m_bShakeX = true;
    bool m_bShakeY = true;
};
