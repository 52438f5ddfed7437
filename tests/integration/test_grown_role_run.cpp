// veilclient headless at 960 x 640 plays tests/fixtures/grown-role.input
// against devserver's sample world with a grown role (--role-level 25,
// --level-line, --teleport-task): from the town, by taps only, the tracker's
// main task is handed in to the merchant and its level line then opens the
// experience help, its circle task's walk the chapter
// map, the boss challenge page's summon card the summon page and the sword's
// strengthening, short of its gems, the gold supplement page. Each wait of
// the script ends the run with status 1 when its page does not show.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(integration_grown_role, tracker_boss_and_upgrade_pages_by_taps_from_the_town)
{
    DevServerProcess server({"--world", "--role-level", "25", "--level-line", "--teleport-task"});
    ASSERT_TRUE(server.ok());
    TempDir dir("grownrole");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/grown-role.input";
    const std::string shot = dir.file("last.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    // The merchant took the main task; the level line accepts nothing. The
    // summon page came from the server's list.
    EXPECT_EQ(server.grep("quest turn-in 1004").size(), 1u) << server.log();
    EXPECT_TRUE(server.grep("quest accept 1005").empty()) << server.log();
    EXPECT_EQ(server.grep("summon boss list asked").size(), 1u) << server.log();

    for (const char* name : {"experience-help", "chapter-map", "summon-boss", "gold-supplement"}) {
        const Png page = readPng(dir.file(std::string(name) + ".png"));
        ASSERT_TRUE(page.ok) << name;
        EXPECT_EQ(page.width, 960u) << name;
    }
    // customsselectpage.xml: stage 1001's icon at 150-230 x 300-380 on chapter 1's strip.
    const Png map = readPng(dir.file("chapter-map.png"));
    EXPECT_GT(drawnPixels(map, 155, 305, 225, 375, 800, 150), 2000) << "stage 1001's icon";
}

}  // namespace
