// veilclient headless at 960 x 640 plays input scripts against devserver's
// sample world. starup.input: the bag sword's goods popup leads to the star-up
// page, one step goes to the server as "s_equipupstar", and the server's
// result (a client call) reaches the page as a notice and the success effect.
// inherit.input: wearing a better helmet over the +5 worn one offers the
// inheritance page, whose blinking preview is saved; the inheritance is asked
// for and the helmet worn; the old helmet's star-up page then runs a ten-step
// series of answered steps.
// shops.input: the side bar's score-shop and black-market entries open both
// shops on devserver's answers; the black market is refreshed and an offer
// bought.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "WireBytes.h"

namespace {

TEST(integration_enhance, the_popup_opens_the_star_up_page_and_a_step_is_answered)
{
    DevServerProcess server({"--world", "--var", "function_upstar=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("staruprun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/starup.input";
    const std::string shot = dir.file("starup.png");
    const std::string args = devRunArgs(server.httpPort(), scriptPath, shot);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    EXPECT_EQ(server.grep("notify s_equipupstar u-sword-2").size(), 1u) << server.log();

    // The server's result reached the page: its notice ("+1", white) stands
    // in the notice box 1101 (40-460 x 140-230), which is otherwise the page's
    // pale background (no channel above 230).
    const Png frame = readPng(shot);
    ASSERT_TRUE(frame.ok);
    ASSERT_EQ(frame.width, 960u);
    const int white = countPixels(frame, 40, 140, 460, 230, [](const Rgb& p) { return p.r >= 245 && p.g >= 245 && p.b >= 245; });
    EXPECT_GT(white, 5);
    // Star 0: ten unlit pips (icon 200, grey) in row 4001 from x 540, 34 apart,
    // sampled near each pip's lower-left corner.
    for (int i = 0; i < 10; ++i) {
        const Rgb p = pixelAt(frame, 540 + 34 * i + 4, 517);
        EXPECT_LT(colourDiff(p, Rgb{0x50, 0x50, 0x50}), 40) << "pip " << i << ": " << p.r << "," << p.g << "," << p.b;
    }
}

TEST(integration_enhance, inheritance_then_a_ten_step_star_up)
{
    DevServerProcess server({"--world", "--new-helmet", "--vip", "6", "--var", "function_inherit=1", "--var",
                             "function_upstar=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("inheritrun");
    const std::string shot = dir.file("last.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/inherit.input", shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    // The inheritance of the worn +5 helmet into the new one, the 70-byte
    // wear and the wear script call, then ten answered ten-step requests: the
    // first with 1, the rest with 0.
    const std::vector<std::string> lines = server.lines();
    auto firstLine = [&](const std::string& text) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    };
    const int inherit = firstLine("notify s_inherit u-helm-1,u-helm-2");
    const int wear = firstLine("wear u-helm-2 (70 bytes)");
    const int script = firstLine("page request s_takeupequip u-helm-2");
    const int star = firstLine("notify s_upstar10 u-helm-1,1");
    EXPECT_GE(inherit, 0) << server.log();
    EXPECT_LT(inherit, wear);
    EXPECT_LT(wear, script);
    EXPECT_LT(script, star);
    EXPECT_TRUE(server.recorded("wear", WireHead(17) + WireField("u-helm-2", 64))) << server.log();
    EXPECT_EQ(server.grep("notify s_upstar10 u-helm-1,1").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("notify s_upstar10 u-helm-1,0").size(), 9u) << server.log();
    EXPECT_EQ(server.grep("notify s_upstar10").size(), 10u) << server.log();

    // The saved inheritance page: the right column's blinking gains (green
    // "+7" and "+23" beside defence 40 and life 200, 590-660 x 325-375) and
    // its ten star pips (white stars on grey, 600-910 x 127-157).
    const Png page = readPng(dir.file("inherit.png"));
    ASSERT_TRUE(page.ok);
    ASSERT_EQ(page.width, 960u);
    const int green = countPixels(page, 590, 325, 660, 375, [](const Rgb& p) { return p.g > p.r + 40 && p.g > p.b + 20; });
    EXPECT_GT(green, 20);
    const int white = countPixels(page, 600, 127, 910, 157, [](const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; });
    const int grey = countPixels(page, 600, 127, 910, 157, [](const Rgb& p) {
        return std::abs(p.r - 0x50) + std::abs(p.g - 0x50) + std::abs(p.b - 0x50) < 40;
    });
    EXPECT_GT(white, 100);
    EXPECT_GT(grey, 2000);
}

TEST(integration_enhance, the_score_shop_and_the_black_market_with_a_refresh)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("shopsrun");
    const std::string shot = dir.file("last.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run =
        runClient(devRunArgs(server.httpPort(), std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/shops.input", shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    // Both shop requests, the paid refresh (20 gold: no refresh yet today) and
    // the purchase of the renewed first offer, in that order.
    const std::vector<std::string> lines = server.lines();
    auto firstLine = [&](const std::string& text) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    };
    const int score = firstLine("notify s_requestscoreshoppinginfo 1,0,1");
    const int black = firstLine("notify s_requestblackshoppinginfo 1,0,0");
    const int refresh = firstLine("black market refreshed for 20 gold");
    const int buy = firstLine("notify s_buyblackgood 41,0,0");
    EXPECT_GE(score, 0) << server.log();
    EXPECT_LT(score, black);
    EXPECT_LT(black, refresh);
    EXPECT_LT(refresh, buy);
    EXPECT_EQ(server.grep("notify s_buyblackgood").size(), 1u) << server.log();
    EXPECT_TRUE(server.grep("purchase").empty()) << "nothing refused: " << server.log();

    // Buy buttons (cell i: template 1008 or 1009 at x 100 or 490, y 400 or
    // 405 less 125 a row; the button 235-355 units right of the cell's left
    // edge, 17.5-66.5 above its lower edge): blue while they sell, grey when
    // disabled.
    const auto blue = [](const Rgb& p) { return p.b > p.r + 60 && p.b > 150; };
    const auto grey = [](const Rgb& p) {
        return std::abs(p.r - p.g) < 12 && std::abs(p.g - p.b) < 12 && p.r > 110 && p.r < 200;
    };
    const auto button = [](const Png& f, int cell, int top, auto test) {
        const int x = (cell % 2 == 0 ? 100 : 490) + 240, y = top - 125 * (cell / 2) + 22;
        return countPixels(f, x, y, x + 110, y + 40, test);
    };
    // The score shop: six offers, the third sold out (devserver's offer 13).
    const Png scoreShop = readPng(dir.file("score-shop.png"));
    ASSERT_TRUE(scoreShop.ok);
    ASSERT_EQ(scoreShop.width, 960u);
    for (int cell = 0; cell < 6; ++cell) {
        if (cell == 2) {
            EXPECT_GT(button(scoreShop, cell, 400, grey), 2000) << "sold out";
        } else {
            EXPECT_GT(button(scoreShop, cell, 400, blue), 2000) << "cell " << cell;
        }
    }
    // The black market after the refresh: eight offers, so the scrollbar
    // (885-901 x 130-530) shows its thumb at the top; the first offer, just
    // bought, has a disabled button and the second still sells.
    const Png blackMarket = readPng(dir.file("black-market.png"));
    ASSERT_TRUE(blackMarket.ok);
    EXPECT_GT(button(blackMarket, 0, 405, grey), 2000) << "bought";
    EXPECT_GT(button(blackMarket, 1, 405, blue), 2000);
    EXPECT_GT(countPixels(blackMarket, 887, 330, 899, 520, blue), 1000) << "the scrollbar's thumb at the top";
    EXPECT_LT(countPixels(blackMarket, 887, 140, 899, 220, blue), 100);
}

}  // namespace
