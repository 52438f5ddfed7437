// veilclient headless at 960 x 640 plays tests/fixtures/system-backdrop.input
// against devserver's sample world: the role sheet's side bar opens the system
// page in its place, with the side bar drawn on its panel; taps on the page's
// backdrop beside its panel, where the town's quest tracker and line plate lie
// under it, leave the page as it was, with nothing of the town (its tracker,
// portrait or line plate, or the line list the plate opens) brought over it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

// Pixels of a design rectangle that differ between two pictures.
int Changed(const Png& a, const Png& b, int left, int bottom, int right, int top)
{
    int n = 0;
    for (int y = bottom; y < top; ++y) {
        for (int x = left; x < right; ++x) n += colourDiff(pixelAt(a, x, y), pixelAt(b, x, y)) > 40 ? 1 : 0;
    }
    return n;
}

TEST(integration_system_backdrop, taps_beside_and_on_the_system_page_leave_the_town_under_it)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("systembackdrop");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/system-backdrop.input";
    const std::string args = devRunArgs(server.httpPort(), scriptPath, dir.file("last.png"));
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    const Png opened = readPng(dir.file("system-opened.png"));
    ASSERT_TRUE(opened.ok);
    ASSERT_EQ(opened.width, 960u);
    ASSERT_EQ(opened.height, 640u);
    // The side bar's places lie on the panel and are drawn over it: its first
    // entry, the role page, blue at 150-210 x 420-480.
    EXPECT_GT(countPixels(opened, 152, 422, 208, 478, [](const Rgb& p) { return p.r < 80 && p.g < 110 && p.b > 120; }),
              1000)
        << "the side bar's role entry";
    // The backdrop left of the panel (x 0-125) holds the town's quest tracker,
    // portrait and line plate under it; the panel's upper left (130-300 x
    // 430-580) the town info bar's plates.
    struct Region {
        const char* what;
        int left, bottom, right, top;
    };
    const Region regions[] = {
        {"the backdrop left of the panel", 0, 0, 125, 640},
        {"the panel's upper left", 135, 490, 300, 575},
    };
    for (const char* shot : {"system-backdrop.png", "system-plate.png"}) {
        const Png after = readPng(dir.file(shot));
        ASSERT_TRUE(after.ok) << shot;
        for (const Region& r : regions) {
            EXPECT_LT(Changed(opened, after, r.left, r.bottom, r.right, r.top), 40) << shot << ": " << r.what;
        }
    }
}

}  // namespace
