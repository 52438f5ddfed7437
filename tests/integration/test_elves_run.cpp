// veilclient headless at 960 x 640 plays tests/fixtures/elves.input against
// devserver's sample world: the role sheet's side bar opens the hunqi page,
// whose side bar opens the elves main page (259 asked and answered), whose
// free extraction sends the 74-byte 263,
// the result page counts the duplicate's star experience up (its stars and
// amount digits drawn), and its back button brings the main page back; then
// a feed goes out as 260 of 86 bytes, a deploy or rest as 262 of 22 bytes, and
// the catalogue shows its eight cells.

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(integration_elves, side_bar_hunqi_then_extraction_care_and_catalogue_from_the_town)
{
    DevServerProcess server({"--world"});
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

    // hunqipage.xml: the side tabs 3000 + i at x 860 (70 x 58), 3007 at y 126: the hunqi entry's
    // own icon (0x6a2a2a under its caption) under the current-page ring.
    const Png hunqi = readPng(dir.file("hunqi.png"));
    ASSERT_TRUE(hunqi.ok);
    int own = 0;
    for (int y = 130; y < 180; ++y) {
        for (int x = 864; x < 926; ++x) own += colourDiff(pixelAt(hunqi, x, y), Rgb{0x6a, 0x2a, 0x2a}) < 30 ? 1 : 0;
    }
    EXPECT_GT(own, 1000) << "the hunqi entry in the side bar";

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
    // the amount 4005 at 460,166 (200 x 40): digit icons of image set 1, light glyphs.
    EXPECT_GT(near(330, 256, 530, 292, Rgb{0xd2, 0x32, 0x32}), 200) << "a lit star: the count-up crossed it";
    EXPECT_GT(near(330, 256, 530, 292, Rgb{0xc8, 0xa0, 0x3c}), 600) << "the unlit stars up to the maximum";
    const int digits = countPixels(page, 460, 166, 660, 206, [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; });
    EXPECT_GT(digits, 40) << "the amount's digits";

    // One feed of one item (22 + 64 bytes) and one rest of elf 31 (22 bytes; the frame may pad both).
    EXPECT_EQ(server.grep("elves request 260 (").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("fed 1 items (86 bytes)").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("elves request 262 (").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("elf 31 state 0 (22 bytes)").size(), 1u) << server.log();

    // elvesmappage.xml: cell frames 2000+j at x 100 + 195 (j % 4), y 310 or 50 (185 x 250); the frame
    // picture (plain 0x6a5a46) tinted by the elf's quality colour. A strip at each frame's left edge.
    const Png map = readPng(dir.file("elves-map.png"));
    ASSERT_TRUE(map.ok);
    const uint32_t kQuality[5] = {0xD8CAB4u, 0x0096FFu, 0xE300E6u, 0xFF7800u, 0xFF0000u};
    for (int j = 0; j < 8; ++j) {
        const int x = 100 + 195 * (j % 4);
        const int y = j < 4 ? 310 : 50;
        const Rgb p = pixelAt(map, x + 5, y + 120);
        int best = 1000;
        for (uint32_t q : kQuality) {
            const Rgb tinted{static_cast<uint8_t>(((q >> 16) & 0xFF) * 0x6a / 255),
                             static_cast<uint8_t>(((q >> 8) & 0xFF) * 0x5a / 255),
                             static_cast<uint8_t>((q & 0xFF) * 0x46 / 255)};
            best = std::min(best, colourDiff(p, tinted));
        }
        EXPECT_LT(best, 24) << "cell " << j << " framed in a quality colour";
    }
}

}  // namespace
