// veilclient headless at 960 x 640 plays tests/fixtures/tower.input against
// devserver's sample world with --open-tower: the town's load opens the
// endless tower through the public script's entry, the start button
// continues the run and the first floor cell starts floor 1.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"

namespace {

TEST(integration_tower, the_tower_opens_from_town_and_starts_a_run)
{
    DevServerProcess server({"--world", "--open-tower"});
    ASSERT_TRUE(server.ok());
    TempDir dir("towerrun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/tower.input";
    const std::string pageShot = dir.file("tower-page.png");
    const std::string shot = dir.file("tower.png");
    const std::string args = devRunArgs(server.httpPort(), scriptPath, shot);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    EXPECT_EQ(server.grep("tower entry sent").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("s_continuetower").size(), 1u) << server.log();
    const auto started = server.grep("s_starttower");
    ASSERT_EQ(started.size(), 1u) << server.log();

    const Png page = readPng(pageShot);
    ASSERT_TRUE(page.ok);
    // endlesstrialpage.xml: the start button at 780-920 x 110-160, the
    // reward slots at 540-870 x 260-350.
    EXPECT_GT(drawnPixels(page, 780, 110, 920, 160, 5, 5), 500) << "the start button";
}

}  // namespace
