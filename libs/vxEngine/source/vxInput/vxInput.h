#pragma once
// vx::input::Manager: decouples the platform's touch and key callbacks from the
// frame. Callbacks push one plain event each (any thread, under g_touchMutex);
// once per frame, on the main thread, Update takes one event (or one unbroken
// run of moves) off the queue, hands its first touch to the UI manager and
// keeps it as the current event, which the game reads for the rest of the
// frame. Nothing drops events. Also keeps the last position of every touch
// that has not ended, or that ended before a frame saw it (a click quicker
// than a frame), which the next frame still sees.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "cocoa/CCGeometry.h"
#include "touch_dispatcher/CCTouch.h"

namespace vx {
namespace input {

// Event types (tagTouchesEvent::type).
enum {
    TOUCHES_BEGAN = 0,
    TOUCHES_ENDED = 1,
    TOUCHES_MOVED = 2,
    TOUCHES_CANCELLED = 3,
    KEY_BACK = 4,
    KEY_MENU = 5,
    TOUCHES_NONE = 10,
};

const int MAX_EVENT_TOUCHES = 8;

// One queued event: type, touches used, and the touches themselves.
struct tagTouchesEvent {
    int32_t type;
    int32_t count;
    cc::CCTouch touches[MAX_EVENT_TOUCHES];

    // Type 10 (no event), count 0, eight default touches.
    tagTouchesEvent();
};

struct tagTouchesPointInfo {
    bool ended;
    int32_t id;
    cc::CCPoint pos;
};

// The last position of each touch that has not ended, in id order, in fixed
// storage (no allocation). A touch beyond the capacity is not recorded. A
// touch that ends before any frame saw it stays until one frame has.
class TouchPointMap {
public:
    static const size_t kCapacity = 16;
    struct Entry {
        int first;
        cc::CCPoint second;
        bool bSeen = false;   // a frame has begun since it was recorded
        bool bEnded = false;  // ended before a frame saw it
    };

    const Entry* begin() const { return m_entries; }
    const Entry* end() const { return m_entries + m_nCount; }
    size_t size() const { return m_nCount; }
    bool empty() const { return m_nCount == 0; }
    size_t count(int id) const { return Find(id) != end() ? 1 : 0; }
    // Sets the point of the id; false when the id is new and the map is full.
    bool Set(int id, const cc::CCPoint& pos);
    void erase(int id);
    // The touch ended: it leaves now, or after the next frame when no frame
    // has seen it yet.
    void End(int id);
    // A frame begins: touches that ended unseen and were kept for the frame
    // before leave; all others count as seen.
    void NewFrame();

private:
    const Entry* Find(int id) const;

    Entry m_entries[kCapacity] = {};
    size_t m_nCount = 0;
};

// Guards the event queue; held only for queue accesses.
extern std::mutex g_touchMutex;

class Manager {
public:
    static Manager* GetInstance();

    // Appends a copy of the event; safe from any thread.
    void PushTouchesEvent(const tagTouchesEvent& event);
    // The frame step; main thread. The UI handlers run with the queue unlocked,
    // so a handler may push events (they are replayed on later frames). The
    // touch points' frame begins here too.
    void Update();
    // The event of the current frame (type 10 when none).
    tagTouchesEvent* GetCurTouchesEvent() { return &m_curEvent; }
    // Ended points remove their id (a touch no frame saw yet stays for the
    // next one); other points set its position.
    void RefleshTouchPoint(tagTouchesPointInfo* pPoints, int nCount);
    const TouchPointMap& GetCurTouchesPoint() const { return m_mapTouchPoint; }
    // True while the key (desktop virtual-key code) is held; the application
    // object reports presses and releases of a hardware keyboard.
    bool GetKeyState(unsigned char key) const;
    void SetKeyState(unsigned char key, bool bDown) { m_bKeyDown[key] = bDown; }

private:
    Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // Ring of queued events, oldest first; grows by doubling and keeps its
    // storage, so a warmed-up queue does not allocate. Callers hold g_touchMutex.
    class EventQueue {
    public:
        bool empty() const { return m_nCount == 0; }
        const tagTouchesEvent& front() const { return m_vSlot[m_nHead]; }
        void push_back(const tagTouchesEvent& event);
        void pop_front();

    private:
        std::vector<tagTouchesEvent> m_vSlot;
        size_t m_nHead = 0;
        size_t m_nCount = 0;
    };

    // Copies the front event into m_curEvent and removes it, under the lock;
    // with bOnlyMoves, only when the front is a move. False when nothing was taken.
    bool TakeFront(bool bOnlyMoves);

    EventQueue m_queEvent;
    tagTouchesEvent m_curEvent;
    TouchPointMap m_mapTouchPoint;
    bool m_bKeyDown[256] = {};
};

}  // namespace input
}  // namespace vx
