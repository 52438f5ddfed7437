// veilclient headless at 960 x 640 plays tests/fixtures/campaign.input against
// devserver's sample world with --sweep-result: the sweep results arrive in
// town and are revealed to the stamp; with --map-task the tracker's main task
// walks to the stage teleport and the chapter map opens on chapter 1;
// stage 1001's detail page asks the server for the stage; the endless tower
// page then continues a run and starts floor 1.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(integration_campaign, sweep_results_chapter_map_and_stage_detail)
{
    // The tower refuses its entries: the page stays for the floor cell.
    DevServerProcess server({"--world", "--sweep-result", "--map-task", "--refuse-tower", "--refuse-stage"});
    ASSERT_TRUE(server.ok());
    TempDir dir("campaignrun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/campaign.input";
    const std::string shot = dir.file("campaign.png");
    const std::string args = devRunArgs(server.httpPort(), scriptPath, shot);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    EXPECT_EQ(server.grep("devserver: sweep result sent").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("devserver: campaign stage request 1001").size(), 1u) << server.log();

    // scenesweeprewardpage.xml: the block column at x 255-705, the first block
    // from y 490 down; the stamp at 380-580 x 300-400 of the last block.
    const Png results = readPng(dir.file("sweep-results.png"));
    ASSERT_TRUE(results.ok);
    EXPECT_GT(drawnPixels(results, 260, 360, 700, 485, 142, 120), 3000) << "the first round's block";
    EXPECT_GT(drawnPixels(results, 270, 60, 700, 140, 142, 120), 500) << "the buttons below the list";
    // The stamp settles in the middle of the last block: x 380-580 at y 230-330 once the list has scrolled.
    const int red = countPixels(results, 385, 235, 575, 325, [](const Rgb& c) { return c.r > 140 && c.g < 80 && c.b < 80; });
    EXPECT_GT(red, 5000) << "the sweep-complete stamp";

    // customsselectpage.xml: the chapter strip at 60-900 x 80-540 shows map_1.jpg
    // (green-brown), stage 1001 at 150-230 x 300-380 and stage 1002 at 330-410 x 380-460.
    const Png map = readPng(dir.file("chapter-map.png"));
    ASSERT_TRUE(map.ok);
    const Rgb back = pixelAt(map, 800, 150);
    EXPECT_LT(colourDiff(back, Rgb{0x3c, 0x5a, 0x2a}), 60) << back.r << "," << back.g << "," << back.b;
    EXPECT_GT(drawnPixels(map, 155, 305, 225, 375, 800, 150), 2000) << "stage 1001's icon";
    EXPECT_GT(drawnPixels(map, 335, 385, 405, 455, 800, 150), 2000) << "stage 1002's icon";

    // newsceneselectpage.xml: the drop cells from x 490 at y 210-270, the
    // enter button at 630-760 x 80-130, the picture at 200-460 x 360-530.
    const Png stage = readPng(dir.file("stage-detail.png"));
    ASSERT_TRUE(stage.ok);
    EXPECT_GT(drawnPixels(stage, 490, 210, 610, 270, 142, 120), 1000) << "the drop cells";
    EXPECT_GT(drawnPixels(stage, 632, 82, 758, 128, 142, 120), 2000) << "the enter button";
    EXPECT_GT(drawnPixels(stage, 205, 365, 455, 525, 142, 120), 5000) << "the picture";

    // The tower: the start button continues the run, the first floor cell starts floor 1.
    // Neither is answered: the run's last request may be logged after the run.
    EXPECT_TRUE(server.waitFor("s_starttower", 10000)) << server.log();
    EXPECT_EQ(server.grep("s_continuetower").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("s_starttower").size(), 1u) << server.log();
    // endlesstrialpage.xml: the start button at 780-920 x 110-160.
    const Png tower = readPng(dir.file("tower-page.png"));
    ASSERT_TRUE(tower.ok);
    EXPECT_GT(drawnPixels(tower, 780, 110, 920, 160, 5, 5), 500) << "the start button";
}

// The town's teleporter (the world map unlocked) opens the world map; an accepted bounty task's way to
// its stage leads to stage 1001, whose sweep (three stars, tickets in the bag)
// asks devserver for one round and shows its result.
TEST(integration_campaign, teleporter_world_map_and_a_stage_sweep_by_taps)
{
    DevServerProcess server({"--world", "--var", "function_worldmap=1", "--bounty", "3", "--sweep-tickets"});
    ASSERT_TRUE(server.ok());
    TempDir dir("mapsweep");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/map-and-sweep.input";
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, dir.file("last.png"), 6000));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    EXPECT_EQ(server.grep("devserver: sweep of scene 1001 mode 0, 1 times").size(), 1u) << server.log();
    for (const char* shot : {"world-map", "stage-sweep", "sweep", "sweep-result"}) {
        EXPECT_TRUE(readPng(dir.file(std::string(shot) + ".png")).ok) << shot;
    }
    for (const std::string& line : missingResourceLines(run.out, {"worldmap", "map_3", "map_4", "scenesweep", "saodangjuan"})) {
        ADD_FAILURE() << line;
    }
}

}  // namespace
