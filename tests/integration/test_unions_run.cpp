// veilclient headless at 960 x 640 plays tests/fixtures/unions.input against
// devserver's sample world with nine unions and joining refused: the union
// list shows eight rows with the side function bar, the join request names
// the second row's union and the role, and the founding request carries the
// typed name and the badge of the tapped cell; with --training the training
// page lists its nine members beside the side function bar, and the union
// hall takes a donation of money, which the server answers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

uint32_t UnionRunHexU32(const std::string& hex, size_t byteAt)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<uint32_t>(std::stoul(hex.substr((byteAt + static_cast<size_t>(i)) * 2, 2), nullptr, 16));
    }
    return v;
}

TEST(integration_unions, list_join_founding_training_and_a_hall_donation)
{
    DevServerProcess server({"--world", "--unions", "9", "--refuse-join", "--training", "--server-time", "12:00"});
    ASSERT_TRUE(server.ok());
    TempDir dir("unionsrun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/unions.input";
    const std::string shot = dir.file("unions-end.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    EXPECT_EQ(missingResourceLines(run.out, {"unionbadges", "gameunionlistpage", "creategameunionpage", "beijing",
                                             "xuanzheshanshuo", "(StaticNormal", "(GroupBoxNormal/",
                                             "(ScrollbarNormal/", "mytrainunioninfopage", "unionhallpage",
                                             "popup3page", "shanshuo1", "ImageSet", "imageset", "(DialogDark/",
                                             "(ButtonNormal2/"}),
              std::vector<std::string>{})
        << run.out;

    // The list was asked twice; the join names Stormcrow (21) and the role.
    EXPECT_EQ(server.recordedHex("union-list").size(), 2u) << server.log();
    const std::vector<std::string> join = server.recordedHex("union-join");
    ASSERT_EQ(join.size(), 1u) << server.log();
    EXPECT_EQ(join[0], "0198" "00000000" "15000000" "591b0000");
    EXPECT_EQ(server.grep("devserver: union join of 21 refused").size(), 1u);
    // The founding: 138 bytes, the name at 6, the badge of the fourth cell
    // of whichever page the random badge opened (4, 14 or 24).
    const std::vector<std::string> found = server.recordedHex("union-found");
    ASSERT_EQ(found.size(), 1u) << server.log();
    ASSERT_EQ(found[0].size(), 276u);
    EXPECT_EQ(found[0].substr(12, 16), "4f616b68616c6c00") << "Oakhall";
    const uint32_t badge = UnionRunHexU32(found[0], 134);
    EXPECT_TRUE(badge == 4 || badge == 14 || badge == 24) << badge;

    // gameunionlistpage.xml: eight rows 46 apart from y 448 (44 high), each
    // with a dark name in the name column (235-415); the eight side-bar tabs
    // (20-80 x 510 - 64 i, 60 high) with their light captions.
    const Png list = readPng(dir.file("unions.png"));
    ASSERT_TRUE(list.ok);
    auto dark = [](const Rgb& c) { return c.r < 70 && c.g < 70 && c.b < 70; };
    auto light = [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const int y = 448 - 46 * i;
        EXPECT_GT(countPixels(list, 250, y + 8, 400, y + 36, dark), 30) << "the name of row " << i;
        EXPECT_GT(countPixels(list, 22, 512 - 64 * i, 78, 568 - 64 * i, light), 40) << "side-bar tab " << i;
    }
    // creategameunionpage.xml: the ten badge cells (195 + 120 c, 280 - 120 r,
    // 80 square) in their own colours against the panel beside them, the tapped fourth
    // cell framed in white to yellow.
    const Png founding = readPng(dir.file("founding.png"));
    ASSERT_TRUE(founding.ok);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const int x = 195 + 120 * (i % 5), y = 280 - 120 * (i / 5);
        const int drawn = drawnPixels(founding, x + 4, y + 4, x + 76, y + 76, x - 12, y + 40);
        if (badge != 24 || i < 5) {
            EXPECT_GT(drawn, 4000) << "badge cell " << i;
        }
    }
    auto bright = [](const Rgb& c) { return c.r > 200 && c.g > 200; };
    EXPECT_GT(countPixels(founding, 555, 361, 635, 367, bright), 150) << "the frame above the tapped cell";
    EXPECT_LT(countPixels(founding, 435, 361, 515, 367, bright), 10) << "no frame above its neighbour";

    EXPECT_EQ(server.grep("union-info conn").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("union donation of kind 0: contribution 270, funds 5100").size(), 1u) << server.log();

    // mytrainunioninfopage.xml: the member rows (140-900, row i from 406 - 42 i,
    // 40 high) hold black names in the name column (140-320); all eight rows
    // of the first page are filled.
    const Png training = readPng(dir.file("training.png"));
    ASSERT_TRUE(training.ok);
    const auto black = [](const Rgb& p) { return p.r < 70 && p.g < 70 && p.b < 70; };
    for (int i = 0; i < 8; ++i) {
        const int y = 406 - 42 * i;
        // The own row is orange, the offline ones faint: count every drawn glyph pixel.
        const int n = drawnPixels(training, 180, y + 8, 290, y + 32, 145, y + 20);
        EXPECT_GT(n, 20) << "row " << i;
    }
    EXPECT_GT(countPixels(training, 180, 406 + 8, 290, 406 + 32, black), 20) << "the first row's name in black";
    // The side function bar (20000-20007 at 20-80, 510 - 64 i): each tab's
    // caption strokes on its tile.
    const auto lightTab = [](const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    for (int i = 0; i < 8; ++i) {
        EXPECT_GT(countPixels(training, 22, 512 - 64 * i, 78, 568 - 64 * i, lightTab), 20) << "tab " << i;
    }
}

}  // namespace
