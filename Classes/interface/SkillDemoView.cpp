/*
 * Resets demonstration actors and draws their scene into a page rectangle. UpdateAndDraw builds
 * the matrices, advances the scene, then draws between BeginClipRectRender and EndClipRectRender.
 * Update and drawing share one camera and frustum, so both must be set up before the scene's AI
 * runs.
 */
#include "interface/SkillDemoView.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "km/GL/matrix.h"
#include "scene/Scene.h"
#include "scene/Shape.h"
#include "scene/maincamera.h"
#include "vxGraphics/vxGraphics.h"
#include "vxModel/vxModelManager.h"

namespace skilldemo {

namespace {
constexpr int kFull = 100000;
}

void ResetActor(CShape* pActor, float x, int nLevel, float fAngle, bool bAnger)
{
    pActor->SetPosXYZ(x, -1.0f, 0.0f);
    pActor->SetFloating(false);
    // Maxima go first, so the full values set next do not exceed them.
    pActor->SetMaxHP(kFull);
    pActor->SetMaxMP(kFull);
    pActor->SetMaxNq(kFull);
    pActor->SetHP(kFull);
    pActor->SetMP(kFull);
    // Without bAnger the current anger keeps its old value; only its maximum is set.
    if (bAnger) {
        pActor->SetNq(kFull);
    }
    pActor->SetLevel(nLevel, false);
    pActor->SetDirAngle(fAngle);
}

void UpdateAndDraw(CScene* pScene, CMainCamera* pCamera, vx::math::Frustum& frustum, const RECTF& rc)
{
    const float w = rc.right - rc.left;
    const float h = rc.bottom - rc.top;
    kmMat4 proj, view;
    // The view height follows the rectangle's shape to keep both axes at one scale: 600 by 300
    // gives 12 by 6 units. A width of 0 or less uses 12 and avoids the division.
    vx::math::MathMatrixOrthoLH(&proj, 12.0f, w > 0.0f ? 12.0f * h / w : 12.0f, 1.0f, 256.0f);
    kmVec3 eye{8.0f, 0.0f, -4.0f}, at{8.0f, 0.0f, 0.0f}, up{0.0f, 1.0f, 0.0f};
    vx::math::MathMatrixLookAtLH(&view, &eye, &at, &up);

    // Repeats the eye and target of the view matrix above; change them together, or the camera and
    // the drawn view disagree.
    pCamera->SetPosition(8.0f, 0.0f, -4.0f);
    pCamera->SetNear(0.1f);
    pCamera->SetFar(100.0f);
    pCamera->SetLookAt(8.0f, 0.0f, 0.0f);
    frustum.CalculateFrustumLH(&view, &proj, &pCamera->m_vPosition, pCamera->m_fNear, pCamera->m_fFar,
                               static_cast<float>(M_PI) / 2.0f);
    pScene->AI(pCamera, &frustum);

    vx::graphics::BeginClipRectRender(&rc, 114);
    // The depth left by earlier drawing is cleared inside the clip only.
    GLint vp[4] = {0, 0, 0, 0};
    // Read after clipping begins, then used as the scissor box, because glClear is limited by the
    // scissor and not by the viewport.
    glGetIntegerv(GL_VIEWPORT, vp);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp[0], vp[1], vp[2], vp[3]);
    glClear(GL_DEPTH_BUFFER_BIT);
    vx::model::Manager::GetInstance()->Update(pCamera->GetBillboardZ(), pCamera->GetBillboardY(), 117);
    // Drawn before the depth test and the scene's matrices are switched on, so it uses page
    // coordinates and lies behind the scene.
    vx::graphics::RenderSolidQuad(0.0f, 0.0f, w, h, 0x66000000u);
    glEnable(GL_DEPTH_TEST);
    kmMat4 savedProj, savedView;
    kmGLGetMatrix(KM_GL_PROJECTION, &savedProj);
    kmGLGetMatrix(KM_GL_MODELVIEW, &savedView);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&proj);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&view);
    pScene->Display(pCamera, &frustum);
    vx::model::Manager::GetInstance()->RenderPass0();
    vx::model::Manager::GetInstance()->RenderPass1();
    glDisable(GL_DEPTH_TEST);
    // Restored only after the model passes, which still need the scene's matrices.
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&savedProj);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&savedView);
    glDisable(GL_SCISSOR_TEST);
    vx::graphics::EndClipRectRender();
}

}  // namespace skilldemo
