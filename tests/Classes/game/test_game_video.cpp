// The intro video: a clip made here with FFmpeg's encoder plays over the
// headless view, takes the touches while it shows, skips on a single finger
// lifted in the upper right, and leaves no overlay when it ends.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <utility>
#include <vector>

#include "CCDirector.h"
#include "GLTestContext.h"
#include "GameTestSupport.h"
#include "VideoClip.h"
#include "cocoa/CCSet.h"
#include "platform/linux/CCVideoPlayer.h"
#include "platform/linux/PlatformBridge.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "vxInput/vxInput.h"

namespace {

// A clip is encoded into the test's writable folder, started through the platform bridge, and then
// checked by pixels, clock ticks or touches. The player is reached through static calls, so its
// playing state and its no-skip flag outlive a single test; the fixture therefore cancels playback
// on both sides and clears the flag at the start. Tests call PlayRedClip first, since touches and
// frames mean something different once no clip is showing. Playing and overlay are checked
// together because they must begin and end as a pair.
class VideoTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        cc::CCVideoPlayer::cancelPlaying();
        cc::CCVideoPlayer::setNoSkip(false);
    }
    void TearDown() override
    {
        // Playback is stopped before the base fixture is torn down, the reverse of the order in
        // SetUp.
        cc::CCVideoPlayer::cancelPlaying();
        GameTest::TearDown();
    }

    // A red one-second clip in the writable folder, played as the bridge does.
    void PlayRedClip()
    {
        // Ten frames at ten per second make the one second that the timing test counts on. The
        // file must exist under this name before the bridge call, which passes no name of its own.
        ASSERT_TRUE(WriteSolidClip(m_writable.file("xcm.mp4"), 64, 48, 10, 10, 0xFF0000));
        cc::CallJavaFunction(7, "");
        ASSERT_TRUE(cc::CCVideoPlayer::isPlaying());
        ASSERT_TRUE(cc::CCVideoPlayer::hasOverlay());
    }

    // Fingers down together at design points (y down), then up together.
    static void Touch(const std::vector<std::pair<float, float>>& points)
    {
        cc::CCSet* set = new cc::CCSet();
        int id = 1;
        for (const auto& p : points) {
            cc::CCTouch* touch = new cc::CCTouch();
            // Each finger gets its own id, so two points count as two fingers and not as one that
            // moved.
            touch->setTouchInfo(id++, p.first, p.second);
            set->addObject(touch);
            // The set holds its own reference, so the local one is given up here; releasing the
            // set later frees the touches.
            touch->release();
        }
        cc::CCTouchDispatcher* dispatcher = cc::CCDirector::sharedDirector()->getTouchDispatcher();
        dispatcher->touchesBegan(set, nullptr);
        dispatcher->touchesEnded(set, nullptr);
        set->release();
    }
};

TEST_F(VideoTest, ClipShowsOverTheView)
{
    PlayRedClip();
    // The view is cleared to blue first, so red pixels can only come from drawFrame.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    cc::CCVideoPlayer::drawFrame();
    const Rgba centre = GLTestContext::readPixel(GLTestContext::kWidth / 2, GLTestContext::kHeight / 2);
    EXPECT_TRUE(GLTestContext::colorNear(centre, Rgba{255, 0, 0, 255}, 24)) << centre;
    // A pixel near the corner shows that the clip fills the view without a border. The tolerance
    // of 24 allows for colour lost in video encoding.
    const Rgba corner = GLTestContext::readPixel(2, 2);
    EXPECT_TRUE(GLTestContext::colorNear(corner, Rgba{255, 0, 0, 255}, 24)) << corner;
}

TEST_F(VideoTest, DirectorDrawsItAfterTheSceneAndItEndsWithItsClip)
{
    PlayRedClip();
    Tick(500);
    EXPECT_TRUE(cc::CCVideoPlayer::isPlaying());
    // 500 + 600 = 1100 ms passes the end of the one-second clip, while the first 500 ms stay
    // inside it.
    Tick(600);
    EXPECT_FALSE(cc::CCVideoPlayer::isPlaying());
    EXPECT_FALSE(cc::CCVideoPlayer::hasOverlay());
    // The hook must be gone too, or the director would go on calling an overlay that has ended.
    EXPECT_EQ(cc::CCDirector::sharedDirector()->getOverlayHook(), nullptr);
}

TEST_F(VideoTest, SkipTable)
{
    // Points are fractions of the window size, so the table holds for any design resolution.
    const cc::CCSize win = cc::CCDirector::sharedDirector()->getWinSize();
    const float w = win.width;
    const float h = win.height;
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> fingers;
        bool noSkip;
        bool skips;
    };
    const Case cases[] = {
        {"upper right", {{0.9f * w, 0.1f * h}}, false, true},
        {"lower right", {{0.9f * w, 0.9f * h}}, false, false},
        {"left 70 %", {{0.5f * w, 0.1f * h}}, false, false},
        {"two fingers", {{0.9f * w, 0.1f * h}, {0.95f * w, 0.2f * h}}, false, false},
        {"skipping forbidden", {{0.9f * w, 0.1f * h}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts its own clip, because a case that skips has ended the one before.
        PlayRedClip();
        cc::CCVideoPlayer::setNoSkip(c.noSkip);
        Touch(c.fingers);
        EXPECT_EQ(cc::CCVideoPlayer::isPlaying(), !c.skips);
        EXPECT_EQ(cc::CCVideoPlayer::hasOverlay(), !c.skips);
        cc::CCVideoPlayer::cancelPlaying();
        // The flag is static and would otherwise forbid skipping in the next case.
        cc::CCVideoPlayer::setNoSkip(false);
        EXPECT_FALSE(cc::CCVideoPlayer::hasOverlay());
    }
}

TEST_F(VideoTest, TouchesGoToTheVideoWhileItShows)
{
    PlayRedClip();
    // A point in the upper left does not skip, so the clip is still showing when the frame runs.
    Touch({{10, 10}});
    Frame();
    EXPECT_EQ(vx::input::Manager::GetInstance()->GetCurTouchesEvent()->type, vx::input::TOUCHES_NONE);
    cc::CCVideoPlayer::cancelPlaying();
    Touch({{10, 10}});
    Frame();
    // The same touch now reaches the input manager. After one frame the current event is the began
    // one, although the ended one was dispatched as well.
    EXPECT_EQ(vx::input::Manager::GetInstance()->GetCurTouchesEvent()->type, vx::input::TOUCHES_BEGAN);
}

TEST_F(VideoTest, MissingOrBrokenFilePlaysNothing)
{
    // No clip has been written yet, so this call covers the missing file; the next one finds a
    // file that cannot be decoded.
    cc::CallJavaFunction(7, "");
    EXPECT_FALSE(cc::CCVideoPlayer::isPlaying());
    EXPECT_FALSE(cc::CCVideoPlayer::hasOverlay());
    ASSERT_TRUE(m_writable.write("xcm.mp4", "not a video at all"));
    cc::CallJavaFunction(7, "");
    EXPECT_FALSE(cc::CCVideoPlayer::isPlaying());
    EXPECT_FALSE(cc::CCVideoPlayer::hasOverlay());
    // A path that leaves the folder and a resource name without an extension are both turned down.
    cc::CCVideoPlayer::playMovieWithFile("../xcm.mp4");
    cc::CCVideoPlayer::playMovieWithResourceFile("nodot");
    EXPECT_FALSE(cc::CCVideoPlayer::isPlaying());
}

}  // namespace
