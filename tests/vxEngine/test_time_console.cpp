// The engine's clock access follows the director's game clock; the engine
// console writes through the platform log.

#include <gtest/gtest.h>

#include <string>

#include "CCDirector.h"
#include "platform/CCClock.h"
#include "vxConsole.h"
#include "vxTime.h"

namespace {

TEST(VxTime, FollowsTheDirectorsGameClock)
{
    cc::clock::ManualClock clock(1'000'000'000'000LL);
    cc::CCDirector* director = cc::CCDirector::sharedDirector();
    director->mainLoop();  // measure from now on

    struct Step {
        float ratio;
        int realMillis;
        uint32_t elapse;
    };
    // Game time is real time multiplied by the ratio: 40 ms at 0.5 gives 20, 10 ms at 2 gives 20,
    // and a ratio of 0 stands still even over 5000 ms. The last step has ratio 1, which leaves the
    // shared director at normal speed.
    const Step steps[] = {
        {1.0f, 40, 40},
        {0.5f, 40, 20},
        {1.0f, 0, 0},
        {0.0f, 100, 0},
        {0.0f, 5000, 0},
        {2.0f, 10, 20},
        {1.0f, 33, 33},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.ratio);
        vx::time::SetTimeRadio(s.ratio);
        // Read after the ratio changes and before the clock moves, so a jump caused by
        // SetTimeRadio() itself would not be hidden.
        const uint32_t before = vx::time::GetCurTime();
        clock.AdvanceMillis(s.realMillis);
        director->mainLoop();
        EXPECT_EQ(s.elapse, vx::time::GetTimeElapse());
        EXPECT_EQ(before + s.elapse, vx::time::GetCurTime());
        EXPECT_EQ(before + s.elapse, director->getCurTime());
        // Real time still reaches the scheduler.
        EXPECT_FLOAT_EQ(s.realMillis / 1000.0f, director->getDeltaTime());
    }
    EXPECT_FLOAT_EQ(1.0f, director->getTimeRatio());
}

// Takes a plain function pointer, so only lambdas without captures can be passed. The console is
// switched off again before returning, whatever the caller asked for.
std::string Console(bool enabled, void (*write)())
{
    vx::console::EnableConsole(enabled);
    testing::internal::CaptureStdout();
    write();
    std::string out = testing::internal::GetCapturedStdout();
    vx::console::EnableConsole(false);
    return out;
}

TEST(VxConsole, WritesThroughTheLogOnlyWhenEnabled)
{
    struct Case {
        const char* what;
        void (*write)();
        std::string expected;
    };
    const std::string longText(1500, 'k');
    // The lambdas below cannot capture longText, so they reach it through this static pointer,
    // which is set again on each run because longText is a local.
    static const std::string* s_long = nullptr;
    s_long = &longText;
    // The log adds its own newline, hence two after "ui". Percent signs inside an argument must
    // not be formatted a second time, and 1500 characters are cut to 1023 before the newline is
    // added.
    const Case cases[] = {
        {"formatted", [] { vx::console::Output("tex %d of %s\n", 3, "ui"); }, "CC: tex 3 of ui\n\n"},
        {"every level", [] {
             vx::console::OutputEx(9, "a");
             vx::console::OutputEx(12, "b");
             vx::console::OutputEx(14, "c");
         }, "CC: a\nCC: b\nCC: c\n"},
        {"percent stays literal", [] { vx::console::Output("%s", "50% off %d %s"); }, "CC: 50% off %d %s\n"},
        {"cut at 1023 bytes", [] { vx::console::OutputEx(10, "%s", s_long->c_str()); },
         "CC: " + std::string(1023, 'k') + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, Console(true, c.write));
        EXPECT_EQ("", Console(false, c.write));
    }
    vx::console::Destroy();
}

}  // namespace
