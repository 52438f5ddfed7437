/*
 * Calls targets back as frames pass, either on every frame through a prioritised update or at
 * intervals through timers. Scheduling files a target under its pointer in one of two hash tables
 * and retains it; update() then walks the three priority lists, the timers, and last the entries
 * marked for removal. Callbacks can unschedule things during that walk, so a removal that would
 * take away what is in use is put off. m_bUpdateHashLocked, m_pCurrentTarget and the two salvaged
 * flags record what that is.
 */
#include "CCScheduler.h"

#include <uthash.h>

#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"

namespace cc {

// Update entry: one per target, linked into the list of its priority class.
struct tListEntry {
    tListEntry* prev;
    tListEntry* next;
    CCObject* target;
    int priority;
    bool paused;
    // Set in place of removal while update() is running. The entry is skipped from then on and
    // freed at the end of the pass, unless its target is scheduled again first.
    bool markedForDeletion;
};

// Retains the target; points at its list and entry.
struct tHashUpdateEntry {
    // Address of the list's head pointer, so that removing the first entry can move the head.
    tListEntry** list;
    tListEntry* entry;
    CCObject* target;
    UT_hash_handle hh;
};

// Timer element: retains the target and owns its timers.
struct tHashTimerEntry {
    CCArray* timers;
    CCObject* target;
    // Position of the loop in update(). unscheduleSelector() moves it back when timers shift down,
    // and each turn starts it again at 0.
    int timerIndex;
    // Set only while that timer's update() is running, null otherwise.
    CCTimer* currentTimer;
    // True when the running timer was removed from the array and holds an extra reference that
    // update() must release.
    bool currentTimerSalvaged;
    bool paused;
    UT_hash_handle hh;
};

// ---------------------------------------------------------------- CCTimer

CCTimer::CCTimer()
    : m_pTarget(nullptr),
      m_fElapsed(-1.0f),
      m_bRunForever(false),
      m_bUseDelay(false),
      m_uTimesExecuted(0),
      m_uRepeat(0),
      m_fDelay(0.0f),
      m_fInterval(0.0f),
      m_pfnSelector(nullptr),
      m_nScriptHandler(0),
      m_pScheduler(nullptr) {}

// The target is not retained here; the scheduler's element for that target does it for all its
// timers. An elapsed time of -1 means the timer has not started counting.
bool CCTimer::initWithTarget(CCObject* target, SEL_SCHEDULE selector, float seconds, unsigned int repeat,
                             float delay) {
    m_pTarget = target;
    m_pfnSelector = selector;
    m_fElapsed = -1.0f;
    m_fInterval = seconds;
    m_fDelay = delay;
    m_bUseDelay = delay > 0.0f;
    m_uRepeat = repeat;
    m_bRunForever = repeat == kCCRepeatForever;
    return true;
}

void CCTimer::update(float dt) {
    // The first call only starts the count and its dt is not added. With an interval of 1.0 and
    // steps of 0.5, the callback comes on the third call.
    if (m_fElapsed == -1.0f) {
        m_fElapsed = 0.0f;
        m_uTimesExecuted = 0;
        return;
    }

    m_fElapsed += dt;
    if (m_bRunForever && !m_bUseDelay) {
        // There is one callback per update at most, and the excess is dropped. With an interval of
        // 0.1 and steps of 0.06 it fires at 0.12, receives 0.12 and starts again from 0. An
        // interval of 0 fires on every call after the first.
        if (m_fElapsed >= m_fInterval) {
            // The callback may unschedule this very timer. The writes after it still reach a live
            // object, because the scheduler then keeps an extra reference until this method
            // returns.
            if (m_pTarget && m_pfnSelector) {
                (m_pTarget->*m_pfnSelector)(m_fElapsed);
            }
            m_fElapsed = 0.0f;
        }
        return;
    }

    if (m_bUseDelay) {
        if (m_fElapsed >= m_fDelay) {
            if (m_pTarget && m_pfnSelector) {
                (m_pTarget->*m_pfnSelector)(m_fElapsed);
            }
            // Time beyond the delay counts towards the first interval: a delay of 1.0 reached at
            // 1.25 leaves 0.25.
            m_fElapsed -= m_fDelay;
            m_uTimesExecuted += 1;
            m_bUseDelay = false;
        }
    } else if (m_fElapsed >= m_fInterval) {
        if (m_pTarget && m_pfnSelector) {
            (m_pTarget->*m_pfnSelector)(m_fElapsed);
        }
        m_fElapsed = 0.0f;
        m_uTimesExecuted += 1;
    }

    // The repeat count excludes the first run, so a repeat of 2 gives three calls. An endless
    // timer comes through here only when it has a delay, and is never removed by this test.
    if (!m_bRunForever && m_uTimesExecuted > m_uRepeat && m_pScheduler) {
        m_pScheduler->unscheduleSelector(m_pfnSelector, m_pTarget);
    }
}

// ---------------------------------------------------------------- CCScheduler

CCScheduler::CCScheduler()
    : m_fTimeScale(1.0f),
      m_pUpdatesNegList(nullptr),
      m_pUpdates0List(nullptr),
      m_pUpdatesPosList(nullptr),
      m_pHashForUpdates(nullptr),
      m_pHashForTimers(nullptr),
      m_pCurrentTarget(nullptr),
      m_bCurrentTargetSalvaged(false),
      m_bUpdateHashLocked(false) {}

CCScheduler::~CCScheduler() {
    // Gives back the references held on targets that are still scheduled.
    unscheduleAll();
}

void CCScheduler::removeHashElement(tHashTimerEntry* element) {
    // Saved first, since the element is deleted before its target is released.
    CCObject* target = element->target;
    HASH_DEL(m_pHashForTimers, element);
    element->timers->release();
    delete element;
    // Last: the target's destructor may call back into the scheduler.
    target->release();
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused) {
    // Endless repeat with no delay sends the timer down the short path of CCTimer::update().
    scheduleSelector(selector, target, interval, kCCRepeatForever, 0.0f, paused);
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, unsigned int repeat,
                                   float delay, bool paused) {
    if (!selector || !target) {
        CCLog("CCScheduler: scheduleSelector without %s ignored", target ? "selector" : "target");
        return;
    }

    tHashTimerEntry* element = nullptr;
    // The key is the pointer value itself, so the macro takes the address of the variable holding
    // it.
    HASH_FIND_PTR(m_pHashForTimers, &target, element);
    if (!element) {
        element = new tHashTimerEntry();
        element->timers = new CCArray();
        element->timers->initWithCapacity(10);
        element->target = target;
        element->timerIndex = 0;
        element->currentTimer = nullptr;
        element->currentTimerSalvaged = false;
        // The pause state belongs to the target, not to the timer. For a target that already has
        // an element, the argument is ignored and a new timer follows the existing state.
        element->paused = paused;
        target->retain();
        HASH_ADD_PTR(m_pHashForTimers, target, element);
    } else {
        for (unsigned int i = 0; i < element->timers->count(); ++i) {
            CCTimer* timer = static_cast<CCTimer*>(element->timers->objectAtIndex(i));
            // A target has at most one timer per selector. Scheduling the pair again changes just
            // the interval; elapsed time, repeat and delay stay as they were.
            if (timer->getSelector() == selector) {
                timer->setInterval(interval);
                return;
            }
        }
    }

    CCTimer* timer = new CCTimer();
    timer->initWithTarget(target, selector, interval, repeat, delay);
    // Lets a timer with limited repeats unschedule itself when they are used up.
    timer->m_pScheduler = this;
    // update() reads the count afresh on each pass, so a timer added during its target's own turn
    // is reached in that turn, where it merely starts counting.
    element->timers->addObject(timer);
    timer->release();
}

void CCScheduler::unscheduleSelector(SEL_SCHEDULE selector, CCObject* target) {
    if (!target || !selector) {
        return;
    }
    tHashTimerEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &target, element);
    if (!element) {
        return;
    }

    for (unsigned int i = 0; i < element->timers->count(); ++i) {
        CCTimer* timer = static_cast<CCTimer*>(element->timers->objectAtIndex(i));
        if (timer->getSelector() != selector) {
            continue;
        }
        if (timer == element->currentTimer && !element->currentTimerSalvaged) {
            // Still inside its call: survives until update() is done with it.
            timer->retain();
            element->currentTimerSalvaged = true;
        }
        element->timers->removeObjectAtIndex(i, true);
        // Later timers move down one place, so the loop position must follow or one would be
        // skipped. With A, B, C and B running at 1, removing A sets the index to 0, and the loop's
        // increment then lands on C at 1.
        if (element->timerIndex >= static_cast<int>(i)) {
            element->timerIndex--;
        }
        if (element->timers->count() == 0) {
            // update() still has to read this element's link to the next one, so it removes the
            // element itself afterwards.
            if (m_pCurrentTarget == element) {
                m_bCurrentTargetSalvaged = true;
            } else {
                removeHashElement(element);
            }
        }
        return;
    }
}

void CCScheduler::priorityIn(tListEntry** list, CCObject* target, int priority, bool paused) {
    tListEntry* entry = new tListEntry();
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;
    entry->markedForDeletion = false;
    entry->prev = nullptr;
    entry->next = nullptr;

    // Before the first entry of a greater priority, else at the end.
    tListEntry* before = *list;
    tListEntry* last = nullptr;
    // Equal priorities are passed over, so targets of the same priority run in the order they were
    // scheduled. Inserting 3 into 1, 3, 5 puts it between the old 3 and the 5.
    while (before && before->priority <= priority) {
        last = before;
        before = before->next;
    }
    entry->prev = last;
    entry->next = before;
    if (before) {
        before->prev = entry;
    }
    if (last) {
        last->next = entry;
    } else {
        *list = entry;
    }

    tHashUpdateEntry* hashElement = new tHashUpdateEntry();
    hashElement->target = target;
    hashElement->list = list;
    hashElement->entry = entry;
    target->retain();
    HASH_ADD_PTR(m_pHashForUpdates, target, hashElement);
}

void CCScheduler::appendIn(tListEntry** list, CCObject* target, bool paused) {
    // Priority 0 is the only one in its list, so appending is the ordered insert.
    priorityIn(list, target, 0, paused);
}

void CCScheduler::scheduleUpdateForTarget(CCObject* target, int priority, bool paused) {
    if (!target) {
        CCLog("CCScheduler: scheduleUpdateForTarget without target ignored");
        return;
    }
    tHashUpdateEntry* hashElement = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &target, hashElement);
    if (hashElement) {
        // Scheduling again in the same pass cancels a pending removal. The entry keeps its old
        // place, so the new priority and paused arguments have no effect.
        hashElement->entry->markedForDeletion = false;
        return;
    }
    // Each sign has its own list, and update() takes negative, zero and positive in that order, so
    // lower values run earlier.
    if (priority == 0) {
        appendIn(&m_pUpdates0List, target, paused);
    } else if (priority < 0) {
        priorityIn(&m_pUpdatesNegList, target, priority, paused);
    } else {
        priorityIn(&m_pUpdatesPosList, target, priority, paused);
    }
}

void CCScheduler::removeUpdateFromHash(tListEntry* entry) {
    tHashUpdateEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &entry->target, element);
    if (!element) {
        return;
    }
    tListEntry** list = element->list;
    if (entry->prev) {
        entry->prev->next = entry->next;
    } else {
        *list = entry->next;
    }
    if (entry->next) {
        entry->next->prev = entry->prev;
    }
    CCObject* target = element->target;
    HASH_DEL(m_pHashForUpdates, element);
    delete element;
    delete entry;
    // Comes after the unlinking because this may be the last reference, and the target's
    // destructor can call back into the scheduler.
    target->release();
}

void CCScheduler::unscheduleUpdateForTarget(const CCObject* target) {
    if (!target) {
        return;
    }
    tHashUpdateEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &target, element);
    if (!element) {
        return;
    }
    if (m_bUpdateHashLocked) {
        // Freeing the entry now could invalidate the next link that update() has already read.
        element->entry->markedForDeletion = true;
    } else {
        removeUpdateFromHash(element->entry);
    }
}

void CCScheduler::unscheduleAllForTarget(CCObject* target) {
    if (!target) {
        return;
    }
    tHashTimerEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &target, element);
    if (element) {
        if (element->currentTimer && !element->currentTimerSalvaged &&
            element->timers->containsObject(element->currentTimer)) {
            // Emptying the array would otherwise destroy the timer whose callback may be what led
            // here. If unscheduleSelector() has already saved it, a second retain would never be
            // released.
            element->currentTimer->retain();
            element->currentTimerSalvaged = true;
        }
        element->timers->removeAllObjects();
        if (m_pCurrentTarget == element) {
            m_bCurrentTargetSalvaged = true;
        } else {
            removeHashElement(element);
        }
    }
    // The element's release may have been the target's last, so from here on the pointer serves
    // purely as a hash key and is not followed.
    unscheduleUpdateForTarget(target);
}

void CCScheduler::unscheduleAll() {
    for (tHashTimerEntry* element = m_pHashForTimers; element;) {
        // Read in advance, as the call below can delete the element.
        tHashTimerEntry* next = static_cast<tHashTimerEntry*>(element->hh.next);
        unscheduleAllForTarget(element->target);
        element = next;
    }
    // The heads are copied only after the timer pass, which may already have removed entries from
    // these lists.
    tListEntry* lists[3] = {m_pUpdatesNegList, m_pUpdates0List, m_pUpdatesPosList};
    for (tListEntry* entry : lists) {
        while (entry) {
            tListEntry* next = entry->next;
            unscheduleUpdateForTarget(entry->target);
            entry = next;
        }
    }
}

// Covers timers and update alike. The flag is stored in existing entries, so pausing a target that
// has nothing scheduled leaves no trace for later. Timers keep their elapsed time while paused.
void CCScheduler::setTargetPaused(CCObject* target, bool paused) {
    if (!target) {
        return;
    }
    tHashTimerEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &target, element);
    if (element) {
        element->paused = paused;
    }
    tHashUpdateEntry* update = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &target, update);
    if (update) {
        update->entry->paused = paused;
    }
}

void CCScheduler::pauseTarget(CCObject* target) {
    setTargetPaused(target, true);
}

void CCScheduler::resumeTarget(CCObject* target) {
    setTargetPaused(target, false);
}

unsigned int CCScheduler::timerCount() const {
    unsigned int n = 0;
    for (const tHashTimerEntry* element = m_pHashForTimers; element;
         element = static_cast<const tHashTimerEntry*>(element->hh.next)) {
        // Paused timers count too: two targets with 3 and 2 timers give 5.
        n += element->timers ? element->timers->count() : 0;
    }
    return n;
}

unsigned int CCScheduler::updateTargetCount() const {
    // Entries marked for removal are still included until update() frees them.
    return HASH_COUNT(m_pHashForUpdates);
}

void CCScheduler::update(float dt) {
    m_bUpdateHashLocked = true;
    if (m_fTimeScale != 1.0f) {
        // The scale reaches updates and timers alike: at 2.0, a dt of 0.1 arrives as 0.2.
        dt *= m_fTimeScale;
    }

    // Removals are only marked while locked, so the next link read before a
    // call stays valid after it.
    tListEntry** heads[3] = {&m_pUpdatesNegList, &m_pUpdates0List, &m_pUpdatesPosList};
    for (tListEntry** head : heads) {
        for (tListEntry* entry = *head; entry;) {
            tListEntry* next = entry->next;
            if (!entry->paused && !entry->markedForDeletion) {
                entry->target->update(dt);
            }
            entry = next;
        }
    }

    for (tHashTimerEntry* element = m_pHashForTimers; element;) {
        m_pCurrentTarget = element;
        m_bCurrentTargetSalvaged = false;
        // Checked once per turn, so a target paused by one of its own timers still gets its
        // remaining timers in this pass.
        if (!element->paused) {
            for (element->timerIndex = 0; element->timerIndex < static_cast<int>(element->timers->count());
                 ++element->timerIndex) {
                element->currentTimer = static_cast<CCTimer*>(element->timers->objectAtIndex(element->timerIndex));
                element->currentTimerSalvaged = false;
                element->currentTimer->update(dt);
                if (element->currentTimerSalvaged) {
                    // Balances the retain made when the timer was unscheduled during its own call,
                    // and may destroy it.
                    element->currentTimer->release();
                }
                element->currentTimer = nullptr;
            }
        }
        // The current element cannot go away during its turn, so its link is valid here.
        element = static_cast<tHashTimerEntry*>(element->hh.next);
        // The count is tested again because a callback may have removed the last timer and then
        // scheduled a new one, in which case the element has to stay.
        if (m_bCurrentTargetSalvaged && m_pCurrentTarget->timers->count() == 0) {
            removeHashElement(m_pCurrentTarget);
        }
    }

    // From here on, unscheduling a target's last timer removes its element at once.
    m_pCurrentTarget = nullptr;

    for (tListEntry** head : heads) {
        for (tListEntry* entry = *head; entry;) {
            tListEntry* next = entry->next;
            if (entry->markedForDeletion) {
                removeUpdateFromHash(entry);
            }
            entry = next;
        }
    }

    // Unlocked only after the removal pass. Releasing a target there can unschedule others, and
    // while locked those are marked instead of freed, which keeps next valid. A mark set behind
    // the pass waits for the following update().
    m_bUpdateHashLocked = false;
}

}  // namespace cc
