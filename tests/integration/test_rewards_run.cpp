// veilclient headless at 960 x 640 plays tests/fixtures/rewards.input against
// devserver with the prayer and lucky draw functions open: the gift list's
// first claim reaches devserver (sub-id 280) and is answered; the lucky draw
// shows its three panels with their costs, and its draw ("s_prayreward") is
// answered with one goods twice, shown as one merged cell; the prayer page
// prays once and collects the prayed money.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(integration_rewards, gift_claim_lucky_draw_and_a_prayer)
{
    DevServerProcess server(
        {"--world", "--server-time", "12:00", "--var", "function_pray=1", "--var", "function_choujiang=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("rewardsrun");
    const std::string shot = dir.file("last.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(
        devRunArgs(server.httpPort(), std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/rewards.input", shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    for (const std::string& line : missingLines(run.out)) {
        for (const char* name : {"giftbaglistpage", "luckydrawpage", "rewardpage", "beijing_", "bj_", "quan_",
                                 "xianji", "xinwupin", "renwushanyixia", "(StaticNormal", "(GroupBoxNormal/",
                                 "(ScrollbarNormal/", "(ButtonNormal", "praypage", "ImageSet", "imageset"}) {
            EXPECT_EQ(line.find(name), std::string::npos) << line;
        }
    }
    EXPECT_EQ(server.grep("gift claim sub-id 280 gift 1").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("devserver: s_prayreward 0,0,0").size(), 1u) << server.log();

    // luckydrawpage.xml: three panels 295 apart from x 45 (y 60-550), tinted
    // by the featured goods' quality: money warm grey (money, quality 0),
    // small gold purple (gold bag, 2); big gold grey, locked below level 18
    // (the role is 12). The open money panel's ten price (18,000 at key 20) in
    // light glyphs at 90-270 x 375-407.
    const Png panels = readPng(dir.file("panels.png"));
    ASSERT_TRUE(panels.ok);
    const auto warm = [](const Rgb& c) { return c.r > 120 && c.r > c.g && c.g > c.b && c.r - c.b > 15; };
    const auto purple = [](const Rgb& c) { return c.r > 130 && c.b > 130 && c.g < 60; };
    const auto grey = [](const Rgb& c) {
        return c.r > 150 && std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12;
    };
    EXPECT_GT(countPixels(panels, 50, 65, 310, 545, warm), 20000) << "money panel";
    EXPECT_GT(countPixels(panels, 345, 65, 605, 545, purple), 20000) << "small gold panel";
    EXPECT_GT(countPixels(panels, 640, 65, 900, 545, grey), 20000) << "locked big gold panel";
    const auto beige = [](const Rgb& c) { return colourDiff(c, Rgb{0xd8, 0xca, 0xb4}) < 60; };
    EXPECT_GT(countPixels(panels, 90, 375, 270, 407, beige), 30) << "the ten price";

    // rewardpage.xml: one merged cell (72 wide) centred at 444-516 x 288-360
    // with the potion's red icon; no second cell beside it.
    const Png draw = readPng(dir.file("draw.png"));
    ASSERT_TRUE(draw.ok);
    const auto red = [](const Rgb& c) { return c.r > 140 && c.g < 60 && c.b < 70; };
    EXPECT_GT(countPixels(draw, 446, 290, 514, 358, red), 1500) << "the merged cell";
    EXPECT_EQ(countPixels(draw, 360, 290, 420, 358, red) + countPixels(draw, 540, 290, 600, 358, red), 0)
        << "one cell only";

    EXPECT_EQ(server.grep("prayer sub-id 90 kind 0").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("prayer sub-id 90 kind 1").size(), 0u) << server.log();
    EXPECT_GE(server.grep("prayer sub-id 90 kind 2").size(), 1u) << "the money collected\n" << server.log();

    // praypage.xml: the money digits (white glyphs on dark plates) in
    // 265-455 x 392-438, the first button (215-445 x 135-191) and the log
    // (495-745 x 110-380) with the result's line in black.
    const Png pray = readPng(dir.file("pray.png"));
    ASSERT_TRUE(pray.ok);
    const auto prayLight = [](const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    const auto prayDark = [](const Rgb& p) { return p.r < 60 && p.g < 60 && p.b < 60; };
    EXPECT_GT(countPixels(pray, 300, 395, 420, 435, prayLight), 30) << "the money digits";
    EXPECT_GT(countPixels(pray, 225, 140, 435, 186, prayDark), 20) << "the first button's caption";
    EXPECT_GT(countPixels(pray, 500, 115, 740, 375, prayDark), 20) << "the log's line";
}

}  // namespace
