/*
 * Projects a world position to design-resolution screen coordinates: clip x and y are divided by w
 * and mapped from -1..1 to 0..design size, so 0 lands at half the width or height.
 */
#include "game/GameManager.h"
#include "scene/maincamera.h"
#include "vxGraphics/vxGraphics.h"

void GameManager::Coordinate3DTo2D(const kmVec3& vWorld, kmVec2& vScreen)
{
    vScreen = kmVec2{0.0f, 0.0f};
    if (!m_pMainCamera) {
        return;
    }
    // The matrices the world was drawn with this frame (orthographic projection).
    kmMat4 mvp;
    kmMat4Multiply(&mvp, &m_mat3DProj, &m_mat3DView);
    const kmVec4 in{vWorld.x, vWorld.y, vWorld.z, 1.0f};
    kmVec4 clip;
    kmVec4Transform(&clip, &in, &mvp);
    // Avoids dividing by zero; the result stays (0, 0).
    if (clip.w == 0.0f) {
        return;
    }
    vScreen.x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(vx::graphics::GetDesignWidth());
    vScreen.y = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(vx::graphics::GetDesignHeight());
}
