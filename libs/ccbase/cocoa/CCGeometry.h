/*
 * Supplies point, size and rectangle values that own nothing. A rectangle is built from a point
 * and a size and passes its setter and comparison on to them. Equality therefore always comes down
 * to exact float comparison, with no tolerance, and a NaN component makes a record unequal even to
 * itself.
 */
#pragma once
// Plain geometry records of single-precision floats; zero by default.

namespace cc {

class CCPoint {
public:
    float x;
    float y;

    CCPoint() : x(0.0f), y(0.0f) {}
    CCPoint(float xValue, float yValue) : x(xValue), y(yValue) {}

    void setPoint(float xValue, float yValue) { x = xValue; y = yValue; }
    // Exact comparison of both components.
    bool equals(const CCPoint& target) const { return x == target.x && y == target.y; }
};

class CCSize {
public:
    float width;
    float height;

    CCSize() : width(0.0f), height(0.0f) {}
    CCSize(float w, float h) : width(w), height(h) {}

    void setSize(float w, float h) { width = w; height = h; }
    bool equals(const CCSize& target) const { return width == target.width && height == target.height; }
};

class CCRect {
public:
    CCPoint origin;
    CCSize size;

    CCRect() {}
    CCRect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    void setRect(float x, float y, float w, float h) { origin.setPoint(x, y); size.setSize(w, h); }
    bool equals(const CCRect& rect) const { return origin.equals(rect.origin) && size.equals(rect.size); }
};

}  // namespace cc

#define CCPointMake(x, y) ::cc::CCPoint(static_cast<float>(x), static_cast<float>(y))
#define CCSizeMake(w, h) ::cc::CCSize(static_cast<float>(w), static_cast<float>(h))
#define CCRectMake(x, y, w, h) \
    ::cc::CCRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h))
