// Touch records, the touch dispatcher, and touches from SDL events through the
// platform pump, the view protocol and the director's dispatcher.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "GLTestContext.h"
#include "UiTestSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCSet.h"
#include "km/mat4.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/SdlPlatform.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace {

// A delegate that writes every call into a shared log: "A.began(1)" for one
// touch, "S.Began{0,1}" for a set (ids sorted). onCall runs inside each call.
class RecordingDelegate : public cc::CCTouchDelegate {
public:
    // The log is borrowed and must outlive the delegate. The claim value is the fixed answer
    // ccTouchBegan gives for every touch; the set callbacks return nothing, so it has no effect on
    // a delegate registered as standard.
    RecordingDelegate(const std::string& name, std::vector<std::string>* log, bool claim = true)
        : m_name(name), m_log(log), m_claim(claim) {}

    // The entry is written before the answer is returned, so a declined touch still shows up in
    // the log. After a false answer the tests expect no later phase of that touch here.
    bool ccTouchBegan(cc::CCTouch* t, cc::CCEvent*) override { one("began", t); return m_claim; }
    void ccTouchMoved(cc::CCTouch* t, cc::CCEvent*) override { one("moved", t); }
    void ccTouchEnded(cc::CCTouch* t, cc::CCEvent*) override { one("ended", t); }
    void ccTouchCancelled(cc::CCTouch* t, cc::CCEvent*) override { one("cancelled", t); }
    void ccTouchesBegan(cc::CCSet* s, cc::CCEvent*) override { many("Began", s); }
    void ccTouchesMoved(cc::CCSet* s, cc::CCEvent*) override { many("Moved", s); }
    void ccTouchesEnded(cc::CCSet* s, cc::CCEvent*) override { many("Ended", s); }
    void ccTouchesCancelled(cc::CCSet* s, cc::CCEvent*) override { many("Cancelled", s); }

    // Runs last in one() and many(), once the log entry and points are in place (and lastSet for a
    // set call), so a test can read them or change the dispatcher in the middle of a dispatch.
    std::function<void()> onCall;
    // Borrowed, not retained. Tests that look inside the set do so from onCall, while the
    // dispatcher is still handing it out; after the call only its address is compared.
    cc::CCSet* lastSet = nullptr;
    std::vector<cc::CCPoint> points;  // raw points of every touch received

private:
    void one(const char* phase, cc::CCTouch* t) {
        m_log->push_back(m_name + "." + phase + "(" + std::to_string(t->getID()) + ")");
        points.push_back(t->getLocationInView());
        if (onCall) onCall();
    }
    void many(const char* phase, cc::CCSet* s) {
        lastSet = s;
        std::vector<int> ids;
        // The set iterates in address order, not by id, so points are stored in that order and
        // need not line up with the sorted ids in the log text.
        for (cc::CCSetIterator it = s->begin(); it != s->end(); ++it) {
            ids.push_back(static_cast<cc::CCTouch*>(*it)->getID());
            points.push_back(static_cast<cc::CCTouch*>(*it)->getLocationInView());
        }
        std::sort(ids.begin(), ids.end());
        std::string text = m_name + "." + phase + "{";
        // The comma goes before every id but the first: ids 0 and 1 give "0" and then ",1", which
        // ends up as "S.Began{0,1}".
        for (size_t i = 0; i < ids.size(); ++i) text += (i ? "," : "") + std::to_string(ids[i]);
        m_log->push_back(text + "}");
        if (onCall) onCall();
    }

    std::string m_name;
    std::vector<std::string>* m_log;
    bool m_claim;
};

// Claims the touches a predicate picks.
class ClaimingDelegate : public RecordingDelegate {
public:
    ClaimingDelegate(const std::string& name, std::vector<std::string>* log, std::function<bool(int)> claims)
        : RecordingDelegate(name, log, false), m_claims(std::move(claims)) {}
    bool ccTouchBegan(cc::CCTouch* t, cc::CCEvent* e) override {
        // Called for its log entry and point only; its fixed false answer is dropped and the
        // predicate decides.
        RecordingDelegate::ccTouchBegan(t, e);
        return m_claims(t->getID());
    }

private:
    std::function<bool(int)> m_claims;
};

// A set of fresh touches with the given ids; the set owns them.
class TouchBatch {
public:
    explicit TouchBatch(std::initializer_list<int> ids) {
        for (int id : ids) {
            cc::CCTouch* t = new cc::CCTouch();
            // The position follows from the id, so touch 2 sits at (20, 40) and touch 0 at the
            // origin.
            t->setTouchInfo(id, 10.0f * id, 20.0f * id);
            set.addObject(t);
            // Gives up the reference from new. The one taken by the set is then the last, and the
            // touch goes away with the batch.
            t->release();
        }
    }
    cc::CCSet set;
};

class TouchDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        dispatcher = new cc::CCTouchDispatcher();
        ASSERT_TRUE(dispatcher->init());
    }
    void TearDown() override {
        dispatcher->release();
        // Drains the autorelease pool after the dispatcher is gone, so objects a test left waiting
        // there do not live on into the next test.
        cc::CCPoolManager::sharedPoolManager()->pop();
    }

    std::vector<std::string> log;
    cc::CCTouchDispatcher* dispatcher = nullptr;
};

using Log = std::vector<std::string>;

// The first setTouchInfo fixes the start at (100, 40). Each later call shifts the current point
// into the previous one, so after three calls previous is (110, 50) and current is (130, 45).
TEST(TouchRecord, PointsMoveAndStartIsCapturedOnce) {
    cc::CCTouch touch;
    EXPECT_EQ(touch.getID(), 0);
    EXPECT_TRUE(touch.getLocationInView().equals(cc::CCPoint(0, 0)));

    touch.setTouchInfo(3, 100, 40);
    touch.setTouchInfo(3, 110, 50);
    touch.setTouchInfo(3, 130, 45);
    EXPECT_EQ(touch.getID(), 3);
    EXPECT_TRUE(touch.getStartLocationInView().equals(cc::CCPoint(100, 40)));
    EXPECT_TRUE(touch.getPreviousLocationInView().equals(cc::CCPoint(110, 50)));
    EXPECT_TRUE(touch.getLocationInView().equals(cc::CCPoint(130, 45)));
}

// Lower priority numbers are served first, and targeted handlers come before standard ones
// whatever their numbers. The targeted delegates all decline, so the touch travels down the whole
// list and on to the standard handlers.
TEST_F(TouchDispatchTest, EqualPrioritiesServeTheLastRegisteredFirst) {
    RecordingDelegate first("first", &log, false), low("low", &log, false), second("second", &log, false);
    dispatcher->addTargetedDelegate(&first, 0, false);
    dispatcher->addTargetedDelegate(&low, -10, false);
    dispatcher->addTargetedDelegate(&second, 0, false);
    RecordingDelegate sFirst("sFirst", &log), sLow("sLow", &log), sSecond("sSecond", &log);
    dispatcher->addStandardDelegate(&sFirst, 0);
    dispatcher->addStandardDelegate(&sLow, -10);
    dispatcher->addStandardDelegate(&sSecond, 0);
    // A second registration keeps the first handler and its priority.
    dispatcher->addStandardDelegate(&sFirst, -20);

    TouchBatch batch{0};
    dispatcher->touchesBegan(&batch.set, nullptr);
    // The sFirst delegate stays last: had its second registration at -20 taken effect, it would
    // stand before sLow at -10, or appear twice.
    EXPECT_EQ(log, (Log{"low.began(0)", "second.began(0)", "first.began(0)", "sLow.Began{0}", "sSecond.Began{0}",
                        "sFirst.Began{0}"}));
}

// Whether the first targeted handler claims and swallows decides who else sees
// a touch: later targeted handlers, and the standard handlers' working set.
TEST_F(TouchDispatchTest, ClaimAndSwallowDecideWhoElseSeesATouch) {
    // One row sets how T1 answers for touches 0 and 1 and whether its handler swallows. T2 claims
    // whatever reaches it, so its entries show exactly which touches T1 let through.
    struct Case {
        const char* name;
        bool claimsTouch0;
        bool claimsTouch1;
        bool swallow;
        Log began;  // targeted calls sorted, then the standard call
        Log moved;
    };
    // Swallowing needs a claim. In the second row T1 claims touch 0 only, so T2 and S see just
    // touch 1; in the last row T1 declines both, so its swallow flag changes nothing. When both
    // are swallowed nothing is left for S, and it gets no call at all rather than an empty set.
    const Case cases[] = {
        {"claims both and swallows", true, true, true,
         {"T1.began(0)", "T1.began(1)"},
         {"T1.moved(0)", "T1.moved(1)"}},
        {"claims one and swallows", true, false, true,
         {"T1.began(0)", "T1.began(1)", "T2.began(1)", "S.Began{1}"},
         {"T1.moved(0)", "T2.moved(1)", "S.Moved{1}"}},
        {"claims both, lets them through", true, true, false,
         {"T1.began(0)", "T1.began(1)", "T2.began(0)", "T2.began(1)", "S.Began{0,1}"},
         {"T1.moved(0)", "T1.moved(1)", "T2.moved(0)", "T2.moved(1)", "S.Moved{0,1}"}},
        {"declines both though swallowing", false, false, true,
         {"T1.began(0)", "T1.began(1)", "T2.began(0)", "T2.began(1)", "S.Began{0,1}"},
         {"T2.moved(0)", "T2.moved(1)", "S.Moved{0,1}"}},
    };
    // Targeted calls come per touch in set (address) order: compare them sorted.
    auto normalised = [](Log calls) {
        // Only set calls contain a brace, so this finds where the standard part begins. With no
        // standard call it returns the end and the whole log is sorted.
        auto standard = std::find_if(calls.begin(), calls.end(),
                                     [](const std::string& e) { return e.find('{') != std::string::npos; });
        std::sort(calls.begin(), standard);
        return calls;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own dispatcher, so handlers and claims from one row cannot affect the
        // next; the fixture's dispatcher is not used here.
        cc::CCTouchDispatcher* d = new cc::CCTouchDispatcher();
        d->init();
        Log calls;
        ClaimingDelegate t1("T1", &calls, [&c](int id) { return id == 0 ? c.claimsTouch0 : c.claimsTouch1; });
        RecordingDelegate t2("T2", &calls, true), s("S", &calls);
        // Priority -1 puts T1 ahead of T2 at 0, which is what lets T1 swallow a touch before T2 is
        // asked.
        d->addTargetedDelegate(&t1, -1, c.swallow);
        d->addTargetedDelegate(&t2, 0, false);
        d->addStandardDelegate(&s, 0);

        TouchBatch batch{0, 1};
        d->touchesBegan(&batch.set, nullptr);
        EXPECT_EQ(normalised(calls), c.began);
        calls.clear();
        // Moves go only to the targeted handlers that claimed the touch when it began, which is
        // why T1 has no moves in the last row.
        d->touchesMoved(&batch.set, nullptr);
        EXPECT_EQ(normalised(calls), c.moved);

        // Ending releases the claims: a later move reaches no targeted handler.
        d->touchesEnded(&batch.set, nullptr);
        calls.clear();
        d->touchesMoved(&batch.set, nullptr);
        // A search from the back limited to position 0 matches only at the start of the text, so
        // this tests for the prefix "S.". Standard handlers hold no claims and may still get the
        // move.
        for (const std::string& e : calls) EXPECT_EQ(e.rfind("S.", 0), 0u) << e;

        // The dispatcher is let go while the delegates, which are locals of this loop body, still
        // exist.
        d->release();
        cc::CCPoolManager::sharedPoolManager()->pop();
    }
}

TEST_F(TouchDispatchTest, StandardOnlyGetsTheCallersSetAndEmptySetsReachNobody) {
    RecordingDelegate s("S", &log);
    dispatcher->addStandardDelegate(&s, 0);

    TouchBatch batch{2, 4};
    dispatcher->touchesEnded(&batch.set, nullptr);
    // With no targeted handler there is nothing to take out of the set, so the caller's own set is
    // passed on instead of a working copy; comparing addresses shows it.
    EXPECT_EQ(s.lastSet, &batch.set);
    EXPECT_EQ(log, (Log{"S.Ended{2,4}"}));

    log.clear();
    cc::CCSet empty;
    dispatcher->touchesBegan(&empty, nullptr);
    dispatcher->touchesEnded(&empty, nullptr);
    EXPECT_TRUE(log.empty());

    // The batch still holds two touches, so the silence that follows comes from the switch and not
    // from an empty set.
    dispatcher->setDispatchEvents(false);
    dispatcher->touchesBegan(&batch.set, nullptr);
    EXPECT_TRUE(log.empty());
}

// Adding and removing delegates from inside a callback must not disturb the lists being walked.
// The changes are held back and applied when the phase is over, and the move that follows shows
// the result.
TEST_F(TouchDispatchTest, ChangesDuringADispatchWaitForTheNextPhase) {
    RecordingDelegate leaver("L", &log, true), joiner("J", &log), stayer("S", &log);
    RecordingDelegate never("N", &log), kept("K", &log);
    dispatcher->addTargetedDelegate(&leaver, 0, false);
    dispatcher->addStandardDelegate(&stayer, 0);
    dispatcher->addStandardDelegate(&kept, 5);
    bool changed = false;
    leaver.onCall = [&] {
        // The callback runs once for each of the two touches, and the flag makes the changes
        // happen on the first one only.
        if (changed) return;
        changed = true;
        dispatcher->removeDelegate(&leaver);
        dispatcher->addStandardDelegate(&joiner, -5);
        // Added then removed in the same dispatch: never registered.
        dispatcher->addStandardDelegate(&never, 0);
        dispatcher->removeDelegate(&never);
        // Removed then added again in the same dispatch: stays.
        dispatcher->removeDelegate(&kept);
        dispatcher->addStandardDelegate(&kept, 5);
    };

    TouchBatch batch{0, 1};
    dispatcher->touchesBegan(&batch.set, nullptr);
    // The leaver still sees the rest of this phase (both touches); the joiner none of it.
    ASSERT_EQ(log.size(), 4u);
    // Only the two targeted entries depend on the address order of the touches; the standard calls
    // after them have a fixed order and are left alone.
    std::sort(log.begin(), log.begin() + 2);
    EXPECT_EQ(log, (Log{"L.began(0)", "L.began(1)", "S.Began{0,1}", "K.Began{0,1}"}));

    log.clear();
    dispatcher->touchesMoved(&batch.set, nullptr);
    // L had claimed both touches but gets no move, because its removal has been applied. J joined
    // at -5 and so comes before S at 0 and K at 5.
    EXPECT_EQ(log, (Log{"J.Moved{0,1}", "S.Moved{0,1}", "K.Moved{0,1}"}));
    EXPECT_EQ(dispatcher->findHandler(&leaver), nullptr);
    EXPECT_EQ(dispatcher->findHandler(&never), nullptr);
}

TEST_F(TouchDispatchTest, RemoveAllDuringADispatchEmptiesBothListsAfterIt) {
    RecordingDelegate t("T", &log, false), s("S", &log);
    dispatcher->addTargetedDelegate(&t, 0, false);
    dispatcher->addStandardDelegate(&s, 0);
    // The request comes during the targeted pass, before the standard handlers are served, yet S
    // still gets its call for this phase. T declines the touch, so it reaches S in any case.
    t.onCall = [&] { dispatcher->removeAllDelegates(); };

    TouchBatch batch{0};
    dispatcher->touchesBegan(&batch.set, nullptr);
    EXPECT_EQ(log, (Log{"T.began(0)", "S.Began{0}"}));
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 0u);
    EXPECT_EQ(dispatcher->getStandardHandlers()->count(), 0u);
}

TEST_F(TouchDispatchTest, AHandlerKeepsItsLayerAliveUntilRemoved) {
    // A delegate that is also a CCObject is retained by its handler.
    struct CountedDelegate : public cc::CCObject, public cc::CCTouchDelegate {
        explicit CountedDelegate(bool* gone) : m_gone(gone) {}
        // Reports through a flag outside the object, since the object itself cannot be read once
        // it is destroyed.
        ~CountedDelegate() override { *m_gone = true; }
        bool* m_gone;
    };
    bool gone = false;
    CountedDelegate* delegate = new CountedDelegate(&gone);
    dispatcher->addStandardDelegate(delegate, 0);
    // Drops the creator's reference; from here on the handler's reference alone keeps the delegate
    // alive.
    delegate->release();
    EXPECT_FALSE(gone);
    dispatcher->removeDelegate(delegate);
    // Drained before the check, so that a reference still waiting in the autorelease pool does not
    // delay the destructor.
    cc::CCPoolManager::sharedPoolManager()->pop();
    EXPECT_TRUE(gone);
}

// ---- touches from SDL through the platform layer, with the director's 2-D projection ----

class SdlTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = GLTestContext::attachToDirector();
        ASSERT_NE(view, nullptr) << "no headless OpenGL ES 2.0 context could be made";
        view->setDesignResolutionSize(960, 640, cc::kResolutionShowAll);
        director = cc::CCDirector::sharedDirector();
        // The SDL queue is shared by the whole process. Emptying it keeps events from earlier work
        // out of the exact counts expected from PumpEvents.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // Stays null when SetUp stopped at the missing context, because TearDown runs even then.
        if (director) {
            // The director's dispatcher outlives the test while the delegates are locals of the
            // test body, so their handlers must go before another test dispatches.
            director->getTouchDispatcher()->removeAllDelegates();
        }
        cc::CCPoolManager::sharedPoolManager()->pop();
    }

    // Coordinates are fractions of the window, as SDL defines them for fingers: 0.5 across a 1024
    // pixel frame is pixel 512. A failed assertion returns from this helper only, not from the
    // calling test.
    static void pushFinger(Uint32 type, SDL_FingerID finger, float nx, float ny) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 0x7f00000000000001LL;
        e.tfinger.fingerId = finger;
        e.tfinger.x = nx;
        e.tfinger.y = ny;
        e.tfinger.pressure = 1.0f;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    cc::CCEGLView* view = nullptr;
    cc::CCDirector* director = nullptr;
    Log log;
};

// Where a frame pixel lands in the design area under show-all, worked out here
// from the sizes alone.
cc::CCPoint showAllDesignPoint(float px, float py) {
    // The smaller ratio wins: 1024/960 is about 1.067 and 768/640 is 1.2. The width is then
    // filled, left is 0, and bars of about 42.67 pixels remain above and below. Frame pixel (512,
    // 384) becomes (480, 320), the centre of the design area.
    const float scale = std::min(1024.0f / 960.0f, 768.0f / 640.0f);
    const float left = (1024.0f - 960.0f * scale) / 2.0f;
    const float bottom = (768.0f - 640.0f * scale) / 2.0f;
    return cc::CCPoint((px - left) / scale, (py - bottom) / scale);
}

TEST_F(SdlTouchTest, MouseClickReachesATargetedDelegateAtTheDesignPoint) {
    RecordingDelegate target("T", &log, true);
    director->getTouchDispatcher()->addTargetedDelegate(&target, 0, true);
    PushSdlMouse(SDL_MOUSEBUTTONDOWN, 512, 384);
    PushSdlMouse(SDL_MOUSEMOTION, 612, 84);
    PushSdlMouse(SDL_MOUSEBUTTONUP, 612, 84);
    EXPECT_EQ(cc::sdl::PumpEvents(), 3);

    EXPECT_EQ(log, (Log{"T.began(0)", "T.moved(0)", "T.ended(0)"}));
    ASSERT_EQ(target.points.size(), 3u);
    const cc::CCPoint expected = showAllDesignPoint(512, 384);
    EXPECT_NEAR(target.points[0].x, expected.x, 1e-3);
    EXPECT_NEAR(target.points[0].y, expected.y, 1e-3);
    // The centre looks the same when flipped, so this point settles the direction of y: pixel
    // (612, 84) gives (573.75, 38.75), still measured from the top.
    const cc::CCPoint moved = showAllDesignPoint(612, 84);
    EXPECT_NEAR(target.points[1].x, moved.x, 1e-3);
    EXPECT_NEAR(target.points[1].y, moved.y, 1e-3);
    EXPECT_EQ(cc::sdl::ActiveTouchCount(), 0);
}

TEST_F(SdlTouchTest, FingerReachesAStandardDelegateAndLocationsFlipToGL) {
    RecordingDelegate standard("S", &log);
    director->getTouchDispatcher()->addStandardDelegate(&standard, 0);
    cc::CCPoint location, previous, delta;
    // Reads the locations while the set is being delivered. One finger is down, so the first
    // element is the only touch.
    standard.onCall = [&] {
        cc::CCTouch* t = static_cast<cc::CCTouch*>(*standard.lastSet->begin());
        location = t->getLocation();
        previous = t->getPreviousLocation();
        delta = t->getDelta();
    };

    pushFinger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    cc::sdl::PumpEvents();
    ASSERT_EQ(log, (Log{"S.Began{0}"}));
    const cc::CCPoint expected = showAllDesignPoint(512, 384);
    EXPECT_NEAR(location.x, expected.x, 1e-2);
    // getLocation counts y from the bottom of the 640 high design area, unlike getLocationInView.
    EXPECT_NEAR(location.y, 640.0f - expected.y, 1e-2);
    // A new touch has no previous point: the delta measures from the top-left corner.
    EXPECT_NEAR(previous.x, 0.0f, 1e-2);
    EXPECT_NEAR(previous.y, 640.0f, 1e-2);

    pushFinger(SDL_FINGERMOTION, 42, 0.25f, 0.75f);
    cc::sdl::PumpEvents();
    const cc::CCPoint after = showAllDesignPoint(256, 576);
    // The finger goes from (480, 320) to (240, 500) in view points, so the delta is (-240, -180):
    // moving down the screen is negative in GL.
    EXPECT_NEAR(delta.x, after.x - expected.x, 1e-2);
    EXPECT_NEAR(delta.y, -(after.y - expected.y), 1e-2);

    pushFinger(SDL_FINGERUP, 42, 0.25f, 0.75f);
    cc::sdl::PumpEvents();
    EXPECT_EQ(log, (Log{"S.Began{0}", "S.Moved{0}", "S.Ended{0}"}));
}

TEST_F(SdlTouchTest, TouchesOfOneEventBatchReachTheDispatcherAsOneCall) {
    RecordingDelegate standard("S", &log);
    director->getTouchDispatcher()->addStandardDelegate(&standard, 0);
    std::vector<unsigned int> counts;
    standard.onCall = [&] { counts.push_back(standard.lastSet->count()); };

    // Three fingers down together, then all three moving.
    for (SDL_FingerID f : {11, 12, 13}) pushFinger(SDL_FINGERDOWN, f, 0.1f * static_cast<float>(f - 10), 0.5f);
    // The result counts the SDL events taken, not the dispatcher calls; the three events here end
    // in a single call.
    EXPECT_EQ(cc::sdl::PumpEvents(), 3);
    for (SDL_FingerID f : {11, 12, 13}) pushFinger(SDL_FINGERMOTION, f, 0.1f * static_cast<float>(f - 10), 0.6f);
    cc::sdl::PumpEvents();
    EXPECT_EQ(log, (Log{"S.Began{0,1,2}", "S.Moved{0,1,2}"}));
    EXPECT_EQ(counts, (std::vector<unsigned int>{3, 3}));

    // The order of the events stays: a second move of one finger, a lift
    // between moves and a key split the batch.
    log.clear();
    pushFinger(SDL_FINGERMOTION, 11, 0.2f, 0.2f);
    pushFinger(SDL_FINGERMOTION, 11, 0.3f, 0.2f);
    pushFinger(SDL_FINGERMOTION, 12, 0.3f, 0.3f);
    pushFinger(SDL_FINGERUP, 13, 0.3f, 0.6f);
    pushFinger(SDL_FINGERMOTION, 12, 0.4f, 0.3f);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&key);
    pushFinger(SDL_FINGERUP, 11, 0.4f, 0.3f);
    pushFinger(SDL_FINGERUP, 12, 0.4f, 0.3f);
    cc::sdl::PumpEvents();
    // Fingers 11, 12 and 13 hold ids 0, 1 and 2. The second move of 11 starts a new batch, which
    // 12 joins; the lift of 13 closes it, and the next move of 12 stands alone. The key leaves no
    // entry, and the two lifts after it go out together.
    EXPECT_EQ(log, (Log{"S.Moved{0}", "S.Moved{0,1}", "S.Ended{2}", "S.Moved{1}", "S.Ended{0,1}"}));

    // The mouse is platform touch 0 and joins a batch like a finger.
    log.clear();
    standard.points.clear();
    PushSdlMouse(SDL_MOUSEBUTTONDOWN, 512, 384);
    pushFinger(SDL_FINGERDOWN, 21, 0.9f, 0.9f);
    cc::sdl::PumpEvents();
    EXPECT_EQ(log, (Log{"S.Began{0,1}"}));
    PushSdlMouse(SDL_MOUSEBUTTONUP, 512, 384);
    pushFinger(SDL_FINGERUP, 21, 0.9f, 0.9f);
    cc::sdl::PumpEvents();
    EXPECT_EQ(log, (Log{"S.Began{0,1}", "S.Ended{0,1}"}));
    EXPECT_EQ(cc::sdl::ActiveTouchCount(), 0);
}

TEST_F(SdlTouchTest, UnprojectsThroughGivenMatrices) {
    // Inverse and forward of the director's 2-D projection over 960 x 640.
    kmMat4 forward;
    // Bottom is 0 and top is 640, so y grows upwards and the touch at 40 from the top comes out at
    // 600.
    kmMat4OrthographicProjection(&forward, 0, 960, 0, 640, -1024, 1024);
    kmMat4 inverse;
    kmMat4Inverse(&inverse, &forward);
    cc::CCTouch touch;
    touch.setTouchInfo(0, 100, 40);
    const cc::CCPoint p = touch.getLocation(inverse, forward);
    EXPECT_NEAR(p.x, 100.0f, 1e-3);
    EXPECT_NEAR(p.y, 600.0f, 1e-3);
    // Without arguments the matrices come from the director, and the answer has to match the one
    // from the matrices built here.
    const cc::CCPoint gl = touch.getLocation();
    EXPECT_NEAR(gl.x, 100.0f, 1e-3);
    EXPECT_NEAR(gl.y, 600.0f, 1e-3);
}

// There are five slots. The mouse takes 0 and fingers 1 to 4 take the rest, so the fifth finger is
// the sixth touch and finds none free.
TEST_F(SdlTouchTest, ASixthTouchIsLoggedAndDroppedAndItsSlotIsReused) {
    RecordingDelegate standard("S", &log);
    director->getTouchDispatcher()->addStandardDelegate(&standard, 0);

    PushSdlMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    for (SDL_FingerID f = 1; f <= 5; ++f) {
        // Large, widely spaced finger ids make sure a slot number is assigned and not taken from
        // the finger id.
        pushFinger(SDL_FINGERDOWN, f * 1000003, 0.1f * static_cast<float>(f), 0.5f);
    }
    testing::internal::CaptureStdout();
    cc::sdl::PumpEvents();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("touch dropped"), std::string::npos) << out;
    EXPECT_EQ(log, (Log{"S.Began{0,1,2,3,4}"}));
    EXPECT_EQ(cc::sdl::ActiveTouchCount(), 5);

    // The dropped finger's moves and lift are ignored, like fingers never seen.
    log.clear();
    pushFinger(SDL_FINGERMOTION, 5 * 1000003, 0.9f, 0.9f);
    pushFinger(SDL_FINGERUP, 5 * 1000003, 0.9f, 0.9f);
    pushFinger(SDL_FINGERUP, 987654321, 0.9f, 0.9f);
    cc::sdl::PumpEvents();
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();

    // Lifting the finger in slot 2 frees it for the next finger.
    pushFinger(SDL_FINGERUP, 2 * 1000003, 0.2f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 77, 0.7f, 0.7f);
    cc::sdl::PumpEvents();
    // Lift and press arrive in one pump. The end has to be handled first, or the new finger would
    // find all five slots taken.
    EXPECT_EQ(log, (Log{"S.Ended{2}", "S.Began{2}"}));

    // Clean up: lift everything still down.
    PushSdlMouse(SDL_MOUSEBUTTONUP, 100, 100);
    // Fingers 1, 3 and 4 and the newcomer 77 are still down; finger 2 was lifted above and finger
    // 5 never had a slot.
    for (SDL_FingerID f : {SDL_FingerID(1000003), SDL_FingerID(3 * 1000003), SDL_FingerID(4 * 1000003),
                           SDL_FingerID(77)}) {
        pushFinger(SDL_FINGERUP, f, 0.5f, 0.5f);
    }
    cc::sdl::PumpEvents();
    EXPECT_EQ(cc::sdl::ActiveTouchCount(), 0);
}

TEST_F(SdlTouchTest, EventsNotOursAreIgnored) {
    RecordingDelegate standard("S", &log);
    director->getTouchDispatcher()->addStandardDelegate(&standard, 0);

    SDL_Event user{};
    // Asks SDL for an event number of the program's own, which the pump has no handling for.
    user.type = SDL_RegisterEvents(1);
    SDL_PushEvent(&user);
    SDL_Event joystick{};
    joystick.type = SDL_JOYAXISMOTION;
    SDL_PushEvent(&joystick);
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&right);
    SDL_Event motion{};  // motion without the button down
    motion.type = SDL_MOUSEMOTION;
    SDL_PushEvent(&motion);
    SDL_Event drop{};
    drop.type = SDL_DROPBEGIN;
    SDL_PushEvent(&drop);

    // All five are taken off the queue and counted even though none of them becomes a touch.
    EXPECT_EQ(cc::sdl::PumpEvents(), 5);
    EXPECT_TRUE(log.empty());
}

}  // namespace
