#pragma once
// The orbit camera of the world: a look-at camera with a current view point,
// a zoom that eases toward its target and a shake flag.

#include "vxMath/vxMath.h"

class CMainCamera : public vx::math::Camera {
public:
    CMainCamera(float fFovDegrees, float fAspect, float fNear, float fFar);
    ~CMainCamera() override = default;

    // Looks at the point from the camera's fixed offset.
    void SetCurViewPos(const kmVec3& vPos);
    const kmVec3& GetCurViewPos() const { return m_vCurViewPos; }
    // Free-camera mode of the desktop debug keys.
    void FreeCamera(bool bFree);
    // Rebuilds the view from position and look-at.
    void Update();

    kmVec3 m_vCurViewPos{0.0f, 0.0f, 0.0f};
    // Offset of the eye from the view point.
    kmVec3 m_vEyeOffset{0.0f, 1.0f, 4.0f};
    float m_fCurZoom = 1.0f;
    float m_fTargetZoom = 1.0f;
    bool m_bShake = false;
};
