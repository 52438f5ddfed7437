// veilclient headless at 960 x 640 plays tests/fixtures/modes.input against
// devserver's sample world: from the town the escort starts a vehicle, the
// mentor trial asks for its mentor and is fought and lost, the limit-kill page pays for its
// default cave, the world map opens on map 1 with the painting, the badges and
// the pin, and a tap on the cave region asks for scene 1114.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(integration_modes, limit_kill_and_world_map)
{
    // The mentor strikes hard enough to win his trial; the cave's hunt ends
    // a second after it begins, its result leading back to town.
    DevServerProcess server({"--world", "--mentor-attack", "2000", "--limit-kill-time", "1000"});
    ASSERT_TRUE(server.ok());
    TempDir dir("modesrun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/modes.input";
    const std::string shot = dir.file("modes.png");
    const std::string args = devRunArgs(server.httpPort(), scriptPath, shot);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    // The sample role (level 12, 320 gold, 45 energy) gets the second cave
    // (levels 1, 1, 20, 30) by default and pays for it.
    const auto escort = server.grep("scene escort start");
    ASSERT_EQ(escort.size(), 1u) << server.log();
    EXPECT_NE(escort[0].find("01f700000000" "67000000"), std::string::npos) << escort[0];
    EXPECT_EQ(server.grep("escort start star 1 avoid war 0").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("scene daoshimonsterdata").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("devserver: limit-kill entry cave 2").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("s_payhuntbeast").empty(), false) << server.log();
    // The mentor's answer asks for scene 1114 (admitted); the cave region's
    // tap asks for it again (devserver refuses it without a mentor asked for).
    EXPECT_EQ(server.grep("devserver: scene request 1114 level 0").size(), 2u) << server.log();

    // worldmappage.xml: the map area 40-920 x 40-580 shows map_3.jpg
    // (0x2a3c5a) at the left; map 1's picture (0xc08040) at 340-468 x 246-374
    // with its badge at 325-351 x 251-277 (the number in magenta) and the pin
    // (red, 379-401 x 236-258).
    const Png map = readPng(dir.file("world-map.png"));
    ASSERT_TRUE(map.ok);
    const Rgb paint = pixelAt(map, 150, 500);
    EXPECT_LT(colourDiff(paint, Rgb{0x2a, 0x3c, 0x5a}), 40) << paint.r << "," << paint.g << "," << paint.b;
    const int region = countPixels(map, 345, 290, 465, 370, [](const Rgb& c) {
        return colourDiff(c, Rgb{0xc0, 0x80, 0x40}) < 40;
    });
    EXPECT_GT(region, 3000) << "map 1's region picture";
    const int badge = countPixels(map, 325, 251, 351, 277, [](const Rgb& c) { return c.r > 150 && c.g < 80 && c.b > 40; });
    EXPECT_GT(badge, 5) << "the badge's number";
    const int pin = countPixels(map, 379, 236, 401, 258, [](const Rgb& c) { return c.r > 180 && c.g < 60 && c.b < 60; });
    EXPECT_GT(pin, 30) << "the pin";
}

}  // namespace
