#include "scene/maincamera.h"

#include "GameManager.h"

CMainCamera::CMainCamera(float fFovDegrees, float fAspect, float fNear, float fFar)
{
    SetFOVY(fFovDegrees);
    SetAspect(fAspect);
    SetNear(fNear);
    SetFar(fFar);
}

void CMainCamera::SetCurViewPos(const kmVec3& vPos)
{
    m_vCurViewPos = vPos;
    SetLookAt(vPos.x, vPos.y + m_vEyeOffset.y, vPos.z);
    SetPosition(vPos.x + m_vEyeOffset.x, vPos.y + m_vEyeOffset.y, vPos.z + m_vEyeOffset.z);
}

void CMainCamera::Update()
{
    CalculateAxis();
}

void CMainCamera::FreeCamera(bool bFree)
{
    g_bFreeCamera = bFree;
}
