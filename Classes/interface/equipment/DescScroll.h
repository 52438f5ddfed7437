#pragma once
// Drag scrolling of a box of description lines, shared by the equipment pages:
// a vertical drag inside the box moves its offset, lifting the touch inside it
// starts a glide that slows down frame by frame. Nothing moves unless the
// lines are too many for the box.

#include <cstddef>
#include <cstdint>

#include "vxMath/vxMath.h"

struct DescScroll {
    int scroll = 0;      // offset, points
    float speed = 0.0f;  // points per ms
    int glide = 0;       // glide frames left

    // More lines than the box height holds at step points a line.
    static bool TooLong(const RECTF& box, size_t lines, float step);
    // Holds the offset between box height - 30 and lines x step.
    void Clamp(const RECTF& box, size_t lines, float step);
    // Touch down: a touch inside the box stops the glide speed.
    void Down(const RECTF& box, float x, float y);
    // Touch moved from (px, py) to (x, y): a purely vertical move with both
    // points inside the box drags the offset; then the offset is clamped.
    void Move(const RECTF& box, size_t lines, float step, float px, float py, float x, float y);
    // Touch up inside the box: speed of the whole drag (0 when no time
    // passed) and 90 glide frames.
    void Up(const RECTF& box, float x, float y, float downY, uint32_t downMs, uint32_t upMs);
    // One frame of glide after elapsedMs.
    void Frame(const RECTF& box, size_t lines, float step, float elapsedMs);
};
