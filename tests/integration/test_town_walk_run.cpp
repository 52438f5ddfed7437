// veilclient headless at 960 x 640 walks the town's road with the stick
// against devserver's sample world (tests/fixtures/town-walk.input). At the
// spawn and at the road's left end the main player's name stands clear of
// the stick's ring; on the road's top row the player stays below the top
// bar; at the far end the name is whole inside the view. In dungeon 2001
// (tests/fixtures/dungeon-walk.input) the name stands clear of the ring at
// the spawn and at the lane's left end too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

struct Extent {
    int count = 0;
    int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1;
};

// Where the pixels near a colour lie (y up, as the layouts count).
Extent Find(const Png& shot, const Rgb& colour, int tolerance)
{
    Extent e;
    for (int y = 0; y < 640; ++y) {
        for (int x = 0; x < 960; ++x) {
            if (colourDiff(pixelAt(shot, x, y), colour) > tolerance) continue;
            ++e.count;
            e.left = std::min(e.left, x);
            e.right = std::max(e.right, x);
            e.bottom = std::min(e.bottom, y);
            e.top = std::max(e.top, y);
        }
    }
    return e;
}

TEST(integration_town_walk, the_player_stays_clear_of_the_stick_and_the_top_bar_and_inside_the_view)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("townwalk");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(
        server.httpPort(), std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/town-walk.input", dir.file("last.png")));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    const Rgb kName{0x10, 0xe6, 0x00};  // the main player's name line
    const Rgb kBody{0x80, 0x30, 0xc0};  // the sample role's body
    const Png spawn = readPng(dir.file("town-spawn.png"));
    ASSERT_TRUE(spawn.ok);
    const Extent name = Find(spawn, kName, 40);
    ASSERT_GT(name.count, 30) << "the name at the spawn";
    for (const char* shotName : {"town-spawn", "town-left"}) {
        SCOPED_TRACE(shotName);
        const Png shot = readPng(dir.file(std::string(shotName) + ".png"));
        ASSERT_TRUE(shot.ok);
        const Extent e = Find(shot, kName, 40);
        EXPECT_GT(e.count, 30) << "the name in view";
        // The idle stick: a ring 196 wide round (156.8, 156.8).
        EXPECT_EQ(countPixels(shot, 58, 58, 255, 255, [&](const Rgb& c) { return colourDiff(c, kName) <= 40; }), 0)
            << "the name (x " << e.left << "-" << e.right << ", y " << e.bottom << "-" << e.top
            << ") under the stick's ring";
    }
    // The top bar: the info bar, the quest tracker and the icon rows reach down to y 400.
    const Png top = readPng(dir.file("town-top.png"));
    ASSERT_TRUE(top.ok);
    const Extent body = Find(top, kBody, 30);
    EXPECT_GT(body.count, 500) << "the player in view";
    EXPECT_LT(body.top, 400) << "the player's body under the top bar";
    EXPECT_GT(Find(top, kName, 40).count, 30) << "the name in view";
    // The far end: the whole name, as wide as at the spawn, clear of the edge.
    const Png right = readPng(dir.file("town-right.png"));
    ASSERT_TRUE(right.ok);
    const Extent far = Find(right, kName, 40);
    EXPECT_GT(far.count, name.count * 6 / 10) << "the name in view";
    EXPECT_GT(far.left, 480) << "the view stops short of the road's end";
    EXPECT_LT(far.right, 950);
    EXPECT_NEAR(far.right - far.left, name.right - name.left, 3) << "as wide as at the spawn";
}

TEST(integration_town_walk, in_the_dungeon_the_player_stays_clear_of_the_stick)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("dungeonwalk");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(
        server.httpPort(), std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/dungeon-walk.input", dir.file("last.png")));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    const Rgb kName{0x10, 0xe6, 0x00};  // the main player's name line
    for (const char* shotName : {"dungeon-spawn", "dungeon-left"}) {
        SCOPED_TRACE(shotName);
        const Png shot = readPng(dir.file(std::string(shotName) + ".png"));
        ASSERT_TRUE(shot.ok);
        const Extent e = Find(shot, kName, 40);
        EXPECT_GT(e.count, 30) << "the name in view";
        // The idle stick: a ring 196 wide round (156.8, 156.8).
        EXPECT_EQ(countPixels(shot, 58, 58, 255, 255, [&](const Rgb& c) { return colourDiff(c, kName) <= 40; }), 0)
            << "the name (x " << e.left << "-" << e.right << ", y " << e.bottom << "-" << e.top
            << ") under the stick's ring";
    }
}

}  // namespace
