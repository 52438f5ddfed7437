/*
 * Saves both matrices, runs the caller's drawing under its own projection and camera, then loads
 * the saved ones back.
 */
#pragma once
// The template body of roleview::DrawInRect (RoleView.h).

#include <GLES2/gl2.h>

#include "km/GL/matrix.h"
#include "km/km.h"
#include "vxGraphics/vxGraphics.h"

namespace roleview {

template <class Draw>
void DrawInRect(const RECTF& rect, int nClip, float fNear, Draw&& draw)
{
    const float w = rect.right - rect.left, h = rect.bottom - rect.top;
    // Written as negated tests so that a NaN size is turned away too.
    if (!(w > 0.0f) || !(h > 0.0f)) {
        return;
    }
    vx::graphics::BeginClipRectRender(&rect, nClip);
    // glClear leaves the depth buffer alone while the depth mask is off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    kmMat4 savedProj, savedView, proj, look;
    kmGLGetMatrix(KM_GL_PROJECTION, &savedProj);
    kmGLGetMatrix(KM_GL_MODELVIEW, &savedView);
    // A 200 by 300 rectangle gets a view 2 wide and 3 high, which keeps the model's proportions.
    vx::math::MathMatrixOrthoLH(&proj, 2.0f, 2.0f * h / w, fNear, 256.0f);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&proj);
    const kmVec3 eye{0.0f, 1.0f, 4.0f}, at{0.0f, 1.0f, 0.0f}, up{0.0f, 1.0f, 0.0f};
    vx::math::MathMatrixLookAtLH(&look, &eye, &at, &up);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&look);
    draw();
    glDisable(GL_DEPTH_TEST);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&savedProj);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&savedView);
    vx::graphics::EndClipRectRender();
}

}  // namespace roleview
