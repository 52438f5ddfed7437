// Director: the game clock driven by a manual clock, pause/resume and
// stop/start re-basing, the deferred end, the per-frame autorelease drain, and
// a real frame through the headless GL view (clear, projection, convertToGL).

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "CallLog.h"
#include "GLTestContext.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include "km/GL/matrix.h"
#include "layers_scenes/CCScene.h"
#include "platform/CCClock.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCEGLView.h"

using namespace cc;

namespace {

// Filled by the LoggingScene callbacks in call order. SetUp, RunScene and TearDown empty it, so a
// test sees just the calls made after its own set-up.
std::vector<std::string> g_log;

// The expectations compare the entries as one string, parted by spaces, so a wrong order fails as
// well as a missing call.
std::string TakeLog() { return TakeCallLog(g_log); }

// Records the intervals the director asks for instead of driving frames.
class RecordingApp : public CCApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void setAnimationInterval(double interval) override { intervals.push_back(interval); }

    // One entry per request, so a test can both read the latest one with back() and prove that a
    // call made no request at all.
    std::vector<double> intervals;
};

// A scene that logs its drawing and its stage changes.
class LoggingScene : public CCScene {
public:
    void draw() override {
        // Logged before the hook runs, so a frame counts as drawn whatever the hook does.
        g_log.push_back("draw");
        if (onDraw) {
            onDraw();
        }
    }
    void onEnter() override {
        // The base class runs first in each stage override, so an entry means that the stage is
        // already complete for the scene.
        CCScene::onEnter();
        g_log.push_back("enter");
    }
    void onEnterTransitionDidFinish() override {
        CCScene::onEnterTransitionDidFinish();
        g_log.push_back("entered");
    }
    void onExitTransitionDidStart() override {
        CCScene::onExitTransitionDidStart();
        g_log.push_back("exiting");
    }
    void onExit() override {
        CCScene::onExit();
        g_log.push_back("exit");
    }
    void cleanup() override {
        CCScene::cleanup();
        g_log.push_back("cleanup");
    }

    // Tests store lambdas here that refer to their local variables. The hook must be replaced or
    // cleared before another frame is drawn once those locals are gone.
    std::function<void()> onDraw;
};

// A scheduler target that keeps the delta times it receives.
class UpdateProbe : public CCObject {
public:
    void update(float dt) override { deltas.push_back(dt); }
    // One entry per scheduler update, so the size tells how often the scheduler ran and back()
    // what the latest tick passed on.
    std::vector<float> deltas;
};

// Counts live instances, to see when the pool lets go of them.
class Counted : public CCObject {
public:
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    // Autoreleased, as every create function.
    static Counted* create() {
        // The new object starts with one reference, and autorelease hands that one to the pool. A
        // caller that wants to keep the object past the drain has to retain it.
        Counted* object = new Counted();
        object->autorelease();
        return object;
    }
    // Shared by the whole test program and not reset by the fixture, so each test that counts sets
    // it to 0 first.
    static int alive;
};
int Counted::alive = 0;

// A fresh director on a manual clock, with a scene running and its first
// (zero-length) frame drawn.
class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Start from a new director even when an earlier test left one behind.
        CCDirector::sharedDirector()->end();
        // end() just marks the director; the purge and the release happen in this tick. The
        // pointer is fetched after it, since an earlier one would refer to the released director.
        CCDirector::sharedDirector()->mainLoop();
        director = CCDirector::sharedDirector();
        g_log.clear();
    }

    void TearDown() override {
        if (scene) {
            // The test body has returned by now, so locals captured by the hook are gone. Clearing
            // it comes before the tick below.
            scene->onDraw = nullptr;
            // Gives back the reference from new. The running director holds its own until the
            // purge, so the scene can still get its exit calls there.
            scene->release();
        }
        CCDirector::sharedDirector()->end();
        CCDirector::sharedDirector()->mainLoop();
        g_log.clear();
    }

    void RunScene() {
        // The fixture owns the reference made here, which lets a test look at the scene even after
        // the director has dropped it.
        scene = new LoggingScene();
        scene->init();
        director->runWithScene(scene);
        // runWithScene only queues the scene. This tick makes it enter and draws the zero-length
        // frame that later ticks are measured from.
        director->mainLoop();
        // Drops "enter entered draw", so tests that use this helper see the log from their second
        // frame on.
        g_log.clear();
    }

    // Advances the manual clock, runs one tick and returns the game time it added.
    uint32_t Tick(int64_t micros) {
        // The step may be negative, which sets the clock back. The value returned is in whole
        // milliseconds after scaling, while the step is in microseconds.
        clock.Advance(micros);
        director->mainLoop();
        return director->getFrameTime();
    }

    // Starts on a whole second, which the second-boundary test relies on. The fixture is built
    // anew for each test, so the time starts here again.
    clock::ManualClock clock{1700000000LL * 1000000};
    RecordingApp app;
    CCDirector* director = nullptr;
    // Stays null in tests that never make a scene; TearDown checks for that.
    LoggingScene* scene = nullptr;
};

TEST_F(DirectorTest, FirstFrameHasZeroDeltaAndEntersTheScene) {
    scene = new LoggingScene();
    scene->init();
    clock.Advance(5000000);  // time before the first frame is not counted
    director->runWithScene(scene);
    EXPECT_EQ("", TakeLog()) << "the scene enters at the next drawn frame";
    clock.Advance(40000);
    director->mainLoop();
    EXPECT_EQ("enter entered draw", TakeLog());
    EXPECT_EQ(scene, director->getRunningScene());
    EXPECT_EQ(1u, director->getTotalFrames());
    // Neither the 5 s before runWithScene nor the 40 ms before the first tick shows up: the first
    // frame sets the base and adds nothing.
    EXPECT_EQ(0u, director->getCurTime());
}

TEST_F(DirectorTest, GameClockAddsTruncatedScaledMillisecondsAndSchedulerGetsRealTime) {
    RunScene();
    UpdateProbe* probe = new UpdateProbe();
    director->getScheduler()->scheduleUpdateForTarget(probe, 0, false);

    struct Case {
        float ratio;
        int64_t micros;
        uint32_t frameTime;
        float realDelta;
    };
    // The rows run in order on one director, so each starts from the clock the row before left.
    // With ratio 0.5, 40000 us is 40 ms and adds 20 to the game clock, while the scheduler still
    // gets 0.04 s. In the last row 5000 ms times 1000000 is 5000000000, and less 4294967296 that
    // leaves 705032704.
    const Case cases[] = {
        {1.0f, 33340, 33, 0.03334f},
        {0.5f, 40000, 20, 0.04f},
        // Stopped game clock; real time and the scheduler go on.
        {0.0f, 33000, 0, 0.033f},
        // Fractions are dropped each frame, not carried.
        {1.0f, 999, 0, 0.000999f},
        {1.0f, 999, 0, 0.000999f},
        // A long stall is not clamped.
        {1.0f, 5000000, 5000, 5.0f},
        {2.0f, 1000000, 2000, 1.0f},
        // A clock stepping backwards gives an empty frame; the next one measures from there.
        {1.0f, -2000000, 0, 0.0f},
        {1.0f, 10000, 10, 0.01f},
        // Beyond the counter's range the frame wraps like the counter.
        {1000000.0f, 5000000, 705032704u, 5.0f},
    };
    // Unsigned 32-bit like the game clock, so the sum wraps in the same way in the last row.
    uint32_t expectedNow = director->getCurTime();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ratio " << c.ratio << ", " << c.micros << " us");
        director->setTimeRatio(c.ratio);
        EXPECT_EQ(c.frameTime, Tick(c.micros));
        expectedNow += c.frameTime;
        EXPECT_EQ(expectedNow, director->getCurTime());
        EXPECT_NEAR(c.realDelta, director->getDeltaTime(), 1e-6f);
        // A fatal check, because back() on an empty vector is undefined.
        ASSERT_FALSE(probe->deltas.empty());
        EXPECT_FLOAT_EQ(director->getDeltaTime(), probe->deltas.back());
    }
    // The scheduler keeps a reference to its target, so the probe is taken out before the test
    // gives up its own.
    director->getScheduler()->unscheduleUpdateForTarget(probe);
    probe->release();
}

TEST_F(DirectorTest, AFrameAcrossASecondBoundaryKeepsItsWholeMilliseconds) {
    RunScene();
    director->setTimeRatio(1.0f);
    // The clock starts on a whole second; 16 ms frames that cross the next second count 16, not 15.
    const struct {
        // The steps add up: 984 ms and 16 ms land exactly on the next second, 990 ms and 16 ms end
        // 6 ms past the one after, and 699 ms and 301 ms cross once more. Working from separate
        // seconds and fractions could lose a millisecond at each crossing.
        int64_t micros;
        uint32_t frameTime;
    } steps[] = {{984000, 984}, {16000, 16}, {990000, 990}, {16000, 16}, {699000, 699}, {301000, 301}};
    for (const auto& s : steps) {
        EXPECT_EQ(s.frameTime, Tick(s.micros)) << s.micros << " us";
    }
}

TEST_F(DirectorTest, PauseKeepsDrawingAtFourFramesASecondWithoutTheScheduler) {
    RunScene();
    director->setAnimationInterval(1.0 / 30);
    UpdateProbe* probe = new UpdateProbe();
    director->getScheduler()->scheduleUpdateForTarget(probe, 0, false);
    Tick(33333);
    ASSERT_EQ(1u, probe->deltas.size());
    g_log.clear();
    // Drops the request made by setAnimationInterval above, so that only those from pause() are
    // compared.
    app.intervals.clear();

    director->pause();
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ(0.25, director->getAnimationInterval());
    EXPECT_EQ(std::vector<double>{0.25}, app.intervals);
    director->pause();
    EXPECT_EQ(std::vector<double>{0.25}, app.intervals) << "a second pause changes nothing";

    // The game clock runs on while paused: the quarter second counts in full and the scene is
    // drawn, but the probe gets no new delta.
    EXPECT_EQ(250u, Tick(250000));
    EXPECT_EQ("draw", TakeLog());
    EXPECT_EQ(1u, probe->deltas.size()) << "scheduler stopped while paused";

    clock.Advance(100000);
    director->resume();
    EXPECT_FALSE(director->isPaused());
    // The interval from before the pause comes back. It also shows that the second pause() did not
    // save 0.25 over the stored 1/30.
    EXPECT_EQ(1.0 / 30, director->getAnimationInterval());
    EXPECT_EQ(0u, director->getFrameTime());
    EXPECT_EQ(0.0f, director->getDeltaTime());
    // The time between the last tick and the resume is not counted.
    EXPECT_EQ(33u, Tick(33400));
    // One update from before the pause and one after the resume; the paused tick added none.
    EXPECT_EQ(2u, probe->deltas.size());

    director->getScheduler()->unscheduleUpdateForTarget(probe);
    probe->release();
}

TEST_F(DirectorTest, StoppedDirectorOnlyTicksTheClockAndStartRebases) {
    RunScene();
    Counted::alive = 0;
    director->stopAnimation();
    uint32_t before = director->getCurTime();

    // Made outside a drawn frame, so it waits in the pool through the stopped tick and goes with
    // the first frame drawn after the restart.
    Counted::create();
    EXPECT_EQ(100u, Tick(100000));
    EXPECT_EQ(before + 100, director->getCurTime());
    EXPECT_EQ("", TakeLog()) << "nothing drawn while stopped";
    EXPECT_EQ(1, Counted::alive) << "the pool is drained only after a drawn frame";

    clock.Advance(5000000);  // in the background, no ticks
    director->startAnimation();
    // Without the re-basing in startAnimation the frame would count 5040 ms, the whole time in the
    // background included.
    EXPECT_EQ(40u, Tick(40000));
    EXPECT_EQ("draw", TakeLog());
    EXPECT_EQ(0, Counted::alive);
}

TEST_F(DirectorTest, ChangingTheIntervalRebasesTheNextFrame) {
    RunScene();
    Tick(33333);
    clock.Advance(20000);
    director->setAnimationInterval(1.0 / 30);
    // The 20 ms before the interval change are dropped. Measured from the last tick, the frame
    // would be 30.
    EXPECT_EQ(10u, Tick(10000));
    EXPECT_EQ(1.0 / 30, app.intervals.back());
}

TEST_F(DirectorTest, AutoreleasedObjectsGoAfterTheFrameThatMadeThem) {
    RunScene();
    Counted::alive = 0;
    Counted* retained = nullptr;
    scene->onDraw = [&] {
        Counted::create();
        // The first object has just the pool's reference, the second gets one more from retain.
        // Both are alive while the frame is drawn, and the drain after it frees the first.
        retained = Counted::create();
        retained->retain();
        EXPECT_EQ(2, Counted::alive);
    };
    Tick(33333);
    // The hook refers to the local variable and would make two more objects in any later frame.
    scene->onDraw = nullptr;
    EXPECT_EQ(1, Counted::alive);
    ASSERT_NE(nullptr, retained);
    // The pool's reference is gone and the one from retain is left, so the release below destroys
    // the object.
    EXPECT_EQ(1u, retained->retainCount());
    EXPECT_EQ(0u, retained->autoreleaseCount());
    EXPECT_EQ(0u, CCPoolManager::sharedPoolManager()->getCurReleasePool()->count());
    retained->release();
    EXPECT_EQ(0, Counted::alive);
}

TEST_F(DirectorTest, EndPurgesOnTheNextTickOnly) {
    RunScene();
    UpdateProbe* probe = new UpdateProbe();
    director->getScheduler()->scheduleUpdateForTarget(probe, 0, false);
    CCNode* child = new CCNode();
    // The parent takes its own reference; the one from new stays with the test, which can
    // therefore still ask the child after the purge.
    scene->addChild(child);

    director->end();
    // Until the next tick the shared director is the same object, its scene is still running and
    // no exit call has been made.
    EXPECT_EQ(director, CCDirector::sharedDirector());
    EXPECT_EQ(scene, director->getRunningScene());
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ("", TakeLog());

    clock.Advance(33333);
    director->mainLoop();  // purges and releases the director
    EXPECT_EQ("exiting exit cleanup", TakeLog());
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(1u, scene->retainCount()) << "only the test holds the scene";
    EXPECT_EQ(1u, probe->retainCount()) << "the scheduler let go of its targets";

    // The old pointer is no longer valid after the purge. Asking again creates a new director,
    // whose scene, frame count and clock start empty.
    director = CCDirector::sharedDirector();
    EXPECT_EQ(nullptr, director->getRunningScene());
    EXPECT_EQ(0u, director->getTotalFrames());
    EXPECT_EQ(0u, director->getCurTime());

    child->release();
    probe->release();
}

TEST_F(DirectorTest, FrameWithTheGLViewClearsSetsDefaultsAndPresents) {
    VEIL_REQUIRE_GL_VIEW(view);
    GLTestContext::attachToDirector();
    view->setDesignResolutionSize(960, 640, kResolutionShowAll);
    EXPECT_TRUE(director->getWinSize().equals(CCSize(960, 640)));
    EXPECT_TRUE(director->getVisibleSize().equals(CCSize(960, 640)));

    GLint blendSrc = 0, blendDst = 0, viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrc);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDst);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(GL_ONE, blendSrc);
    EXPECT_EQ(GL_ONE_MINUS_SRC_ALPHA, blendDst);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    // Show-all 960 x 640 in 1024 x 768: scale 16/15, bars of 42.67 pixels.
    EXPECT_EQ(0, viewport[0]);
    // The picture is 640 * 16/15 = 682.67 pixels high, which leaves (768 - 682.67) / 2 = 42.67
    // above and below. The viewport takes whole pixels, so the fractions are dropped to 42 and
    // 682.
    EXPECT_EQ(42, viewport[1]);
    EXPECT_EQ(1024, viewport[2]);
    EXPECT_EQ(682, viewport[3]);

    struct Case {
        CCPoint screen;
        CCPoint gl;
    };
    // The y axis is turned over within the design height of 640: a screen y of 40 becomes 640 - 40
    // = 600, and x stays.
    const Case cases[] = {
        {CCPoint(0, 0), CCPoint(0, 640)},
        {CCPoint(960, 640), CCPoint(960, 0)},
        {CCPoint(100, 40), CCPoint(100, 600)},
    };
    for (const Case& c : cases) {
        CCPoint got = director->convertToGL(c.screen);
        EXPECT_NEAR(c.gl.x, got.x, 1e-3f);
        EXPECT_NEAR(c.gl.y, got.y, 1e-3f);
    }

    // Frame 1 paints a red corner; frame 2 draws nothing there, so the
    // director's clear must have removed it.
    RunScene();
    bool paint = true;
    scene->onDraw = [&] {
        if (paint) {
            // The scissor box keeps the red clear to an 8 x 8 corner. It is switched off again
            // below, or later clears would be held to that corner too.
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 8, 8);
            glClearColor(1, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glClearColor(0, 0, 0, 1);
            glDisable(GL_SCISSOR_TEST);
        }
    };
    struct Seen {
        Rgba corner;
        int presents;
    } seen{{0, 0, 0, 0}, 0};
    // The hook is a plain function pointer, so the lambda captures nothing and gets its state
    // through the user pointer. It reads the corner at present time, when the frame is complete.
    view->setPresentHook(
        [](void* user) {
            Seen* s = static_cast<Seen*>(user);
            s->corner = GLTestContext::readPixel(2, 2);
            s->presents++;
        },
        &seen);

    Tick(33333);
    EXPECT_TRUE(GLTestContext::colorNear(seen.corner, Rgba{255, 0, 0, 255}));
    paint = false;
    Tick(33333);
    EXPECT_TRUE(GLTestContext::colorNear(seen.corner, Rgba{0, 0, 0, 255}));
    // The frame drawn by RunScene came before the hook was set and is not counted.
    EXPECT_EQ(2, seen.presents);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());

    // The hook points at a local variable, so it has to be gone before the test returns and
    // TearDown ticks again.
    view->setPresentHook(nullptr, nullptr);
}

TEST_F(DirectorTest, SketchedFramesFillOnePixelUntilOneIsWantedWhole) {
    VEIL_REQUIRE_GL_VIEW(view);
    GLTestContext::attachToDirector();
    RunScene();
    // The scene paints the whole window red with a clear of its own.
    scene->onDraw = [] {
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 1);
    };
    // Reads with GL directly, because GLTestContext::readPixel reports a test failure after a
    // sketched frame, as checked further down.
    auto pixel = [](int x, int y) {
        Rgba c{0, 0, 0, 0};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &c);
        return c;
    };
    struct SketchOff {
        CCEGLView* view;
        // Runs on every way out of the test, so sketching does not stay on for whoever uses the
        // view next.
        ~SketchOff() { view->setSketchFrames(false); }
    } off{view};
    view->setSketchFrames(true);

    Tick(33333);
    EXPECT_TRUE(view->isFrameSketched());
    EXPECT_TRUE(GLTestContext::colorNear(pixel(0, 0), Rgba{255, 0, 0, 255}));
    // The scene's clear asked for the whole window, but in a sketched frame it reaches only the
    // one pixel at (0, 0). This pixel keeps the black of the frame drawn by RunScene.
    EXPECT_TRUE(GLTestContext::colorNear(pixel(500, 400), Rgba{0, 0, 0, 255})) << "the frame before stays";
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << "drawing between frames is whole";
    // Passes only if the call reports one non-fatal failure with this text. That failure is caught
    // here and does not fail the test.
    EXPECT_NONFATAL_FAILURE(GLTestContext::readPixel(500, 400), "this suite reads pixels");

    // Holds for the next frame alone; the tick after that is sketched again without another call.
    view->wantWholeFrame();
    Tick(33333);
    EXPECT_FALSE(view->isFrameSketched());
    EXPECT_TRUE(GLTestContext::colorNear(pixel(500, 400), Rgba{255, 0, 0, 255}));

    Tick(33333);
    EXPECT_TRUE(view->isFrameSketched()) << "a whole frame is wanted once";
    view->setSketchFrames(false);
    Tick(33333);
    EXPECT_FALSE(view->isFrameSketched());
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(DirectorTest, WithoutAViewTheViewPartsAreSkipped) {
    EXPECT_EQ(nullptr, director->getOpenGLView());
    director->setOpenGLView(nullptr);
    EXPECT_EQ(nullptr, director->getOpenGLView());
    EXPECT_TRUE(director->getVisibleSize().equals(CCSize()));
    // With no view there is no height to turn y over with, so the point comes back unchanged.
    CCPoint p = director->convertToGL(CCPoint(3, 4));
    EXPECT_TRUE(p.equals(CCPoint(3, 4)));
    RunScene();
    Tick(33333);
    // The first frame from RunScene and this tick: frames are counted without a view as well.
    EXPECT_EQ(2u, director->getTotalFrames());
}

}  // namespace
