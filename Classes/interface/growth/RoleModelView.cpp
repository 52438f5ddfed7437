/*
 * Draws a player's model into a rectangle of a page by swapping in an orthographic camera and
 * putting the scene's matrices back afterwards.
 */
#include "interface/growth/RoleModelView.h"

#include <GLES2/gl2.h>

#include "interface/hud/HudDraw.h"
#include "km/GL/matrix.h"
#include "scene/Player.h"
#include "vxGraphics/vxGraphics.h"

namespace rolemodel {

void Draw(CPlayer* pPlayer, const RECTF& rc, int nClip, vx::model::tagAnimInfo& anim, float fAngle)
{
    const float w = hud::Width(rc), h = hud::Height(rc);
    // Written as !(x > 0) so that a NaN size is refused too; w divides below.
    if (!pPlayer || !(w > 0.0f) || !(h > 0.0f)) {
        return;
    }
    vx::graphics::BeginClipRectRender(&rc, nClip);
    // Whatever the scene left in the depth buffer must not hide the model.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    kmMat4 savedProj, savedView, proj, look;
    kmGLGetMatrix(KM_GL_PROJECTION, &savedProj);
    kmGLGetMatrix(KM_GL_MODELVIEW, &savedView);
    // The view is 2 units wide and keeps the rectangle's aspect: a 300 by 600 rectangle gives 2 by
    // 4, centred on height 1.
    vx::math::MathMatrixOrthoLH(&proj, 2.0f, 2.0f * (h / w), 2.0f, 256.0f);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&proj);
    const kmVec3 eye{0.0f, 1.0f, 4.0f}, at{0.0f, 1.0f, 0.0f}, up{0.0f, 1.0f, 0.0f};
    vx::math::MathMatrixLookAtLH(&look, &eye, &at, &up);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&look);
    pPlayer->DisplayForRoleWindow(anim, 0.0f, 0.0f, 0.0f, 1.0f, fAngle * 0.017453292f, "s000", 1.0f, nullptr, nullptr);
    // Restores both matrices, ending in modelview mode, for whatever draws next.
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&savedProj);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&savedView);
    glDisable(GL_DEPTH_TEST);
    vx::graphics::EndClipRectRender();
}

}  // namespace rolemodel
