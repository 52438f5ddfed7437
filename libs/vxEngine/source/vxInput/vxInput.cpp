/*
 * Queues touch and key events and replays them to the UI manager frame by frame. PushTouchesEvent
 * fills a growing ring under g_touchMutex, and Update drains it through TakeFront, which copies
 * the front into the current event so that handlers run unlocked. Touch positions take a separate
 * path: RefleshTouchPoint writes them straight into a sorted map, whose entries age at the start
 * of each Update.
 */
#include "vxInput/vxInput.h"

#include "vxUI/vxUIManager.h"

namespace vx {
namespace input {

std::mutex g_touchMutex;

namespace {

// Slots of a new queue; it doubles when full.
const size_t EVENT_QUEUE_INITIAL = 16;

}  // namespace

tagTouchesEvent::tagTouchesEvent() : type(TOUCHES_NONE), count(0) {}

// ---- EventQueue ----

void Manager::EventQueue::push_back(const tagTouchesEvent& event)
{
    // Also true for the first push, when both are 0, so the modulo below never divides by zero. A
    // full ring of 16 with its head at 5 copies slots 5 to 15, then 0 to 4, and the new event
    // lands in slot 16 of 32.
    if (m_nCount == m_vSlot.size()) {
        // Unroll the ring into a larger array, oldest first.
        std::vector<tagTouchesEvent> grown(m_vSlot.empty() ? EVENT_QUEUE_INITIAL : m_vSlot.size() * 2);
        for (size_t i = 0; i < m_nCount; ++i) {
            grown[i] = m_vSlot[(m_nHead + i) % m_vSlot.size()];
        }
        m_vSlot.swap(grown);
        m_nHead = 0;
    }
    m_vSlot[(m_nHead + m_nCount) % m_vSlot.size()] = event;
    ++m_nCount;
}

void Manager::EventQueue::pop_front()
{
    if (m_nCount == 0) {
        return;
    }
    m_nHead = (m_nHead + 1) % m_vSlot.size();
    --m_nCount;
}

// ---- Manager ----

Manager* Manager::GetInstance()
{
    static Manager s_instance;
    return &s_instance;
}

Manager::Manager() {}

void Manager::PushTouchesEvent(const tagTouchesEvent& event)
{
    std::lock_guard<std::mutex> lock(g_touchMutex);
    m_queEvent.push_back(event);
}

bool Manager::TakeFront(bool bOnlyMoves)
{
    std::lock_guard<std::mutex> lock(g_touchMutex);
    if (m_queEvent.empty()) {
        return false;
    }
    // An event of another type stays queued for the next frame, which keeps the order of moves and
    // releases.
    if (bOnlyMoves && m_queEvent.front().type != TOUCHES_MOVED) {
        return false;
    }
    m_curEvent = m_queEvent.front();
    m_queEvent.pop_front();
    return true;
}

void Manager::Update()
{
    m_mapTouchPoint.NewFrame();
    // A frame without an event must not show the previous one. Only the type is reset; count and
    // touches keep their old values.
    m_curEvent.type = TOUCHES_NONE;
    if (!TakeFront(false)) {
        return;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Points into m_curEvent, so each TakeFront in the move loop also renews what it refers to.
    cc::CCTouch* pTouch = &m_curEvent.touches[0];
    switch (m_curEvent.type) {
    case KEY_MENU:
        pUI->keyMenuClicked();
        break;
    case KEY_BACK:
        pUI->keyBackClicked();
        break;
    case TOUCHES_CANCELLED:
        pUI->TouchCancelled(pTouch, nullptr);
        break;
    case TOUCHES_ENDED:
        // An event with several touches is not passed to the UI but remains the current event.
        if (m_curEvent.count == 1) {
            pUI->TouchEnded(pTouch, nullptr);
        }
        break;
    case TOUCHES_BEGAN:
        if (m_curEvent.count == 1) {
            pUI->TouchBegan(pTouch, nullptr);
        }
        break;
    // For a queue of move, move, end, move, this frame handles two moves, the next the end and a
    // third the last move.
    case TOUCHES_MOVED:
        // One unbroken run of moves is consumed in one frame; the last one
        // stays the current event.
        do {
            pUI->TouchMoved(pTouch, nullptr);
        } while (TakeFront(true));
        break;
    default:
        break;
    }
}

const TouchPointMap::Entry* TouchPointMap::Find(int id) const
{
    for (const Entry* p = begin(); p != end(); ++p) {
        if (p->first == id) {
            return p;
        }
    }
    return end();
}

bool TouchPointMap::Set(int id, const cc::CCPoint& pos)
{
    size_t i = 0;
    while (i < m_nCount && m_entries[i].first < id) {
        ++i;
    }
    if (i < m_nCount && m_entries[i].first == id) {
        m_entries[i].second = pos;
        // An id that is reported again is live, even if its earlier touch was waiting to leave.
        m_entries[i].bEnded = false;
        return true;
    }
    // A full map refuses new ids only; known ones were updated above.
    if (m_nCount == kCapacity) {
        return false;
    }
    // Shifts from the back so no entry is overwritten. Adding 6 to 1, 4, 9 moves 9 up and puts 6
    // at index 2.
    for (size_t j = m_nCount; j > i; --j) {
        m_entries[j] = m_entries[j - 1];
    }
    m_entries[i] = Entry{id, pos};
    ++m_nCount;
    return true;
}

void TouchPointMap::erase(int id)
{
    const Entry* p = Find(id);
    if (p == end()) {
        return;
    }
    for (size_t j = static_cast<size_t>(p - m_entries); j + 1 < m_nCount; ++j) {
        m_entries[j] = m_entries[j + 1];
    }
    --m_nCount;
}

void TouchPointMap::End(int id)
{
    for (size_t i = 0; i < m_nCount; ++i) {
        if (m_entries[i].first == id) {
            // A tap that begins and ends between two frames is marked, not erased: the next
            // NewFrame sets bSeen and the one after removes it.
            if (m_entries[i].bSeen) {
                erase(id);
            } else {
                m_entries[i].bEnded = true;
            }
            return;
        }
    }
}

void TouchPointMap::NewFrame()
{
    size_t n = 0;
    for (size_t i = 0; i < m_nCount; ++i) {
        if (m_entries[i].bEnded && m_entries[i].bSeen) {
            continue;
        }
        // Compacts in place; n never passes i, so no unread entry is lost and id order holds.
        m_entries[n] = m_entries[i];
        m_entries[n].bSeen = true;
        ++n;
    }
    m_nCount = n;
}

void Manager::RefleshTouchPoint(tagTouchesPointInfo* pPoints, int nCount)
{
    if (!pPoints) {
        return;
    }
    for (int i = 0; i < nCount; ++i) {
        if (pPoints[i].ended) {
            m_mapTouchPoint.End(pPoints[i].id);
        } else {
            m_mapTouchPoint.Set(pPoints[i].id, pPoints[i].pos);
        }
    }
}

bool Manager::GetKeyState(unsigned char key) const
{
    // An unsigned char cannot exceed 255, so it always fits the 256 entries.
    return m_bKeyDown[key];
}

}  // namespace input
}  // namespace vx
