// The veilclient program run as a user runs it: headless frames, the
// screenshot, and the command line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientRun.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(Veilclient, HeadlessRunDrawsNinetyFramesAndSavesTheLastOne) {
    TempDir dir("veilclient");
    ASSERT_FALSE(dir.path().empty());
    const std::string shot = dir.file("last frame.png");
    const RunResult run = runClient("--assets " + quoted(std::string(VEIL_SOURCE_DIR) + "/assets") +
                                    " --frames 90 --screenshot " + quoted(shot));

    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(lastLine(run.out), shot);
    // 90 frames at 30 a second: every second refresh of the 60 Hz clock.
    EXPECT_GE(run.seconds, 2.9);

    const Png png = readPng(shot);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 1024u);
    EXPECT_EQ(png.height, 768u);
    // Three seconds in, the start-up page shows its splash: logos fading in on
    // opaque white, so the corners are white and the logos are not.
    const auto white = [&](size_t x, size_t y) {
        const size_t i = (y * png.width + x) * 4;
        return png.rgba[i] > 250 && png.rgba[i + 1] > 250 && png.rgba[i + 2] > 250 && png.rgba[i + 3] > 250;
    };
    EXPECT_TRUE(white(0, 0));
    EXPECT_TRUE(white(png.width - 1, png.height - 1));
    size_t offWhite = 0;
    for (size_t y = 0; y < png.height; ++y) {
        for (size_t x = 0; x < png.width; ++x) offWhite += !white(x, y);
    }
    EXPECT_GT(offWhite, 1000u) << "the splash logo is drawn";
    // Written in place by rename: no temporary file is left beside it.
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"last frame.png"}));
}

TEST(Veilclient, WindowSizeOptionSizesTheFrame) {
    TempDir dir("veilclient");
    const std::string shot = dir.file("small.png");
    const RunResult run = runClient("--width 640 --height 480 --frames 3 --screenshot " + quoted(shot));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const Png png = readPng(shot);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 640u);
    EXPECT_EQ(png.height, 480u);
}

TEST(Veilclient, BadCommandLinesAreRefused) {
    const char* cases[] = {
        "--frames 0", "--frames -3", "--frames 12abc", "--frames", "--width 0", "--height 99999",
        "--assets", "--screenshot", "--bogus", "--login-server", "--login-server 127.0.0.1",
        "--login-server :51109", "--login-server host:0", "--login-server host:70000",
    };
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        const RunResult run = runClient(std::string(args) + " 2>/dev/null");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
