// veilclient headless at 960 x 640 plays tests/fixtures/mercenaries.input
// against devserver's sample world: the hireable list (opened by the server's
// client call, then filled) shows five players, the first is hired for the
// town, the idle fight that starts after the hire is stopped, and the town's
// mine is mined and left. devserver records the hire, the stop and both
// mining requests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(integration_mercenaries, hire_idle_fight_and_mining_from_the_town)
{
    DevServerProcess server({"--world", "--send-104", "--idle-fight-after-hire"});
    ASSERT_TRUE(server.ok());
    TempDir dir("mercenariesrun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/mercenaries.input";
    const std::string listShot = dir.file("mercenary-list.png");
    const std::string shot = dir.file("last.png");
    const std::string args = devRunArgs(server.httpPort(), scriptPath, shot);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos);

    // 1/97, 18 bytes: the strongest kept player (7624) with his money price 140.
    const auto hired = server.grep("scene hire-now");
    ASSERT_EQ(hired.size(), 1u) << server.log();
    EXPECT_NE(hired[0].find("016100000000" "c81d0000" "8c000000" "00000000"), std::string::npos) << hired[0];
    // 247/277 mode 2 (30 bytes), then the mining start and stop on mine 1003.
    const auto stopped = server.grep("scene stop-idle-fight");
    ASSERT_EQ(stopped.size(), 1u) << server.log();
    EXPECT_NE(stopped[0].find("01f700000000" "15010000" "02000000"), std::string::npos) << stopped[0];
    const auto mining = server.grep("scene begin-mining");
    ASSERT_EQ(mining.size(), 1u) << server.log();
    EXPECT_NE(mining[0].find("017f00000000" "eb030000"), std::string::npos) << mining[0];
    const auto left = server.grep("scene stop-mining");
    ASSERT_EQ(left.size(), 1u) << server.log();
    EXPECT_NE(left[0].find("018400000000" "eb030000"), std::string::npos) << left[0];

    const Png page = readPng(listShot);
    ASSERT_TRUE(page.ok);
    ASSERT_EQ(page.width, 960u);
    ASSERT_EQ(page.height, 640u);
    // Five records after the slide, 124 units apart from x 232 (design units,
    // y up): the light sample model from y 320 to 480, the name line (text
    // 0xfff3ce9f) from y 197 to 215, and the dark backdrop between records.
    auto count = [&](int left, int right, int bottom, int top, auto&& test) {
        int n = 0;
        for (int y = bottom; y < top; ++y) {
            for (int x = left; x < right; ++x) n += test(pixelAt(page, x, y)) ? 1 : 0;
        }
        return n;
    };
    auto light = [](const Rgb& p) { return p.r > 150 && p.g > 150 && p.b > 150; };
    auto name = [](const Rgb& p) { return p.r > 180 && p.g > 160 && p.b > 120; };
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE("record " + std::to_string(k));
        const int x = 232 + 124 * k;
        EXPECT_GT(count(x - 20, x + 20, 320, 480, light), 1500) << "the model";
        EXPECT_GT(count(x - 30, x + 30, 197, 215, name), 80) << "the name";
        EXPECT_EQ(count(x + 40, x + 80, 320, 480, light), 0) << "nothing between records";
    }
}

}  // namespace
