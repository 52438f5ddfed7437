// Scheduler: update order by priority, selector timers and their repeat/delay
// rules, pausing, and additions and removals made from inside a call.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CCScheduler.h"
#include "actions/CCActionManager.h"

using namespace cc;

namespace {

// Records its calls as "name.what" into a shared log; hooks run inside the call.
class Probe : public CCObject {
public:
    // The log is borrowed, not owned: it has to outlive the probe. Probes made by the fixture
    // share its log, so the order of calls across probes can be read from one list.
    Probe(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}

    void update(float dt) override {
        // The entry is written before the hook runs, so a call that unschedules its own probe
        // still shows up in the log.
        m_log->push_back(m_name + ".update");
        updateArgs.push_back(dt);
        if (onUpdate) {
            onUpdate();
        }
    }
    void tickA(float dt) {
        m_log->push_back(m_name + ".a");
        tickArgs.push_back(dt);
        if (onA) {
            onA();
        }
    }
    void tickB(float) {
        m_log->push_back(m_name + ".b");
        if (onB) {
            onB();
        }
    }

    // An empty function means no hook. It is tested before the call because calling an empty
    // std::function throws.
    std::function<void()> onUpdate, onA, onB;
    std::vector<float> updateArgs, tickArgs;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    // The separator depends on what has been collected so far, so the first item gets no leading
    // space and an empty log gives "", the result expected from an idle frame.
    for (const std::string& item : items) {
        out += (out.empty() ? "" : " ") + item;
    }
    return out;
}

// A scheduler and probes that are released at the end of the test.
class SchedulerTest : public ::testing::Test {
protected:
    // The scheduler has to go first: its destruction drops the references it took, and only then
    // should each probe be back to the one from its creation. A higher count points to a
    // registration that was not given back.
    void TearDown() override {
        scheduler->release();
        for (Probe* probe : probes) {
            EXPECT_EQ(1u, probe->retainCount()) << "scheduler kept a reference";
            probe->release();
        }
    }

    // The fixture keeps the creation reference until TearDown, so a probe stays alive even when
    // the scheduler lets go of it in the middle of a call. Asking for a name twice gives two
    // separate probes.
    Probe* Make(const std::string& name) {
        probes.push_back(new Probe(name, &log));
        return probes.back();
    }

    // Runs one frame and returns what it called.
    std::string Frame(float dt = 1.0f / 30) {
        // Clearing first limits the returned text to this frame, while the argument lists in the
        // probes keep growing across frames.
        log.clear();
        scheduler->update(dt);
        return Join(log);
    }

    CCScheduler* scheduler = new CCScheduler();
    std::vector<Probe*> probes;
    std::vector<std::string> log;
};

// Negative priorities run first in ascending order, then zero, then positive ones in ascending
// order; equal priorities keep the order of registration. In the first case a and b (-5) come
// before e and f (0), and d (1) before c (3), although c was registered earlier.
TEST_F(SchedulerTest, UpdatesRunByPriorityClassThenRegistrationOrder) {
    struct Case {
        std::vector<std::pair<const char*, int>> registrations;
        const char* expected;
    };
    const Case cases[] = {
        {{{"a", -5}, {"b", -5}, {"c", 3}, {"d", 1}, {"e", 0}, {"f", 0}},
         "a.update b.update e.update f.update d.update c.update"},
        {{{"x", 0}, {"y", -1}, {"sys", INT_MIN}}, "sys.update y.update x.update"},
        // A second registration of the same target keeps the first priority.
        {{{"a", 5}, {"b", 0}, {"a", -5}}, "b.update a.update"},
        {{{"p", 2}, {"q", 2}, {"r", 1}, {"s", 2}}, "r.update p.update q.update s.update"},
    };
    for (const Case& c : cases) {
        std::map<std::string, Probe*> byName;
        for (const auto& registration : c.registrations) {
            // Looking up a new name inserts a null slot, and the reference lets Make fill it in
            // place. A repeated name therefore reaches the same probe, which the case registering
            // "a" twice depends on.
            Probe*& probe = byName[registration.first];
            if (!probe) {
                probe = Make(registration.first);
            }
            scheduler->scheduleUpdateForTarget(probe, registration.second, false);
        }
        EXPECT_EQ(c.expected, Frame()) << c.expected;
        // Probes of this case stay alive in the fixture, so they must leave the scheduler here or
        // they would show up in the next case's frame.
        scheduler->unscheduleAll();
    }
}

// Priorities -1, 0 and 1 fix the order a, b, c, so a can remove c before c's turn. c must then be
// skipped in the same frame, and the references on a and c must be gone once the frame is over.
TEST_F(SchedulerTest, RemovalDuringUpdateIsDeferredToTheEndOfTheWalk) {
    Probe* a = Make("a");
    Probe* b = Make("b");
    Probe* c = Make("c");
    scheduler->scheduleUpdateForTarget(a, -1, false);
    scheduler->scheduleUpdateForTarget(b, 0, false);
    scheduler->scheduleUpdateForTarget(c, 1, false);

    // a drops itself and c (not yet run); b drops and re-adds itself.
    a->onUpdate = [&] {
        scheduler->unscheduleUpdateForTarget(a);
        scheduler->unscheduleUpdateForTarget(c);
    };
    // Runs on each of b's updates, so b is removed and added again every frame. It must still be
    // called once a frame, and end with two references: the fixture's and the scheduler's.
    b->onUpdate = [&] {
        scheduler->unscheduleUpdateForTarget(b);
        scheduler->scheduleUpdateForTarget(b, 7, false);
    };

    EXPECT_EQ("a.update b.update", Frame());
    EXPECT_EQ(1u, a->retainCount());
    EXPECT_EQ(1u, c->retainCount());
    EXPECT_EQ("b.update", Frame());
    EXPECT_EQ(2u, b->retainCount());
}

TEST_F(SchedulerTest, TimerFiringFollowsIntervalRepeatAndDelay) {
    // A firing is described by its frame, counted from 0, and the elapsed time passed to the
    // selector.
    struct Fire {
        int frame;
        float arg;
    };
    struct Case {
        const char* name;
        float interval;
        unsigned int repeat;
        float delay;
        float dt;
        int frames;
        std::vector<Fire> fires;
        bool removed;  // the timer took itself off by the last frame
    };
    // At interval 0.5 and dt 0.2, frame 0 starts the timer and frames 1 to 3 count 0.2, 0.4, 0.6:
    // it fires with 0.6 and restarts from zero. A repeat of 2 means three firings. With delay 1.0
    // and dt 0.4, frame 3 reaches 1.2 and fires; the 0.2 left over plus 0.4 makes 0.6 in frame 4,
    // past the 0.5 interval.
    const Case cases[] = {
        // The first update only starts counting; interval 0 then fires each frame with dt.
        {"every frame", 0.0f, kCCRepeatForever, 0.0f, 0.1f, 4, {{1, 0.1f}, {2, 0.1f}, {3, 0.1f}}, false},
        // Fires once the time counted from the update after the start reaches the interval.
        {"interval 0.5", 0.5f, kCCRepeatForever, 0.0f, 0.2f, 7, {{3, 0.6f}, {6, 0.6f}}, false},
        {"repeat 2", 0.0f, 2, 0.0f, 0.1f, 6, {{1, 0.1f}, {2, 0.1f}, {3, 0.1f}}, true},
        // After the delay the overshoot counts towards the first interval.
        {"delay then repeat 1", 0.5f, 1, 1.0f, 0.4f, 6, {{3, 1.2f}, {4, 0.6f}}, true},
        {"delay then forever", 0.1f, kCCRepeatForever, 0.3f, 0.2f, 5, {{2, 0.4f}, {3, 0.3f}, {4, 0.2f}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe* probe = Make(c.name);
        scheduler->scheduleSelector(schedule_selector(Probe::tickA), probe, c.interval, c.repeat, c.delay, false);
        std::vector<Fire> fires;
        for (int frame = 0; frame < c.frames; ++frame) {
            // Remembering the size before the frame ties each new argument to its frame, and would
            // also reveal two firings within one frame.
            size_t before = probe->tickArgs.size();
            Frame(c.dt);
            for (size_t i = before; i < probe->tickArgs.size(); ++i) {
                fires.push_back({frame, probe->tickArgs[i]});
            }
        }
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // same position.
        ASSERT_EQ(c.fires.size(), fires.size());
        for (size_t i = 0; i < fires.size(); ++i) {
            EXPECT_EQ(c.fires[i].frame, fires[i].frame) << "fire " << i;
            EXPECT_NEAR(c.fires[i].arg, fires[i].arg, 1e-5f) << "fire " << i;
        }
        // The scheduler holds the target only while a timer remains.
        EXPECT_EQ(c.removed ? 1u : 2u, probe->retainCount());
        // Takes off the timers that repeat forever, so they do not go on firing in later cases.
        scheduler->unscheduleAllForTarget(probe);
    }
}

TEST_F(SchedulerTest, SchedulingASelectorTwiceKeepsOneTimerWithTheNewInterval) {
    Probe* probe = Make("p");
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), probe, 10.0f, false);
    // With the first interval of 10 seconds nothing could fire within three frames of 1/30 s. A
    // single "p.a" in each frame after the starting one shows that the new interval applies and
    // that no second timer exists.
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), probe, 0.0f, false);
    Frame();
    EXPECT_EQ("p.a", Frame());
    EXPECT_EQ("p.a", Frame());
}

TEST_F(SchedulerTest, RemovalsFromInsideATimerCallKeepTheWalkIntact) {
    struct Case {
        const char* name;
        std::function<void(CCScheduler*, Probe* self, Probe* other)> inTickA;
        const char* frame1;
        const char* frame2;
        unsigned int selfRefs;  // references on p after frame 2
    };
    // p runs tickA, then tickB, and q follows, so the action taken inside p's tickA can hit the
    // running timer, the next one, or the next target. For "unschedule all of own target", p.b
    // must no longer run in frame 1, yet the walk still reaches q, and p is left with the
    // fixture's reference alone.
    const Case cases[] = {
        {"unschedule own timer",
         [](CCScheduler* s, Probe* self, Probe*) { s->unscheduleSelector(schedule_selector(Probe::tickA), self); },
         "p.a p.b q.a", "p.b q.a", 2},
        {"unschedule the next timer of the same target",
         [](CCScheduler* s, Probe* self, Probe*) { s->unscheduleSelector(schedule_selector(Probe::tickB), self); },
         "p.a q.a", "p.a q.a", 2},
        {"unschedule all of own target",
         [](CCScheduler* s, Probe* self, Probe*) { s->unscheduleAllForTarget(self); }, "p.a q.a", "q.a", 1},
        {"unschedule the next target",
         [](CCScheduler* s, Probe*, Probe* other) { s->unscheduleAllForTarget(other); }, "p.a p.b", "p.a p.b", 2},
        {"unschedule everything", [](CCScheduler* s, Probe*, Probe*) { s->unscheduleAll(); }, "p.a", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe* p = Make("p");
        Probe* q = Make("q");
        scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 0.0f, false);
        scheduler->scheduleSelector(schedule_selector(Probe::tickB), p, 0.0f, false);
        scheduler->scheduleSelector(schedule_selector(Probe::tickA), q, 0.0f, false);
        Frame();  // starts the timers
        bool once = true;
        // once and c are captured by reference and live only for this pass of the loop, which is
        // why the hook is cleared at its end. The flag limits the removal to frame 1, so frame 2
        // shows what is left.
        p->onA = [&, p, q] {
            if (once) {
                once = false;
                c.inTickA(scheduler, p, q);
            }
        };
        EXPECT_EQ(c.frame1, Frame());
        EXPECT_EQ(c.frame2, Frame());
        EXPECT_EQ(c.selfRefs, p->retainCount());
        scheduler->unscheduleAll();
        p->onA = nullptr;
    }
}

TEST_F(SchedulerTest, PausedTargetsAreSkippedUntilResumed) {
    Probe* p = Make("p");
    scheduler->scheduleUpdateForTarget(p, 0, true);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 0.0f, true);
    // An existing element keeps its paused flag.
    scheduler->scheduleSelector(schedule_selector(Probe::tickB), p, 0.0f, false);
    EXPECT_EQ("", Frame());
    EXPECT_EQ("", Frame());

    scheduler->resumeTarget(p);
    // The timers were never updated while paused: this frame only starts them.
    EXPECT_EQ("p.update", Frame());
    EXPECT_EQ("p.update p.a p.b", Frame());

    // A pause keeps the state of timers already started: after the resume they fire in the first
    // frame, with no new starting frame as above.
    scheduler->pauseTarget(p);
    EXPECT_EQ("", Frame());
    scheduler->resumeTarget(p);
    EXPECT_EQ("p.update p.a p.b", Frame());
}

// Each call has one null argument where a target or selector is expected. None may crash or leave
// an entry behind: the frame stays silent and p keeps its single reference.
TEST_F(SchedulerTest, NullTargetsAndSelectorsAreIgnored) {
    Probe* p = Make("p");
    scheduler->scheduleSelector(nullptr, p, 0.0f, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), nullptr, 0.0f, false);
    scheduler->scheduleUpdateForTarget(nullptr, 0, false);
    scheduler->unscheduleSelector(nullptr, p);
    scheduler->unscheduleSelector(schedule_selector(Probe::tickA), nullptr);
    scheduler->unscheduleUpdateForTarget(nullptr);
    scheduler->unscheduleAllForTarget(nullptr);
    scheduler->pauseTarget(nullptr);
    scheduler->resumeTarget(nullptr);
    EXPECT_EQ("", Frame());
    EXPECT_EQ(1u, p->retainCount());
}

TEST_F(SchedulerTest, DestroyingTheSchedulerReleasesEveryTarget) {
    Probe* p = Make("p");
    Probe* q = Make("q");
    scheduler->scheduleUpdateForTarget(p, 3, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), q, 1.0f, false);
    scheduler->scheduleUpdateForTarget(q, -3, true);
    EXPECT_EQ(2u, p->retainCount());
    // Update registration and selector timers take a reference each, and a paused registration
    // counts too: creation, timer and update make 3 for q.
    EXPECT_EQ(3u, q->retainCount());
    // TearDown releases the scheduler and checks both are back to one reference.
}

TEST_F(SchedulerTest, ActionManagerUpdateAtSystemPriorityChangesNothing) {
    CCActionManager* actions = new CCActionManager();
    Probe* p = Make("p");
    scheduler->scheduleUpdateForTarget(actions, kCCPrioritySystem, false);
    scheduler->scheduleUpdateForTarget(p, -100, false);
    // The manager holds no actions for p, so pausing and clearing p there must not touch p's own
    // registration with the scheduler.
    actions->pauseTarget(p);
    actions->removeAllActionsFromTarget(p);
    EXPECT_EQ("p.update", Frame());
    // Must also remove the system-priority entry; otherwise the scheduler would still hold the
    // manager and its count would be 2.
    scheduler->unscheduleAll();
    EXPECT_EQ(1u, actions->retainCount());
    actions->release();
}

}  // namespace

// The counts a soak run samples: timers of every target, update targets, and
// removals made inside a walk counted once the walk is over.
TEST_F(SchedulerTest, CountsFollowTimersAndUpdateTargets) {
    Probe* a = Make("a");
    Probe* b = Make("b");
    EXPECT_EQ(0u, scheduler->timerCount());
    EXPECT_EQ(0u, scheduler->updateTargetCount());
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), a, 0.5f, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickB), a, 0.5f, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), a, 0.25f, false);  // the same timer again
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), b, 0.0f, false);
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleUpdateForTarget(b, 1, false);
    EXPECT_EQ(3u, scheduler->timerCount());
    EXPECT_EQ(2u, scheduler->updateTargetCount());
    // Both removals happen during the update walk. After the frame the counts must have dropped
    // from 3 to 2 timers and from 2 to 1 update targets.
    a->onUpdate = [&] {
        scheduler->unscheduleUpdateForTarget(a);
        scheduler->unscheduleSelector(schedule_selector(Probe::tickB), a);
    };
    Frame();
    a->onUpdate = nullptr;
    EXPECT_EQ(2u, scheduler->timerCount());
    EXPECT_EQ(1u, scheduler->updateTargetCount());
    // Removes the target's timers and its update registration together, as b's count shows: its
    // update was not unscheduled separately.
    scheduler->unscheduleAllForTarget(a);
    scheduler->unscheduleAllForTarget(b);
    EXPECT_EQ(0u, scheduler->timerCount());
    EXPECT_EQ(0u, scheduler->updateTargetCount());
}
