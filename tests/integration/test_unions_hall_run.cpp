// veilclient headless at 960 x 640 plays unions-hall.input against devserver
// --training --server-time 12:00: the training page opens on the server's
// training info and lists its nine members beside the side function bar; the
// union hall takes a donation of money, which the server answers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(integration_unions_hall, training_members_and_a_hall_donation)
{
    DevServerProcess server({"--world", "--training", "--server-time", "12:00"});
    ASSERT_TRUE(server.ok());
    TempDir dir("unionshall");
    const std::string shot = dir.file("last.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(
        devRunArgs(server.httpPort(), std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/unions-hall.input", shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    for (const std::string& line : missingLines(run.out)) {
        for (const char* name : {"mytrainunioninfopage", "unionhallpage", "popup3page", "shanshuo1", "beijing_",
                                 "xuanzheshanshuo", "ImageSet", "imageset", "(StaticNormal", "(GroupBoxNormal/",
                                 "(ScrollbarNormal/", "(DialogDark/", "(ButtonNormal2/"}) {
            EXPECT_EQ(line.find(name), std::string::npos) << line;
        }
    }
    EXPECT_EQ(server.grep("union-info conn").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("union donation of kind 0: contribution 10, funds 5100").size(), 1u) << server.log();

    // mytrainunioninfopage.xml: the member rows (140-900, row i from 406 - 42 i,
    // 40 high) hold black names in the name column (140-320); all eight rows
    // of the first page are filled.
    const Png training = readPng(dir.file("training.png"));
    ASSERT_TRUE(training.ok);
    const auto dark = [](const Rgb& p) { return p.r < 70 && p.g < 70 && p.b < 70; };
    for (int i = 0; i < 8; ++i) {
        const int y = 406 - 42 * i;
        // The own row is orange, the offline ones faint: count every drawn glyph pixel.
        const int n = drawnPixels(training, 180, y + 8, 290, y + 32, 145, y + 20);
        EXPECT_GT(n, 20) << "row " << i;
    }
    EXPECT_GT(countPixels(training, 180, 406 + 8, 290, 406 + 32, dark), 20) << "the first row's name in black";
    // The side function bar (20000-20007 at 20-80, 510 - 64 i): each tab's
    // caption strokes on its tile.
    const auto light = [](const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    for (int i = 0; i < 8; ++i) {
        EXPECT_GT(countPixels(training, 22, 512 - 64 * i, 78, 568 - 64 * i, light), 20) << "tab " << i;
    }
}

}  // namespace
