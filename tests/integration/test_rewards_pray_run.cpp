// veilclient headless at 960 x 640 plays rewards-pray.input against devserver
// --var function_pray=1 --var function_choujiang=1: the info bar's prayer
// button opens the prayer page, one prayer is made and its money collected.
// The saved page shows the money of one prayer in digits, the prayer buttons
// and the result's line in the log.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(integration_rewards_pray, a_prayer_and_its_collected_money)
{
    DevServerProcess server({"--world", "--var", "function_pray=1", "--var", "function_choujiang=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("rewardspray");
    const std::string shot = dir.file("last.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(
        devRunArgs(server.httpPort(), std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/rewards-pray.input", shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    for (const std::string& line : missingLines(run.out)) {
        for (const char* name : {"praypage", "ImageSet", "imageset", "(StaticNormal1", "(GroupBoxNormal/",
                                 "(ButtonNormal/", "(ScrollbarNormal/"}) {
            EXPECT_EQ(line.find(name), std::string::npos) << line;
        }
    }
    EXPECT_EQ(server.grep("prayer sub-id 90 kind 0").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("prayer sub-id 90 kind 1").size(), 0u) << server.log();
    EXPECT_GE(server.grep("prayer sub-id 90 kind 2").size(), 1u) << "the money collected\n" << server.log();

    // praypage.xml: the money digits (white glyphs on dark plates) in
    // 265-455 x 392-438, the first button (215-445 x 135-191) and the log
    // (495-745 x 110-380) with the result's line in black.
    const Png pray = readPng(dir.file("pray.png"));
    ASSERT_TRUE(pray.ok);
    const auto light = [](const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    const auto dark = [](const Rgb& p) { return p.r < 60 && p.g < 60 && p.b < 60; };
    EXPECT_GT(countPixels(pray, 300, 395, 420, 435, light), 30) << "the money digits";
    EXPECT_GT(countPixels(pray, 225, 140, 435, 186, dark), 20) << "the first button's caption";
    EXPECT_GT(countPixels(pray, 500, 115, 740, 375, dark), 20) << "the log's line";
}

}  // namespace
