#pragma once
// The drag-and-fling scrolling of the login notice and the zone lists: the
// list follows the finger; a release farther than 30 units from the touch
// start with a last step beyond ±1 flings for 90 frames, slowing down.

namespace loginui {

struct FlingScroll {
    float fOffset = 0.0f;
    float fStep = 0.0f;
    float fSpeed = 0.0f;
    int nFrames = 0;
    bool bDrag = false;
    float fLastX = 0.0f, fLastY = 0.0f;
    float fStartX = 0.0f, fStartY = 0.0f;

    void Reset() { *this = FlingScroll(); }
    // Where a touch began, for the tap-or-drag decision (also on a list
    // too short to drag).
    void Press(float x, float y)
    {
        fStartX = x;
        fStartY = y;
    }
    // A touch starting on a scrollable list.
    void Begin(float x, float y)
    {
        bDrag = true;
        nFrames = 0;
        fSpeed = 0.0f;
        fLastX = x;
        fLastY = y;
        fStartX = x;
        fStartY = y;
    }
    // The point lies more than 30 units from where the drag began.
    bool FarFromStart(float x, float y) const;
    void Move(float x, float y)
    {
        fStep = y - fLastY;
        fOffset += fStep;
        fLastX = x;
        fLastY = y;
    }
    // A row scrolled sideways: a drag to the left scrolls it on (the offset
    // grows), and a fling keeps that direction.
    void MoveAcross(float x, float y)
    {
        fStep = fLastX - x;
        fOffset += fStep;
        fLastX = x;
        fLastY = y;
    }
    // Flings for 90 frames when the last step is beyond ±1.
    void Fling()
    {
        if (fStep > 1.0f || fStep < -1.0f) {
            nFrames = 90;
            fSpeed = fStep * 4.0f / 8100.0f * 2.5f;
        }
    }
    // A release that moved more than 30 units from its start.
    void Release()
    {
        Fling();
        fLastX = fLastY = 0.0f;
    }
    // A touch on a list: its start always, the drag only when the list scrolls.
    void Touch(float x, float y, bool bScrolls)
    {
        Press(x, y);
        if (bScrolls) {
            Begin(x, y);
        }
    }
    // The end of a touch on a list: true for a tap (within 30 units of its
    // start); otherwise a drag of a list that scrolls is released. Ends the drag.
    bool Tap(float x, float y, bool bScrolls);
    // One frame of fling.
    void Advance()
    {
        if (nFrames > 0) {
            --nFrames;
            fOffset += fSpeed * static_cast<float>(nFrames);
        }
    }
    void Clamp(float fMax)
    {
        if (fOffset > fMax) {
            fOffset = fMax;
        }
        if (fOffset < 0.0f) {
            fOffset = 0.0f;
        }
    }
};

// The one finger a page follows, from its touch until it lifts: true when
// the touch is that finger (taken when none is followed).
inline bool TakeTouch(int& nTouchID, int nID)
{
    if (nTouchID == -1) {
        nTouchID = nID;
    }
    return nTouchID == nID;
}

// More than 30 units from the start in x or in y.
inline bool MovedFar(float x0, float y0, float x1, float y1)
{
    const float dx = x1 - x0, dy = y1 - y0;
    return dx > 30.0f || dx < -30.0f || dy > 30.0f || dy < -30.0f;
}

inline bool FlingScroll::FarFromStart(float x, float y) const
{
    return MovedFar(fStartX, fStartY, x, y);
}

inline bool FlingScroll::Tap(float x, float y, bool bScrolls)
{
    const bool bTap = !FarFromStart(x, y);
    if (!bTap && bScrolls && bDrag) {
        Release();
    }
    bDrag = false;
    return bTap;
}

}  // namespace loginui
