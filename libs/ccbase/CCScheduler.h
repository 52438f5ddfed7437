#pragma once
// Per-frame update targets and selector timers, run once per unpaused frame by
// the director. Main thread only: the tables carry no lock. Additions and
// removals made from inside a call are safe: running timers and elements are
// kept alive until their turn ends, update entries are removed after the walk.

#include <climits>

#include "cocoa/CCObject.h"

namespace cc {

class CCArray;
class CCScheduler;

// Repeat value meaning "until unscheduled".
constexpr unsigned int kCCRepeatForever = UINT_MAX - 1;
// The action manager's update priority: served before every other target.
constexpr int kCCPrioritySystem = INT_MIN;

// One selector of one target, called every `interval` seconds after an optional
// delay. Does not retain its target.
class CCTimer : public CCObject {
public:
    CCTimer();

    // Elapsed starts at -1: the first update only starts counting.
    bool initWithTarget(CCObject* target, SEL_SCHEDULE selector, float seconds, unsigned int repeat, float delay);

    float getInterval() const { return m_fInterval; }
    void setInterval(float interval) { m_fInterval = interval; }
    SEL_SCHEDULE getSelector() const { return m_pfnSelector; }
    CCObject* getTarget() const { return m_pTarget; }

    void update(float dt) override;

protected:
    CCObject* m_pTarget;
    float m_fElapsed;
    bool m_bRunForever;
    bool m_bUseDelay;
    unsigned int m_uTimesExecuted;
    unsigned int m_uRepeat;
    float m_fDelay;
    float m_fInterval;
    SEL_SCHEDULE m_pfnSelector;
    int m_nScriptHandler;
    // The scheduler running this timer; a finished timer removes itself there.
    CCScheduler* m_pScheduler;

    friend class CCScheduler;
};

struct tListEntry;
struct tHashUpdateEntry;
struct tHashTimerEntry;

class CCScheduler : public CCObject {
public:
    CCScheduler();
    ~CCScheduler() override;

    // Runs the update targets by priority (negative, 0, positive; registration
    // order within a priority), then every timer element in insertion order.
    void update(float dt) override;

    // Repeat forever, no delay.
    void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused);
    // A second call for the same selector and target only changes the interval.
    // A new target's element takes `paused`; an existing one keeps its flag.
    void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, unsigned int repeat, float delay,
                          bool paused);
    void unscheduleSelector(SEL_SCHEDULE selector, CCObject* target);

    // A target already registered only has a pending removal cancelled.
    void scheduleUpdateForTarget(CCObject* target, int priority, bool paused);
    void unscheduleUpdateForTarget(const CCObject* target);

    void unscheduleAllForTarget(CCObject* target);
    void unscheduleAll();

    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);

    // Timers and update targets registered now (walks the tables: for sampling, not per frame).
    unsigned int timerCount() const;
    unsigned int updateTargetCount() const;

private:
    // Sets the paused flag of the target's timers and of its update entry.
    void setTargetPaused(CCObject* target, bool paused);
    void removeHashElement(tHashTimerEntry* element);
    void removeUpdateFromHash(tListEntry* entry);
    void priorityIn(tListEntry** list, CCObject* target, int priority, bool paused);
    void appendIn(tListEntry** list, CCObject* target, bool paused);

    float m_fTimeScale;
    tListEntry* m_pUpdatesNegList;
    tListEntry* m_pUpdates0List;
    tListEntry* m_pUpdatesPosList;
    tHashUpdateEntry* m_pHashForUpdates;
    tHashTimerEntry* m_pHashForTimers;
    tHashTimerEntry* m_pCurrentTarget;
    bool m_bCurrentTargetSalvaged;
    bool m_bUpdateHashLocked;
};

}  // namespace cc
