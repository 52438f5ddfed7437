// The view protocol (design resolution, viewport, touch slots), the frame
// driver on its refresh clock, the run loop, and what the application reports.

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CCDirector.h"
#include "GLTestContext.h"
#include "TempDir.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCSet.h"
#include "layers_scenes/CCScene.h"
#include "platform/CCClock.h"
#include "platform/CCEGLViewProtocol.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCDirectorCaller.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/SdlPlatform.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"

#if defined(__SANITIZE_ADDRESS__)
// Declared by hand for builds with AddressSanitizer, which replaces the allocator; HeapKB reads
// this count there, because glibc's own statistics don't see the replaced heap.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// The protocol half alone, with a 1024 x 768 frame.
class BareView : public cc::CCEGLViewProtocol {
public:
    // Until a design resolution is set, the design size equals this frame size, so the scale is 1
    // and touch points pass through unchanged. The touch slot test relies on that.
    BareView() { setFrameSize(1024, 768); }
    void end() override {}
    bool isOpenGLReady() override { return false; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
    bool getIMEKeyboardState() override { return false; }
};

// Records each phase with its touches (slot id and design point), sorted by id.
class PhaseRecorder : public cc::EGLTouchDelegate {
public:
    // Ids and points are copied out of the touch objects, so a test can read them after the phase
    // is over and the touches are released.
    struct Call {
        std::string phase;
        std::vector<std::pair<int, cc::CCPoint>> touches;
    };
    std::vector<Call> calls;
    bool keepOneEnded = false;
    // Holds one reference that the test must release itself. The pointer is not cleared by that
    // release, and the check in touchesEnded then keeps later ended phases from retaining another
    // touch.
    cc::CCTouch* kept = nullptr;  // with keepOneEnded: one ended touch retained past its phase

    void touchesBegan(cc::CCSet* s, cc::CCEvent*) override { record("began", s); }
    void touchesMoved(cc::CCSet* s, cc::CCEvent*) override { record("moved", s); }
    void touchesEnded(cc::CCSet* s, cc::CCEvent*) override {
        record("ended", s);
        // An ended phase can arrive with an empty set, when none of its ids held a slot, so the
        // count is checked before the first element is taken.
        if (keepOneEnded && !kept && s->count() > 0) {
            kept = static_cast<cc::CCTouch*>(*s->begin());
            kept->retain();
        }
    }
    void touchesCancelled(cc::CCSet* s, cc::CCEvent*) override { record("cancelled", s); }

    // "began 0,1,2" style summary of the calls so far.
    std::vector<std::string> summary() const {
        std::vector<std::string> out;
        for (const Call& c : calls) {
            std::string line = c.phase;
            // The first id follows a space and later ones a comma; a call without touches stays as
            // the bare phase name, such as "ended".
            for (size_t i = 0; i < c.touches.size(); ++i) line += (i ? "," : " ") + std::to_string(c.touches[i].first);
            out.push_back(line);
        }
        return out;
    }

private:
    // Shared by the four phase callbacks. Each call becomes one entry, even with an empty set, so
    // a test can tell "reported with no touches" from "not reported".
    void record(const char* phase, cc::CCSet* s) {
        Call call{phase, {}};
        for (cc::CCSetIterator it = s->begin(); it != s->end(); ++it) {
            cc::CCTouch* t = static_cast<cc::CCTouch*>(*it);
            call.touches.emplace_back(t->getID(), t->getLocationInView());
        }
        // Sorting by slot id makes the summary independent of the order in which the set yields
        // its touches.
        std::sort(call.touches.begin(), call.touches.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        calls.push_back(call);
    }
};

using Lines = std::vector<std::string>;

// Each policy is checked through its scales, viewport and visible area, and then by sending a
// touch at a frame pixel and reading the design point the delegate receives.
TEST(ViewProtocol, PoliciesMapTheFrameOntoTheDesignArea) {
    struct Case {
        cc::ResolutionPolicy policy;
        float scaleX, scaleY;
        cc::CCRect viewport;
        cc::CCSize visibleSize;
        cc::CCPoint visibleOrigin;
        cc::CCPoint designOfPixel;  // where frame pixel (100, 700) lands
    };
    // The width ratio, 1.0667, is below the height ratio 768 / 640 = 1.2. ShowAll takes the
    // smaller: 640 * 1.0667 = 682.67 high, with bars of (768 - 682.67) / 2 = 42.67. NoBorder takes
    // the larger: 1152 wide, starting at (1024 - 1152) / 2 = -64, with 1024 / 1.2 = 853.33 design
    // units visible. ExactFit uses both.
    const float s = 1024.0f / 960.0f;
    const Case cases[] = {
        {cc::kResolutionShowAll, s, s, cc::CCRect(0, 42.6667f, 1024, 682.6667f), cc::CCSize(960, 640),
         cc::CCPoint(0, 0), cc::CCPoint(93.75f, 616.25f)},
        {cc::kResolutionNoBorder, 1.2f, 1.2f, cc::CCRect(-64, 0, 1152, 768), cc::CCSize(853.3333f, 640),
         cc::CCPoint(53.3333f, 0), cc::CCPoint(136.6667f, 583.3333f)},
        {cc::kResolutionExactFit, s, 1.2f, cc::CCRect(0, 0, 1024, 768), cc::CCSize(960, 640), cc::CCPoint(0, 0),
         cc::CCPoint(93.75f, 583.3333f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        BareView view;
        PhaseRecorder recorder;
        view.setTouchDelegate(&recorder);
        EXPECT_EQ(view.GetResolutionPolicy(), cc::kResolutionUnKnown);
        view.setDesignResolutionSize(960, 640, c.policy);

        EXPECT_EQ(view.GetResolutionPolicy(), c.policy);
        EXPECT_NEAR(view.getScaleX(), c.scaleX, 1e-4);
        EXPECT_NEAR(view.getScaleY(), c.scaleY, 1e-4);
        const cc::CCRect& vp = view.getViewPortRect();
        EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, 1e-3);
        EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, 1e-3);
        EXPECT_NEAR(vp.size.width, c.viewport.size.width, 1e-3);
        EXPECT_NEAR(vp.size.height, c.viewport.size.height, 1e-3);
        EXPECT_NEAR(view.getVisibleSize().width, c.visibleSize.width, 1e-3);
        EXPECT_NEAR(view.getVisibleSize().height, c.visibleSize.height, 1e-3);
        EXPECT_NEAR(view.getVisibleOrigin().x, c.visibleOrigin.x, 1e-3);
        EXPECT_NEAR(view.getVisibleOrigin().y, c.visibleOrigin.y, 1e-3);

        // The point has the viewport origin taken off and is then divided by the scale. Under
        // ShowAll pixel (100, 700) gives 100 / 1.0667 = 93.75 and (700 - 42.67) / 1.0667 = 616.25;
        // under NoBorder x is (100 + 64) / 1.2 = 136.67.
        int id = 7;
        float x = 100, y = 700;
        view.handleTouchesBegin(1, &id, &x, &y);
        // Ending the touch frees its slot, so the next case starts with none in use; it also
        // accounts for the second recorded call.
        view.handleTouchesEnd(1, &id, &x, &y);
        ASSERT_EQ(recorder.calls.size(), 2u);
        const cc::CCPoint p = recorder.calls[0].touches.at(0).second;
        EXPECT_NEAR(p.x, c.designOfPixel.x, 1e-3);
        EXPECT_NEAR(p.y, c.designOfPixel.y, 1e-3);
    }
}

TEST(ViewProtocol, FrameSizeIsLoggedAndAZeroSideIsRefused) {
    // The capture has to start before the view is built, since the constructor sets the frame size
    // and that is what prints the line.
    testing::internal::CaptureStdout();
    BareView view;
    EXPECT_NE(testing::internal::GetCapturedStdout().find("setFrameSize[1024.000000,768.000000]"), std::string::npos);
    EXPECT_EQ(view.getDesignResolutionSize().width, 1024.0f);

    view.setDesignResolutionSize(960, 640, cc::kResolutionShowAll);
    // A zero width or height leaves the whole earlier setting in place: the policy stays ShowAll
    // too, although both refused calls ask for ExactFit.
    view.setDesignResolutionSize(0, 480, cc::kResolutionExactFit);
    view.setDesignResolutionSize(480, 0, cc::kResolutionExactFit);
    EXPECT_EQ(view.getDesignResolutionSize().width, 960.0f);
    EXPECT_EQ(view.getDesignResolutionSize().height, 640.0f);
    EXPECT_EQ(view.GetResolutionPolicy(), cc::kResolutionShowAll);
}

// Follows the slots by their ids: a begin takes the lowest free slot, an end or cancel frees it,
// and the summary lists the calls that reached the delegate.
TEST(ViewProtocol, FiveTouchSlotsFillEmptyAndRefill) {
    BareView view;
    PhaseRecorder recorder;
    recorder.keepOneEnded = true;
    view.setTouchDelegate(&recorder);
    float xs[6] = {10, 20, 30, 40, 50, 60};
    float ys[6] = {5, 5, 5, 5, 5, 5};

    int six[6] = {101, 102, 103, 104, 105, 106};
    // Ids 101 to 105 take slots 0 to 4. The sixth, 106, finds no free slot and is left out of the
    // reported set.
    view.handleTouchesBegin(6, six, xs, ys);
    int again[1] = {103};
    view.handleTouchesBegin(1, again, xs, ys);  // known id: nothing new, no call
    int unknown[1] = {999};
    view.handleTouchesMove(1, unknown, xs, ys);  // unknown id: no call
    int third[1] = {103};
    float movedX[1] = {33};
    view.handleTouchesMove(1, third, movedX, ys);
    // Frees slot 2 while the others stay held. The recorder retains this touch, the first one to
    // end.
    view.handleTouchesEnd(1, third, movedX, ys);
    int newcomer[1] = {107};
    view.handleTouchesBegin(1, newcomer, xs, ys);  // takes the freed slot 2
    view.handleTouchesBegin(1, six + 5, xs, ys);   // all five in use again: ignored
    int strangers[2] = {555, 556};
    view.handleTouchesEnd(2, strangers, xs, ys);   // still reported, with no touches
    int mixed[3] = {555, 101, 107};
    // 555 holds no slot and is skipped; 101 holds slot 0 and 107 the refilled slot 2, hence
    // "cancelled 0,2".
    view.handleTouchesCancel(3, mixed, xs, ys);

    EXPECT_EQ(recorder.summary(),
              (Lines{"began 0,1,2,3,4", "moved 2", "ended 2", "began 2", "ended", "cancelled 0,2"}));
    EXPECT_FLOAT_EQ(recorder.calls[1].touches[0].second.x, 33.0f);

    // The ended touch lives on only through whoever kept it.
    ASSERT_NE(recorder.kept, nullptr);
    // A count of one shows that the view dropped its own reference when the phase was over and
    // that the recorder's retain is what remains.
    EXPECT_EQ(recorder.kept->retainCount(), 1u);
    recorder.kept->release();

    // These are the ids still holding slots 1, 3 and 4. With them gone all five are free, so 106,
    // refused twice before, now gets slot 0.
    int rest[3] = {102, 104, 105};
    view.handleTouchesEnd(3, rest, xs, ys);
    view.handleTouchesBegin(1, six + 5, xs, ys);
    EXPECT_EQ(recorder.summary().back(), "began 0");
    view.handleTouchesEnd(1, six + 5, xs, ys);
}

TEST(ViewProtocol, ViewportAndScissorInPointsBecomePixels) {
    VEIL_REQUIRE_GL_VIEW(view);
    view->setDesignResolutionSize(960, 640, cc::kResolutionShowAll);

    view->setViewPortInPoints(0, 0, 960, 640);
    GLint box[4] = {};
    glGetIntegerv(GL_VIEWPORT, box);
    // The viewport starts at 42.67 and is 682.67 high; both are cut down to whole pixels, not
    // rounded, or 43 and 683 would be read back.
    EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{0, 42, 1024, 682}));

    view->setScissorInPoints(100, 60, 200, 100);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // 100 * 16/15 = 106.67, 60 * 16/15 + 42.67 = 106.67, 213.33, 106.67
    EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{106, 106, 213, 106}));
}

// ---- the swap ----

namespace {

// The allocator's count of the heap in use.
long HeapKB() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    // The two fields add up blocks in use inside malloc's arenas and blocks mapped straight from
    // the system. Large buffers go the second way, so leaving out hblkhd would miss them.
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
#endif
}

}  // namespace

// The offscreen driver's swap of its pixel buffer does nothing by itself: the
// software GL kept queueing frame after frame in its heap (36 MB at a time in
// the soak run, freed when full), as if the frames were never shown.
TEST(ViewProtocol, EachSwapHandsTheFrameToGL) {
    // Compares heap growth over ten frames drawn without a swap and ten drawn with one. The bounds
    // are loose and partly relative, because the amount queued depends on the driver.
    VEIL_REQUIRE_GL_VIEW(view);
    // A scissor box left by an earlier test could clip the rows and shrink the work that the
    // driver has to queue.
    glDisable(GL_SCISSOR_TEST);
    cc::CCGLProgram* program = cc::CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
    ASSERT_NE(program, nullptr);
    GLTestContext::useInClipSpace(program);
    // Rows one pixel high across the view: every tile of a row binned, few
    // pixels filled.
    std::vector<float> rows;
    // Clip space spans 2 units, so 2 / kHeight is one pixel. The modulo starts again at the bottom
    // edge once the view is full. Each pass adds one triangle, six floats, which makes 9000
    // vertices in all.
    for (int i = 0; i < 3000; ++i) {
        const float y = -1.0f + 2.0f * static_cast<float>(i % GLTestContext::kHeight) / GLTestContext::kHeight;
        const float h = 2.0f / GLTestContext::kHeight;
        rows.insert(rows.end(), {-1.0f, y, 1.0f, y, 1.0f, y + h});
    }
    cc::ccGLEnableVertexAttribs(cc::kCCVertexAttribFlag_Position);
    // The pointer refers to the vector's own memory, not to a buffer object, so rows must neither
    // grow nor go away while draws still use it.
    glVertexAttribPointer(cc::kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, rows.data());
    // Finishing first drains what earlier drawing left queued, and three swapped frames let the
    // driver make its lasting allocations before the baseline is read. Otherwise those would count
    // as growth.
    const auto grownOver = [&](bool swap) {
        glFinish();
        for (int i = 0; i < 3; ++i) {
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(rows.size() / 2));
            cc::sdl::SwapBuffers();
        }
        const long before = HeapKB();
        for (int i = 0; i < 10; ++i) {
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(rows.size() / 2));
            if (swap) cc::sdl::SwapBuffers();
        }
        // The difference is signed, since the heap can also shrink while the frames run.
        return HeapKB() - before;
    };
    const long queued = grownOver(false);
    const long swapped = grownOver(true);
    EXPECT_GT(queued, 2048) << "ten frames' draws wait in the driver until they are sent";
    EXPECT_LT(swapped, queued / 4) << "each swap sends its frame";
    // Switches the position array off before rows is destroyed; a later draw with it still enabled
    // would read freed memory.
    cc::ccGLEnableVertexAttribs(cc::kCCVertexAttribFlag_None);
}

// ---- frames ----

TEST(FrameDriver, FrameIntervalIsTheIntervalInRefreshesTruncated) {
    // The interval is multiplied by 60 refreshes a second, cut to a whole number and kept at 1 or
    // more: 0.25 gives 15, while 1/120 gives 0.5, cut to 0 and raised to 1. Zero and negative
    // intervals end at 1 as well.
    const std::pair<double, int> cases[] = {
        {1.0 / 30, 2}, {0.25, 15}, {1.0 / 60, 1}, {0.1, 6}, {1.0 / 120, 1}, {0.0, 1}, {-1.0, 1},
    };
    cc::CCDirectorCaller* caller = cc::CCDirectorCaller::sharedDirectorCaller();
    for (const auto& c : cases) {
        caller->setAnimationInterval(c.first);
        EXPECT_EQ(caller->getFrameInterval(), c.second) << c.first;
        EXPECT_TRUE(caller->isRunning());
    }
    // Drops the shared driver so the next test gets a fresh one. The existing... getter reports
    // null here where the shared... getter would create a new driver.
    cc::CCDirectorCaller::destroy();
    EXPECT_EQ(cc::CCDirectorCaller::existingDirectorCaller(), nullptr);
}

// An application object that only carries the frame interval to the driver.
class IntervalApp : public cc::CCApplication {
public:
    bool applicationDidFinishLaunching() override { return false; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class RefreshClockTest : public ::testing::Test {
protected:
    // The manual clock is a member and so already exists here. Destroying the old driver first
    // makes the new one take its start from that clock and not from real time.
    void SetUp() override {
        cc::CCDirectorCaller::destroy();
        ASSERT_NE(GLTestContext::attachToDirector(), nullptr) << "no headless OpenGL ES 2.0 context could be made";
        director = cc::CCDirector::sharedDirector();
        director->runWithScene(cc::CCScene::create());
        caller = cc::CCDirectorCaller::sharedDirectorCaller();
    }
    void TearDown() override { cc::CCDirectorCaller::destroy(); }

    // Moves the monotonic clock to the first microsecond of a refresh.
    void toRefresh(int64_t refresh) { clock.SetMonotonic(kStart + (refresh * 1000000 + 59) / 60); }

    // In microseconds. The LL suffix makes the product 64 bits wide; it would overflow a 32-bit
    // int.
    static constexpr int64_t kStart = 1700000000LL * 1000000;
    cc::clock::ManualClock clock{kStart};
    IntervalApp app;
    cc::CCDirector* director = nullptr;
    cc::CCDirectorCaller* caller = nullptr;
};

// Sixty refreshes are one second, so intervals of 2, 15 and 1 refreshes must give 30, 4 and 60
// frames.
TEST_F(RefreshClockTest, FramesComeEveryIntervalOfRefreshes) {
    const std::pair<double, int> cases[] = {{1.0 / 30, 30}, {0.25, 4}, {1.0 / 60, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // The clock goes back to kStart for each case; a driver kept from the previous case would
        // still have its next frame due at a later time.
        cc::CCDirectorCaller::destroy();
        clock.SetMonotonic(kStart);
        caller = cc::CCDirectorCaller::sharedDirectorCaller();
        caller->setAnimationInterval(c.first);
        const unsigned int before = director->getTotalFrames();
        int ran = 0;
        for (int r = 1; r <= 60; ++r) {
            toRefresh(r);
            ran += caller->tick(clock.Monotonic()) ? 1 : 0;
            ran += caller->tick(clock.Monotonic()) ? 1 : 0;  // a second look in the same refresh runs nothing
        }
        EXPECT_EQ(ran, c.second);
        // The director's own count confirms that a tick which returned true ran exactly one frame.
        EXPECT_EQ(director->getTotalFrames() - before, static_cast<unsigned int>(c.second));
    }
}

// With an interval of 2 refreshes the frames at 2, 4, 6, 8 and 10 are missed. The tick at 11 runs
// one frame in their place and the schedule goes on from there, with 13 next.
TEST_F(RefreshClockTest, ALateTickRunsOneFrameAndMissedRefreshesAreDropped) {
    caller->setAnimationInterval(1.0 / 30);
    toRefresh(11);
    EXPECT_TRUE(caller->tick(clock.Monotonic()));
    // The due time is the very first microsecond of refresh 13, as one microsecond earlier still
    // counts as refresh 12.
    EXPECT_EQ(caller->refreshAt(caller->nextFrameMicros()), 13);
    EXPECT_EQ(caller->refreshAt(caller->nextFrameMicros() - 1), 12);
    toRefresh(12);
    EXPECT_FALSE(caller->tick(clock.Monotonic()));
    toRefresh(13);
    EXPECT_TRUE(caller->tick(clock.Monotonic()));
}

// The director does not set the driver directly; the call passes through the current application
// object, so the fixture's app has to be alive. Pausing lowers the rate to 0.25 s, 15 refreshes,
// and resuming restores the interval from before.
TEST_F(RefreshClockTest, DirectorIntervalsReachTheDriverThroughTheApplication) {
    director->setAnimationInterval(1.0 / 30);
    EXPECT_EQ(caller->getFrameInterval(), 2);
    director->pause();
    EXPECT_EQ(caller->getFrameInterval(), 15);
    director->resume();
    EXPECT_EQ(caller->getFrameInterval(), 2);
}

// A present hook: it samples the frame while it is being presented. Clearing first means the
// vector holds the samples of the latest frame, not of several.
void readCentreAndCorners(void* user) {
    auto* out = static_cast<std::vector<Rgba>*>(user);
    out->clear();
    for (const auto& xy : {std::make_pair(0, 0), std::make_pair(512, 384), std::make_pair(1023, 767)}) {
        out->push_back(GLTestContext::readPixel(xy.first, xy.second));
    }
}

TEST(FrameDriver, ADrawnFrameIsClearedToTheDirectorsClearColour) {
    cc::CCEGLView* view = GLTestContext::attachToDirector();
    ASSERT_NE(view, nullptr) << "no headless OpenGL ES 2.0 context could be made";
    cc::CCDirector* director = cc::CCDirector::sharedDirector();
    director->runWithScene(cc::CCScene::create());

    // Something else in the buffer first, then the director's own clear colour.
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    // Fills the buffer with red, so a frame that skipped its clear would show red at the sampled
    // points and fail.
    glClear(GL_COLOR_BUFFER_BIT);
    director->setGLDefaultValues();

    std::vector<Rgba> seen;
    view->setPresentHook(&readCentreAndCorners, &seen);
    director->mainLoop();
    // The hook points at the local vector and the view outlives this test, so it is removed before
    // the vector goes away.
    view->setPresentHook(nullptr, nullptr);

    ASSERT_EQ(seen.size(), 3u);
    for (const Rgba& c : seen) {
        EXPECT_TRUE(GLTestContext::colorNear(c, Rgba{0, 0, 0, 255}));
    }
}

// ---- the run loop ----

class LoopApp : public cc::CCApplication {
public:
    // endAfter is the frame at which the director is told to end; quitAtOnce queues a window close
    // during launch instead.
    explicit LoopApp(int endAfter, bool quitAtOnce) : m_endAfter(endAfter), m_quitAtOnce(quitAtOnce) {}

    bool applicationDidFinishLaunching() override {
        cc::CCEGLView* view = GLTestContext::attachToDirector();
        // Leaves launched false, which the tests check after run() to tell a missing GL context
        // from a loop that failed.
        if (!view) return false;
        view->setPresentHook(&LoopApp::onPresent, this);
        cc::CCDirector* director = cc::CCDirector::sharedDirector();
        director->setAnimationInterval(1.0 / 30);
        director->runWithScene(cc::CCScene::create());
        if (m_quitAtOnce) {
            // Queued before the loop first looks at events, so the close is handled ahead of the
            // first frame.
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        launched = true;
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    int frames = 0;
    bool launched = false;
    std::function<void(int frame)> onFrame;  // after each presented frame

private:
    // Static because the hook is a plain function pointer; the object comes back through the user
    // pointer. The callback runs before the end check, so it also sees the last frame.
    static void onPresent(void* user) {
        LoopApp* self = static_cast<LoopApp*>(user);
        ++self->frames;
        // Calling an empty std::function throws, and not all tests set one.
        if (self->onFrame) {
            self->onFrame(self->frames);
        }
        if (self->frames == self->m_endAfter) {
            cc::CCDirector::sharedDirector()->end();
        }
    }
    int m_endAfter;
    bool m_quitAtOnce;
};

TEST(RunLoop, EndsAfterTheDirectorEndsWithFramesAtThirtyPerSecond) {
    LoopApp app(3, false);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(app.run(), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    ASSERT_TRUE(app.launched) << "no headless OpenGL ES 2.0 context could be made";
    EXPECT_EQ(app.frames, 3);
    // Frames on refreshes 2, 4, 6 after the start, the purge on 8.
    EXPECT_GE(seconds, 5.0 / 60.0);
    EXPECT_EQ(cc::CCDirectorCaller::existingDirectorCaller(), nullptr);
    // The view object outlives the loop, but its GL context is gone. That is also why the hook is
    // cleared below: it still points at the local app.
    ASSERT_NE(cc::CCEGLView::existingOpenGLView(), nullptr);
    EXPECT_FALSE(cc::CCEGLView::existingOpenGLView()->isOpenGLReady());
    cc::CCEGLView::existingOpenGLView()->setPresentHook(nullptr, nullptr);
}

// Time of day: the system's plus an offset a test steps. A step left in force
// for a minute of real time is taken back, so that a loop paced on the time of
// day (which would wait out the hour) fails the test instead of hanging it.
struct SteppedTimeOfDay {
    int64_t offset = 0;
    bool stepped = false;
    bool rescued = false;
    std::chrono::steady_clock::time_point steppedAt;

    static int64_t read(void* user) {
        SteppedTimeOfDay* self = static_cast<SteppedTimeOfDay*>(user);
        // The minute is measured on the steady clock, which the stepped offset cannot affect. The
        // rescued flag lets the test fail with a clear message afterwards.
        if (self->stepped && !self->rescued &&
            std::chrono::steady_clock::now() - self->steppedAt > std::chrono::seconds(60)) {
            self->offset = 0;
            self->rescued = true;
        }
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000 + self->offset;
    }
    void stepBack(int64_t micros) {
        offset -= micros;
        stepped = true;
        steppedAt = std::chrono::steady_clock::now();
    }
};

// The driver paces frames on the monotonic clock while the game clock follows the time of day.
// Stepping the latter back after frame 2 must not delay frames 3 to 6.
TEST(RunLoop, SettingTheClockBackAnHourKeepsFramesComing) {
    SteppedTimeOfDay day;
    cc::clock::SetSource(&SteppedTimeOfDay::read, &day);
    LoopApp app(6, false);
    unsigned int gameClockAtStep = 0;
    unsigned int gameClockAtEnd = 0;
    app.onFrame = [&](int frame) {
        if (frame == 2) {
            gameClockAtStep = cc::CCDirector::sharedDirector()->getCurTime();
            day.stepBack(3600LL * 1000000);
        }
        gameClockAtEnd = cc::CCDirector::sharedDirector()->getCurTime();
    };
    EXPECT_EQ(app.run(), 0);
    // The source holds a pointer to the local day, so it is taken out before that object goes
    // away.
    cc::clock::ResetSource();

    ASSERT_TRUE(app.launched) << "no headless OpenGL ES 2.0 context could be made";
    EXPECT_EQ(app.frames, 6);
    EXPECT_FALSE(day.rescued) << "frames stopped after the time of day went back";
    // The game clock treats the step as a frame of no time and goes on from there.
    EXPECT_GE(gameClockAtEnd, gameClockAtStep);
    // The subtraction is unsigned: a game clock that had gone back would wrap to a huge number and
    // break this bound too.
    EXPECT_LT(gameClockAtEnd - gameClockAtStep, 1000u);
    cc::CCEGLView::existingOpenGLView()->setPresentHook(nullptr, nullptr);
}

TEST(RunLoop, WindowCloseEndsTheLoopBeforeAnyFrame) {
    // A thousand frames would take over half a minute, so a prompt end with no frames can be put
    // down to the queued close event.
    LoopApp app(1000, true);
    EXPECT_EQ(app.run(), 0);
    ASSERT_TRUE(app.launched) << "no headless OpenGL ES 2.0 context could be made";
    EXPECT_EQ(app.frames, 0);
    EXPECT_EQ(cc::CCDirectorCaller::existingDirectorCaller(), nullptr);
    cc::CCEGLView::existingOpenGLView()->setPresentHook(nullptr, nullptr);

    // A view asked for again opens a new window.
    EXPECT_NE(GLTestContext::view(), nullptr);
}

// ---- window lifecycle to the application ----

// Records the lifecycle steps it receives and runs the base layer's own.
class LifecycleApp : public cc::CCApplication {
public:
    bool applicationDidFinishLaunching() override { return false; }
    void applicationDidEnterBackground() override { steps.push_back("background"); }
    void applicationWillEnterForeground() override { steps.push_back("foreground"); }
    // The step is noted first and then the base version runs, since the pause and resume checked
    // below come from the base class.
    void applicationWillResignActive() override {
        steps.push_back("resign");
        cc::CCApplication::applicationWillResignActive();
    }
    void applicationDidBecomeActive() override {
        steps.push_back("active");
        cc::CCApplication::applicationDidBecomeActive();
    }
    void applicationDidReceiveMemoryWarning() override {
        steps.push_back("memory");
        cc::CCApplication::applicationDidReceiveMemoryWarning();
    }
    std::vector<std::string> steps;
};

void pushWindowEvent(Uint8 what, Uint32 windowID) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = windowID;
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error. A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(WindowLifecycle, FocusPausesAndResumesMinimisingIsTheBackgroundStep) {
    VEIL_REQUIRE_GL_VIEW(view);
    LifecycleApp app;
    cc::CCDirector* director = cc::CCDirector::sharedDirector();
    director->setAnimationInterval(1.0 / 30);
    // Creating the window can leave focus or show events in the queue; they would add steps to the
    // first pump.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The context must be current for SDL to report its window, whose id the events need in order
    // to be accepted. SDL uses 0 for no window.
    cc::sdl::MakeCurrent();
    const Uint32 window = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    ASSERT_NE(window, 0u);
    // Clears the record before pumping, so each result holds the steps of the events queued since
    // the previous pump.
    auto pump = [&] {
        app.steps.clear();
        cc::sdl::PumpEvents();
        return app.steps;
    };

    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, window);  // already active: nothing
    EXPECT_EQ(pump(), Lines{});

    // Two losses give one step, since the second finds the application already inactive.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, window);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, window);
    EXPECT_EQ(pump(), Lines{"resign"});
    EXPECT_TRUE(director->isPaused());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.25);
    EXPECT_EQ(cc::CCDirectorCaller::sharedDirectorCaller()->getFrameInterval(), 15);

    // Focus is already lost, so minimising adds the background step without a second "resign".
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED, window);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED, window);
    EXPECT_EQ(pump(), Lines{"background"});
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED, window);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED, window);  // as after un-maximising: no second step
    EXPECT_EQ(pump(), Lines{"foreground"});
    EXPECT_TRUE(director->isPaused()) << "active again only with the focus";

    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, window);
    EXPECT_EQ(pump(), Lines{"active"});
    EXPECT_FALSE(director->isPaused());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 30);
    EXPECT_EQ(cc::CCDirectorCaller::sharedDirectorCaller()->getFrameInterval(), 2);

    // Minimised straight from active: inactive first, as an application that
    // goes to the background; events of another window are not ours.
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED, window + 1000);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, window + 1000);
    EXPECT_EQ(pump(), Lines{});
    // The four steps come from three events in one pump: minimising while active yields both
    // "resign" and "background".
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED, window);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED, window);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, window);
    EXPECT_EQ(pump(), (Lines{"resign", "background", "foreground", "active"}));
    EXPECT_FALSE(director->isPaused());
}

TEST(WindowLifecycle, LowMemoryReachesTheMemoryWarningHookWhichPurgesThePathCache) {
    VEIL_REQUIRE_GL_VIEW(view);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    TempDir dir("lowmemory");
    ASSERT_TRUE(dir.write("late/a.txt", "late"));
    // Written so that the early folder exists; the file itself is not looked up.
    ASSERT_TRUE(dir.write("early/keep.txt", ""));
    cc::CCFileUtils* files = cc::CCFileUtils::sharedFileUtils();
    const std::vector<std::string> saved = files->getSearchPaths();
    files->setSearchPaths({dir.folder() + "early/", dir.folder() + "late/"});
    EXPECT_EQ(files->fullPathForFilename("a.txt"), dir.file("late/a.txt"));
    // A file that appears in an earlier folder is found only once the cache is dropped.
    ASSERT_TRUE(dir.write("early/a.txt", "early"));
    // The lookup still gives the late file because the earlier result is cached, which proves
    // there is a cache for the warning to drop.
    EXPECT_EQ(files->fullPathForFilename("a.txt"), dir.file("late/a.txt"));

    // Created before the event is pumped, as the current application object is what receives the
    // warning.
    LifecycleApp app;
    SDL_Event e{};
    e.type = SDL_APP_LOWMEMORY;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    cc::sdl::PumpEvents();
    EXPECT_EQ(app.steps, Lines{"memory"});
    EXPECT_EQ(files->fullPathForFilename("a.txt"), dir.file("early/a.txt"));
    // The file utilities are shared by the whole process, and the temporary folders vanish with
    // this test.
    files->setSearchPaths(saved);
}

// ---- what the application reports ----

TEST(ApplicationInfo, LanguageFromTheLocale) {
    // The language is the part before the first '_', '-', '.' or '@', compared without regard to
    // case: "ZH_tw" is Chinese, but "zhx_CN" is not. Unsupported languages, the C and POSIX
    // locales, an empty string and null fall back to English.
    const std::pair<const char*, cc::ccLanguageType> cases[] = {
        {"en_US.UTF-8", cc::kLanguageEnglish}, {"zh_CN.UTF-8", cc::kLanguageChinese},
        {"fr_FR", cc::kLanguageFrench},        {"it_IT@euro", cc::kLanguageItalian},
        {"de", cc::kLanguageGerman},           {"es-ES", cc::kLanguageSpanish},
        {"ru_RU.KOI8-R", cc::kLanguageRussian}, {"ko_KR", cc::kLanguageKorean},
        {"ja_JP.eucJP", cc::kLanguageJapanese}, {"hu_HU", cc::kLanguageHungarian},
        {"pt_BR", cc::kLanguagePortuguese},    {"ar_EG", cc::kLanguageArabic},
        {"ZH_tw", cc::kLanguageChinese},       {"nl_NL.UTF-8", cc::kLanguageEnglish},
        {"C", cc::kLanguageEnglish},           {"POSIX", cc::kLanguageEnglish},
        {"", cc::kLanguageEnglish},            {"zhx_CN", cc::kLanguageEnglish},
        {"abcdefghijklmnop", cc::kLanguageEnglish}, {nullptr, cc::kLanguageEnglish},
    };
    for (const auto& c : cases) {
        // Null is replaced in the message, because streaming a null char pointer is undefined.
        EXPECT_EQ(cc::CCApplication::languageFromLocale(c.first), c.second) << (c.first ? c.first : "(null)");
    }
}

TEST(ApplicationInfo, EnvironmentPicksLanguageAndDeviceKind) {
    IntervalApp app;
    // LC_ALL takes precedence over LANG, so Japanese wins while both are set, and German shows
    // once LC_ALL is removed.
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(app.getCurrentLanguage(), cc::kLanguageJapanese);
    unsetenv("LC_ALL");
    EXPECT_EQ(app.getCurrentLanguage(), cc::kLanguageGerman);

    // Cleared first in case the surrounding environment has it set, and again at the end so that
    // later tests see the phone kind.
    unsetenv("VEIL_TABLET");
    EXPECT_EQ(app.getTargetPlatform(), cc::kTargetIphone);
    setenv("VEIL_TABLET", "1", 1);
    EXPECT_EQ(app.getTargetPlatform(), cc::kTargetIpad);
    unsetenv("VEIL_TABLET");
}

}  // namespace
