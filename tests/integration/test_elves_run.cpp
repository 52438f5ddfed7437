// veilclient headless at 960 x 640 plays tests/fixtures/elves.input against
// devserver's sample world with --open-elves: the town opens the elves main
// page (259 asked and answered), its free extraction sends the 74-byte 263,
// the result page counts the duplicate's star experience up (its stars and
// amount digits drawn), and its back button brings the main page back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"

namespace {

TEST(integration_elves, the_extraction_result_counts_up_and_goes_back)
{
    DevServerProcess server({"--world", "--open-elves"});
    ASSERT_TRUE(server.ok());
    TempDir dir("elvesrun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/elves.input";
    const std::string drawShot = dir.file("elves-draw.png");
    const std::string shot = dir.file("last.png");
    const std::string args = devRunArgs(server.httpPort(), scriptPath, shot);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos);

    // The list was asked on opening and again by the back button; one extraction of kind 1: 74 bytes with
    // 0xFFFFFFFF at 54 (the frame may pad it).
    EXPECT_EQ(server.grep("elves request 259").size(), 2u) << server.log();
    EXPECT_EQ(server.grep("elves request 263").size(), 1u) << server.log();
    const auto recorded = server.grep("scene elves-draw");
    ASSERT_EQ(recorded.size(), 1u) << server.log();
    const std::string hex = recorded[0].substr(recorded[0].find("bytes ") + 6);
    ASSERT_GE(hex.size(), 148u) << recorded[0];
    EXPECT_EQ(hex.substr(0, 28), "01f70000000007010000" "01000000") << recorded[0];
    EXPECT_EQ(hex.substr(108, 8), "ffffffff") << recorded[0];
    EXPECT_EQ(hex.substr(116, 32), std::string(32, '0')) << recorded[0];

    const Png page = readPng(drawShot);
    ASSERT_TRUE(page.ok);
    ASSERT_EQ(page.width, 960u);
    ASSERT_EQ(page.height, 640u);
    auto near = [&](int left, int bottom, int right, int top, const Rgb& colour) {
        int n = 0;
        for (int y = bottom; y < top; ++y) {
            for (int x = left; x < right; ++x) n += colourDiff(pixelAt(page, x, y), colour) < 40 ? 1 : 0;
        }
        return n;
    };
    // elvesanimationpage.xml: stars 4000 at 330,256 (icons 43 lit, 38 unlit of the common set, 34 x 33);
    // the amount 4005 at 460,166 (200 x 40): digit icons of image set 1 (0 red, 1 green, 2 blue, 3 yellow).
    EXPECT_GT(near(330, 256, 530, 292, Rgb{0xd2, 0x32, 0x32}), 200) << "a lit star: the count-up crossed it";
    EXPECT_GT(near(330, 256, 530, 292, Rgb{0xc8, 0xa0, 0x3c}), 600) << "the unlit stars up to the maximum";
    int digits = 0;
    for (const Rgb& c : {Rgb{0xff, 0, 0}, Rgb{0, 0xff, 0}, Rgb{0, 0, 0xff}, Rgb{0xff, 0xff, 0}}) {
        digits += near(460, 166, 660, 206, c);
    }
    EXPECT_GT(digits, 40) << "the amount's digits";
}

}  // namespace
