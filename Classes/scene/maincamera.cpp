/*
 * Computes the world camera's eye and look-at point for each Update from the view position, the
 * orbit angles and distance, and a running shake. ShockCamera only stores the shake's values, and
 * the drag and wheel handlers only change the orbit; the next Update makes them visible.
 */
#include "scene/maincamera.h"

#include <cmath>

#include "game/GameManager.h"
#include "scene/Scene.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxUIManager.h"

float GetViewAspect()
{
    float w = static_cast<float>(vx::graphics::GetDesignWidth());
    float h = static_cast<float>(vx::graphics::GetDesignHeight());
    if (vx::graphics::IsFindDesignResolutionSize()) {
        w = static_cast<float>(vx::graphics::GetWindowWidth());
        h = static_cast<float>(vx::graphics::GetWindowHeight());
    }
    // The fallback of 1.5 avoids a division by zero while no height is known.
    return h > 0.0f ? w / h : 1.5f;
}

float FightFramingY()
{
    CScene* pScene = GetCurrentScene();
    return pScene && pScene->isfightmap == 1 ? -1.2f : 0.0f;
}

CMainCamera::CMainCamera(float fFovDegrees, float fAspect, float fNear, float fFar)
{
    SetUp(kmVec3{0.0f, 1.0f, 0.0f});
    SetFOVY(fFovDegrees);
    SetAspect(fAspect);
    SetNear(fNear);
    SetFar(fFar);
}

void CMainCamera::Update()
{
    const float e = m_fElevation * 0.017453292f;
    const float a = m_fAzimuth * 0.017453292f;
    // Spherical to Cartesian: the defaults of elevation 180, azimuth 0 and distance 40 give about
    // (0, 0, -40).
    const kmVec3 vOffset{m_fDistance * std::cos(e) * std::sin(a), m_fDistance * std::sin(e),
                         m_fDistance * std::cos(e) * std::cos(a)};
    // The shake works on a copy, so its random offsets do not add up in the view position.
    kmVec3 vLookAt = m_vCurViewPos;
    const float fFraming = FightFramingY();
    vLookAt.y += fFraming;
    if (m_bShake) {
        if (m_bShakeX) {
            vLookAt.x += vx::math::MathRandFloat(-1.0f, 1.0f) * m_fShakeAmplitude;
        }
        if (m_bShakeY) {
            vLookAt.y += vx::math::MathRandFloat(-1.0f, 1.0f) * m_fShakeAmplitude;
        }
        if (CScene* pScene = GetCurrentScene()) {
            // Keeps the look-at point away from the scene's ends: at aspect 1.5 the margin is 4.5.
            // In a scene narrower than two margins the right limit wins, as it is applied last.
            const float k = 3.0f * GetViewAspect();
            if (vLookAt.x < pScene->GetMinPosX() + k) vLookAt.x = pScene->GetMinPosX() + k;
            if (vLookAt.x > pScene->GetMaxPosX() - k) vLookAt.x = pScene->GetMaxPosX() - k;
            if (vLookAt.y < fFraming - 1.0f) vLookAt.y = fFraming - 1.0f;
            if (vLookAt.y > fFraming + 1.0f) vLookAt.y = fFraming + 1.0f;
            // Tested after the offset was applied, so the frame that ends the shake still shows
            // it.
            if (vx::time::GetCurTime() - m_dwShakeStart > m_dwShakeLength) {
                m_bShake = false;
            }
        }
    }
    SetLookAt(vLookAt);
    // The eye is built from the shaken look-at point, so a shake shifts the view without turning
    // it.
    SetPosition(kmVec3{vLookAt.x + vOffset.x, vLookAt.y + vOffset.y, vLookAt.z + vOffset.z});
}

// A new shake replaces a running one, including its start time.
void CMainCamera::ShockCamera(float fAmplitude, uint32_t dwLength, bool bShakeX, bool bShakeY)
{
    if (g_renderForPage) {
        return;
    }
    m_bShakeX = bShakeX;
    m_bShakeY = bShakeY;
    m_dwShakeStart = vx::time::GetCurTime();
    m_bShake = true;
    m_dwShakeLength = dwLength;
    m_fShakeAmplitude = fAmplitude;
}

void CMainCamera::FreeCamera(bool bFree)
{
    g_bFreeCamera = bFree;
    // Switching on keeps the current orbit; the values restored here match the member defaults in
    // the class.
    if (!bFree) {
        m_fCurZoom = 1.0f;
        m_fTargetZoom = 1.0f;
        m_fElevation = 180.0f;
        m_fAzimuth = 0.0f;
        m_fDistance = 40.0f;
    }
}

void CMainCamera::OnMouseWheel(short nDelta)
{
    if (!g_bFreeCamera) {
        return;
    }
    constexpr float kNearest = 1.0f;
    constexpr float kFarthest = 400.0f;
    // A positive delta moves nearer: from 40, a delta of 240 gives 38.
    m_fDistance -= static_cast<float>(nDelta) / 120.0f;
    if (m_fDistance < kNearest) m_fDistance = kNearest;
    if (m_fDistance > kFarthest) m_fDistance = kFarthest;
}

void CMainCamera::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    (void)pEvent;
    if (!g_bFreeCamera || !pTouch) {
        return;
    }
    GameManager* pManager = GameManager::GetInstance();
    const cc::CCPoint pt = pTouch->getLocation(pManager->m_mat2DProjInv, pManager->m_mat2DProj);
    // A touch on the interface does not turn the camera, except in the E_MAINLOOP state.
    if (vx::ui::Manager::GetInstance()->HitTest(&pt) && pManager->GetGameState() != E_MAINLOOP) {
        return;
    }
    const cc::CCPoint delta = pTouch->getDelta();
    m_fElevation -= delta.y;
    m_fAzimuth += delta.x;
    // Stops short of 90 degrees, where the view direction would be parallel to the up vector.
    if (m_fElevation > 89.9f) m_fElevation = 89.9f;
    if (m_fElevation < -89.9f) m_fElevation = -89.9f;
}
