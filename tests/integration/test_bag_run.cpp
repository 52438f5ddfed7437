// veilclient headless at 960 x 640 plays tests/fixtures/bag.input against
// devserver's sample world with one bag unit open: from the town the back key
// and the system page's side bar open the bag, the tidy goes to the server,
// a locked cell is unlocked through the message box, and a tap on the bag
// armour opens the goods popup beside the worn armour.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(integration_bag, the_bag_tidies_unlocks_and_opens_the_goods_popup)
{
    DevServerProcess server({"--world", "--bag-count", "1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("bagrun");
    // The grid picture is saved beside the last frame's, in the test's folder.
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/bag.input";
    const std::string gridShot = dir.file("bag-grid.png");
    const std::string shot = dir.file("popup.png");
    const std::string args = devRunArgs(server.httpPort(), scriptPath, shot);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos);
    EXPECT_NE(run.out.find(gridShot), std::string::npos) << "the screenshot step prints its file";

    // The tidy arrived as 1/95 inside the role command and was answered; unit 2 was asked for.
    EXPECT_EQ(server.grep("tidy the bag").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("notify s_unlockbag unit 2").size(), 1u) << server.log();

    const Png grid = readPng(gridShot);
    const Png popup = readPng(shot);
    ASSERT_TRUE(grid.ok && popup.ok);
    ASSERT_EQ(grid.width, 960u);
    ASSERT_EQ(popup.height, 640u);
    // Cells (backpackpage.xml: 8 x 4 from 178,412, pitch 74 across and 100 down):
    // the potion stack in cell 0 is drawn, open cell 15 holds nothing.
    const Rgb item = pixelAt(grid, 178 + 32, 412 + 32);
    const Rgb empty = pixelAt(grid, 178 + 7 * 74 + 32, 312 + 32);
    EXPECT_GT(colourDiff(item, empty), 30) << "item " << item.r << "," << item.g << "," << item.b << " empty " << empty.r
                                     << "," << empty.g << "," << empty.b;
    // Open cells show icon 83, locked ones icon 142 (unit 2, from cell 16, is
    // locked): sampled near a corner, away from the lock's caption.
    const Rgb open = pixelAt(grid, 178 + 7 * 74 + 6, 312 + 6);
    const Rgb locked = pixelAt(grid, 178 + 6, 212 + 6);
    EXPECT_LT(colourDiff(open, Rgb{0x5c, 0x46, 0x30}), 30) << "open " << open.r << "," << open.g << "," << open.b;
    EXPECT_LT(colourDiff(locked, Rgb{0x34, 0x34, 0x3c}), 30) << "locked " << locked.r << "," << locked.g << "," << locked.b;
    // The popup's two columns (frames, head lines) and its button column cover the grid.
    auto changed = [&](int left, int bottom, int right, int top) {
        int n = 0;
        for (int y = bottom; y < top; ++y) {
            for (int x = left; x < right; ++x) n += colourDiff(pixelAt(popup, x, y), pixelAt(grid, x, y)) > 30 ? 1 : 0;
        }
        return n;
    };
    EXPECT_GT(changed(150, 60, 450, 580), 2000) << "the left column";
    EXPECT_GT(changed(460, 60, 760, 580), 2000) << "the right column";
    EXPECT_GT(changed(780, 480, 948, 580), 200) << "the wear button at 5000";
    // Button 5000 is wear, drawn with its face, icon 16, left of its label.
    const Rgb wear = pixelAt(popup, 790, 515);
    EXPECT_LT(colourDiff(wear, Rgb{0xd9, 0xb7, 0x7a}), 30) << "wear " << wear.r << "," << wear.g << "," << wear.b;
}

}  // namespace
