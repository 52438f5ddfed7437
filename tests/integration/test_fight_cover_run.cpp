// veilclient headless at 960 x 640 in devserver's town while the camera
// shakes as hard as it can: the scene's backdrop still covers the view's top
// and bottom rows (a shake moves the look-at point by up to one unit up or
// down, and the view is 8 units high), so no black strip shows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(integration_fight_cover, a_camera_shake_shows_no_black_strip)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("shake");
    const std::string shot = dir.file("last.png");
    const std::string args =
        devRunArgs(server.httpPort(), std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/fight-shake.input", shot);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    // The rows the pages leave to the scene: the top row right of the
    // player's panel and left of the task button, the bottom row either side
    // of the chat strip (240-720).
    const auto black = [](const Rgb& p) { return p.r + p.g + p.b < 30; };
    for (const char* name : {"shake1", "shake2", "shake3", "shake4"}) {
        const Png frame = readPng(dir.file(std::string(name) + ".png"));
        ASSERT_TRUE(frame.ok) << name;
        EXPECT_EQ(countPixels(frame, 0, 0, 230, 2, black) + countPixels(frame, 730, 0, 960, 2, black), 0)
            << name << ": a black strip at the bottom";
        EXPECT_EQ(countPixels(frame, 400, 638, 490, 640, black), 0) << name << ": a black strip at the top";
    }
}

}  // namespace
