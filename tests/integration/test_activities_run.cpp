// veilclient headless at 960 x 640 plays activities.input against devserver
// --bounty 3 --server-time 16:00: a bounty task is accepted and the list
// refreshed for gold on the bounty page; the activity list's go button walks
// to an activity and the quest log opens from the town; on the daily activity
// page the first gift box is claimed. The saved pages show the refreshed
// stars, the activities and their goods, the quest log's row, the rows'
// buttons, the point bar's fill and the claimed box.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

// Pixels of two equal areas that differ by more than the tolerance.
int ActivitiesDiffer(const Png& png, int x0, int y0, int x1, int y1, int w, int h)
{
    int n = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) n += colourDiff(pixelAt(png, x0 + x, y0 + y), pixelAt(png, x1 + x, y1 + y)) > 40;
    }
    return n;
}

TEST(integration_activities, bounty_tasks_and_the_daily_gift_boxes)
{
    DevServerProcess server({"--world", "--bounty", "3", "--server-time", "16:00"});
    ASSERT_TRUE(server.ok());
    TempDir dir("activitiesrun");
    const std::string shot = dir.file("last.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(
        devRunArgs(server.httpPort(), std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/activities.input", shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    // Nothing these pages name is missing.
    for (const std::string& line : missingLines(run.out)) {
        for (const char* name : {"bountymissionpage", "dailyactivitypointpage", "huodongpage", "taskpage", "beijing_",
                                 "dianji", "ImageSet",
                                 "imageset", "(StaticNormal", "(GroupBoxNormal/", "(ScrollbarNormal/"}) {
            EXPECT_EQ(line.find(name), std::string::npos) << line;
        }
    }

    EXPECT_EQ(server.grep("s_addquest bounty 6001").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("bounty refresh 1/241").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("box claim sub-id 286 box 1").size(), 1u) << server.log();

    // bountymissionpage.xml: the first row's stars from (65, 455), 28 apart;
    // the refresh gave it two (red), the third place stays empty.
    const Png bounty = readPng(dir.file("bounty.png"));
    ASSERT_TRUE(bounty.ok);
    const auto red = [](const Rgb& p) { return p.r > 160 && p.g < 90 && p.b < 90; };
    EXPECT_GT(countPixels(bounty, 97, 460, 117, 478, red), 40) << "second star";
    EXPECT_EQ(countPixels(bounty, 125, 460, 145, 478, red), 0) << "no third star";
    // The accept button (790-920 x 40-96) shows its caption in light strokes
    // on blue: after the refresh every task is open again.
    const auto light = [](const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    const auto blue = [](const Rgb& p) { return p.b > p.r + 60 && p.b > 150; };
    EXPECT_GT(countPixels(bounty, 795, 45, 915, 91, blue), 1000);
    EXPECT_GT(countPixels(bounty, 795, 45, 915, 91, light), 20);

    // huodongpage.xml at level 12, seven entries by level: row 0 (the
    // invasion, selected) names itself in pale text in 2006 (135-435 x
    // 485-515); row 1's icon (the mine's purple tile) sits in its 2005 cell 91
    // lower (55-115 x 362-422); the selected entry's first goods (money, gold
    // tile) in cell 3003 (612-672 x 287-347); go (2004) is blue with a light
    // caption.
    const Png huodong = readPng(dir.file("huodong.png"));
    ASSERT_TRUE(huodong.ok);
    const auto pale = [](const Rgb& p) { return p.r > 170 && p.g > 160 && p.b > 140; };
    const auto purple = [](const Rgb& p) { return p.r > 80 && p.b > 120 && p.g < 80; };
    const auto gold = [](const Rgb& p) { return p.r > 180 && p.g > 140 && p.b < 100; };
    EXPECT_GT(countPixels(huodong, 135, 485, 330, 515, pale), 40) << "row 0's name";
    EXPECT_GT(countPixels(huodong, 55, 362, 115, 422, purple), 2000) << "row 1's icon";
    EXPECT_GT(countPixels(huodong, 612, 287, 672, 347, gold), 1500) << "the first goods";
    EXPECT_GT(countPixels(huodong, 685, 73, 815, 113, blue), 1500) << "go";
    EXPECT_GT(countPixels(huodong, 685, 73, 815, 113, light), 20) << "go's caption";

    // taskpage.xml: the world's running main task in row 0 (60-890 x
    // 350-490): its go button (710-860 x 395-445) blue with a light caption,
    // its title strip near black at the row's upper part (the quest titles'
    // gold, blue and green read on it), its target line pale; no
    // second row below it.
    const Png questlog = readPng(dir.file("questlog.png"));
    ASSERT_TRUE(questlog.ok);
    const auto strip = [](const Rgb& p) { return p.r < 60 && p.g < 60 && p.b < 60; };
    EXPECT_GT(countPixels(questlog, 715, 400, 855, 440, blue), 1500) << "row 0's button";
    const auto caption = [](const Rgb& p) { return p.r > 200 && p.g > 170 && p.b > 120 && p.b < 200; };
    EXPECT_GT(countPixels(questlog, 715, 400, 855, 440, caption), 20) << "its caption";
    EXPECT_GT(countPixels(questlog, 92, 436, 420, 468, strip), 3000) << "the title strip";
    EXPECT_GT(countPixels(questlog, 100, 400, 380, 432, pale), 40) << "the target line";
    EXPECT_EQ(countPixels(questlog, 70, 60, 880, 330, blue), 0) << "one row only";

    // dailyactivitypointpage.xml at 16:00 without a month card: row 0 (the
    // card, "buy") has a blue button at 535-685 x 377-426, rows 1 and 2 (the
    // stamina rows, outside their hours) grey disabled ones 143 lower each.
    const Png daily = readPng(dir.file("daily.png"));
    ASSERT_TRUE(daily.ok);
    const auto grey = [](const Rgb& p) {
        return p.r > 130 && p.r < 210 && std::abs(p.r - p.g) < 12 && std::abs(p.g - p.b) < 12;
    };
    EXPECT_GT(countPixels(daily, 545, 385, 675, 418, blue), 1500) << "row 0's button";
    EXPECT_GT(countPixels(daily, 545, 242, 675, 275, grey), 1500) << "row 1's button";
    EXPECT_GT(countPixels(daily, 545, 99, 675, 132, grey), 1500) << "row 2's button";
    const auto dark = [](const Rgb& p) { return p.r < 60 && p.g < 60 && p.b < 60; };
    EXPECT_GT(countPixels(daily, 545, 385, 675, 418, dark), 20) << "row 0's caption in black";
    // The point bar 3201 (855-885 x 95-455): 40 of 100 points fill it from 95 to 239.
    const auto fill = [](const Rgb& p) { return p.r > 180 && p.g < 80; };
    EXPECT_GT(countPixels(daily, 860, 110, 880, 220, fill), 1500);
    EXPECT_EQ(countPixels(daily, 860, 260, 880, 440, fill), 0);
    // Box 0 (770-826 x 111-167), claimed, shows its opened icon: it differs
    // from box 2 (locked, closed icon) 144 higher; its label reads light.
    EXPECT_GT(ActivitiesDiffer(daily, 774, 115, 774, 259, 48, 48), 40);
    const auto label = [](const Rgb& p) { return p.r > 200 && p.g > 170; };
    EXPECT_GT(countPixels(daily, 760, 95, 840, 112, label), 10);
}

}  // namespace
