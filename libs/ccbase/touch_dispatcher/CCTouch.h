#pragma once
// One finger on the screen, in design-resolution points with y growing
// downwards from the top edge of the design area.

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

struct kmMat4;

namespace cc {

class CCTouch : public CCObject {
public:
    // Id 0, start point not captured, all points (0, 0).
    CCTouch();

    // previous = point, point = (x, y); the first call also fixes the start point.
    void setTouchInfo(int id, float x, float y);

    int getID() const { return m_nId; }

    // Current point in GL coordinates (y up) through the director's convertToGL.
    CCPoint getLocation() const;
    CCPoint getPreviousLocation() const;
    // getLocation() - getPreviousLocation().
    CCPoint getDelta() const;

    // The point un-projected into the 3-D scene: (2x/W - 1, 1 - 2y/H,
    // forward[14]/forward[15]) transformed by inverse with the w division, W and H
    // the GL view's design resolution size. Returns (0, 0) without a GL view.
    CCPoint getLocation(const kmMat4& inverse, const kmMat4& forward) const;

    // Raw points as the view protocol stored them.
    CCPoint getLocationInView() const { return m_point; }
    CCPoint getPreviousLocationInView() const { return m_prevPoint; }
    CCPoint getStartLocationInView() const { return m_startPoint; }

private:
    int m_nId;
    bool m_startPointCaptured;
    CCPoint m_startPoint;
    CCPoint m_point;
    CCPoint m_prevPoint;
};

// Event argument of the touch handlers; none is ever built, handlers get null.
class CCEvent : public CCObject {};

}  // namespace cc
