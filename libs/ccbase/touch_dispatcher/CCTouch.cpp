/*
 * Stores a finger's position in view coordinates and converts it on request. setTouchInfo shifts
 * the current point into the previous one, and the getters read those raw points through the
 * director or through a pair of matrices, so a converted result is never cached.
 */
#include "touch_dispatcher/CCTouch.h"

#include "CCDirector.h"
#include "km/mat4.h"
#include "km/vec3.h"
#include "platform/linux/CCEGLView.h"

namespace cc {

CCTouch::CCTouch() : m_nId(0), m_startPointCaptured(false) {}

void CCTouch::setTouchInfo(int id, float x, float y) {
    m_nId = id;
    // Must run before m_point is overwritten, or the delta would be zero.
    m_prevPoint = m_point;
    m_point.x = x;
    m_point.y = y;
    if (!m_startPointCaptured) {
        m_startPoint = m_point;
        m_startPointCaptured = true;
    }
}

CCPoint CCTouch::getLocation() const {
    return CCDirector::sharedDirector()->convertToGL(m_point);
}

CCPoint CCTouch::getPreviousLocation() const {
    return CCDirector::sharedDirector()->convertToGL(m_prevPoint);
}

CCPoint CCTouch::getDelta() const {
    const CCPoint location = getLocation();
    const CCPoint previous = getPreviousLocation();
    return CCPoint(location.x - previous.x, location.y - previous.y);
}

CCPoint CCTouch::getLocation(const kmMat4& inverse, const kmMat4& forward) const {
    CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView();
    if (!view) {
        return CCPoint(0.0f, 0.0f);
    }
    const CCSize size = view->getDesignResolutionSize();
    // Depth of the scene's origin after the forward transform; the touch is placed at that depth.
    const float zClip = forward.mat[14] / forward.mat[15];
    kmVec3 clipCoord;
    // Maps to -1..1 and flips y: in a 480 x 320 design, (240, 80) becomes (0, 0.5).
    kmVec3Fill(&clipCoord, 2.0f * m_point.x / size.width - 1.0f, 1.0f - 2.0f * m_point.y / size.height, zClip);
    kmVec3 glCoord;
    kmVec3TransformCoord(&glCoord, &clipCoord, &inverse);
    return CCPoint(glCoord.x, glCoord.y);
}

}  // namespace cc
